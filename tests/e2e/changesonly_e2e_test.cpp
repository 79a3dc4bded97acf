// End to end through the pseudo-terminal: korvel-cli send --changed against the record of
// what the scanner holds, read --into-record, and read --fast with a late reply.

#include "core/memdiff.h"
#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "link/transfer/scannerrecord.h"

#include "support/clirun.h"
#include "testpaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// The simulator prints the device path of its pseudo-terminal as its first line, which Sim reads.
const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");

CliRun cli(const QTemporaryDir &dir, const QStringList &args)
{
    // Every run uses the home and config folders in the temporary directory and the BC785D, so a
    // record saved under that home is the one the CLI finds.
    return runKorvelCli(dir.filePath("home"), dir.filePath("config"), QStringList{"--model", "BC785D"} + args, 120000);
}

struct Sim
{
    // Waits up to 10 s for the first output line and keeps it trimmed as the device path; if none
    // comes, device stays empty, which each test asserts against.
    explicit Sim(const QStringList &args)
    {
        process.start(simBinary, QStringList{"--model", "BC785D", "--baud", "19200"} + args);
        if (process.waitForReadyRead(10000))
            device = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~Sim()
    {
        // Stops the simulator so it does not outlive the test, waiting up to 5 s for it to end.
        process.terminate();
        process.waitForFinished(5000);
    }
    QProcess process;
    QString device;
};

void putChannel(MemoryImage &m, int n, const char *freq, const char *tag)
{
    const int b = bankOfAbsolute(n), c = channelOfAbsolute(n);
    m.at(b, c, Frequency) = QLatin1String(freq);
    m.at(b, c, Tag) = QLatin1String(tag);
    // Besides frequency and tag, ten fields get fixed values: 0 for each flag and 3 for mode and
    // step, so every channel written is complete.
    const char *values[] = {"0", "0", "0", "0", "0", "0", "0", "0", "3", "3"};
    const Field fields[] = {Trunk, Record, DelayTime, AuxFlag, Beep, PlDpl, Lockout, Attenuator, Mode, Field::Step};
    for (int i = 0; i < 10; ++i)
        m.at(b, c, fields[i]) = QLatin1String(values[i]);
}

TEST(ChangesOnlyEndToEnd, SendChangedAgainstTheRecordThenReadBack)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("home"));
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC785D);
    auto scanner = std::make_unique<MemoryImage>();
    // The same cleared image with three channels goes into the simulator and into the document, so
    // scanner and document start equal.
    scanner->clearAllChannels();
    putChannel(*scanner, 3, "0154.4300", "Dispatch");
    putChannel(*scanner, 7, "0460.1250", "Tac 2");
    putChannel(*scanner, 9, "0121.5000", "Guard");
    const QString load = dir.filePath("scanner.mem");
    ASSERT_TRUE(writeMemFile(*scanner, settings, load).ok);
    Sim sim({"--load", load});
    ASSERT_FALSE(sim.device.isEmpty());
    const QString doc = dir.filePath("doc.mem");
    ASSERT_TRUE(writeMemFile(*scanner, settings, doc).ok);

    // No record yet: --changed refuses.
    const QStringList link{"--port", sim.device, "--baud", "19200", "--delay", "25"};
    // Without a saved record --changed has nothing to compare with and exits 1 naming the model.
    CliRun r = cli(dir, QStringList{"send"} + link + QStringList{"--changed", "--yes", doc});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("There is no record of what the BC785D holds")) << r.err.toStdString();
    // A partial read cannot create the record; only a complete read may, so this also exits 1.
    r = cli(dir, QStringList{"read"} + link + QStringList{"--range", "1", "10", "--into-record"});
    EXPECT_EQ(r.exitCode, 1) << "a range cannot start a record";

    // The record as a complete read would have left it.
    ScannerRecord record;
    *record.image = *scanner;
    // Marks channels, bank tags and priority channels as known, as a complete read would, so
    // --changed can compare every channel.
    record.known.channels = record.known.bankTags = record.known.priorityChannels = true;
    record.time = QDateTime::currentDateTime();
    record.port = sim.device;
    ASSERT_TRUE(record.save(dir.filePath("home"), Model::BC785D));

    // Two edits and a cleared channel in the document.
    auto edited = std::make_unique<MemoryImage>(*scanner);
    // Three differences from the record: a new tag on channel 3, a new channel 5, and channel 9
    // cleared by frequency "0", hence "3 changed".
    edited->at(0, 3, Tag) = QStringLiteral("Dispatch 2");
    putChannel(*edited, 5, "0162.5500", "Weather");
    edited->at(0, 9, Frequency) = QStringLiteral("0");
    ASSERT_TRUE(writeMemFile(*edited, settings, doc).ok);
    r = cli(dir, QStringList{"send"} + link + QStringList{"--changed", "--verify", "--yes", doc});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("3 changed since the last transfer")) << r.err.toStdString();

    const QString back = dir.filePath("back.mem");
    // Reads back channels 1 to 10 only, so back.mem holds defaults beyond them.
    r = cli(dir, QStringList{"read"} + link + QStringList{"--range", "1", "10", back});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = cli(dir, QStringList{"diff", doc, back});
    // The read file holds only what was read; channels 1..10 must agree.
    for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Each diff line is tab separated with the channel number in the second cell, or "-" when
        // there is none; any listed channel must lie above 10, outside the read range.
        if (cells[1] != QLatin1String("-")) {
            EXPECT_GT(cells[1].toInt(), 10) << line.toStdString();
        }
    }
    // The record followed the send, and the read refreshed it.
    ASSERT_TRUE(record.load(dir.filePath("home"), Model::BC785D));
    EXPECT_EQ(record.image->at(0, 5, Tag), QStringLiteral("Weather"));
    EXPECT_EQ(parseNumber(record.image->at(0, 9, Frequency)), 0.0);
    // The document now matches the record, so a second --changed send finds nothing to send.
    r = cli(dir, QStringList{"send"} + link + QStringList{"--changed", "--yes", doc});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith("0 changed since the last transfer")) << r.err.toStdString();
}

TEST(ChangesOnlyEndToEnd, FastReadWithALateReplyFallsBackAndReadsEverything)
{
    QTemporaryDir dir;
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC785D);
    auto scanner = std::make_unique<MemoryImage>();
    scanner->clearAllChannels();
    for (int n = 1; n <= 6; ++n)
        putChannel(*scanner, n, "0154.4300", "Chan");
    scanner->at(0, 4, Tag) = QStringLiteral("Four");
    const QString load = dir.filePath("scanner.mem");
    ASSERT_TRUE(writeMemFile(*scanner, settings, load).ok);
    // The --late-match option delays the simulator's reply to a command matching the given text;
    // the fast read must notice, fall back and still read all six channels.
    Sim sim({"--load", load, "--late-match", "TA C 004:1500"});
    ASSERT_FALSE(sim.device.isEmpty());
    const QString out = dir.filePath("out.mem");
    const CliRun r = cli(dir, {"read", "--port", sim.device, "--baud", "19200", "--delay", "25", "--fast", "--range",
                               "1", "6", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Fast transfer: a reply did not come in time")) << r.err.toStdString();
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    // Each of channels 1 to 6 read back must equal the scanner's, including channel 4 with its own
    // tag.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(channelsEqual(back, *scanner, 0, n, 1)) << n;
}

} // namespace
} // namespace korvel::test
