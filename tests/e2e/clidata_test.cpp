// korvel-cli read/send --data: which of the transfer dialog's data boxes a run ticks.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/values.h"
#include "testpaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test::clidata_test {
namespace {

// Both binaries come from the build tree; the simulator prints its device path as its first line
// of output.
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");
const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");

struct CliResult
{
    // -1 unless the CLI ended normally; only standard error is kept, as the tests check messages
    // and exit codes.
    int exitCode = -1;
    QString err;
};

CliResult runCli(const QTemporaryDir &dir, const QStringList &args)
{
    QProcess p;
    p.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config"),
                                   "--model", "BC796D"} +
                           args);
    // Allows up to 180 s, enough for a real-time transfer through the pseudo-terminal.
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(CliData, RefusesWhatItCannotTransferBeforeTouchingThePort)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mem");
    struct Case
    {
        QStringList args;
        const char *message;
    };
    // Three faulty --data uses: an unknown kind, --data with no value as the last argument, and
    // ids with --range. Each must end with exit code 2, its message and the usage fragment.
    const Case cases[] = {
        {{"read", "--port", "demo:BC796D", "--all", "--data", "channels,tones", out},
         "Unknown data in --data: 'tones' (use channels, ids, trunk, search)"},
        {{"send", "--port", "demo:BC796D", "--bank", "2", out, "--data"}, "--data needs a value"},
        {{"send", "--port", "demo:BC796D", "--range", "1", "5", "--data", "channels,ids", out},
         "--data ids and trunk need --all or --bank N, not --range"},
    };
    for (const Case &c : cases) {
        const CliResult r = runCli(dir, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("[--data LIST]"))) << r.err.toStdString();
    }
    // No case may create the output file, so the checks happen before any transfer starts.
    EXPECT_FALSE(QFile::exists(out));
}

// Real time through the pseudo-terminal: a Motorola Type 1 bank with a custom fleet map, its
// ID lists and list tags go to the simulator with the channels and come back the same.
TEST(CliData, TrunkSettingsIdsAndListTagsMakeTheRoundTrip)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.start(simBinary, {"--model", "BC796D", "--baud", "19200"});
    ASSERT_TRUE(sim.waitForReadyRead(10000)) << "simulator did not start";
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    MemoryImage sent;
    sent.resetIdListTags();
    // Bank index 1, given as "--bank 2" on the command line, is cleared with frequency "0" so only
    // channel 1 is stored and sent.
    for (int c = 1; c <= 100; ++c)
        sent.at(1, c, Frequency) = QStringLiteral("0");
    sent.at(1, 1, Frequency) = QStringLiteral("0851.0125");
    sent.at(1, 1, Trunk) = QStringLiteral("1");
    sent.at(1, 1, Mode) = QStringLiteral("0");
    sent.at(1, 1, Field::Step) = QStringLiteral("3");
    sent.trunkType[1] = QStringLiteral("2");
    // Ten system settings with two left empty; fields 3 and 9 are not compared after the round
    // trip.
    const char *fields[10] = {"3", "1", "1", "", "2", "4", "1", "0", "1", ""};
    for (int f = 0; f < 10; ++f)
        sent.trunkSystemSettings[1][f] = QLatin1String(fields[f]);
    // Eight fleet map blocks for the first row of the bank's trunk settings; they are compared as
    // numbers after reading.
    const char *fleet[8] = {"13", "13", "13", "13", "12", "12", "3", "4"};
    for (int k = 0; k < 8; ++k)
        sent.trunkBankSettings[1][0][k] = QLatin1String(fleet[k]);
    // Two ID entries in the first list of bank index 1, at positions 0 and 57, the second with a
    // flag of "0" at index 2.
    sent.idEntries[1][0] = {"123-45", "Tenth of list 1", "1", "1", ""};
    sent.idEntries[1][57] = {"i00042", "Car 42", "0", "1", ""};
    sent.idListTags[1][0] = QStringLiteral("Dispatch");
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC796D);
    const QString in = dir.filePath("in.mem"), out = dir.filePath("out.mem");
    ASSERT_TRUE(writeMemFile(sent, settings, in).ok);

    // Send and read use the same bank and data kinds so the read covers exactly what was sent.
    const QStringList common{"--port", device, "--delay", "25", "--bank", "2", "--data", "channels,ids,trunk"};
    QElapsedTimer clock;
    clock.start();
    const CliResult send = runCli(dir, QStringList{"send"} + common + QStringList{"--yes", in});
    ASSERT_EQ(send.exitCode, 0) << send.err.toStdString();
    const CliResult read = runCli(dir, QStringList{"read"} + common + QStringList{out});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    // Records the elapsed whole seconds as a test property to show how long the real-time round
    // trip took.
    RecordProperty("seconds", int(clock.elapsed() / 1000));

    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(1, 1, Frequency), QStringLiteral("0851.0125"));
    EXPECT_EQ(back.trunkType[1], QStringLiteral("2"));
    for (int f : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(back.trunkSystemSettings[1][f], sent.trunkSystemSettings[1][f]) << "field " << f;
    const int blocks[8] = {13, 13, 13, 13, 12, 12, 3, 4};
    // parseInt compares values, so a block that comes back formatted differently still matches.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(parseInt(back.trunkBankSettings[1][0][k]), blocks[k]) << "block " << k;
    for (int e = 0; e < 100; ++e)
        for (int f = 0; f < 4; ++f) {
            // Entries left empty must come back empty; for the others every field but index 2 must
            // match.
            if (sent.idEntries[1][e][0].isEmpty()) {
                EXPECT_TRUE(back.idEntries[1][e][0].isEmpty()) << e;
            } else if (f != 2) { // the record flag travels only with the "Read/Send Record" option
                EXPECT_EQ(back.idEntries[1][e][f], sent.idEntries[1][e][f]) << "entry " << e << " field " << f;
            }
        }
    for (int l = 0; l < 10; ++l)
        EXPECT_EQ(back.idListTags[1][l], sent.idListTags[1][l]) << "list " << l;
    sim.terminate();
    sim.waitForFinished(5000);
}

// Real time: a scanner whose display replies never come. The read keeps every stored trunk
// setting, names each one it could not read, and exits 3.
TEST(CliData, DroppedDisplayRepliesKeepTheStoredTrunkSettingsAndExitThree)
{
    QTemporaryDir dir;
    MemoryImage stored;
    stored.resetIdListTags();
    stored.trunkType[1] = QStringLiteral("1");
    // Stored settings differ from the scanner's, which holds only the bank type, so a value kept
    // from the stored file shows it was not overwritten.
    const char *fields[10] = {"0", "1", "1", "", "2", "3", "1", "", "1", ""};
    for (int f = 0; f < 10; ++f)
        stored.trunkSystemSettings[1][f] = QLatin1String(fields[f]);
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC796D);
    const QString in = dir.filePath("in.mem"), out = dir.filePath("out.mem"), blank = dir.filePath("blank.mem");
    ASSERT_TRUE(writeMemFile(stored, settings, in).ok);
    // The scanner holds the bank's type with every setting off.
    MemoryImage scanner;
    scanner.trunkType[1] = QStringLiteral("1");
    ASSERT_TRUE(writeMemFile(scanner, settings, blank).ok);

    QProcess sim;
    // --drop-match makes the simulator leave commands matching "LCD" unanswered, so every display
    // reply is missing.
    sim.start(simBinary, {"--model", "BC796D", "--baud", "19200", "--load", blank, "--drop-match", "LCD"});
    ASSERT_TRUE(sim.waitForReadyRead(10000)) << "simulator did not start";
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    // --merge starts from the stored file, so settings the read cannot get keep their stored
    // values in the output.
    const CliResult read = runCli(dir, {"read", "--port", device, "--delay", "25", "--bank", "2", "--data", "trunk",
                                        "--merge", in, out});
    sim.terminate();
    sim.waitForFinished(5000);
    EXPECT_EQ(read.exitCode, 3) << read.err.toStdString();
    const QStringList lines = read.err.split('\n', Qt::SkipEmptyParts);
    // One line per unread setting, each naming bank 2 and the reason.
    for (const char *what : {"status bit", "end code", "activity ID", "I-call", "delay", "record"})
        EXPECT_TRUE(lines.contains(QStringLiteral("bank 2: %1 not read: no display reply").arg(QLatin1String(what))))
            << what << "\n" << read.err.toStdString();
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    // Only the fields that were not empty in the stored file are compared, and all must be
    // unchanged.
    for (int f : {1, 2, 4, 5, 6, 8})
        EXPECT_EQ(back.trunkSystemSettings[1][f], stored.trunkSystemSettings[1][f]) << "field " << f;
}

} // namespace
} // namespace korvel::test::clidata_test
