/*
 * Drives PanelPoller against the scanner simulator through PanelFixture, whose manual clock moves
 * only in runFor and runUntil, processing each due poll in turn. The tests cover the wake-up and
 * identification commands at start, which polls run while holding and while scanning, the retry
 * and give-up path for a silent scanner or a port that will not open, reassembly of split replies,
 * the pause in polling while key sequences go out, auto resume, and how the SI reply overrides the
 * configured model and is written to version.ini. Commands are read back from the simulator's
 * transcript, which clearTranscript empties between phases.
 */
#include "panelfixture.h"

#include "panel/activitylog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// A bank of three channels, bank 1 active for scanning, with one transmission on 155.0150
// from 5 s to 10 s.
void loadScanBank(ScannerSimulator &sim)
{
    // Frequencies are in units of 100 Hz, so 1550150 is the 155.0150 MHz that the poller later
    // reports as "0155.0150".
    sim.setChannel(1, panelChannel(1550150, "County Dispatch", 3, 2));
    sim.setChannel(2, panelChannel(1554750, "NLEEC", 0, 2));
    sim.setChannel(3, panelChannel(1553700, "Sheriff", 0, 0));
    sim.setBankName(0, "Police");
    sim.setScanBank(0, true);
    // The CTCSS text "100.0" is what the poller shows as subtone kind 1 once the scanner reports
    // it.
    SimTransmission t;
    t.startS = 5;
    t.durationS = 5;
    t.frequency = 1550150;
    t.tone = SimTransmission::Ctcss;
    t.toneText = "100.0";
    sim.module<PanelSimModule>()->setActivity({t});
}

int countOf(const QByteArrayList &list, const QByteArray &c)
{
    return int(std::count(list.begin(), list.end(), c));
}

} // namespace

TEST(PanelPoller, StartsWithWakeUpThenPollsTheFullCycle)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch"));
    f.hold();
    f.poller->start();
    f.runFor(3000);
    const QByteArrayList c = f.commands();
    // The minimum of 18 commands is the five start-up commands plus one full cycle of thirteen
    // polls.
    ASSERT_GE(c.size(), 18);
    EXPECT_EQ(c.mid(0, 5), QByteArrayList({"IDF", "CDF", "QUF", "VR", "SI"}));
    // The raw VR and SI replies are kept together, each with its carriage return.
    EXPECT_EQ(f.poller->modelReply(), QByteArray("VR 1.02\rSI BC785D\r"));
    // Holding channel 1: the normal cycle of thirteen polls.
    const QByteArrayList cycle{"LCD", "ST", "SQ", "SG", "SQ", "MD", "RM", "SQ", "AT", "IS", "SB", "CB", "TB"};
    EXPECT_EQ(c.mid(5, 13), cycle);
    const PanelState &s = f.poller->state();
    EXPECT_EQ(s.modeCode, QStringLiteral("01"));
    EXPECT_EQ(s.frequency, QStringLiteral("0155.0150"));
    EXPECT_EQ(s.modulation, QStringLiteral("FM"));
    EXPECT_EQ(s.step, QStringLiteral("12.5"));
    EXPECT_EQ(s.statusText, QStringLiteral("Manual Mode - Bank: 1"));
    EXPECT_FALSE(s.busy);
    EXPECT_FALSE(s.fastPoll);
}

TEST(PanelPoller, ScanningStopsWithBusyOnTrafficAndResumes)
{
    PanelFixture f;
    loadScanBank(*f.sim);
    f.poller->start();
    // By 3 s the scanner is scanning, and the poller has switched to fast polling with its reduced
    // command set.
    f.runUntil(3000);
    EXPECT_TRUE(f.poller->state().fastPoll);
    EXPECT_EQ(f.poller->state().lines[1].text, QStringLiteral("SCANNING"));
    EXPECT_EQ(f.poller->state().statusText, QStringLiteral("Scan Mode"));
    f.sim->clearTranscript();
    f.runUntil(4500);
    // Scanning: only LCD, MD and TB.
    for (const QByteArray &c : f.commands())
        EXPECT_TRUE(c == "LCD" || c == "MD" || c == "TB") << c.constData();

    // At 6.5 s the scanner has stopped on the transmission that began at 5 s. Fast polling is off
    // so that the full cycle reads the channel, name, bank, modulation and signal.
    f.runUntil(6500);
    const PanelState &s = f.poller->state();
    EXPECT_TRUE(s.busy);
    EXPECT_FALSE(s.fastPoll);
    EXPECT_EQ(s.frequency, QStringLiteral("0155.0150"));
    EXPECT_EQ(s.channel, QStringLiteral("0001"));
    EXPECT_EQ(s.lines[2].text.trimmed(), QStringLiteral("County Dispatch"));
    EXPECT_EQ(s.lines[3].text.trimmed(), QStringLiteral("Police"));
    EXPECT_EQ(s.modulation, QStringLiteral("NFM"));
    EXPECT_GT(s.signal, 0);
    EXPECT_GE(s.signalSegments(), 1);
    EXPECT_EQ(s.hitKind, QStringLiteral("SCAN"));

    // The tone shows once the scanner has decoded it.
    f.runUntil(9000);
    EXPECT_EQ(f.poller->state().subtoneKind, 1);
    EXPECT_EQ(f.poller->state().subtoneText, QStringLiteral("100.0"));

    // The transmission ends at 10 s; the channel delay of 2 s follows, then scanning.
    f.runUntil(11000);
    EXPECT_FALSE(f.poller->state().busy);
    f.runUntil(13500);
    EXPECT_TRUE(f.poller->state().fastPoll);
    EXPECT_FALSE(f.poller->state().busy);
    EXPECT_EQ(f.poller->state().lines[1].text, QStringLiteral("SCANNING"));
}

TEST(PanelPoller, SilentScannerEndsWithTheMessageAfterTwentyOneTimeOuts)
{
    PanelFixture f;
    QStringList statuses;
    // Each status text change is recorded in order, so the retry count can be read off the list.
    QObject::connect(f.poller.get(), &PanelPoller::statusTextChanged, [&](const QString &t) { statuses << t; });
    f.sim->goSilent();
    f.poller->start();
    f.runUntil(60000);
    EXPECT_TRUE(f.poller->gaveUp());
    EXPECT_EQ(f.messages,
              QStringList({"No communication, check baudrate, comsettings. Press HOLD to try again."}));
    // The 22 entries are Retry:0 through Retry:20, one per timeout, followed by the final give-up
    // text.
    ASSERT_EQ(statuses.size(), 22);
    EXPECT_EQ(statuses.first(), QStringLiteral("Retry:0"));
    EXPECT_EQ(statuses[20], QStringLiteral("Retry:20"));
    EXPECT_EQ(statuses.last(), QStringLiteral("No communication, Press HOLD to try again."));
    // Each retry: one LCD poll that times out and a lone CR (no command line).
    EXPECT_EQ(countOf(f.commands(), "LCD"), 21);

    // Nothing more is sent until HOLD.
    const int before = f.sim->commandCount();
    f.runFor(30000);
    EXPECT_EQ(f.sim->commandCount(), before);

    // HOLD sends its key and starts polling again.
    f.sim->speakAgain();
    f.sim->clearTranscript();
    // HOLD after giving up both sends its key and restarts polling, which resets gaveUp and the
    // retry count.
    f.poller->pressModeKey(KeyHold);
    f.runFor(2000);
    EXPECT_FALSE(f.poller->gaveUp());
    const QByteArrayList c = f.commands();
    ASSERT_GE(c.size(), 3);
    EXPECT_EQ(c[0], QByteArray("KEY07"));
    EXPECT_EQ(c[1], QByteArray("LCD"));
    EXPECT_EQ(f.poller->state().retryCount, 0);
}

TEST(PanelPoller, KeepRetryingNeverGivesUpAndRecovers)
{
    PanelConfig config;
    // With keepRetrying set, no message is raised and the retry count keeps climbing past 30 in 90
    // s. It drops back to 0 once the scanner answers.
    config.keepRetrying = true;
    PanelFixture f(Model::BC785D, config);
    f.sim->goSilent();
    f.poller->start();
    f.runUntil(90000);
    EXPECT_FALSE(f.poller->gaveUp());
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_GT(f.poller->state().retryCount, 30);
    f.sim->speakAgain();
    f.runFor(3000);
    EXPECT_EQ(f.poller->state().retryCount, 0);
    EXPECT_FALSE(f.poller->state().modeCode.isEmpty());
}

namespace {

// A port that never opens, as a missing, forbidden or busy device.
class UnopenablePort : public LinePort
{
public:
    // Every open attempt fails and is counted. The unavailable flag and the fixed error string let
    // the poller choose which cause to report.
    UnopenablePort(QString name, bool unavailable) : m_name(std::move(name)), m_unavailable(unavailable) {}
    bool open(int) override
    {
        ++opens;
        return false;
    }
    void close() override {}
    bool isOpen() const override { return false; }
    QString portName() const override { return m_name; }
    QString errorString() const override { return QStringLiteral("Input/output error"); }
    bool deviceUnavailable() const override { return m_unavailable; }
    void write(const QByteArray &) override {}
    QByteArray readAll() override { return {}; }
    bool waitForReadyRead(int) override { return false; }
    // This counts open attempts, so the test can see that each retry reopens the port.
    int opens = 0;

private:
    QString m_name;
    bool m_unavailable;
};

} // namespace

TEST(PanelPoller, APortThatDoesNotOpenIsReportedOnceWithItsCause)
{
    const QString inUse = QStringLiteral("WARNING: Comport is already used by another application.");
    const QString denied = QStringLiteral("Permission denied: /dev/null cannot be opened by your user.");
    const QString missing = QStringLiteral("The port /dev/ttyKORVEL9 does not exist. Check that the scanner's cable is "
                                           "plugged in and choose the port in the communication setup.");
    const QString noCommunication = QStringLiteral("No communication, check baudrate, comsettings. Press HOLD to try again.");
    struct Case
    {
        const char *device;
        bool unavailable;
        bool forbidden;
        bool keepRetrying;
        QStringList said;
    };
    // An unavailable port that exists reports the in-use warning, unless the permission check
    // returns a text, which then takes its place. A missing device reports the missing-port text,
    // and an available port that fails reports its error string. Without keepRetrying, the
    // no-communication message follows once at give-up.
    const Case cases[] = {
        {"/dev/null", true, false, false, {inUse, noCommunication}},
        {"/dev/null", true, false, true, {inUse}},
        {"/dev/null", true, true, true, {denied}},
        {"/dev/ttyKORVEL9", true, false, true, {missing}},
        {"/dev/ttyKORVEL9", true, false, false, {missing, noCommunication}},
        {"/dev/null", false, false, true, {QStringLiteral("The port /dev/null could not be opened: Input/output error")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 unavailable=%2 forbidden=%3 keep=%4")
                         .arg(QString::fromLatin1(c.device))
                         .arg(int(c.unavailable))
                         .arg(int(c.forbidden))
                         .arg(int(c.keepRetrying))
                         .toStdString());
        UnopenablePort port(QString::fromLatin1(c.device), c.unavailable);
        ManualPanelClock clock;
        PanelConfig config;
        config.commandDelayMs = 25;
        config.keepRetrying = c.keepRetrying;
        PanelPoller poller(port, config, &clock);
        poller.setManualDriving(true);
        // The permission check returns the denied text only for the forbidden case, and an empty
        // string otherwise.
        poller.setPermissionCheck([&c, denied](const QString &) { return c.forbidden ? denied : QString(); });
        QStringList said;
        QObject::connect(&poller, &PanelPoller::message, [&](const QString &m) { said << m; });
        poller.start();
        // Two minutes: the retries reopen the port again and again.
        for (qint64 next = poller.nextDueMs(); next >= 0 && next <= 120000; next = poller.nextDueMs()) {
            clock.setMs(std::max(next, clock.nowMs()));
            poller.process();
        }
        // There are at least 21 opens, at least one per retry.
        EXPECT_GE(port.opens, 21);
        EXPECT_EQ(said, c.said);
        EXPECT_FALSE(poller.answered());
        // A new start says it again, once.
        poller.close();
        said.clear();
        poller.start();
        EXPECT_EQ(said, QStringList({c.said.first()}));
    }
}

TEST(PanelPoller, ReplyInPiecesIsDecodedWhenComplete)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch"));
    f.hold();
    // The fault splits LCD replies into pieces. The poller must buffer them until the reply is
    // complete, or the frequency would be wrong and a retry would be counted.
    f.sim->addFault({FaultRule::Split, 0, "LCD", -1, 120, 3});
    f.poller->start();
    f.runFor(3000);
    EXPECT_EQ(f.poller->state().frequency, QStringLiteral("0155.0150"));
    EXPECT_EQ(f.poller->state().retryCount, 0);
    EXPECT_TRUE(f.messages.isEmpty());
}

TEST(PanelPoller, PausedPollingAroundKeySequences)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch", 2));
    f.hold();
    f.poller->start();
    f.runFor(2500);
    ASSERT_EQ(f.poller->state().modulation, QStringLiteral("AM"));

    // MODE from AM: exactly one "RM WFM", and the channel follows.
    f.sim->clearTranscript();
    // A function key is written at once: the transcript already holds "RM WFM" before any time
    // passes.
    f.poller->pressFunctionKey(FnMode);
    EXPECT_EQ(f.commands(), QByteArrayList({"RM WFM"}));
    f.runFor(2500);
    EXPECT_EQ(f.poller->state().modulation, QStringLiteral("WFM"));

    // The preset search start: nothing but its commands while it runs, polling after it.
    f.sim->clearTranscript();
    // The fields are start, end, mode, step and tag. The MHz limits become eight digits in 100 Hz
    // units, so 154.0 gives "LL01540000 J". Step 12.5 gives "ST 12.5K".
    f.poller->startPresetSearch({"154.0", "156.5", "NFM", "12.5", "Public"});
    // This allows twelve command delays of 25 ms, enough for the nine-step sequence.
    f.runFor(25 * 12);
    const QByteArrayList c = f.commands();
    const QByteArrayList expected{"KEY07", "LL01540000 J", "LU01565000 J", "TA S J Public", "KEY01",
                                  "KEY09", "CB J",          "RM NFM",       "ST 12.5K"};
    ASSERT_GE(c.size(), expected.size());
    EXPECT_EQ(c.mid(0, expected.size()), expected);
    f.runFor(1000);
    EXPECT_GT(f.commands().size(), expected.size()) << "polling resumes after the sequence";
    // The first command after the sequence is LCD, which shows that polling restarts from the
    // display read.
    EXPECT_EQ(f.commands()[expected.size()], QByteArray("LCD"));
}

TEST(PanelPoller, KeysTuneAndToggles)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch"));
    f.sim->setScanBank(0, true);
    f.sim->setSearchBank(0, true);
    f.sim->setSearchBank(2, true);
    f.hold();
    f.poller->start();
    f.runFor(2500);
    f.sim->clearTranscript();
    // tune returns the normalised text and writes MA999 and RF straight away, before any time
    // passes.
    EXPECT_EQ(f.poller->tune(QStringLiteral("154.43")), QStringLiteral("0154.4300"));
    f.poller->tune(QStringLiteral("154.431234"));
    // Search banks 1 and 3 are on, so flipping 3 leaves only bank 1 and sends "CB A".
    f.poller->toggleActive(ActiveGroup::SearchBanks, 3);
    f.poller->pressKeypad(7);
    EXPECT_EQ(f.commands(),
              QByteArrayList({"MA999", "RF01544300", "MA999", "RF01544312", "CB A", "KEY02 7"}));
    f.runFor(3000);
    // After the tune, the mode reads "09" and the frequency is the last one tuned.
    EXPECT_EQ(f.poller->state().modeCode, QStringLiteral("09"));
    EXPECT_EQ(f.poller->state().frequency, QStringLiteral("0154.4312"));
    EXPECT_FALSE(f.poller->state().searchBanks[2]);
    EXPECT_TRUE(f.poller->state().searchBanks[0]);

    // Typed nonsense leaves the scanner alone; the status line says why until the mode text
    // takes it back after a while.
    f.sim->clearTranscript();
    // A refused tune sends nothing and puts its reason on the status line at once. The reason
    // stays for NoticeMs before the mode text ("VFO") replaces it.
    f.poller->tune(QStringLiteral("1-5"));
    EXPECT_EQ(f.poller->state().statusText,
              QStringLiteral("Not tuned: \"1-5\" is not a frequency; type MHz with one point, e.g. 154.4300."));
    f.runFor(PanelPoller::NoticeMs - 500);
    for (const QByteArray &c : f.commands())
        EXPECT_FALSE(c.startsWith("MA") || c.startsWith("RF")) << c.constData();
    EXPECT_TRUE(f.poller->state().statusText.startsWith(QStringLiteral("Not tuned:")));
    EXPECT_EQ(f.poller->state().frequency, QStringLiteral("0154.4312")) << "still on the last tuned frequency";
    f.runFor(1500);
    EXPECT_EQ(f.poller->state().statusText, QStringLiteral("VFO"));
    f.sim->clearTranscript();
    // In mode "09", FnClr yields no key, because its sequence exists only in manual mode.
    f.poller->pressFunctionKey(FnClr); // only in manual mode
    f.runFor(200);
    for (const QByteArray &c : f.commands())
        EXPECT_FALSE(c.startsWith("KEY")) << c.constData();

    // MANUAL from a search on the BC785D family: KEY01, 0.1 s, KEY07.
    f.poller->pressModeKey(KeySearch);
    f.runFor(2500);
    ASSERT_EQ(f.poller->state().modeCode, QStringLiteral("02"));
    f.sim->clearTranscript();
    f.poller->pressModeKey(KeyManual);
    f.runFor(400);
    const QVector<TranscriptEntry> t = f.sim->transcript();
    QVector<TranscriptEntry> keys;
    for (const TranscriptEntry &e : t)
        if (e.command.startsWith("KEY"))
            keys << e;
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].command, QByteArray("KEY01"));
    EXPECT_EQ(keys[1].command, QByteArray("KEY07"));
    // elapsedMs comes from the simulator transcript, so this checks the 100 ms gap in the
    // sequence's own timing.
    EXPECT_GE(keys[1].elapsedMs - keys[0].elapsedMs, 100);
    f.runFor(2500);
    EXPECT_EQ(f.poller->state().modeCode, QStringLiteral("01"));
}

TEST(PanelPoller, AutoResumeAfterTheChosenDelay)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch", 0, 0));
    f.sim->setScanBank(0, true);
    SimTransmission t;
    t.startS = 3;
    t.durationS = 30;
    t.frequency = 1550150;
    f.panelSim().setActivity({t});
    // Auto resume waits five seconds after the stop that began at about 3 s. The single KEY00 must
    // therefore fall between 8 s and 11 s.
    f.poller->setAutoResume(true, 5);
    f.poller->start();
    f.runUntil(4500);
    ASSERT_TRUE(f.poller->state().busy);
    f.sim->clearTranscript();
    f.runUntil(8000);
    EXPECT_FALSE(f.commands().contains("KEY00")) << "not before five seconds";
    f.runUntil(11000);
    EXPECT_EQ(countOf(f.commands(), "KEY00"), 1);
    // The scanner skipped the transmission and scans on.
    f.runFor(1000);
    EXPECT_TRUE(f.poller->state().fastPoll);
}

TEST(PanelPoller, AutoResumeAlsoFiresOnAFrequencyOnlyLogNewLeavesUnlogged)
{
    // 155.0150, 155.4750, then 155.0150 again for half a minute: with "Only Log new" the third
    // stop is not logged, and auto resume must still skip it after five seconds.
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "Dispatch", 0, 0));
    f.sim->setChannel(2, panelChannel(1554750, "NLEEC", 0, 0));
    f.sim->setScanBank(0, true);
    auto on = [](int start, int duration, qint64 frequency) {
        SimTransmission t;
        t.startS = start;
        t.durationS = duration;
        t.frequency = frequency;
        return t;
    };
    // The third transmission revisits 155.0150. With onlyNew set, the log skips that stop, but
    // auto resume must still fire for it.
    f.panelSim().setActivity({on(3, 2, 1550150), on(7, 2, 1554750), on(11, 30, 1550150)});
    ActivityLog log;
    ActivityOptions options;
    options.onlyNew = true;
    log.setOptions(options);
    // This links the poller's signals to the log, so rowCount reflects the stops the poller
    // reported.
    connectActivityLog(*f.poller, log);
    f.poller->setAutoResume(true, 5);
    f.poller->start();
    f.runUntil(12500);
    ASSERT_TRUE(f.poller->state().busy);
    ASSERT_EQ(f.poller->state().frequency, QStringLiteral("0155.0150"));
    EXPECT_EQ(log.rowCount(), 2) << "the third stop is on a frequency logged before";
    f.sim->clearTranscript();
    f.runUntil(16000);
    EXPECT_FALSE(f.commands().contains("KEY00")) << "not before five seconds";
    f.runUntil(20000);
    EXPECT_EQ(countOf(f.commands(), "KEY00"), 1);
    EXPECT_EQ(log.rowCount(), 2);
}

TEST(PanelPoller, TheModelComesFromTheSiReplyAndVersionIniKeepsIt)
{
    // The communication setup may name another model than the one on the line: SI decides,
    // and the keys follow (AIR/STEP only on the UBC3300, the volume knob on the 296 class).
    struct Case
    {
        Model onTheLine;
        Model configured;
        const char *serviceCaption;
        bool volumeKnob;
    };
    const Case cases[] = {
        {Model::BC250D, Model::BC785D, "SERVICE", false},
        {Model::BC296D, Model::BC785D, "SERVICE", true},
        {Model::UBC3300, Model::BC785D, "AIR/STEP", true},
        {Model::BC785D, Model::UBC3300, "SERVICE", false},
        {Model::BC796D, Model::BC250D, "SERVICE", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.onTheLine).toStdString());
        QTemporaryDir home;
        const QString versionIni = home.filePath(QStringLiteral("version.ini"));
        QFile old(versionIni);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The stale file has several lines, so the check below shows that the whole content is
        // replaced.
        old.write("VR 0.99\r\nSI OLD\r\nsecond line\r\n");
        old.close();
        PanelConfig config;
        config.versionFile = versionIni;
        PanelFixture f(c.onTheLine, config);
        // The fixture configures the model on the line; the settings name another one.
        f.poller = std::make_unique<PanelPoller>(f.port, [&] {
            PanelConfig other = config;
            other.model = c.configured;
            other.commandDelayMs = 25;
            return other;
        }(), &f.clock);
        f.poller->setManualDriving(true);
        // Before start, the state holds the configured model. After start, the SI reply decides
        // the model.
        EXPECT_EQ(f.poller->state().model.model, c.configured);
        f.poller->start();
        f.runFor(1500);
        EXPECT_EQ(f.poller->state().model.model, c.onTheLine);
        const KeyLayout keys = keyLayout(f.poller->state());
        EXPECT_EQ(keys.modeCaption[KeyService], QString::fromLatin1(c.serviceCaption));
        EXPECT_EQ(keys.volumeKnob, c.volumeKnob);
        // version.ini: the reply to VR and SI on one line, the old content gone.
        QFile ini(versionIni);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        EXPECT_TRUE(text.startsWith("VR ")) << text.constData();
        EXPECT_TRUE(text.endsWith(" SI " + modelName(c.onTheLine).toLatin1() + "\r\n")) << text.constData();
        // The file must hold exactly one line, "VR … SI <model>" ending in CRLF.
        EXPECT_EQ(text.count('\n'), 1) << text.constData();
    }

    // A scanner that does not answer leaves the configured model and an empty version.ini.
    QTemporaryDir home;
    PanelConfig config;
    config.versionFile = home.filePath(QStringLiteral("version.ini"));
    PanelFixture f(Model::BC296D, config);
    f.sim->goSilent();
    f.poller->start();
    f.runFor(1500);
    EXPECT_EQ(f.poller->state().model.model, Model::BC296D);
    QFile ini(config.versionFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // With no replies, only the line ending is written.
    EXPECT_EQ(ini.readAll(), QByteArray("\r\n"));
}
