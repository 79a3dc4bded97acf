// The cells of the memory table without a view: the columns of each model family, the texts
// a bank's channels show, and the signals the table model follows.

#include "editor/table/banktexts.h"

#include "core/columns.h"
#include "core/values.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel::test::banktexts_test {

TEST(BankTexts, ColumnsFollowTheModelFamily)
{
    struct Case
    {
        int family;      // as asked
        int shownFamily; // as kept
        int columns;
        int recordColumn;   // -1: no Record column
        Field fourthColumn; // the column after Delay Time
    };
    // Family 0 has ten columns with Beep at index 4; family 1 has eleven, putting Record at 4 and
    // pushing the rest one along; any other family number is kept as 0.
    const Case cases[] = {
        {0, 0, 10, -1, Beep},
        {1, 1, 11, 4, Record},
        {7, 0, 10, -1, Beep}, // an unknown family is the BC250D one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        BankTexts texts;
        texts.setFamily(c.family);
        EXPECT_EQ(texts.family(), c.shownFamily);
        EXPECT_EQ(texts.dataColumnCount(), c.columns);
        EXPECT_EQ(texts.columnOf(Record), c.recordColumn);
        EXPECT_EQ(texts.fieldAt(4), c.fourthColumn);
        EXPECT_EQ(texts.columnOf(DelayTime), 3);
        EXPECT_EQ(texts.fieldAt(c.columns - 1), Step);
        // fieldAt gives Frequency for an index past the last column rather than failing.
        EXPECT_EQ(texts.fieldAt(c.columns), Frequency); // past the last column
        EXPECT_EQ(texts.columnOf(LineNumber), -1);      // never a column
    }
}

TEST(BankTexts, CellsOutsideTheBankReadEmptyAndIgnoreWrites)
{
    struct Case
    {
        int row;
        int column;
    };
    // With family 0's ten columns, rows -1 and ChannelsPerBank and columns -1 and 10 each lie one
    // step outside the bank's grid.
    const Case outside[] = {{-1, 0}, {ChannelsPerBank, 0}, {0, -1}, {0, 10}, {ChannelsPerBank, 10}};
    BankTexts texts;
    texts.setFamily(0);
    QSignalSpy changed(&texts, &BankTexts::cellChanged);
    for (const Case &c : outside) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        texts.setText(c.row, c.column, QStringLiteral("x"));
        EXPECT_EQ(texts.text(c.row, c.column), QString());
        // Comments are kept per row only, so a bad column alone does not stop setComment; only a
        // row outside the bank does.
        texts.setComment(c.row, QStringLiteral("x"));
        EXPECT_EQ(texts.comment(c.row),
                  c.row >= 0 && c.row < ChannelsPerBank ? QStringLiteral("x") : QString());
    }
    // Out-of-range writes emit no cellChanged at all.
    EXPECT_EQ(changed.count(), 0);
    // The last cell of the bank is inside.
    texts.setText(ChannelsPerBank - 1, 9, QStringLiteral("5.0"));
    // Column 9 is family 0's last column, Step, which textOf reads back by field.
    EXPECT_EQ(texts.textOf(ChannelsPerBank - 1, Step), QStringLiteral("5.0"));
    // A field the family has no column for reads empty.
    texts.setTextOf(0, Record, QStringLiteral("On"));
    EXPECT_EQ(texts.textOf(0, Record), QString());
}

TEST(BankTexts, EveryChangeIsSignalledOnce)
{
    BankTexts texts;
    QSignalSpy about(&texts, &BankTexts::columnsAboutToChange);
    QSignalSpy columns(&texts, &BankTexts::columnsChanged);
    QSignalSpy cell(&texts, &BankTexts::cellChanged);
    QSignalSpy reset(&texts, &BankTexts::cellsReset);
    QSignalSpy bank(&texts, &BankTexts::bankChanged);
    // Counts in the order columnsAboutToChange, columnsChanged, cellChanged, cellsReset,
    // bankChanged.
    auto counts = [&] {
        return QList<qsizetype>{about.count(), columns.count(), cell.count(), reset.count(), bank.count()};
    };

    texts.setText(2, 1, QStringLiteral("Tower"));
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 0, 0}));
    // cellChanged carries the row and the column.
    EXPECT_EQ(cell.first(), (QVariantList{2, 1}));
    texts.setText(2, 1, QStringLiteral("Tower")); // the same text again: no change
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 0, 0}));
    texts.setComment(2, QStringLiteral("only the strip shows it"));
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 0, 0}));
    texts.setBank(3);
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 0, 1}));
    EXPECT_EQ(texts.bank(), 3);
    // clearCells emits cellsReset but not bankChanged, and empties comments as well as texts.
    texts.clearCells();
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 1, 1}));
    EXPECT_EQ(texts.text(2, 1), QString());
    EXPECT_EQ(texts.comment(2), QString());
    // loadFrom both resets the cells and changes the bank, here to 4.
    texts.loadFrom(MemoryImage(), 4);
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 1, 2, 2}));
    texts.setText(0, 0, QStringLiteral("146.52"));
    // Changing the family brackets the switch with columnsAboutToChange and columnsChanged, emits
    // no cellsReset, and drops the text written just before it.
    texts.setFamily(1);
    EXPECT_EQ(counts(), (QList<qsizetype>{1, 1, 2, 2, 2}));
    EXPECT_EQ(texts.text(0, 0), QString()); // a new column set starts empty
}

TEST(BankTexts, LoadShowsTheDisplayTextsOfTheBanksChannels)
{
    MemoryImage image;
    image.clearAllChannels();
    // Rows are 0-based while image channels start at 1, so channel 1 shows in row 0; comments are
    // indexed by channel first, then bank.
    const int bank = 2;
    image.at(bank, 1, Frequency) = QStringLiteral("0146.5200");
    image.at(bank, 1, Tag) = QStringLiteral("Fire");
    image.at(bank, 1, Trunk) = QStringLiteral("1");
    image.at(bank, 1, Record) = QStringLiteral("1");
    // Mode and Step are stored as codes from modeCode and stepCode; the table shows them back as
    // AM and 12.5.
    image.at(bank, 1, Mode) = modeCode(QStringLiteral("AM"));
    image.at(bank, 1, Step) = stepCode(QStringLiteral("12.5"));
    image.comments[1][bank] = QStringLiteral("north ridge");
    // An empty channel's codes do not show.
    image.at(bank, 2, Frequency) = QStringLiteral("0");
    // A frequency of 0 makes channel 2 empty: its tag is hidden in row 1, but its comment still
    // shows.
    image.at(bank, 2, Tag) = QStringLiteral("Left over");
    image.comments[2][bank] = QStringLiteral("kept");
    // Another bank's channel stays out.
    image.at(bank + 1, 3, Frequency) = QStringLiteral("0155.0000");

    struct Case
    {
        int family;
        QStringList row1;
    };
    // Trunk 1 and Record 1 show as On; family 1's Record column at index 4 shifts Mode and Step
    // one place right, and family 0 does not show Record at all.
    const Case cases[] = {
        {0, {"0146.5200", "Fire", "On", "", "", "", "", "", "AM", "12.5"}},
        {1, {"0146.5200", "Fire", "On", "", "On", "", "", "", "", "AM", "12.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        BankTexts texts;
        texts.setFamily(c.family);
        texts.loadFrom(image, bank);
        EXPECT_EQ(texts.bank(), bank);
        QStringList row1;
        for (int column = 0; column < texts.dataColumnCount(); ++column)
            row1 << texts.text(0, column);
        EXPECT_EQ(row1, c.row1);
        EXPECT_EQ(texts.comment(0), QStringLiteral("north ridge"));
        EXPECT_EQ(texts.textOf(1, Tag), QString());
        EXPECT_EQ(texts.comment(1), QStringLiteral("kept"));
        // Row 2 is channel 3, which holds data only in the next bank.
        EXPECT_EQ(texts.textOf(2, Frequency), QString());
    }
}

} // namespace korvel::test::banktexts_test
