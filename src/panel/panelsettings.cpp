/*
 * Reads and writes the control panel's two program-folder INI files and its display appearance.
 * readVfoSettings and readAudioSettings load through Profile, fill each missing key from a default
 * and clamp out-of-range values. The matching FileLines functions build the whole file text, which
 * the write functions hand to writeTextLines in one piece. The appearance lives in a QSettings INI
 * store under the VirtualControl group and is also written as registry text entries. Colours
 * travel between both stores as a packed integer, with the value 10 meaning no colour chosen.
 */
#include "panelsettings.h"

#include "core/profile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/textfile.h"
#include "core/values.h"

#include <QRegularExpression>
#include <QSettings>

namespace korvel {

namespace {

const char *const DefaultLogFile = "c:\\log.csv";
const char *const DefaultAudioPath = "c:\\";
constexpr int UnsetColour = 10; // the store's default value: no colour chosen yet

// A folder or file stored the Windows way.
QString programPath(const AppPaths &paths, const QString &stored, const char *windowsDefault, const QString &local)
{
    if (stored.compare(QLatin1String(windowsDefault), Qt::CaseInsensitive) == 0)
        return local;
    return localPath(stored);
}

// Red sits in the low byte and blue in bits 16..23, so cyan (0, 255, 255) packs to 0xffff00 and
// the panel grey (0x40, 0x40, 0x40) to 0x404040.
int colourValue(const QColor &c)
{
    // Stored as the original platform did: blue, green, red from the high byte down.
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// Unpacks what colourValue packs. The unset marker 10 and anything outside 0..0xffffff give the
// fallback, so a stored colour of exactly red 10, green 0, blue 0 also reads as unset; 0xff0000
// unpacks to blue (0, 0, 255).
QColor colourFrom(int value, const QColor &fallback)
{
    if (value == UnsetColour || value < 0 || value > 0xffffff)
        return fallback;
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace

VfoSettings readVfoSettings(const AppPaths &paths, int family)
{
    const Profile p = Profile::load(paths.file(QStringLiteral("vfo.ini")));
    // Reads the key as text with the default written out as a number, then parses it, so a missing
    // key and a stored default give the same result.
    auto number = [&](const char *section, const char *key, int def) {
        return parseInt(p.value(QLatin1String(section), QLatin1String(key), QString::number(def)));
    };
    VfoSettings s;
    s.left = number("pos", "left", 200);
    s.top = number("pos", "top", 200);
    s.height = number("pos", "height", 8700);
    s.logFile = programPath(paths, p.value(QStringLiteral("log"), QStringLiteral("filename"), QLatin1String(DefaultLogFile)),
                            DefaultLogFile, paths.file(QStringLiteral("log.csv")));
    // An empty home folder falls back to the current folder "." for the audio path default.
    QString home = paths.home.isEmpty() ? QStringLiteral(".") : paths.home;
    s.audioPath = programPath(paths, p.value(QStringLiteral("log"), QStringLiteral("audiopath"), QLatin1String(DefaultAudioPath)),
                              DefaultAudioPath, home);
    // Each option becomes 1 only when stored as exactly 1; 2, -1 or unparsable text all read as 0.
    for (int i = 1; i <= 13; ++i)
        s.options[i] = number("options", qPrintable(QStringLiteral("option%1").arg(i)), 0) == 1 ? 1 : 0;
    // Family 0 never keeps option8, whatever the file says.
    if (family == 0)
        s.options[8] = 0;
    s.statusLeft = number("statuswindow", "left", 0);
    s.statusTop = number("statuswindow", "top", 0);
    s.statusCustom = number("statuswindow", "custom", 0);
    // Values above 1 reset to 0; 0, 1 and negative numbers pass through unchanged.
    if (s.statusCustom > 1)
        s.statusCustom = 0;
    s.customColors = number("color", "custom", 0) == 1 ? 1 : 0;
    return s;
}

// Builds the whole vfo.ini text in file order. Only window places, the log file, the audio folder,
// the colour flag and the options come from the settings; every [setup] and [offset] key is
// written with a fixed value whatever the settings hold.
QStringList vfoFileLines(const VfoSettings &s)
{
    QStringList l{QStringLiteral("KORVEL-VFO ini data v1.01"),
                  QStringLiteral("[statuswindow]"),
                  QStringLiteral("left=%1").arg(s.statusLeft),
                  QStringLiteral("top=%1").arg(s.statusTop),
                  QStringLiteral("custom=%1").arg(s.statusCustom),
                  QStringLiteral("[setup]")};
    for (int n = 0; n <= 5; ++n)
        l << QStringLiteral("color%1=0").arg(n);
    l << QStringLiteral("speed=25") << QStringLiteral("speed2=25") << QStringLiteral("keyboard=0");
    for (int n = 0; n <= 4; ++n)
        l << QStringLiteral("centertune%1=0").arg(n);
    l << QStringLiteral("[offset]") << QStringLiteral("start=") << QStringLiteral("end=") << QStringLiteral("shift=");
    l << QStringLiteral("[pos]") << QStringLiteral("left=%1").arg(s.left) << QStringLiteral("top=%1").arg(s.top)
      << QStringLiteral("height=%1").arg(s.height) << QStringLiteral("ontop=0");
    l << QStringLiteral("[log]") << QStringLiteral("filename = ") + s.logFile
      << QStringLiteral("audiopath = ") + s.audioPath;
    l << QStringLiteral("[color]") << QStringLiteral("custom= %1").arg(s.customColors);
    l << QStringLiteral("[options]");
    for (int n = 1; n <= 13; ++n) {
        // Options 3, 9, 10, 11 and 13 are always written as 0 while option 12 keeps its value: for
        // n = 12 the first test holds but n != 12 fails, so s.options[12] is used.
        const int v = (n == 3 || n >= 9) && n != 12 ? 0 : s.options[n];
        // Options 1..9 are written as "optionN = v", options 10..13 with no space before the
        // equals sign.
        l << (n <= 9 ? QStringLiteral("option%1 = %2") : QStringLiteral("option%1= %2")).arg(n).arg(v);
    }
    return l;
}

bool writeVfoSettings(const AppPaths &paths, const VfoSettings &settings)
{
    // Returns the write's success flag; the settings object is left untouched.
    return writeTextLines(paths.file(QStringLiteral("vfo.ini")), vfoFileLines(settings)).ok;
}

AudioSettings readAudioSettings(const AppPaths &paths)
{
    const Profile p = Profile::load(paths.file(QStringLiteral("audio.ini")));
    AudioSettings a;
    // Quality and trigger are 1 only for a stored 1; any other number reads as 0.
    a.quality = parseInt(p.value(QStringLiteral("setup"), QStringLiteral("qual"), QStringLiteral("0"))) == 1 ? 1 : 0;
    a.trigger = parseInt(p.value(QStringLiteral("setup"), QStringLiteral("trigger"), QStringLiteral("0"))) == 1 ? 1 : 0;
    const int delay = parseInt(p.value(QStringLiteral("setup"), QStringLiteral("delay"), QStringLiteral("100")));
    // Delays outside 101..1000 fall back to 100: a stored 500 is kept, while 100, 50 and 1500 all
    // give 100.
    a.delayMs = delay >= 101 && delay <= 1000 ? delay : 100;
    return a;
}

QStringList audioFileLines(const AudioSettings &a)
{
    return {QStringLiteral("Krv-VFO ini data v1.00"), QStringLiteral("[setup]"), QStringLiteral("qual=%1").arg(a.quality),
            QStringLiteral("delay=%1").arg(a.delayMs), QStringLiteral("trigger=%1").arg(a.trigger)};
}

bool writeAudioSettings(const AppPaths &paths, const AudioSettings &settings)
{
    return writeTextLines(paths.file(QStringLiteral("audio.ini")), audioFileLines(settings)).ok;
}

// With custom settings the whole object returns unchanged; otherwise a default-constructed
// appearance with custom cleared, so stored font and colours have no effect.
PanelAppearance PanelAppearance::effective() const
{
    if (custom)
        return *this;
    PanelAppearance d;
    d.custom = false;
    return d;
}

PanelAppearance readPanelAppearance(const AppPaths &paths, bool custom)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QStringLiteral("VirtualControl"));
    PanelAppearance a;
    a.custom = custom;
    a.fontName = store.value(QStringLiteral("Fontname"), QStringLiteral("Terminal")).toString();
    // A stored font name shorter than four characters gives Terminal; the size below is clamped to
    // 8..24, so a stored 30 gives 24, and bold is on only for a stored 1.
    if (a.fontName.size() < 4)
        a.fontName = QStringLiteral("Terminal");
    a.fontSize = std::clamp(store.value(QStringLiteral("Fontsize"), 24).toInt(), 8, 24);
    a.bold = store.value(QStringLiteral("Fontbold"), 1).toInt() == 1;
    const PanelAppearance d;
    // Each colour falls back to the matching field of a default appearance when it is unset or out
    // of range.
    a.foreground = colourFrom(store.value(QStringLiteral("color1"), UnsetColour).toInt(), d.foreground);
    a.background = colourFrom(store.value(QStringLiteral("color2"), UnsetColour).toInt(), d.background);
    a.panel = colourFrom(store.value(QStringLiteral("color3"), UnsetColour).toInt(), d.panel);
    return a;
}

void writePanelAppearance(const AppPaths &paths, const PanelAppearance &a)
{
    {
        QSettings store(userStoreFile(paths), QSettings::IniFormat);
        store.beginGroup(QStringLiteral("VirtualControl"));
        store.setValue(QStringLiteral("Fontname"), a.fontName);
        store.setValue(QStringLiteral("Fontsize"), a.fontSize);
        store.setValue(QStringLiteral("Fontbold"), a.bold ? 1 : 0);
        store.setValue(QStringLiteral("color1"), colourValue(a.foreground));
        store.setValue(QStringLiteral("color2"), colourValue(a.background));
        store.setValue(QStringLiteral("color3"), colourValue(a.panel));
        // color4 repeats the foreground colour; the registry entries below mirror the same seven
        // values as decimal text.
        store.setValue(QStringLiteral("color4"), colourValue(a.foreground));
    }
    writeRegistryText(paths, QStringLiteral("vfontname"), a.fontName);
    writeRegistryText(paths, QStringLiteral("vfontsize"), QString::number(a.fontSize));
    writeRegistryText(paths, QStringLiteral("vfontbold"), a.bold ? QStringLiteral("1") : QStringLiteral("0"));
    writeRegistryText(paths, QStringLiteral("vcolor1"), QString::number(colourValue(a.foreground)));
    writeRegistryText(paths, QStringLiteral("vcolor2"), QString::number(colourValue(a.background)));
    writeRegistryText(paths, QStringLiteral("vcolor3"), QString::number(colourValue(a.panel)));
    writeRegistryText(paths, QStringLiteral("vcolor4"), QString::number(colourValue(a.foreground)));
}

} // namespace korvel
