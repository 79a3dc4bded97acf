// The line: framing, misbehaviour on request, timing of replies, line speed and the transcript,
// on a made-up clock.

#include "simtesttools.h"

#include "sim/scannersimulator.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;
using namespace std::chrono_literals;

namespace {

// Unset arguments mean: no match text, no limit on how often the rule fires (times -1), no delay,
// and two pieces. In the table below, nth counts every command from 1, whatever its text, and
// match narrows the rule further. So "MA as 4th" drops MA002, while "RM as 4th" drops nothing,
// because the fourth command is not RM.
FaultRule rule(FaultRule::Kind kind, int nth, const QByteArray &match = {}, int times = -1, int delayMs = 0,
               int pieces = 2)
{
    FaultRule r;
    r.kind = kind;
    r.nth = nth;
    r.match = match;
    r.times = times;
    r.delayMs = delayMs;
    r.pieces = pieces;
    return r;
}

} // namespace

// Commands end at CR, with or without the LF, and may come in any number of pieces.
TEST(SimulatorCommands, FramingAcrossPieces)
{
    ScannerSimulator sim(Model::BC785D);
    SimDriver d(sim);
    // "S" and "I\r" join into SI. The LF after it and the leading LF of the next piece are
    // skipped, and "MA0" plus "01" make MA001.
    d.send("S");
    d.send("I\r");
    d.send("\nVR\rMA0");
    d.send("01\r\n\r\n");
    // Takes every byte due within one second of the driver's clock, which here holds all three
    // replies.
    const QByteArray out = d.takeAt(std::chrono::seconds(1));
    EXPECT_EQ(out, QByteArray("SI BC785D\rVR 1.02\rC001 F00000000 TF DF LF AF RF NF\r"));
    // The empty lines got no reply and are not commands.
    EXPECT_EQ(sim.commands(), (QVector<QByteArray>{"SI", "VR", "MA001"}));
}

// Which replies survive a set of rules, for a fixed run of commands.
TEST(SimulatorFaults, DroppedAndSilencedReplies)
{
    const QVector<QByteArray> run = {"SI", "MA001", "RM", "MA002", "MA003", "VR"};
    struct Case
    {
        const char *name;
        QVector<FaultRule> rules;
        int silentAfter; // -1 = never
        QVector<bool> answered;
    };
    // In "silent after 3", the first three commands are answered and the rest are not. A limit of
    // 0 silences all of them.
    const Case cases[] = {
        {"nothing", {}, -1, {true, true, true, true, true, true}},
        {"second", {rule(FaultRule::Drop, 2)}, -1, {true, false, true, true, true, true}},
        {"every MA", {rule(FaultRule::Drop, 0, "MA")}, -1, {true, false, true, false, false, true}},
        {"two MA", {rule(FaultRule::Drop, 0, "MA", 2)}, -1, {true, false, true, false, true, true}},
        {"MA as 4th", {rule(FaultRule::Drop, 4, "MA")}, -1, {true, true, true, false, true, true}},
        {"RM as 4th", {rule(FaultRule::Drop, 4, "RM")}, -1, {true, true, true, true, true, true}},
        {"silent after 3", {}, 3, {true, true, true, false, false, false}},
        {"silent at once", {}, 0, {false, false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScannerSimulator sim(Model::BC785D);
        for (const FaultRule &r : c.rules)
            sim.addFault(r);
        if (c.silentAfter >= 0)
            sim.setSilentAfter(c.silentAfter);
        SimDriver d(sim);
        for (int i = 0; i < run.size(); ++i) {
            const QByteArray reply = d.ask(run[i]);
            EXPECT_EQ(!reply.isEmpty(), c.answered[i]) << run[i].constData();
            if (!reply.isEmpty()) {
                EXPECT_TRUE(reply.endsWith('\r'));
            }
        }
        // Every command is recorded, answered or not.
        EXPECT_EQ(sim.commands(), run);
    }
}

TEST(SimulatorFaults, GoSilentAndSpeakAgain)
{
    ScannerSimulator sim(Model::BC250D);
    SimDriver d(sim);
    EXPECT_FALSE(d.ask("SI").isEmpty());
    // While silent, commands are still counted: four were sent and only two were answered, yet
    // commandCount is 4.
    sim.goSilent();
    EXPECT_TRUE(d.ask("SI").isEmpty());
    EXPECT_TRUE(d.ask("MA001").isEmpty());
    sim.speakAgain();
    EXPECT_EQ(d.ask("RM"), QByteArray("RM FM\r"));
    EXPECT_EQ(sim.commandCount(), 4);
}

TEST(SimulatorFaults, DelayedReplyArrivesLateAndKeepsItsPlace)
{
    ScannerSimulator sim(Model::BC785D);
    // nth 1 with a 100 ms delay holds back only the reply to the first command, SI.
    sim.addFault(rule(FaultRule::Delay, 1, {}, -1, 100));
    SimDriver d(sim);
    d.send("SI\r\nVR\r\n");
    // The second reply is ready at once but must not overtake the first.
    EXPECT_EQ(sim.takeDue(d.now() + 99ms), QByteArray());
    ASSERT_TRUE(sim.nextDue().has_value());
    // nextDue gives the exact time of the earliest waiting output, here the delayed SI reply at
    // 100 ms.
    EXPECT_EQ(*sim.nextDue(), d.now() + 100ms);
    EXPECT_EQ(sim.takeDue(d.now() + 100ms), QByteArray("SI BC785D\rVR 1.02\r"));
    EXPECT_FALSE(sim.nextDue().has_value());
}

TEST(SimulatorFaults, SplitReplyComesInPiecesWithPauses)
{
    ScannerSimulator sim(Model::BC785D);
    // Every MA reply is cut into three pieces, 50 ms apart. The first goes out at once, and the
    // others are due at 50 ms and 100 ms.
    sim.addFault(rule(FaultRule::Split, 0, "MA", -1, 50, 3));
    SimDriver d(sim);
    d.send("MA001\r\n");
    const QByteArray whole = "C001 F00000000 TF DF LF AF RF NF\r";
    const QByteArray first = sim.takeDue(d.now());
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains('\r'));
    EXPECT_EQ(sim.takeDue(d.now() + 49ms), QByteArray());
    const QByteArray second = sim.takeDue(d.now() + 50ms);
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(sim.takeDue(d.now() + 99ms), QByteArray());
    const QByteArray third = sim.takeDue(d.now() + 100ms);
    EXPECT_EQ(first + second + third, whole);
    EXPECT_TRUE(third.endsWith('\r'));
}

TEST(SimulatorFaults, GarbledAndUnterminatedReplies)
{
    ScannerSimulator sim(Model::BC785D);
    // Garbling hits the first reply and the missing CR hits the second. The third reply is sent as
    // it is.
    sim.addFault(rule(FaultRule::Garble, 1));
    sim.addFault(rule(FaultRule::NoFinalCr, 2));
    SimDriver d(sim);
    const QByteArray clean = "C001 F00000000 TF DF LF AF RF NF\r";
    const QByteArray garbled = d.ask("MA001");
    // A garbled reply keeps its length and its single final CR, but its text is changed, so
    // neither "C001" nor " F" survives.
    EXPECT_EQ(garbled.size(), clean.size());
    EXPECT_TRUE(garbled.endsWith('\r'));
    EXPECT_EQ(garbled.count('\r'), 1);
    EXPECT_FALSE(garbled.contains("C001"));
    EXPECT_FALSE(garbled.contains(" F"));
    EXPECT_EQ(d.ask("MA001"), clean.left(clean.size() - 1));
    EXPECT_EQ(d.ask("MA001"), clean);
}

// 10 bits per byte at the line speed, both ways, one reply after the other.
TEST(SimulatorFaults, PacingAtLineSpeed)
{
    for (int baud : {4800, 9600, 19200}) {
        SCOPED_TRACE(baud);
        ScannerSimulator sim(Model::BC785D);
        sim.setPacing(true);
        sim.lineOpened(baud);
        SimDriver d(sim);
        // One byte is 10 bits, so at 9600 baud it takes 10,000,000,000 / 9600 = 1,041,666 ns, with
        // the remainder dropped.
        const auto byte = std::chrono::nanoseconds(10'000'000'000LL / baud);
        // "SI" CR arrives after 3 bytes, its reply "SI BC785D\r" takes 10; "VR" CR arrives
        // after 7 bytes but its reply "VR 1.02\r" waits until the first one has left.
        d.send("SI\r\nVR\r\n");
        // Output is handed over one byte at a time as each byte finishes. The SI reply starts
        // after byte 3, so its first byte is complete at byte 4, and nothing is due just before
        // that.
        EXPECT_EQ(sim.takeDue(d.now() + byte * 4 - 1ns), QByteArray());
        // By byte 8, five bytes of the reply have left: "SI BC".
        EXPECT_EQ(sim.takeDue(d.now() + byte * 8), QByteArray("SI BC"));
        EXPECT_EQ(sim.takeDue(d.now() + byte * 13 - 1ns), QByteArray("785D"));
        EXPECT_EQ(sim.takeDue(d.now() + byte * 13), QByteArray("\r"));
        // The VR reply starts when the SI reply ends at byte 13, so its first byte is due at byte
        // 14. Its 8 bytes end at byte 21.
        EXPECT_EQ(*sim.nextDue(), d.now() + byte * 14);
        EXPECT_EQ(sim.takeDue(d.now() + byte * 21), QByteArray("VR 1.02\r"));
        // "SI\r\nVR\r" is 7 bytes, so VR is recorded when its CR arrives at byte 7, not when its
        // reply starts.
        EXPECT_EQ(sim.transcript()[1].time, d.now() + byte * 7);
    }
}

// A speed the scanner does not use makes it deaf; the BC296D and BC796D also run at 38400 and
// 57600, the others do not.
TEST(SimulatorFaults, LineSpeedMustSuitTheScanner)
{
    struct Case
    {
        Model model;
        int scannerBaud;
        int lineBaud;
        bool answers;
    };
    // With scanner baud 0, each model accepts its own set of speeds: BC785D takes 19200 but not
    // 38400 or 1200. A scanner baud of 9600 accepts 9600 only.
    const Case cases[] = {
        {Model::BC785D, 0, 19200, true},   {Model::BC785D, 0, 38400, false},
        {Model::BC250D, 0, 57600, false},  {Model::UBC3300, 0, 38400, false},
        {Model::BC296D, 0, 38400, true},   {Model::BC796D, 0, 57600, true},
        {Model::BC785D, 9600, 9600, true}, {Model::BC785D, 9600, 19200, false},
        {Model::BC785D, 0, 1200, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2/%3")
                         .arg(modelName(c.model))
                         .arg(c.scannerBaud)
                         .arg(c.lineBaud)
                         .toStdString());
        ScannerSimulator sim(c.model);
        sim.setScannerBaud(c.scannerBaud);
        sim.lineOpened(c.lineBaud);
        SimDriver d(sim);
        EXPECT_EQ(!d.ask("SI").isEmpty(), c.answers);
        // A deaf scanner does not count the command at all, unlike a silenced one.
        EXPECT_EQ(sim.commandCount(), c.answers ? 1 : 0);
    }
}

TEST(SimulatorFaults, ReopeningTheLineDiscardsWhatWasInFlight)
{
    ScannerSimulator sim(Model::BC785D);
    sim.addFault(rule(FaultRule::Delay, 1, {}, -1, 500));
    // lineOpened returns a value that identifies this opening, and lineClosed takes that value
    // back.
    const int first = sim.lineOpened(19200);
    SimDriver d(sim);
    d.send("SI\r\nMA0");
    sim.lineClosed(first);
    sim.lineOpened(19200);
    d.send("02\r\n"); // the half command before the reopening is gone too
    // Closing the line dropped the SI reply still waiting out its 500 ms delay, and the buffered
    // "MA0". So only "02" arrives as a command, and it is answered with ERR.
    EXPECT_EQ(sim.takeDue(d.now() + 1s), QByteArray("ERR\r"));
}

TEST(SimulatorFaults, TranscriptKeepsOrderNumbersAndTimes)
{
    ScannerSimulator sim(Model::UBC3300);
    SimDriver d(sim);
    d.ask("SI");
    d.advance(250ms);
    d.ask("MA000");
    d.ask("TA C 000 Tag");
    const QVector<TranscriptEntry> t = sim.transcript();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].command, QByteArray("SI"));
    EXPECT_EQ(t[1].command, QByteArray("MA000"));
    EXPECT_EQ(t[2].command, QByteArray("TA C 000 Tag"));
    EXPECT_EQ(t[2].number, 3);
    // The recorded times show each ask moving the clock one second, plus the 250 ms from advance:
    // 1250 ms between the first two entries and 1 s between the next two.
    EXPECT_EQ(t[1].time - t[0].time, 1250ms);
    EXPECT_EQ(t[2].time - t[1].time, 1s);
    sim.clearTranscript();
    d.ask("VR");
    ASSERT_EQ(sim.transcript().size(), 1);
    // Clearing the transcript does not restart numbering, so the next command is still number 4.
    EXPECT_EQ(sim.transcript()[0].number, 4);
}
