// The control panel's poller against a peer that answers every command with random bytes,
// split and delayed at random, for minutes on the simulated clock: the decoded status stays in
// its ranges, the poller never spins, and a line that never completes a reply ends in the one
// "No communication" message within the retry ladder, after which nothing more is sent.

#include "panel/activitylog.h"
#include "panel/panelpoller.h"
#include "support/hostilepeer.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

struct HostilePanel
{
    HostilePanel(quint32 seed, HostilePeer::Options options)
        : lineClock(clock, LineClock::TimePoint{} + std::chrono::hours(1)), peer(lineClock, seed, options)
    {
        PanelConfig config;
        config.commandDelayMs = 25;
        poller = std::make_unique<PanelPoller>(peer, config, &clock);
        poller->setManualDriving(true);
        // The activity log looks at every state the noise leads to, and presses its keys.
        ActivityOptions logOptions;
        logOptions.lockoutSearch = logOptions.resumeSearch = true;
        logOptions.lockoutTrunkSearch = logOptions.resumeTrunkSearch = true;
        log.setOptions(logOptions);
        connectActivityLog(*poller, log);
        QObject::connect(poller.get(), &PanelPoller::message, [this](const QString &m) {
            messages << m;
            messageAtMs = clock.nowMs();
        });
    }

    // Runs the poller's timers up to ms, checking the status after every step; a poller that
    // keeps naming a due time it never gets past fails instead of hanging.
    void runUntil(qint64 ms)
    {
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, 200000) << "the poller does not get past " << clock.nowMs() << " ms";
            const qint64 next = poller->nextDueMs();
            if (next < 0 || next > ms)
                break;
            clock.setMs(std::max(next, clock.nowMs()));
            poller->process();
            checkState(poller->state());
        }
        clock.setMs(std::max(ms, clock.nowMs()));
    }

    static void checkState(const PanelState &s)
    {
        ASSERT_GE(s.signal, 0);
        ASSERT_LE(s.signal, 255);
        ASSERT_GE(s.currentBank, 0);
        ASSERT_LE(s.currentBank, 10);
        ASSERT_GE(s.trunkBankNumber, 0);
        ASSERT_LE(s.trunkBankNumber, 10);
        ASSERT_GE(s.subtoneKind, 0);
        ASSERT_LE(s.subtoneKind, 3);
        ASSERT_LE(s.lines[0].text.size(), 18);
        for (int i = 1; i < 4; ++i)
            ASSERT_LE(s.lines[i].text.size(), 16);
        ASSERT_LE(s.frequency.size(), 9);
    }

    ManualPanelClock clock;
    ManualLineClock lineClock;
    HostilePeer peer;
    ActivityLog log;
    std::unique_ptr<PanelPoller> poller;
    QStringList messages;
    qint64 messageAtMs = -1;
};

TEST(HostilePeer, PanelPollerKeepsItsStatusInRangeAndGivesUpOnlyWithTheMessage)
{
    const QString noCommunication =
        QStringLiteral("No communication, check baudrate, comsettings. Press HOLD to try again.");
    HostilePeer::Options noisy;
    HostilePeer::Options unterminated;
    unterminated.finalCrPercent = 0;
    HostilePeer::Options chatty;
    chatty.finalCrPercent = 100;
    chatty.silentPercent = 0;
    chatty.maxDelayMs = 200;
    // Only a display reply counts as the scanner being there: a peer whose display reply is
    // sound keeps the poller polling, however wrong every other reply is.
    const QByteArray display = "LCD1 [CH BANK1 C0012  ][                ] LCD2 [0155.4750 NFM   ][                ] "
                               "LCD3 [  CTCSS 103.5   ][  ##### #####   ] LCD4 [Sheriff         ][                ]";
    enum Ending { MayGiveUp, GivesUp, KeepsPolling };
    struct Case
    {
        HostilePeer::Options options;
        bool soundDisplay;
        Ending ending;
    };
    const Case cases[] = {
        {noisy, false, GivesUp},
        {unterminated, false, GivesUp},
        {chatty, false, GivesUp},
        {noisy, true, MayGiveUp},
        {chatty, true, KeepsPolling},
    };
    constexpr qint64 Minutes = 60 * 1000;
    int run = 0;
    for (const Case &c : cases) {
        for (quint32 seed : {3u, 11u, 2024u}) {
            SCOPED_TRACE(testing::Message() << "case " << run << " seed " << seed);
            HostilePanel p(seed, c.options);
            if (c.soundDisplay)
                p.peer.answer("LCD", display);
            p.poller->start();
            p.runUntil(5 * Minutes);
            if (HasFatalFailure())
                return;
            const qsizetype sent = p.peer.commands.size();
            p.runUntil(6 * Minutes);

            if (p.poller->gaveUp()) {
                ASSERT_NE(c.ending, KeepsPolling);
                EXPECT_EQ(p.messages, QStringList{noCommunication});
                // 21 time-outs of one second with the retry's two 300 ms pauses each.
                if (c.ending == GivesUp) {
                    EXPECT_LT(p.messageAtMs, 60 * 1000);
                }
                EXPECT_EQ(p.peer.commands.size(), sent); // silent once it gave up
            } else {
                ASSERT_NE(c.ending, GivesUp);
                EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join(QLatin1Char('|')).toStdString();
                // Still polling in the last minute, at most one command per 25 ms tick.
                EXPECT_GT(p.peer.commands.size(), sent);
                EXPECT_LE(p.peer.commands.size() - sent, Minutes / PanelPoller::PollIntervalMs);
            }
            p.poller->close();
        }
        ++run;
    }
}

} // namespace
} // namespace korvel::test
