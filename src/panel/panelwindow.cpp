/*
 * Builds and runs the virtual control panel over a PanelPoller that talks to the scanner through
 * the owned LinePort. The constructor loads vfo.ini, audio.ini and the appearance, passes options
 * into the poller's config, builds keys, indicators and tabs, and connects poller signals to
 * refresh, which redraws every widget from the poller's PanelState. Keys, tuning, row toggles and
 * preset searches call into the poller instead of changing the display. start begins polling;
 * shutDown runs once, from the destructor or closeEvent, stopping the poller and saving all three
 * settings stores.
 */
#include "panelwindow.h"

#include "activitywidget.h"
#include "lcdwidget.h"
#include "link/windows/linemonitorwindow.h"
#include "panelstatuswindow.h"
#include "volumeknobwidget.h"

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/memoryimage.h"
#include "core/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace korvel {

namespace {

// Grey for the numbers of inactive bank and list rows.
const QColor Inactive(0x80, 0x80, 0x80);

// A key that also reports the right button.
class PanelKey : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // Set only for keys with a second action; while empty, the right button acts as a normal
    // press.
    std::function<void()> onRightClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The right press is consumed here and never reaches QPushButton, so it emits no clicked
        // signal.
        if (e->button() == Qt::RightButton && onRightClick) {
            onRightClick();
            return;
        }
        QPushButton::mousePressEvent(e);
    }
};

// Lit keys get a yellow stylesheet, unlit ones an empty one; the compare skips reapplying the same
// style on every refresh, and the lit property is set either way.
void setLit(QPushButton *key, bool lit)
{
    const QString style = lit ? QStringLiteral("QPushButton { background-color: #f0c020; color: black; font-weight: bold; }")
                              : QString();
    if (key->styleSheet() != style)
        key->setStyleSheet(style);
    key->setProperty("lit", lit);
}

} // namespace

// One number of an active bank or list row; a double click toggles it.
class ActiveRowLabel : public QLabel
{
public:
    // The toggle runs on a double click only; the label's own look changes only through setActive.
    ActiveRowLabel(const QString &text, std::function<void()> toggle) : QLabel(text), m_toggle(std::move(toggle))
    {
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(22);
        setFrameShape(QFrame::Box);
    }
    // The state is a dynamic property written by setActive, so a label never set reads as
    // inactive.
    bool isActive() const { return property("active").toBool(); }
    void setActive(bool on)
    {
        const QString style = QStringLiteral("QLabel { color: %1; background: black; }")
                                  .arg(on ? QStringLiteral("cyan") : Inactive.name());
        if (styleSheet() != style)
            setStyleSheet(style);
        setProperty("active", on);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { m_toggle(); }

private:
    std::function<void()> m_toggle;
};

PanelWindow::PanelWindow(Session &session, std::unique_ptr<LinePort> port, PanelClock *clock, QWidget *parent,
                         std::unique_ptr<AudioSampleSource> audio)
    : QMainWindow(parent), m_session(session), m_port(std::move(port))
{
    setObjectName(QStringLiteral("lcd2"));
    setWindowTitle(QStringLiteral("KORVEL - Virtual Control"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Settings load first because the poller config takes options 12 and 2 from vfo.ini and the
    // appearance needs the vfo colour flag.
    const Settings &s = session.settings;
    m_vfo = readVfoSettings(session.paths, s.family());
    m_audio = readAudioSettings(session.paths);
    m_look = readPanelAppearance(session.paths, m_vfo.customColors == 1);

    PanelConfig config = panelConfigFrom(s);
    config.keepRetrying = m_vfo.options[12] == 1;
    config.autoResume = m_vfo.options[2] == 1;
    config.versionFile = session.paths.file(QStringLiteral("version.ini"));
    m_poller = std::make_unique<PanelPoller>(*m_port, config, clock, this);
    if (clock)
        m_poller->setManualDriving(true);
    // The poller resolves talk-group tags for a bank through the session's memory image.
    m_poller->setIdTagLookup([this](int bank, const QString &id) { return lookupIdTag(m_session.image, bank, id); });

    auto *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *exit = fileMenu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("actPanelExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *central = new QWidget(this);
    auto *top = new QVBoxLayout(central);
    m_lcd = new LcdWidget(central);
    auto *displayRow = new QHBoxLayout;
    displayRow->addWidget(m_lcd);
    m_optionHelp = new QLabel(QStringLiteral("1 : DIMMER\n2 : SCREEN MASK\n3 : KEY BEEP\n4 : ENTER LOCK\n5 : PC CONTROL\n"
                                             "6 : CLONE\n7 : DATA SKIP\n8 : SQ MODE\n9 : BANK TAG\n0 : P-25 CARD"),
                              central);
    m_optionHelp->setObjectName(QStringLiteral("systemOptionHelp"));
    // The option menu legend stays hidden until refresh sees systemOptionHelp set.
    m_optionHelp->hide();
    displayRow->addWidget(m_optionHelp);
    displayRow->addStretch();
    top->addLayout(displayRow);

    auto *indicators = new QHBoxLayout;
    m_busy = new QLabel(QStringLiteral("BUSY"), central);
    m_busy->setObjectName(QStringLiteral("busyIndicator"));
    m_busy->setAlignment(Qt::AlignCenter);
    m_busy->setMinimumWidth(60);
    m_signal = new QProgressBar(central);
    m_signal->setObjectName(QStringLiteral("signalBar"));
    m_signal->setRange(0, 8);
    m_signal->setTextVisible(false);
    m_signal->setMaximumWidth(120);
    m_step = new QLabel(central);
    m_step->setObjectName(QStringLiteral("stepIndicator"));
    m_modulation = new QLabel(central);
    m_modulation->setObjectName(QStringLiteral("modulationIndicator"));
    m_trunkType = new QLabel(central);
    m_trunkType->setObjectName(QStringLiteral("trunkTypeIndicator"));
    // The tag of the talk-group ID on the display, from the bank's ID list.
    m_idTag = new QLabel(central);
    m_idTag->setObjectName(QStringLiteral("idTagIndicator"));
    for (QLabel *l : {m_step, m_modulation, m_trunkType})
        l->setMinimumWidth(90);
    indicators->addWidget(m_busy);
    indicators->addWidget(m_signal);
    indicators->addWidget(m_step);
    indicators->addWidget(m_modulation);
    indicators->addWidget(m_trunkType);
    indicators->addWidget(m_idTag);
    indicators->addStretch();
    auto *lineMonitor = new QPushButton(QStringLiteral("Line Monitor..."), central);
    lineMonitor->setObjectName(QStringLiteral("lineMonitorButton"));
    lineMonitor->setFocusPolicy(Qt::NoFocus); // keys stay with the panel
    connect(lineMonitor, &QPushButton::clicked, this, [this] { LineMonitorWindow::showFor(m_session, this); });
    indicators->addWidget(lineMonitor);
    top->addLayout(indicators);

    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    top->addWidget(m_status);

    top->addWidget(buildKeys());
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("panelTabs"));
    m_tabs->addTab(buildTuneAndRows(), QStringLiteral("Tune && Banks"));
    m_tabs->addTab(buildPresetSearch(), QStringLiteral("Preset Search"));
    m_tabs->addTab(buildOptions(), QStringLiteral("Options"));
    m_tabs->addTab(buildDisplaySettings(), QStringLiteral("Display"));
    // Without an injected audio source a Qt one is created, so the activity log always receives a
    // source.
    if (!audio)
        audio = std::make_unique<QtAudioSampleSource>();
    // The activity log receives the poller, the vfo and audio settings and the poller's clock; it
    // is built after the other tabs and inserted at index 0 so it opens selected.
    m_activity = new ActivityWidget(session, *m_poller, m_vfo, m_audio, std::move(audio),
                                    m_poller->clock(), this);
    m_tabs->insertTab(0, m_activity, QStringLiteral("Activity Log"));
    m_tabs->setCurrentIndex(0);

    auto *editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction *copy = editMenu->addAction(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("actPanelCopy"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, m_activity, &ActivityWidget::copySelection);
    auto *audioMenu = menuBar()->addMenu(QStringLiteral("Audio Recording"));
    QAction *recordOn = audioMenu->addAction(QStringLiteral("Audio Recording ON"));
    recordOn->setObjectName(QStringLiteral("actAudioRecordingOn"));
    recordOn->setCheckable(true);
    // The checkable entry starts and stops recording; recordingOnChanged keeps its check mark in
    // step when recording changes another way.
    connect(recordOn, &QAction::triggered, this, [this](bool on) {
        if (on)
            m_activity->startRecording();
        else
            m_activity->stopRecording();
    });
    connect(m_activity, &ActivityWidget::recordingOnChanged, recordOn, &QAction::setChecked);
    // Once the sound input has failed, recording stays off for the run: the entry goes grey.
    recordOn->setEnabled(!m_activity->recorder().isDisabled());
    connect(&m_activity->recorder(), &AudioRecorder::disabled, recordOn, [recordOn] { recordOn->setEnabled(false); });
    QAction *properties = audioMenu->addAction(QStringLiteral("Properties"));
    properties->setObjectName(QStringLiteral("actAudioProperties"));
    connect(properties, &QAction::triggered, this, [this] {
        // Switches to the activity tab so it is in view when its properties open.
        m_tabs->setCurrentWidget(m_activity);
        m_activity->properties();
    });
    top->addWidget(m_tabs);
    setCentralWidget(central);

    // A status change and a detected model both redraw the whole panel through refresh; a status
    // text change touches only the status line.
    connect(m_poller.get(), &PanelPoller::statusChanged, this, &PanelWindow::refresh);
    connect(m_poller.get(), &PanelPoller::statusTextChanged, this, [this](const QString &t) { m_status->setText(t); });
    connect(m_poller.get(), &PanelPoller::modelDetected, this, &PanelWindow::refresh);
    connect(m_poller.get(), &PanelPoller::message, this, [this](const QString &text) {
        // Over the panel: the main window may be minimised behind it.
        ScopedDialogOwner owner(m_session.prompter, m_session.files, this);
        if (m_session.prompter)
            m_session.prompter->message(text);
    });

    // Created without a parent, so it is a separate top-level window owned by the unique_ptr.
    m_statusWindow = std::make_unique<PanelStatusWindow>();
    // A place the user dragged it to is its place from then on (and in vfo.ini).
    connect(m_statusWindow.get(), &PanelStatusWindow::dragged, this, [this] { m_vfo.statusCustom = 1; });
    // Hides the status window first, recording its place, then brings the panel back to the front.
    connect(m_statusWindow.get(), &PanelStatusWindow::restoreRequested, this, [this] {
        closeStatusWindow();
        showNormal();
        raise();
        activateWindow();
    });

    // placeWindow sizes from sizeHint, so it comes last, after every widget exists and shows its
    // first state.
    applyAppearance();
    refresh();
    // qview 1 keeps the panel above other windows.
    if (s.qview == 1)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    placeWindow();
}

PanelWindow::~PanelWindow()
{
    // Stops and saves through shutDown; after a close event this does nothing more, since shutDown
    // runs once.
    shutDown();
}

QWidget *PanelWindow::buildKeys()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);

    auto *modeBox = new QGroupBox(box);
    m_modeGrid = new QGridLayout(modeBox);
    // Mode keys fill a four-column grid in index order: key 6 goes to row 1, column 2.
    for (int i = 0; i < ModeKeyCount; ++i) {
        auto *k = new PanelKey(modeBox);
        k->setObjectName(QStringLiteral("modeKey%1").arg(i));
        k->setMinimumWidth(86);
        connect(k, &QPushButton::clicked, this, [this, i] { m_poller->pressModeKey(i); });
        // The lockout key's right button sends the same key with the second argument true.
        if (i == KeyLockOut)
            k->onRightClick = [this] { m_poller->pressModeKey(KeyLockOut, true); };
        m_modeKeys[i] = k;
        m_modeGrid->addWidget(k, i / 4, i % 4);
    }
    row->addWidget(modeBox);

    auto *padBox = new QGroupBox(box);
    auto *pad = new QGridLayout(padBox);
    static const char *const captions[KeypadCount] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "E", "."};
    // Row and column for each key index: 1..9 fill the top three rows, 0 sits at row 3 column 1
    // between the point key at column 0 and E at column 2.
    static const int places[KeypadCount][2] = {{3, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
                                               {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {3, 0}};
    for (int i = 0; i < KeypadCount; ++i) {
        auto *k = new QPushButton(QString::fromLatin1(captions[i]), padBox);
        k->setObjectName(QStringLiteral("keypad%1").arg(i));
        k->setMinimumWidth(44);
        // Ctrl + the key drives the keypad from the keyboard.
        const QKeySequence shortcut = i <= 9 ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i))
                                      : i == 10 ? QKeySequence(Qt::CTRL | Qt::Key_E)
                                                : QKeySequence(Qt::CTRL | Qt::Key_Period);
        auto *sc = new QShortcut(shortcut, this);
        // The shortcut clicks the button, so keyboard use goes through the same clicked connection
        // and reaches the poller once.
        connect(sc, &QShortcut::activated, k, &QPushButton::click);
        k->setToolTip(shortcut.toString(QKeySequence::NativeText));
        // Caption turns white while the key is held and black on release.
        connect(k, &QPushButton::pressed, this, [k] { k->setStyleSheet(QStringLiteral("color: white;")); });
        connect(k, &QPushButton::released, this, [k] { k->setStyleSheet(QStringLiteral("color: black;")); });
        connect(k, &QPushButton::clicked, this, [this, i] { m_poller->pressKeypad(i); });
        m_keypad[i] = k;
        pad->addWidget(k, places[i][0], places[i][1]);
    }
    row->addWidget(padBox);

    auto *fnBox = new QGroupBox(box);
    auto *fn = new QGridLayout(fnBox);
    for (int i = 0; i < FunctionKeyCount; ++i) {
        // FnBusy gets no button, so its slot in m_functionKeys is never filled here; applyLayout
        // skips empty slots.
        if (i == FnBusy)
            continue;
        auto *k = new PanelKey(fnBox);
        k->setObjectName(QStringLiteral("functionKey%1").arg(i));
        // Function keys act when the button goes down.
        connect(k, &QPushButton::pressed, this, [this, i, k] {
            k->setStyleSheet(QStringLiteral("color: white;"));
            m_poller->pressFunctionKey(i);
        });
        connect(k, &QPushButton::released, this, [k] { k->setStyleSheet(QStringLiteral("color: black;")); });
        if (i == FnPri)
            k->onRightClick = [this] { m_poller->pressFunctionKey(FnPri, true); };
        m_functionKeys[i] = k;
        // Five function keys per row; the volume knob takes column 5 across two rows.
        fn->addWidget(k, i / 5, i % 5);
    }
    m_volume = new VolumeKnobWidget(fnBox);
    connect(m_volume, &VolumeKnobWidget::volumeDown, this, [this] { m_poller->pressFunctionKey(FnVDown); });
    connect(m_volume, &VolumeKnobWidget::volumeUp, this, [this] { m_poller->pressFunctionKey(FnVUp); });
    // Knob turns reuse the volume key codes and a double click sends the FnChFreq key.
    connect(m_volume, &VolumeKnobWidget::doubleClicked, this, [this] { m_poller->pressFunctionKey(FnChFreq); });
    fn->addWidget(m_volume, 0, 5, 2, 1);
    row->addWidget(fnBox);
    return box;
}

QWidget *PanelWindow::buildTuneAndRows()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *tuneRow = new QHBoxLayout;
    tuneRow->addWidget(new QLabel(QStringLiteral("Direct Tune:"), w));
    m_tuneBox = new QLineEdit(QStringLiteral("0400.0000"), w);
    m_tuneBox->setObjectName(QStringLiteral("directTune"));
    // Only digits, points and minus signs get through; the poller's tune decides what the text
    // means.
    m_tuneBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), m_tuneBox));
    m_tuneBox->setMaximumWidth(120);
    connect(m_tuneBox, &QLineEdit::returnPressed, this, &PanelWindow::tune);
    auto *tuneButton = new QPushButton(QStringLiteral("Tune"), w);
    tuneButton->setObjectName(QStringLiteral("tuneButton"));
    connect(tuneButton, &QPushButton::clicked, this, &PanelWindow::tune);
    tuneRow->addWidget(m_tuneBox);
    tuneRow->addWidget(tuneButton);
    tuneRow->addStretch();
    v->addLayout(tuneRow);

    auto *columns = new QHBoxLayout;
    auto *rowsBox = new QVBoxLayout;
    columns->addLayout(rowsBox, 1);
    columns->addWidget(buildTrunkLists(w));
    v->addLayout(columns);
    static const char *const titles[3] = {"Active Scanbanks (use double click to toggle):",
                                          "Active Searchbanks (use double click to toggle):",
                                          "Active Scanlists (use double click to toggle):"};
    static const char *const names[3] = {"scanBank", "searchBank", "scanList"};
    for (int g = 0; g < 3; ++g) {
        rowsBox->addWidget(new QLabel(QString::fromLatin1(titles[g]), w));
        auto *row = new QHBoxLayout;
        for (int n = 1; n <= 10; ++n) {
            // A double click asks the poller to toggle; the label's colour changes only when a
            // later refresh reports the new state.
            auto *l = new ActiveRowLabel(QString::number(n), [this, g, n] { toggleActiveNumber(g, n); });
            l->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names[g])).arg(n));
            // Numbers 1..10 are stored at indices 0..9, matching the flag arrays refresh reads.
            m_rows[g][n - 1] = l;
            row->addWidget(l);
        }
        row->addStretch();
        rowsBox->addLayout(row);
    }
    rowsBox->addStretch();
    return w;
}

QWidget *PanelWindow::buildTrunkLists(QWidget *parent)
{
    // The trunk ID lists of banks 1..10. The scanner offers no command for them: a double
    // click only marks a number for the user's own reference.
    auto *box = new QGroupBox(QStringLiteral("Trunk Lists:"), parent);
    box->setObjectName(QStringLiteral("trunkLists"));
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(1);
    for (int bank = 1; bank <= 10; ++bank) {
        auto *caption = new QLabel(QStringLiteral("Bank %1").arg(bank), box);
        grid->addWidget(caption, bank - 1, 0);
        for (int n = 1; n <= 10; ++n) {
            // These labels toggle themselves directly and start active, with no call to the
            // poller.
            auto *l = new ActiveRowLabel(QString::number(n), [this, bank, n] {
                ActiveRowLabel *self = m_trunkLists[bank - 1][n - 1];
                self->setActive(!self->isActive());
            });
            l->setObjectName(QStringLiteral("trunkList%1_%2").arg(bank).arg(n));
            l->setActive(true);
            m_trunkLists[bank - 1][n - 1] = l;
            grid->addWidget(l, bank - 1, n);
        }
    }
    return box;
}

QWidget *PanelWindow::buildPresetSearch()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->addWidget(new QLabel(QStringLiteral("Search presets (double click to search the range with search bank 10):"), w));
    m_presetGrid = new QTableWidget(MaxSearchPresets, 5, w);
    m_presetGrid->setObjectName(QStringLiteral("presetGrid"));
    m_presetGrid->setHorizontalHeaderLabels({QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Mode"),
                                             QStringLiteral("Step"), QStringLiteral("Tag")});
    m_presetGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_presetGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_presetGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList numbers;
    for (int r = 1; r <= MaxSearchPresets; ++r)
        numbers << QString::number(r);
    m_presetGrid->setVerticalHeaderLabels(numbers);
    // Twip sizes become pixels by integer division by TwipsPerPixel.
    m_presetGrid->verticalHeader()->setMinimumWidth(500 / TwipsPerPixel);
    m_presetGrid->verticalHeader()->setDefaultSectionSize(m_presetGrid->fontMetrics().height() + 4);
    const int widths[5] = {1200, 1200, 600, 600, 3300};
    for (int c = 0; c < 5; ++c)
        m_presetGrid->setColumnWidth(c, widths[c] / TwipsPerPixel);
    m_presetGrid->horizontalHeader()->setStretchLastSection(true);

    m_presets = readSearchPresets(m_session.paths);
    // Only the first MaxSearchPresets entries show; an empty preset leaves its row blank, and
    // startPresetSearch refuses it.
    for (int r = 0; r < m_presets.size() && r < MaxSearchPresets; ++r) {
        const SearchPreset &p = m_presets[r];
        if (p.isEmpty())
            continue;
        const QString cells[5] = {p.start, p.end, p.mode, p.step, p.tag};
        for (int c = 0; c < 5; ++c)
            m_presetGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Grid rows are 0-based and preset numbers 1-based, hence row + 1.
    connect(m_presetGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { startPresetSearch(row + 1); });
    // Enter on a row does the same from the keyboard.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Scoped to the grid widget, so Enter acts only while the grid has focus.
        auto *enter = new QShortcut(QKeySequence(key), m_presetGrid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            if (m_presetGrid->currentRow() >= 0)
                startPresetSearch(m_presetGrid->currentRow() + 1);
        });
    }
    v->addWidget(m_presetGrid);
    return w;
}

bool PanelWindow::startPresetSearch(int row)
{
    // Returns false and sends nothing for a row outside 1..size or an empty preset: row 0 or a row
    // past the list gives false.
    if (row < 1 || row > m_presets.size() || m_presets[row - 1].isEmpty())
        return false;
    m_poller->startPresetSearch(m_presets[row - 1]);
    return true;
}

QWidget *PanelWindow::buildOptions()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *resume = new QHBoxLayout;
    m_autoResume = new QCheckBox(QStringLiteral("Auto Resume after:"), w);
    m_autoResume->setObjectName(QStringLiteral("autoResume"));
    m_autoResume->setChecked(m_vfo.options[2] == 1);
    m_autoResumeDelay = new QComboBox(w);
    m_autoResumeDelay->setObjectName(QStringLiteral("autoResumeDelay"));
    for (int sec : {1, 2, 5, 10, 60})
        m_autoResumeDelay->addItem(QString::number(sec), sec);
    // Index 2 selects 5 seconds as the starting delay.
    m_autoResumeDelay->setCurrentIndex(2);
    // Both the box and the delay push the pair to the poller and keep option2 in the vfo settings
    // for shut-down; the delay itself is not written to vfo.ini.
    auto applyResume = [this] {
        m_vfo.options[2] = m_autoResume->isChecked() ? 1 : 0;
        m_poller->setAutoResume(m_autoResume->isChecked(), m_autoResumeDelay->currentData().toInt());
    };
    connect(m_autoResume, &QCheckBox::toggled, this, applyResume);
    connect(m_autoResumeDelay, &QComboBox::currentIndexChanged, this, applyResume);
    resume->addWidget(m_autoResume);
    resume->addWidget(m_autoResumeDelay);
    resume->addWidget(new QLabel(QStringLiteral("seconds"), w));
    resume->addStretch();
    v->addLayout(resume);
    m_keepRetrying = new QCheckBox(QStringLiteral("Keep retrying when the scanner does not answer"), w);
    m_keepRetrying->setObjectName(QStringLiteral("keepRetrying"));
    m_keepRetrying->setChecked(m_vfo.options[12] == 1);
    // option12 mirrors this box and reaches vfo.ini at shut-down.
    connect(m_keepRetrying, &QCheckBox::toggled, this, [this](bool on) {
        m_vfo.options[12] = on ? 1 : 0;
        m_poller->setKeepRetrying(on);
    });
    v->addWidget(m_keepRetrying);
    v->addStretch();
    return w;
}

QWidget *PanelWindow::buildDisplaySettings()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    m_customLook = new QCheckBox(QStringLiteral("Use custom settings"), w);
    m_customLook->setObjectName(QStringLiteral("customSettings"));
    m_customLook->setChecked(m_look.custom);
    m_fontName = new QComboBox(w);
    m_fontName->setObjectName(QStringLiteral("fontName"));
    m_fontName->addItems(QFontDatabase::families());
    // A stored font missing from the installed families is added so the box can show it.
    if (m_fontName->findText(m_look.fontName) < 0)
        m_fontName->addItem(m_look.fontName);
    m_fontName->setCurrentText(m_look.fontName);
    m_fontSize = new QComboBox(w);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    for (int size : {8, 10, 12, 18, 20, 24})
        m_fontSize->addItem(QString::number(size), size);
    // A stored size not in the list matches no entry and leaves the first one, 8, shown.
    m_fontSize->setCurrentText(QString::number(m_look.fontSize));
    m_fontBold = new QCheckBox(QStringLiteral("Bold"), w);
    m_fontBold->setObjectName(QStringLiteral("fontBold"));
    m_fontBold->setChecked(m_look.bold);
    // Font controls are enabled only while custom settings are on; the colour buttons stay
    // enabled.
    auto enable = [this] {
        const bool on = m_customLook->isChecked();
        m_fontName->setEnabled(on);
        m_fontSize->setEnabled(on);
        m_fontBold->setEnabled(on);
    };
    enable();
    // The toggle changes both the appearance flag and the vfo colour flag, which
    // readPanelAppearance gets back from vfo.ini on the next start.
    connect(m_customLook, &QCheckBox::toggled, this, [this, enable](bool on) {
        m_look.custom = on;
        m_vfo.customColors = on ? 1 : 0;
        enable();
        applyAppearance();
    });
    connect(m_fontName, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        m_look.fontName = t;
        applyAppearance();
    });
    connect(m_fontSize, &QComboBox::currentIndexChanged, this, [this] {
        // Clamped to 8..24, the same range readPanelAppearance applies.
        m_look.fontSize = std::clamp(m_fontSize->currentData().toInt(), 8, 24);
        applyAppearance();
    });
    connect(m_fontBold, &QCheckBox::toggled, this, [this](bool on) {
        m_look.bold = on;
        applyAppearance();
    });
    g->addWidget(m_customLook, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Font:"), w), 1, 0);
    g->addWidget(m_fontName, 1, 1);
    g->addWidget(m_fontSize, 1, 2);
    g->addWidget(m_fontBold, 1, 3);
    struct ColourButton
    {
        const char *caption;
        // Pointer to the PanelAppearance member the button edits.
        QColor PanelAppearance::*colour;
    };
    const ColourButton buttons[] = {{"Text ForeColor", &PanelAppearance::foreground},
                                    {"Text BackColor", &PanelAppearance::background},
                                    {"Display Back", &PanelAppearance::panel}};
    int col = 0;
    for (const ColourButton &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), w);
        const auto member = b.colour;
        connect(button, &QPushButton::clicked, this, [this, member, caption = QString::fromLatin1(b.caption)] {
            // A cancelled dialog returns an invalid colour and leaves the member as it was; a
            // chosen colour is only stored and shows after Apply or another change that calls
            // applyAppearance.
            const QColor c = QColorDialog::getColor(m_look.*member, this, caption);
            if (c.isValid())
                m_look.*member = c;
        });
        g->addWidget(button, 2, col++);
    }
    auto *defaults = new QPushButton(QStringLiteral("Default"), w);
    // Resets the three colours but keeps the font and the custom flag.
    connect(defaults, &QPushButton::clicked, this, [this] {
        const PanelAppearance d;
        m_look.foreground = d.foreground;
        m_look.background = d.background;
        m_look.panel = d.panel;
        applyAppearance();
    });
    auto *apply = new QPushButton(QStringLiteral("Apply"), w);
    apply->setObjectName(QStringLiteral("applyColours"));
    connect(apply, &QPushButton::clicked, this, &PanelWindow::applyAppearance);
    g->addWidget(defaults, 3, 0);
    g->addWidget(apply, 3, 1);
    g->setRowStretch(4, 1);
    return w;
}

void PanelWindow::applyAppearance()
{
    // The LCD gets the full appearance with its custom flag; the status line, status window and
    // panel background use the effective values.
    m_lcd->setAppearance(m_look);
    const PanelAppearance e = m_look.effective();
    const QString colours = QStringLiteral("color: %1; background: %2;").arg(e.foreground.name(), e.background.name());
    m_status->setStyleSheet(colours);
    if (m_statusWindow)
        m_statusWindow->setColours(e.foreground, e.background);
    // The central widget's stylesheet is cleared and the panel colour set through the window
    // palette instead.
    centralWidget()->setStyleSheet(QString());
    QPalette p = palette();
    p.setColor(QPalette::Window, e.panel);
    setPalette(p);
    // refresh rebuilds the BUSY and signal bar styles from the new colours.
    refresh();
}

void PanelWindow::placeWindow()
{
    resize(sizeHint());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // vpos 1 uses the stored place in twips; otherwise the window is centred on the available
    // screen area.
    if (m_session.settings.vpos == 1) {
        move(m_vfo.left / TwipsPerPixel, m_vfo.top / TwipsPerPixel);
        // A stored height is used only up to 8700 twips and only to make the window taller than
        // its preferred height.
        if (m_vfo.height <= 8700)
            resize(width(), std::max(height(), m_vfo.height / TwipsPerPixel));
    } else {
        move(avail.center() - rect().center());
    }
}

void PanelWindow::start()
{
    m_session.panelRunning = true;
    // Sent again here because the checkbox and delay got their starting values before their change
    // signals were connected.
    m_poller->setAutoResume(m_autoResume->isChecked(), m_autoResumeDelay->currentData().toInt());
    m_poller->start();
}

void PanelWindow::tune()
{
    // The poller returns its normalised form of the typed text.
    const QString normalised = m_poller->tune(m_tuneBox->text());
    // Only a well-formed frequency is written back; anything else stays as typed to be mended.
    static const QRegularExpression wellFormed(QStringLiteral("^[0-9]{4}\\.[0-9]{4}$"));
    if (wellFormed.match(normalised).hasMatch())
        m_tuneBox->setText(normalised);
}

void PanelWindow::toggleActiveNumber(int group, int number)
{
    // Groups 0, 1 and 2 are the scan bank, search bank and scan list rows, in build order.
    m_poller->toggleActive(group == 0 ? ActiveGroup::ScanBanks : group == 1 ? ActiveGroup::SearchBanks
                                                                            : ActiveGroup::ScanLists,
                           number);
}

void PanelWindow::applyLayout(const KeyLayout &k)
{
    // Captions, visibility and lit state of every mode key come from the layout on each refresh.
    for (int i = 0; i < ModeKeyCount; ++i) {
        m_modeKeys[i]->setText(k.modeCaption[i]);
        m_modeKeys[i]->setVisible(k.modeVisible[i]);
        setLit(m_modeKeys[i], k.modeLit[i]);
    }
    // The grid changes only when the flag flips; the two keys then swap cells, so with the flag
    // set MANUAL sits at row KeyTrunk / 4, column KeyTrunk % 4 and TRUNK takes MANUAL's cell.
    if (k.manualAtTrunkPlace != m_manualAtTrunk) {
        // In a menu EXIT MENU takes the TRUNK key's place.
        m_manualAtTrunk = k.manualAtTrunkPlace;
        m_modeGrid->removeWidget(m_modeKeys[KeyManual]);
        m_modeGrid->removeWidget(m_modeKeys[KeyTrunk]);
        m_modeGrid->addWidget(m_modeKeys[KeyManual], m_manualAtTrunk ? KeyTrunk / 4 : KeyManual / 4,
                              m_manualAtTrunk ? KeyTrunk % 4 : KeyManual % 4);
        m_modeGrid->addWidget(m_modeKeys[KeyTrunk], m_manualAtTrunk ? KeyManual / 4 : KeyTrunk / 4,
                              m_manualAtTrunk ? KeyManual % 4 : KeyTrunk % 4);
    }
    for (int i = 0; i < FunctionKeyCount; ++i) {
        if (!m_functionKeys[i])
            continue;
        m_functionKeys[i]->setText(k.functionCaption[i]);
        m_functionKeys[i]->setVisible(k.functionVisible[i]);
    }
    // Index 11 is the point key, whose caption comes from the layout.
    m_keypad[11]->setText(k.keypadPointCaption);
    m_volume->setVisible(k.volumeKnob);
}

void PanelWindow::refresh()
{
    const PanelState &s = m_poller->state();
    m_lcd->setLines(s.lines);
    if (m_statusWindow) {
        m_statusWindow->setLines(s.lines);
        m_statusWindow->setBusy(s.busy);
    }
    // BUSY and the signal bar in the display's colours: lit in the text colour, dark in a
    // colour halfway to the background.
    const PanelAppearance e = m_look.effective();
    // Each channel is a quarter foreground plus three quarters background: cyan on black gives (0,
    // 63, 63), #003f3f.
    const QColor dim = QColor::fromRgb((e.foreground.red() + e.background.red() * 3) / 4,
                                       (e.foreground.green() + e.background.green() * 3) / 4,
                                       (e.foreground.blue() + e.background.blue() * 3) / 4);
    const QString busyStyle = s.busy ? QStringLiteral("color: %1; background: %2; font-weight: bold;")
                                           .arg(e.foreground.name(), e.background.name())
                                     : QStringLiteral("color: %1; background: %2;").arg(dim.name(), e.background.name());
    if (m_busy->styleSheet() != busyStyle)
        m_busy->setStyleSheet(busyStyle);
    const QString signalStyle =
        QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; } QProgressBar::chunk { background: %3; }")
            .arg(e.background.name(), dim.name(), e.foreground.name());
    if (m_signal->styleSheet() != signalStyle)
        m_signal->setStyleSheet(signalStyle);
    m_busy->setProperty("busy", s.busy);
    // The bar shows segments only while busy; when idle it reads 0 whatever the last signal.
    m_signal->setValue(s.busy ? s.signalSegments() : 0);
    m_step->setText(s.step.isEmpty() ? QString() : QStringLiteral("STEP: %1").arg(s.step));
    m_modulation->setText(s.modulation);
    m_trunkType->setText(s.trunkTypeText.isEmpty() ? QString() : QStringLiteral("TRUNK: ") + s.trunkTypeText);
    // The tag shows only when the ID is on the display, valid and not blank after trimming.
    const bool idTag = s.idShown && s.idValid && !s.idTag.trimmed().isEmpty();
    m_idTag->setText(idTag ? QStringLiteral("ID TAG: ") + s.idTag.trimmed() : QString());
    m_optionHelp->setVisible(s.systemOptionHelp);
    if (m_status->text() != s.statusText)
        m_status->setText(s.statusText);
    // keyLayout derives key captions and visibility from the state.
    applyLayout(keyLayout(s));
    // Pointers keep the three flag arrays in the same group order as m_rows.
    const std::array<const std::array<bool, 10> *, 3> flags{&s.scanBanks, &s.searchBanks, &s.scanLists};
    for (int g = 0; g < 3; ++g)
        for (int n = 0; n < 10; ++n)
            m_rows[g][n]->setActive((*flags[g])[n]);
}

void PanelWindow::shutDown()
{
    // Runs once: the destructor and closeEvent both call it.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The poller stops before anything is saved; the status window closes next so its current
    // place is in m_vfo when vfo.ini is written.
    m_poller->close();
    closeStatusWindow();
    if (m_activity)
        m_activity->finish();
    const QRect g = geometry();
    m_vfo.left = g.left() * TwipsPerPixel;
    m_vfo.top = g.top() * TwipsPerPixel;
    // Geometry is converted to twips, with the height capped at 8700.
    m_vfo.height = std::min(8700, g.height() * TwipsPerPixel);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect r = screen->geometry();
        // A left or top beyond the screen size in twips resets to half of it.
        if (m_vfo.left > r.width() * TwipsPerPixel)
            m_vfo.left = r.width() * TwipsPerPixel / 2;
        if (m_vfo.top > r.height() * TwipsPerPixel)
            m_vfo.top = r.height() * TwipsPerPixel / 2;
    }
    // A height under 500 twips is saved as 1000.
    if (m_vfo.height < 500)
        m_vfo.height = 1000;
    // All three stores are written on every shut-down, whether or not anything changed.
    writePanelAppearance(m_session.paths, m_look);
    writeAudioSettings(m_session.paths, m_audio);
    writeVfoSettings(m_session.paths, m_vfo);
    m_session.panelRunning = false;
}

void PanelWindow::showStatusWindow()
{
    // Nothing opens after shut-down or while already shown; lines and busy state are copied first
    // so the window opens current.
    if (m_shutDown || m_statusWindow->isVisible())
        return;
    m_statusWindow->setLines(m_poller->state().lines);
    m_statusWindow->setBusy(m_poller->state().busy);
    m_statusWindow->placeAt(m_vfo.statusLeft, m_vfo.statusTop, m_vfo.statusCustom);
    m_statusWindow->show();
}

void PanelWindow::closeStatusWindow()
{
    if (!m_statusWindow || !m_statusWindow->isVisible())
        return;
    const QPoint at = m_statusWindow->pos();
    // Negative positions are saved as 0, which placeAt then treats as no stored place on that
    // axis.
    m_vfo.statusLeft = std::max(0, at.x()) * TwipsPerPixel;
    m_vfo.statusTop = std::max(0, at.y()) * TwipsPerPixel;
    m_statusWindow->hide();
}

void PanelWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Minimising shows the status window only when vcstat is 1; any other window state change
        // hides it and records its place.
        if (isMinimized()) {
            if (m_session.settings.vcstat == 1)
                showStatusWindow();
        } else {
            closeStatusWindow();
        }
    }
    QMainWindow::changeEvent(event);
}

void PanelWindow::closeEvent(QCloseEvent *event)
{
    shutDown();
    // The close is always accepted once saving is done, then closed is emitted.
    event->accept();
    emit closed();
}

} // namespace korvel
