#pragma once
// The virtual control panel window (lcd2, "KORVEL - Virtual Control"): the scanner's display,
// its keys, the status indicators, direct tune, the active bank and list rows, the options
// and the display appearance. It owns the poller and the port for as long as it is open and
// keeps the session's panelRunning flag set meanwhile.

#include "panel/audiorecorder.h"
#include "panel/panelpoller.h"
#include "panel/panelsettings.h"

#include "search/searchpresets.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace korvel {

class ActivityWidget;
class LcdWidget;
class Session;
class ActiveRowLabel;
class PanelStatusWindow;
class VolumeKnobWidget;

class PanelWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Takes the port (the configured one, or a test's); the clock is the steady clock unless
    // a test passes its own (then the poller is driven by the test).
    PanelWindow(Session &session, std::unique_ptr<LinePort> port, PanelClock *clock = nullptr,
                QWidget *parent = nullptr, std::unique_ptr<AudioSampleSource> audio = {});
    ~PanelWindow() override;

    // Sets panelRunning and runs the start-up sequence.
    void start();
    PanelPoller &poller() { return *m_poller; }
    LcdWidget *display() const { return m_lcd; }
    QPushButton *modeKey(int i) const { return m_modeKeys[i]; }
    QPushButton *keypadKey(int i) const { return m_keypad[i]; }
    QPushButton *functionKey(int i) const { return m_functionKeys[i]; }
    const VfoSettings &vfoSettings() const { return m_vfo; }
    ActivityWidget *activity() const { return m_activity; }
    // Redraws everything from the poller's state (also called on every decoded reply).
    void refresh();
    void toggleActiveNumber(int group, int number);
    // The small status window (states2); it exists for as long as the panel does and shows
    // while the panel is minimised with vcstat on.
    PanelStatusWindow *statusWindow() const { return m_statusWindow.get(); }
    VolumeKnobWidget *volumeKnob() const { return m_volume; }
    // The search presets of SEARCH.TXT, rows 1..200.
    QTableWidget *presetGrid() const { return m_presetGrid; }
    // Programs search bank J with preset row 1..200 and starts searching; false for a row
    // without a preset.
    bool startPresetSearch(int row);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildKeys();
    QWidget *buildTuneAndRows();
    QWidget *buildOptions();
    QWidget *buildDisplaySettings();
    QWidget *buildPresetSearch();
    QWidget *buildTrunkLists(QWidget *parent);
    void showStatusWindow();
    void closeStatusWindow();
    void applyAppearance();
    void applyLayout(const KeyLayout &layout);
    void placeWindow();
    void shutDown();
    void tune();

    Session &m_session;
    std::unique_ptr<LinePort> m_port;
    std::unique_ptr<PanelPoller> m_poller;
    VfoSettings m_vfo;
    AudioSettings m_audio;
    PanelAppearance m_look;
    bool m_shutDown = false;

    LcdWidget *m_lcd = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_busy = nullptr;
    QProgressBar *m_signal = nullptr;
    QLabel *m_step = nullptr;
    QLabel *m_modulation = nullptr;
    QLabel *m_trunkType = nullptr;
    QLabel *m_idTag = nullptr;
    QLabel *m_optionHelp = nullptr;
    QGridLayout *m_modeGrid = nullptr;
    std::array<QPushButton *, ModeKeyCount> m_modeKeys{};
    std::array<QPushButton *, KeypadCount> m_keypad{};
    std::array<QPushButton *, FunctionKeyCount> m_functionKeys{};
    VolumeKnobWidget *m_volume = nullptr;
    QLineEdit *m_tuneBox = nullptr;
    std::array<std::array<ActiveRowLabel *, 10>, 3> m_rows{};
    std::array<std::array<ActiveRowLabel *, 10>, 10> m_trunkLists{};
    QVector<SearchPreset> m_presets;
    QTableWidget *m_presetGrid = nullptr;
    std::unique_ptr<PanelStatusWindow> m_statusWindow;
    QCheckBox *m_autoResume = nullptr;
    QComboBox *m_autoResumeDelay = nullptr;
    QCheckBox *m_keepRetrying = nullptr;
    QCheckBox *m_customLook = nullptr;
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QCheckBox *m_fontBold = nullptr;
    QTabWidget *m_tabs = nullptr;
    bool m_manualAtTrunk = false;
    ActivityWidget *m_activity = nullptr;
};

} // namespace korvel
