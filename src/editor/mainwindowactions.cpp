// The main window's menus, toolbars and grid popup menu. Every entry is an action whose
// objectName is "act" + its caption in CamelCase; feature modules find them by that name.

#include "mainwindow.h"

#include "memorygrid.h"

#include "core/session.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

namespace korvel {

namespace {

// A small drawn icon for desktops whose icon theme lacks the named one, so every toolbar
// button shows an image.
QIcon fallbackIcon(const QString &letters, const QColor &colour)
{
    // The pixmap is filled transparent first because a new QPixmap's contents are undefined; only
    // the rounded square and the letters end up opaque.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    // The border uses the fill colour darkened by a factor of 1.5, so every button keeps its own
    // hue with a slightly stronger edge.
    p.setPen(colour.darker(150));
    // With a one-pixel pen, the square from 1.5 to 22.5 puts the antialiased border fully inside
    // the 24 by 24 pixmap with a pixel of margin, and corner radius 4.
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    // Three-letter labels such as "CMC" or "Del" get 8-pixel text so they fit across 24 pixels;
    // one or two letters get 11 pixels.
    f.setPixelSize(letters.size() > 2 ? 8 : 11);
    p.setFont(f);
    // The pen changes to white only after the border is drawn, so the text is white while the
    // outline keeps the darker colour.
    p.setPen(Qt::white);
    // The text is centred in the whole pixmap rather than the inner square, which is symmetric
    // within it.
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letters);
    return QIcon(pm);
}

// One toolbar action's icon: looked up by action name, taken from the desktop theme when
// available, otherwise drawn by fallbackIcon.
struct IconChoice
{
    // The action's objectName as registered in m_actions. Names not registered there are skipped
    // when icons are assigned.
    const char *name;
    // Theme icon name; an entry whose string has no characters skips the theme lookup and uses the
    // drawn icon directly.
    const char *theme;
    // Text drawn on the fallback icon; more than two characters switches to the smaller font.
    const char *letters;
    // RGB fill of the fallback; QColor built from a QRgb ignores the alpha byte, so these values
    // without one still draw opaque.
    QRgb colour;
};

// Theme icon names (freedesktop naming) and the fallback letters of each toolbar action.
const IconChoice iconChoices[] = {
    {"actExit", "application-exit", "X", 0xa03030},
    {"actOpen", "document-open", "Op", 0x3060a0},
    {"actSave", "document-save", "Sv", 0x3060a0},
    {"actUndo", "edit-undo", "Un", 0x606060},
    {"actCut", "edit-cut", "Ct", 0x606060},
    {"actCopy", "edit-copy", "Cp", 0x606060},
    {"actPaste", "edit-paste", "Pa", 0x606060},
    {"actCopyMoveSwapChannels", "", "CMC", 0x2f7f5f},
    {"actCopyMoveSwapBanks", "", "CMB", 0x2f7f5f},
    {"actClearSelectedLines", "edit-clear", "CL", 0x8a5a20},
    {"actInsertEmptyLine", "list-add", "+L", 0x8a5a20},
    {"actRemoveAllEmptyLines", "", "-E", 0x8a5a20},
    {"actRemoveSelectedLines", "list-remove", "-L", 0x8a5a20},
    {"actDelete", "edit-delete", "Del", 0x8a5a20},
    {"actFillDown", "go-down", "FD", 0x5a4a9a},
    {"actFillSeries", "", "FS", 0x5a4a9a},
    {"actCheckDataInTable", "tools-check-spelling", "Chk", 0x2f6f2f},
    {"actRangeEditor", "", "RE", 0x2f6f7f},
    {"actReadDataFromScanner", "go-previous", "Rd", 0x1f5f9f},
    {"actSendDataToScanner", "go-next", "Snd", 0x1f5f9f},
    {"actContents", "help-contents", "?", 0x3f3f8f},
    {"actPrint", "document-print", "Pr", 0x3060a0},
    {"actAdvancedDataImport", "document-import", "Imp", 0x6f4f1f},
    {"actWebFrequencyCatcher", "web-browser", "Web", 0x6f4f1f},
    {"actCutLines", "", "CtL", 0x606060},
    {"actCopyLines", "", "CpL", 0x606060},
    {"actPasteLines", "", "PaL", 0x606060},
    {"actCenterMemoryTags", "format-justify-center", "Ctr", 0x5a4a9a},
    {"actSortAscending", "view-sort-ascending", "A-Z", 0x5a4a9a},
    {"actSortDescending", "view-sort-descending", "Z-A", 0x5a4a9a},
    {"actFindDuplicatesCurrentBank", "", "Dup", 0x8a3a6a},
    {"actRemoveDuplicateChannels", "", "-D", 0x8a3a6a},
    {"actEasyFill", "", "EF", 0x5a4a9a},
    {"actFind", "edit-find", "F", 0x606060},
    {"actVirtualControl", "", "VC", 0x1f5f9f},
    {"actBankTags", "", "Tag", 0x2f6f7f},
    {"actSoftwareOptions", "preferences-system", "Opt", 0x2f6f7f},
    {"actShiftChannelUp", "go-up", "Up", 0x5a4a9a},
    {"actShiftChannelDown", "go-down", "Dn", 0x5a4a9a},
};

} // namespace

// Creates an action owned by the window and registers it in m_actions under name. Toolbars, the
// popup menu and the feature modules all find it through that name, so the name must match theirs
// exactly.
QAction *MainWindow::addMenuAction(QMenu *menu, const QString &name, const QString &caption,
                                   const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    // An empty key sequence means no shortcut. The context is set only when there is one:
    // WindowShortcut makes the key work whenever any widget of the main window has focus, not just
    // the menu.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // A null menu still creates and registers the action, so it can be reached by name without a
    // menu entry.
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

// Builds the menu bar in display order and registers every action. It has to run before
// createToolbars and createGridPopupMenu, because they look actions up by name and silently skip
// any they do not find.
void MainWindow::createActions()
{
    QMenuBar *bar = menuBar();
    using K = QKeySequence;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    addMenuAction(file, QStringLiteral("actNew"), QStringLiteral("&New"));
    addMenuAction(file, QStringLiteral("actOpen"), QStringLiteral("&Open..."), K(QStringLiteral("Ctrl+O")));
    addMenuAction(file, QStringLiteral("actOpenTalmexMemFile"), QStringLiteral("Open TALMEX mem file"));
    addMenuAction(file, QStringLiteral("actSave"), QStringLiteral("&Save"), K(QStringLiteral("Ctrl+S")));
    addMenuAction(file, QStringLiteral("actSaveAs"), QStringLiteral("Save &As..."));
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
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actCut"), QStringLiteral("Cu&t"), K(QStringLiteral("Ctrl+X")));
    addMenuAction(edit, QStringLiteral("actCopy"), QStringLiteral("&Copy"), K(QStringLiteral("Ctrl+C")));
    addMenuAction(edit, QStringLiteral("actPaste"), QStringLiteral("&Paste"), K(QStringLiteral("Ctrl+V")));
    addMenuAction(edit, QStringLiteral("actPasteFrequencies"), QStringLiteral("Paste &Frequencies"));
    // The key name is typed into the caption and no shortcut is passed, so this action binds no
    // key itself.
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
    // Here the key both appears in the caption text and is bound as the action's real shortcut.
    addMenuAction(edit, QStringLiteral("actClearSelectedLines"),
                  QStringLiteral("&Clear Selected Lines          Shift Del"), K(QStringLiteral("Shift+Del")));
    addMenuAction(edit, QStringLiteral("actInsertEmptyLine"), QStringLiteral("&Insert Empty Line"));
    addMenuAction(edit, QStringLiteral("actRemoveAllEmptyLines"), QStringLiteral("Remove &All Empty Lines"));
    addMenuAction(edit, QStringLiteral("actRemoveSelectedLines"), QStringLiteral("&Remove Selected Lines  "));
    addMenuAction(edit, QStringLiteral("actClearAllLockoutChannels"),
                  QStringLiteral("Clear All &Lockout Channels"));
    edit->addSeparator();
    addMenuAction(edit, QStringLiteral("actFillDown"), QStringLiteral("&Fill Down"),
                  K(QStringLiteral("Ctrl+D")));
    addMenuAction(edit, QStringLiteral("actFillSeries"), QStringLiteral("Fill Series"),
                  K(QStringLiteral("Ctrl+T")));
    addMenuAction(edit, QStringLiteral("actShiftChannelUp"), QStringLiteral("Shift Channel Up"));
    addMenuAction(edit, QStringLiteral("actShiftChannelDown"), QStringLiteral("Shift Channel Down"));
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
    // Submenus group related commands; their entries are ordinary registered actions like the
    // rest.
    QMenu *sort = options->addMenu(QStringLiteral("&Sort by Frequency "));
    addMenuAction(sort, QStringLiteral("actSortAscending"), QStringLiteral("&Ascending"));
    addMenuAction(sort, QStringLiteral("actSortDescending"), QStringLiteral("&Descending"));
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
    // The Toolbar entry only becomes checkable here; its checked state and what it toggles are not
    // set in this method.
    QAction *toolbar = addMenuAction(view, QStringLiteral("actToolbar"), QStringLiteral("&Toolbar"));
    toolbar->setCheckable(true);
    view->addSeparator();
    // Bank entries share an exclusive group, so checking one bank unchecks the previously checked
    // one.
    m_bankGroup = new QActionGroup(this);
    m_bankGroup->setExclusive(true);
    // Runs DummyBank + 1 times: indices below DummyBank become "actBank1", "actBank2" and so on (b
    // = 0 gives "actBank1" and "Bank 1"), and the last index becomes "actDummy".
    for (int b = 0; b <= DummyBank; ++b) {
        const QString name =
            b < DummyBank ? QStringLiteral("actBank%1").arg(b + 1) : QStringLiteral("actDummy");
        const QString caption =
            b < DummyBank ? QStringLiteral("Bank %1").arg(b + 1) : QStringLiteral("Dummy");
        QAction *a = addMenuAction(view, name, caption);
        a->setCheckable(true);
        m_bankGroup->addAction(a);
        // m_bankActions is filled in loop order, so its index equals the bank index b, with the
        // dummy entry last.
        m_bankActions << a;
    }

    QMenu *setup = bar->addMenu(QStringLiteral("&Setup"));
    addMenuAction(setup, QStringLiteral("actSoftwareOptions"), QStringLiteral("&Software Options"));
    addMenuAction(setup, QStringLiteral("actBankTags"), QStringLiteral("&Bank Tags"));
    addMenuAction(setup, QStringLiteral("actActiveBanks"), QStringLiteral("&Active Banks"));
    addMenuAction(setup, QStringLiteral("actSetupDefaultData"), QStringLiteral("Setup &Default Data"));

    // The scanner menu is kept in m_scannerMenu and given an objectName, so other code can reach
    // it after creation.
    m_scannerMenu = bar->addMenu(QStringLiteral("UBC3300"));
    m_scannerMenu->setObjectName(QStringLiteral("scannerMenu"));
    // The function keys are passed as single-key sequences and bound like the Ctrl shortcuts
    // above.
    addMenuAction(m_scannerMenu, QStringLiteral("actReadDataFromScanner"),
                  QStringLiteral("&Read Data From Scanner"), K(Qt::Key_F5));
    addMenuAction(m_scannerMenu, QStringLiteral("actSendDataToScanner"),
                  QStringLiteral("&Send Data To Scanner"), K(Qt::Key_F6));
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actVirtualControl"), QStringLiteral("&Virtual Control"),
                  K(Qt::Key_F12));
    // Direct Tune is the only checkable entry of this menu; its initial state is left unchecked.
    QAction *tune =
        addMenuAction(m_scannerMenu, QStringLiteral("actDirectTune"), QStringLiteral("Direct Tune"));
    tune->setCheckable(true);
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actEasyProgram"), QStringLiteral("&Easy program"));
    addMenuAction(m_scannerMenu, QStringLiteral("actPriorityChannels"), QStringLiteral("Priority Channels"));
    addMenuAction(m_scannerMenu, QStringLiteral("actOtherOptions"), QStringLiteral("&Other Options"));
    m_scannerMenu->addSeparator();
    addMenuAction(m_scannerMenu, QStringLiteral("actRs232CommunicationAndScannerModelSetup"),
                  QStringLiteral("Rs232 &Communication and Scanner Model Setup"));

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

    // Icons are assigned last, after every action exists. A fallback is drawn for each entry even
    // when a theme name is given, because QIcon::fromTheme returns that fallback when the theme
    // lacks the name.
    for (const IconChoice &icon : iconChoices) {
        if (QAction *a = m_actions.value(QLatin1String(icon.name))) {
            const QIcon fallback = fallbackIcon(QLatin1String(icon.letters), QColor(icon.colour));
            a->setIcon(*icon.theme ? QIcon::fromTheme(QLatin1String(icon.theme), fallback) : fallback);
            // Icons stay hidden in menus, so they appear only on toolbar buttons.
            a->setIconVisibleInMenu(false);
        }
    }
}

// Places existing actions on two toolbar rows. The same QAction object can sit on a toolbar, in a
// menu and on both toolbars at once, as actDelete and actCheckDataInTable do.
void MainWindow::createToolbars()
{
    // Missing names are skipped. A given tip replaces the action's tooltip everywhere the action
    // appears; without one the action keeps its own tooltip.
    auto add = [this](QToolBar *bar, const char *name, const QString &tip = QString()) {
        QAction *a = m_actions.value(QLatin1String(name));
        if (!a)
            return;
        bar->addAction(a);
        if (!tip.isEmpty())
            a->setToolTip(tip);
    };
    m_toolbar1 = addToolBar(QStringLiteral("Toolbar 1"));
    // QMainWindow saving and restoring toolbar layout relies on each toolbar's objectName, so both
    // toolbars get a fixed, distinct one.
    m_toolbar1->setObjectName(QStringLiteral("toolbar1"));
    // The 24-pixel fallback icons are scaled down to 22 pixels on the buttons.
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

    // The break starts a new toolbar row, so the second toolbar sits below the first instead of
    // beside it.
    addToolBarBreak();
    m_toolbar2 = addToolBar(QStringLiteral("Toolbar 2"));
    m_toolbar2->setObjectName(QStringLiteral("toolbar2"));
    m_toolbar2->setIconSize(QSize(22, 22));
    add(m_toolbar2, "actPrint", QStringLiteral("Print option"));
    for (const char *n : {"actAdvancedDataImport", "actWebFrequencyCatcher", "actCutLines", "actCopyLines",
                          "actPasteLines", "actDelete", "actCenterMemoryTags", "actSortAscending",
                          "actSortDescending", "actFindDuplicatesCurrentBank", "actRemoveDuplicateChannels",
                          "actEasyFill", "actFind", "actCheckDataInTable", "actVirtualControl", "actBankTags",
                          "actSoftwareOptions", "actShiftChannelUp", "actShiftChannelDown"})
        add(m_toolbar2, n);
}

// Needs m_grid to exist and createActions to have run. The popup reuses actions by name and skips
// any that are missing.
void MainWindow::createGridPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("gridPopup"));
    auto add = [this](const char *name, const QString &caption = QString()) {
        QAction *a = m_actions.value(QLatin1String(name));
        if (!a)
            return;
        // Without a caption the real action is added, sharing its text, shortcut and enabled state
        // with the menus.
        if (caption.isEmpty()) {
            m_popup->addAction(a);
            return;
        }
        // Popup entries with their own caption run the same command.
        auto *p = new QAction(caption, m_popup);
        // The proxy only forwards its trigger to the original action. Its text, enabled state and
        // shortcut are its own, and it is owned by the popup.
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
    // CustomContextMenu makes the grid emit customContextMenuRequested instead of handling the
    // right-click itself. For a scroll area the position comes in viewport coordinates, so it is
    // mapped through the viewport to place the popup at the cursor.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
}

} // namespace korvel
