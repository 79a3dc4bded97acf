// Faults that lost or mixed up data, each driven through the real window: save dialogs and
// suffixes, Talmex documents, reads that read nothing, clipboard line ends, pasted text
// against the key filters, Enter in the Tag column, the shortcut table against the help page,
// and the frequency display and limits.

#include "windowfixture.h"

#include "core/filechooser.h"
#include "core/memfile.h"
#include "editor/table/textfilter.h"
#include "link/transfer/transfercommands.h"
#include "testpaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

namespace korvel::test {

namespace {

// Returns an empty array when the file cannot be opened, so a content comparison then fails
// instead of aborting the test.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the text the grid shows, not the stored value. The row is the one-based channel (model row
// − 1), and the column comes from columnOf for the current layout.
QString shownText(MainWindow *w, int row, Field f)
{
    auto *m = w->grid()->model();
    return m->data(m->index(row - 1, w->tableEditor().texts().columnOf(f))).toString();
}

} // namespace

// Filters are "description|pattern" pairs, and the suffix comes from the first pattern.
// "Text|*.txt;*.lst" gives "txt". "*.*" and an empty filter give no suffix.
TEST(FileChooser, DefaultSuffixComesFromTheFirstPattern)
{
    const QPair<const char *, const char *> cases[] = {
        {"KORVEL data files|*.mem", "mem"},
        {"CSV Files|*.csv|All Files|*.*", "csv"},
        {"All Files|*.*", ""},
        {"Text|*.txt;*.lst", "txt"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultSuffixOf(QLatin1String(c.first)), QLatin1String(c.second)) << c.first;
}

TEST_F(WindowTest, SaveAsAsksBeforeReplacingAFileNamedWithoutItsSuffix)
{
    openWindow();
    const QString existing = env.home(QStringLiteral("bank.mem"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("precious");
    f.close();
    putChannel(1, QStringLiteral("0146.5200"));

    // The queued answer is the name without ".mem". It resolves to bank.mem, which already exists,
    // so the replace question must be asked.
    env.files.answers << env.home(QStringLiteral("bank"));
    env.prompter.answer(Prompter::No);
    win->action(QStringLiteral("actSaveAs"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("bank.mem already exists.\r\nDo you want to replace it?"));
    // Answering No leaves the old bytes on disk and the document still untitled.
    EXPECT_EQ(bytesOf(existing), QByteArray("precious"));
    EXPECT_TRUE(env.session.doc.isUntitled());

    env.files.answers << env.home(QStringLiteral("bank"));
    env.prompter.answer(Prompter::Yes);
    win->action(QStringLiteral("actSaveAs"))->trigger();
    EXPECT_EQ(env.session.doc.name, existing);
    MemoryImage back;
    // The saved file is read back to check that channel 1 of bank 0 was really written.
    ASSERT_EQ(readMemFile(back, existing).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(0, 1, Frequency), QStringLiteral("0146.5200"));
    // The window title names the file with the modified marker.
    EXPECT_EQ(win->windowFilePath(), existing);
    // "[*]" is Qt's placeholder for the modified marker. isWindowModified is false, so the marker
    // is hidden.
    EXPECT_TRUE(win->windowTitle().startsWith(QStringLiteral("bank.mem[*]")));
    EXPECT_FALSE(win->isWindowModified());
    // The file is the first recent file, and the next dialog starts in its folder.
    EXPECT_EQ(env.session.recentFiles().value(0), QFileInfo(existing).absoluteFilePath());
    EXPECT_EQ(env.session.startFolder(), QFileInfo(existing).absolutePath());
    auto *recent = win->findChild<QMenu *>(QStringLiteral("recentMenu"));
    ASSERT_TRUE(recent);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->data().toString(), QFileInfo(existing).absoluteFilePath());
}

TEST_F(WindowTest, SavingATalmexDocumentNeverOverwritesTheTalmexFile)
{
    QStringList talmex{QStringLiteral("TALMEX 780 V1.00")};
    for (int i = 1; i <= 500; ++i)
        talmex << (i == 3 ? QStringLiteral("3,\"0151.0250\",\"Quarry\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\","
                                           "\"0\",\"0\",\"0\",\"0\"")
                          : QStringLiteral("%1,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"").arg(i));
    const QString path = env.home(QStringLiteral("tal.mem"));
    QFile tf(path);
    ASSERT_TRUE(tf.open(QIODevice::WriteOnly));
    tf.write(talmex.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    tf.close();
    // The original bytes are kept so that every later save can be checked against them.
    const QByteArray original = bytesOf(path);

    openWindow();
    env.files.answers << path;
    win->action(QStringLiteral("actOpenTalmexMemFile"))->trigger();
    // The tag "Quarry" on row 3 shows the open action parsed the file.
    ASSERT_EQ(stored(3, Tag), QStringLiteral("Quarry"));
    // Save asks for a name, suggesting the file's own name in its folder; cancelling writes
    // nothing.
    env.files.requests.clear();
    // No answer is queued here. requests records each dialog with its kind and starting folder.
    win->action(QStringLiteral("actSave"))->trigger();
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].kind, QStringLiteral("save"));
    EXPECT_EQ(env.files.requests[0].folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(bytesOf(path), original);
    // A new name: written there, the Talmex file untouched, later saves go to the new file.
    env.files.answers << env.home(QStringLiteral("converted.mem"));
    // Puts back the name and foreign flag a freshly opened document has, so this save starts from
    // that state.
    env.session.doc.name = path; // as after opening
    env.session.doc.foreign = true;
    win->action(QStringLiteral("actSave"))->trigger();
    EXPECT_EQ(bytesOf(path), original);
    EXPECT_EQ(env.session.doc.name, env.home(QStringLiteral("converted.mem")));
    env.files.requests.clear();
    // The third Save opens no dialog, so it writes straight to converted.mem.
    win->action(QStringLiteral("actSave"))->trigger();
    EXPECT_TRUE(env.files.requests.isEmpty());
}

TEST_F(WindowTest, AReadThatReadNoChannelLeavesTheDocumentAsItWas)
{
    openWindow(Model::UBC3300);
    const QString path = env.home(QStringLiteral("mine.mem"));
    putChannel(1, QStringLiteral("0146.5200"));
    image().bankTags[0] = QStringLiteral("Mine");
    // The file on disk, the bank tag "Mine" and the unmodified state are the baseline the first
    // read must leave untouched.
    ASSERT_TRUE(writeMemFile(image(), settings(), path).ok);
    env.session.doc.name = path;
    env.session.doc.modified = false;
    win->refreshBankCaptions();
    const int columns = grid()->model()->columnCount();

    // The dialog's detection switched the family and it read the bank names, then the user
    // pressed Escape (or no scanner answered) before any channel.
    bool readChannel = false;
    // The dialog stub does what the comment above describes: it switches the flags to BC785D and
    // reports every bank name as "Scanner". It writes a channel and sets wholeRead only when
    // readChannel is true. The second callable always returns true.
    TransferCommands commands(
        env.session, *win,
        [&](TransferMode) {
            settings().flags = ModelFlags::fromModel(Model::BC785D);
            if (readChannel)
                image().at(0, 2, Frequency) = QStringLiteral("0460.0000");
            TransferCommands::DialogResult r;
            r.wholeRead = readChannel;
            r.namesReadOk = true;
            r.bankNames.fill(QStringLiteral("Scanner"));
            return r;
        },
        [] { return true; });
    settings().synctagsr = 1;
    commands.readFromScanner();
    // None of the stub's effects survive. The name, modified flag, tag, tab text, model, column
    // count and scanner menu all match the document before the read.
    EXPECT_EQ(env.session.doc.name, path);
    EXPECT_FALSE(env.session.doc.modified);
    EXPECT_EQ(image().bankTags[0], QStringLiteral("Mine"));
    EXPECT_EQ(win->bankTabs()->tabText(0), QStringLiteral("1: Mine"));
    EXPECT_EQ(settings().scannerModel(), Model::UBC3300);
    EXPECT_EQ(grid()->model()->columnCount(), columns);
    EXPECT_EQ(win->scannerMenu()->title(), QStringLiteral("&UBC3300"));

    // A read that read channels makes a new, unnamed document; columns and caption agree.
    readChannel = true;
    // This time a channel was read, so the new model's 11 columns and the "Scanner" tags are kept.
    commands.readFromScanner();
    EXPECT_TRUE(env.session.doc.isUntitled());
    EXPECT_TRUE(env.session.doc.modified);
    EXPECT_EQ(image().bankTags[0], QStringLiteral("Scanner"));
    EXPECT_EQ(grid()->model()->columnCount(), 11);
    EXPECT_EQ(win->scannerMenu()->title(), QStringLiteral("&BC785D"));
}

TEST_F(WindowTest, PasteOfLinuxTextFillsOneRowPerLine)
{
    openWindow();
    // Lines end in a bare LF. In each line a tab separates the frequency from the tag, so the two
    // fill neighbouring columns of one row, starting at the clicked row 1.
    QApplication::clipboard()->setText(QStringLiteral("0150.0000\tOne\n0151.0000\tTwo\n0152.0000\tThree\n"));
    click(1, Frequency);
    win->action(QStringLiteral("actPaste"))->trigger();
    EXPECT_EQ(stored(1, Tag), QStringLiteral("One"));
    EXPECT_EQ(stored(2, Tag), QStringLiteral("Two"));
    EXPECT_EQ(stored(3, Tag), QStringLiteral("Three"));
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0152.0000"));
}

TEST_F(WindowTest, PastedTextGetsTheKeyFilters)
{
    // typableText drops quotes, non-ASCII characters and tabs. bankTagText also drops commas.
    // frequencyText turns a comma into a point and drops letters and spaces.
    EXPECT_EQ(typableText(QStringLiteral("A\"b\u00e9\u03a9c\td")), QStringLiteral("Abcd"));
    EXPECT_EQ(bankTagText(QStringLiteral("Fire, \"North\"")), QStringLiteral("Fire North"));
    EXPECT_EQ(frequencyText(QStringLiteral("146,52 MHz")), QStringLiteral("146.52"));

    openWindow();
    // Tag text box and comment box.
    click(1, Tag);
    // The same box serves the Tag column here and the Frequency column below, taking its filter
    // from the clicked column. Unlike in bank tags, the comma stays in a channel tag.
    QLineEdit *box = win->strip()->textBox();
    box->setFocus();
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("\u03a9 \"Rail\", caf\u00e9"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral(" Rail, caf"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(stored(1, Tag), QStringLiteral(" Rail, caf"));
    click(1, Frequency);
    QLineEdit *comment = win->strip()->commentBox();
    comment->setFocus();
    comment->clear();
    QApplication::clipboard()->setText(QStringLiteral("Na\u00efve \"quote\""));
    comment->paste();
    EXPECT_EQ(comment->text(), QStringLiteral("Nave quote"));
    // Frequency text box: a decimal comma becomes the point, letters stay out.
    box->setFocus();
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("446,0125 MHz"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("446.0125"));

    // The bank tags dialog.
    bool checked = false;
    // trigger blocks while the dialog is modal, so the check runs from a zero timer once the
    // dialog's loop has started. checked proves the lambda ran.
    QTimer::singleShot(0, [&] {
        auto *dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        auto *tag = dialog->findChild<QLineEdit *>(QStringLiteral("tag0"));
        ASSERT_TRUE(tag);
        tag->setFocus();
        tag->clear();
        QApplication::clipboard()->setText(QStringLiteral("Fire, \"North\" \u00e9"));
        tag->paste();
        // The comma, the quotes and the non-ASCII character are dropped, and the trailing space is
        // kept.
        EXPECT_EQ(tag->text(), QStringLiteral("Fire North "));
        checked = true;
        dialog->close();
    });
    win->action(QStringLiteral("actBankTags"))->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(WindowTest, EnterInTheTagColumnMovesToTheNextChannel)
{
    openWindow();
    click(1, Tag);
    typeInTextBox(QStringLiteral("First"));
    // Each committed tag lands in the selected row and moves the selection down, so the anchor
    // ends at row 3.
    typeInTextBox(QStringLiteral("Second"));
    EXPECT_EQ(stored(1, Tag), QStringLiteral("First"));
    EXPECT_EQ(stored(2, Tag), QStringLiteral("Second"));
    EXPECT_EQ(win->selection().anchorRow, 3);
    // Typed into the cell itself.
    click(5, Tag);
    grid()->setFocus();
    // Typing straight into the cell advances the selection as the text box does: row 5 is stored
    // and the anchor moves to 6.
    typeInGrid(QStringLiteral("Cell"));
    EXPECT_EQ(stored(5, Tag), QStringLiteral("Cell"));
    EXPECT_EQ(win->selection().anchorRow, 6);
}

// Every menu shortcut is on the keyboard help page with its command, and the page names no
// key the menus do not have.
TEST_F(WindowTest, ShortcutTableMatchesTheKeyboardHelpPage)
{
    QFile page(QStringLiteral(KORVEL_SOURCE_DIR "/share/help/keyboard.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString html = QString::fromUtf8(page.readAll());
    const qsizetype start = html.indexOf(QLatin1String("<table class=\"shortcuts\">"));
    ASSERT_GE(start, 0);
    // Only the first shortcuts table is taken, up to its closing tag.
    const QString table = html.mid(start, html.indexOf(QLatin1String("</table>"), start) - start);
    // Each row yields a key and a command. The key is normalized through QKeySequence
    // PortableText, so the page's spelling and the menu's compare equal.
    static const QRegularExpression row(QStringLiteral("<tr><td><kbd>([^<]+)</kbd></td><td>([^<]+)</td>"));
    QSet<QString> onPage;
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        onPage.insert(QKeySequence(m.captured(1)).toString(QKeySequence::PortableText) + QLatin1Char('=') +
                      m.captured(2));
    }
    // Ensures the pattern really matched the page's rows.
    ASSERT_GT(onPage.size(), 10);

    openWindow();
    QSet<QString> inMenus;
    QHash<QString, QString> byKey;
    for (QAction *a : win->allActions()) {
        // The menu text is cleaned: ampersands are removed, everything after the first double
        // space is cut, "..." is removed and spaces are trimmed. For example "Shift Channel
        // &Down..." becomes "Shift Channel Down".
        const QString name = QString(a->text()).remove(QLatin1Char('&')).section(QStringLiteral("  "), 0, 0)
                                 .remove(QStringLiteral("...")).trimmed();
        for (const QKeySequence &k : a->shortcuts()) {
            const QString key = k.toString(QKeySequence::PortableText);
            // No key may belong to two commands.
            EXPECT_FALSE(byKey.contains(key)) << key.toStdString() << " is the key of two commands";
            byKey.insert(key, name);
            inMenus.insert(key + QLatin1Char('=') + name);
            // The toolbar tip names the same key.
            if (k == a->shortcut()) {
                EXPECT_TRUE(a->toolTip().contains(k.toString(QKeySequence::NativeText))) << name.toStdString();
            }
        }
    }
    // Equal sets mean no page row is missing from the menus and no menu key is missing from the
    // page.
    EXPECT_EQ(onPage, inMenus);
    EXPECT_EQ(byKey.value(QStringLiteral("Ctrl+D")), QStringLiteral("Shift Channel Down"));
    // The Keyboard Shortcuts message says the same about Ctrl+D.
    env.prompter.shown.clear();
    win->action(QStringLiteral("actKeyboardShortcuts"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.contains(QStringLiteral("CTRL + D = shift channel down")));
}

TEST_F(WindowTest, FrequencyDisplayAndLimitsSurviveSaveAndNew)
{
    openWindow();
    // With zero set to 1, a typed "146.52" is shown as "146.5200" with no leading zero, and Save
    // must not bring the zero back.
    settings().zero = 1;
    click(1, Frequency);
    typeInTextBox(QStringLiteral("146.52"));
    EXPECT_EQ(shownText(win.get(), 1, Frequency), QStringLiteral("146.5200"));
    env.files.answers << env.home(QStringLiteral("z.mem"));
    win->action(QStringLiteral("actSave"))->trigger();
    EXPECT_EQ(shownText(win.get(), 1, Frequency), QStringLiteral("146.5200")) << "no leading zeros after Save";

    // 1300.5: its integer part does not exceed 1300, so it stays.
    settings().zero = 0;
    click(2, Frequency);
    typeInTextBox(QStringLiteral("1300.5"));
    // With zero set to 0, the stored value has four integer digits and four decimals.
    EXPECT_EQ(stored(2, Frequency), QStringLiteral("1300.5000"));
    // A clamped value says so in the status bar; a decimal comma is a point.
    click(3, Frequency);
    typeInTextBox(QStringLiteral("1400"));
    // A value above the limit is clamped to 1300.0000, and the status bar shows the clamped value.
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("1300.0000"));
    EXPECT_TRUE(win->statusBar()->currentMessage().contains(QStringLiteral("1300.0000"))) << win->statusBar()->currentMessage().toStdString();
    click(4, Frequency);
    typeInGrid(QStringLiteral("146,5"));
    // A comma typed into the cell is read as a decimal point, and the value is padded to
    // 0146.5000.
    EXPECT_EQ(stored(4, Frequency), QStringLiteral("0146.5000"));
    click(5, Frequency);
    grid()->setFocus();
    // A letter in the Frequency column is refused, and the status bar names the column.
    QTest::keyClick(grid(), Qt::Key_X);
    EXPECT_TRUE(win->statusBar()->currentMessage().contains(QStringLiteral("Frequency column")));

    // File > New with "Automatically clear bank tags": the tabs show the tags alone.
    settings().cleartag = 1;
    // With cleartag set to 1, New is answered No, and the tabs then show "Bank N" with no tag.
    env.prompter.answer(Prompter::No);
    win->action(QStringLiteral("actNew"))->trigger();
    EXPECT_EQ(win->bankTabs()->tabText(0), QStringLiteral("Bank 1"));
    EXPECT_EQ(win->bankTabs()->tabText(9), QStringLiteral("Bank 10"));
}

TEST_F(WindowTest, CtrlPageKeysSwitchBanksAndEveryMenuHasAnAltLetter)
{
    openWindow();
    win->action(QStringLiteral("actNextBank"))->trigger();
    EXPECT_EQ(env.session.currentBank, 1);
    // Two steps back from bank index 0 go 1 → 0 → DummyBank, so going back wraps to the dummy
    // bank.
    win->action(QStringLiteral("actPreviousBank"))->trigger();
    win->action(QStringLiteral("actPreviousBank"))->trigger();
    EXPECT_EQ(env.session.currentBank, DummyBank);
    EXPECT_EQ(win->action(QStringLiteral("actNextBank"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+PgDown")));
    // "&[^&]" needs an ampersand followed by a real letter, since "&&" stands for a literal
    // ampersand and gives no Alt letter.
    for (QAction *top : win->menuBar()->actions())
        EXPECT_TRUE(top->text().contains(QRegularExpression(QStringLiteral("&[^&]")))) << top->text().toStdString();
}

} // namespace korvel::test
