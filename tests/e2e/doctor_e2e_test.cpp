// korvel-cli doctor through the real serial-port code, against simulated scanners on
// pseudo-terminals: at the configured speed, at another speed, behind an echoing adapter, on a
// port another program holds, on a missing path and on a device the user may not open.

#include "support/clirun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/simprocess.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::test::doctor_e2e_test {
namespace {


using Sim = ScannerSimProcess;

// A program folder whose com250.ini names the device at 19200 baud.
struct Home
{
    // Checks the report of korvel-cli doctor line by line. Each line is a status padded to eight
    // columns and then the text. Each test starts a BC796D simulator with switches for speed, echo
    // or holding the port, and writes a com250.ini that names the simulator's device at 19200
    // baud. It then runs doctor on that port and matches lines built with line(). Separate tests
    // cover a path that does not exist, usage errors that exit 2, and a device that a non-root
    // child process may not open.
    QTemporaryDir dir;
    // Writes com250.ini with CR LF line ends. If the file cannot be opened the test goes on
    // without it.
    explicit Home(const QString &device)
    {
        QDir().mkpath(dir.filePath("home"));
        QFile ini(dir.filePath("home/com250.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QStringLiteral("[com]\r\nport=1\r\nbaud=19200\r\nusbc=0\r\ndevice=%1\r\n").arg(device).toLatin1());
    }
    // Every run uses model BC796D and has 60 seconds to finish.
    CliRun doctor(const QStringList &args)
    {
        return runKorvelCli(dir.filePath("home"), dir.filePath("config"),
                            QStringList{"--model", "BC796D", "doctor"} + args, 60000);
    }
};

// Pads the status to eight columns: "OK" becomes "OK" plus six spaces, and "PROBLEM" (seven
// letters) gets one space.
QString line(const char *status, const QString &text)
{
    return QString::fromLatin1(status).leftJustified(8, ' ') + text;
}

// The order in which the expected per-speed lines are built, one line for each speed.
const QStringList speeds{"4800", "9600", "19200", "38400", "57600"};

TEST(DoctorEndToEnd, ScannerAtTheConfiguredSpeed)
{
    Sim sim;
    ASSERT_TRUE(sim.start({"--model", "BC796D", "--baud", "19200"}));
    Home home(sim.device);
    const QString trace = home.dir.filePath("trace.txt");
    // --trace is a global option: it may come before the command.
    const CliRun r = runKorvelCli(home.dir.filePath("home"), home.dir.filePath("config"),
                                  {"--trace", trace, "--model", "BC796D", "doctor", "--port", sim.device}, 60000);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    const QString d = sim.device;
    // The port's checks come in order, after the system's ports.
    const int first = int(lines.indexOf(line("OK", d + ": exists and you may open it")));
    ASSERT_GE(first, 0) << qPrintable(r.out);
    QStringList expected{line("OK", d + ": exists and you may open it"), line("OK", d + ": no other program holds it")};
    for (const QString &s : speeds)
        expected << (s == "19200" ? line("OK", d + " at 19200 baud: SI: BC796D answered (\"SI BC796D\\rSI BC796D\\r\")")
                                  : line("OK", d + " at " + s + " baud: SI: no answer"));
    expected << line("OK", "scanner: BC796D answered on " + d +
                               " at 19200 baud; com250.ini and the model setting agree");
    // From the port's first check to the end, the output must equal the expected list exactly,
    // with nothing added.
    EXPECT_EQ(lines.mid(first), expected) << qPrintable(r.out);
    for (int i = 0; i < first; ++i)
        EXPECT_TRUE(lines[i].startsWith(line("OK", "ports: ")) || lines[i].startsWith(line("PROBLEM", "ports: ")))
            << qPrintable(lines[i]);

    // --trace holds the same exchange, line by line.
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList traced = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The doubled backslashes match a literal backslash-r and backslash-n in the trace. Ten TX
    // lines over five openings means SI is sent twice at each speed.
    EXPECT_EQ(traced.filter(QRegularExpression("  TX  SI\\\\r\\\\n$")).size(), 10) << qPrintable(traced.join('\n'));
    EXPECT_EQ(traced.filter(QRegularExpression("  RX  SI BC796D\\\\r  reply [0-9.]+ ms$")).size(), 1)
        << qPrintable(traced.join('\n'));
    EXPECT_EQ(traced.filter(QRegularExpression("  RX  SI BC796D\\\\r$")).size(), 1) << "only the first reply is timed";
    // Five openings, one for each entry in speeds.
    EXPECT_EQ(traced.filter(" opened at ").size(), 5);
    EXPECT_TRUE(traced.contains(QStringLiteral("      0.0 ms  --  %1 opened at 19200 baud").arg(d)))
        << qPrintable(traced.join('\n'));
}

TEST(DoctorEndToEnd, NamesTheSpeedToSetAndEachFault)
{
    struct Case
    {
        const char *name;
        QStringList simArgs;
        int exit;
        // "absent" lists lines that must not appear at all.
        QStringList expected; // %1 is the device
        QStringList absent;
    };
    const Case cases[] = {
        {"another speed", {"--baud", "9600"}, 0,
         {line("PROBLEM", "%1 at 9600 baud: SI: BC796D answered (\"SI BC796D\\rSI BC796D\\r\"), but com250.ini says "
                          "19200 baud; set 9600 baud in the communication setup"),
          line("OK", "%1 at 19200 baud: SI: no answer"),
          line("PROBLEM", "scanner: BC796D answered on %1 at 9600 baud, but com250.ini says 19200 baud; run "
                          "AutoDetect in the communication setup and press Ok (or korvel-cli detect --write)")},
         {}},
        {"echoing adapter", {"--baud", "19200", "--echo"}, 0,
         {line("PROBLEM", "%1 at 4800 baud: SI: only the command came back (\"SI\\r\\nSI\\r\\n\"): an echoing adapter "
                          "or a loopback (TX joined to RX), not a scanner"),
          line("PROBLEM", "%1 at 19200 baud: SI: BC796D answered, but the command came back first "
                          "(\"SI\\r\\nSI BC796D\\rSI\\r\\nSI BC796D\\r\"): the adapter echoes what it sends; switch its "
                          "echo off or use another adapter")},
         {}},
        {"held by another program", {"--baud", "19200", "--hold"}, 1,
         {line("OK", "%1: exists and you may open it"), line("PROBLEM", "%1 at 19200 baud: SI: no answer"),
          line("PROBLEM", "scanner: no scanner answered; check that it is switched on and connected, and that "
                          "remote mode is on (MENU 3 5, a speed chosen, E)")},
         {line("OK", "%1: no other program holds it")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        ASSERT_TRUE(sim.start(QStringList{"--model", "BC796D"} + c.simArgs));
        Home home(sim.device);
        const CliRun r = home.doctor({"--port", sim.device});
        EXPECT_EQ(r.exitCode, c.exit) << qPrintable(r.out + r.err);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        for (const QString &e : c.expected)
            EXPECT_TRUE(lines.contains(QString(e).replace("%1", sim.device)))
                << qPrintable(QString(e).replace("%1", sim.device)) << "\n" << qPrintable(r.out);
        for (const QString &e : c.absent)
            EXPECT_FALSE(lines.contains(QString(e).replace("%1", sim.device))) << qPrintable(r.out);
        if (QString(c.name) == "held by another program") {
            // The holder is named with its PID; the simulator itself, the far end of the line, is not.
            const QStringList held = lines.filter(line("PROBLEM", sim.device + ": held by korvel-scanner-sim (PID "));
            ASSERT_EQ(held.size(), 1) << qPrintable(r.out);
            // The PID on the held line must not be the simulator's own.
            EXPECT_FALSE(held[0].contains(QStringLiteral("PID %1)").arg(sim.process.processId())));
            EXPECT_TRUE(held[0].endsWith("); close that program (or stop its service) and try again"));
        }
    }
}

TEST(DoctorEndToEnd, MissingPathAndUsage)
{
    // com250.ini names another device; --port points doctor at a path inside the temporary
    // directory that is never created.
    Home home("/dev/ttyS0");
    const CliRun r = home.doctor({"--port", home.dir.filePath("ttyUSB9")});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The missing-path problem is the second-to-last line, just before the final scanner verdict.
    EXPECT_EQ(lines[lines.size() - 2], line("PROBLEM", home.dir.filePath("ttyUSB9") +
                                                           ": does not exist; plug in the cable or adapter, or "
                                                           "choose a port the system lists"));
    EXPECT_TRUE(lines.last().startsWith(line("PROBLEM", "scanner: no scanner answered")));

    // A missing option value, an unknown option, stray arguments and a repeated --port must each
    // exit 2 and print nothing on standard output.
    for (const QStringList &args : {QStringList{"--port"}, QStringList{"--bogus"}, QStringList{"a", "b"},
                                    QStringList{"--port", "x", "--port", "y"}}) {
        const CliRun u = home.doctor(args);
        EXPECT_EQ(u.exitCode, 2) << qPrintable(args.join(' '));
        EXPECT_TRUE(u.out.isEmpty()) << qPrintable(u.out);
    }
}

// Root opens anything, so this runs korvel-cli in a child that drops to nobody, on a device file
// of the group dialout without access for others.
TEST(DoctorEndToEnd, DeviceTheUserMayNotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    for (const char *sub : {"home", "config"}) {
        QDir().mkpath(dir.filePath(sub));
        ::chmod(QFile::encodeName(dir.filePath(sub)).constData(), 0777);
    }
    const QString device = dir.filePath("ttyUSB7");
    {
        // An empty regular file is created at the device path, and it is the only file given
        // dialout permissions below.
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const group *dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    const QByteArray path = QFile::encodeName(device);
    // chown to root needs root. Owner root, group dialout and mode 0660 leave others no access.
    ASSERT_EQ(::chown(path.constData(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(path.constData(), 0660), 0);

    const QByteArray cli = QFile::encodeName(korvelCliBinary());
    const QByteArray home = QFile::encodeName(dir.filePath("home"));
    const QByteArray config = QFile::encodeName(dir.filePath("config"));
    // The pipe carries the child's standard output back to this process.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 1);
        // setgroups must come first: it drops the supplementary groups while the process may still
        // do so, and after setuid it could not. Codes 97 and 98 keep a failed drop or exec apart
        // from the CLI's own exit 1.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(97);
        ::execl(cli.constData(), cli.constData(), "--home", home.constData(), "--user-config", config.constData(),
                "doctor", "--port", path.constData(), static_cast<char *>(nullptr));
        ::_exit(98);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    // Reads until end-of-file or an error, appending each chunk.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, int(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << got.constData();
    const QStringList lines = QString::fromUtf8(got).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(line("PROBLEM", device + ": Permission denied: " + device +
                                                   " cannot be opened by your user. The port belongs to the group "
                                                   "\"dialout\". Add your user to that group (sudo usermod -aG "
                                                   "dialout $USER), then log out and in again.")))
        << got.constData();
    // A port that cannot be opened gets no speed probes.
    EXPECT_TRUE(lines.filter(" baud: SI: ").isEmpty()) << "no probe of a port that cannot be opened";
}

} // namespace
} // namespace korvel::test::doctor_e2e_test
