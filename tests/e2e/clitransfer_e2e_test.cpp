// End to end through the real serial-port code: korvel-cli sends a MEM file into
// korvel-scanner-sim on a pseudo-terminal, reads it back, and the two images agree.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"
#include "support/testenv.h"

#include "support/clirun.h"
#include "testpaths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test::clitransfer_e2e_test {
namespace {

// Starts korvel-scanner-sim as a BC785D at 19200 baud and takes the pseudo-terminal path from its
// first output line, then drives korvel-cli against it through runCli. Simulator switches make it
// stop answering, refuse a command, forget a tag or drop a reply, which pushes the CLI into its
// failure paths. Each test then checks the exit code, the lines on standard error and what lands
// in the output file. The simulator is stopped by terminate, either at the end of a test or in
// SimProcess's destructor.
const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");

// Every run uses a home and config folder inside the test's temporary directory, model BC785D, and
// a 120-second limit.
CliRun runCli(const QTemporaryDir &dir, const QStringList &args)
{
    return runKorvelCli(dir.filePath("home"), dir.filePath("config"), QStringList{"--model", "BC785D"} + args, 120000);
}

TEST(EndToEnd, SendThenReadBackThroughThePseudoTerminal)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.start(simBinary, {"--model", "BC785D", "--baud", "19200"});
    ASSERT_TRUE(sim.waitForReadyRead(10000)) << "simulator did not start";
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_FALSE(device.isEmpty());

    // Bank 2 with a few channels of every kind, normalised as the program sends them.
    MemoryImage sent;
    // All channels are cleared and then every channel of bank index 1 gets frequency "0". The four
    // rows below then overwrite channels 1, 2, 50 and 100, so the other 96 must come back empty.
    sent.clearAllChannels();
    for (int c = 1; c <= 100; ++c)
        sent.at(1, c, Frequency) = QStringLiteral("0");
    // One channel's settings as the strings stored in the image, with one string per Field written
    // in the loop below.
    struct Row
    {
        int channel;
        const char *freq, *tag, *mode, *step, *delay, *pl, *lockout, *att, *beep, *record;
    };
    const Row rows[] = {
        {1, "0154.4300", "Dispatch", "0", "3", "0", "12", "0", "0", "0", "0"},
        {2, "0460.1250", "Tac \"2\"", "3", "3", "3", "150", "1", "0", "1", "1"},
        {50, "0121.5000", "Guard", "2", "4", "7", "45", "0", "1", "0", "0"},
        {100, "0851.0125", "", "0", "4", "1", "0", "0", "0", "1", "1"},
    };
    for (const Row &r : rows) {
        const int c = r.channel;
        sent.at(1, c, Frequency) = r.freq;
        sent.at(1, c, Tag) = r.tag;
        sent.at(1, c, Mode) = r.mode;
        sent.at(1, c, Field::Step) = r.step;
        sent.at(1, c, DelayTime) = r.delay;
        sent.at(1, c, PlDpl) = r.pl;
        sent.at(1, c, Lockout) = r.lockout;
        sent.at(1, c, Attenuator) = r.att;
        sent.at(1, c, Beep) = r.beep;
        sent.at(1, c, Record) = r.record;
        sent.at(1, c, Trunk) = "0";
    }
    sent.bankTags[1] = QStringLiteral("Fire EMS");
    // Index 1 is the bank the CLI calls 2 in --bank 2, so the priority channel goes to the bank
    // that is transferred.
    sent.priorityChannels[1] = 150;
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC785D);
    checkTable(sent, settings);
    const QString in = dir.filePath("in.mem"), out = dir.filePath("out.mem");
    ASSERT_TRUE(writeMemFile(sent, settings, in).ok);

    const QStringList common{"--port", device, "--baud", "19200", "--delay", "25", "--bank", "2"};
    const CliRun send = runCli(dir, QStringList{"send"} + common + QStringList{"--yes", in});
    ASSERT_EQ(send.exitCode, 0) << send.err.toStdString();
    const CliRun read = runCli(dir, QStringList{"read"} + common + QStringList{out});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();

    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    // The comparison is against the file as written rather than the image in memory, so anything
    // writeMemFile changes appears on both sides.
    MemoryImage expected;
    ASSERT_EQ(readMemFile(expected, in).status, MemReadResult::Ok);
    for (int c = 1; c <= 100; ++c) {
        SCOPED_TRACE(c);
        // An empty channel is checked only for emptiness, since its other fields carry nothing to
        // compare.
        if (expected.isEmptyChannel(1, c)) {
            EXPECT_TRUE(back.isEmptyChannel(1, c));
            continue;
        }
        // Trimming makes padding differences between the sent file and the read-back file pass.
        for (int f : {Frequency, Tag, Trunk, Record, DelayTime, Beep, Lockout, Attenuator, Mode, Field::Step})
            EXPECT_EQ(back.at(1, c, f).trimmed(), expected.at(1, c, f).trimmed()) << "field " << f;
        // The scanner answers "012" or "001L"; both stand for the stored numbers 12 and 150.
        EXPECT_EQ(parseInt(normalisePlDplCode(back.at(1, c, PlDpl))), parseInt(expected.at(1, c, PlDpl)));
    }
    EXPECT_EQ(back.bankTags[1], "Fire EMS");
    EXPECT_EQ(back.priorityChannels[1], 150);

    sim.terminate();
    sim.waitForFinished(5000);
}

TEST(EndToEnd, MissingScannerEndsWithTheProgramsMessage)
{
    QTemporaryDir dir;
    QProcess sim;
    // With --silent-after 0 the simulator gives no answers at all, so the read fails at its first
    // command.
    sim.start(simBinary, {"--model", "BC785D", "--baud", "19200", "--silent-after", "0"});
    ASSERT_TRUE(sim.waitForReadyRead(10000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const CliRun read =
        runCli(dir, {"read", "--port", device, "--delay", "25", "--range", "1", "1", dir.filePath("o.mem")});
    EXPECT_NE(read.exitCode, 0);
    EXPECT_TRUE(
        read.err.contains("No scanner detected at comport. Check baudrate/comport/scanner is in remote mode\n"
                          "Tried " + device + " at 19200 baud."))
        << read.err.toStdString();
    // A read that finds no scanner leaves no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("o.mem")));
    sim.terminate();
    sim.waitForFinished(5000);
}

// Owns one simulator process. The destructor terminates it even when an ASSERT leaves the test
// early, which the first two tests do not guarantee.
struct SimProcess
{
    QProcess process;
    QString device;
    bool start(const QStringList &extra)
    {
        process.start(simBinary, QStringList{"--model", "BC785D", "--baud", "19200"} + extra);
        if (!process.waitForReadyRead(10000))
            return false;
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        // Fails on a start timeout or an empty first line, so callers can assert on the result.
        return !device.isEmpty();
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

// Bank index 0, channels 1 to 3, normalised by checkTable for BC785D before it is returned.
MemoryImage bankOneImage()
{
    MemoryImage im;
    im.clearAllChannels();
    for (int c = 1; c <= 3; ++c) {
        // With c = 2 this gives "0155.2000" and, on the next line, the tag "Ch 2".
        im.at(0, c, Frequency) = QStringLiteral("0155.%1000").arg(c);
        im.at(0, c, Tag) = QStringLiteral("Ch %1").arg(c);
    }
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC785D);
    checkTable(im, settings);
    return im;
}

// Exit statuses: 2 usage, 1 nothing could be done, 3 the send ran but a channel failed (the
// scanner refused one "PM", and verify found a tag it did not keep), each failure on its own
// line of standard error.
TEST(EndToEnd, ExitStatusesAndFailuresOnStandardError)
{
    QTemporaryDir dir;
    // Without --port the command is a usage error, exit 2, and it fails before the missing file is
    // touched.
    EXPECT_EQ(runCli(dir, {"send", "--all", dir.filePath("x.mem")}).exitCode, 2); // no --port
    SimProcess sim;
    // The simulator refuses the command matching "PM002" and loses the tag sent with "TA C 003".
    // That makes channel 2 fail on send and channel 3 fail on verify, so only channel 1 goes
    // through.
    ASSERT_TRUE(sim.start({"--refuse-match", "PM002", "--forget-match", "TA C 003"}));
    const QStringList common{"--port", sim.device, "--delay", "25", "--range", "1", "3", "--yes"};
    // A real port but an input file that does not exist gives exit 1.
    EXPECT_EQ(runCli(dir, QStringList{"send"} + common + QStringList{dir.filePath("missing.mem")}).exitCode, 1);

    const QString in = dir.filePath("in.mem");
    Settings settings;
    ASSERT_TRUE(writeMemFile(bankOneImage(), settings, in).ok);
    const CliRun send = runCli(dir, QStringList{"send"} + common + QStringList{"--verify", in});
    EXPECT_EQ(send.exitCode, 3) << send.err.toStdString();
    const QStringList lines = send.err.split('\n', Qt::SkipEmptyParts);
    // Only the start of the line is fixed, and the match must occur exactly once among the lines.
    EXPECT_EQ(lines.filter(QRegularExpression("^channel 2: the scanner refused frequency 0155.2000")).size(), 1)
        << send.err.toStdString();
    EXPECT_TRUE(lines.contains("channel 3: verify: tag reads back '', sent 'Ch 3'")) << send.err.toStdString();
    EXPECT_TRUE(lines.contains("Send: 1 channels went through; 2 failed.")) << send.err.toStdString();
}

// An interrupted read still writes what it read, says that the file is partial, and exits 3.
TEST(EndToEnd, InterruptedReadWritesThePartialResult)
{
    QTemporaryDir dir;
    SimProcess sim;
    // --demo and --drop-match MA003 make the simulator stay silent on the request for channel 3,
    // so channels 1 and 2 are read before the timeout.
    ASSERT_TRUE(sim.start({"--demo", "--drop-match", "MA003"}));
    const QString out = dir.filePath("out.mem");
    const CliRun read = runCli(dir, {"read", "--port", sim.device, "--delay", "25", "--range", "1", "5", out});
    EXPECT_EQ(read.exitCode, 3) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains("Communication Timeout. Please check if scanner is switched on"));
    EXPECT_TRUE(read.err.contains(out + " holds a partial result.")) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains("channels 3 to 5 not read")) << read.err.toStdString();
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    // Channels read before the timeout are in the partial file; 3 to 5 are reported as not read.
    EXPECT_FALSE(back.isEmptyChannel(0, 1));
    EXPECT_FALSE(back.isEmptyChannel(0, 2));
}

} // namespace
} // namespace korvel::test::clitransfer_e2e_test
