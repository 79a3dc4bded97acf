// The main window's menus, toolbars and grid popup menu. Every entry is an action whose
// objectName is "act" + its caption in CamelCase; feature modules find them by that name.

#include "mainwindow.h"

#include "editor/table/memorygrid.h"
#include "editor/table/pictograms.h"

#include "core/session.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QToolBar>

namespace korvel {

namespace {

struct IconChoice
{
    const char *name;
    const char *theme; // freedesktop icon name; empty: a drawn pictogram
    // Left value-initialised for entries that name a theme icon, and used only when the theme name
    // is empty.
    Pictogram drawn;
};

// Standard commands take the desktop's icons (the Adwaita theme is the fallback when the
// desktop has none); the scanner's own commands have drawn pictograms.
const IconChoice iconChoices[] = {
    {"actExit", "application-exit", {}},
    {"actOpen", "document-open", {}},
    {"actSave", "document-save", {}},
    {"actUndo", "edit-undo", {}},
    {"actRedo", "edit-redo", {}},
    {"actCut", "edit-cut", {}},
    {"actCopy", "edit-copy", {}},
    {"actPaste", "edit-paste", {}},
    {"actCopyMoveSwapChannels", "", Pictogram::CopyMoveSwapChannels},
    {"actCopyMoveSwapBanks", "", Pictogram::CopyMoveSwapBanks},
    {"actClearSelectedLines", "", Pictogram::ClearLines},
    {"actInsertEmptyLine", "list-add", {}},
    {"actRemoveAllEmptyLines", "", Pictogram::RemoveAllEmptyLines},
    {"actRemoveSelectedLines", "list-remove", {}},
    {"actDelete", "edit-delete", {}},
    {"actFillDown", "", Pictogram::FillDown},
    {"actFillSeries", "", Pictogram::FillSeries},
    {"actCheckDataInTable", "tools-check-spelling", {}},
    {"actRangeEditor", "", Pictogram::RangeEditor},
    {"actReadDataFromScanner", "", Pictogram::ReadFromScanner},
    {"actSendDataToScanner", "", Pictogram::SendToScanner},
    {"actContents", "help-browser", {}},
    {"actPrint", "document-print", {}},
    {"actAdvancedDataImport", "", Pictogram::DataImport}, // no freedesktop name for an import
    {"actWebFrequencyCatcher", "web-browser", {}},
    {"actCutLines", "", Pictogram::CutLines},
    {"actCopyLines", "", Pictogram::CopyLines},
    {"actPasteLines", "", Pictogram::PasteLines},
    {"actCenterMemoryTags", "format-justify-center", {}},
    {"actSortAscending", "view-sort-ascending", {}},
    {"actSortDescending", "view-sort-descending", {}},
    {"actFindDuplicatesCurrentBank", "", Pictogram::FindDuplicates},
    {"actRemoveDuplicateChannels", "", Pictogram::RemoveDuplicates},
    {"actEasyFill", "", Pictogram::EasyFill},
    {"actFind", "edit-find", {}},
    {"actReplace", "edit-find-replace", {}},
    {"actVirtualControl", "", Pictogram::VirtualControl},
    {"actBankTags", "", Pictogram::BankTags},
    {"actSoftwareOptions", "preferences-system", {}},
    {"actShiftChannelUp", "go-up", {}},
    {"actShiftChannelDown", "go-down", {}},
    {"actNew", "document-new", {}},
    {"actSaveAs", "document-save-as", {}},
    {"actSelectAll", "edit-select-all", {}},
    {"actAbout", "help-about", {}},
};

// A desktop without an icon theme of its own gets the Adwaita theme's icons. Some platform
// plugins (a bare X server without a desktop's theme plugin, offscreen) name no theme and do
// not search the system's icon folders at all: then the search starts at the freedesktop base
// theme in those folders. A desktop's own theme is left alone.
void useAdwaitaWhereTheDesktopHasNoTheme()
{
    // The existing search paths are kept, and the system's icon folders are appended only if they
    // are missing. The list is set again only when something was added.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory);
    bool added = false;
    for (const QString &folder : system)
        if (!paths.contains(folder)) {
            paths << folder;
            added = true;
        }
    if (added)
        QIcon::setThemeSearchPaths(paths);
    // hicolor is the freedesktop base theme. It is used only when the platform names no theme at
    // all.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    // The fallback theme changes only when it is unset or is hicolor itself; any other fallback
    // the platform chose is kept.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// A theme icon, or a plain mark with the command's initials where even the fallback theme
// lacks it (so no toolbar button is ever blank).
QIcon themeIcon(const char *name, const QString &caption)
{
    // QIcon::fromTheme searches the current theme and then the fallback theme.
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull())
        return icon;
    // The drawn mark is a 24-pixel grey rounded square with the first two characters of the
    // caption in bold white; for example, "Exit" gives "Ex". The square is inset by 1.5 pixels so
    // its antialiased edge stays inside the pixmap.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, caption.left(2));
    return QIcon(pm);
}

} // namespace

void MainWindow::refreshToolTip(QAction *a)
{
    const QString name = commandName(a->text());
    // shortcut() returns only the primary key, so Redo's tip names Ctrl+Shift+Z and not Ctrl+Y. An
    // action without a key shows the command name alone.
    a->setToolTip(a->shortcut().isEmpty()
                      ? name
                      : QStringLiteral("%1 (%2)").arg(name, a->shortcut().toString(QKeySequence::NativeText)));
}

QAction *MainWindow::addMenuAction(QMenu *menu, const QString &name, const QString &caption,
                                   const QKeySequence &shortcut)
{
    // The window is the parent, so the action lives as long as the window. The WindowShortcut
    // context makes its key work while any widget in the window has focus.
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // A null menu is allowed: the action is still registered and findable by name.
    if (menu)
        menu->addAction(a);
    // QHash::insert replaces an existing entry, so a second action with the same name would take
    // over the lookup, while the first would stay in its menu.
    m_actions.insert(name, a);
    // Connected before any feature's handler, so the command's undo step begins first.
    connect(a, &QAction::triggered, this, [this, a] { beginCommand(a); });
    return a;
}

void MainWindow::createActions()
{
    // Every entry goes through addMenuAction, so it is listed in m_actions and opens an undo step
    // when triggered.
    QMenuBar *bar = menuBar();
    using K = QKeySequence;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    addMenuAction(file, QStringLiteral("actNew"), QStringLiteral("&New"));
    addMenuAction(file, QStringLiteral("actOpen"), QStringLiteral("&Open..."), K(QStringLiteral("Ctrl+O")));
    addMenuAction(file, QStringLiteral("actOpenTalmexMemFile"), QStringLiteral("Open TALMEX mem file"));
    addMenuAction(file, QStringLiteral("actSave"), QStringLiteral("&Save"), K(QStringLiteral("Ctrl+S")));
    addMenuAction(file, QStringLiteral("actSaveAs"), QStringLiteral("Save &As..."));
    // The recent-files submenu is left empty here and kept in m_recentMenu so that its entries can
    // be rebuilt later.
    m_recentMenu = file->addMenu(QStringLiteral("Recent &Files"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    file->addSeparator();
    QMenu *import = file->addMenu(QStringLiteral("&Import"));
    addMenuAction(import, QStringLiteral("actFrequenciesFromMemFile"),
                  QStringLiteral("Frequencies from MEM File..."));
    addMenuAction(import, QStringLiteral("actTrunkIdsAndTagsFromMemFile"),
                  QStringLiteral("Trunk ID's and Tags from MEM file"));
    addMenuAction(import, QStringLiteral("actImportIcfFileAdvanced"),
                  QStringLiteral("Import ICF File &Advanced..."));
    addMenuAction(import, QStringLiteral("actImportCsvFile"), QStringLiteral("Import &CSV File"));
    addMenuAction(file, QStringLiteral("actAdvancedDataImport"), QStringLiteral("&Advanced Data Import"));
    addMenuAction(file, QStringLiteral("actExportCsvData"), QStringLiteral("&Export CSV Data"));
    file->addSeparator();
    addMenuAction(file, QStringLiteral("actWebFrequencyCatcher"), QStringLiteral("Web Frequency &Catcher"));
    addMenuAction(file, QStringLiteral("actRadioReferenceWebservice"),
                  QStringLiteral("RadioReference Webservice"));
    addMenuAction(file, QStringLiteral("actFccLookup"), QStringLiteral("FCC Lookup "));
    file->addSeparator();
    addMenuAction(file, QStringLiteral("actPrint"), QStringLiteral("&Print..."), K(QStringLiteral("Ctrl+P")));
    file->addSeparator();
    addMenuAction(file, QStringLiteral("actExit"), QStringLiteral("E&xit"));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    addMenuAction(edit, QStringLiteral("actUndo"), QStringLiteral("&Undo"), K(QStringLiteral("Ctrl+Z")));
    // Redo needs two keys, so it is created without one and then given both with setShortcuts. The
    // context has to be set again here, because addMenuAction sets it only when it receives a key.
    QAction *redo = addMenuAction(edit, QStringLiteral("actRedo"), QStringLiteral("&Redo"));
    redo->setShortcuts({K(QStringLiteral("Ctrl+Shift+Z")), K(QStringLiteral("Ctrl+Y"))});
    redo->setShortcutContext(Qt::WindowShortcut);
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actCut"), QStringLiteral("Cu&t"), K(QStringLiteral("Ctrl+X")));
    addMenuAction(edit, QStringLiteral("actCopy"), QStringLiteral("&Copy"), K(QStringLiteral("Ctrl+C")));
    addMenuAction(edit, QStringLiteral("actPaste"), QStringLiteral("&Paste"), K(QStringLiteral("Ctrl+V")));
    addMenuAction(edit, QStringLiteral("actPasteFrequencies"), QStringLiteral("Paste &Frequencies"));
    // The "Del" in the caption is only text; no key is attached to this action.
    addMenuAction(edit, QStringLiteral("actDelete"),
                  QStringLiteral("&Delete                              Del"));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actCutLines"), QStringLiteral("Cut Line(s)"));
    addMenuAction(edit, QStringLiteral("actCopyLines"), QStringLiteral("Copy Line(s)"));
    addMenuAction(edit, QStringLiteral("actPasteLines"), QStringLiteral("Paste Line(s)"));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actSelectAll"), QStringLiteral("Select &All"),
                  K(QStringLiteral("Ctrl+A")));
    edit->addSeparator();
    // This caption carries its key as text as well as a real Shift+Del shortcut.
    addMenuAction(edit, QStringLiteral("actClearSelectedLines"),
                  QStringLiteral("&Clear Selected Lines          Shift Del"), K(QStringLiteral("Shift+Del")));
    addMenuAction(edit, QStringLiteral("actInsertEmptyLine"), QStringLiteral("&Insert Empty Line"));
    addMenuAction(edit, QStringLiteral("actRemoveAllEmptyLines"), QStringLiteral("Remove &All Empty Lines"));
    addMenuAction(edit, QStringLiteral("actRemoveSelectedLines"), QStringLiteral("&Remove Selected Lines  "));
    addMenuAction(edit, QStringLiteral("actClearAllLockoutChannels"),
                  QStringLiteral("Clear All &Lockout Channels"));
    edit->addSeparator();
    // One key per command: Ctrl+D and Ctrl+U shift channels (as on the grid and in the
    // keyboard help), so Fill Down moves to Ctrl+Shift+D.
    addMenuAction(edit, QStringLiteral("actFillDown"), QStringLiteral("&Fill Down"),
                  K(QStringLiteral("Ctrl+Shift+D")));
    addMenuAction(edit, QStringLiteral("actFillSeries"), QStringLiteral("Fill Series"),
                  K(QStringLiteral("Ctrl+T")));
    addMenuAction(edit, QStringLiteral("actShiftChannelUp"), QStringLiteral("Shift Channel Up"),
                  K(QStringLiteral("Ctrl+U")));
    addMenuAction(edit, QStringLiteral("actShiftChannelDown"), QStringLiteral("Shift Channel Down"),
                  K(QStringLiteral("Ctrl+D")));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actCopyMoveSwapChannels"),
                  QStringLiteral("Copy/Move/Swap Memory &Channels"));
    addMenuAction(edit, QStringLiteral("actCopyMoveSwapBanks"),
                  QStringLiteral("Copy/Move/Swap Memory &Banks"));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actFind"), QStringLiteral("&Find..."), K(QStringLiteral("Ctrl+F")));
    addMenuAction(edit, QStringLiteral("actReplace"), QStringLiteral("Replace"), K(QStringLiteral("Ctrl+R")));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actClearCurrentBank"), QStringLiteral("Clear Current Bank"));

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    QMenu *sort = options->addMenu(QStringLiteral("&Sort by Frequency "));
    // The submenu captions alone do not say what is sorted, so each action carries a dynamic
    // "undoName" property with the full command name.
    addMenuAction(sort, QStringLiteral("actSortAscending"), QStringLiteral("&Ascending"))
        ->setProperty("undoName", QStringLiteral("Sort Ascending"));
    addMenuAction(sort, QStringLiteral("actSortDescending"), QStringLiteral("&Descending"))
        ->setProperty("undoName", QStringLiteral("Sort Descending"));
    QMenu *dupl = options->addMenu(QStringLiteral("Find &Duplicate Channels"));
    addMenuAction(dupl, QStringLiteral("actFindDuplicatesCurrentBank"), QStringLiteral("in Current Bank"));
    addMenuAction(dupl, QStringLiteral("actFindDuplicatesAllBanks"), QStringLiteral("in All Banks"));
    addMenuAction(dupl, QStringLiteral("actFindDuplicatesIncludingSubtone"),
                  QStringLiteral("Including Subtone"));
    addMenuAction(options, QStringLiteral("actRemoveDuplicateChannels"),
                  QStringLiteral("Remove D&uplicate Channels"));
    QMenu *tags = options->addMenu(QStringLiteral("Table Tags Options"));
    addMenuAction(tags, QStringLiteral("actCenterMemoryTags"), QStringLiteral("Center Memory Tags"));
    addMenuAction(tags, QStringLiteral("actLeftJustify"), QStringLiteral("Left Justify"));
    options->addSeparator();
    addMenuAction(options, QStringLiteral("actCheckDataInTable"), QStringLiteral("Check &Data In Table"));
    QMenu *plan = options->addMenu(QStringLiteral("Check Table using &Bandplan"));
    addMenuAction(plan, QStringLiteral("actBandplanCheckCurrentBank"), QStringLiteral("Current Bank"));
    addMenuAction(plan, QStringLiteral("actBandplanCheckAllBanks"), QStringLiteral("All Banks"));
    options->addSeparator();
    addMenuAction(options, QStringLiteral("actEasyFill"), QStringLiteral("&Easy Fill"));
    addMenuAction(options, QStringLiteral("actShowBankEmptyStatus"),
                  QStringLiteral("Show Bank Empty Status"));

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    // The Toolbar item is checkable, so it holds an on/off state.
    QAction *toolbar = addMenuAction(view, QStringLiteral("actToolbar"), QStringLiteral("&Toolbar"));
    toolbar->setCheckable(true);
    addMenuAction(view, QStringLiteral("actPreviousBank"), QStringLiteral("&Previous Bank"),
                  K(QStringLiteral("Ctrl+PgUp")));
    addMenuAction(view, QStringLiteral("actNextBank"), QStringLiteral("&Next Bank"),
                  K(QStringLiteral("Ctrl+PgDown")));
    view->addSeparator();
    // The exclusive group keeps exactly one bank item checked at a time.
    m_bankGroup = new QActionGroup(this);
    m_bankGroup->setExclusive(true);
    // The order matters: m_bankActions[b] must be bank b, because setCurrentBank and
    // refreshBankCaptions index it by bank number. Names count from 1 (actBank1 for index 0), and
    // the dummy bank, last at index DummyBank, is actDummy.
    for (int b = 0; b <= DummyBank; ++b) {
        const QString name =
            b < DummyBank ? QStringLiteral("actBank%1").arg(b + 1) : QStringLiteral("actDummy");
        const QString caption =
            b < DummyBank ? QStringLiteral("Bank %1").arg(b + 1) : QStringLiteral("Dummy");
        QAction *a = addMenuAction(view, name, caption);
        a->setCheckable(true);
        m_bankGroup->addAction(a);
        m_bankActions << a;
    }

    QMenu *setup = bar->addMenu(QStringLiteral("&Setup"));
    addMenuAction(setup, QStringLiteral("actSoftwareOptions"), QStringLiteral("&Software Options"));
    addMenuAction(setup, QStringLiteral("actBankTags"), QStringLiteral("&Bank Tags"));
    addMenuAction(setup, QStringLiteral("actActiveBanks"), QStringLiteral("&Active Banks"));
    addMenuAction(setup, QStringLiteral("actSetupDefaultData"), QStringLiteral("Setup &Default Data"));

    // The title is a placeholder until refreshModelCaption replaces it with the configured model's
    // name.
    m_scannerMenu = bar->addMenu(QStringLiteral("UBC3300"));
    m_scannerMenu->setObjectName(QStringLiteral("scannerMenu"));
    addMenuAction(m_scannerMenu, QStringLiteral("actReadDataFromScanner"),
                  QStringLiteral("&Read Data From Scanner"), K(Qt::Key_F5));
    addMenuAction(m_scannerMenu, QStringLiteral("actSendDataToScanner"),
                  QStringLiteral("&Send Data To Scanner"), K(Qt::Key_F6));
    addMenuAction(m_scannerMenu, QStringLiteral("actCompareWithScanner"), QStringLiteral("Com&pare With Scanner..."));
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actVirtualControl"), QStringLiteral("&Virtual Control"),
                  K(Qt::Key_F12));
    QAction *tune =
        addMenuAction(m_scannerMenu, QStringLiteral("actDirectTune"), QStringLiteral("Direct Tune"));
    // Checkable, so each trigger toggles Direct Tune's state.
    tune->setCheckable(true);
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actEasyProgram"), QStringLiteral("&Easy program"));
    addMenuAction(m_scannerMenu, QStringLiteral("actPriorityChannels"), QStringLiteral("Priority Channels"));
    addMenuAction(m_scannerMenu, QStringLiteral("actOtherOptions"), QStringLiteral("&Other Options"));
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actRs232CommunicationAndScannerModelSetup"),
                  QStringLiteral("Rs232 &Communication and Scanner Model Setup"));
    addMenuAction(m_scannerMenu, QStringLiteral("actLineMonitor"), QStringLiteral("Line &Monitor..."));

    QMenu *trunk = bar->addMenu(QStringLiteral("&Trunk"));
    addMenuAction(trunk, QStringLiteral("actSystemSettings"), QStringLiteral("&System Settings"));
    addMenuAction(trunk, QStringLiteral("actIdList"), QStringLiteral("&ID List"));

    QMenu *search = bar->addMenu(QStringLiteral("Sea&rch"));
    addMenuAction(search, QStringLiteral("actRangeEditor"), QStringLiteral("&Range Editor"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    addMenuAction(help, QStringLiteral("actContents"), QStringLiteral("&Contents"), K(Qt::Key_F1));
    addMenuAction(help, QStringLiteral("actSearchForHelpOn"), QStringLiteral("&Search For Help On.."));
    addMenuAction(help, QStringLiteral("actReadUserManual"), QStringLiteral("Read User Manual"));
    addMenuAction(help, QStringLiteral("actKeyboardShortcuts"), QStringLiteral("&Keyboard Shortcuts"));
    help->addSeparator();
    addMenuAction(help, QStringLiteral("actAbout"), QStringLiteral("&About"));

    // Toolbar tips name the key as the menu does.
    for (QAction *a : std::as_const(m_actions))
        refreshToolTip(a);

    // The theme has to be configured before any QIcon::fromTheme call in the loop below.
    useAdwaitaWhereTheDesktopHasNoTheme();
    for (const IconChoice &icon : iconChoices) {
        // Table entries whose action does not exist are skipped.
        if (QAction *a = m_actions.value(QLatin1String(icon.name))) {
            // An empty theme string (first character NUL) selects the drawn pictogram. The command
            // name is passed only for the lettered fallback mark.
            a->setIcon(*icon.theme ? themeIcon(icon.theme, commandName(a->text())) : pictogram(icon.drawn));
            // The icons show on the toolbars but not in the menus.
            a->setIconVisibleInMenu(false);
        }
    }
}

void MainWindow::createToolbars()
{
    // The lambda skips unknown names. A tip replaces the tooltip refreshToolTip set, in the same
    // "name (key)" form; since a tooltip belongs to the action, it applies wherever the action is
    // shown.
    auto add = [this](QToolBar *bar, const char *name, const QString &tip = QString()) {
        QAction *a = m_actions.value(QLatin1String(name));
        if (!a)
            return;
        bar->addAction(a);
        if (!tip.isEmpty())
            a->setToolTip(a->shortcut().isEmpty()
                              ? tip
                              : QStringLiteral("%1 (%2)").arg(tip, a->shortcut().toString(QKeySequence::NativeText)));
    };
    m_toolbar1 = addToolBar(QStringLiteral("Toolbar 1"));
    m_toolbar1->setObjectName(QStringLiteral("toolbar1"));
    // The 22-pixel size scales the 24-pixel lettered marks down slightly.
    m_toolbar1->setIconSize(QSize(22, 22));
    for (const char *n :
         {"actExit", "actOpen", "actSave", "actUndo", "actCut", "actCopy", "actPaste",
          "actCopyMoveSwapChannels", "actCopyMoveSwapBanks", "actClearSelectedLines", "actInsertEmptyLine",
          "actRemoveAllEmptyLines", "actRemoveSelectedLines", "actDelete", "actFillDown", "actFillSeries",
          "actCheckDataInTable", "actRangeEditor"})
        add(m_toolbar1, n);
    add(m_toolbar1, "actReadDataFromScanner", QStringLiteral("Read data from scanner"));
    add(m_toolbar1, "actSendDataToScanner", QStringLiteral("Send data to scanner"));
    add(m_toolbar1, "actContents", QStringLiteral("Help contents"));

    // The break puts Toolbar 2 on its own row below Toolbar 1.
    addToolBarBreak();
    m_toolbar2 = addToolBar(QStringLiteral("Toolbar 2"));
    m_toolbar2->setObjectName(QStringLiteral("toolbar2"));
    m_toolbar2->setIconSize(QSize(22, 22));
    add(m_toolbar2, "actPrint", QStringLiteral("Print option"));
    // actDelete and actCheckDataInTable already appear on Toolbar 1. A QAction can appear in
    // several widgets, and both buttons trigger the same action.
    for (const char *n : {"actAdvancedDataImport", "actWebFrequencyCatcher", "actCutLines", "actCopyLines",
                          "actPasteLines", "actDelete", "actCenterMemoryTags", "actSortAscending",
                          "actSortDescending", "actFindDuplicatesCurrentBank", "actRemoveDuplicateChannels",
                          "actEasyFill", "actFind", "actCheckDataInTable", "actVirtualControl", "actBankTags",
                          "actSoftwareOptions", "actShiftChannelUp", "actShiftChannelDown"})
        add(m_toolbar2, n);
}

void MainWindow::createGridPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("gridPopup"));
    // An entry without a caption adds the action itself, so it shares the action's text, key and
    // enabled state. An entry with a caption gets its own action.
    auto add = [this](const char *name, const QString &caption = QString()) {
        QAction *a = m_actions.value(QLatin1String(name));
        if (!a)
            return;
        if (caption.isEmpty()) {
            m_popup->addAction(a);
            return;
        }
        // Popup entries with their own caption run the same command.
        auto *p = new QAction(caption, m_popup);
        connect(p, &QAction::triggered, a, &QAction::trigger);
        m_popup->addAction(p);
    };
    add("actCut");
    add("actCopy");
    add("actPaste");
    add("actPasteFrequencies");
    add("actDelete", QStringLiteral("Delete"));
    m_popup->addSeparator();
    add("actCutLines", QStringLiteral("Cut Line"));
    add("actCopyLines", QStringLiteral("Copy Line"));
    add("actPasteLines", QStringLiteral("Paste Line"));
    m_popup->addSeparator();
    add("actClearSelectedLines", QStringLiteral("Clear Selected Lines"));
    add("actInsertEmptyLine", QStringLiteral("Insert Line"));
    add("actRemoveSelectedLines", QStringLiteral("Remove Selected Lines"));
    m_popup->addSeparator();
    add("actShiftChannelUp");
    add("actShiftChannelDown");
    m_popup->addSeparator();
    add("actEasyFill", QStringLiteral("Easy Fill"));
    add("actFillDown", QStringLiteral("Fill Down"));
    // The CustomContextMenu policy makes the grid emit customContextMenuRequested. For a scroll
    // area, that position is in viewport coordinates, so it is mapped to global coordinates from
    // the viewport.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
}

} // namespace korvel
