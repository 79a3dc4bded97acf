// End to end through the pseudo-terminal: korvel-cli monitor polls korvel-scanner-sim, whose
// activity timeline puts a transmission on a channel of an active bank.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");

// A scanner whose bank 1 holds 155.0150 and 460.1250, scanned; the activity file puts
// 155.0150 on the air from 2 s to 5 s and 460.1250 from 6 s to 8 s.
struct SimulatorRun
{
    QTemporaryDir dir;
    QProcess sim;
    QString device;

    SimulatorRun()
    {
        MemoryImage image;
        image.clearAllChannels();
        for (int b = 0; b < 10; ++b)
            for (int c = 1; c <= 100; ++c)
                image.at(b, c, Frequency) = QStringLiteral("0");
        image.at(0, 1, Frequency) = QStringLiteral("0155.0150");
        image.at(0, 1, Tag) = QStringLiteral("County Dispatch");
        image.at(0, 2, Frequency) = QStringLiteral("0460.1250");
        image.at(0, 2, Tag) = QStringLiteral("City PD");
        image.bankTags[0] = QStringLiteral("Police");
        image.scanBankActive.fill(0);
        image.scanBankActive[0] = 1;
        Settings settings;
        settings.flags = ModelFlags::fromModel(Model::BC785D);
        checkTable(image, settings);
        writeMemFile(image, settings, dir.filePath("scanner.mem"));
        QFile activity(dir.filePath("activity.txt"));
        activity.open(QIODevice::WriteOnly);
        activity.write("# start duration MHz\n2 3 155.0150\n6 2 460.1250\n");
        activity.close();
        sim.start(simBinary, {"--model", "BC785D", "--load", dir.filePath("scanner.mem"), "--activity",
                              dir.filePath("activity.txt")});
        if (sim.waitForReadyRead(10000))
            device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    }
    ~SimulatorRun()
    {
        sim.terminate();
        sim.waitForFinished(5000);
    }
};

TEST(MonitorEndToEnd, ShowsEachStopAndLogsEachTransmissionOnce)
{
    SimulatorRun run;
    ASSERT_FALSE(run.device.isEmpty()) << "simulator did not start";
    const QString logPath = run.dir.filePath("act.csv");
    QProcess cli;
    cli.start(cliBinary, {"--home", run.dir.filePath("home"), "--user-config", run.dir.filePath("config"),
                          "--model", "BC785D", "monitor", "--port", run.device, "--seconds", "10", "--log", logPath});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().constData();
    const QStringList lines = QString::fromLocal8Bit(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString all = lines.join(QLatin1Char('\n'));
    auto firstWith = [&](const char *text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String(text)))
                return i;
        return -1;
    };
    const int first = firstWith("| 0155.0150 | CH 0001 | BANK 1 | BUSY |");
    const int second = firstWith("| 0460.1250 | CH 0002 | BANK 1 | BUSY |");
    ASSERT_GE(first, 0) << all.toStdString();
    ASSERT_GT(second, first) << all.toStdString();
    EXPECT_TRUE(lines[first].contains(QLatin1String("County Dispatch")));
    EXPECT_TRUE(lines[second].contains(QLatin1String("City PD")));
    EXPECT_TRUE(lines.first().contains(QLatin1String("| Scan Mode | SCANNING |")));
    EXPECT_TRUE(lines.mid(first, second - first).join(QLatin1Char('\n')).contains(QLatin1String("| SCANNING |")))
        << "scanning between the transmissions";
    EXPECT_TRUE(lines.last().contains(QLatin1String("| SCANNING |"))) << "scanning again after the transmissions";

    // The activity log: its first line, then the frequency hit of each transmission once.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 3) << records.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(records[0], QStringLiteral("KORVEL,Vandrel, The Netherlands"));
    EXPECT_TRUE(records[1].startsWith(QStringLiteral("SCAN , 1:Police , 0001:County Dispatch , 0155.0150 ,")))
        << records[1].toStdString();
    EXPECT_TRUE(records[2].startsWith(QStringLiteral("SCAN , 1:Police , 0002:City PD , 0460.1250 ,")))
        << records[2].toStdString();
}

TEST(MonitorEndToEnd, UsageErrors)
{
    QTemporaryDir dir;
    QProcess cli;
    cli.start(cliBinary, {"--home", dir.filePath("home"), "--user-config", dir.filePath("config"), "monitor",
                          "--seconds", "3"});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_TRUE(cli.readAllStandardError().contains("usage: korvel-cli monitor --port DEV"));
}

} // namespace
} // namespace korvel::test
