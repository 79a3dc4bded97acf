#pragma once
// Communication setup ("Rs232 setup:", form comsetup): the port, speed, USB delay option and
// scanner model the program talks to, written to com250.ini; and AutoDetect, which asks every
// port at every speed for the scanner's model.
//
// Ports on this platform: COM n is /dev/ttyS{n-1}; "other:" takes a COM number 1..19 or any
// device path (a USB adapter /dev/ttyUSB0, a pseudo-terminal, the demo scanner
// "demo:<model>"), kept in com250.ini as device=. The model flags follow one rule everywhere
// (ModelFlags::fromModel): the UBC3300 has x96 1 and ubc33 1, whether chosen or detected.

#include "core/lineport.h"
#include "core/values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace korvel {

struct AppPaths;
struct Settings;
class Prompter;
class StopFlag;

namespace comsetup {

// The speed list: 4800, 9600, 19200, 38400, 57600.
const QList<int> &speeds();
// The model options in the dialog's order: BC250D, BC785D, BC296D, BC796D, UBC3300.
const QList<Model> &modelOptions();
// The fastest speed a model understands: 57600 for the BC296D and BC796D, 19200 otherwise.
int maxSpeed(Model model);

constexpr int OtherOption = 8; // the "other:" port option; 0..7 are com1..com8

// What the dialog's controls hold.
struct Choice
{
    int portOption = -1; // 0..7 com1..com8, OtherOption, -1 before any port option is chosen
    QString otherText;   // the "other:" box: a COM number, a device path or demo:<model>
    int speedIndex = 2;  // into speeds(), "19200"
    bool usb = false;
    Model model = Model::UBC3300;
};

// The controls as the dialog opens from the settings.
Choice opening(const Settings &settings);

// The port of the "other:" box: a number is a COM number clamped to 1..19 (text that is no
// number reads as 0 and becomes 1); a text that names a device ("/dev/...", "demo:...", any
// text with a letter or a separator) is kept as device, and port keeps currentPort.
struct PortSetting
{
    int port = 1;
    QString device;
};
PortSetting otherPort(const QString &text, int currentPort);

// COM n as a device path, and back (0 when the device is not one of COM1..COM19).
QString comDevice(int port);
int comNumber(const QString &device);

// What "Ok" makes of a choice: port, device, speed (corrected), model flags, and the
// correction messages in the order they are shown.
struct Resolved
{
    PortSetting port;
    int baud = 19200;
    ModelFlags flags;
    QStringList messages;
};
Resolved resolve(const Choice &choice, const Settings &current);

// "Ok": shows the messages, sets port, device, speed, usbc, model flags, the USB delays and
// (for the UBC3300) its band plan, and writes com250.ini anew. Returns whether the file was
// written.
bool applyOk(const Choice &choice, Settings &settings, const AppPaths &paths, Prompter &prompter);

// ---- messages
QString autoDetectIntro();
QString detectedMessage();
QString notDetectedMessage();
// The line AutoDetect adds when nothing answered: the demo scanners are in the port list.
QString demoHintLine();
QString bestPerformanceMessage();
QString slowModelMessage();   // BC250/785 above 19200
QString ubc3300SpeedMessage(); // UBC3300 above 19200

// ---- the system's ports
struct SystemPort
{
    QString device;      // /dev/ttyUSB0
    QString description; // "FT232R USB UART", may be empty
    QString usbId;       // "0403:6001" when known
    QString problem;     // why the user cannot open it (permission), empty when fine
    QString label() const;
};
// The serial ports the system reports (ttyS*, ttyUSB*, ttyACM* ...), sorted by device.
QList<SystemPort> systemPorts();
// The demo scanners' port names, "demo:BC250D" ... "demo:UBC3300".
QStringList demoPorts();

// Why the current user may not open the device: empty when nothing is wrong (or the device
// does not exist); otherwise the message naming the group that owns it.
QString permissionProblem(const QString &device);
QString permissionDeniedMessage(const QString &device, const QString &group);

// ---- AutoDetect
// The model a reply to "SI" names at that speed: "BC"+"250" BC250D, "BC"+"785" BC785D,
// "BC"+"296" BC296D, "BC"+"796" BC796D, "UBC"+"3300" UBC3300 (later rules win); at 38400 and
// 57600 only the BC296D and BC796D count.
std::optional<Model> recogniseModel(const QByteArray &reply, int baud);

struct Hit
{
    QString device;
    int baud = 0;
    Model model = Model::BC250D;
};

struct Report
{
    QList<Hit> hits;          // one per device that answered: its last speed that answered
    std::optional<Hit> found; // the last port and speed that answered
    QStringList denied;       // permission messages of ports the user may not open
    QStringList present;      // ports that opened
    bool cancelled = false;
};

// The ports AutoDetect asks: COM1..COM19, then the system's other serial ports, then extra
// devices, each once.
QStringList probeDevices(const QStringList &extra = {});

class AutoDetect
{
public:
    using PortMaker = std::function<std::unique_ptr<LinePort>(const QString &device)>;
    explicit AutoDetect(PortMaker makePort = {});

    // How long a probe listens after each "SI" (seconds).
    static constexpr double ProbeWait = 0.2;

    // Replaces the permission check (tests).
    void setPermissionCheck(std::function<QString(const QString &)> check) { m_permission = std::move(check); }
    // Called before each probe: device, speed, probes done so far, probes planned.
    std::function<void(const QString &device, int baud, int done, int total)> onProgress;

    // Probes the devices at every speed. Only real ports are asked: a demo scanner
    // ("demo:<model>") always answers and would pass for the user's scanner, so it is chosen
    // by hand in the list, never found. STOP cancels between probes.
    Report run(const QStringList &devices, StopFlag &stop);

    // One probe: open at baud, "SI", 0.2 s, "SI", 0.2 s, read, close. The reply, or nullopt
    // when the port would not open.
    std::optional<QByteArray> probe(LinePort &port, int baud, StopFlag &stop);

private:
    PortMaker m_makePort;
    std::function<QString(const QString &)> m_permission;
};

} // namespace comsetup
} // namespace korvel
