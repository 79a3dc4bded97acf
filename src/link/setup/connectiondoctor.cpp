/*
 * Diagnoses the link to the scanner and reports each finding as an OK or PROBLEM line.
 * ConnectionDoctor::run lists the serial ports the system reports and picks the ports to check.
 * For each one, checkPort tests existence, permission and other processes holding it, then probes
 * "SI" at every speed and sorts each reply with classifyReply. Every finding goes through say(),
 * which stores the line and passes it to onLine. The last scanner answer is kept in m_found, which
 * run resets at its start and finally compares with the device, speed and model from the settings.
 */
#include "connectiondoctor.h"

#include "link/port/linemonitor.h"
#include "link/port/linetransport.h"
#include "link/port/portfactory.h"

#include "core/settings.h"
#include "sim/simulatorlineport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace korvel::doctor {

namespace {

QString shown(const QByteArray &bytes)
{
    // Replies longer than 60 bytes are cut and marked with "...", so a noisy line cannot flood the
    // report. The quotes keep empty replies and leading or trailing spaces visible.
    constexpr int Longest = 60;
    QString text = visibleText(bytes.left(Longest), VisibleStyle::Escapes);
    if (bytes.size() > Longest)
        text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString oneLine(QString text)
{
    // Permission messages put CRLF between lines; each CRLF becomes a space so the message fits on
    // one report line.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// The pseudo-terminal number of /dev/pts/N, -1 for any other device.
int ptyIndexOf(const QString &canonical)
{
    if (!canonical.startsWith(QLatin1String("/dev/pts/")))
        return -1;
    bool ok = false;
    // "/dev/pts/" is 9 characters long: "/dev/pts/3" gives 3 and "/dev/pts/x" gives -1.
    const int n = canonical.mid(9).toInt(&ok);
    return ok ? n : -1;
}

// Whether the descriptor is the master side of pseudo-terminal index (its fdinfo names it).
bool isMasterOf(const QString &pidDir, const QString &fd, int index)
{
    // The descriptor must be open on the pty multiplexer; its fdinfo then says which pty it is the
    // master of.
    const QString target = QFileInfo(pidDir + QStringLiteral("/fd/") + fd).symLinkTarget();
    if (!target.endsWith(QLatin1String("ptmx")))
        return false;
    QFile info(pidDir + QStringLiteral("/fdinfo/") + fd);
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : info.readAll().split('\n')) {
        // "tty-index:" is 10 characters long. The first such line decides, and a file without one
        // counts as no match.
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt() == index;
    }
    return false;
}

} // namespace

QString formatLine(const Line &line)
{
    // Both labels are eight characters wide, so the texts line up.
    return (line.ok ? QStringLiteral("OK      ") : QStringLiteral("PROBLEM ")) + line.text;
}

QList<Holder> portHolders(const QString &device)
{
    QList<Holder> out;
    struct stat target
    {
    };
    // Only character devices are looked for; a missing path or a plain file gives an empty list.
    if (::stat(QFile::encodeName(device).constData(), &target) != 0 || !S_ISCHR(target.st_mode))
        return out;
    // The canonical path resolves symlinks, so a link to /dev/pts/N still yields its pty index.
    const int ptyIndex = ptyIndexOf(QFileInfo(device).canonicalFilePath());
    const qint64 self = ::getpid();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pidText : pids) {
        bool numeric = false;
        const qint64 pid = pidText.toLongLong(&numeric);
        // Non-numeric /proc entries are not processes, and this process is skipped so the doctor
        // does not report itself.
        if (!numeric || pid == self)
            continue;
        const QString pidDir = QStringLiteral("/proc/") + pidText;
        // Descriptors of other users' processes are not readable without privileges: /proc
        // tells what it tells.
        const QStringList fds = QDir(pidDir + QStringLiteral("/fd")).entryList(QDir::System | QDir::NoDotAndDotDot);
        bool holds = false, farEnd = false;
        for (const QString &fd : fds) {
            struct stat st
            {
            };
            const QByteArray path = QFile::encodeName(pidDir + QStringLiteral("/fd/") + fd);
            if (::stat(path.constData(), &st) != 0)
                continue;
            // Matching is by device number (st_rdev), so any path to the same device counts.
            if (S_ISCHR(st.st_mode) && st.st_rdev == target.st_rdev)
                holds = true;
            else if (ptyIndex >= 0 && S_ISCHR(st.st_mode) && isMasterOf(pidDir, fd, ptyIndex))
                farEnd = true;
        }
        // A process holding the master of this pty is its far end and is not reported, even if it
        // also holds the slave.
        if (!holds || farEnd)
            continue;
        // The program's file name; comm (cut at 15 characters) when the executable is not readable.
        QString name = QFileInfo(QFileInfo(pidDir + QStringLiteral("/exe")).symLinkTarget()).fileName();
        // A replaced executable's link ends in " (deleted)", which is removed to leave the name.
        name.remove(QStringLiteral(" (deleted)"));
        QFile comm(pidDir + QStringLiteral("/comm"));
        if (name.isEmpty() && comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // When neither name source is readable, "?" is shown so the PID is still reported.
        out << Holder{pid, name.isEmpty() ? QStringLiteral("?") : name};
    }
    return out;
}

QString ttyDriver(const QString &device)
{
    // Only the final name after resolving links is used, so /dev/ttyUSB0 gives ttyUSB0. A missing
    // device gives an empty name and no driver.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return QString();
    // Newer kernels put a serial core "port" and "ctrl" device between the tty and the device
    // whose driver names the hardware (serial, serial8250, ftdi_sio ...): look past them.
    QString dev = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(name)).canonicalFilePath();
    // Walks up at most four levels, and only while the path is still under /sys/devices/; each
    // step moves to the parent directory.
    for (int level = 0; level < 4 && dev.startsWith(QLatin1String("/sys/devices/")); ++level) {
        const QString driver = QFileInfo(dev + QStringLiteral("/driver")).canonicalFilePath();
        // The first driver link outside the serial-base bus names the hardware driver. If none is
        // found within the limit, the result is an empty string.
        if (!driver.isEmpty() && !driver.contains(QLatin1String("/bus/serial-base/")))
            return QFileInfo(driver).fileName();
        dev = QFileInfo(dev).path();
    }
    return QString();
}

ProbeResult classifyReply(const QByteArray &reply, int baud)
{
    ProbeResult r;
    r.reply = reply;
    // An empty reply is silence, kept apart from an echo or noise.
    if (reply.isEmpty()) {
        r.kind = ProbeResult::Nothing;
        return r;
    }
    // The reply in lines: our own "SI" coming back is an echo; anything else is the answer.
    QByteArray answer;
    // Splitting at CR and removing LF handles both CRLF and bare CR endings; blank lines are
    // dropped.
    for (QByteArray line : reply.split('\r')) {
        line.replace('\n', QByteArray());
        if (line.isEmpty())
            continue;
        if (line == "SI")
            r.echoed = true;
        else
            answer += line + '\r';
    }
    // Echo lines are removed before the model is recognised, so a returned "SI" cannot pass for an
    // answer. A model named at a speed recogniseModel rejects leaves the reply Unreadable.
    r.model = answer.isEmpty() ? std::nullopt : comsetup::recogniseModel(answer, baud);
    // Scanner takes precedence over an echo, so an echo followed by a valid answer is still
    // Scanner, with echoed set. "SI\r" alone gives Echo; "SI\r" followed by text naming no model
    // gives Unreadable with echoed set.
    if (r.model)
        r.kind = ProbeResult::Scanner;
    else if (answer.isEmpty())
        r.kind = ProbeResult::Echo;
    else
        r.kind = ProbeResult::Unreadable;
    return r;
}

ConnectionDoctor::ConnectionDoctor(const Settings &configured)
    : exists([](const QString &d) { return QFileInfo::exists(d); }),
      makePort([](const QString &d) { return createLinePort(d); }), m_configuredDevice(configured.portName()),
      m_configuredBaud(configured.baud), m_configuredModel(configured.scannerModel())
{
}

void ConnectionDoctor::say(bool ok, const QString &text)
{
    // Each line is kept in m_lines and also passed at once to onLine when it is set.
    const Line line{ok, text};
    m_lines << line;
    if (onLine)
        onLine(line);
}

bool ConnectionDoctor::run(const QString &device, StopFlag &stop)
{
    // Cleared so that a repeated run does not report a scanner found earlier.
    m_found.reset();
    // 1. What the system lists.
    const QList<comsetup::SystemPort> listed = listPorts();
    // An empty port list is a problem only when no device was named, since a named device may
    // still exist.
    if (listed.isEmpty()) {
        if (device.isEmpty())
            say(false, QStringLiteral("ports: the system lists no serial port; connect the cable or USB adapter "
                                      "and check that its driver loaded (dmesg)"));
        else
            say(true, QStringLiteral("ports: the system lists no serial port"));
    }
    for (const comsetup::SystemPort &p : listed) {
        QStringList about;
        if (!p.description.isEmpty())
            about << p.description;
        if (!p.usbId.isEmpty())
            about << QStringLiteral("USB ") + p.usbId;
        const QString driver = driverOf(p.device);
        // Every listed port gets an OK line; an unknown driver is reported but not counted as a
        // problem.
        about << (driver.isEmpty() ? QStringLiteral("driver unknown") : QStringLiteral("driver ") + driver);
        say(true, QStringLiteral("ports: %1 (%2)").arg(p.device, about.join(QStringLiteral(", "))));
    }

    // 2. and 3. The port(s) to look at.
    QStringList devices;
    // A named device is checked alone. Otherwise all listed ports are checked, plus the configured
    // port when it is not listed.
    if (!device.isEmpty()) {
        devices << device;
    } else {
        for (const comsetup::SystemPort &p : listed)
            devices << p.device;
        if (!m_configuredDevice.isEmpty() && !devices.contains(m_configuredDevice))
            devices << m_configuredDevice;
    }
    for (const QString &d : devices) {
        // Stop is checked here between ports; checkPort also checks it between speeds.
        if (stop.requested())
            break;
        checkPort(d, stop);
    }
    if (stop.requested()) {
        say(false, QStringLiteral("stopped"));
        // Returns whether a scanner was found before stopping; the comparison with the settings is
        // skipped.
        return m_found.has_value();
    }

    // 4. The scanner found against the settings.
    if (!m_found) {
        say(false, QStringLiteral("scanner: no scanner answered; check that it is switched on and connected, and "
                                  "that remote mode is on (MENU 3 5, a speed chosen, E)"));
        return false;
    }
    // m_found holds the last scanner answer from the last port that had one, so with several
    // scanners only that one is compared.
    const comsetup::Hit &hit = *m_found;
    QStringList differ;
    // Each field is compared separately. A scanner found at 9600 with 19200 configured adds one
    // difference, and all differences are joined into one PROBLEM line.
    if (hit.device != m_configuredDevice)
        differ << QStringLiteral("com250.ini names the port %1").arg(m_configuredDevice);
    if (hit.baud != m_configuredBaud)
        differ << QStringLiteral("com250.ini says %1 baud").arg(m_configuredBaud);
    if (hit.model != m_configuredModel)
        differ << QStringLiteral("the model setting is %1").arg(modelName(m_configuredModel));
    const QString found =
        QStringLiteral("scanner: %1 answered on %2 at %3 baud").arg(modelName(hit.model), hit.device).arg(hit.baud);
    if (differ.isEmpty())
        say(true, found + QStringLiteral("; com250.ini and the model setting agree"));
    else
        say(false, found + QStringLiteral(", but ") + differ.join(QStringLiteral(" and ")) +
                       QStringLiteral("; run AutoDetect in the communication setup and press Ok "
                                      "(or korvel-cli detect --write)"));
    // Returns true even when the settings differ, because a scanner did answer.
    return true;
}

void ConnectionDoctor::checkPort(const QString &device, StopFlag &stop)
{
    // Demo ports skip the existence, permission and holder checks but are still probed below.
    if (isDemoPortName(device)) {
        say(true, QStringLiteral("%1: the built-in demo scanner").arg(device));
    } else {
        if (!exists(device)) {
            say(false, QStringLiteral("%1: does not exist; plug in the cable or adapter, or choose a port the "
                                      "system lists")
                           .arg(device));
            return;
        }
        // Permission is asked only for a device that exists.
        const QString denied = permission(device);
        if (!denied.isEmpty()) {
            say(false, QStringLiteral("%1: ").arg(device) + oneLine(denied));
            return; // nothing more can be learnt without opening it
        }
        say(true, QStringLiteral("%1: exists and you may open it").arg(device));
        // Holders are reported as a problem, but probing still goes on, so their effect shows in
        // the replies.
        const QList<Holder> held = holders(device);
        if (held.isEmpty()) {
            say(true, QStringLiteral("%1: no other program holds it").arg(device));
        } else {
            QStringList who;
            for (const Holder &h : held)
                who << QStringLiteral("%1 (PID %2)").arg(h.name).arg(h.pid);
            say(false, QStringLiteral("%1: held by %2; close that program (or stop its service) and try again")
                           .arg(device, who.join(QStringLiteral(", "))));
        }
    }

    // "SI" at every speed, as AutoDetect asks; the lines come once all speeds are known, so that
    // silence at the wrong speeds is no problem when the right one answered.
    comsetup::AutoDetect detector(makePort);
    QList<QPair<int, ProbeResult>> results;
    for (int baud : comsetup::speeds()) {
        // A stop during probing returns with no speed lines for this port.
        if (stop.requested())
            return;
        std::unique_ptr<LinePort> port = makePort(device);
        const std::optional<QByteArray> reply = detector.probe(*port, baud, stop);
        ProbeResult r;
        if (!reply) {
            r.kind = ProbeResult::NotOpened;
            // The error text is read while the port object still exists, so the reason the open
            // failed is kept.
            r.openError = port->errorString();
        } else {
            r = classifyReply(*reply, baud);
        }
        results << qMakePair(baud, r);
    }
    bool anyModel = false;
    // Computed before any speed line is said, so silence at other speeds can be marked OK when
    // some speed named a model.
    for (const auto &pr : std::as_const(results))
        anyModel = anyModel || pr.second.kind == ProbeResult::Scanner;

    for (const auto &[baud, r] : std::as_const(results)) {
        const QString at = QStringLiteral("%1 at %2 baud: SI: ").arg(device).arg(baud);
        switch (r.kind) {
        case ProbeResult::NotOpened:
            say(false, at + QStringLiteral("cannot open the port (%1)").arg(r.openError));
            break;
        case ProbeResult::Nothing:
            say(anyModel, at + QStringLiteral("no answer"));
            break;
        case ProbeResult::Echo:
            say(false, at + QStringLiteral("only the command came back (%1): an echoing adapter or a loopback "
                                           "(TX joined to RX), not a scanner")
                                .arg(shown(r.reply)));
            break;
        case ProbeResult::Unreadable:
            // An echo followed by noise points to an echoing adapter rather than a scanner that is
            // only set to the wrong speed.
            if (r.echoed)
                say(false, at + QStringLiteral("the command came back, then unreadable bytes (%1): an echoing "
                                               "adapter; the scanner may be set to another speed")
                                    .arg(shown(r.reply)));
            else
                say(anyModel, at + QStringLiteral("unreadable answer (%1)").arg(shown(r.reply)) +
                                  (anyModel ? QString()
                                            : QStringLiteral("; something answers at another speed or with a "
                                                             "faulty cable")));
            break;
        case ProbeResult::Scanner: {
            m_found = comsetup::Hit{device, baud, *r.model}; // the last speed that answers wins
            const QString name = modelName(*r.model);
            // An echo is flagged first, then a speed that differs from com250.ini; only a clean
            // answer at the configured speed is reported OK.
            if (r.echoed)
                say(false, at + QStringLiteral("%1 answered, but the command came back first (%2): the adapter "
                                               "echoes what it sends; switch its echo off or use another adapter")
                                    .arg(name, shown(r.reply)));
            else if (baud != m_configuredBaud)
                say(false, at + QStringLiteral("%1 answered (%2), but com250.ini says %3 baud; set %4 baud in the "
                                               "communication setup")
                                    .arg(name, shown(r.reply))
                                    .arg(m_configuredBaud)
                                    .arg(baud));
            else
                say(true, at + QStringLiteral("%1 answered (%2)").arg(name, shown(r.reply)));
            break;
        }
        }
    }
}

} // namespace korvel::doctor
