// The scanner buttons of the bank tag and priority channel dialogs, through the dialogs' own
// ports on the built-in demo scanner.

#include "editor/dialogs/banktagsdialog.h"
#include "editor/dialogs/prioritydialog.h"
#include "link/port/scannersession.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Copies the simulator's recorded commands into a `QByteArrayList`, so whole transcripts compare
// against list literals.
QByteArrayList commandsOf(const ScannerSimulator &sim)
{
    QByteArrayList out;
    for (const QByteArray &c : sim.commands())
        out << c;
    return out;
}

TEST(ScannerButtons, UpdateScannerNowSendsTheStoredTags)
{
    TestEnv env;
    // The `demo:` device makes the dialog's port talk to the built-in simulator, and the
    // transcript checks show it is the same one `demoScanner` returns.
    env.session.settings.device = "demo:BC250D";
    env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
    env.session.settings.delay1 = 25;
    auto sim = demoScanner(Model::BC250D);
    // Clearing the transcript leaves only the commands the dialog itself sends.
    sim->clearTranscript();
    BankTagsDialog dialog(env.session);
    // `waitIdle` blocks until the dialog's port has finished, so the opening exchange `KEY01`
    // twice, `IDF`, `CDF`, `QUF` is complete before it is compared.
    dialog.scanner().waitIdle();
    EXPECT_EQ(commandsOf(*sim), (QByteArrayList{"KEY01", "KEY01", "IDF", "CDF", "QUF"}));
    sim->clearTranscript();

    dialog.box(0)->setText("Police");
    dialog.box(1)->clear();
    // A 25-character tag: it is sent and stored cut to 16 characters, `A tag longer tha`.
    dialog.box(2)->setText("A tag longer than sixteen");
    QTest::mouseClick(dialog.findChild<QPushButton *>("updateScanner"), Qt::LeftButton);
    dialog.scanner().waitIdle();
    const QByteArrayList sent = commandsOf(*sim);
    ASSERT_EQ(sent.size(), 10);
    EXPECT_EQ(sent[0], "TA B A Police");
    // The emptied box goes out as `TA B B` followed by a space, and a single space is stored as
    // the tag.
    EXPECT_EQ(sent[1], "TA B B  ");
    EXPECT_EQ(sent[2], "TA B C A tag longer tha");
    EXPECT_EQ(sim->bankName(0), "Police");
    // The boxes are stored as "Ok" stores them.
    EXPECT_EQ(env.session.image.bankTags[1], " ");
    EXPECT_EQ(env.session.image.bankTags[2], "A tag longer tha");
}

TEST(ScannerButtons, PriorityReadAndSend)
{
    TestEnv env;
    env.session.settings.device = "demo:BC250D";
    env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
    auto sim = demoScanner(Model::BC250D);
    // Priority slot 1 is preset to channel 150, so Read must bring it into box 1.
    sim->setPriorityChannel(1, 150);
    sim->clearTranscript();
    PriorityDialog dialog(env.session);
    dialog.scanner().waitIdle();
    // The priority dialog opens with `KEY07` where the tag dialog used `KEY01`, followed by the
    // same three commands.
    EXPECT_EQ(commandsOf(*sim), (QByteArrayList{"KEY07", "KEY07", "IDF", "CDF", "QUF"}));

    QTest::mouseClick(dialog.findChild<QPushButton *>("read"), Qt::LeftButton);
    dialog.scanner().waitIdle();
    EXPECT_EQ(dialog.box(1)->text(), "150");
    EXPECT_EQ(dialog.box(2)->text(), "201"); // the demo's air band priority

    dialog.box(0)->setText("5");
    // Channels in the fourth bank run from 301 to 400, so 250 is replaced by 301, the first
    // channel of that bank.
    dialog.box(3)->setText("250"); // outside bank 4: becomes its first channel
    sim->clearTranscript();
    QTest::mouseClick(dialog.findChild<QPushButton *>("send"), Qt::LeftButton);
    dialog.scanner().waitIdle();
    const QByteArrayList sent = commandsOf(*sim);
    ASSERT_EQ(sent.size(), 10);
    // Box 0's `5` is sent zero-padded to three digits as `PC A005`, and the box is rewritten to
    // `005`.
    EXPECT_EQ(sent[0], "PC A005");
    EXPECT_EQ(sent[3], "PC D301");
    EXPECT_EQ(sim->priorityChannel(0), 5);
    EXPECT_EQ(dialog.box(0)->text(), "005");
    // The sent values reach the session image as well, with 301 in slot 3.
    EXPECT_EQ(env.session.image.priorityChannels[3], 301);
}

} // namespace
} // namespace korvel::test
