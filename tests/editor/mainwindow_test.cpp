// The main window's frame: every action exists and leads somewhere, the File menu through the
// scripted file chooser, the shut-down questions and the files written at exit, and the
// messages of the Options and Help menus.

#include "windowfixture.h"

#include "core/memfile.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabBar>
#include <QToolBar>

namespace korvel::test {

// Checks three things for the default model. Each required name resolves to an action. Every
// action the window lists is reachable from the menu bar and is named with the "act" prefix. Each
// action that no handler serves shows exactly one placeholder message.
TEST_F(WindowTest, EveryNamedActionExistsAndUnclaimedOnesReachThePlaceholder)
{
    openWindow();
    // The adjacent literals join into one string, so each piece ends with a space. Without it two
    // names would run together into one unknown name, and the lookup below would fail.
    const QStringList required =
        QStringLiteral(
            "actClearSelectedLines actInsertEmptyLine actRemoveAllEmptyLines actRemoveSelectedLines "
            "actDelete "
            "actClearAllLockoutChannels actFillDown actFillSeries actShiftChannelUp actShiftChannelDown "
            "actSortAscending actSortDescending actFindDuplicatesCurrentBank actFindDuplicatesAllBanks "
            "actFindDuplicatesIncludingSubtone actRemoveDuplicateChannels actCenterMemoryTags actLeftJustify "
            "actCheckDataInTable actBandplanCheckCurrentBank actBandplanCheckAllBanks "
            "actCopyMoveSwapChannels "
            "actCopyMoveSwapBanks actFind actReplace actEasyFill actBankTags actActiveBanks "
            "actPriorityChannels "
            "actSoftwareOptions actReadDataFromScanner actSendDataToScanner actDirectTune")
            .split(QLatin1Char(' '));
    // action() gives nullptr for a name the window does not know, which this check reports by
    // name.
    for (const QString &name : required)
        EXPECT_NE(win->action(name), nullptr) << name.toStdString();

    // Every action is reachable from the menu bar, and its name follows its caption.
    QSet<QAction *> inMenus;
    // The lambda calls itself through the std::function, so submenus of any depth are walked. An
    // entry that opens a submenu is descended into rather than counted, and separators are
    // skipped.
    std::function<void(QMenu *)> walk = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                inMenus.insert(a);
        }
    };
    // Walks from each top-level entry of the menu bar, so the set holds every leaf action under
    // every menu.
    for (QAction *top : win->menuBar()->actions())
        walk(top->menu());
    // Compares against allActions(): an action created but never placed in a menu fails here, as
    // does one whose object name lacks the "act" prefix.
    for (QAction *a : win->allActions()) {
        EXPECT_TRUE(inMenus.contains(a)) << a->objectName().toStdString();
        EXPECT_TRUE(a->objectName().startsWith(QLatin1String("act"))) << a->objectName().toStdString();
    }

    // An action nobody serves answers with the one placeholder message.
    for (QAction *a : win->unclaimedActions()) {
        // Cleared before each trigger, so the count below holds only the messages of this one
        // action.
        env.prompter.shown.clear();
        a->trigger();
        // ASSERT stops the test before shown[0] is read when the action showed no message at all.
        ASSERT_EQ(env.prompter.shown.size(), 1) << a->objectName().toStdString();
        EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("This feature is not available yet."));
    }
    // The menu items a user reaches with a purpose are all served.
    for (const char *name : {"actVirtualControl", "actDirectTune", "actRadioReferenceWebservice", "actPrint"})
        EXPECT_FALSE(win->unclaimedActions().contains(win->action(QString::fromLatin1(name)))) << name;
}

// The menu entries by their exact captions, under their menus, with their shortcuts.
TEST_F(WindowTest, MenuEntriesCarryTheirCaptionsAndShortcuts)
{
    // Opens the BC785D model so that the scanner menu carries "&BC785D", which is the caption the
    // paths below expect.
    openWindow(Model::BC785D);
    // Keys keep each caption as it stands, with "&" mnemonics and any padding spaces, so a changed
    // caption or spacing no longer matches.
    QHash<QString, QAction *> byPath; // "menu > submenu > caption"
    // The path is passed down, so a submenu entry's key holds every caption from the top menu to
    // the leaf.
    std::function<void(QMenu *, const QString &)> walk = [&](QMenu *m, const QString &path) {
        for (QAction *a : m->actions()) {
            // Built before the submenu test, so a submenu's own caption becomes part of its
            // children's keys, as in "&Options > Find &Duplicate Channels > in All Banks".
            const QString here = path + QStringLiteral(" > ") + a->text();
            if (a->menu())
                walk(a->menu(), here);
            else if (!a->isSeparator())
                byPath.insert(here, a);
        }
    };
    // Top-level captions start each path.
    for (QAction *top : win->menuBar()->actions())
        walk(top->menu(), top->text());

    // An empty shortcut means only the entry's presence is checked, not its key.
    struct Entry
    {
        const char *path;
        const char *shortcut;
    };
    // Captions that show a key in their text are exact, such as "&Delete ... Del", but are listed
    // with an empty shortcut. Only "Clear Selected Lines" also has its Shift+Del shortcut checked.
    const Entry entries[] = {
        {"&File > &Save", "Ctrl+S"},
        {"&File > Open TALMEX mem file", ""},
        {"&File > &Import > Frequencies from MEM File...", ""},
        {"&File > &Import > Trunk ID's and Tags from MEM file", ""},
        {"&File > &Import > Import ICF File &Advanced...", ""},
        {"&File > &Import > Import &CSV File", ""},
        {"&File > &Advanced Data Import", ""},
        {"&File > &Export CSV Data", ""},
        {"&File > Web Frequency &Catcher", ""},
        {"&File > RadioReference Webservice", ""},
        {"&File > FCC Lookup ", ""},
        {"&File > &Print...", ""},
        {"&Edit > &Clear Selected Lines          Shift Del", "Shift+Del"},
        {"&Edit > &Insert Empty Line", ""},
        {"&Edit > Remove &All Empty Lines", ""},
        {"&Edit > &Remove Selected Lines  ", ""},
        {"&Edit > &Delete                              Del", ""},
        {"&Edit > Clear All &Lockout Channels", ""},
        {"&Edit > &Fill Down", "Ctrl+Shift+D"},
        {"&Edit > Fill Series", "Ctrl+T"},
        {"&Edit > Shift Channel Up", "Ctrl+U"},
        {"&Edit > Shift Channel Down", "Ctrl+D"},
        {"&Edit > Cut Line(s)", ""},
        {"&Edit > Copy Line(s)", ""},
        {"&Edit > Paste Line(s)", ""},
        {"&Edit > Select &All", "Ctrl+A"},
        {"&Edit > Copy/Move/Swap Memory &Channels", ""},
        {"&Edit > Copy/Move/Swap Memory &Banks", ""},
        {"&Edit > &Find...", "Ctrl+F"},
        {"&Edit > Replace", "Ctrl+R"},
        {"&Edit > Clear Current Bank", ""},
        {"&Options > &Sort by Frequency  > &Ascending", ""},
        {"&Options > &Sort by Frequency  > &Descending", ""},
        {"&Options > Find &Duplicate Channels > in Current Bank", ""},
        {"&Options > Find &Duplicate Channels > in All Banks", ""},
        {"&Options > Find &Duplicate Channels > Including Subtone", ""},
        {"&Options > Remove D&uplicate Channels", ""},
        {"&Options > Table Tags Options > Center Memory Tags", ""},
        {"&Options > Table Tags Options > Left Justify", ""},
        {"&Options > Check &Data In Table", ""},
        {"&Options > Check Table using &Bandplan > Current Bank", ""},
        {"&Options > Check Table using &Bandplan > All Banks", ""},
        {"&Options > &Easy Fill", ""},
        {"&Options > Show Bank Empty Status", ""},
        {"&View > &Toolbar", ""},
        {"&Setup > &Software Options", ""},
        {"&Setup > &Bank Tags", ""},
        {"&Setup > &Active Banks", ""},
        {"&Setup > Setup &Default Data", ""},
        {"&BC785D > &Read Data From Scanner", "F5"},
        {"&BC785D > &Send Data To Scanner", "F6"},
        {"&BC785D > &Virtual Control", "F12"},
        {"&BC785D > Direct Tune", ""},
        {"&BC785D > &Easy program", ""},
        {"&BC785D > Priority Channels", ""},
        {"&BC785D > &Other Options", ""},
        {"&BC785D > Rs232 &Communication and Scanner Model Setup", ""},
        {"&Trunk > &System Settings", ""},
        {"&Trunk > &ID List", ""},
        {"Sea&rch > &Range Editor", ""},
        {"&Help > &Contents", ""},
        {"&Help > &Search For Help On..", ""},
        {"&Help > Read User Manual", ""},
        {"&Help > &Keyboard Shortcuts", ""},
        {"&Help > &About", ""},
    };
    // Every listed path must exist; paths not listed are not checked.
    for (const Entry &e : entries) {
        const QString path = QString::fromUtf8(e.path);
        // value() gives nullptr for a missing key, which the ASSERT catches before the pointer is
        // used.
        QAction *a = byPath.value(path);
        ASSERT_NE(a, nullptr) << e.path;
        // A first character other than the terminator means a shortcut was given, so "" skips the
        // comparison.
        if (*e.shortcut) {
            // Both sides are QKeySequence objects, so "Ctrl+Shift+D" compares as a key combination
            // rather than as text.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(e.shortcut))) << e.path;
        }
    }
    // Direct Tune is a toggle that starts off: it must be checkable yet unchecked when the window
    // opens.
    EXPECT_FALSE(byPath.value(QStringLiteral("&BC785D > Direct Tune"))->isChecked());
    EXPECT_TRUE(byPath.value(QStringLiteral("&BC785D > Direct Tune"))->isCheckable());

    // The grid's popup menu, in order.
    QStringList popup;
    // Separators are skipped and "&" removed, so "&Cut" compares as "Cut".
    for (QAction *a : win->gridPopupMenu()->actions())
        if (!a->isSeparator())
            popup << QString(a->text()).remove(QLatin1Char('&'));
    // QStringList equality checks order as well as content, so a moved popup entry fails.
    EXPECT_EQ(popup,
              QStringList({"Cut", "Copy", "Paste", "Paste Frequencies", "Delete", "Cut Line", "Copy Line",
                           "Paste Line", "Clear Selected Lines", "Insert Line", "Remove Selected Lines",
                           "Shift Channel Up", "Shift Channel Down", "Easy Fill", "Fill Down"}));
}

// After a read from the scanner the text box shows channel 1's frequency of the current bank,
// and Enter in the box then writes to channel 1, not to the cell that was current before.
TEST_F(WindowTest, FirstFrequencyGoesIntoTheTextBox)
{
    // Runs the scenario once with the Frequency cell current and once with the Tag cell current.
    // Enter must reach channel 1 whichever column had focus.
    const Field before[] = {Frequency, Tag};
    for (Field f : before) {
        // Each pass opens a fresh window, so the first pass's edits do not carry into the second.
        openWindow();
        win->setCurrentBank(2);
        // Channel 1 holds the frequency the text box should show; channel 5 holds values that must
        // survive untouched.
        putChannel(1, QStringLiteral("0453.1250"));
        putChannel(5, QStringLiteral("0155.5000"), Tag, QStringLiteral("Depot"));
        // Makes channel 5 current, the cell a plain Enter would otherwise write to.
        click(5, f);
        // Calls the method through the EditorServices view of the window, the way other code
        // reaches it, rather than through the window's own interface.
        EditorServices &services = *win;
        services.showFirstFrequencyInTextBox();
        EXPECT_EQ(win->strip()->textBox()->text(), QStringLiteral("0453.1250"));
        // Enter in the text box commits its text. The checks below show it went to channel 1 and
        // left channel 5's frequency and tag alone.
        QTest::keyClick(win->strip()->textBox(), Qt::Key_Return);
        EXPECT_EQ(stored(1, Frequency), QStringLiteral("0453.1250")) << int(f);
        EXPECT_EQ(stored(5, Frequency), QStringLiteral("0155.5000")) << int(f);
        EXPECT_EQ(stored(5, Tag), QStringLiteral("Depot")) << int(f);
        // Channel 1 had no tag, and committing the frequency must not give it one; trimmed()
        // allows padding spaces.
        EXPECT_EQ(stored(1, Tag).trimmed(), QString()) << int(f);
    }
}

// Checks the two toolbars: their sizes, their first and last buttons, the tooltips that name
// shortcuts, that every button has an icon, and that View > Toolbar hides both.
TEST_F(WindowTest, ToolbarsHoldTheirButtonsInOrderWithImages)
{
    openWindow();
    const auto bars = win->findChildren<QToolBar *>();
    // Exactly two toolbars exist anywhere under the window.
    ASSERT_EQ(bars.size(), 2);
    // Found by object name, so the checks below do not depend on creation order.
    QToolBar *first = win->findChild<QToolBar *>(QStringLiteral("toolbar1"));
    QToolBar *second = win->findChild<QToolBar *>(QStringLiteral("toolbar2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->actions().size(), 21);
    EXPECT_EQ(second->actions().size(), 20);
    EXPECT_EQ(first->actions().first()->objectName(), QStringLiteral("actExit"));
    EXPECT_EQ(first->actions().last()->objectName(), QStringLiteral("actContents"));
    EXPECT_EQ(second->actions().first()->objectName(), QStringLiteral("actPrint"));
    EXPECT_EQ(second->actions().last()->objectName(), QStringLiteral("actShiftChannelDown"));
    // Tooltips carry the key in parentheses, for example "(F5)" for Read.
    const QPair<const char *, const char *> tips[] = {{"actReadDataFromScanner", "Read data from scanner (F5)"},
                                                      {"actSendDataToScanner", "Send data to scanner (F6)"},
                                                      {"actContents", "Help contents (F1)"},
                                                      {"actPrint", "Print option (Ctrl+P)"}};
    for (const auto &t : tips)
        EXPECT_EQ(win->action(QLatin1String(t.first))->toolTip(), QLatin1String(t.second)) << t.first;
    // Every action on both bars must have an icon; a null icon means a button with no picture.
    for (QToolBar *bar : {first, second})
        for (QAction *a : bar->actions())
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    // Commands with a standard meaning show the icon theme's picture (the Adwaita theme where
    // the desktop has none, as here offscreen), not a mark with the caption's initials.
    const QPair<const char *, const char *> standard[] = {{"actExit", "application-exit"},
                                                          {"actOpen", "document-open"},
                                                          {"actUndo", "edit-undo"},
                                                          {"actPrint", "document-print"},
                                                          {"actFind", "edit-find"}};
    // icon().name() is the theme name for icons taken from the icon theme, so this proves the
    // theme icon was used.
    for (const auto &s : standard)
        EXPECT_EQ(win->action(QLatin1String(s.first))->icon().name(), QLatin1String(s.second)) << s.first;
    // A look at the toolbars: KORVEL_SCREENSHOTS=DIR saves the window there.
    if (const QString dir = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !dir.isEmpty())
        win->grab().save(dir + QStringLiteral("/mainwindow.png"));
    // One trigger of the toggle hides both bars and records the choice as 0 in the settings.
    win->action(QStringLiteral("actToolbar"))->trigger();
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(settings().toolbar, 0);
}

TEST_F(WindowTest, CaptionsFollowTagsAndModel)
{
    // The leading spaces are kept on the tab ("1:   Police") but not on the bank action's caption
    // ("Police").
    image().bankTags[0] = QStringLiteral("  Police");
    // The dummy bank's tab shows its tag alone, with no "n: " prefix.
    image().bankTags[DummyBank] = QStringLiteral("Dummy");
    openWindow(Model::BC796D);
    // "[*]" is Qt's placeholder for the modified mark, and the title names the model family.
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Untitled[*] - Korvel for Uniden BC250/785/296/796/3300"));
    EXPECT_EQ(win->bankTabs()->tabText(0), QStringLiteral("1:   Police"));
    EXPECT_EQ(win->bankTabs()->tabText(DummyBank), QStringLiteral("Dummy"));
    EXPECT_EQ(win->action(QStringLiteral("actBank1"))->text(), QStringLiteral("Police"));
    // Bank 1 is current on a fresh window, so its action is the checked one.
    EXPECT_TRUE(win->action(QStringLiteral("actBank1"))->isChecked());
    EXPECT_EQ(win->scannerMenu()->title(), QStringLiteral("&BC796D"));
    // Changing the model flags alone does nothing visible until refreshModelCaption() is called.
    // The grid then shows the BC250D's 10 columns, against 11 for the BC785D in a later test.
    settings().flags = ModelFlags::fromModel(Model::BC250D);
    win->refreshModelCaption();
    EXPECT_EQ(win->scannerMenu()->title(), QStringLiteral("&BC250D"));
    EXPECT_EQ(grid()->model()->columnCount(), 10);
}

// Writes a file with the program's own writer, opens it through the scripted chooser, edits a
// channel, then uses Save As and reads the result back.
TEST_F(WindowTest, OpenAndSaveAsThroughTheFileChooser)
{
    // Every channel's frequency is set to "0" before the two real channels are filled, so the
    // whole image is populated when written.
    MemoryImage source;
    source.clearAllChannels();
    source.resetBankTables();
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            source.at(b, c, Frequency) = QStringLiteral("0");
    source.at(0, 2, Frequency) = QStringLiteral("0155.0150");
    source.at(0, 2, Tag) = QStringLiteral("Fire, Dispatch");
    // Mode code "2" in the file shows as "AM" in the grid, as checked below.
    source.at(0, 2, Mode) = QStringLiteral("2");
    source.bankTags[0] = QStringLiteral("County");
    const QString path = env.home(QStringLiteral("in.mem"));
    // writeMemFile reports success through ok; the test stops if the file could not be written.
    ASSERT_TRUE(writeMemFile(source, settings(), path).ok);

    openWindow();
    // The scripted chooser answers the next file request with this path.
    env.files.answers << path;
    win->action(QStringLiteral("actOpen"))->trigger();
    // The chooser receives the filter in the program's "name|pattern" form, which
    // translateFileFilter later converts.
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].filter, QStringLiteral("KORVEL Data Files|*.mem|All Files|*.*"));
    auto *m = grid()->model();
    // Grid rows are zero-based and channels one-based, so channel 2 is row 1.
    EXPECT_EQ(m->data(m->index(1, columnOf(Tag))).toString(), QStringLiteral("Fire, Dispatch"));
    EXPECT_EQ(m->data(m->index(1, columnOf(Mode))).toString(), QStringLiteral("AM"));
    // The file's bank tag replaces the tab caption of bank 1.
    EXPECT_EQ(win->bankTabs()->tabText(0), QStringLiteral("1: County"));
    EXPECT_EQ(env.session.doc.name, path);

    click(3, Frequency);
    // "146.52" typed into channel 3 is stored as "0146.5200", with four digits before the point
    // and four after.
    typeInGrid(QStringLiteral("146.52"));
    const QString out = env.home(QStringLiteral("out"));
    // Answered without a suffix; Save As appends ".mem", as the document name below shows.
    env.files.answers << out;
    win->action(QStringLiteral("actSaveAs"))->trigger();
    EXPECT_EQ(env.session.doc.name, out + QStringLiteral(".mem"));
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out + QStringLiteral(".mem")).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(0, 3, Frequency), QStringLiteral("0146.5200"));
    EXPECT_EQ(back.at(0, 2, Tag), QStringLiteral("Fire, Dispatch"));
    // A successful Save As clears the modified flag.
    EXPECT_FALSE(env.session.doc.modified);
}

// Covers the recent-files menu: entries added by Save As, newest first, reopening an entry, and
// dropping an entry whose file has been deleted.
TEST_F(WindowTest, RecentFilesReopenADocumentAndForgetAMissingOne)
{
    openWindow();
    auto *recent = win->findChild<QMenu *>(QStringLiteral("recentMenu"));
    ASSERT_TRUE(recent);
    // Puts a frequency in channel 1 and saves under the given name. It returns the absolute path
    // of the ".mem" file so comparisons match the paths the menu stores.
    auto saveAs = [this](const QString &name, const QString &frequency) {
        putChannel(1, frequency);
        env.files.answers << env.home(name); // typed without the suffix
        win->action(QStringLiteral("actSaveAs"))->trigger();
        return QFileInfo(env.home(name + QStringLiteral(".mem"))).absoluteFilePath();
    };
    const QString first = saveAs(QStringLiteral("first"), QStringLiteral("0146.5200"));
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->data().toString(), first);
    // The caption is a number mnemonic plus the file name alone, without its folder.
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("&1 first.mem"));

    // New between the two saves makes the second a separate document rather than a rename of the
    // first.
    win->action(QStringLiteral("actNew"))->trigger();
    const QString second = saveAs(QStringLiteral("second"), QStringLiteral("0155.0000"));
    // The newest save is entry 0, which pushes first.mem to entry 1.
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->data().toString(), second);

    // File > Recent Files > first.mem opens it (after the question about the typed change) and
    // puts it back on top; the typed change is no step to undo in the opened document.
    click(3, Frequency);
    // The typed change marks the document modified and gives Undo a step.
    typeInGrid(QStringLiteral("148.52"));
    // Lets pending events run before the Undo action's enabled state is read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(win->action(QStringLiteral("actUndo"))->isEnabled());
    env.prompter.shown.clear();
    // "No" is queued for the Save question, so the typed change is dropped rather than saved.
    env.prompter.answer(Prompter::No);
    // Entry 1 is first.mem at this point, since second.mem is on top.
    recent->actions()[1]->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.endsWith(QStringLiteral("Save data?")));
    // Opening a document leaves nothing to undo, so the typed change cannot be undone into
    // first.mem.
    EXPECT_FALSE(win->action(QStringLiteral("actUndo"))->isEnabled());
    env.prompter.shown.clear();
    EXPECT_EQ(env.session.doc.name, first);
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0146.5200"));
    EXPECT_EQ(win->windowFilePath(), first);
    // The title starts with the file name, not the full path.
    EXPECT_TRUE(win->windowTitle().startsWith(QStringLiteral("first.mem")));
    ASSERT_EQ(recent->actions().size(), 2);
    // Reopening moves first.mem to the top; the list still holds two entries.
    EXPECT_EQ(recent->actions()[0]->data().toString(), first);

    // A recent file deleted since: a message, the list forgets it, the document stays.
    ASSERT_TRUE(QFile::remove(second));
    // Entry 1 is now second.mem, whose file was just removed.
    recent->actions()[1]->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The message names the missing file's path.
    EXPECT_TRUE(env.prompter.shown[0].text.contains(second));
    EXPECT_EQ(env.session.doc.name, first);
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0146.5200"));
    // Only the missing entry is forgotten; the open document is not touched.
    EXPECT_EQ(env.session.recentFiles(), QStringList{first});
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->data().toString(), first);
}

// A fresh session's first file dialogs start in the desktop's documents folder, and a cancelled
// dialog does not change that. After a save, the next dialog starts where the file was saved.
TEST_F(WindowTest, FileDialogsStartInTheDocumentsFolderThenInTheLastFolderUsed)
{
    // The documents folder the desktop names in the user's user-dirs.dirs.
    QTemporaryDir xdg;
    // A folder with an unusual name, so a match cannot come from any default location.
    const QString docs = xdg.filePath(QStringLiteral("Papers"));
    ASSERT_TRUE(QDir().mkpath(docs));
    QFile dirs(xdg.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // Written in the user-dirs.dirs form, a quoted path after XDG_DOCUMENTS_DIR=, which
    // QStandardPaths reads from the config folder.
    dirs.write("XDG_DOCUMENTS_DIR=\"" + docs.toLocal8Bit() + "\"\n");
    dirs.close();
    // The old value and whether it was set at all are both kept, so the guard can restore it
    // exactly, including leaving it unset.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", xdg.path().toLocal8Bit());
    // The guard runs when the test ends, even when an ASSERT returns early, so other tests never
    // see the temporary config folder.
    const auto restore = qScopeGuard([&] {
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });
    // Proves QStandardPaths picked up the file; otherwise the folder checks below would prove
    // nothing.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), docs);

    openWindow();
    // An empty answer acts as a cancelled dialog, though the request is still recorded.
    env.files.answers << QString(); // cancelled
    win->action(QStringLiteral("actOpen"))->trigger();
    env.files.answers << env.home(QStringLiteral("elsewhere/bank"));
    // The target folder is created before Save As runs, so the save can succeed there.
    ASSERT_TRUE(QDir(env.homeDir.path()).mkpath(QStringLiteral("elsewhere")));
    win->action(QStringLiteral("actSaveAs"))->trigger();
    env.files.answers << QString();
    win->action(QStringLiteral("actOpen"))->trigger();
    // Three requests: the cancelled Open, the Save As, and the second Open.
    ASSERT_EQ(env.files.requests.size(), 3);
    EXPECT_EQ(env.files.requests[0].folder, docs);
    // Save As still starts in the documents folder, because the cancelled Open did not change the
    // starting folder.
    EXPECT_EQ(env.files.requests[1].folder, docs);
    // The Open after the save starts in the folder of "elsewhere/bank.mem", the last folder used.
    EXPECT_EQ(env.files.requests[2].folder, QFileInfo(env.home(QStringLiteral("elsewhere/bank.mem"))).absolutePath());
}

// Closing asks "Exit Korvel?" and then "Save data?". Cancel keeps the window; OK followed by No
// ends the program and writes its settings, last-used and window files and the column widths.
TEST_F(WindowTest, ShutDownAsksAndWritesSettingsAndColumnWidths)
{
    openWindow();
    settings().window = 1;
    // Cancel at "Exit Korvel?" keeps the window.
    env.prompter.answer(Prompter::Cancel);
    // close() returns false when the exit question is cancelled, and the window stays shown.
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
    // Only the exit question appears; the save question is never reached.
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Exit Korvel?")});

    // OK, then No at "Save data?": the program ends and writes its files.
    env.prompter.shown.clear();
    // Column 1 is made 200 pixels wide so the saved width can be checked.
    grid()->setColumnWidth(1, 200);
    // Answers are used in the order the questions come: Ok for the exit question, then No for the
    // save question.
    env.prompter.answer(Prompter::Ok);
    env.prompter.answer(Prompter::No);
    EXPECT_TRUE(win->close());
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("Exit Korvel?"), QStringLiteral("Save data?")}));
    EXPECT_TRUE(QFile::exists(env.home(QStringLiteral("setup.ini"))));
    EXPECT_TRUE(QFile::exists(env.home(QStringLiteral("lastused.sav"))));
    EXPECT_TRUE(QFile::exists(env.home(QStringLiteral("window.dat"))));
    // The default model's grid has 10 columns, and widths are saved at 15 units per pixel, so 200
    // pixels become 3000.
    const QList<int> widths = readColumnWidths(env.session);
    ASSERT_EQ(widths.size(), 10);
    EXPECT_EQ(widths[1], 200 * 15);
}

// Saved widths are divided by 15 at start-up. For example 1500 gives 100 pixels for column 0, 3000
// gives 200 for Tag, and 1200 gives 80 for column 9.
TEST_F(WindowTest, SavedColumnWidthsApplyAtStartUp)
{
    settings().tabwidth = 1;
    writeColumnWidths(env.session, {1500, 3000, 900, 900, 900, 900, 900, 900, 900, 1200});
    openWindow();
    win->applyStartupLayout();
    EXPECT_EQ(grid()->columnWidth(0), 100);
    // userColumnWidth is the width the user set; the shown width may be larger because Tag takes
    // any spare room.
    EXPECT_EQ(grid()->userColumnWidth(1), 200); // the Tag column, which may show wider
    EXPECT_GE(grid()->columnWidth(1), 200);
    EXPECT_EQ(grid()->columnWidth(9), 80);

    // A model of the other family, detected while the program runs, brings its own saved widths.
    settings().flags = ModelFlags::fromModel(Model::BC785D);
    writeColumnWidths(env.session, {1500, 4500, 900, 900, 1050, 900, 900, 900, 900, 1200, 1200});
    win->refreshModelCaption();
    ASSERT_EQ(grid()->model()->columnCount(), 11);
    EXPECT_EQ(grid()->userColumnWidth(1), 300);
    EXPECT_EQ(grid()->columnWidth(4), 70);
}

// Only the Tag column absorbs changes in window width. A dragged column keeps its new width, a
// narrow window scrolls instead of shrinking columns, and the widths saved at exit are the user's
// own.
TEST_F(WindowTest, TagColumnTakesTheSpareWidthAndSavedWidthsStay)
{
    settings().tabwidth = 1;
    // Both column 0 and the Tag column start at 1500/15 = 100 pixels.
    writeColumnWidths(env.session, {1500, 1500, 900, 900, 900, 900, 900, 900, 900, 1200});
    openWindow();
    win->applyStartupLayout();
    MemoryGrid *g = grid();
    const int tag = columnOf(Tag);
    const int columns = g->model()->columnCount();
    // Sums every column, which must equal the viewport width whenever the window is wide.
    auto total = [&] {
        int sum = 0;
        for (int c = 0; c < columns; ++c)
            sum += grid()->columnWidth(c);
        return sum;
    };
    // Flushes posted events and processes the rest, so the resize and the relayout it triggers
    // finish before any width is read.
    auto resizeWindow = [&](int width, int height) {
        win->resize(width, height);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };

    // Wide: the Tag column grows and the columns fill the viewport.
    resizeWindow(1400, 700);
    // Tag grows past its own 100 pixels so that the columns exactly fill the viewport, with no
    // scroll bar.
    EXPECT_GT(g->columnWidth(tag), 100);
    EXPECT_EQ(total(), g->viewport()->width());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    const int wideTag = g->columnWidth(tag);

    // The user widens the frequency column by dragging its edge: the Tag column gives the width.
    QHeaderView *header = g->horizontalHeader();
    // The last pixel of section 0 in viewport coordinates, where the header's resize handle is.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    // A 60-pixel drag to the right widens column 0 from 100 to 160. Tag shrinks by the same 60, so
    // the total still matches the viewport.
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 60, y));
    EXPECT_EQ(g->columnWidth(0), 160);
    EXPECT_EQ(g->columnWidth(tag), wideTag - 60);
    EXPECT_EQ(total(), g->viewport()->width());

    // Narrow: no column gives up its width; the scroll bar reaches the last column.
    resizeWindow(420, 500);
    // In a 420-wide window the columns are wider than the viewport, so the scroll bar appears
    // instead of any column being squeezed.
    EXPECT_GT(total(), g->viewport()->width());
    EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
    for (int c = 0; c < columns; ++c)
        EXPECT_GE(g->columnWidth(c), header->minimumSectionSize()) << c;
    // Tag falls back to its own 100 pixels and no lower, while column 0 keeps the dragged 160.
    EXPECT_EQ(g->columnWidth(tag), 100);
    EXPECT_EQ(g->columnWidth(0), 160);
    // Scrolling to the last column of the first row must bring its cell fully into view.
    const QModelIndex last = g->model()->index(0, columns - 1);
    g->scrollTo(last);
    EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(last)));

    // The widths saved at exit are the user's: the dragged column, and Tag's own width, not
    // the width the window lent it.
    resizeWindow(1400, 700);
    // Questions are answered as in the shut-down test so that close() proceeds and writes the
    // widths.
    env.prompter.answer(Prompter::Ok);
    env.prompter.answer(Prompter::No);
    ASSERT_TRUE(win->close());
    const QList<int> saved = readColumnWidths(env.session);
    ASSERT_EQ(saved.size(), 10);
    // Column 0 is saved as 160 × 15 = 2400. Tag is saved as 100 × 15 = 1500, not as the wider
    // width the window had lent it.
    EXPECT_EQ(saved[0], 160 * 15);
    EXPECT_EQ(saved[tag], 100 * 15);

    // And a restart brings them back.
    openWindow();
    win->applyStartupLayout();
    resizeWindow(1400, 700);
    EXPECT_EQ(grid()->columnWidth(0), 160);
    EXPECT_EQ(grid()->userColumnWidth(tag), 100);
    EXPECT_EQ(total(), grid()->viewport()->width());
}

// Clear Current Bank asks first and does nothing on No. On Yes it empties only the current bank's
// channels, leaves other banks and the search ranges alone, and can be undone. It also checks the
// bank-empty status panel and its message.
TEST_F(WindowTest, ClearCurrentBankAsksAndBankStatusShowsStrip)
{
    openWindow();
    putChannel(1, QStringLiteral("0146.5200"));
    // A channel in another bank, which the clear must keep.
    image().at(2, 7, Frequency) = QStringLiteral("0147.0000");
    env.prompter.answer(Prompter::No);
    win->action(QStringLiteral("actClearCurrentBank"))->trigger();
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0146.5200"));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The question uses "\r\n" as its line break and offers Yes and No.
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("This will clear the current bank.\r\nAre you sure?"));
    EXPECT_EQ(env.prompter.shown[0].buttons, Prompter::Yes | Prompter::No);

    env.prompter.answer(Prompter::Yes);
    // A search-range value set before the clear proves that the clear leaves the search data
    // alone.
    image().searchData[3][0] = QStringLiteral("0118.0000");
    win->action(QStringLiteral("actClearCurrentBank"))->trigger();
    EXPECT_TRUE(image().isEmptyChannel(0, 1));
    EXPECT_EQ(image().at(2, 7, Frequency), QStringLiteral("0147.0000")); // other banks stay
    EXPECT_EQ(image().searchData[3][0], QStringLiteral("0118.0000"));    // and the search ranges
    // Lets pending events run before the undo stack is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(env.session.undo.canUndo());

    env.prompter.shown.clear();
    win->action(QStringLiteral("actShowBankEmptyStatus"))->trigger();
    // The whole status string is compared as it stands.
    EXPECT_EQ(win->bankStatusPanel()->text(), QStringLiteral("----3-----------------"));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The cleared bank 1 is reported empty in the message that follows the panel update.
    EXPECT_TRUE(
        env.prompter.shown[0].text.startsWith(QStringLiteral("Bank Empty Status:\r\n\r\nBank 1: Empty\r\n")));

    // Undo brings back channel 1 as it was before the clear.
    win->action(QStringLiteral("actUndo"))->trigger();
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0146.5200"));
}

TEST_F(WindowTest, KeyboardShortcutsMessage)
{
    openWindow();
    win->action(QStringLiteral("actKeyboardShortcuts"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The message is split on "\r\n" into its 17 lines.
    const QStringList lines = env.prompter.shown[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines.first(), QStringLiteral("You can use these keyboard shortcuts,"));
    EXPECT_EQ(lines[7], QStringLiteral("CTRL + D = shift channel down "));
    EXPECT_EQ(lines.last(), QStringLiteral("L = toggle CTCSS/DCS lockout on/off"));
    // Only the OK button is offered.
    EXPECT_EQ(env.prompter.shown[0].buttons, Prompter::Ok);
}

} // namespace korvel::test

#include "app/dialogfilechooser.h"

#include <QComboBox>

namespace korvel::test {

// Each "name|pattern" pair becomes "name (pattern)" and pairs are joined by ";;". Semicolons
// inside a pattern become spaces, as with "*.txt;*.csv", and an empty filter stays empty.
TEST(FileFilter, ProgramFiltersBecomeQtFilters)
{
    struct Case
    {
        const char *program;
        const char *qt;
    };
    const Case cases[] = {
        {"KORVEL Data Files|*.mem|All Files|*.*", "KORVEL Data Files (*.mem);;All Files (*.*)"},
        {"KORVEL data files|*.mem", "KORVEL data files (*.mem)"},
        {"Text|*.txt;*.csv", "Text (*.txt *.csv)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translateFileFilter(QLatin1String(c.program)), QLatin1String(c.qt)) << c.program;
}

TEST_F(WindowTest, EasyTagListsOfferUsedTags)
{
    // With option9 at 1 the strip shows the easy tag lists, as the visibility check below
    // confirms.
    settings().option9 = 1;
    // A tag in bank index 4, added and indexed before the window opens, so only the all-banks list
    // can offer it.
    image().at(4, 1, Frequency) = QStringLiteral("0146.5200");
    image().at(4, 1, Tag) = QStringLiteral("Zulu");
    env.session.rebuildEasyTags();
    openWindow();
    click(1, Tag);
    // "Alpha" is typed into channel 1 of the current bank; moving to channel 2 commits it.
    typeInGrid(QStringLiteral("Alpha"));
    click(2, Tag);
    auto *all = win->strip()->findChild<QComboBox *>(QStringLiteral("easyTagsAll"));
    auto *bank = win->strip()->findChild<QComboBox *>(QStringLiteral("easyTagsBank"));
    ASSERT_TRUE(all && bank);
    EXPECT_TRUE(all->isVisible());
    QStringList allItems, bankItems;
    for (int i = 0; i < all->count(); ++i)
        allItems << all->itemText(i);
    for (int i = 0; i < bank->count(); ++i)
        bankItems << bank->itemText(i);
    // The all-banks list holds both tags, while the bank list holds only the current bank's
    // "Alpha".
    EXPECT_EQ(allItems, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zulu")}));
    EXPECT_EQ(bankItems, QStringList{QStringLiteral("Alpha")});
    // Emitting activated(0) acts as picking the first item, which writes "Alpha" into the current
    // cell, channel 2's Tag.
    bank->activated(0);
    EXPECT_EQ(stored(2, Tag), QStringLiteral("Alpha"));
}

// The all-banks list shows the tags of a file as soon as it is open, before any edit.
TEST_F(WindowTest, EasyTagListFollowsAnOpenedFile)
{
    settings().option9 = 1;
    MemoryImage source;
    source.resetBankTables();
    // Every channel of the source gets frequency "0" before one tagged channel is set.
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            source.at(b, c, Frequency) = QStringLiteral("0");
    source.at(3, 7, Frequency) = QStringLiteral("0155.0150");
    source.at(3, 7, Tag) = QStringLiteral("Harbour");
    const QString mem = env.home(QStringLiteral("in.mem"));
    ASSERT_TRUE(writeMemFile(source, settings(), mem).ok);
    // A header line, then 500 numbered records of 12 quoted fields each. Only record 57 carries
    // data, with the tag "Quarry".
    QStringList talmex{QStringLiteral("TALMEX 780 V1.00")};
    for (int i = 1; i <= 500; ++i)
        talmex << (i == 57 ? QStringLiteral("57,\"0151.0250\",\"Quarry\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\","
                                            "\"0\",\"0\",\"0\",\"0\"")
                           : QStringLiteral("%1,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"").arg(i));
    QFile tf(env.home(QStringLiteral("tal.mem")));
    ASSERT_TRUE(tf.open(QIODevice::WriteOnly));
    // Lines are joined by CRLF, a final CRLF is added, and the file is written as Latin-1.
    tf.write(talmex.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    tf.close();

    struct Case {
        const char *action;
        QString path;
        QString tag;
    };
    // Both kinds of open are tried in turn on one window.
    const Case cases[] = {{"actOpen", mem, QStringLiteral("Harbour")},
                          {"actOpenTalmexMemFile", tf.fileName(), QStringLiteral("Quarry")}};
    openWindow();
    auto *all = win->strip()->findChild<QComboBox *>(QStringLiteral("easyTagsAll"));
    ASSERT_TRUE(all);
    // After each open the list holds exactly that file's tag, so "Harbour" from the first file is
    // gone after the TALMEX open.
    for (const Case &c : cases) {
        env.files.answers << c.path;
        win->action(QLatin1String(c.action))->trigger();
        QStringList items;
        for (int i = 0; i < all->count(); ++i)
            items << all->itemText(i);
        EXPECT_EQ(items, QStringList{c.tag}) << c.action;
    }
}

TEST_F(WindowTest, CommitOnAnInvalidBankChangesNothing)
{
    openWindow();
    click(1, Frequency);
    typeInGrid(QStringLiteral("146.52"));
    // Setting the session's bank to 12 directly puts the commit on a bank the tabs never selected.
    env.session.currentBank = 12;
    // A marker value: any write by the commit would replace it.
    image().at(12, 1, Frequency) = QStringLiteral("0001.0000");
    win->commitGrid();
    EXPECT_EQ(image().at(12, 1, Frequency), QStringLiteral("0001.0000"));
    // The refusal is one message and one beep.
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Create error, click tabs and try again.")});
    EXPECT_EQ(env.prompter.beeps, 1);
    // Restored so that the rest of the test and the fixture work on a valid bank.
    env.session.currentBank = 0;
}

} // namespace korvel::test

#include <QDir>

namespace korvel::test {

TEST_F(WindowTest, HelpPagesAndManualOpenThroughTheDesktop)
{
    // The catcher records the URLs the window passes to the desktop to open.
    UrlCatcher catcher;
    openWindow();
    struct Case
    {
        const char *action;
        const char *page;
    };
    // Page paths are relative to the program folder, the test home.
    const Case cases[] = {{"actContents", "help/index.html"}, {"actSearchForHelpOn", "help/keywords.html"}};
    // Pages in the program folder take precedence over the shipped ones.
    QDir(env.homeDir.path()).mkpath(QStringLiteral("help"));
    for (const Case &c : cases) {
        // Writing the page before the trigger makes the local copy exist, so the URL points at it.
        env.writeHomeFile(QLatin1String(c.page), {QStringLiteral("<html></html>")});
        catcher.urls.clear();
        win->action(QLatin1String(c.action))->trigger();
        ASSERT_EQ(catcher.urls.size(), 1) << c.action;
        // The opened URL is the local file at the page's absolute path in the home folder.
        EXPECT_EQ(catcher.urls[0].toLocalFile(),
                  QFileInfo(env.home(QLatin1String(c.page))).absoluteFilePath());
    }

    catcher.urls.clear();
    win->action(QStringLiteral("actReadUserManual"))->trigger();
    EXPECT_TRUE(catcher.urls.isEmpty()); // no manual: the user is told where it belongs
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The message gives the absolute path where the manual is expected.
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("The user manual was not found. It belongs in: ") +
                  QFileInfo(env.home(QStringLiteral("Manual/korvel.pdf"))).absoluteFilePath());
    env.prompter.shown.clear();
    QDir(env.homeDir.path()).mkpath(QStringLiteral("Manual"));
    // Once the manual exists the same action opens it, and no message is shown.
    env.writeHomeFile(QStringLiteral("Manual/korvel.pdf"), {QStringLiteral("%PDF-1.4")});
    win->action(QStringLiteral("actReadUserManual"))->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith(QStringLiteral("Manual/korvel.pdf")));
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

// Without a catcher the offscreen desktop fails to open the page. The window then shows a warning
// that names the page's path.
TEST_F(WindowTest, HelpWithoutABrowserNamesThePageToOpen)
{
    // The offscreen desktop opens no URL, as a desktop without a browser.
    openWindow();
    QDir(env.homeDir.path()).mkpath(QStringLiteral("help"));
    env.writeHomeFile(QStringLiteral("help/index.html"), {QStringLiteral("<html></html>")});
    win->action(QStringLiteral("actContents"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.contains(
        QFileInfo(env.home(QStringLiteral("help/index.html"))).absoluteFilePath()))
        << env.prompter.shown[0].text.toStdString();
    EXPECT_EQ(env.prompter.shown[0].icon, Prompter::Icon::Warning);
}

} // namespace korvel::test

namespace korvel::test {

TEST_F(WindowTest, WindowPlacementFromWindowDat)
{
    // The window setting is set to 1 before the window opens, and both start-ups below rely on it.
    settings().window = 1;
    openWindow();
    win->applyStartupLayout();
    EXPECT_TRUE(win->windowState() & Qt::WindowMaximized); // no window.dat: maximised

    // Placement values are 15 units per pixel: left 1500 gives 100, top 3000 gives 200, and 12000
    // by 9000 gives an 800 by 600 window. State 0 means not maximised.
    WindowPlacement p;
    p.present = true;
    p.left = 1500;
    p.top = 3000;
    p.width = 12000;
    p.height = 9000;
    p.state = 0;
    writeWindowPlacement(env.session, p);
    // A new window reads the placement file written above.
    openWindow();
    win->applyStartupLayout();
    EXPECT_FALSE(win->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(win->size(), QSize(800, 600));
    EXPECT_EQ(win->pos(), QPoint(100, 200));

    // Shut-down writes back the place the window was opened at, so it does not creep.
    QFile::remove(env.home(QStringLiteral("window.dat")));
    // window.dat was removed before closing, so the file found afterwards must have been written
    // at shut-down.
    env.prompter.answer(Prompter::Ok);
    env.prompter.answer(Prompter::No);
    ASSERT_TRUE(win->close());
    const WindowPlacement back = readWindowPlacement(env.session);
    ASSERT_TRUE(back.present);
    // The rectangle written back is the one read at start-up, so repeated runs do not move or grow
    // the window.
    EXPECT_EQ(QRect(back.left, back.top, back.width, back.height), QRect(1500, 3000, 12000, 9000));
    EXPECT_EQ(back.state, 0);
}

TEST_F(WindowTest, NewClearsTheGridAndNamesTheDocumentUntitled)
{
    openWindow();
    // A named document, so New must visibly reset the name to untitled.
    env.session.doc.name = env.home(QStringLiteral("old.mem"));
    putChannel(1, QStringLiteral("0146.5200"), Tag, QStringLiteral("Old"));
    // Marked unmodified so New asks no save question.
    env.session.doc.modified = false;
    win->action(QStringLiteral("actNew"))->trigger();
    EXPECT_TRUE(env.session.doc.isUntitled());
    // Row 0 of the grid shows an empty Tag once the image is cleared.
    EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, columnOf(Tag))).toString(), QString());
    EXPECT_TRUE(image().isEmptyChannel(0, 1));
}

// While the control panel holds the port, everything else that would open it is refused.
TEST_F(WindowTest, ScannerWindowsAreRefusedWhileTheControlPanelRuns)
{
    // The BC785D model is used, so its scanner menu holds these actions.
    openWindow(Model::BC785D);
    // The flag is set directly, as if the control panel held the port.
    env.session.panelRunning = true;
    // Each of the five actions is refused with the same single message.
    for (const char *name : {"actReadDataFromScanner", "actSendDataToScanner", "actRangeEditor",
                             "actRs232CommunicationAndScannerModelSetup", "actOtherOptions"}) {
        env.prompter.shown.clear();
        win->action(QString::fromLatin1(name))->trigger();
        ASSERT_EQ(env.prompter.shown.size(), 1) << name;
        EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("Not possible while Virtual Control is running")) << name;
    }
    // Cleared so that later code sees the panel as stopped.
    env.session.panelRunning = false;
}

} // namespace korvel::test
