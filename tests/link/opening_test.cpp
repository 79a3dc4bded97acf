// What the transfer dialog does when it opens: wake-up, version.ini, bank names, trunk types.

#include "linkfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvel::test {
namespace {

TEST(OpeningSequence, ReadModeTakesBankNamesAndTrunkTypes)
{
    // Runs both modes against a BC250D simulator whose settings first claim a BC785D. The version
    // exchange has to correct the family and write version.ini before any bank poll.
    struct Case
    {
        TransferMode mode;
        bool namesRead;
        QString imageTypeAfter; // bank C's trunk type in the image after opening
    };
    // Only Read copies bank C's trunk type into the image, so "5" becomes "2". Send leaves the
    // image at "5", even though the scanner's copy is read as "2" in both modes.
    const Case cases[] = {{TransferMode::Read, true, "2"}, {TransferMode::Send, false, "5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        LinkFixture f(Model::BC250D);
        f.data.settings.flags = ModelFlags::fromModel(Model::BC785D); // the version query corrects it
        // The name holds a comma and is expected back as "Air; Band", so the comma comes through
        // as a semicolon.
        f.sim->setBankName(2, "Air, Band");
        f.sim->setTrunkType(2, 2);
        f.data.image.trunkType[2] = QStringLiteral("5");
        ASSERT_EQ(f.job.open(c.mode), Outcome::Done);

        const QByteArrayList cmds = f.commands();
        // The first eight commands are the same for both modes and end with SI.
        EXPECT_EQ(cmds.mid(0, 8),
                  QByteArrayList({"KEY09", "MA001", "IDF", "CDF", "QUF", "MA001", "VR", "SI"}));
        EXPECT_TRUE(f.env.readHomeFile("version.ini").contains("BC250D"));
        EXPECT_EQ(f.data.settings.family(), 0);
        // Bank names are polled, and the TA B J request sent, only in Read mode.
        EXPECT_EQ(f.data.scanner.namesReadOk, c.namesRead);
        EXPECT_EQ(cmds.contains("TA B J"), c.namesRead);
        EXPECT_EQ(f.data.scanner.names[2], c.namesRead ? "Air; Band" : "");
        EXPECT_EQ(f.data.scanner.trunkType[2], "2");
        // Bank A's trunk type was never set in the simulator and reads back as "0".
        EXPECT_EQ(f.data.scanner.trunkType[0], "0");
        EXPECT_EQ(f.data.image.trunkType[2], c.imageTypeAfter);
        EXPECT_TRUE(f.ui.statuses.contains("Trunk type read Ok"));
        // The diagnostic box shows the reply state each poll answers.
        EXPECT_EQ(f.ui.diagnostics, c.namesRead ? QStringList({"33", "34"}) : QStringList({"34"}));
    }
}

// A scanner that never answers ends the opening as Released. No bank names are marked read, the
// last status text is blank, and no trunk-type poll follows.
TEST(OpeningSequence, SilentScannerReleasesTheOptions)
{
    LinkFixture f;
    f.sim->goSilent();
    EXPECT_EQ(f.job.open(TransferMode::Read), Outcome::Released);
    EXPECT_FALSE(f.data.scanner.namesReadOk);
    EXPECT_EQ(f.ui.statuses.last(), "");
    EXPECT_FALSE(f.commands().contains("TB A"));
}

// Each case drops one request every time it is sent, so that poll never reaches the last bank. The
// opening is released with a failure status and no message box.
TEST(OpeningSequence, PollThatNeverSeesTheLastBankFails)
{
    struct Case
    {
        QByteArray dropped; // the scanner never answers this request
        QString failure;    // last status text
        int nameRounds;     // "Reading bank names" shown (one restart for the names)
        bool namesReadOk;
    };
    const Case cases[] = {
        {"TA B J", "Reading banknames failed.", 2, false},
        {"TB J", "Reading trunktype failed.", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        LinkFixture f;
        f.sim->setTrunkType(2, 2);
        f.data.image.trunkType[2] = QStringLiteral("5");
        FaultRule drop;
        drop.kind = FaultRule::Drop;
        drop.match = c.dropped;
        f.sim->addFault(drop);
        EXPECT_EQ(f.job.open(TransferMode::Read), Outcome::Released);
        EXPECT_EQ(f.ui.statuses.last(), c.failure);
        // A dropped name request is retried once, so "Reading bank names" shows twice. A dropped
        // trunk-type request leaves a single names round.
        EXPECT_EQ(f.ui.statuses.count("Reading bank names"), c.nameRounds);
        EXPECT_EQ(f.data.scanner.namesReadOk, c.namesReadOk);
        EXPECT_EQ(f.commands().contains("TB A"), c.namesReadOk); // trunk types follow good names only
        EXPECT_EQ(f.data.image.trunkType[2], "5");               // nothing parsed, nothing replaced
        EXPECT_TRUE(f.env.prompter.shown.isEmpty());
    }
}

// Each button first checks for a scanner. With none found it reports NoScanner with critical
// messages, sends no further command and leaves the image as it was.
TEST(ModelDetection, NoScannerIsReportedByEachButtonAndNothingFollows)
{
    using Press = std::function<Outcome(TransferJob &, const TransferRequest &)>;
    const Press read = [](TransferJob &j, const TransferRequest &r) { return j.read(r); };
    const Press send = [](TransferJob &j, const TransferRequest &r) { return j.send(r); };
    const Press deleteBank = [](TransferJob &j, const TransferRequest &r) { return j.deleteBank(r); };
    // The first line is the program's own text; the second names what was tried.
    const QString tried = "\nTried test at 19200 baud.";
    // Read's first line. Send's text adds a final period and Delete bank's text lacks "scanner/",
    // so each button's text is compared whole.
    const QString readText =
        "No scanner detected at comport. Check baudrate/comport/scanner is in remote mode" + tried;
    struct Case
    {
        const char *name;
        Press press;
        bool portClosed; // otherwise the scanner stays silent
        QStringList texts;
    };
    const Case cases[] = {
        {"read", read, false, {readText}},
        {"send",
         send,
         false,
         {"No scanner detected at comport. Check baudrate/comport/scanner is in remote mode." + tried}},
        {"delete bank",
         deleteBank,
         false,
         {"No scanner detected at comport. Check baudrate/comport is in remote mode" + tried}},
        {"closed port",
         read,
         true,
         {"Another device/software is using the comport or the selected comport is not available in you "
          "system.\r\nClose the other software or select the right comport in communication setup.",
          readText}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.data.settings.expert = 1;
        f.data.image.at(0, 1, Frequency) = QStringLiteral("0162.5500");
        // A closed port sends nothing and adds a port message before the read text. A silent
        // scanner only gets the detection query.
        if (c.portClosed)
            f.transport.close();
        else
            f.sim->goSilent();
        TransferRequest r;
        r.option = RangeOption::SingleBank;
        r.bank = 0;
        EXPECT_EQ(c.press(f.job, r), Outcome::NoScanner);
        EXPECT_EQ(f.env.prompter.texts(), c.texts);
        for (const ScriptedPrompter::Shown &shown : f.env.prompter.shown)
            EXPECT_EQ(shown.icon, Prompter::Icon::Critical);
        // A silent scanner is asked SI twice before the job gives up.
        EXPECT_EQ(f.commands(), c.portClosed ? QByteArrayList() : QByteArrayList({"SI", "SI"}));
        EXPECT_EQ(f.data.image.at(0, 1, Frequency), "0162.5500");
    }
}


// The job is built by hand instead of from the fixture, so the port can carry a device path and
// the transport can run at a speed different from the scanner's.
TEST(ModelDetection, NoScannerMessageNamesTheDeviceAndSpeedTried)
{
    // The scanner listens at 19200 baud; the set-up says 9600, so nothing answers.
    TestEnv env;
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->setScannerBaud(19200);
    SimulatorLinePort port(sim, QStringLiteral("/dev/ttyUSB0"));
    StopFlag stop;
    LineTransport transport(port, 9600, stop);
    transport.setDelayMs(25);
    ASSERT_TRUE(transport.open());
    TransferData data;
    data.settings.flags = ModelFlags::fromModel(Model::BC785D);
    data.settings.expert = 1;
    RecordingUi ui(env.prompter);
    TransferJob job(transport, data, ui, env.homeDir.path());
    TransferRequest r;
    r.option = RangeOption::AllBanks;
    EXPECT_EQ(job.read(r), Outcome::NoScanner);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The message is exactly two lines: the fixed text, then the device and baud rate the
    // transport was given.
    const QStringList lines = env.prompter.shown[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "No scanner detected at comport. Check baudrate/comport/scanner is in remote mode");
    EXPECT_EQ(lines[1], "Tried /dev/ttyUSB0 at 9600 baud.");
    EXPECT_EQ(sim->lineBaud(), 9600); // the speed the line really ran at
}

} // namespace
} // namespace korvel::test
