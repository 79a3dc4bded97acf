#pragma once
// setup.ini (the settings record) and com250.ini (the serial port) in the program folder.

#include <QMap>
#include <QString>
#include <QStringList>

namespace korvel {

struct AppPaths;
struct Settings;
class Profile;

// Values that replace setup.ini keys for one run (korvel-cli --set); keys in lower case.
using SetupOverrides = QMap<QString, QString>;

// Every [setup] key in the order the file is written (remtrunk, which is never written, last).
const QStringList &setupKeys();
// The member holding a [setup] key (case-insensitive), or nullptr for an unknown key.
int *setupField(Settings &settings, const QString &key);

// Reads every key in the program's read order, applies the forced values (9khz, smart,
// option2, option7, infob become 0), then the clamps (upper bounds first).
void readSetup(Settings &settings, const Profile &setupIni, const SetupOverrides &overrides = {});
void readSetupFile(Settings &settings, const AppPaths &paths, const SetupOverrides &overrides = {});

// setup.ini exactly as the program lays it out.
QStringList setupFileLines(const Settings &settings);
bool writeSetupFile(const Settings &settings, const AppPaths &paths);

// com250.ini: port (1), baud (19200), usbc (0) and device (""); usbc = 1 sets delay1 and
// delay2 to 200 and delay3 to 400.
void readComFile(Settings &settings, const AppPaths &paths);
// "[com]", port=, baud=, usbc=, and device= only when a device path is set.
QStringList comFileLines(const Settings &settings);
bool writeComFile(const Settings &settings, const AppPaths &paths);
bool comPortValid(const Settings &settings);
QString badComPortMessage(const Settings &settings);

// The BC296D and BC796D alone keep 38400 or 57600 baud; the others are held to 19200.
void applyBaudLimit(Settings &settings);

// The readers of setup.ini and com250.ini for single keys.
QString readSetupValue(const AppPaths &paths, const QString &section, const QString &key,
                       const QString &defaultText);
QString readComValue(const AppPaths &paths, const QString &section, const QString &key,
                     const QString &defaultText);

} // namespace korvel
