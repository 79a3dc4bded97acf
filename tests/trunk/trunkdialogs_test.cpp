// The trunk editors driven through their widgets: the settings dialog's load and store rules
// per tab, the ID list editor's grid, sorting, clipboard and its small dialogs.

#include "support/testenv.h"
#include "trunk/idlistdialog.h"
#include "trunk/idsmalldialog.h"
#include "trunk/trunkconfigdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Saves a picture of the window when KORVEL_SHOTS names a folder (for looking at the layout).
void shot(QWidget &w, const char *name)
{
    // Returns before showing anything when the variable is unset or empty, so ordinary runs never
    // map the window; only a non-empty folder name leads to a saved picture.
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS");
    if (dir.isEmpty())
        return;
    // The window is shown and the event loop runs for 50 ms so that layout and painting are done
    // before grab() takes the picture.
    w.show();
    QTest::qWait(50);
    w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

template<class T>
T *child(QWidget &w, const char *name)
{
    // Looks the widget up by object name among all descendants; a missing name is recorded as a
    // non-fatal failure tagged with that name, and the pointer is returned to the caller as found.
    T *c = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Runs fn on the next modal dialog that opens.
void onNextModal(std::function<void(QWidget *)> fn)
{
    // A zero-delay single shot runs only once control is back in an event loop, which here is the
    // modal loop of the dialog the caller opens next, so activeModalWidget() is that dialog. Each
    // caller's fn ends by closing the dialog, and that lets the blocking call that opened it
    // return.
    QTimer::singleShot(0, [fn] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        fn(w);
    });
}

TEST(TrunkConfigDialog, StoresEachBankByItsRulesOnTabChangeAndClose)
{
    TestEnv env;
    Session &s = env.session;
    // BC250D flags put the dialog in the family with the single delay; bank 1 is type 2 with a
    // stored delay of 5, and bank 2 is type 4.
    s.settings.flags = ModelFlags::fromModel(Model::BC250D);
    MemoryImage &m = s.image;
    m.trunkType[0] = QStringLiteral("2");
    m.trunkSystemSettings[0][7] = QStringLiteral("0");
    m.trunkSystemSettings[0][5] = QStringLiteral("5");
    m.trunkType[1] = QStringLiteral("4");
    int copies = 0;
    // The callback stands in for the bank copy dialog: it counts its calls and writes a type
    // straight into bank 3 of the image, so the test can see whether the dialog's later stores
    // overwrite a change made behind its back.
    TrunkConfigDialog dialog(s, [&](QWidget *) {
        ++copies;
        // What the bank copy dialog would do: bank 3 gets a type.
        s.image.trunkType[2] = QStringLiteral("8");
    });
    shot(dialog, "trunkconfig");
    // BC250D family: a stored delay of 5 shows the family's one delay and holds "1".
    EXPECT_EQ(child<QComboBox>(dialog, "delay")->currentText(), QStringLiteral("2"));
    // The rewrite to "1" already happened while the bank was loaded at construction, before any
    // edit or store.
    EXPECT_EQ(m.trunkSystemSettings[0][5], QStringLiteral("1"));
    EXPECT_TRUE(child<QWidget>(dialog, "block0")->isVisibleTo(&dialog));

    // After the store, the expected values show blocks 1 to 3 following block 0's 13, block 5
    // following block 4's 12, and the 20 typed in block 6 held as 14.
    const char *typed[8] = {"13", "1", "2", "3", "12", "5", "20", "4"};
    for (int k = 0; k < 8; ++k)
        child<QLineEdit>(dialog, QStringLiteral("block%1").arg(k).toLatin1().constData())->setText(QLatin1String(typed[k]));
    child<QComboBox>(dialog, "iCall")->setCurrentIndex(2);
    // Changing the tab is what stores bank 1; typing alone writes nothing, and I-call index 2
    // lands as "2" in field 4.
    child<QTabBar>(dialog, "banks")->setCurrentIndex(1);
    const char *stored[8] = {"13", "13", "13", "13", "12", "12", "14", "4"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(m.trunkBankSettings[0][0][k], QLatin1String(stored[k])) << k;
    EXPECT_EQ(m.trunkSystemSettings[0][4], QStringLiteral("2"));

    // Bank 2, UHF: the old fleet map block 0 shows as base frequency 1; the clamps and forms.
    m.trunkBankSettings[1][0][0] = QStringLiteral("13");
    // The image changed behind the dialog, so the bank is shown again; a type 4 bank shows base
    // frequency fields instead of fleet blocks, and the leftover "13" in field 0 appears as base
    // 1.
    dialog.showBank(1);
    EXPECT_EQ(child<QLineEdit>(dialog, "base1")->text(), QStringLiteral("13"));
    EXPECT_FALSE(child<QWidget>(dialog, "block0")->isVisibleTo(&dialog));
    // The edits come back below in stored form after the copy click: the cleared step of base 2
    // becomes "012.50" and offset 900 becomes "758".
    child<QLineEdit>(dialog, "base1")->setText(QStringLiteral("380"));
    child<QLineEdit>(dialog, "base2")->setText(QStringLiteral("460"));
    child<QLineEdit>(dialog, "step2")->clear();
    child<QLineEdit>(dialog, "base3")->setText(QStringLiteral("470"));
    child<QLineEdit>(dialog, "offset3")->setText(QStringLiteral("900"));
    shot(dialog, "trunkconfig-uhf");
    // Copy/Move/Swap stores first, then shows what the copy did.
    child<QPushButton>(dialog, "copyBanks")->click();
    // The callback ran exactly once, and the values below were already stored by the time it ran.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(m.trunkBankSettings[1][0][0], QStringLiteral("0406.0000"));
    EXPECT_EQ(m.trunkBankSettings[1][1][1], QStringLiteral("012.50"));
    EXPECT_EQ(m.trunkBankSettings[1][1][2], QStringLiteral("380"));
    EXPECT_EQ(m.trunkBankSettings[1][2][2], QStringLiteral("758"));

    // The type list writes the type at once; Clear This Bank keeps fields 8, 9 and the type.
    dialog.showBank(3);
    // Picking a type writes it into the image at once, without a tab change or a close.
    child<QComboBox>(dialog, "trunkType")->setCurrentIndex(6);
    EXPECT_EQ(m.trunkType[3], QStringLiteral("6"));
    EXPECT_TRUE(child<QWidget>(dialog, "emergency")->isVisibleTo(&dialog));
    child<QCheckBox>(dialog, "emergency")->setChecked(true);
    child<QComboBox>(dialog, "idFormat")->setCurrentIndex(1);
    // The All button stores the ID format at once, before Close.
    child<QPushButton>(dialog, "idFormatAll")->click();
    EXPECT_EQ(m.trunkSystemSettings[3][1], QStringLiteral("1"));
    // Close stores the current bank, so the emergency check reaches field 9.
    child<QPushButton>(dialog, "close")->click();
    EXPECT_EQ(m.trunkSystemSettings[3][9], QStringLiteral("1"));
    // The type the callback gave bank 3 survives Close: storing the current bank leaves the other
    // banks' types alone.
    EXPECT_EQ(m.trunkType[2], QStringLiteral("8"));
    m.trunkSystemSettings[3][8] = QStringLiteral("1");
    TrunkConfigDialog again(s, {});
    again.showBank(3);
    // Clearing empties field 1 but keeps fields 8 and 9 and the type.
    child<QPushButton>(again, "clearBank")->click();
    EXPECT_TRUE(m.trunkSystemSettings[3][1].isEmpty());
    EXPECT_EQ(m.trunkSystemSettings[3][8], QStringLiteral("1"));
    EXPECT_EQ(m.trunkSystemSettings[3][9], QStringLiteral("1"));
    EXPECT_EQ(m.trunkType[3], QStringLiteral("6"));
}

// Each test starts from BC785D flags, reset list tags, bank 1 of type 8, bank 2 of type 1, and
// three IDs in bank 1 at entries 0, 1 and 3; the editor shows entry 0 at row 10 of list 1, so
// these IDs sit at rows 10, 1 and 3.
class IdEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session().settings.flags = ModelFlags::fromModel(Model::BC785D);
        MemoryImage &m = session().image;
        // Resetting gives the default list tags the tests read back, such as "Bank 1 List 1", and
        // "Dummy" for list index 10.
        m.resetIdListTags();
        m.trunkType[0] = QStringLiteral("8");
        m.trunkType[1] = QStringLiteral("1");
        m.idEntries[0][0] = {QStringLiteral("001300"), QStringLiteral("Tenth"), QStringLiteral("1"),
                             QStringLiteral("0"), QStringLiteral("five")};
        m.idEntries[0][1] = {QStringLiteral("001200"), QStringLiteral("First"), QStringLiteral("0"),
                             QStringLiteral("1"), QString()};
        m.idEntries[0][3] = {QStringLiteral("001100"), QStringLiteral("Third"), QStringLiteral("0"),
                             QStringLiteral("0"), QString()};
        session().currentBank = 0;
    }
    Session &session() { return env.session; }
    TestEnv env;
};

TEST_F(IdEditor, RowsTypingAndOk)
{
    IdListDialog dialog(session(), {});
    shot(dialog, "trtags");
    QTableWidget *grid = dialog.grid();
    // Grid index 9 is row 10, labelled "1-10", and shows entry 0; its record flag "1" is displayed
    // as On.
    EXPECT_EQ(grid->item(9, IdListDialog::LabelColumn)->text(), QStringLiteral("1-10"));
    EXPECT_EQ(grid->item(9, IdListDialog::IdColumn)->text(), QStringLiteral("001300"));
    EXPECT_EQ(grid->item(9, IdListDialog::RecordColumn)->text(), QStringLiteral("On"));
    EXPECT_EQ(grid->item(0, IdListDialog::ListTagColumn)->text(), QStringLiteral("Bank 1 List 1"));
    EXPECT_EQ(child<QLabel>(dialog, "trunkCaption")->text(), QStringLiteral("LT"));

    // Typing into the ID column: letters are refused, Enter normalises and moves on.
    grid->setCurrentCell(4, IdListDialog::IdColumn);
    // The letter is refused keystroke by keystroke, which leaves "1234".
    QTest::keyClicks(grid, QStringLiteral("12x34"));
    EXPECT_EQ(grid->item(4, IdListDialog::IdColumn)->text(), QStringLiteral("1234"));
    // Return runs the type 8 normalising, so 1234 becomes 001234, and it moves the current cell
    // down to the next row.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->item(4, IdListDialog::IdColumn)->text(), QStringLiteral("001234"));
    EXPECT_EQ(grid->currentRow(), 5);
    grid->setCurrentCell(4, IdListDialog::TagColumn);
    // The comma and the quotes are dropped from the tag as it is typed.
    QTest::keyClicks(grid, QStringLiteral("Car, \"7\""));
    EXPECT_EQ(grid->item(4, IdListDialog::TagColumn)->text(), QStringLiteral("Car 7"));
    // Sets the beep flag of grid index 4, which is read back below as field 3 of entry 5.
    dialog.toggleFlag(4, IdListDialog::BeepColumn);

    // The ID box: Enter normalises into the selected row.
    grid->setCurrentCell(6, IdListDialog::IdColumn);
    QLineEdit *idBox = child<QLineEdit>(dialog, "idBox");
    // Under type 8 the box's "5" becomes "001005", the same form the grid produces.
    idBox->setText(QStringLiteral("5"));
    QTest::keyClick(idBox, Qt::Key_Return);
    EXPECT_EQ(grid->item(6, IdListDialog::IdColumn)->text(), QStringLiteral("001005"));

    // Another tab and back keeps the edits of the working copy; Ok writes them.
    child<QTabBar>(dialog, "banks")->setCurrentIndex(1);
    // The other tab shows bank 2's type 1 caption while the image is still untouched: edits stay
    // in the editor's working copy until Ok.
    EXPECT_EQ(child<QLabel>(dialog, "trunkCaption")->text(), QStringLiteral("Motorola Type 2"));
    EXPECT_TRUE(session().image.idEntries[0][5][0].isEmpty());
    child<QTabBar>(dialog, "banks")->setCurrentIndex(0);
    EXPECT_EQ(grid->item(4, IdListDialog::TagColumn)->text(), QStringLiteral("Car 7"));
    child<QPushButton>(dialog, "ok")->click();
    const MemoryImage &m = session().image;
    // Grid row index 4 is row 5 (entry 5), index 6 is entry 7.
    EXPECT_EQ(m.idEntries[0][5][0], QStringLiteral("001234"));
    EXPECT_EQ(m.idEntries[0][5][3], QStringLiteral("1"));
    EXPECT_EQ(m.idEntries[0][7][0], QStringLiteral("001005"));
    // Entry 0's fifth field passed through the edits and Ok unchanged.
    EXPECT_EQ(m.idEntries[0][0][4], QStringLiteral("five"));
    EXPECT_EQ(m.idListTags[0][10], QStringLiteral("Dummy"));
}

TEST_F(IdEditor, SortUndoClipboardAndCancel)
{
    IdListDialog dialog(session(), {});
    // An ascending ID sort packs the three IDs into rows 1 to 3, smallest first, with the empty
    // IDs after them.
    dialog.sortRows(IdSort::IdAscending);
    QTableWidget *grid = dialog.grid();
    EXPECT_EQ(grid->item(0, IdListDialog::IdColumn)->text(), QStringLiteral("001100"));
    EXPECT_EQ(grid->item(2, IdListDialog::IdColumn)->text(), QStringLiteral("001300"));
    EXPECT_EQ(grid->item(2, IdListDialog::TagColumn)->text(), QStringLiteral("Tenth"));
    EXPECT_TRUE(grid->item(3, IdListDialog::IdColumn)->text().isEmpty());
    // A sort enables Undo, which puts every row back where it was, so 001300 is again at grid
    // index 9.
    EXPECT_TRUE(child<QPushButton>(dialog, "undoSort")->isEnabled());
    child<QPushButton>(dialog, "undoSort")->click();
    EXPECT_EQ(grid->item(9, IdListDialog::IdColumn)->text(), QStringLiteral("001300"));

    // Copy rows 1..2, paste them at row 20.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
    // The selection covers grid rows 0 and 1 over the ID and tag columns; the clipboard gets one
    // line per row, with cells separated by a tab and each line ending in a newline, so the empty
    // second row gives a lone tab.
    dialog.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("001200\tFirst\n\t\n"));
    grid->clearSelection();
    // With no selection, the paste starts at the current cell, grid index 19, which is row 20.
    grid->setCurrentCell(19, IdListDialog::IdColumn);
    dialog.paste();
    EXPECT_EQ(grid->item(19, IdListDialog::TagColumn)->text(), QStringLiteral("First"));
    grid->clearSelection();
    grid->setCurrentCell(19, IdListDialog::IdColumn);
    // Moving up one row takes the current cell with it, from 19 to 18.
    dialog.moveRow(-1);
    EXPECT_EQ(grid->item(18, IdListDialog::IdColumn)->text(), QStringLiteral("001200"));
    EXPECT_EQ(grid->currentRow(), 18);

    // Reject drops the working copy: row 20 is entry 10 and row 19 is entry 19, and neither of
    // them got the pasted ID in the image.
    dialog.reject();
    EXPECT_TRUE(session().image.idEntries[0][19][0].isEmpty());
    EXPECT_TRUE(session().image.idEntries[0][10][0].isEmpty());
}

TEST_F(IdEditor, CopyDialogChangesStayAfterCancel)
{
    IdListDialog dialog(session(), {});
    // Drives the ID copy dialog that the editor opens: From item 1 is entry 1, Copy mode, To item
    // 55, then Apply followed by Cancel.
    onNextModal([](QWidget *w) {
        auto *copy = qobject_cast<IdCopyDialog *>(w);
        ASSERT_NE(copy, nullptr);
        shot(*copy, "editrunk");
        auto *from = copy->findChild<QComboBox *>(QStringLiteral("from"));
        auto *to = copy->findChild<QComboBox *>(QStringLiteral("to"));
        EXPECT_EQ(from->itemText(1), QStringLiteral("1 - 1 : 001200 - First"));
        from->setCurrentIndex(1);
        to->setCurrentIndex(55);
        copy->findChild<QRadioButton *>(QStringLiteral("copy"))->setChecked(true);
        // Apply writes the copy into the image, and the cancel that follows does not undo it.
        copy->apply();
        copy->reject();
    });
    dialog.copyIds();
    // A grid index is the entry's row minus one.
    EXPECT_EQ(dialog.grid()->item(rowOfEntry(55) - 1, IdListDialog::TagColumn)->text(), QStringLiteral("First"));
    // The image already holds the copy, so rejecting the editor leaves it in place.
    dialog.reject();
    EXPECT_EQ(session().image.idEntries[0][55][0], QStringLiteral("001200"));
    EXPECT_EQ(session().image.idEntries[0][55][1], QStringLiteral("First"));
}

TEST_F(IdEditor, ListTagsAndTagReplace)
{
    IdListDialog dialog(session(), {});
    onNextModal([](QWidget *w) {
        auto *tags = qobject_cast<ListTagsDialog *>(w);
        ASSERT_NE(tags, nullptr);
        shot(*tags, "listtags");
        // Centering "Police", six characters, in a 16-wide tag puts (16 - 6) / 2 = 5 spaces in
        // front.
        tags->box(2)->setText(QStringLiteral("Police"));
        tags->findChild<QPushButton *>(QStringLiteral("center"))->click();
        EXPECT_EQ(tags->box(2)->text(), QStringLiteral("     Police"));
        // Ok of the tags dialog writes the list tags into the image immediately, before the editor
        // itself is closed.
        tags->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    });
    dialog.editListTags();
    EXPECT_EQ(session().image.idListTags[0][2], QStringLiteral("     Police"));
    // Grid index 25 is row 26, which is in list 3, so its list tag column shows the tag of list
    // index 2.
    EXPECT_EQ(dialog.grid()->item(25, IdListDialog::ListTagColumn)->text(), QStringLiteral("     Police"));

    onNextModal([](QWidget *w) {
        shot(*w, "vervangtrunk");
        w->findChild<QLineEdit *>(QStringLiteral("find"))->setText(QStringLiteral("ir"));
        w->findChild<QLineEdit *>(QStringLiteral("replacement"))->setText(QStringLiteral("IR"));
        // Apply changes the current bank's tags, so "First" and "Third" become "FIRst" and
        // "ThIRd"; Close then ends the modal dialog so replaceTags() returns.
        w->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        w->findChild<QPushButton *>(QStringLiteral("close"))->click();
    });
    dialog.replaceTags();
    EXPECT_EQ(dialog.grid()->item(0, IdListDialog::TagColumn)->text(), QStringLiteral("FIRst"));
    EXPECT_EQ(dialog.grid()->item(2, IdListDialog::TagColumn)->text(), QStringLiteral("ThIRd"));
}

// After Apply, another mode or scope lists other items: Ok must not carry the old From and To
// over to IDs and tags the user never picked.
TEST(IdCopyDialog, ModeOrScopeSwitchClearsThePendingSelection)
{
    // Runs once for the list mode radio and once for the all-banks scope radio, with a fresh image
    // on each pass.
    for (const char *switchTo : {"lists", "allBanks"}) {
        SCOPED_TRACE(switchTo);
        MemoryImage m;
        m.resetIdListTags();
        m.idEntries[0][1] = {QStringLiteral("001200"), QStringLiteral("First"), QStringLiteral("0"),
                             QStringLiteral("0"), QString()};
        m.idEntries[0][2] = {QStringLiteral("001300"), QStringLiteral("Second"), QStringLiteral("0"),
                             QStringLiteral("0"), QString()};
        // The copy dialog is built directly on the image and bank index 0, without the editor
        // around it.
        IdCopyDialog copy(m, 0);
        auto *from = copy.findChild<QComboBox *>(QStringLiteral("from"));
        auto *to = copy.findChild<QComboBox *>(QStringLiteral("to"));
        auto *apply = copy.findChild<QPushButton *>(QStringLiteral("apply"));
        // From item 1 is entry 1 and To item 5 is entry 5, so Apply copies 001200 there.
        from->setCurrentIndex(1);
        to->setCurrentIndex(5);
        copy.apply();
        EXPECT_EQ(m.idEntries[0][5][0], QStringLiteral("001200"));
        // A snapshot taken after Apply; any later difference would come from the switch or from
        // accept().
        const MemoryImage afterApply = m;

        // Switching the mode or the scope empties both selections and disables Apply.
        copy.findChild<QRadioButton *>(QLatin1String(switchTo))->click();
        EXPECT_EQ(from->currentIndex(), -1);
        EXPECT_EQ(to->currentIndex(), -1);
        EXPECT_FALSE(apply->isEnabled());
        // Accept with nothing selected leaves the IDs and list tags as Apply left them.
        copy.accept();
        EXPECT_EQ(m.idEntries, afterApply.idEntries);
        EXPECT_EQ(m.idListTags, afterApply.idListTags);
    }
}

} // namespace
} // namespace korvel::test
