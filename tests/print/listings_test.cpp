// The printed listings: what each choice prints where, and how a page is laid out.

#include "print/listings.h"

#include <gtest/gtest.h>

namespace korvel::test {

namespace {

// The text of the cell at a column in a row, or "" when none.
QString cellAt(const PrintRow &row, int column)
{
    // Scans the cells in order and returns the first whose column matches, so duplicate columns
    // yield the earliest; an empty QString means no cell there, and the tests treat that the same
    // as a blank cell.
    for (const PrintCell &c : row.cells)
        if (c.column == column)
            return c.text;
    return {};
}

// The first row whose cell at column 1 is the text.
const PrintRow *rowStarting(const PrintPage &page, const QString &first)
{
    // Returns a pointer into page.rows, so it is valid only while the page is alive and unchanged;
    // nullptr means no row has that text at column 1, and tests assert against that before
    // dereferencing.
    for (const PrintRow &r : page.rows)
        if (cellAt(r, 1) == first)
            return &r;
    return nullptr;
}

// Reads column 1 of the first Footer-kind row; a page without a footer gives an empty string.
QString footerText(const PrintPage &page)
{
    for (const PrintRow &r : page.rows)
        if (r.kind == PrintRow::Footer)
            return cellAt(r, 1);
    return {};
}

// Fixes the file path and date string so heading and filename rows can be compared as exact texts;
// bank defaults to index 0.
ListingSource source(const MemoryImage &image, int bank = 0)
{
    return ListingSource{image, QStringLiteral("/home/ann/scanner.mem"), QStringLiteral("12/13/26"), bank};
}

} // namespace

TEST(PrintListings, ChannelListingOfAnEmptyBankNumbersEveryChannelAsEmpty)
{
    MemoryImage image;
    // Bank index 2 prints as "Bank: 3" below, so the listing numbers banks from one while the
    // image indexes them from zero.
    image.bankTags[2] = QStringLiteral("Fire");
    const QList<PrintPage> pages = buildListing(PrintChoice::ActiveBank, source(image, 2));
    // The bank's 100 channels fill two pages of 50 channels each.
    ASSERT_EQ(pages.size(), 2);

    const PrintPage &first = pages[0];
    EXPECT_EQ(cellAt(first.rows[0], 1), QStringLiteral("Korvel for Uniden  - 12/13/26"));
    EXPECT_EQ(cellAt(pages[1].rows[0], 1), QStringLiteral("Korvel for Uniden BC250/296/785/796 - 12/13/26"));
    EXPECT_TRUE(rowStarting(first, QStringLiteral("Bank: 3")));
    EXPECT_TRUE(rowStarting(first, QStringLiteral("Bankname: Fire")));
    EXPECT_TRUE(rowStarting(first, QStringLiteral("Filename: /home/ann/scanner.mem")));
    // Bank 3 holds channels 201 to 300, and channel c lands on page (c - 201) / 50; for example,
    // 251 gives 50 / 50 = 1, the second page.
    for (int c = 201; c <= 300; ++c) {
        const PrintRow *row = rowStarting(pages[(c - 201) / 50], QString::number(c) + QStringLiteral(": "));
        ASSERT_TRUE(row) << c;
        // Column 8 carries the "Empty" marker for a channel with no data.
        EXPECT_EQ(cellAt(*row, 8), QStringLiteral("Empty")) << c;
    }
    EXPECT_EQ(footerText(pages[0]), QStringLiteral("Korvel   ---   Page 1 / 2"));
    EXPECT_EQ(footerText(pages[1]), QStringLiteral("Korvel   ---   Page 2 / 2"));

    // Heading, rule, then an empty line after every tenth channel but the last of the bank.
    int headingIndex = -1;
    // Keeps the index of the last row with "Frequency" at column 7, which is the channel heading.
    for (int i = 0; i < first.rows.size(); ++i)
        if (cellAt(first.rows[i], 7) == QStringLiteral("Frequency"))
            headingIndex = i;
    ASSERT_GE(headingIndex, 0);
    EXPECT_EQ(first.rows[headingIndex + 1].kind, PrintRow::Rule);
    // Collects the column-1 text of each row that is directly followed by a Text row with no
    // cells, that is, a blank separator line.
    auto emptyLinesAfter = [](const PrintPage &p) {
        QStringList after;
        for (int i = 1; i < p.rows.size(); ++i)
            if (p.rows[i].kind == PrintRow::Text && p.rows[i].cells.isEmpty() &&
                !cellAt(p.rows[i - 1], 1).isEmpty())
                after << cellAt(p.rows[i - 1], 1);
        return after;
    };
    // mid(2) drops the first two separators, which sit above the channel block, so only the
    // separators among the channels are compared.
    EXPECT_EQ(emptyLinesAfter(first).mid(2), (QStringList{"210: ", "220: ", "230: ", "240: ", "250: "}));
    EXPECT_EQ(emptyLinesAfter(pages[1]).mid(2),
              (QStringList{"260: ", "270: ", "280: ", "290: ", "300: "}));
}

TEST(PrintListings, AllBanksNumberTheirPagesAcrossTheChoiceAndEndWithTheDummyBank)
{
    MemoryImage image;
    const QList<PrintPage> pages = buildListing(PrintChoice::AllMemoryBanks, source(image));
    // With the default image, the listing has 22 pages, two for each of the 11 banks including the
    // dummy. Page numbers run across the whole choice, so page index 8 reads "9 / 22".
    ASSERT_EQ(pages.size(), 22);
    EXPECT_EQ(footerText(pages[8]), QStringLiteral("Korvel   ---   Page 9 / 22"));
    EXPECT_EQ(footerText(pages[21]), QStringLiteral("Korvel   ---   Page 22 / 22"));
    // The dummy bank comes last, on pages 21 and 22, holding channels 1001 to 1100.
    EXPECT_TRUE(rowStarting(pages[20], QStringLiteral("Bank: Dummy")));
    EXPECT_TRUE(rowStarting(pages[20], QStringLiteral("1001: ")));
    EXPECT_TRUE(rowStarting(pages[21], QStringLiteral("1100: ")));
    // Each page records the routine text that a print failure would report; the dummy bank's page
    // carries bank 10.
    EXPECT_EQ(pages[20].routine, QStringLiteral("Problem in printerroutine bank: 10"));
}

TEST(PrintListings, ChannelFieldsPrintAsTextsAtTheirHeadingsColumns)
{
    MemoryImage image;
    struct Case
    {
        QString freq, tag, trunk, delay, record, beep, pl, lockout, att, mode, step;
        QStringList expected; // frequency .. step texts
    };
    // Each case stores raw codes in one channel and lists the printed texts. For example, trunk 1
    // gives "On", delay 4 gives "Inf.", 7 gives "-10" and 0 gives "None"; mode 3, 2 and 0 give
    // NFM, AM and FM; step 7, 8 and 9 give Auto, 6.25 and 20.0. Frequency and tag print exactly as
    // stored.
    const Case cases[] = {
        {"0155.2200", "Fire North", "1", "4", "0", "1", "1", "0", "1", "3", "7",
         {"0155.2200", "Fire North", "On", "Inf.", "Off", "On", "67.0", "Off", "On", "NFM", "Auto"}},
        {"162.5500", "", "0", "7", "1", "0", "39", "1", "0", "2", "8",
         {"162.5500", "", "Off", "-10", "On", "Off", "023", "On", "Off", "AM", "6.25"}},
        // Codes outside the tables: PL/DPL prints "--".
        {"0460.1250", "x", "0", "0", "0", "0", "145", "0", "0", "0", "9",
         {"0460.1250", "x", "Off", "None", "Off", "Off", "--", "Off", "Off", "FM", "20.0"}},
    };
    // The heading column for each field, in the same order as the fields array below.
    const int columns[] = {7, 21, 52, 60, 70, 79, 88, 97, 105, 111, 118};
    int ch = 1;
    for (const Case &c : cases) {
        const QStringList codes{c.freq, c.tag,     c.trunk, c.delay, c.record, c.beep,
                                c.pl,   c.lockout, c.att,   c.mode,  c.step};
        const Field fields[] = {Frequency, Tag,     Trunk,      DelayTime, Record, Beep,
                                PlDpl,     Lockout, Attenuator, Mode,      Step};
        // Case k writes into bank 0, channel k, which prints with the label "k: ".
        for (int i = 0; i < 11; ++i)
            image.at(0, ch, fields[i]) = codes[i];
        ++ch;
    }
    const QList<PrintPage> pages = buildListing(PrintChoice::ActiveBank, source(image));
    ch = 1;
    for (const Case &c : cases) {
        const PrintRow *row = rowStarting(pages[0], QString::number(ch) + QStringLiteral(": "));
        ASSERT_TRUE(row);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(cellAt(*row, columns[i]), c.expected[i]) << "channel " << ch << " column " << columns[i];
        ++ch;
    }
}

TEST(PrintListings, IdListingShowsListsSideBySideWithPositionTenAsDigitZero)
{
    MemoryImage image;
    // In idEntries, element 0 of an entry is the ID and element 1 its tag. Entry e prints as list
    // e/10+1 at position e%10, with position 0 shown as 10: entry 0 becomes "1-10" and entry 51
    // becomes "6-1".
    image.idEntries[4][0][0] = QStringLiteral("001234");
    image.idEntries[4][0][1] = QStringLiteral("Dispatch");
    image.idEntries[4][51][0] = QStringLiteral("000071");
    image.idEntries[4][51][1] = QStringLiteral("Tac 2");
    image.idListTags[4][0] = QStringLiteral("Police");
    image.idListTags[4][5] = QStringLiteral("Fire");
    const QList<PrintPage> pages = buildListing(PrintChoice::TrunkIdsActiveBank, source(image, 4));
    ASSERT_EQ(pages.size(), 1);
    const PrintPage &p = pages[0];
    // The ID listing draws its rule 1500 twips in from the sides.
    EXPECT_EQ(p.ruleInsetTwips, 1500);
    EXPECT_TRUE(rowStarting(p, QStringLiteral("Bank: 5")));
    // List tags share one row: list 1 at column 1 and list 6 at column 60. Lists 1 to 5 print on
    // the left and lists 6 to 10 beside them.
    const PrintRow *tags = rowStarting(p, QStringLiteral("Police"));
    ASSERT_TRUE(tags);
    EXPECT_EQ(cellAt(*tags, 60), QStringLiteral("Fire"));
    const PrintRow *tenth = rowStarting(p, QStringLiteral("1-10: "));
    ASSERT_TRUE(tenth);
    EXPECT_EQ(cellAt(*tenth, 8), QStringLiteral("001234"));
    EXPECT_EQ(cellAt(*tenth, 22), QStringLiteral("Dispatch"));
    EXPECT_EQ(cellAt(*tenth, 60), QStringLiteral("6-10: "));
    const PrintRow *first = rowStarting(p, QStringLiteral("1-1: "));
    ASSERT_TRUE(first);
    EXPECT_EQ(cellAt(*first, 60), QStringLiteral("6-1: "));
    // The right-hand ID and tag sit at columns 68 and 82, the left-hand offsets 8 and 22 moved
    // across by 60.
    EXPECT_EQ(cellAt(*first, 68), QStringLiteral("000071"));
    EXPECT_EQ(cellAt(*first, 82), QStringLiteral("Tac 2"));
    // A one-page ID listing ends with a bare footer row that has no page count.
    EXPECT_EQ(cellAt(p.rows.last(), 1), QStringLiteral("Korvel"));

    // All-banks ID printing yields 10 pages, matching the one page per bank seen above, with the
    // dummy bank left out.
    EXPECT_EQ(buildListing(PrintChoice::AllTrunkIds, source(image)).size(), 10);
    // The dummy bank has no ID lists to print.
    EXPECT_TRUE(buildListing(PrintChoice::TrunkIdsActiveBank, source(image, DummyBank)).isEmpty());
}

TEST(PrintListings, SearchListingPrintsRangesAndEmptyForAStartOfZero)
{
    MemoryImage image;
    // A search entry holds the start, end, mode code, step code and tag; the end frequency does
    // not appear in any compared column.
    image.searchData[0] = {QStringLiteral("0108.0000"), QStringLiteral("0136.9750"), QStringLiteral("1"),
                           QStringLiteral("6"), QStringLiteral("Air band")};
    // A start of "0" marks the entry empty, so its other fields are not printed and only "Empty"
    // appears at column 8. Entry 5 is never set and prints the same way.
    image.searchData[1] = {QStringLiteral("0"), QStringLiteral("0150.0000"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("ignored")};
    image.searchData[2] = {QStringLiteral("0462.5500"), QStringLiteral("0467.7250"), QStringLiteral("4"),
                           QStringLiteral("9"), QStringLiteral("GMRS")};
    image.searchData[3] = {QStringLiteral("0806.0000"), QStringLiteral("0824.0000"), QStringLiteral("5"),
                           QStringLiteral("10"), QString()};
    const QList<PrintPage> pages = buildListing(PrintChoice::SearchData, source(image));
    ASSERT_EQ(pages.size(), 1);
    const PrintPage &p = pages[0];
    EXPECT_EQ(p.originXTwips, 800);
    struct Case
    {
        QString label;
        QStringList cells; // columns 6, 8, 38, 48, 60
    };
    // The search tables differ from the channel tables: step 9 prints 6.25 here but 20.0 for a
    // channel, and mode 1, 4 and 5 print AM, NFM and Auto.
    const Case cases[] = {
        {"1: ", {"0108.0000", "", "AM", "50", "Air band"}},
        {"2: ", {"", "Empty", "", "", ""}},
        {"3: ", {"0462.5500", "", "NFM", "6.25", "GMRS"}},
        {"4: ", {"0806.0000", "", "Auto", "20", ""}},
        {"5: ", {"", "Empty", "", "", ""}},
    };
    for (const Case &c : cases) {
        const PrintRow *row = rowStarting(p, c.label);
        ASSERT_TRUE(row) << c.label.toStdString();
        const int columns[] = {6, 8, 38, 48, 60};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cellAt(*row, columns[i]), c.cells[i]) << c.label.toStdString() << columns[i];
    }
    EXPECT_EQ(footerText(p), QStringLiteral("Korvel"));
}

TEST(PrintListings, PageLayoutPlacesColumnsInCharacterWidthsFromTheOrigin)
{
    PrintPage page;
    page.originXTwips = 1000;
    page.originYTwips = 500;
    page.ruleInsetTwips = 2000;
    page.rows = {PrintRow{PrintRow::Text, {{1, "a"}, {21, "b"}}}, PrintRow{PrintRow::Rule, {}},
                 PrintRow{PrintRow::Text, {{7, "c"}}}, PrintRow{PrintRow::Text, {}},
                 PrintRow{PrintRow::Footer, {{1, "foot"}}}};
    PageGeometry g;
    g.unitsPerTwip = 0.5;
    g.charWidth = 10;
    g.lineHeight = 100;
    g.pageWidth = 8000;
    g.pageHeight = 12000;
    // With 0.5 units per twip, the origin (1000, 500) maps to (500, 250). Column c sits at 500 +
    // (c - 1) * 10, so column 21 gives 700 and column 7 gives 560.
    const PageLayout l = layoutPage(page, g);
    // Only cells become texts, so the empty Text row and the Rule row add nothing, and 5 rows give
    // 4 texts.
    ASSERT_EQ(l.texts.size(), 4);
    struct Expect
    {
        double x, y;
        QString text;
    };
    // The text after the rule lands at y 400, 150 below the first row. The footer goes at 250 +
    // 12000 - 1500 = 10750, near the bottom of the page height.
    const Expect expected[] = {{500, 250, "a"}, {700, 250, "b"}, {560, 400, "c"}, {500, 250 + 12000 - 1500, "foot"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(l.texts[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(l.texts[i].y, expected[i].y) << i;
        EXPECT_EQ(l.texts[i].text, expected[i].text);
    }
    ASSERT_EQ(l.ruleYs.size(), 1);
    EXPECT_DOUBLE_EQ(l.ruleYs[0], 250 + 100 + 50);
    EXPECT_DOUBLE_EQ(l.ruleStartX, 500);
    // The rule runs from the scaled origin to the page width minus the scaled inset: 2000 * 0.5 =
    // 1000, so 8000 - 1000 + 500 = 7500.
    EXPECT_DOUBLE_EQ(l.ruleEndX, 500 + 8000 - 1000);
}

TEST(PrintListings, FailureMessageHasTheRoutineNumberAndText)
{
    // The message joins the routine text, " Err = " with the number, and " Error: " with the text,
    // separated by newlines.
    EXPECT_EQ(printFailureMessage(QStringLiteral("Problem in printerroutine trunk: 3"), 482, QStringLiteral("x")),
              QStringLiteral("Problem in printerroutine trunk: 3\n Err = 482\n Error: x"));
}

} // namespace korvel::test
