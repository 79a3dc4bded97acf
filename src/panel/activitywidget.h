#pragma once
// The activity side of the control panel: the 100-row history of hits with its log file and
// options, and the audio recorder's controls. Lives as a page of the panel window.

#include "panel/activitylog.h"
#include "panel/audiorecorder.h"
#include "panel/panelsettings.h"

#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QComboBox;

namespace korvel {

class Session;

class ActivityWidget : public QWidget
{
    Q_OBJECT
public:
    // vfo and audio are the panel's settings, updated here and written by the panel on close.
    ActivityWidget(Session &session, PanelPoller &poller, VfoSettings &vfo, AudioSettings &audio,
                   std::unique_ptr<AudioSampleSource> source, PanelClock *clock, QWidget *parent = nullptr);
    ~ActivityWidget() override;

    ActivityLog &log() { return m_log; }
    AudioRecorder &recorder() { return *m_recorder; }
    QTableWidget *historyGrid() const { return m_grid; }
    // Edit > Copy: the selected history cells as tab-separated lines.
    void copySelection();
    // Runs the recording trigger once (the 25 ms timer calls it).
    void triggerTick();
    // "Start" / "Stop" of the recorder.
    void startRecording();
    void stopRecording();
    // The panel closes: the log file is closed, a recording saved.
    void finish();
    // Audio Recording > Properties: saves what is being recorded, takes up the current quality,
    // delay and input, and shows the recorder's settings.
    void properties();
    QComboBox *inputChooser() const { return m_input; }

signals:
    // "Audio Recording ON" ticked or unticked; also unticked when the input fails.
    void recordingOnChanged(bool on);

private:
    void recordingWentOff();
    QWidget *buildHistory();
    QWidget *buildAudio();
    void redraw();
    void applyOptions();
    void applyRecorderSettings();
    void toggleLogging(bool on);
    bool channelRecordFlag() const;
    // A message box over the panel.
    void tell(const QString &text);

    Session &m_session;
    PanelPoller &m_poller;
    VfoSettings &m_vfo;
    AudioSettings &m_audio;
    ActivityLog m_log;
    std::unique_ptr<AudioRecorder> m_recorder;
    QTimer m_trigger;
    bool m_finished = false;

    QTableWidget *m_grid = nullptr;
    QCheckBox *m_logToDisk = nullptr;
    QLineEdit *m_logFile = nullptr;
    QCheckBox *m_onlyNew = nullptr;
    QCheckBox *m_lockTrunk = nullptr, *m_lockSearch = nullptr, *m_resumeTrunk = nullptr, *m_resumeSearch = nullptr;
    QCheckBox *m_recordOut = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr;
    QCheckBox *m_autoStart = nullptr;
    QRadioButton *m_low = nullptr, *m_medium = nullptr;
    QRadioButton *m_autoTrigger = nullptr, *m_manualTrigger = nullptr;
    QSlider *m_delay = nullptr;
    QLabel *m_delayValue = nullptr;
    QLineEdit *m_audioPath = nullptr;
    QLabel *m_recState = nullptr;
    QComboBox *m_input = nullptr;
};

} // namespace korvel
