// korvel-scanner-sim: a simulated scanner behind a pseudo-terminal.
//
//   korvel-scanner-sim --model M [--load FILE.mem] [--dump FILE.mem] [--baud N]
//                      [--transcript FILE] [--demo] [--no-pacing] [--any-baud]
//                      [--drop N]... [--drop-match TEXT]... [--silent-after N]
//                      [--delay MS] [--turnaround MS] [--split PIECES] [--split-pause MS]
//                      [--garble N]... [--no-cr N]... [--activity FILE]
//                      [--garble-match TEXT]... [--late-match TEXT:MS]... [--refuse-match TEXT]...
//                      [--forget-match TEXT]... [--echo] [--hold]
//
// The --...-match faults other than --drop-match act once, on the first command that starts with
// TEXT: garble its reply, delay only that reply by MS, answer "ERR" without carrying the command
// out, or answer "OK" without carrying it out.
//
// The first line of standard output is the device path of the pseudo-terminal. The scanner
// then serves until SIGINT or SIGTERM, and writes --dump and --transcript on the way out.
// Output is paced at the client's speed (10 bits per byte). With --baud the scanner is set to
// that speed, as a real scanner is set in its menu, and a client at another speed is not
// understood; --any-baud (or no --baud) follows any speed the model supports.
// --activity FILE puts transmissions on the air (simpanel.h gives the line format); times
// count from the start of the tool. --demo without --activity plays the demo scanner's
// minute of traffic over and over.
// --echo: the line echoes every command back at once, before the scanner's reply, as some USB
// adapters do. --hold: another program holds the device open (a child process with the device
// open and nothing else) and the scanner stays silent.

#include "core/values.h"
#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simulatorfiles.h"
#include "sim/simulatorlineport.h"
#include "korvel/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace korvel;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

struct SpeedCode
{
    speed_t code;
    int baud;
};

const SpeedCode Speeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                            {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

int baudOf(speed_t code)
{
    for (const SpeedCode &s : Speeds)
        if (s.code == code)
            return s.baud;
    return 0;
}

speed_t codeOf(int baud)
{
    for (const SpeedCode &s : Speeds)
        if (s.baud == baud)
            return s.code;
    return B19200;
}

// The speed the client set on its end of the line (0 when it cannot be told).
int clientBaud(int slave)
{
    termios t{};
    if (tcgetattr(slave, &t) != 0)
        return 0;
    return baudOf(cfgetospeed(&t));
}

bool writeTranscript(const ScannerSimulator &sim, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const TranscriptEntry &e : sim.transcript()) {
        const QByteArray stamp = QByteArray::number(double(e.elapsedMs) / 1000.0, 'f', 3);
        f.write(stamp + ' ' + e.command + "\r\n");
    }
    return f.error() == QFile::NoError;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "korvel-scanner-sim: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvel-scanner-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A simulated scanner behind a pseudo-terminal. The first line of output is the device;\n"
        "the scanner serves until SIGINT or SIGTERM."));
    const QCommandLineOption helpOption = p.addHelpOption();
    const QCommandLineOption versionOption = p.addVersionOption();
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("BC250D, BC296D, BC785D, BC796D or UBC3300."),
                                   QStringLiteral("M"));
    const QCommandLineOption load(QStringLiteral("load"), QStringLiteral("Load the memory from a MEM file."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption dump(QStringLiteral("dump"),
                                  QStringLiteral("Write the memory to a MEM file at the end."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Start with the demo memory."));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 19200)."),
                                  QStringLiteral("N"), QStringLiteral("19200"));
    const QCommandLineOption anyBaud(
        QStringLiteral("any-baud"), QStringLiteral("Understand the client at any speed the model supports."));
    const QCommandLineOption noPacing(QStringLiteral("no-pacing"),
                                      QStringLiteral("Send replies at once instead of at line speed."));
    const QCommandLineOption transcript(QStringLiteral("transcript"),
                                        QStringLiteral("Write the commands received to FILE at the end."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption drop(QStringLiteral("drop"),
                                  QStringLiteral("Drop the reply to the N-th command (repeatable)."),
                                  QStringLiteral("N"));
    const QCommandLineOption dropMatch(
        QStringLiteral("drop-match"),
        QStringLiteral("Drop the replies to every command starting with TEXT (repeatable)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption silentAfter(QStringLiteral("silent-after"),
                                         QStringLiteral("Answer no command after the N-th."),
                                         QStringLiteral("N"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Delay every reply by MS milliseconds."),
                                   QStringLiteral("MS"));
    const QCommandLineOption turnaround(QStringLiteral("turnaround"),
                                        QStringLiteral("Time between a command and its reply (ms)."),
                                        QStringLiteral("MS"));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Send every reply in PIECES pieces."),
                                   QStringLiteral("PIECES"));
    const QCommandLineOption splitPause(QStringLiteral("split-pause"),
                                        QStringLiteral("Pause between pieces (ms, default 20)."),
                                        QStringLiteral("MS"), QStringLiteral("20"));
    const QCommandLineOption garbleOpt(QStringLiteral("garble"),
                                       QStringLiteral("Garble the reply to the N-th command (repeatable)."),
                                       QStringLiteral("N"));
    const QCommandLineOption noCr(
        QStringLiteral("no-cr"),
        QStringLiteral("Send the reply to the N-th command without its CR (repeatable)."),
        QStringLiteral("N"));
    const QCommandLineOption activity(QStringLiteral("activity"),
                                      QStringLiteral("Transmissions on the air, one per line: "
                                                     "START_S DURATION_S FREQUENCY_MHZ [CTCSS:nnn.n | DCS:nnn | TGID:id] [ENC] [P25] [NEW]."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption garbleMatch(
        QStringLiteral("garble-match"),
        QStringLiteral("Garble the reply to the first command starting with TEXT (repeatable)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption lateMatch(
        QStringLiteral("late-match"),
        QStringLiteral("Delay the reply to the first command starting with TEXT by MS (repeatable)."),
        QStringLiteral("TEXT:MS"));
    const QCommandLineOption refuseMatch(
        QStringLiteral("refuse-match"),
        QStringLiteral("Answer ERR to the first command starting with TEXT and ignore it (repeatable)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption forgetMatch(
        QStringLiteral("forget-match"),
        QStringLiteral("Answer OK to the first command starting with TEXT but ignore it (repeatable)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption echo(QStringLiteral("echo"),
                                  QStringLiteral("Echo every command back before the reply, as an echoing adapter."));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("Another process holds the device open; the scanner stays silent."));
    for (const auto &o : {model, load, dump, demo, baud, anyBaud, noPacing, transcript, drop, dropMatch,
                          silentAfter, delay, turnaround, split, splitPause, garbleOpt, noCr, garbleMatch,
                          lateMatch, refuseMatch, forgetMatch, activity, echo, hold})
        p.addOption(o);
    // A bad command line is one line on standard error and status 2.
    if (!p.parse(QCoreApplication::arguments()))
        return fail(p.errorText());
    if (p.isSet(helpOption) || p.optionNames().contains(QStringLiteral("help-all")))
        p.showHelp(0);
    if (p.isSet(versionOption))
        p.showVersion();

    Model m;
    if (!p.isSet(model) || !modelFromName(p.value(model), &m))
        return fail(QStringLiteral("--model must be one of BC250D, BC296D, BC785D, BC796D, UBC3300"));
    const int lineBaud = p.value(baud).toInt();
    ScannerSimulator sim(m);
    if (!sim.speedSupported(lineBaud))
        return fail(QStringLiteral("the %1 does not support %2 baud").arg(modelName(m)).arg(p.value(baud)));
    if (p.isSet(demo))
        loadDemoMemory(sim);
    if (p.isSet(load)) {
        QString error;
        if (!loadSimulatorMemory(sim, p.value(load), &error))
            return fail(error);
    }
    if (auto *panel = sim.module<PanelSimModule>()) {
        if (p.isSet(activity)) {
            QVector<SimTransmission> list;
            QString error;
            if (!loadActivityFile(p.value(activity), &list, &error))
                return fail(error);
            panel->setActivity(list);
        } else if (p.isSet(demo)) {
            panel->setActivity(demoActivity(), 60);
        }
    }
    if (p.isSet(baud) && !p.isSet(anyBaud))
        sim.setScannerBaud(lineBaud);
    sim.setPacing(!p.isSet(noPacing));
    if (p.isSet(turnaround))
        sim.setTurnaroundMs(p.value(turnaround).toInt());

    auto numbers = [&](const QCommandLineOption &o) {
        QList<int> out;
        for (const QString &v : p.values(o))
            out << v.toInt();
        return out;
    };
    for (int n : numbers(drop))
        sim.addFault({FaultRule::Drop, n, {}, -1, 0, 2});
    for (const QString &t : p.values(dropMatch))
        sim.addFault({FaultRule::Drop, 0, t.toLatin1(), -1, 0, 2});
    for (int n : numbers(garbleOpt))
        sim.addFault({FaultRule::Garble, n, {}, -1, 0, 2});
    for (int n : numbers(noCr))
        sim.addFault({FaultRule::NoFinalCr, n, {}, -1, 0, 2});
    for (const QString &t : p.values(garbleMatch))
        sim.addFault({FaultRule::Garble, 0, t.toLatin1(), 1, 0, 2});
    for (const QString &t : p.values(refuseMatch))
        sim.addFault({FaultRule::Refuse, 0, t.toLatin1(), 1, 0, 2});
    for (const QString &t : p.values(forgetMatch))
        sim.addFault({FaultRule::Forget, 0, t.toLatin1(), 1, 0, 2});
    for (const QString &v : p.values(lateMatch)) {
        const int colon = v.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int ms = colon > 0 ? v.mid(colon + 1).toInt(&ok) : 0;
        if (!ok || ms < 0)
            return fail(QStringLiteral("--late-match takes TEXT:MS, not %1").arg(v));
        sim.addFault({FaultRule::Delay, 0, v.left(colon).toLatin1(), 1, ms, 2});
    }
    if (p.isSet(delay))
        sim.addFault({FaultRule::Delay, 0, {}, -1, p.value(delay).toInt(), 2});
    if (p.isSet(split))
        sim.addFault({FaultRule::Split, 0, {}, -1, p.value(splitPause).toInt(), p.value(split).toInt()});
    if (p.isSet(silentAfter))
        sim.setSilentAfter(p.value(silentAfter).toInt());
    if (p.isSet(hold))
        sim.setSilentAfter(0);
    const bool echoCommands = p.isSet(echo);

    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return fail(QStringLiteral("openpty failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, codeOf(lineBaud));
    cfsetospeed(&t, codeOf(lineBaud));
    tcsetattr(slave, TCSANOW, &t);
    // The slave stays open here for the whole run, so the master never sees a hang-up when a
    // client closes the device and opens it again.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // --hold: a second process that has the device open and does nothing with it, as another
    // program that keeps the port would. It ends with this one.
    pid_t holder = -1;
    if (p.isSet(hold)) {
        holder = fork();
        if (holder < 0)
            return fail(QStringLiteral("fork failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (holder == 0) {
            close(master);
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGINT, SIG_DFL);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            for (;;)
                pause();
        }
    }

    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", name);
    std::fflush(stdout);

    int seenBaud = clientBaud(slave);
    sim.lineOpened(seenBaud);
    QByteArray pendingOut;
    while (!g_stop) {
        int timeoutMs = 50;
        if (const auto next = sim.nextDue()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - SimClock::now()).count();
            timeoutMs = int(std::clamp<long long>(wait, 0, 50));
        }
        if (!pendingOut.isEmpty())
            timeoutMs = std::min(timeoutMs, 5);
        pollfd pfd{master, POLLIN, 0};
        const int r = poll(&pfd, 1, timeoutMs);
        if (r < 0 && errno != EINTR)
            break;
        // The scanner lives on while nobody talks to it (its activity timeline runs).
        sim.advanceTo(SimClock::now());
        // The client's speed: a change is a new line setting, as when a port is reopened.
        const int b = clientBaud(slave);
        if (b != seenBaud) {
            seenBaud = b;
            sim.lineOpened(b);
        }
        if (r > 0 && (pfd.revents & POLLIN)) {
            char buf[512];
            for (;;) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n <= 0)
                    break;
                if (echoCommands)
                    pendingOut += QByteArray(buf, int(n));
                sim.receive(QByteArray(buf, int(n)), SimClock::now());
            }
        }
        pendingOut += sim.takeDue(SimClock::now());
        while (!pendingOut.isEmpty()) {
            const ssize_t n = write(master, pendingOut.constData(), size_t(pendingOut.size()));
            if (n <= 0)
                break; // the pty buffer is full; try again on the next turn
            pendingOut.remove(0, int(n));
        }
    }

    close(master);
    close(slave);
    if (holder > 0) {
        kill(holder, SIGTERM);
        waitpid(holder, nullptr, 0);
    }

    int rc = 0;
    if (p.isSet(dump)) {
        QString error;
        if (!dumpSimulatorMemory(sim, p.value(dump), &error))
            rc = fail(QStringLiteral("cannot write %1: %2").arg(p.value(dump), error));
    }
    if (p.isSet(transcript) && !writeTranscript(sim, p.value(transcript)))
        rc = fail(QStringLiteral("cannot write %1").arg(p.value(transcript)));
    return rc;
}
