// The control panel with the fast transfer option: the same polls in the same order, each
// reply read about as it arrives, so more cycles fit in the same time.

#include "panelfixture.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(PanelFastReplies, SamePollsInTheSameOrderButSooner)
{
    PanelConfig normalConfig, fastConfig;
    fastConfig.fastReplies = true;
    PanelFixture normal(Model::BC785D, normalConfig), fast(Model::BC785D, fastConfig);
    for (PanelFixture *f : {&normal, &fast}) {
        f->hold(); // a held channel: the normal (long) poll cycle
        f->poller->start();
        f->runFor(10000);
    }
    const QByteArrayList n = normal.commands(), q = fast.commands();
    ASSERT_GT(n.size(), 50);
    ASSERT_GE(q.size(), n.size());
    EXPECT_EQ(q.mid(0, n.size()), n) << "what is sent and its order stay the same";
    // Every reply used to wait for the 50 ms tick; now it is read within 2 ms of its arrival.
    EXPECT_GT(q.count("LCD"), n.count("LCD") * 5 / 4) << q.count("LCD") << " vs " << n.count("LCD");
    EXPECT_FALSE(fast.poller->gaveUp());
    EXPECT_TRUE(fast.messages.isEmpty());
}

TEST(PanelFastReplies, TheOptionComesFromTheSettings)
{
    Settings s;
    EXPECT_FALSE(panelConfigFrom(s).fastReplies);
    s.fastlink = 1;
    EXPECT_TRUE(panelConfigFrom(s).fastReplies);
}

} // namespace
} // namespace korvel::test
