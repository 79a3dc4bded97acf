// The memory table driven through the real window: frequency entry, keys, limits, clipboard,
// default data, banks and model families, asserting on the memory image after a grid commit.

#include "windowfixture.h"

#include "editor/editing/defaultdata.h"
#include "editor/dialogs/defaultdatadialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>

namespace korvel::test {

// Codes of the texts the cases expect (display text -> stored code).
static QString modeOf(const char *t)
{
    // A null text gives an empty code without calling modeCode, so a case can leave a column out
    // by writing nullptr.
    return t ? modeCode(QLatin1String(t)) : QString();
}
// The case tables hold display texts so they read like the grid; they become stored codes only
// here, when compared.
static QString stepOf(const char *t)
{
    return t ? stepCode(QLatin1String(t)) : QString();
}

// Each case sets rounding and option11, enters a frequency on its own row, and checks the stored
// frequency, plus mode and step when given. The same text can store differently by entry path:
// 1000 stores 0960.0000 from the text box but 0956.0000 from the cell.
TEST_F(WindowTest, FrequencyEntryFollowsRangeRasterBandPlanAndRounding)
{
    struct Case
    {
        const char *typed;
        // The paired cases with the same text and settings, such as 1000 and 151.0025, show where
        // the two entry paths give different results.
        bool inCell; // typed into the cell instead of the text box
        // Copied into settings().round. With round 0, 162.5530 stores 0162.5500 and 146.523 stores
        // 0146.5200. With round 1, 146.5225 stores 0146.5250.
        int round;
        // Copied into settings().option11. The two 151.0025 text-box cases differ only here: with
        // 1 the step is 7.5, with 0 the mode is FM and the step 5.0.
        int option11;
        // Expected stored text: the MHz part is zero padded to four digits, with four decimals.
        // For example, 162.55625 stores 0162.5562.
        const char *frequency;
        const char *mode; // nullptr: not checked
        // As with mode, nullptr skips the step check.
        const char *step;
    };
    // Each case writes to the next row, starting at row 1, so no case reads a value left by an
    // earlier one.
    const Case cases[] = {
        {"10", false, 1, 1, "0025.0000", "AM", "5.0"},
        {"600", false, 1, 1, "0512.0000", "NFM", "12.5"},
        {"1000", false, 1, 1, "0960.0000", nullptr, nullptr},
        {"1000", true, 1, 1, "0956.0000", nullptr, nullptr},
        {"1400", true, 1, 1, "1300.0000", nullptr, nullptr},
        {"162.5530", false, 0, 1, "0162.5500", "FM", "12.5"},
        {"162.55625", false, 1, 1, "0162.5562", nullptr, "6.25"},
        {"162.5512", true, 0, 1, "0162.5512", nullptr, "6.25"},
        {"155.0130", false, 1, 1, "0155.0150", "FM", "5.0"},
        {"162.556", true, 1, 1, "0162.5500", "FM", "12.5"},
        {"151.0025", false, 1, 1, "0151.0025", nullptr, "7.5"},
        {"151.0025", true, 0, 1, "0151.0025", nullptr, "7.5"},
        {"151.0025", false, 1, 0, "0151.0025", "FM", "5.0"},
        {"146.523", false, 0, 1, "0146.5200", "FM", "5.0"},
        {"146.5225", false, 1, 1, "0146.5250", "FM", "5.0"},
    };
    openWindow(Model::BC250D);
    int row = 1;
    for (const Case &c : cases) {
        // The trace names the typed text, the entry path and the rounding, so a failed expectation
        // points at its case.
        SCOPED_TRACE(std::string(c.typed) + (c.inCell ? " in cell" : " in text box") +
                     " round=" + std::to_string(c.round));
        // The settings change before the click, so the entry that follows runs under this case's
        // rounding and option.
        settings().round = c.round;
        settings().option11 = c.option11;
        click(row, Frequency);
        if (c.inCell)
            typeInGrid(QLatin1String(c.typed));
        else
            typeInTextBox(QLatin1String(c.typed));
        EXPECT_EQ(stored(row, Frequency), QLatin1String(c.frequency));
        if (c.mode) {
            // Mode and step are compared as stored codes, so the expected display texts go through
            // modeOf and stepOf first.
            EXPECT_EQ(stored(row, Mode), modeOf(c.mode));
        }
        if (c.step) {
            EXPECT_EQ(stored(row, Step), stepOf(c.step));
        }
        ++row;
    }
    // Typing in a cell moved the cursor down; the text box leaves it on single rows too.
    EXPECT_TRUE(env.session.doc.modified);
}

// Letters and the slash typed into a cell are dropped. 14x6.5/2a leaves 146.52, which stores as
// 0146.5200.
TEST_F(WindowTest, CellEnterMovesDownAndCellRefusesNonNumericKeys)
{
    openWindow();
    click(4, Frequency);
    typeInGrid(QStringLiteral("14x6.5/2a"));
    // currentIndex is zero-based while click rows are one-based, so 4 here is the row after row 4.
    EXPECT_EQ(grid()->currentIndex().row(), 4); // row 5 is next
    EXPECT_EQ(stored(4, Frequency), QStringLiteral("0146.5200"));
    // The text box filters the same keys ("/" included).
    click(7, Frequency);
    typeInTextBox(QStringLiteral("1x46.5/2a"));
    EXPECT_EQ(stored(7, Frequency), QStringLiteral("0146.5200"));
}

// With bandplan 0, 155.0130 stores as typed, 0155.0130, where the band-plan case above stored
// 0155.0150. Mode and step stay empty.
TEST_F(WindowTest, WithoutBandPlanModeAndStepStayEmpty)
{
    openWindow();
    settings().bandplan = 0;
    click(1, Frequency);
    typeInTextBox(QStringLiteral("155.0130"));
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0155.0130"));
    EXPECT_EQ(stored(1, Mode), QString());
    EXPECT_EQ(stored(1, Step), QString());
}

// Each case puts a channel with a starting code in one field on its own row. It then presses a
// key, or double-clicks the cell for key 0, and checks the code written back.
TEST_F(WindowTest, OnOffModeAndListKeysWriteCodes)
{
    struct Case
    {
        Field field;
        const char *initialCode;
        // 0 stands for a double click on the cell instead of a key press.
        int key;
        // KeypadModifier marks number-pad keys, so keypad 1, plus and minus are tested apart from
        // the main keyboard.
        Qt::KeyboardModifiers mods;
        const char *expected;
    };
    // Space steps forward through a list and Shift+Space steps back. On PL/DPL, keypad plus goes
    // from 0 to 10, Shift+Space from 5 to 4, and keypad minus at 0 stays 0 rather than wrapping.
    const Case cases[] = {
        {Lockout, "0", Qt::Key_O, Qt::NoModifier, "1"},
        {Lockout, "0", Qt::Key_N, Qt::NoModifier, "1"},
        {Lockout, "0", Qt::Key_1, Qt::KeypadModifier, "1"},
        {Lockout, "1", Qt::Key_F, Qt::NoModifier, "0"},
        {Attenuator, "1", Qt::Key_0, Qt::NoModifier, "0"},
        {Trunk, "1", Qt::Key_Space, Qt::NoModifier, "0"},
        {Beep, "0", Qt::Key_Space, Qt::NoModifier, "1"},
        {Mode, "0", Qt::Key_W, Qt::NoModifier, "1"},
        {Mode, "0", Qt::Key_A, Qt::NoModifier, "2"},
        {Mode, "2", Qt::Key_M, Qt::NoModifier, "0"},
        {Mode, "1", Qt::Key_N, Qt::NoModifier, "3"},
        {Mode, "3", Qt::Key_Space, Qt::NoModifier, "2"},    // NFM -> AM, the first option
        {Step, "0", Qt::Key_Space, Qt::NoModifier, "8"},    // 5.0 -> 6.25 on a UBC3300
        {Step, "0", Qt::Key_Space, Qt::ShiftModifier, "0"}, // before the first entry: first entry
        {Step, "7", Qt::Key_Space, Qt::NoModifier, "0"},    // Auto is last: restarts at 5.0
        {DelayTime, "0", Qt::Key_Space, Qt::NoModifier, "2"},
        {DelayTime, "2", Qt::Key_Space, Qt::NoModifier, "0"},
        {PlDpl, "0", Qt::Key_Plus, Qt::KeypadModifier, "10"},
        {PlDpl, "5", Qt::Key_Space, Qt::ShiftModifier, "4"},
        {PlDpl, "0", Qt::Key_Minus, Qt::KeypadModifier, "0"},
        // key 0: a double click on the cell
        {Lockout, "0", 0, Qt::NoModifier, "1"},
        {Mode, "2", 0, Qt::NoModifier, "0"}, // AM -> FM
        {Step, "3", 0, Qt::NoModifier, "9"}, // 12.5 -> 20.0 on a UBC3300
        {DelayTime, "0", 0, Qt::NoModifier, "2"},
        {PlDpl, "0", 0, Qt::NoModifier, "1"},
    };
    // The step expectations use this model's step list, so the codes would differ on another
    // model.
    openWindow(Model::UBC3300);
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(row);
        // Every case uses the same frequency, so only the field under test differs between rows.
        putChannel(row, QStringLiteral("0146.5200"), c.field, QLatin1String(c.initialCode));
        click(row, c.field);
        if (c.key == 0) {
            // The model index is zero-based, hence row - 1. The double click lands at the centre
            // of the cell's visual rectangle.
            const QModelIndex i = grid()->model()->index(row - 1, columnOf(c.field));
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                               grid()->visualRect(i).center());
        } else {
            // The table stores keys as plain ints, so they are cast back to Qt::Key for the click.
            QTest::keyClick(grid(), Qt::Key(c.key), c.mods);
        }
        EXPECT_EQ(stored(row, c.field), QLatin1String(c.expected));
        ++row;
    }
}

// Keys without a meaning in a list column leave the cell alone and do not search the column.
TEST_F(WindowTest, StrayKeysInListColumnsDoNotMoveTheCursor)
{
    openWindow(Model::UBC3300);
    putChannel(1, QStringLiteral("0146.5200"), Step, stepCode(QStringLiteral("5.0")));
    putChannel(3, QStringLiteral("0147.5200"), Step, stepCode(QStringLiteral("20.0")));
    click(1, Step);
    // Under the view's keyboard search, typing 2 could jump to row 3, whose step starts with 20.0.
    // The checks show the cursor stays on the first row and neither step changes.
    QTest::keyClicks(grid(), QStringLiteral("2x"));
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(stored(1, Step), stepCode(QStringLiteral("5.0")));
    EXPECT_EQ(stored(3, Step), stepCode(QStringLiteral("20.0")));
}

// Eleven rows get a frequency, so row 11 is a filled row outside the selection. Its Lockout must
// stay empty after the O key.
TEST_F(WindowTest, LockOutKeyOverTenSelectedRows)
{
    openWindow();
    for (int r = 1; r <= 11; ++r)
        image().at(0, r, Frequency) = QStringLiteral("0146.5200");
    // image() was written directly, so the grid is redrawn before its cells are clicked.
    win->redrawBank();
    click(1, Lockout);
    // Shift+click extends the selection from row 1 to row 10.
    click(10, Lockout, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_O);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(stored(r, Lockout), QStringLiteral("1")) << r;
    EXPECT_EQ(stored(11, Lockout), QString());
    // Delete on the grid clears the selected cells.
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(stored(5, Lockout), QString());
    // Delete cleared only the selected Lockout cells; the frequency in the same row stays.
    EXPECT_EQ(stored(5, Frequency), QStringLiteral("0146.5200"));
}

// Tags keep 16 characters from both the cell and the text box, and a double quote typed into a tag
// is dropped. A comment keeps 40 characters.
TEST_F(WindowTest, TagAndCommentLimits)
{
    openWindow();
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    click(1, Tag);
    typeInGrid(twenty);
    EXPECT_EQ(stored(1, Tag), twenty.left(16));
    click(2, Tag);
    typeInTextBox(twenty);
    EXPECT_EQ(stored(2, Tag), twenty.left(16));
    click(3, Tag);
    typeInGrid(QStringLiteral("a\"b"));
    EXPECT_EQ(stored(3, Tag), QStringLiteral("ab"));
    click(5, Tag);
    typeInGrid(twenty, false); // typing stops at 17, leaving the cell keeps 16
    // Clicking row 6 leaves row 5's cell; the comment above relies on that step to store the 16
    // characters.
    click(6, Tag);
    EXPECT_EQ(stored(5, Tag), twenty.left(16));

    click(4, Frequency);
    // The comment box belongs to the strip, not the grid. Row 4 is clicked first, and the check
    // below reads comments[4][0].
    QLineEdit *comment = win->strip()->commentBox();
    comment->setFocus();
    QTest::keyClicks(comment, twenty + twenty + QStringLiteral("xyz\"Q"));
    QTest::keyClick(comment, Qt::Key_Return);
    // The grid is committed before image().comments is read.
    win->commitGrid();
    EXPECT_EQ(image().comments[4][0], (twenty + twenty).left(40));
}

// L toggles the lock-out form of a PL/DPL code. 1 becomes 150, and 154 (entered as 5L) goes back
// to 5, so the locked and plain codes differ by 149 in both rows. 0 stays 0.
TEST_F(WindowTest, PlDplLockoutToggleAndOldNotation)
{
    openWindow();
    putChannel(1, QStringLiteral("0146.5200"), PlDpl, QStringLiteral("1"));  // 67.0
    putChannel(2, QStringLiteral("0146.5200"), PlDpl, QStringLiteral("5L")); // old lock-out form
    putChannel(3, QStringLiteral("0146.5200"), PlDpl, QStringLiteral("0"));  // None stays
    // The old 5L notation is already converted when the channel is put, before any key is pressed.
    EXPECT_EQ(stored(2, PlDpl), QStringLiteral("154"));
    for (int r : {1, 2, 3}) {
        click(r, PlDpl);
        QTest::keyClick(grid(), Qt::Key_L);
    }
    EXPECT_EQ(stored(1, PlDpl), QStringLiteral("150"));
    EXPECT_EQ(stored(2, PlDpl), QStringLiteral("5"));
    EXPECT_EQ(stored(3, PlDpl), QStringLiteral("0"));
}

// Paste Frequencies pulls frequencies out of free text into consecutive rows from the cursor.
// 146.520, 446.000 and 162.55 land in rows 3 to 5; neither the repeated 146.52 nor 12.5 fills row
// 6.
TEST_F(WindowTest, PasteFrequenciesHarvestsValuesAndTakesUndoSnapshot)
{
    openWindow();
    putChannel(3, QStringLiteral("0300.0000"));
    QApplication::clipboard()->setText(
        QStringLiteral("146.520 MHz, 446.000/162.55 and 146.52 again, 12.5 kHz"));
    click(3, Frequency);
    win->action(QStringLiteral("actPasteFrequencies"))->trigger();
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0146.5200"));
    EXPECT_EQ(stored(4, Frequency), QStringLiteral("0446.0000"));
    EXPECT_EQ(stored(5, Frequency), QStringLiteral("0162.5500"));
    // A row with no frequency reads back as 0.
    EXPECT_EQ(stored(6, Frequency), QStringLiteral("0"));
    // One undo restores both row 3's overwritten 0300.0000 and the empty row 4, so the whole paste
    // is a single undo step.
    win->action(QStringLiteral("actUndo"))->trigger();
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0300.0000"));
    EXPECT_EQ(stored(4, Frequency), QStringLiteral("0"));
}

TEST_F(WindowTest, CopyCutAndPasteLines)
{
    openWindow();
    putChannel(1, QStringLiteral("0146.5200"), Tag, QStringLiteral("Alpha"));
    putChannel(2, QStringLiteral("0147.0000"), Tag, QStringLiteral("Beta"));
    click(1, Frequency);
    click(2, Tag, Qt::ShiftModifier);
    win->action(QStringLiteral("actCopy"))->trigger();
    // Cells are joined with tabs and rows with a newline, with no newline after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0146.5200\tAlpha\n0147.0000\tBeta"));
    click(5, Frequency);
    win->action(QStringLiteral("actPaste"))->trigger();
    // Pasting at row 5 puts the two copied rows at 5 and 6; only the second is checked.
    EXPECT_EQ(stored(6, Frequency), QStringLiteral("0147.0000"));
    EXPECT_EQ(stored(6, Tag), QStringLiteral("Beta"));

    // Cut Line(s) takes the whole row, Paste Line(s) puts it back from column 1.
    click(1, Tag);
    win->action(QStringLiteral("actCutLines"))->trigger();
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0"));
    // Nine tabs mean ten fields: the whole row, not just the Tag cell that was clicked.
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\t')), 9);
    // The cursor sits in the Mode column, yet the frequency returns to Frequency, because Paste
    // Lines starts from the first column.
    click(9, Mode);
    win->action(QStringLiteral("actPasteLines"))->trigger();
    EXPECT_EQ(stored(9, Frequency), QStringLiteral("0146.5200"));
    EXPECT_EQ(stored(9, Tag), QStringLiteral("Alpha"));

    // Pasted text loses characters above code 126 and double quotes; CR LF ends a row.
    QApplication::clipboard()->setText(QStringLiteral("0150.0000\t\"Qu\u00e9bec\"\r\n0151.0000\tX"));
    click(20, Frequency);
    win->action(QStringLiteral("actPaste"))->trigger();
    EXPECT_EQ(stored(20, Tag), QStringLiteral("Qubec"));
    EXPECT_EQ(stored(21, Frequency), QStringLiteral("0151.0000"));
    EXPECT_EQ(stored(21, Tag), QStringLiteral("X"));
}

// With the first five defaults enabled, entering a frequency into row 1 overwrites those fields
// from defValues. Fields that are not enabled keep what the row held.
TEST_F(WindowTest, DefaultDataOverwritesRowAndBc250DelayRule)
{
    openWindow(Model::BC250D);
    settings().defEnabled = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    settings().defValues = {1, 5, 0, 7, 1, 1, 0, 0, 0, 0, 0};
    putChannel(1, QStringLiteral("0146.5200"), Trunk, QStringLiteral("0"));
    image().at(0, 1, Beep) = QStringLiteral("1");
    image().at(0, 1, Attenuator) = QStringLiteral("1");
    image().at(0, 1, PlDpl) = QStringLiteral("3");
    // The fields were written straight into image(), so the grid is redrawn before the click.
    win->redrawBank();
    click(1, Frequency);
    typeInTextBox(QStringLiteral("147.0"));
    EXPECT_EQ(stored(1, Trunk), QStringLiteral("1"));
    EXPECT_EQ(stored(1, DelayTime), QStringLiteral("2")); // any non-zero value is "2"
    EXPECT_EQ(stored(1, Beep), QStringLiteral("0"));
    EXPECT_EQ(stored(1, Lockout), QStringLiteral("1"));
    EXPECT_EQ(stored(1, Attenuator), QStringLiteral("1")); // not enabled: untouched
    EXPECT_EQ(stored(1, PlDpl), QStringLiteral("3"));      // never applied

    // With every default disabled, entering a frequency leaves row 2's Trunk at 1 and its Lockout
    // empty.
    settings().defEnabled.fill(0);
    putChannel(2, QStringLiteral("0146.5200"), Trunk, QStringLiteral("1"));
    click(2, Frequency);
    typeInTextBox(QStringLiteral("148.0"));
    EXPECT_EQ(stored(2, Trunk), QStringLiteral("1"));
    EXPECT_EQ(stored(2, Lockout), QString());
}

// Cancelling the dialog discards the changes made in it. Accepting writes the checkboxes and list
// indexes into settings, and those then shape the next frequency entry.
TEST_F(WindowTest, DefaultDataDialogStoresOnlyOnOk)
{
    openWindow(Model::BC785D);
    settings().defEnabled = {1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    settings().defValues = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        // The second argument changes which rows the dialog has: 1 gives a Record row and eight
        // delay entries; 0, further down, gives no Record row and two delay entries.
        DefaultDataDialog d(settings(), 1, win.get());
        ASSERT_NE(d.enabledBox(DefRecord), nullptr); // Record Out row on the BC785D family
        EXPECT_EQ(d.enabledBox(DefPlDpl), nullptr);
        EXPECT_EQ(d.valueList(DefDelay)->count(), 8);
        d.enabledBox(DefRecord)->setChecked(true);
        d.valueList(DefRecord)->setCurrentIndex(1);
        d.valueList(DefDelay)->setCurrentIndex(4);
        d.reject();
    }
    // Still 0 after reject, though the box was checked inside the dialog.
    EXPECT_EQ(settings().defEnabled[DefRecord], 0);
    {
        DefaultDataDialog d(settings(), 1, win.get());
        d.enabledBox(DefRecord)->setChecked(true);
        d.valueList(DefRecord)->setCurrentIndex(1);
        d.valueList(DefDelay)->setCurrentIndex(4);
        d.enabledBox(DefTrunk)->setChecked(false);
        d.accept();
    }
    EXPECT_EQ(settings().defEnabled[DefRecord], 1);
    // Stored as list index 4, which also becomes row 1's delay code below.
    EXPECT_EQ(settings().defValues[DefDelay], 4);
    EXPECT_EQ(settings().defEnabled[DefTrunk], 0);
    // The BC785D family's delay and record defaults reach the row.
    click(1, Frequency);
    typeInTextBox(QStringLiteral("146.52"));
    EXPECT_EQ(stored(1, DelayTime), QStringLiteral("4"));
    EXPECT_EQ(stored(1, Record), QStringLiteral("1"));
    // Trunk was unchecked in the accepted dialog, so the new row's Trunk stays empty.
    EXPECT_EQ(stored(1, Trunk), QString());
    DefaultDataDialog bc250(settings(), 0, win.get());
    EXPECT_EQ(bc250.enabledBox(DefRecord), nullptr);
    EXPECT_EQ(bc250.valueList(DefDelay)->count(), 2);
}

// Switching banks adds no undo step and keeps bank 0's typed value in the image. It renumbers the
// row headers (bank 2 starts at 201, bank 9 at 901) and puts the cursor on the first row.
TEST_F(WindowTest, BankSwitchTakesUndoSnapshotAndRenumbers)
{
    openWindow();
    click(1, Frequency);
    typeInGrid(QStringLiteral("146.52"));
    // Events are processed so the typed edit settles before the undo steps are counted.
    QCoreApplication::processEvents();
    const int steps = env.session.undo.undoCount();
    QTabBar *tabs = win->bankTabs();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    EXPECT_EQ(env.session.currentBank, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(env.session.undo.undoCount(), steps); // switching banks is no undo step
    EXPECT_EQ(image().at(0, 1, Frequency), QStringLiteral("0146.5200"));
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("201"));
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    // Bank actions count from 1, so bank 2 checks actBank3.
    EXPECT_TRUE(win->action(QStringLiteral("actBank3"))->isChecked());
    // The first cell is empty because 146.52 was typed into bank 0, not bank 2.
    EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, 0)).toString(), QString());

    win->action(QStringLiteral("actDummy"))->trigger();
    EXPECT_EQ(env.session.currentBank, DummyBank);
    auto *help = win->strip()->findChild<QLabel *>(QStringLiteral("helpText"));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(),
              QStringLiteral("Data in dummy bank is for temporary storage only! Data is not saved nor "
                             "send to scanner."));
    EXPECT_EQ(grid()->model()->headerData(99, Qt::Vertical).toString(), QStringLiteral("1100"));
    // Edits on the dummy bank do not mark the document modified.
    env.session.doc.modified = false;
    click(1, Frequency);
    typeInGrid(QStringLiteral("150"));
    EXPECT_FALSE(env.session.doc.modified);

    // Changing the tab from the keyboard switches the bank just like a click.
    tabs->setFocus();
    // Left from the dummy tab selects the tab before it, bank 9, and checks actBank10.
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(env.session.currentBank, 9);
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("901"));
    EXPECT_TRUE(win->action(QStringLiteral("actBank10"))->isChecked());
}

// Each family's column titles are read from the horizontal header. Record appears only in the two
// families listed with it, between Delay Time and Beep Alert.
TEST_F(WindowTest, ColumnSetsPerFamily)
{
    struct Case
    {
        Model model;
        QStringList titles;
    };
    const QStringList common{"Freq. (MHz)", "Tag", "Trunk", "Delay Time"};
    const QStringList tail{"Beep Alert", "PL/DPL", "Lock Out", "Attenuator", "Mode", "Step"};
    const Case cases[] = {{Model::BC250D, common + tail},
                          {Model::BC296D, common + tail},
                          {Model::BC785D, common + QStringList{"Record"} + tail},
                          {Model::BC796D, common + QStringList{"Record"} + tail}};
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.model).toStdString());
        openWindow(c.model);
        QStringList titles;
        for (int i = 0; i < grid()->model()->columnCount(); ++i)
            titles << grid()->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles, c.titles);
        // The Scanner menu carries the model name, with an ampersand for its mnemonic.
        EXPECT_EQ(win->scannerMenu()->title(), QLatin1Char('&') + modelName(c.model));
    }
    // BC785D: the record key lands in field 4, the delay list has eight entries.
    openWindow(Model::BC785D);
    putChannel(1, QStringLiteral("0146.5200"), DelayTime, QStringLiteral("7"));
    click(1, Record);
    QTest::keyClick(grid(), Qt::Key_1);
    EXPECT_EQ(stored(1, Record), QStringLiteral("1"));
    click(1, DelayTime);
    // Space from code 7 wraps back to 0, in line with the eight-entry delay list the dialog test
    // counted.
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(stored(1, DelayTime), QStringLiteral("0"));
}

TEST_F(WindowTest, GridCtrlKeysRunShiftChannelNotFillDown)
{
    // Ctrl+D and Ctrl+U are the shift commands' keys (Fill Down has Ctrl+Shift+D); the shift
    // commands apply the reverse-shift option themselves.
    struct Case
    {
        int key;
        bool down;
    };
    // D appears twice, so Ctrl+D is tried again after Ctrl+U.
    const Case cases[] = {{Qt::Key_D, true}, {Qt::Key_U, false}, {Qt::Key_D, true}};
    openWindow();
    // Menu shortcuts only fire in the active window.
    QApplication::setActiveWindow(win.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    // The spies count each action's triggered signal; the shift commands still run.
    QSignalSpy down(win->action(QStringLiteral("actShiftChannelDown")), &QAction::triggered);
    QSignalSpy up(win->action(QStringLiteral("actShiftChannelUp")), &QAction::triggered);
    QSignalSpy fill(win->action(QStringLiteral("actFillDown")), &QAction::triggered);
    int expectDown = 0, expectUp = 0;
    for (const Case &c : cases) {
        // Every key press starts from the same cell, with the grid holding focus.
        click(3, Frequency);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key(c.key), Qt::ControlModifier);
        (c.down ? expectDown : expectUp)++;
        EXPECT_EQ(down.count(), expectDown);
        EXPECT_EQ(up.count(), expectUp);
    }
    // Fill Down never fired, so none of the Ctrl keys reached it.
    EXPECT_EQ(fill.count(), 0);
}

} // namespace korvel::test

namespace korvel::test {

// Tab from the last column wraps to the first column of the same row instead of moving down.
// Shift+Tab from the first column wraps back to the last.
TEST_F(WindowTest, TabWrapsWithinTheRow)
{
    openWindow(Model::BC785D);
    const int last = grid()->model()->columnCount() - 1;
    // Step is the last column in this family's set, so one Tab must wrap.
    click(7, Step);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_EQ(grid()->currentIndex().column(), 0);
    // Zero-based 6 is row 7, the row that was clicked.
    EXPECT_EQ(grid()->currentIndex().row(), 6);
    QTest::keyClick(grid(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid()->currentIndex().column(), last);
    QTest::keyClick(grid(), Qt::Key_Tab, Qt::ShiftModifier);
    // A second Shift+Tab moves one column left as usual.
    EXPECT_EQ(grid()->currentIndex().column(), last - 1);
}

} // namespace korvel::test
