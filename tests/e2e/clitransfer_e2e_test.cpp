// End to end through the real serial-port code: korvel-cli sends a MEM file into
// korvel-scanner-sim on a pseudo-terminal, reads it back, and the two images agree.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"
#include "support/testenv.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");

struct CliRun
{
    int exitCode = -1;
    QString err;
};

CliRun runCli(const QTemporaryDir &dir, const QStringList &args)
{
    QProcess p;
    p.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config"),
                                   "--model", "BC785D"} +
                           args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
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
    sent.clearAllChannels();
    for (int c = 1; c <= 100; ++c)
        sent.at(1, c, Frequency) = QStringLiteral("0");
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
    MemoryImage expected;
    ASSERT_EQ(readMemFile(expected, in).status, MemReadResult::Ok);
    for (int c = 1; c <= 100; ++c) {
        SCOPED_TRACE(c);
        if (expected.isEmptyChannel(1, c)) {
            EXPECT_TRUE(back.isEmptyChannel(1, c));
            continue;
        }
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
    sim.start(simBinary, {"--model", "BC785D", "--baud", "19200", "--silent-after", "0"});
    ASSERT_TRUE(sim.waitForReadyRead(10000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const CliRun read =
        runCli(dir, {"read", "--port", device, "--delay", "25", "--range", "1", "1", dir.filePath("o.mem")});
    EXPECT_NE(read.exitCode, 0);
    EXPECT_TRUE(
        read.err.contains("No scanner detected at comport. Check baudrate/comport/scanner is in remote mode"))
        << read.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("o.mem")));
    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace
} // namespace korvel::test
