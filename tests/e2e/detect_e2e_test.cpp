// korvel-cli detect through the real serial-port code: simulated scanners on
// pseudo-terminals, each set to its own speed.

#include "support/testenv.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/simprocess.h"
#include "testpaths.h"

namespace korvel::test::detect_e2e_test {
namespace {

// Runs korvel-cli detect against simulated scanners on pseudo-terminals and checks its output
// lines of the form "device baud model". One test uses two simulators at different speeds and also
// checks the port and speed that --write puts in com250.ini. Another starts a simulator that
// answers at whatever speed the client uses. A third starts a silent simulator and checks that
// nothing is reported and that it exits 1. Each run gets its own home and config under a temporary
// directory.
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");

using Sim = ScannerSimProcess;

struct CliResult
{
    int exitCode = -1;
    QString out, err;
};

// An abnormal exit becomes -1, so a crash cannot look like success (0) or "not found" (1).
CliResult detect(const QTemporaryDir &dir, const QStringList &args)
{
    QProcess p;
    p.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config"), "detect"} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(DetectEndToEnd, FindsEachScannerAtItsOwnSpeed)
{
    QTemporaryDir dir;
    // The home folder is created first because --write stores home/com250.ini there.
    QDir().mkpath(dir.filePath("home"));
    Sim slow, fast;
    ASSERT_TRUE(slow.start({"--model", "BC796D", "--baud", "9600"}));
    ASSERT_TRUE(fast.start({"--model", "BC296D", "--baud", "38400"}));

    // With one --device only that port is probed, and the line must name the simulator's own
    // speed, 9600.
    CliResult r = detect(dir, {"--device", slow.device});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.split('\n').contains(slow.device + " 9600 BC796D")) << qPrintable(r.out);

    r = detect(dir, {"--device", slow.device, "--device", fast.device, "--write"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(slow.device + " 9600 BC796D")) << qPrintable(r.out);
    EXPECT_TRUE(lines.contains(fast.device + " 38400 BC296D")) << qPrintable(r.out);
    // --write takes the last scanner found, as "Ok" after AutoDetect would.
    QFile ini(dir.filePath("home/com250.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // com250.ini lines end in CR LF, so the split uses "\r\n" and each line compares whole.
    const QStringList file = QString::fromLatin1(ini.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_TRUE(file.contains("baud=38400")) << qPrintable(file.join("|"));
    EXPECT_TRUE(file.contains("device=" + fast.device)) << qPrintable(file.join("|"));
}

TEST(DetectEndToEnd, AnyBaudFollowsTheClient)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("home"));
    Sim sim;
    ASSERT_TRUE(sim.start({"--model", "BC296D", "--baud", "9600", "--any-baud"}));
    const CliResult r = detect(dir, {"--device", sim.device});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // The simulator was started at 9600, yet the expected line names 57600, so --any-baud answers
    // at the speed the client uses.
    EXPECT_TRUE(r.out.split('\n').contains(sim.device + " 57600 BC296D")) << qPrintable(r.out);
}

TEST(DetectEndToEnd, SilentScannerIsNotDetected)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("home"));
    Sim sim;
    ASSERT_TRUE(sim.start({"--model", "BC785D", "--silent-after", "0"}));
    const CliResult r = detect(dir, {"--device", sim.device});
    // Exit 1 with empty standard output and the message on standard error.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("KORVEL has not detected your scanner")) << qPrintable(r.err);
}

} // namespace
} // namespace korvel::test::detect_e2e_test
