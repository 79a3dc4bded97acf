/*
 * Builds the panel's activity page: a history table fed by an ActivityLog with its disk-logging
 * and lockout/resume options, and an audio group box that drives an AudioRecorder. Edits go
 * straight into the shared VfoSettings and AudioSettings, then on to the log through
 * applyOptions() or to the recorder through applyRecorderSettings(). A 25 ms timer calls
 * triggerTick(), which passes the poller's state and the channel's Record flag to the recorder,
 * and the recorder decides when files open and close. When the recorder reports its input failed,
 * the Session is marked so recording stays off, and Start is greyed out. finish() runs once, from
 * the destructor or earlier, guarded by m_finished.
 */
#include "activitywidget.h"

#include "core/filechooser.h"
#include "core/memoryimage.h"
#include "core/prompter.h"
#include "core/registry.h"
#include "core/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Indexed together with WidthsTwips by column; both hold 9 entries, matching the 9 columns that
// buildHistory() and redraw() loop over.
const char *const Headers[9] = {"-", "Bank", "Channel", "Frequency", "ID", "Ctcss", "Dcs", "Time", "Mode"};
// Widths in twips; buildHistory() divides by 15 with integer division to get pixels, so 1500
// becomes 100 and 800 becomes 53.
const int WidthsTwips[9] = {800, 1200, 1500, 1000, 1000, 700, 550, 1400, 700};

} // namespace

ActivityWidget::ActivityWidget(Session &session, PanelPoller &poller, VfoSettings &vfo, AudioSettings &audio,
                               std::unique_ptr<AudioSampleSource> source, PanelClock *clock, QWidget *parent)
    : QWidget(parent), m_session(session), m_poller(poller), m_vfo(vfo), m_audio(audio)
{
    setObjectName(QStringLiteral("activityPage"));
    // The recorder has to exist before buildAudio() runs, because that builder hands it the stored
    // input device and wires Reset to it.
    m_recorder = std::make_unique<AudioRecorder>(std::move(source), clock, this);
    // Carries over the session's flag, so a widget built after the input failed earlier in the run
    // starts with recording already off.
    m_recorder->setDisabled(m_session.recordingDisabled);
    connect(m_recorder.get(), &AudioRecorder::message, this, [this](const QString &text) { tell(text); });
    // Marks the session first, so later widgets in the run also start disabled (see above), then
    // puts the buttons back and greys out Start.
    connect(m_recorder.get(), &AudioRecorder::disabled, this, [this] {
        m_session.recordingDisabled = true;
        recordingWentOff();
    });
    connect(m_recorder.get(), &AudioRecorder::recordingChanged, this, [this](bool on) {
        // recordingChanged(true) comes when a file is opened and false when it is saved, so the
        // label shows "Recording" only while a file is being written.
        m_recState->setText(on ? QStringLiteral("Recording") : QString());
    });

    auto *v = new QHBoxLayout(this);
    // Stretch factors 3 and 2 give the history three fifths of the width and the audio box two
    // fifths.
    v->addWidget(buildHistory(), 3);
    v->addWidget(buildAudio(), 2);
    // Recording that failed earlier in this run cannot be started again.
    m_start->setEnabled(!m_recorder->isDisabled());

    // Connects the poller to m_log; the callback repaints the whole grid from the log's history.
    connectActivityLog(m_poller, m_log, [this] { redraw(); });
    // Pushes the checkbox states loaded from m_vfo.options into the log before any hit can arrive.
    applyOptions();
    // Gives the recorder its first quality, delay, path and Record Out settings.
    applyRecorderSettings();
    // The trigger runs every 25 ms whether or not recording is on; while it is off the recorder
    // only drops buffered samples.
    m_trigger.setInterval(25);
    connect(&m_trigger, &QTimer::timeout, this, &ActivityWidget::triggerTick);
    m_trigger.start();
    // A stored "1" ticks AutoStart. That fires toggled and writes "1" back, which changes nothing.
    // The start is delayed by a second, and startRecording() ignores the call if recording is
    // already on or disabled.
    if (readRegistryText(m_session.paths, QStringLiteral("audiostart"), QStringLiteral("0x")) == QLatin1String("1")) {
        m_autoStart->setChecked(true);
        QTimer::singleShot(1000, this, &ActivityWidget::startRecording);
    }
}

ActivityWidget::~ActivityWidget()
{
    finish();
}

QWidget *ActivityWidget::buildHistory()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    // All HistoryRows rows are created up front; redraw() fills every cell of every row instead of
    // adding rows.
    m_grid = new QTableWidget(ActivityLog::HistoryRows, 9, w);
    m_grid->setObjectName(QStringLiteral("historyGrid"));
    QStringList headers;
    for (const char *h : Headers)
        headers << QString::fromLatin1(h);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 9; ++c)
        m_grid->setColumnWidth(c, WidthsTwips[c] / 15);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    v->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("Save current history"), w);
    save->setObjectName(QStringLiteral("saveHistory"));
    connect(save, &QPushButton::clicked, this, [this] {
        // Without a file chooser the button does nothing.
        if (!m_session.files)
            return;
        // Keeps the dialog over this panel's window while it is open.
        ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
        const QString name = m_session.files->saveFile(QStringLiteral("Save current history"), m_session.paths.home,
                                                       QStringLiteral("CSV Files (*.csv)"));
        if (name.isEmpty())
            return;
        const QString path = withCsvSuffix(name);
        QString error;
        // A failure is reported with the full path and the log's own error text; a success is
        // silent.
        if (!m_log.saveHistory(path, &error))
            tell(QStringLiteral("The history could not be saved to %1:\r\n%2").arg(path, error));
    });
    auto *clear = new QPushButton(QStringLiteral("Clear History"), w);
    clear->setObjectName(QStringLiteral("clearHistory"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // The grid is redrawn at once because every cell is rewritten from the now-empty history,
        // which blanks the rows.
        m_log.clearHistory();
        redraw();
    });
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addStretch();
    v->addLayout(buttons);

    auto *logRow = new QHBoxLayout;
    m_logToDisk = new QCheckBox(QStringLiteral("Log History Data to disk:"), w);
    m_logToDisk->setObjectName(QStringLiteral("logToDisk"));
    // Read-only, so the field only changes through the chooser below and always shows
    // m_vfo.logFile.
    m_logFile = new QLineEdit(m_vfo.logFile, w);
    m_logFile->setObjectName(QStringLiteral("logFileName"));
    m_logFile->setReadOnly(true);
    auto *choose = new QPushButton(QStringLiteral("...."), w);
    choose->setObjectName(QStringLiteral("chooseLogFile"));
    connect(choose, &QPushButton::clicked, this, [this] {
        if (!m_session.files)
            return;
        ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
        const QString name = m_session.files->saveFile(QStringLiteral("Log file"), m_vfo.logFile,
                                                       QStringLiteral("CSV Files (*.csv)"));
        if (name.isEmpty())
            return; // cancelling keeps the previous name
        // A new name does not reopen a log that is already open; it is used the next time "Log
        // History Data to disk" is ticked.
        m_vfo.logFile = withCsvSuffix(name);
        m_logFile->setText(m_vfo.logFile);
    });
    connect(m_logToDisk, &QCheckBox::toggled, this, &ActivityWidget::toggleLogging);
    logRow->addWidget(m_logToDisk);
    logRow->addWidget(m_logFile, 1);
    logRow->addWidget(choose);
    v->addLayout(logRow);

    auto *options = new QGridLayout;
    m_onlyNew = new QCheckBox(QStringLiteral("Only Log new frequencies / trunk id's"), w);
    m_onlyNew->setObjectName(QStringLiteral("onlyLogNew"));
    // Option slots: 1 is only-new, 4 and 5 are the lockouts, 6 and 7 the resumes. Slot 8 is Record
    // Out, set in buildAudio(). Each holds 1 for on.
    m_onlyNew->setChecked(m_vfo.options[1] == 1);
    m_lockTrunk = new QCheckBox(QStringLiteral("in Trunk ID search mode"), w);
    m_lockSearch = new QCheckBox(QStringLiteral("in Search mode"), w);
    m_resumeTrunk = new QCheckBox(QStringLiteral("in Trunk ID search mode"), w);
    m_resumeSearch = new QCheckBox(QStringLiteral("in Search mode"), w);
    m_lockTrunk->setChecked(m_vfo.options[4] == 1);
    m_lockSearch->setChecked(m_vfo.options[5] == 1);
    m_resumeTrunk->setChecked(m_vfo.options[6] == 1);
    m_resumeSearch->setChecked(m_vfo.options[7] == 1);
    options->addWidget(m_onlyNew, 0, 0, 1, 3);
    options->addWidget(new QLabel(QStringLiteral("Auto Lockout after logged:"), w), 1, 0);
    options->addWidget(m_lockTrunk, 1, 1);
    options->addWidget(m_lockSearch, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Auto Resume after logged:"), w), 2, 0);
    options->addWidget(m_resumeTrunk, 2, 1);
    options->addWidget(m_resumeSearch, 2, 2);
    // Every one of the five boxes reruns applyOptions(), which reads all of them, so the order of
    // toggles does not matter.
    for (QCheckBox *b : {m_onlyNew, m_lockTrunk, m_lockSearch, m_resumeTrunk, m_resumeSearch})
        connect(b, &QCheckBox::toggled, this, &ActivityWidget::applyOptions);
    v->addLayout(options);
    return w;
}

QWidget *ActivityWidget::buildAudio()
{
    auto *box = new QGroupBox(QStringLiteral("Audio Recording"), this);
    auto *v = new QVBoxLayout(box);
    auto *startStop = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("Start"), box);
    m_start->setObjectName(QStringLiteral("audioStart"));
    m_stop = new QPushButton(QStringLiteral("Stop"), box);
    m_stop->setObjectName(QStringLiteral("audioStop"));
    // Start and Stop share one place; only one is shown at a time, and they swap in
    // startRecording(), stopRecording() and recordingWentOff().
    m_stop->hide();
    connect(m_start, &QPushButton::clicked, this, &ActivityWidget::startRecording);
    connect(m_stop, &QPushButton::clicked, this, &ActivityWidget::stopRecording);
    m_autoStart = new QCheckBox(QStringLiteral("AutoStart"), box);
    m_autoStart->setObjectName(QStringLiteral("audioAutoStart"));
    // Saved to the registry as soon as it changes; the constructor reads it on the next start.
    connect(m_autoStart, &QCheckBox::toggled, this, [this](bool on) {
        writeRegistryText(m_session.paths, QStringLiteral("audiostart"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto *reset = new QPushButton(QStringLiteral("Reset"), box);
    reset->setObjectName(QStringLiteral("audioReset"));
    // Saves any open recording and reopens the input if it was listening or recording is on.
    connect(reset, &QPushButton::clicked, this, [this] { m_recorder->reset(); });
    m_recState = new QLabel(box);
    m_recState->setObjectName(QStringLiteral("recordingState"));
    startStop->addWidget(m_start);
    startStop->addWidget(m_stop);
    startStop->addWidget(reset);
    startStop->addWidget(m_autoStart);
    startStop->addWidget(m_recState);
    startStop->addStretch();
    v->addLayout(startStop);

    auto *quality = new QHBoxLayout;
    quality->addWidget(new QLabel(QStringLiteral("Audio Quality:"), box));
    m_low = new QRadioButton(QStringLiteral("Low"), box);
    m_medium = new QRadioButton(QStringLiteral("Medium"), box);
    m_low->setObjectName(QStringLiteral("qualityLow"));
    m_medium->setObjectName(QStringLiteral("qualityMedium"));
    (m_audio.quality == 1 ? m_medium : m_low)->setChecked(true);
    auto *qualityGroup = new QButtonGroup(box);
    qualityGroup->addButton(m_low);
    qualityGroup->addButton(m_medium);
    // Only Medium is connected. In the exclusive group, choosing Low unchecks Medium, which fires
    // toggled(false) and stores quality 0.
    connect(m_medium, &QRadioButton::toggled, this, [this](bool on) {
        m_audio.quality = on ? 1 : 0;
        // A quality change makes the recorder save any open file and restart its input in the new
        // format.
        applyRecorderSettings();
    });
    quality->addWidget(m_low);
    quality->addWidget(m_medium);
    quality->addStretch();
    v->addLayout(quality);

    auto *trigger = new QHBoxLayout;
    trigger->addWidget(new QLabel(QStringLiteral("Recording Trigger:"), box));
    m_autoTrigger = new QRadioButton(QStringLiteral("Automatically start when BUSY is shown"), box);
    m_manualTrigger = new QRadioButton(QStringLiteral("Manual Control"), box);
    (m_audio.trigger == 1 ? m_manualTrigger : m_autoTrigger)->setChecked(true);
    auto *triggerGroup = new QButtonGroup(box);
    triggerGroup->addButton(m_autoTrigger);
    triggerGroup->addButton(m_manualTrigger);
    // Stored and shown; recording follows BUSY either way.
    connect(m_manualTrigger, &QRadioButton::toggled, this, [this](bool on) { m_audio.trigger = on ? 1 : 0; });
    auto *triggers = new QVBoxLayout;
    triggers->addWidget(m_autoTrigger);
    triggers->addWidget(m_manualTrigger);
    trigger->addLayout(triggers);
    v->addLayout(trigger);
    // The manual audio file: shown and chosen, but recording follows BUSY whatever it holds.
    auto *manualRow = new QHBoxLayout;
    manualRow->addWidget(new QLabel(QStringLiteral("Manual Audio File:"), box));
    auto *manualFile = new QLineEdit(box);
    manualFile->setObjectName(QStringLiteral("manualAudioFile"));
    auto *manualBrowse = new QPushButton(QStringLiteral("Browse"), box);
    manualBrowse->setObjectName(QStringLiteral("manualAudioBrowse"));
    // The chosen name is only shown in the field; it is not stored in any setting or passed to the
    // recorder.
    connect(manualBrowse, &QPushButton::clicked, this, [this, manualFile] {
        if (!m_session.files)
            return;
        ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
        const QString name = m_session.files->saveFile(QStringLiteral("Manual Audio File"), m_vfo.audioPath,
                                                       QStringLiteral("WAV Files|*.wav"));
        if (!name.isEmpty())
            manualFile->setText(name);
    });
    manualRow->addWidget(manualFile, 1);
    manualRow->addWidget(manualBrowse);
    v->addLayout(manualRow);

    auto *delay = new QHBoxLayout;
    delay->addWidget(new QLabel(QStringLiteral("Post busy delay before saving:"), box));
    m_delay = new QSlider(Qt::Horizontal, box);
    m_delay->setObjectName(QStringLiteral("releaseDelay"));
    // The release delay runs from 100 to 1000 ms. The recorder waits this long after BUSY ends
    // before it saves the file.
    m_delay->setRange(100, 1000);
    // Set before the valueChanged connection, so loading the stored value does not call
    // applyRecorderSettings().
    m_delay->setValue(m_audio.delayMs);
    m_delayValue = new QLabel(QStringLiteral("%1 mS").arg(m_audio.delayMs), box);
    connect(m_delay, &QSlider::valueChanged, this, [this](int ms) {
        m_audio.delayMs = ms;
        m_delayValue->setText(QStringLiteral("%1 mS").arg(ms));
        applyRecorderSettings();
    });
    delay->addWidget(m_delay);
    delay->addWidget(m_delayValue);
    v->addLayout(delay);

    auto *path = new QHBoxLayout;
    path->addWidget(new QLabel(QStringLiteral("Path for Audio Files:"), box));
    m_audioPath = new QLineEdit(m_vfo.audioPath, box);
    m_audioPath->setObjectName(QStringLiteral("audioPath"));
    // A typed path takes effect when editing ends, on Enter or loss of focus, not on every
    // keystroke.
    connect(m_audioPath, &QLineEdit::editingFinished, this, [this] {
        m_vfo.audioPath = m_audioPath->text();
        applyRecorderSettings();
    });
    auto *browse = new QPushButton(QStringLiteral("..."), box);
    connect(browse, &QPushButton::clicked, this, [this] {
        if (!m_session.files)
            return;
        ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
        QString folder = m_session.files->chooseFolder(QStringLiteral("Choose a folder:"), m_vfo.audioPath);
        // A cancelled or empty choice falls back to the program folder and is applied, replacing
        // the previous path.
        if (folder.isEmpty())
            folder = m_session.paths.home; // no choice: the program folder
        m_vfo.audioPath = folder;
        m_audioPath->setText(folder);
        applyRecorderSettings();
    });
    path->addWidget(m_audioPath, 1);
    path->addWidget(browse);
    v->addLayout(path);

    // The sound input: the system's default or one the system offers. Kept as a setting.
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(new QLabel(QStringLiteral("Sound input:"), box));
    m_input = new QComboBox(box);
    m_input->setObjectName(QStringLiteral("audioInput"));
    // An empty id stands for the system default; the sample source uses the default input when its
    // id is empty.
    m_input->addItem(QStringLiteral("System default"), QByteArray());
    for (const auto &[id, description] : QtAudioSampleSource::inputs())
        m_input->addItem(description, id);
    const QByteArray stored =
        readRegistryText(m_session.paths, QStringLiteral("audiodevice"), QString()).toUtf8();
    const int storedIndex = m_input->findData(stored);
    // findData() gives -1 for an id that is no longer offered, or for none stored; std::max turns
    // that into 0, the system default.
    m_input->setCurrentIndex(std::max(0, storedIndex));
    // Applied before the signal is connected, so building the list does not write the registry
    // back.
    m_recorder->setInputDevice(m_input->currentData().toByteArray());
    connect(m_input, &QComboBox::currentIndexChanged, this, [this] {
        const QByteArray id = m_input->currentData().toByteArray();
        // The choice is stored at once and passed to the recorder, which saves any open file and
        // reopens its input on the new device.
        writeRegistryText(m_session.paths, QStringLiteral("audiodevice"), QString::fromUtf8(id));
        m_recorder->setInputDevice(id);
    });
    inputRow->addWidget(m_input, 1);
    v->addLayout(inputRow);

    m_recordOut = new QCheckBox(QStringLiteral("Use Record Out parameter"), box);
    m_recordOut->setObjectName(QStringLiteral("useRecordOut"));
    m_recordOut->setChecked(m_vfo.options[8] == 1);
    // Record Out is offered only for model family 1; otherwise the box and its label are hidden.
    const bool family1 = m_poller.state().model.family() == 1;
    auto *recordLabel = new QLabel(QStringLiteral("Record selected memory channels:"), box);
    recordLabel->setVisible(family1);
    m_recordOut->setVisible(family1);
    connect(m_recordOut, &QCheckBox::toggled, this, [this](bool on) {
        m_vfo.options[8] = on ? 1 : 0;
        applyRecorderSettings();
    });
    // Checked again once the model is known. Leaving family 1 unticks the box, which through
    // toggled clears options[8].
    connect(&m_poller, &PanelPoller::modelDetected, this, [this, recordLabel] {
        const bool f1 = m_poller.state().model.family() == 1;
        recordLabel->setVisible(f1);
        m_recordOut->setVisible(f1);
        if (!f1)
            m_recordOut->setChecked(false);
    });
    v->addWidget(recordLabel);
    v->addWidget(m_recordOut);
    v->addStretch();
    return box;
}

// Writes the five boxes into m_vfo.options as 0/1, then builds the log's options from those slots,
// so the stored settings and the log always agree.
void ActivityWidget::applyOptions()
{
    m_vfo.options[1] = m_onlyNew->isChecked() ? 1 : 0;
    m_vfo.options[4] = m_lockTrunk->isChecked() ? 1 : 0;
    m_vfo.options[5] = m_lockSearch->isChecked() ? 1 : 0;
    m_vfo.options[6] = m_resumeTrunk->isChecked() ? 1 : 0;
    m_vfo.options[7] = m_resumeSearch->isChecked() ? 1 : 0;
    ActivityOptions o;
    o.onlyNew = m_vfo.options[1] == 1;
    o.lockoutTrunkSearch = m_vfo.options[4] == 1;
    o.lockoutSearch = m_vfo.options[5] == 1;
    o.resumeTrunkSearch = m_vfo.options[6] == 1;
    o.resumeSearch = m_vfo.options[7] == 1;
    m_log.setOptions(o);
}

void ActivityWidget::applyRecorderSettings()
{
    RecorderSettings r;
    r.quality = m_audio.quality;
    r.releaseDelayMs = m_audio.delayMs;
    r.audioPath = m_vfo.audioPath;
    // Both the tick and a family-1 model are needed, so options[8] left at 1 has no effect on
    // another model.
    r.useRecordOut = m_vfo.options[8] == 1 && m_poller.state().model.family() == 1;
    m_recorder->setSettings(r);
}

// Unticking closes the log file. Ticking opens m_vfo.logFile, asking first if it exists; on Cancel
// or a failed open the box is unticked again.
void ActivityWidget::toggleLogging(bool on)
{
    if (!on) {
        m_log.closeLogFile();
        return;
    }
    auto untick = [this] {
        // Blocking signals keeps the untick from re-entering this method as a toggle to off.
        const QSignalBlocker quiet(m_logToDisk);
        m_logToDisk->setChecked(false);
    };
    // A log of an earlier session is not overwritten unasked: Yes replaces it, No adds to it.
    bool append = false;
    // The question is asked only when the file exists and a prompter is present; without a
    // prompter an existing file is opened with append off.
    if (QFileInfo::exists(m_vfo.logFile) && m_session.prompter) {
        ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
        const Prompter::Button b = m_session.prompter->ask(
            QStringLiteral("Warning"),
            QStringLiteral("The log file %1 already exists.\r\nYes: overwrite it. No: add the new records to it. "
                           "Cancel: do not log.")
                .arg(m_vfo.logFile),
            Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Question);
        if (b == Prompter::Cancel) {
            untick();
            return;
        }
        append = b == Prompter::No;
    }
    QString error;
    // Overwrite when Yes was chosen or the file did not exist; append only on No.
    if (!m_log.openLogFile(m_vfo.logFile, &error, append)) {
        untick();
        tell(QStringLiteral("The log file %1 could not be opened:\r\n%2\r\nLogging is off.").arg(m_vfo.logFile, error));
    }
}

void ActivityWidget::tell(const QString &text)
{
    // Over the panel: the main window may be minimised behind it.
    ScopedDialogOwner owner(m_session.prompter, m_session.files, window());
    // Without a prompter the message is dropped.
    if (m_session.prompter)
        m_session.prompter->message(text);
}

void ActivityWidget::redraw()
{
    // The history must hold at least HistoryRows rows, since h[r] is read for every grid row;
    // value(c) gives an empty string for missing columns.
    const QVector<QStringList> &h = m_log.history();
    for (int r = 0; r < ActivityLog::HistoryRows; ++r)
        for (int c = 0; c < 9; ++c) {
            // Items are created on the first redraw and reused afterwards.
            QTableWidgetItem *item = m_grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r, c, item);
            }
            item->setText(h[r].value(c));
        }
    // The columns keep their widths, but a value never hides behind a narrow one.
    const QFontMetrics metrics = m_grid->fontMetrics();
    for (int c = 0; c < 9; ++c) {
        int needed = 0;
        for (int r = 0; r < ActivityLog::HistoryRows; ++r)
            needed = std::max(needed, metrics.horizontalAdvance(h[r].value(c)));
        // Columns that are empty in every row keep their width.
        if (needed > 0)
            m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), needed + 2 * metrics.averageCharWidth()));
    }
}

void ActivityWidget::copySelection()
{
    // Only the first selected range is copied; any others are ignored.
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange r = ranges.first();
    QStringList lines;
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int c = r.leftColumn(); c <= r.rightColumn(); ++c)
            cells << (m_grid->item(row, c) ? m_grid->item(row, c)->text() : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    // Lines end with a newline, including the last, as a spreadsheet paste expects.
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool ActivityWidget::channelRecordFlag() const
{
    // Only absolute channels 1 to 1000 are looked up; anything outside that range reads as not
    // flagged.
    const int n = parseInt(m_poller.state().channel);
    if (n < 1 || n > 1000)
        return false;
    const int bank = bankOfAbsolute(n);
    // The index within the bank is n minus 100 per bank; for example, a bank of 2 for n = 250
    // gives 50. The flag counts only if the stored text is exactly "1".
    return m_session.image.at(bank, n - bank * 100, Record) == QLatin1String("1");
}

void ActivityWidget::triggerTick()
{
    // Polled rather than signalled, so the recorder also sees time passing for its release delay
    // when nothing changes.
    m_recorder->tick(m_poller.state(), channelRecordFlag());
}

void ActivityWidget::startRecording()
{
    if (m_recorder->isOn() || m_recorder->isDisabled())
        return;
    applyRecorderSettings();
    m_recorder->setOn(true);
    // setOn(true) can fail to open the input; the recorder's disabled signal then runs
    // recordingWentOff() before this line, so the buttons are already set.
    if (m_recorder->isDisabled())
        return; // no input: recordingWentOff() has put everything back
    m_start->hide();
    m_stop->show();
    emit recordingOnChanged(true);
}

void ActivityWidget::stopRecording()
{
    if (!m_recorder->isOn())
        return;
    // Saves any open file and closes the input before the buttons swap back.
    m_recorder->setOn(false);
    m_stop->hide();
    m_start->show();
    emit recordingOnChanged(false);
}

// The input failed: recording is off for the rest of the run, and nothing offers to start it.
void ActivityWidget::recordingWentOff()
{
    // setOn(true) had already recorded "on" before the input failed, so it is turned off here to
    // match.
    m_recorder->setOn(false);
    m_stop->hide();
    m_start->show();
    // Start stays greyed out; nothing in this widget enables it again.
    m_start->setEnabled(false);
    emit recordingOnChanged(false);
}

void ActivityWidget::properties()
{
    // Any file being recorded is saved first, so settings changed afterwards start cleanly with
    // the next file.
    m_recorder->stopAndSave();
    applyRecorderSettings();
    m_input->setFocus();
}

void ActivityWidget::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The timer stops before the save, so no later tick can open a new file after it.
    m_trigger.stop();
    m_log.closeLogFile();
    m_recorder->stopAndSave();
}

} // namespace korvel
