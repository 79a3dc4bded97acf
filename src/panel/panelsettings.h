#pragma once
// The control panel's own files in the program folder: vfo.ini (window places, the log file,
// the audio folder, the options) and audio.ini (recording quality, release delay, trigger),
// and the display appearance kept in the per-user store ("VandrelKorvel", section
// "VirtualControl").

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

namespace korvel {

struct AppPaths;

struct VfoSettings
{
    // [statuswindow], twips; 0 = the default corner
    int statusLeft = 0, statusTop = 0, statusCustom = 0;
    // [pos], twips
    int left = 200, top = 200, height = 8700;
    QString logFile;   // [log] filename
    QString audioPath; // [log] audiopath
    int customColors = 0; // [color] custom
    // [options] option1..option13 (index 1..13; 0 unused)
    std::array<int, 14> options{};
};

// Reads vfo.ini; missing keys take the defaults. The Windows defaults "c:\log.csv" and
// "c:\" are the program folder's log.csv and the program folder itself; other stored drive
// paths are mapped into the home folder (localPath). option8 is forced to 0 for the BC250D
// family.
VfoSettings readVfoSettings(const AppPaths &paths, int family);
QStringList vfoFileLines(const VfoSettings &settings);
bool writeVfoSettings(const AppPaths &paths, const VfoSettings &settings);

struct AudioSettings
{
    int quality = 0;   // 0 Low, 1 Medium
    int delayMs = 100; // release delay
    int trigger = 0;   // 0 automatic on BUSY, 1 manual control
};
AudioSettings readAudioSettings(const AppPaths &paths);
QStringList audioFileLines(const AudioSettings &settings);
bool writeAudioSettings(const AppPaths &paths, const AudioSettings &settings);

struct PanelAppearance
{
    bool custom = false;
    QString fontName = QStringLiteral("Terminal");
    int fontSize = 24;
    bool bold = true;
    QColor foreground = QColor(Qt::cyan);
    QColor background = QColor(Qt::black);
    QColor panel = QColor(0x40, 0x40, 0x40);

    static PanelAppearance defaults() { return {}; }
    // The values in effect: the defaults unless custom settings are on.
    PanelAppearance effective() const;
};
// Font and colours from the per-user store; `custom` from vfo.ini [color] custom.
PanelAppearance readPanelAppearance(const AppPaths &paths, bool custom);
void writePanelAppearance(const AppPaths &paths, const PanelAppearance &appearance);

} // namespace korvel
