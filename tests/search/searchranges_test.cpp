/*
 * Tests the search-range rows outside the dialog: storedSearchRow formats and clamps the limits
 * and cuts the tag to 16 characters, applySearchRows writes rows into the image's searchData and
 * mirrors them into the channel table, and searchRowsFromImage reads them back.
 * firstRowWithMissingStep and missingStepMessage report a row whose step code the given model
 * lacks.
 */
#include "core/memoryimage.h"
#include "search/searchranges.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(SearchRanges, StoringClampsLimits)
{
    struct Case
    {
        const char *start, *end;
        const char *storedStart, *storedEnd;
    };
    // Examples: 24 rises to 25 and -5 becomes 25; 600 and 700 both become 512, 1000 and 1100
    // become 956, and 1400 becomes 1300 while an end of 806 stays below it. A start of 0, an empty
    // end or an unreadable start stores the whole row as zeros.
    const Case cases[] = {
        {"24", "30", "0025.00000", "0030.00000"},        {"600", "700", "0512.00000", "0512.00000"},
        {"1000", "1100", "0956.00000", "0956.00000"},    {"958", "960.5", "0958.00000", "0960.50000"},
        {"0", "150", "0000.00000", "0000.00000"},        {"150", "", "0000.00000", "0000.00000"},
        {"1400", "806", "1300.00000", "0806.00000"},     {"512.9", "1240", "0512.90000", "1240.00000"},
        {"162.4", "162.5625", "0162.40000", "0162.56250"}, {"abc", "162", "0000.00000", "0000.00000"},
        {"-5", "30", "0025.00000", "0030.00000"},
    };
    for (const Case &c : cases) {
        SearchRow r;
        r.start = QLatin1String(c.start);
        r.end = QLatin1String(c.end);
        // At 25 characters this tag is cut to its first 16, giving "A tag longer tha".
        r.tag = QStringLiteral("A tag longer than sixteen");
        const SearchRow s = storedSearchRow(r);
        EXPECT_EQ(s.start, QLatin1String(c.storedStart)) << c.start;
        EXPECT_EQ(s.end, QLatin1String(c.storedEnd)) << c.end;
        EXPECT_EQ(s.tag, "A tag longer tha");
    }
}

TEST(SearchRanges, ApplyWritesSearchDataAndTheRangeStore)
{
    MemoryImage image;
    SearchRows rows;
    rows[9] = SearchRow{QStringLiteral("0118.00000"), QStringLiteral("0137.00000"), 1, 5, QStringLiteral("Air")};
    // Mode and step are stored as decimal text, and channels rows 1, 2 and 5 of bank 9 mirror the
    // start, the end and the tag.
    applySearchRows(rows, image);
    EXPECT_EQ(image.searchData[9][0], "0118.00000");
    EXPECT_EQ(image.searchData[9][1], "0137.00000");
    EXPECT_EQ(image.searchData[9][2], "1");
    EXPECT_EQ(image.searchData[9][3], "5");
    EXPECT_EQ(image.searchData[9][4], "Air");
    EXPECT_EQ(image.channels[1][9][SearchRangeBank], "0118.00000");
    EXPECT_EQ(image.channels[2][9][SearchRangeBank], "0137.00000");
    EXPECT_EQ(image.channels[5][9][SearchRangeBank], "Air");
    EXPECT_EQ(searchRowsFromImage(image)[9], rows[9]);
}

TEST(SearchRanges, StepsAModelLacks)
{
    SearchRows rows;
    // Step code 10 (20 kHz) is missing on the BC796D but present on the UBC3300, and code 9 (6.25
    // kHz) is missing on the BC785D but present on the BC296D; -1 means no row is missing its
    // step.
    rows[2].step = 10; // 20 kHz
    EXPECT_EQ(firstRowWithMissingStep(rows, Model::BC796D), 2);
    EXPECT_EQ(firstRowWithMissingStep(rows, Model::UBC3300), -1);
    rows[2].step = 9; // 6.25 kHz
    EXPECT_EQ(firstRowWithMissingStep(rows, Model::BC785D), 2);
    EXPECT_EQ(firstRowWithMissingStep(rows, Model::BC296D), -1);
    // Row index 2 appears as search bank 3 in the message.
    EXPECT_EQ(missingStepMessage(2, 10, Model::BC796D),
              "Search bank 3: the BC796D has no 20 kHz search step. Please choose another step.");
}
