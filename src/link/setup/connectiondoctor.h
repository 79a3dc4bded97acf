#pragma once
// The connection doctor: why does the scanner not answer? It checks, in order, and reports one
// line per check, each OK or PROBLEM with what to do:
//  1. the serial ports the system lists, with USB vendor:product and the adapter's driver;
//  2. for the chosen port (or each listed one and the configured one): that it exists, that
//     the user may open it (the owning group and the usermod fix), that no other program holds
//     it (name and PID where /proc tells; the far end of a pseudo-terminal does not count);
//  3. at each speed the models use, "SI" as AutoDetect sends it and what answered: a model, an
//     echo of the command (an echoing adapter or a loopback), unreadable bytes or nothing; a
//     model at another speed than the configured one names the speed to set;
//  4. the model found and whether com250.ini (port, speed) and the model setting agree.
// Runs on a job thread; every check that waits looks at STOP.

#include "comsetup.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace korvel {

struct Settings;
class StopFlag;

namespace doctor {

struct Line
{
    bool ok = true;
    QString text;
};
// "OK      text" or "PROBLEM text".
QString formatLine(const Line &line);

// A process that has the device open.
struct Holder
{
    qint64 pid = 0;
    QString name;
};
// The processes (other than this one) that have the device open, from /proc; a process that
// holds the master side of the pseudo-terminal is its far end and is left out.
QList<Holder> portHolders(const QString &device);
// The kernel driver of a tty ("ftdi_sio", "cp210x", "serial8250"), empty when not known.
QString ttyDriver(const QString &device);

// What answered "SI" at one speed.
struct ProbeResult
{
    enum Kind { NotOpened, Nothing, Echo, Unreadable, Scanner };
    Kind kind = Nothing;
    bool echoed = false;             // the command came back (alone or before a model's answer)
    std::optional<Model> model;      // Scanner: the model the answer names
    QByteArray reply;
    QString openError;               // NotOpened
};
ProbeResult classifyReply(const QByteArray &reply, int baud);

class ConnectionDoctor
{
public:
    explicit ConnectionDoctor(const Settings &configured);

    // Seams for tests; the defaults look at the real system.
    std::function<QList<comsetup::SystemPort>()> listPorts = comsetup::systemPorts;
    std::function<QString(const QString &)> permission = comsetup::permissionProblem;
    std::function<QList<Holder>(const QString &)> holders = portHolders;
    std::function<QString(const QString &)> driverOf = ttyDriver;
    std::function<bool(const QString &)> exists;
    comsetup::AutoDetect::PortMaker makePort;

    // Each line as it is found (the lines also collect in lines()).
    std::function<void(const Line &)> onLine;

    // Checks device, or every listed port and the configured one when device is empty.
    // Returns whether a scanner answered.
    bool run(const QString &device, StopFlag &stop);

    const QList<Line> &lines() const { return m_lines; }
    // The scanner that answered (the last port and speed, as AutoDetect takes it).
    const std::optional<comsetup::Hit> &found() const { return m_found; }

private:
    void say(bool ok, const QString &text);
    void checkPort(const QString &device, StopFlag &stop);

    QString m_configuredDevice;
    int m_configuredBaud;
    Model m_configuredModel;
    QList<Line> m_lines;
    std::optional<comsetup::Hit> m_found;
};

} // namespace doctor
} // namespace korvel
