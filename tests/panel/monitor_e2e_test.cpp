// End to end through the pseudo-terminal: korvel-cli monitor polls korvel-scanner-sim, whose
// activity timeline puts a transmission on a channel of an active bank.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"
#include "link/port/seriallineport.h"
#include "testpaths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace korvel::test {
namespace {

// The build directory is pasted into both literals at compile time, so the tests run the binaries
// built alongside them rather than any found on the path.
const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");

// A MEM file with bank 1 scanned: 155.0150 "County Dispatch" and 460.1250 "City PD".
MemoryImage conventionalBank()
{
    MemoryImage image;
    // Every channel of all 10 banks, 1 to 100, gets frequency "0" first, so of the 1000 entries
    // only the two set below carry a real frequency.
    image.clearAllChannels();
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 100; ++c)
            image.at(b, c, Frequency) = QStringLiteral("0");
    // Indices start at 0 for banks, so bank index 0 and channel 1 appear in the monitor's output
    // as "BANK 1" and "CH 0001".
    image.at(0, 1, Frequency) = QStringLiteral("0155.0150");
    image.at(0, 1, Tag) = QStringLiteral("County Dispatch");
    image.at(0, 2, Frequency) = QStringLiteral("0460.1250");
    image.at(0, 2, Tag) = QStringLiteral("City PD");
    image.bankTags[0] = QStringLiteral("Police");
    // Only index 0 is marked as scanned, which is why the monitor lines show only BANK 1.
    image.scanBankActive.fill(0);
    image.scanBankActive[0] = 1;
    return image;
}

// The same, plus bank 2 a Motorola system on 851.0125 "Fire Main" whose ID list holds
// 02416 "Engine 7" (list 1, slot 3); only bank 2 is scanned.
MemoryImage trunkedBank()
{
    // Bank index 1 is the "BANK 2" of the output; conventionalBank's channels stay in bank 1 but
    // stop being scanned at the end.
    MemoryImage image = conventionalBank();
    image.at(1, 1, Frequency) = QStringLiteral("0851.0125");
    image.at(1, 1, Tag) = QStringLiteral("Fire Main");
    image.at(1, 1, Trunk) = QStringLiteral("1");
    image.bankTags[1] = QStringLiteral("County Fire");
    image.trunkType[1] = QStringLiteral("1");
    // idEntries[1][3] is the slot that shows up as "1-3" in the P25 log record of the BC796D test.
    image.idEntries[1][3][0] = QStringLiteral("02416");
    image.idEntries[1][3][1] = QStringLiteral("Engine 7");
    image.scanBankActive.fill(0);
    image.scanBankActive[1] = 1;
    return image;
}

// korvel-scanner-sim of a model with a memory and an activity file, its transcript kept.
struct SimulatorRun
{
    // The directory comes before the process, so it is destroyed after it; the destructor's stop()
    // has already ended the simulator and read its transcript from that directory.
    QTemporaryDir dir;
    QProcess sim;
    QString device;
    Model model;

    // Read against its header, the default timeline has 155.0150 busy from 2 s to 5 s and 460.1250
    // from 6 s to 8 s, both inside a 10-second monitor run.
    SimulatorRun(Model m = Model::BC785D, MemoryImage image = conventionalBank(),
                 const QByteArray &activityText = "# start duration MHz\n2 3 155.0150\n6 2 460.1250\n")
        : model(m)
    {
        Settings settings;
        // The model flags go into the settings before the table check and the MEM write, so the
        // file matches the model the simulator is started as.
        settings.flags = ModelFlags::fromModel(model);
        checkTable(image, settings);
        writeMemFile(image, settings, dir.filePath("scanner.mem"));
        QFile activity(dir.filePath("activity.txt"));
        activity.open(QIODevice::WriteOnly);
        activity.write(activityText);
        activity.close();
        // The MEM file, activity file and transcript all live in the temporary directory, so each
        // run starts clean and leaves nothing behind.
        sim.start(simBinary, {"--model", modelName(model), "--load", dir.filePath("scanner.mem"), "--activity",
                              dir.filePath("activity.txt"), "--transcript", dir.filePath("transcript.txt")});
        // The simulator's first line of output is taken as the device path; if none comes within
        // 10 s, device stays empty, which every test asserts against before going on.
        if (sim.waitForReadyRead(10000))
            device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    }
    ~SimulatorRun() { stop(); }
    // Ends the simulator; its transcript: one "seconds command" per line.
    QStringList stop()
    {
        // Only a running simulator is terminated; waiting for it to finish lets the transcript be
        // read whole.
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate();
            sim.waitForFinished(5000);
        }
        QFile f(dir.filePath("transcript.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Transcript lines end in CR LF; empty pieces are dropped, and a missing transcript gives
        // an empty list.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Presses keys on the scanner before the monitor comes (the scanner keeps its mode).
    bool press(const QByteArrayList &keys)
    {
        SerialLinePort port(device);
        // The keys are sent at 19200 baud on the same pseudo-terminal the monitor will open later.
        if (!port.open(19200))
            return false;
        for (const QByteArray &k : keys) {
            port.write(k + "\r\n");
            QByteArray reply;
            // Up to 20 waits of 100 ms, so about two seconds, for a reply ending in CR; partial
            // reads are appended.
            for (int i = 0; i < 20 && !reply.endsWith('\r'); ++i)
                if (port.waitForReadyRead(100))
                    reply += port.readAll();
            // Anything but exactly "OK\r", including no reply at all, fails the whole key sequence
            // at that key.
            if (reply != "OK\r")
                return false;
        }
        port.close();
        return true;
    }
    // korvel-cli monitor on the simulator: exit status, standard output lines, standard error.
    int monitor(const QStringList &extra, QStringList *lines, QString *errors = nullptr)
    {
        QProcess cli;
        // Each monitor run uses the temporary home and user configuration, and the model is passed
        // explicitly; the caller's extra options come last.
        cli.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config"),
                                         "--model", modelName(model), "monitor", "--port", device} +
                                 extra);
        // A run that takes over 60 s returns -1, a value no exit status uses, so the caller's
        // equality check fails instead of reading output.
        if (!cli.waitForFinished(60000))
            return -1;
        *lines = QString::fromLocal8Bit(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Standard error is read only when a place for it is given; lines must always be a valid
        // pointer.
        if (errors)
            *errors = QString::fromLocal8Bit(cli.readAllStandardError());
        return cli.exitCode();
    }
    QStringList logRecords(const QString &path) const
    {
        QFile log(path);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST(MonitorEndToEnd, ShowsEachStopAndLogsEachTransmissionOnce)
{
    SimulatorRun run;
    ASSERT_FALSE(run.device.isEmpty()) << "simulator did not start";
    const QString logPath = run.dir.filePath("act.csv");
    QProcess cli;
    // A ten-second monitor with an activity log, long enough for both transmissions of the default
    // timeline to start and end.
    cli.start(cliBinary, {"--home", run.dir.filePath("home"), "--user-config", run.dir.filePath("config"),
                          "--model", "BC785D", "monitor", "--port", run.device, "--seconds", "10", "--log", logPath});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().constData();
    const QStringList lines = QString::fromLocal8Bit(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString all = lines.join(QLatin1Char('\n'));
    // Index of the first line containing text, or -1; the checks below rely on -1 failing
    // ASSERT_GE.
    auto firstWith = [&](const char *text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String(text)))
                return i;
        return -1;
    };
    // Only the first BUSY line of each frequency is located; later polls of the same transmission
    // may repeat it.
    const int first = firstWith("| 0155.0150 | CH 0001 | BANK 1 | BUSY |");
    const int second = firstWith("| 0460.1250 | CH 0002 | BANK 1 | BUSY |");
    ASSERT_GE(first, 0) << all.toStdString();
    ASSERT_GT(second, first) << all.toStdString();
    EXPECT_TRUE(lines[first].contains(QLatin1String("County Dispatch")));
    EXPECT_TRUE(lines[second].contains(QLatin1String("City PD")));
    // The first line comes before the first transmission at 2 s, so the scanner is shown scanning.
    EXPECT_TRUE(lines.first().contains(QLatin1String("| Scan Mode | SCANNING |")));
    EXPECT_TRUE(lines.mid(first, second - first).join(QLatin1Char('\n')).contains(QLatin1String("| SCANNING |")))
        << "scanning between the transmissions";
    EXPECT_TRUE(lines.last().contains(QLatin1String("| SCANNING |"))) << "scanning again after the transmissions";

    // The activity log: its first line, then the frequency hit of each transmission once.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header plus one record per transmission: the repeated BUSY lines of the same stop must
    // not add records.
    ASSERT_EQ(records.size(), 3) << records.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(records[0], QStringLiteral("KORVEL,Vandrel, The Netherlands"));
    EXPECT_TRUE(records[1].startsWith(QStringLiteral("SCAN , 1:Police , 0001:County Dispatch , 0155.0150 ,")))
        << records[1].toStdString();
    EXPECT_TRUE(records[2].startsWith(QStringLiteral("SCAN , 1:Police , 0002:City PD , 0460.1250 ,")))
        << records[2].toStdString();
}

// Lines from the first that contains text on.
int firstWith(const QStringList &lines, const QString &text, int from = 0)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

TEST(MonitorEndToEnd, AnEncryptedStopIsSkippedAtOnce)
{
    // 155.0150 is encrypted for eight seconds; the panel presses RESUME as soon as it sees "ENC".
    SimulatorRun run(Model::BC785D, conventionalBank(), "2 8 155.0150 ENC\n12 2 460.1250\n");
    ASSERT_FALSE(run.device.isEmpty()) << "simulator did not start";
    QStringList lines;
    QString errors;
    ASSERT_EQ(run.monitor({"--seconds", "15"}, &lines, &errors), 0) << errors.toStdString();
    const QString all = lines.join(QLatin1Char('\n'));
    // The pattern leaves out the status, so the encrypted stop is found whatever state its line
    // shows.
    const int encrypted = firstWith(lines, QStringLiteral("| 0155.0150 | CH 0001 | BANK 1 |"));
    const int next = firstWith(lines, QStringLiteral("| 0460.1250 | CH 0002 | BANK 1 | BUSY |"));
    ASSERT_GE(encrypted, 0) << all.toStdString();
    ASSERT_GT(next, encrypted) << all.toStdString();
    // Scanning must show after the encrypted stop, and as the transmission lasts until 10 s, only
    // a resume can explain it.
    EXPECT_GT(firstWith(lines, QStringLiteral("| SCANNING |"), encrypted), encrypted) << all.toStdString();
    // RESUME within a moment of the stop, long before the transmission ends at 10 s (the
    // half-second check may press it once more before the display has caught up), and never
    // on the clear transmission after it.
    QStringList resumes;
    // stop() ends the simulator here, so the transcript is complete before it is searched.
    for (const QString &t : run.stop())
        if (t.endsWith(QLatin1String(" KEY00")))
            resumes << t;
    ASSERT_GE(resumes.size(), 1);
    for (const QString &r : resumes) {
        // The first space-separated field of a transcript line is its time in seconds.
        const double at = r.section(QLatin1Char(' '), 0, 0).toDouble();
        // The 2 s to 4 s window starts with the encrypted transmission and ends well before the
        // clear one at 12 s, so a press during that one fails the test.
        EXPECT_GT(at, 2.0) << r.toStdString();
        EXPECT_LT(at, 4.0) << r.toStdString();
    }
}

TEST(MonitorEndToEnd, P25AndNewTalkGroupsAreLoggedByTheirKind)
{
    // A BC796D scanning the IDs of its Motorola bank: a P25 call of 02416 (list 1, slot 3),
    // then 1234, which the scanner calls new.
    SimulatorRun run(Model::BC796D, trunkedBank(),
                     "3 3 851.0125 TGID:02416 P25\n8 3 851.0125 TGID:1234 NEW\n");
    ASSERT_FALSE(run.device.isEmpty()) << "simulator did not start";
    // The key is pressed on the simulator before the monitor starts, as the scanner keeps the mode
    // it enters.
    ASSERT_TRUE(run.press({"KEY13"}));
    const QString logPath = run.dir.filePath("act.csv");
    QStringList lines;
    QString errors;
    // Thirteen seconds cover both calls of the timeline, from 3 s to 6 s and from 8 s to 11 s.
    ASSERT_EQ(run.monitor({"--seconds", "13", "--log", logPath}, &lines, &errors), 0) << errors.toStdString();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_GE(firstWith(lines, QStringLiteral("| Trunk - Motorola ID Scan - Bank:  2 | 0851.0125 | CH - | BANK 2 | BUSY |")), 0) << all.toStdString();
    EXPECT_GE(firstWith(lines, QStringLiteral("| ID 02416 |")), 0) << all.toStdString();
    const QStringList records = run.logRecords(logPath);
    ASSERT_EQ(records.size(), 3) << records.join(QLatin1Char('\n')).toStdString();
    // Bank 2, and "1-3" from the ID list entry set in trunkedBank; the tag fields stay empty as no
    // --mem is given.
    EXPECT_TRUE(records[1].startsWith(QStringLiteral("P25 , 2 , 1-3 , 0851.0125 , 02416 ,  ,  , "))) << records[1].toStdString();
    EXPECT_TRUE(records[1].contains(QStringLiteral(" , P25,"))) << records[1].toStdString();
    // The list and slot field is empty: 1234 has no entry in the bank's ID list.
    EXPECT_TRUE(records[2].startsWith(QStringLiteral("ID-NEW , 2 ,  , 0851.0125 , 1234 ,  ,  , "))) << records[2].toStdString();
}

TEST(MonitorEndToEnd, TheTalkGroupsTagComesFromTheMemFile)
{
    // A BC785D in ID search on its Motorola bank; --mem names 02416 "Engine 7".
    SimulatorRun run(Model::BC785D, trunkedBank(), "3 4 851.0125 TGID:02416\n");
    ASSERT_FALSE(run.device.isEmpty()) << "simulator did not start";
    ASSERT_TRUE(run.press({"KEY13", "KEY09"}));
    QStringList lines;
    QString errors;
    // The tag is found only through --mem; this run logs nothing.
    ASSERT_EQ(run.monitor({"--seconds", "8", "--mem", run.dir.filePath("scanner.mem")}, &lines, &errors), 0)
        << errors.toStdString();
    const QString all = lines.join(QLatin1Char('\n'));
    const int call = firstWith(lines, QStringLiteral("| Trunk - Motorola ID Search - Bank:  2 | 0851.0125 | CH - | BANK 2 | BUSY |"));
    ASSERT_GE(call, 0) << all.toStdString();
    // The search starts at the call's line, so the tag must show with or after that stop.
    EXPECT_GE(firstWith(lines, QStringLiteral("| ID 02416 | Engine 7"), call), 0) << all.toStdString();

    // A MEM file that cannot be read ends the monitor at once.
    QStringList bare;
    // The missing MEM file gives status 1, a message on standard error and no output lines.
    ASSERT_EQ(run.monitor({"--seconds", "1", "--mem", run.dir.filePath("missing.mem")}, &bare, &errors), 1);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_TRUE(bare.isEmpty());
}

TEST(MonitorEndToEnd, AScannerThatNeverAnswersEndsWithStatusOneAndEachMessageOnce)
{
    // A pseudo-terminal nobody answers on, and a device that is not there.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // grantpt and unlockpt must succeed before the slave named by ptsname can be opened.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString silent = QString::fromLocal8Bit(::ptsname(master));
    const QString missing = QStringLiteral("/dev/ttyKORVELgone");
    struct Case
    {
        QString port;
        QString stderrText;
    };
    // The missing device gets its own message and then the same no-answer message as the silent
    // one, each once and in that order; the whole of standard error must match.
    const Case cases[] = {
        {silent, QStringLiteral("No answer from the scanner on %1.\n").arg(silent)},
        {missing, QStringLiteral("The port %1 does not exist. Check that the scanner's cable is plugged in and "
                                 "choose the port in the communication setup.\nNo answer from the scanner on %1.\n")
                      .arg(missing)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        QTemporaryDir dir;
        QProcess cli;
        cli.start(cliBinary, {"--home", dir.filePath("home"), "--user-config", dir.filePath("config"), "monitor",
                              "--port", c.port, "--seconds", "3"});
        ASSERT_TRUE(cli.waitForFinished(20000));
        // Both cases end with status 1 and nothing on standard output.
        EXPECT_EQ(cli.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(cli.readAllStandardError()), c.stderrText);
        EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
    }
    ::close(master);
}

TEST(MonitorEndToEnd, UsageErrors)
{
    QTemporaryDir dir;
    QProcess cli;
    // Without --port the command is refused with status 2 and the usage line.
    cli.start(cliBinary, {"--home", dir.filePath("home"), "--user-config", dir.filePath("config"), "monitor",
                          "--seconds", "3"});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_TRUE(cli.readAllStandardError().contains("usage: korvel-cli monitor --port DEV"));

    // Every option is named, in the command's help and in the program's list of commands.
    const QByteArray usage = "monitor --port DEV [--seconds N] [--baud N] [--log FILE] [--mem FILE]";
    // The command's own help and the program's general help both exit 0 and must hold the full
    // usage line.
    for (const QStringList &help : {QStringList{"monitor", "--help"}, QStringList{"--help"}}) {
        QProcess h;
        h.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config")} + help);
        ASSERT_TRUE(h.waitForFinished(10000));
        EXPECT_EQ(h.exitCode(), 0);
        EXPECT_TRUE(h.readAllStandardOutput().contains(usage)) << help.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
} // namespace korvel::test
