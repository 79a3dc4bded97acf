/*
 * Builds the main window and answers the EditorServices calls that dialogs and feature modules
 * make. The constructor lays out the editor strip, the memory grid and one tab per bank, and adds
 * the status-bar panels. It then creates the actions, toolbars and popup menu, connects the grid
 * and strip signals, and hands the actions to the feature modules. m_texts holds the shown bank's
 * cells and is shared by m_model for display and m_editor for editing, so bank switches go through
 * setCurrentBank. m_settingUp stays true until the constructor's last line, which keeps cell
 * listeners and family rebuilds quiet during set-up.
 */
#include "mainwindow.h"

#include "editor/table/editorstrip.h"
#include "featurewiring.h"
#include "editor/table/memorygrid.h"

#include "core/columns.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/twips.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvel {

namespace {

// "Courier New" when installed, else "Lucida Console", else the system's fixed font.
QFont tagFont()
{
    // The two names are checked in order, so Courier New wins when both families are installed.
    const QStringList families = QFontDatabase::families();
    for (const QString &name : {QStringLiteral("Courier New"), QStringLiteral("Lucida Console")})
        if (families.contains(name))
            return QFont(name);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// Returns a padded text per field; applyDefaultColumnWidths measures its pixel width in the grid
// font and uses that as the column's default width. The padding and the W letters make the column
// wider than the caption alone would. Any field not listed gets two spaces, which gives a narrow
// column.
QString sampleText(Field field)
{
    switch (field) {
    case Frequency:
        return QStringLiteral(" Frequency     ");
    case Tag:
        return QStringLiteral(" CommentsWWWWWWWWWWW  ");
    case Trunk:
        return QStringLiteral("  Trunk  ");
    case DelayTime:
        return QStringLiteral("  Delay Time  ");
    case Record:
        return QStringLiteral("  Record  ");
    case Beep:
        return QStringLiteral("  Beep Alert  ");
    case PlDpl:
        return QStringLiteral("  PL/DPL  ");
    case Lockout:
        return QStringLiteral("  Lock Out  ");
    case Attenuator:
        return QStringLiteral("  Attenuator  ");
    case Mode:
        return QStringLiteral("  ModeW  ");
    case Step:
        return QStringLiteral("  StepW  ");
    default:
        return QStringLiteral("  ");
    }
}

} // namespace

// Members are built in declaration order, so m_texts exists before m_model and m_editor, which are
// given it here. m_grid, m_strip and the panels are still null until the body creates them.
MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_model(m_texts), m_editor(session, m_texts),
      m_documents(session, *this)
{
    setObjectName(QStringLiteral("memtab"));
    setWindowTitle(QStringLiteral("Korvel for Uniden BC250/785/296/796/3300"));
    m_model.setFixedFont(tagFont());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new EditorStrip(session, m_editor, central);
    m_grid = new MemoryGrid(m_editor, m_model, central);
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("bankTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    // Adds DummyBank + 1 tabs, one per bank including the dummy bank, so a tab index equals a bank
    // number. The captions stay empty until refreshBankCaptions runs at the end of the
    // constructor.
    for (int b = 0; b <= DummyBank; ++b)
        m_tabs->addTab(QString());
    layout->addWidget(m_strip);
    // Stretch 1 gives the grid all the height the strip and the tab bar leave over.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_tabs);
    setCentralWidget(central);

    m_modelPanel = new QLabel(this);
    m_modelPanel->setObjectName(QStringLiteral("panel1"));
    m_bankStatus = new QLabel(this);
    m_bankStatus->setObjectName(QStringLiteral("panel2"));
    m_bankStatus->setFont(tagFont());
    m_documentPanel = new QLabel(this);
    m_documentPanel->setObjectName(QStringLiteral("panel3"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    // The bar takes a percentage and stays hidden until setProgress receives a value of 0 or more.
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(200);
    m_progress->setVisible(false);
    statusBar()->addWidget(m_modelPanel);
    statusBar()->addWidget(m_bankStatus);
    // Stretch 1 lets the document name take the spare width, while the progress bar stays at the
    // permanent right-hand end.
    statusBar()->addWidget(m_documentPanel, 1);
    statusBar()->addPermanentWidget(m_progress);

    // createToolbars and createGridPopupMenu look their entries up in m_actions and silently skip
    // names they cannot find, so createActions must run first.
    createActions();
    createToolbars();
    createGridPopupMenu();

    // Editor notices appear as a transient status-bar message for 6 seconds.
    m_editor.notify = [this](const QString &text) { statusBar()->showMessage(text, 6000); };
    connect(m_grid, &MemoryGrid::cellChanged, this, &MainWindow::cellChanged);
    // An edit typed into the grid becomes an undo step of its own (gridEdited), and then the
    // easy-tag list, the strip and the caption catch up.
    connect(m_grid, &MemoryGrid::edited, this, [this] {
        gridEdited();
        m_strip->refreshEasyTags();
        m_strip->follow();
        updateCaption();
    });
    // The shift commands apply the reverse-shift option themselves, for the menu and the keys.
    connect(m_grid, &MemoryGrid::shiftChannelRequested, this, [this](bool down) {
        // Triggering the action also runs beginCommand, which addMenuAction connected first, so a
        // shift from the grid's keys gets the same undo step as a shift from the menu.
        action(down ? QStringLiteral("actShiftChannelDown") : QStringLiteral("actShiftChannelUp"))->trigger();
    });
    connect(m_strip, &EditorStrip::wrote, this, [this](bool nextRow) {
        gridEdited();
        // With nextRow set, the grid moves on after the write, so entering values one after
        // another fills consecutive channels.
        if (nextRow)
            m_grid->moveToRow(m_editor.currentRow() + 2);
        // Typing goes on in the text boxes (one frequency after the other); a list or button
        // choice hands the keys back to the grid.
        if (!m_strip->textBox()->hasFocus() && !m_strip->commentBox()->hasFocus())
            m_grid->setFocus();
        m_strip->refreshEasyTags();
        m_strip->follow();
        updateCaption();
    });
    // Any way the tab changes (click, wheel, arrow keys) switches the bank, so the tabs never
    // show another bank than the grid.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when it has no current tab. The inequality also ignores the signal
        // that setCurrentBank raises itself when it sets the tab index.
        if (index >= 0 && index != m_session.currentBank)
            setCurrentBank(index);
    });
    // Mouse tracking delivers MouseMove events to eventFilter even with no button pressed.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);

    connectOwnCommands();
    // wireFeatures gives the placeholder to every action that is not in m_claimed at that moment,
    // so it has to come after the other connections.
    wireFeatures();

    // The tick runs once a minute and passes m_backupMinutes to automaticBackupTick, which decides
    // whether a backup is due.
    m_backupTimer.setInterval(60000);
    connect(&m_backupTimer, &QTimer::timeout, this,
            [this] { automaticBackupTick(m_session, *this, m_backupMinutes); });
    m_backupTimer.start();

    rebuildGridForFamily();
    refreshBankCaptions();
    refreshModelCaption();
    m_strip->setHelpBarVisible(m_session.settings.helpbar == 1);
    toggleToolbars(m_session.settings.toolbar == 1);
    m_grid->setFocus();
    // The first commit writes the cells in the grid's form, and the undo reset that follows takes
    // that committed image as its base, so the set-up itself can never be undone.
    commitGrid();
    m_session.undo.reset(m_session.image);
    refreshUndoActions();
    m_settingUp = false;
}

MainWindow::~MainWindow() = default;

// QHash::value returns null for a name that was never added.
QAction *MainWindow::action(const QString &objectName) const
{
    return m_actions.value(objectName);
}

void MainWindow::wireFeatures()
{
    // The three function members start empty and are filled just below, before any feature sees
    // the context.
    MainContext ctx{m_session, *this, this, {}, {}, {}};
    ctx.action = [this](const QString &name) {
        QAction *a = action(name);
        // Q_ASSERT_X only checks in debug builds; in a release build a wrong name comes back as
        // null.
        Q_ASSERT_X(a, "MainContext::action", qPrintable(name));
        return a;
    };
    // Listeners are kept in the order they register, and cellChanged calls them in that order.
    ctx.onCurrentCellChanged = [this](std::function<void(int, int)> f) { m_cellListeners << std::move(f); };
    ctx.claim = [this](QAction *a) { m_claimed.insert(a); };
    wireAllFeatures(ctx);
    for (QAction *a : m_actions) {
        if (!m_claimed.contains(a))
            connect(a, &QAction::triggered, this, &MainWindow::placeholder);
    }
}

void MainWindow::placeholder()
{
    // One shared handler for every unclaimed action; it shows an information box titled with the
    // current window title.
    m_session.prompter->message(QStringLiteral("This feature is not available yet."), windowTitle(),
                                Prompter::Icon::Information);
}

void MainWindow::rebuildGridForFamily()
{
    // The column set depends on the family, so the widths are reset to their defaults here. Any
    // saved widths have to be applied again afterwards, as refreshModelCaption and
    // applyStartupLayout do.
    m_texts.setFamily(m_session.settings.family());
    m_model.setAlignment(m_session.settings.align);
    applyDefaultColumnWidths();
    redrawBank();
    m_grid->home();
}

void MainWindow::applyDefaultColumnWidths()
{
    // The widths are measured in the grid's own font so that they match what the grid draws.
    const QFontMetrics fm(m_grid->font());
    // The Tag column takes the width the window has to spare.
    m_grid->setStretchColumn(m_texts.columnOf(Tag));
    for (int c = 0; c < m_texts.dataColumnCount(); ++c) {
        const int width = fm.horizontalAdvance(sampleText(m_texts.fieldAt(c)));
        m_grid->setUserColumnWidth(c, width);
    }
}

// Converts each data column's pixel width to twips. applyColumnWidthsTwips divides back, so a
// round trip returns the same pixel widths.
QList<int> MainWindow::columnWidthsTwips() const
{
    QList<int> twips;
    for (int c = 0; c < m_texts.dataColumnCount(); ++c)
        twips << m_grid->userColumnWidth(c) * TwipsPerPixel;
    return twips;
}

void MainWindow::applyColumnWidthsTwips(const QList<int> &twips)
{
    // Entries past dataColumnCount are ignored, and columns with no entry keep their width.
    // Integer division truncates, so a saved value below TwipsPerPixel becomes 0, which qMax lifts
    // to a 1-pixel column.
    for (int c = 0; c < twips.size() && c < m_texts.dataColumnCount(); ++c)
        m_grid->setUserColumnWidth(c, qMax(1, twips[c] / TwipsPerPixel));
}

void MainWindow::applyStartupLayout()
{
    const Settings &s = m_session.settings;
    // A window setting of 1 restores the saved placement. With no record, the window opens
    // maximised.
    if (s.window == 1) {
        const WindowPlacement p = readWindowPlacement(m_session);
        if (!p.present) {
            setWindowState(Qt::WindowMaximized);
        } else {
            // The normal state is set first so that move and resize set the normal geometry; a
            // saved state of 2 then maximises on top of it. State 1 (minimised), as written by
            // shutDown, reopens as a normal window.
            setWindowState(Qt::WindowNoState);
            move(p.left / TwipsPerPixel, p.top / TwipsPerPixel);
            resize(p.width / TwipsPerPixel, p.height / TwipsPerPixel);
            if (p.state == 2)
                setWindowState(Qt::WindowMaximized);
        }
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The default is 1100 by 760, capped to the screen's free area and centred on it. For
        // example, a 1920 by 1040 area at the origin gives a move to (410, 140).
        resize(qMin(1100, area.width()), qMin(760, area.height()));
        move(area.center() - rect().center());
    }
    if (s.tabwidth == 1) {
        const QList<int> widths = readColumnWidths(m_session);
        // An empty list means no saved widths, so the family defaults stay.
        if (!widths.isEmpty())
            applyColumnWidthsTwips(widths);
    }
}

void MainWindow::startStartupTimers(bool reopenLastFile)
{
    // Reopening runs only when the loadlast option is 1 and no file was named on the command line.
    // The 200 ms single shot lets the window appear before the file is opened, and the bank is
    // redrawn even when no path was stored.
    if (m_session.settings.loadlast == 1 && reopenLastFile) {
        m_lastFileTimer.setSingleShot(true);
        m_lastFileTimer.setInterval(200);
        connect(&m_lastFileTimer, &QTimer::timeout, this, [this] {
            const QString path = lastFilePath(m_session);
            if (!path.isEmpty())
                m_documents.openPath(path);
            redrawBank();
            updateCaption();
        });
        m_lastFileTimer.start();
    }
    // With vstart set to 1, Virtual Control opens 750 ms after start-up through its own action,
    // which also gives it an undo step.
    if (m_session.settings.vstart == 1) {
        m_panelTimer.setSingleShot(true);
        m_panelTimer.setInterval(750);
        connect(&m_panelTimer, &QTimer::timeout, this,
                [this] { action(QStringLiteral("actVirtualControl"))->trigger(); });
        m_panelTimer.start();
    }
}

// ---------------------------------------------------------------- EditorServices

void MainWindow::commitGrid()
{
    m_editor.commit();
}

void MainWindow::redrawBank()
{
    // The selection is saved before the redraw and restored after it, so a redraw does not lose
    // the user's place.
    const GridSelection keep = m_grid->gridSelection();
    // The options dialog may have changed alignment and help bar.
    m_model.setAlignment(m_session.settings.align);
    m_strip->setHelpBarVisible(m_session.settings.helpbar == 1);
    m_editor.redraw();
    m_grid->setGridSelection(keep);
    // A redraw follows a change of the whole image (file, scanner, options): the grid now
    // shows the image, so the used-tag list is rebuilt from it.
    if (m_session.settings.option9 == 1)
        m_session.rebuildEasyTags();
    m_strip->refreshEasyTags();
    m_strip->follow();
    updateCaption();
}

void MainWindow::markModified()
{
    m_session.markModified();
    updateCaption();
}

int MainWindow::currentBank() const
{
    return m_session.currentBank;
}

void MainWindow::selectWholeBank()
{
    // Rows 1 to ChannelsPerBank and columns 1 to dataColumnCount, which is the whole shown bank.
    GridSelection all;
    all.anchorRow = 1;
    all.endRow = ChannelsPerBank;
    all.anchorColumn = 1;
    all.endColumn = m_texts.dataColumnCount();
    m_grid->setGridSelection(all);
}

void MainWindow::setCurrentBank(int bank)
{
    // The whole bank is selected and snapshotted before the grid shows another one.
    selectWholeBank();
    // The snapshot has to be taken while m_texts still holds the old bank, because clearCells
    // empties it on the next line.
    saveUndo();
    m_texts.clearCells();
    // Out-of-range banks are clamped: -1 becomes 0, and anything above DummyBank becomes
    // DummyBank.
    m_session.currentBank = qBound(0, bank, int(DummyBank));
    m_texts.setBank(m_session.currentBank);
    m_grid->home();
    redrawBank();
    m_grid->home();
    // The grid's first commit of a bank writes its empty cells in the grid's form; that is no
    // user's change, so it becomes part of the state undo starts from.
    if (!m_commandRunning) {
        commitGrid();
        m_session.undo.rebase(m_session.image);
    }
    // The tab change this raises is ignored by the tab bar's handler, because the index already
    // equals the current bank.
    m_tabs->setCurrentIndex(m_session.currentBank);
    m_bankActions[m_session.currentBank]->setChecked(true);
}

GridSelection MainWindow::selection() const
{
    return m_grid->gridSelection();
}

void MainWindow::setSelection(const GridSelection &selection)
{
    m_grid->setGridSelection(selection);
}

void MainWindow::setProgress(int percent)
{
    // Any negative value hides the bar. Other values are clamped, so 150 shows as 100.
    if (percent < 0) {
        m_progress->setVisible(false);
        return;
    }
    m_progress->setVisible(true);
    m_progress->setValue(qBound(0, percent, 100));
}

void MainWindow::refreshBankCaptions()
{
    const auto &tags = m_session.image.bankTags;
    for (int b = 0; b < ScannerBanks; ++b)
        m_tabs->setTabText(b, m_tabsShowTagsOnly ? tags[b] : QStringLiteral("%1: %2").arg(b + 1).arg(tags[b]));
    m_tabs->setTabText(DummyBank, tags[DummyBank]);
    // Menu captions drop leading spaces. An empty tag falls back to "Bank n" (bank index 2 gives
    // "Bank 3") or, for the dummy bank, "Dummy".
    for (int b = 0; b <= DummyBank; ++b) {
        QString t = tags[b];
        while (t.startsWith(QLatin1Char(' ')))
            t.remove(0, 1);
        m_bankActions[b]->setText(
            t.isEmpty() ? (b < DummyBank ? QStringLiteral("Bank %1").arg(b + 1) : QStringLiteral("Dummy"))
                        : t);
    }
    m_tabs->setCurrentIndex(m_session.currentBank);
    // qBound keeps the index inside m_bankActions even if currentBank is out of range.
    m_bankActions[qBound(0, m_session.currentBank, int(DummyBank))]->setChecked(true);
}

void MainWindow::refreshModelCaption()
{
    QString name = modelName(m_session.settings.scannerModel());
    // The caption and the columns follow the same flags: when a detection switched the
    // family but not the model, the caption names the family's first model.
    if (ModelFlags::fromModel(m_session.settings.scannerModel()).family() != m_session.settings.family())
        name = m_session.settings.family() == 1 ? QStringLiteral("BC785D") : QStringLiteral("BC250D");
    m_scannerMenu->setTitle(QLatin1Char('&') + name);
    m_modelPanel->setText(name);
    // The columns are only rebuilt when the family really changed, and never during set-up,
    // because the constructor builds them itself. The grid is committed first so that its cells
    // reach the image before the columns change.
    if (m_texts.family() != m_session.settings.family() && !m_settingUp) {
        commitGrid();
        rebuildGridForFamily();
        // The other family's saved widths, so that shut-down does not overwrite them with the
        // defaults.
        if (m_session.settings.tabwidth == 1) {
            const QList<int> widths = readColumnWidths(m_session);
            if (!widths.isEmpty())
                applyColumnWidthsTwips(widths);
        }
    }
}

void MainWindow::showFirstFrequencyInTextBox()
{
    // The text box edits the current cell, so the cursor goes to channel 1's frequency too:
    // otherwise Enter in the box would copy channel 1's frequency over whatever cell (a tag,
    // another channel) was current before the read.
    m_grid->home();
    m_strip->follow();
    // Row index 0 of the shown bank's texts is channel 1.
    m_strip->textBox()->setText(m_texts.textOf(0, Frequency));
}

void MainWindow::updateCaption()
{
    // The status panel adds " *" to the name while the document is modified.
    m_documentPanel->setText(m_session.doc.name +
                             (m_session.doc.modified ? QStringLiteral(" *") : QString()));
    // The title bar names the document with the desktop's modified marker.
    const bool untitled = m_session.doc.isUntitled();
    setWindowFilePath(untitled ? QString() : m_session.doc.name);
    const QString shown = untitled ? QStringLiteral("Untitled") : QFileInfo(m_session.doc.name).fileName();
    // Qt replaces the [*] placeholder with the platform's modified marker while windowModified is
    // true, and removes it otherwise.
    setWindowTitle(shown + QStringLiteral("[*] - Korvel for Uniden BC250/785/296/796/3300"));
    setWindowModified(m_session.doc.modified);
    // Every change of document state passes through here, so the undo actions are refreshed here
    // as well.
    refreshUndoActions();
}

void MainWindow::cellChanged()
{
    // The strip follows the cursor even during set-up; only the listeners wait until set-up is
    // over.
    m_strip->follow();
    if (m_settingUp)
        return;
    // Listeners get the current bank and the selection's anchor row.
    const GridSelection s = m_grid->gridSelection();
    for (const auto &f : m_cellListeners)
        f(m_session.currentBank, s.anchorRow);
}

// ---------------------------------------------------------------- shut-down

bool MainWindow::shutDown()
{
    // The timers stop so that no backup, file reopen or panel opening starts while the
    // confirmation dialogs are open. A cancel restarts only the backup timer.
    m_backupTimer.stop();
    m_lastFileTimer.stop();
    m_panelTimer.stop();
    // Closes every visible, non-modal top-level window except this one. confirmShutdown is handed
    // this lambda and decides when to call it.
    auto closeOthers = [this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !w->isModal())
                w->close();
    };
    if (!confirmShutdown(m_session, *this, m_documents, closeOthers)) {
        m_backupTimer.start();
        return false;
    }
    saveAllSettings(m_session);
    if (m_session.settings.window == 1) {
        WindowPlacement p;
        p.present = true;
        // move() at start-up places the frame, so the position saved is the frame's, not the
        // client area's (else the window creeps down by its title bar every run).
        const QRect g = normalGeometry();
        // geometry() excludes the frame and pos() includes it, so the difference is the frame's
        // offset. For example, pos (100, 100) and a geometry top-left of (108, 131) give a frame
        // of (8, 31), which is subtracted from the normal geometry.
        const QPoint frame = geometry().topLeft() - pos();
        p.left = (g.left() - frame.x()) * TwipsPerPixel;
        p.top = (g.top() - frame.y()) * TwipsPerPixel;
        p.width = g.width() * TwipsPerPixel;
        p.height = g.height() * TwipsPerPixel;
        // These codes match applyStartupLayout, which maximises again only for 2.
        p.state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
        writeWindowPlacement(m_session, p);
    }
    // Column widths are written whatever the tabwidth option says; that option only controls
    // whether they are read back at start-up.
    writeColumnWidths(m_session, columnWidthsTwips());
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once a close has been accepted, any later close event is accepted without running the
    // shut-down sequence again.
    if (m_closing || shutDown()) {
        m_closing = true;
        event->accept();
        return;
    }
    event->ignore();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The help bar follows the pointer as well as the cursor.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseMove) {
        // columnAt uses viewport x coordinates and returns -1 past the last column, in which case
        // the help bar is left as it was.
        const int column = m_grid->columnAt(static_cast<QMouseEvent *>(event)->position().toPoint().x());
        if (column >= 0)
            m_strip->showHelp(m_texts.fieldAt(column));
    }
    // The filter never consumes the event, so the grid still receives every mouse move.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace korvel
