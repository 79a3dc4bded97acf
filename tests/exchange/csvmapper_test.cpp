// CSV Mapper logic: line store, open filters, cells of a line, caption guessing on the real
// frequency lists, and the grid tools.

#include "support/testenv.h"

#include "core/textfile.h"
#include "exchange/csvmapper.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::fixturePath;

// tooLarge starts true, so the test also shows the call sets it back to false. CRLF, a lone CR and
// a lone LF each end a line, the empty lines between them vanish, the tab is dropped ("a\tb,c"
// becomes "ab,c"), and "last" counts although no line end follows it.
TEST(CsvMapper, LineStoreDropsCharactersAndEmptyLines)
{
    bool tooLarge = true;
    const QStringList lines =
        mapperLinesFromBytes(QByteArray("a\tb,c\x01\r\n\r\n\n\xe9x\x1d\x85\x9f,y\rlast"), &tooLarge);
    // Latin-1 letters stay; control characters (C0 and C1) go.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ab,c"), QStringLiteral("\u00e9x,y"), QStringLiteral("last")}));
    EXPECT_FALSE(tooLarge);

    // MapperMaxLines + 50 lines come back as MapperMaxLines + 1, with tooLarge set.
    QByteArray big;
    for (int i = 0; i < MapperMaxLines + 50; ++i)
        big += "1,2\n";
    EXPECT_EQ(mapperLinesFromBytes(big, &tooLarge).size(), MapperMaxLines + 1);
    EXPECT_TRUE(tooLarge);
}

// A default MapperFilters has the comma filter on. none turns it off, and every other filter set
// is none plus one rule, so each case tests a single rule.
TEST(CsvMapper, OpenFilters)
{
    struct Case
    {
        QString line;
        MapperFilters filters;
        bool passes;
    };
    MapperFilters comma;
    MapperFilters none;
    none.comma = false;
    MapperFilters freq = none;
    freq.frequency = true;
    MapperFilters digits3 = none;
    digits3.digits = true;
    digits3.digitCount = 3;
    MapperFilters dash = none;
    dash.dash = true;
    MapperFilters text = none;
    text.text = true;
    text.textValue = QStringLiteral("Fire");
    // The frequency rule needs a field holding a number with a point above 25 and below 1300;
    // letters right beside it are allowed ("MHz162.55kHz"). For the digits rule, "a12b34" has no
    // run of three digits while "V123" has.
    const Case cases[] = {
        {QStringLiteral("no comma here"), comma, false},
        {QStringLiteral("a,b"), comma, true},
        {QStringLiteral("x 146.52 y"), freq, true},
        {QStringLiteral("Ch 16, 25.0"), freq, false},           // not above 25
        {QStringLiteral("1300.5,x"), freq, false},              // not below 1300
        {QStringLiteral("146,52"), freq, false},                // no point in a field
        {QStringLiteral("MHz162.55kHz"), freq, true},
        {QStringLiteral("a12b34"), digits3, false},
        {QStringLiteral("V123"), digits3, true},
        {QStringLiteral("a-b"), dash, true},
        {QStringLiteral("ab"), dash, false},
        {QStringLiteral("Fire North"), text, true},
        {QStringLiteral("fire north"), text, false},            // case-sensitive
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapperLinePasses(c.line, c.filters), c.passes) << c.line.toStdString();
}

// Fields split at every comma. Quotes are removed but not honoured, so the quoted tag gives "Fire"
// and " North" with its leading space. Whole fields fm, am, ON and OFF become FM, AM, On and Off,
// while wfm and x stay as typed.
TEST(CsvMapper, LineCellsFixModesAndSwitches)
{
    EXPECT_EQ(mapperLineCells(QStringLiteral("146.5200,fm,ON")),
              (QStringList{QStringLiteral("146.5200"), QStringLiteral("FM"), QStringLiteral("On")}));
    EXPECT_EQ(mapperLineCells(QStringLiteral("\"Fire, North\",am,OFF,x,wfm")),
              (QStringList{QStringLiteral("Fire"), QStringLiteral(" North"), QStringLiteral("AM"), QStringLiteral("Off"),
                           QStringLiteral("x"), QStringLiteral("wfm")}));
    // Only whole fields: tags that start with ON or OFF, or carry a mode's letters, keep their case.
    EXPECT_EQ(mapperLineCells(QStringLiteral("ONE,ONEIDA CO FIRE,OFFICE,fmx,ON,OFFSET,Caf\u00e9,fm,OFF")),
              (QStringList{QStringLiteral("ONE"), QStringLiteral("ONEIDA CO FIRE"), QStringLiteral("OFFICE"),
                           QStringLiteral("fmx"), QStringLiteral("On"), QStringLiteral("OFFSET"),
                           QStringLiteral("Caf\u00e9"), QStringLiteral("FM"), QStringLiteral("Off")}));
}

// "NAME" holds the capitals AM and is taken as Mode, while "Name" matches nothing, because the
// match keeps case. Several cells are read together: "Freq" with "(MHz)" gives Frequency (MHz). A
// bare number gives no caption.
TEST(CsvMapper, CaptionGuessIsCaseSensitive)
{
    struct Case
    {
        QStringList cells;
        QString caption;
    };
    const Case cases[] = {
        {{QStringLiteral("NAME")}, QStringLiteral("Mode")},
        {{QStringLiteral("Name")}, QStringLiteral("")},
        {{QStringLiteral("x"), QStringLiteral("Freq"), QStringLiteral("(MHz)")}, QStringLiteral("Frequency (MHz)")},
        {{QStringLiteral("tgid")}, QStringLiteral("Trunk ID")},
        {{QStringLiteral("CTCSS TONE")}, QStringLiteral("Subtone")},
        {{QStringLiteral("ATT")}, QStringLiteral("Attenuator On/Off")},
        {{QStringLiteral("TS")}, QStringLiteral("Step")},
        {{QStringLiteral("SKIP")}, QStringLiteral("LockOut")},
        {{QStringLiteral("146.52")}, QStringLiteral("")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapperGrid::guessCaption(c.cells), c.caption) << c.cells.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(MapperGrid::isNameHeading(QStringLiteral(" Alpha Tag")));
    EXPECT_FALSE(MapperGrid::isNameHeading(QStringLiteral("Show Name")));
    // Empty and non-numeric cells are passed over, and "146.52" and "147.0000" make it a frequency
    // column. Neither "147" nor "2.5" counts.
    EXPECT_EQ(MapperGrid::guessFrequencyByValues({QStringLiteral(""), QStringLiteral("x"), QStringLiteral("146.52"),
                                                  QStringLiteral("147.0000")}),
              QStringLiteral("Frequency (MHz)"));
    EXPECT_EQ(MapperGrid::guessFrequencyByValues({QStringLiteral("147"), QStringLiteral("x"), QStringLiteral("2.5")}),
              QString());

    // In a grid the heading decides before the data below it ("AM Aircraft" would say Mode).
    MapperGrid g;
    // Column 0 of the grid holds row numbers and row 0 the captions, so the CSV's columns start at
    // grid column 1.
    g.open({QStringLiteral("Index,Name,Freq"), QStringLiteral("1,AM Aircraft,121.5"), QStringLiteral("2,NAME,99.5")},
           MapperFilters{});
    // "Index" and the numbers below it give no caption.
    EXPECT_EQ(g.cell(0, 1), QString());
    // The heading "Name" decides Tag/Name, although "AM Aircraft" and "NAME" below would each say
    // Mode.
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("Tag/Name"));
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("Frequency (MHz)"));
}

TEST(CsvMapper, SaveLinesHaveTheBannerAndATrailingComma)
{
    MapperGrid g;
    // reset counts the row-number column and the caption row, so columns 1..3 and rows 1..11 hold
    // data.
    g.reset(4, 12); // 3 data columns, rows 0..11
    g.renumber();
    g.setCell(0, 1, QStringLiteral("Frequency (MHz)"));
    g.setCell(1, 1, QStringLiteral("146.5200"));
    g.setCell(1, 3, QStringLiteral("FM"));
    const QStringList lines = g.saveLines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("TrunkSitegrab,data,Vandrel,The Netherlands"));
    // Each data line starts with its row number, then one field per data column, empty ones
    // included, and ends with a comma. For example, row 1 gives "1,146.5200,,FM,".
    EXPECT_EQ(lines[1], QStringLiteral("1,146.5200,,FM,"));
    EXPECT_EQ(lines[11], QStringLiteral("11,,,,"));
    // Here an existing extension of any kind is kept, so ".txt" is not changed to ".csv".
    EXPECT_EQ(mapperSaveFileName(QStringLiteral("/tmp/out")), QStringLiteral("/tmp/out.csv"));
    EXPECT_EQ(mapperSaveFileName(QStringLiteral("/tmp/out.txt")), QStringLiteral("/tmp/out.txt"));
}

// reset(5, 5) gives data columns 1..4 and data rows 1..4, so row 4 is the last one a paste may
// fill.
TEST(CsvMapper, PasteMeasuresTheTextAndStopsAtTheLastRow)
{
    struct Case
    {
        QString text;
        int row;
        int lastRow, lastColumn;
        QString cellAtLast;
    };
    // CRLF, a lone CR and a lone LF all end a row, and a final line end adds no row. Six lines
    // pasted at row 2 fill rows 2, 3 and 4 with "1", "2" and "3", and the rest is cut. lastColumn
    // follows the widest line: the ragged case's second line has seven cells, so it is 7.
    const Case cases[] = {
        {QStringLiteral("a\tb\r\nc\td\r\n"), 1, 2, 2, QStringLiteral("d")},
        {QStringLiteral("a\tb\rc\td"), 1, 2, 2, QStringLiteral("d")},
        {QStringLiteral("a\tb\nc\td\n"), 1, 2, 2, QStringLiteral("d")},   // LF alone, as Linux programs copy
        {QStringLiteral("x"), 3, 3, 1, QStringLiteral("x")},
        {QStringLiteral("1\r2\r3\r4\r5\r6"), 2, 4, 1, QStringLiteral("3")}, // cut at the last row (4)
        // Wider than the grid's 4 data columns: the grid grows, nothing is lost.
        {QStringLiteral("a\tb\tc\td\te\tf\r\n"), 1, 1, 6, QStringLiteral("f")},
        {QStringLiteral("a\r\nb\tc\td\te\tf\tg\th\r\n"), 1, 2, 7, QStringLiteral("h")}, // ragged: every cell kept
    };
    for (const Case &c : cases) {
        MapperGrid g;
        g.reset(5, 5);
        int lastRow = -1, lastColumn = -1;
        g.paste(c.row, 1, c.text, &lastRow, &lastColumn);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(lastRow, c.lastRow);
        EXPECT_EQ(lastColumn, c.lastColumn);
        EXPECT_EQ(g.cell(lastRow, lastColumn), c.cellAtLast);
        // Every case starts with a one-character cell, so the first character is the cell at the
        // paste point.
        EXPECT_EQ(g.cell(c.row, 1), c.text.left(1));
        // Every pasted cell is in the grid.
        QString text = c.text;
        // The text is split again the way the cases expect: LF becomes CR only when no CR is
        // present, then remaining LFs go and CR splits the rows.
        if (!text.contains(QLatin1Char('\r')))
            text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const QStringList lines = text.remove(QLatin1Char('\n')).split(QLatin1Char('\r'));
        // Rows cut off below the last row are not checked.
        for (int i = 0; i < lines.size() && c.row + i <= lastRow; ++i) {
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            // A pasted line of n cells fills columns 1..n, so the grid needs at least n + 1
            // columns counting the row-number column, and the line's last cell sits in column n.
            EXPECT_GE(g.columns(), 1 + int(cells.size())) << i;
            EXPECT_EQ(g.cell(c.row + i, int(cells.size())), cells.last()) << i;
        }
    }
}

TEST(CsvMapper, RowToolsKeepTheRowCount)
{
    // This builds a grid with two data columns and six data rows, filled and empty rows
    // alternating.
    auto filled = [] {
        MapperGrid g;
        g.reset(3, 7);
        const char *rows[][2] = {{"146.52", "B"}, {"", ""}, {"99.5", "A"}, {"", ""}, {"462.5", "C"}, {"", ""}};
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 2; ++c)
                g.setCell(r + 1, c + 1, QString::fromLatin1(rows[r][c]));
        g.renumber();
        return g;
    };
    auto column = [](const MapperGrid &g, int c) {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.cell(r, c);
        return out;
    };

    MapperGrid g = filled();
    // Removing the first two rows moves the rest up and adds empty rows at the end. The grid keeps
    // 7 rows, and column 0 still reads each row's own number.
    g.removeRows(1, 2);
    EXPECT_EQ(g.rows(), 7);
    EXPECT_EQ(column(g, 1), (QStringList{"99.5", "", "462.5", "", "", ""}));
    EXPECT_EQ(g.cell(6, 0), QStringLiteral("6"));

    g = filled();
    // Empty rows go to the end, and the filled ones keep their order B, A, C.
    g.removeEmptyLines();
    EXPECT_EQ(column(g, 2), (QStringList{"B", "A", "C", "", "", ""}));

    g = filled();
    // Rows 1 to 3 of column 2 take row 1's "B", which overwrites the "A" in row 3.
    g.fillDown(1, 2, 3, 2);
    EXPECT_EQ(column(g, 2), (QStringList{"B", "B", "B", "", "C", ""}));

    g = filled();
    // Cells compare as numbers, so 99.5 comes before 146.52, which text order would put after it.
    // Whole rows move, so column 2 follows, and empty cells stay last in both directions.
    g.sortRows(1, 5, 1, true); // numbers as numbers, empty cells last
    EXPECT_EQ(column(g, 1), (QStringList{"99.5", "146.52", "462.5", "", "", ""}));
    EXPECT_EQ(column(g, 2), (QStringList{"A", "B", "C", "", "", ""}));
    g.sortRows(1, 5, 1, false);
    EXPECT_EQ(column(g, 1), (QStringList{"462.5", "146.52", "99.5", "", "", ""}));

    g = filled();
    // '.' becomes ',' in both columns, and changeCase with false lowers column 2 ("A" becomes
    // "a").
    g.replaceText(1, 1, 6, 2, QStringLiteral("."), QStringLiteral(","));
    g.changeCase(1, 2, 6, 2, false);
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("146,52"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("a"));
    // Cells are joined by tab and rows by CRLF, with no line end after the last row; the empty row
    // 2 gives a lone tab.
    EXPECT_EQ(g.copyText(1, 1, 3, 2), QStringLiteral("146,52\tb\r\n\t\r\n99,5\ta"));
}
