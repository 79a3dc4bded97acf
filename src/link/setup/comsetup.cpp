/*
 * Backs the communication setup dialog and AutoDetect. opening() turns stored Settings into the
 * dialog's Choice. resolve() turns a Choice back into a port, a capped speed, model flags and
 * correction messages. applyOk() shows those messages, copies the result into Settings and writes
 * com250.ini. AutoDetect::run first opens each device at 19200 to see which are present, then
 * sends "SI" at every speed and lets recogniseModel name the scanner from the reply.
 */
#include "comsetup.h"

#include "link/port/linetransport.h"
#include "link/port/portfactory.h"

#include "core/prompter.h"
#include "core/session.h"
#include "core/settingsfiles.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::comsetup {

namespace {
// Line break placed between the lines of the multi-line messages.
const QString CrLf = QStringLiteral("\r\n");
}

const QList<int> &speeds()
{
    // Order matters: Choice::speedIndex indexes into this list, index 2 (19200) is the fallback in
    // opening(), and AutoDetect probes the speeds in this order.
    static const QList<int> s{4800, 9600, 19200, 38400, 57600};
    return s;
}

const QList<Model> &modelOptions()
{
    static const QList<Model> m{Model::BC250D, Model::BC785D, Model::BC296D, Model::BC796D, Model::UBC3300};
    return m;
}

int maxSpeed(Model model)
{
    // Every model other than the BC296D and BC796D, the UBC3300 included, is capped at 19200.
    return model == Model::BC296D || model == Model::BC796D ? 57600 : 19200;
}

QString comDevice(int port)
{
    // COM numbers count from 1 and ttyS indices from 0, so port 1 gives /dev/ttyS0 and port 19
    // gives /dev/ttyS18.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

int comNumber(const QString &device)
{
    static const QLatin1String prefix("/dev/ttyS");
    if (!device.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = device.mid(prefix.size()).toInt(&ok);
    // Only ttyS0..ttyS18 map back, to COM1..COM19; "/dev/ttyS" with no digits, "/dev/ttyS19" or
    // "/dev/ttyUSB0" give 0, which callers read as not a COM port.
    return ok && n >= 0 && n <= 18 ? n + 1 : 0;
}

Choice opening(const Settings &s)
{
    Choice c;
    const QString device = s.device.trimmed();
    // A stored device path wins over the stored port number, so /dev/ttyS4 gives port 5.
    const int port = device.isEmpty() ? s.port : comNumber(device);
    // COM1..COM8 select their own option, and COM9..COM19 go to "other:" as a number (/dev/ttyS10
    // shows "11"). Any other device path is shown as it is. Port 0 with no device leaves
    // portOption at -1.
    if (port >= 1 && port <= 8) {
        c.portOption = port - 1;
    } else if (port >= 9 && port <= 19) {
        c.portOption = OtherOption;
        c.otherText = QString::number(port);
    } else if (!device.isEmpty()) {
        c.portOption = OtherOption;
        c.otherText = device;
    }
    c.model = s.flags.model();
    int baud = s.baud;
    // A speed the model cannot use falls back to 19200, so a BC250D stored at 57600 opens at index
    // 2. A speed not in the list also lands on index 2, because indexOf returns -1.
    if (baud > maxSpeed(c.model))
        baud = 19200;
    const int i = speeds().indexOf(baud);
    c.speedIndex = i < 0 ? 2 : i;
    c.usb = s.usbc == 1;
    return c;
}

PortSetting otherPort(const QString &text, int currentPort)
{
    const QString t = text.trimmed();
    // Only digits and spaces make a number; empty text also passes all_of and takes the number
    // path.
    const bool isNumber = std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit() || ch == u' '; });
    PortSetting p;
    if (isNumber) {
        // Out-of-range numbers are clamped: "25" gives 19 and "0" gives 1.
        p.port = std::clamp(parseInt(t), 1, 19);
        return p;
    }
    // A /dev/ttyS path is stored as its COM number with no device, so /dev/ttyS4 becomes port 5.
    if (const int n = comNumber(t)) {
        p.port = n;
        return p;
    }
    // Any other text is kept as the device, and the old port number stays beside it, clamped to
    // 1..19.
    p.port = std::clamp(currentPort, 1, 19);
    p.device = t;
    return p;
}

Resolved resolve(const Choice &choice, const Settings &current)
{
    Resolved r;
    // A speedIndex outside 0..4 is clamped rather than rejected.
    r.baud = speeds().value(std::clamp(choice.speedIndex, 0, int(speeds().size()) - 1));
    r.flags = ModelFlags::fromModel(choice.model);
    // The two caps are checked separately. Each one adds its message before lowering the speed, so
    // the messages come out in this order.
    if (r.flags.x96 == 0 && r.baud > 19200) {
        r.messages << slowModelMessage();
        r.baud = 19200;
    }
    if (r.flags.ubc33 == 1 && r.baud > 19200) {
        r.messages << ubc3300SpeedMessage();
        r.baud = 19200;
    }
    // Options 0..7 give COM1..COM8 with an empty device, which clears any device stored before.
    if (choice.portOption >= 0 && choice.portOption < OtherOption)
        r.port.port = choice.portOption + 1;
    else if (choice.portOption == OtherOption)
        r.port = otherPort(choice.otherText, current.port);
    else
        r.port = {std::clamp(current.port, 1, 19), current.device.trimmed()};
    return r;
}

bool applyOk(const Choice &choice, Settings &s, const AppPaths &paths, Prompter &prompter)
{
    // resolve reads s.port and s.device before they are overwritten below.
    const Resolved r = resolve(choice, s);
    for (const QString &m : r.messages)
        prompter.message(m);
    // Computed before s.flags is replaced at the end; otherwise the switch to the UBC3300 could
    // not be seen.
    const bool becameUbc3300 = r.flags.ubc33 == 1 && s.flags.ubc33 != 1;
    if (choice.usb) {
        s.delay1 = 200;
        s.delay2 = 200;
        s.delay3 = 400;
    } else if (s.usbc == 1) {
        // The USB box was unticked: back to the normal delays.
        s.delay1 = 100;
        s.delay2 = 200;
        s.delay3 = 400;
    }
    // Happens only on switching to the UBC3300; a UBC3300 saved again keeps the band plan already
    // set.
    if (becameUbc3300)
        s.bandplan = 3; // "UBC3300 - plan 1"
    s.port = r.port.port;
    s.device = r.port.device;
    s.baud = r.baud;
    s.usbc = choice.usb ? 1 : 0;
    s.flags = r.flags;
    // Settings are changed in memory even when the write fails; the return value reports only the
    // write.
    return writeComFile(s, paths);
}

// ------------------------------------------------------------------------------- messages

QString autoDetectIntro()
{
    return QStringLiteral("Autodetect: make sure your scanner is connected and switched ON.") + CrLf +
           QStringLiteral("Verify scanner remote mode is enabled:") + CrLf + CrLf +
           QStringLiteral("Select MENU _ 3 _ 5 and check a baudrate speed is selected.") + CrLf;
}

QString detectedMessage()
{
    return QStringLiteral("KORVEL has succesfully detected your scanner!");
}

QString notDetectedMessage()
{
    return QStringLiteral("KORVEL has not detected your scanner, please check scanner is switched ON and "
                          "connected. Also make sure scanner is in remote mode.");
}

QString demoHintLine()
{
    return QStringLiteral("To try KORVEL without a scanner, choose a built-in demo scanner in the list of ports.");
}

QString bestPerformanceMessage()
{
    return QStringLiteral("For best performance, use 19200 baudrate setting.");
}

QString slowModelMessage()
{
    return QStringLiteral("BC250/785 only supports 4800/9600/19200 baud, setting changed to 19200");
}

QString ubc3300SpeedMessage()
{
    return QStringLiteral("UBC3300 only supports 4800/9600/19200 baud, setting changed to 19200");
}

// ---------------------------------------------------------------------------------- ports

QString SystemPort::label() const
{
    // Builds text such as "/dev/ttyUSB0 (FT232R USB UART, 0403:6001)". The parentheses appear only
    // when there is a description or USB id, and any non-empty problem adds " - no permission"
    // rather than its full text.
    QString text = device;
    QStringList extra;
    if (!description.isEmpty())
        extra << description;
    if (!usbId.isEmpty())
        extra << usbId;
    if (!extra.isEmpty())
        text += QStringLiteral(" (") + extra.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!problem.isEmpty())
        text += QStringLiteral(" - no permission");
    return text;
}

QList<SystemPort> systemPorts()
{
    QList<SystemPort> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SystemPort p;
        p.device = info.systemLocation();
        p.description = info.description();
        // The id is shown only when both halves are known, each as four lowercase hex digits
        // padded with zeros.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            p.usbId = QStringLiteral("%1:%2")
                          .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                          .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
        // Each listed port is checked for permission now, so its label can warn before the user
        // picks it.
        p.problem = permissionProblem(p.device);
        out << p;
    }
    // left(9) is the length of "/dev/ttyS", so /dev/ttyS2 sorts before /dev/ttyS10; names whose
    // first nine characters differ sort as plain strings.
    std::sort(out.begin(), out.end(), [](const SystemPort &a, const SystemPort &b) {
        // ttyS2 before ttyS10: shorter names of the same stem first.
        if (a.device.size() != b.device.size() && a.device.left(9) == b.device.left(9))
            return a.device.size() < b.device.size();
        return a.device < b.device;
    });
    return out;
}

QStringList demoPorts()
{
    QStringList out;
    // The "demo:" prefix is the same one that run() and permissionProblem skip.
    for (Model m : {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300})
        out << QStringLiteral("demo:") + modelName(m);
    return out;
}

QString permissionDeniedMessage(const QString &device, const QString &group)
{
    return QStringLiteral("Permission denied: %1 cannot be opened by your user.").arg(device) + CrLf +
           QStringLiteral("The port belongs to the group \"%1\". Add your user to that group "
                          "(sudo usermod -aG %1 $USER), then log out and in again.")
               .arg(group);
}

QString permissionProblem(const QString &device)
{
    // Demo ports are not files, so they never report a permission problem.
    if (device.isEmpty() || device.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive))
        return QString();
    const QByteArray path = QFile::encodeName(device);
    // access tests read and write together, as opening the port for both needs.
    if (::access(path.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return QString(); // fine, or absent: an absent port is skipped silently
    // Fallback group name used when stat fails. When stat works, the owning group's name replaces
    // it, or the numeric gid if that group has no entry.
    QString group = QStringLiteral("dialout");
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) == 0) {
        if (const struct group *g = ::getgrgid(st.st_gid))
            group = QString::fromLocal8Bit(g->gr_name);
        else
            group = QString::number(st.st_gid);
    }
    return permissionDeniedMessage(device, group);
}

// ------------------------------------------------------------------------------ AutoDetect

std::optional<Model> recogniseModel(const QByteArray &reply, int baud)
{
    // Matching is by substring anywhere in the reply, so the two parts need not be adjacent.
    auto has = [&reply](const char *s) { return reply.contains(s); };
    std::optional<Model> m;
    // Every rule is tested and a later match overwrites an earlier one: a reply containing "BC",
    // "250", "UBC" and "3300" becomes UBC3300.
    if (has("BC") && has("250"))
        m = Model::BC250D;
    if (has("BC") && has("785"))
        m = Model::BC785D;
    if (has("BC") && has("296"))
        m = Model::BC296D;
    if (has("BC") && has("796"))
        m = Model::BC796D;
    if (has("UBC") && has("3300"))
        m = Model::UBC3300;
    // Above 19200, only the BC296D and BC796D are believed, so a reply naming a BC785D at 38400
    // yields nothing. A reply naming no model stays nullopt at any speed.
    if (baud > 19200 && m && *m != Model::BC296D && *m != Model::BC796D)
        return std::nullopt;
    return m;
}

QStringList probeDevices(const QStringList &extra)
{
    QStringList out;
    // COM1..COM19 come first whether or not they exist; run() drops the absent ones.
    for (int n = 1; n <= 19; ++n)
        out << comDevice(n);
    for (const SystemPort &p : systemPorts())
        if (!out.contains(p.device))
            out << p.device;
    for (const QString &d : extra)
        if (!out.contains(d))
            out << d;
    return out;
}

AutoDetect::AutoDetect(PortMaker makePort)
    : m_makePort(makePort ? std::move(makePort)
                          : PortMaker([](const QString &device) { return createLinePort(device); })),
      m_permission(permissionProblem)
{
}

std::optional<QByteArray> AutoDetect::probe(LinePort &port, int baud, StopFlag &stop)
{
    // A port that will not open gives nullopt, which run() treats as no reply at that speed rather
    // than as an error.
    if (!port.open(baud))
        return std::nullopt;
    LineTransport t(port, baud, stop);
    // Input left over from earlier traffic is dropped so it is not taken for the reply.
    t.flushInput();
    // The reply is everything read after both sends and waits; an empty reply still counts as a
    // reply, not as nullopt.
    t.send(QStringLiteral("SI"));
    t.waitSeconds(ProbeWait);
    t.send(QStringLiteral("SI"));
    t.waitSeconds(ProbeWait);
    const QByteArray reply = t.readInput();
    // Closed on every path that opened it, so the same port object can be opened again at the next
    // speed.
    port.close();
    return reply;
}

Report AutoDetect::run(const QStringList &devices, StopFlag &stop)
{
    Report rep;
    // Which ports are there: a port counts when it opens. One that the user may not open is
    // named, so that the reason can be shown; absent ones are skipped.
    for (const QString &device : devices) {
        if (device.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive))
            continue;
        if (stop.requested()) {
            rep.cancelled = true;
            return rep;
        }
        std::unique_ptr<LinePort> port = m_makePort(device);
        // This is a presence test only, so one speed is enough to see whether the device opens.
        if (port->open(19200)) {
            port->close();
            rep.present << device;
        } else if (m_permission) {
            const QString problem = m_permission(device);
            if (!problem.isEmpty())
                rep.denied << problem;
        }
    }

    const QList<int> &all = speeds();
    // Planned probe count, for example 2 present ports × 5 speeds = 10.
    const int total = int(rep.present.size() * all.size());
    int done = 0;
    auto probeDevice = [&](const QString &device) -> bool {
        // One port object per device, opened and closed by probe at each speed.
        std::unique_ptr<LinePort> port = m_makePort(device);
        std::optional<Hit> hit;
        for (int baud : all) {
            // Cancelling stops between probes, and run() then returns the hits collected so far
            // with cancelled set.
            if (stop.requested())
                return false;
            // done is the count before this probe, so the first call reports 0 of total.
            if (onProgress)
                onProgress(device, baud, done, total);
            ++done;
            const std::optional<QByteArray> reply = probe(*port, baud, stop);
            if (!reply)
                continue;
            if (const std::optional<Model> m = recogniseModel(*reply, baud))
                hit = Hit{device, baud, *m}; // a later speed that answers wins
        }
        if (hit) {
            rep.hits << *hit;
            // found is replaced by each device that answered. It ends as the last such device in
            // rep.present order, with that device's last answering speed.
            rep.found = hit;
        }
        return true;
    };
    for (const QString &device : rep.present) {
        if (!probeDevice(device)) {
            rep.cancelled = true;
            return rep;
        }
    }
    return rep;
}

} // namespace korvel::comsetup
