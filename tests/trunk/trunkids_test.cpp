// ID formats of each trunk type, the editor's row mapping, sorting and the ID copy dialog.

#include "trunk/trunkids.h"

#include <functional>

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Each row gives a type, the typed text and the stored form. Type 1 pads plain numbers to six
// digits (71 gives 000071), turns an "i" or "I" prefix into a six-digit value starting with 7 (i12
// gives 700012), and returns "0" for values such as 99999 or 71234. Type 2 keeps the "i" and pads
// after it. The EDACS types pad both parts to two digits and hold larger values down (20 becomes
// 15, 997 and 159 become 157), while "1234-1" gives an empty string. Type 8 gives forms such as 5
// becoming 001005. Types 0 and 9 and an empty ID pass through.
TEST(NormaliseTrunkId, EachTypeFollowsItsFormat)
{
    struct Case
    {
        const char *type, *typed, *stored;
    };
    const Case cases[] = {
        // Motorola Type 2 (800, 900, UHF, VHF)
        {"1", "1234", "001234"},
        {"1", "71", "000071"},
        {"1", "7123", "007123"},
        {"1", "99999", "0"},
        {"3", "800000", "0"},
        {"4", "765535", "765535"},
        {"5", "765536", "0"},
        {"1", "700000", "700000"},
        {"1", "i12", "700012"},
        {"1", "I65535", "765535"},
        {"1", "71234", "0"},
        {"1", "712", "000712"},
        {"1", "i99999", "799999"},
        {"1", "i7000", "707000"},
        {"1", "  42  ", "000042"},
        // Motorola Type 1
        {"2", "123-45", "123-45"},
        {"2", "65537", "0"},
        {"2", "i12", "i00012"},
        {"2", "i9999", "i09999"},
        // EDACS
        {"6", "3-123", "03-123"},
        {"6", "01-5", "01-05"},
        {"7", "20-12", "15-12"},
        {"6", "12-997", "12-157"},
        {"6", "12-159", "12-157"},
        {"6", "-5", "00-05"},
        {"6", "003-12", "03-12"},
        {"6", "1234-1", ""},
        {"6", "3000", "0"},
        {"6", "2047", "2047"},
        {"6", "0", "0"},
        {"6", "i16383", "i16383"},
        {"7", "i2", "i00002"},
        {"7", "i20000", "i20000"},
        // LTR
        {"8", "5", "001005"},
        {"8", "1234", "001234"},
        {"8", "0", "0"},
        {"8", "99999", "020254"},
        {"8", "200999", "101254"},
        {"8", "100001", "101001"},
        // not normalised
        {"0", "abc", "abc"},
        {"9", "12345678", "12345678"},
        {"1", "", ""},
    };
    // The message names the type and the typed text, because many rows share one type.
    for (const Case &c : cases)
        EXPECT_EQ(normaliseTrunkId(QLatin1String(c.typed), QLatin1String(c.type)), QLatin1String(c.stored))
            << "type " << c.type << " id '" << c.typed << "'";
}

TEST(NormaliseTrunkId, GridPassTrimsAndBlanksHighCharacters)
{
    // The grid pass trims before normalising, so "  12 " on type 8 gives 001012, just as "12"
    // would.
    EXPECT_EQ(normaliseTrunkIdForGrid(QStringLiteral("  12 "), QStringLiteral("8")), QStringLiteral("001012"));
    // Text that is all blanks trims to an empty string instead of a normalised zero.
    EXPECT_EQ(normaliseTrunkIdForGrid(QStringLiteral("   "), QStringLiteral("1")), QString());
    // On type 0, which is not normalised, the trailing high Latin-1 character becomes a space.
    EXPECT_EQ(normaliseTrunkIdForGrid(QString::fromLatin1("12\xe9"), QStringLiteral("0")), QStringLiteral("12 "));
}

TEST(IdWorkingCopy, PositionDigitZeroIsTheTenthRowOfItsList)
{
    // Rows are 1-based, ten per list, and the row ending in digit 0 holds the list's entry 0: row
    // 10 is entry 0, row 20 is entry 10, row 100 is entry 90, while row 99 stays entry 99.
    EXPECT_EQ(entryOfRow(10), 0);
    EXPECT_EQ(entryOfRow(1), 1);
    EXPECT_EQ(entryOfRow(20), 10);
    EXPECT_EQ(entryOfRow(100), 90);
    EXPECT_EQ(entryOfRow(99), 99);
    // A label is list and position: row 10 is list 1 position 10, and row 11 is list 2 position 1.
    EXPECT_EQ(rowLabel(10), QStringLiteral("1-10"));
    EXPECT_EQ(rowLabel(11), QStringLiteral("2-1"));
    // The round trip over all 100 rows checks that the two mappings invert each other.
    for (int row = 1; row <= 100; ++row)
        EXPECT_EQ(rowOfEntry(entryOfRow(row)), row);

    MemoryImage image;
    image.idEntries[3][0] = {QStringLiteral("000100"), QStringLiteral("Tenth"), QStringLiteral("1"),
                             QStringLiteral("0"), QStringLiteral("x")};
    image.idEntries[3][1][0] = QStringLiteral("000200");
    // load() fills the rows by the same mapping, so entry 0 goes to index 9 and entry 1 to index
    // 0.
    IdWorkingCopy copy;
    copy.load(image);
    EXPECT_EQ(copy.bank(3)[9].id, QStringLiteral("000100")); // row 10
    EXPECT_EQ(copy.bank(3)[9].extra, QStringLiteral("x"));
    EXPECT_EQ(copy.bank(3)[0].id, QStringLiteral("000200")); // row 1
    copy.bank(3)[9].tag = QStringLiteral("Changed");
    // store() writes the rows back over a copy of the image, so the tag edited at index 9 lands in
    // entry 0, entry 0's fifth field stays "x", and entry 1 comes back equal.
    MemoryImage back = image;
    copy.store(back);
    EXPECT_EQ(back.idEntries[3][0][1], QStringLiteral("Changed"));
    EXPECT_EQ(back.idEntries[3][0][4], QStringLiteral("x"));
    EXPECT_EQ(back.idEntries[3][1], image.idEntries[3][1]);
}

TEST(IdRows, SortingKeepsRowsTogetherAndEmptyIdsLast)
{
    // Row 0 has a tag but no ID; the sorts count it as empty and place it after every ID.
    IdBankRows rows{};
    rows[0] = {QStringLiteral(""), QStringLiteral("orphan tag"), QStringLiteral("1"), {}, {}};
    rows[3] = {QStringLiteral("000300"), QStringLiteral("Bravo"), QStringLiteral("0"), QStringLiteral("1"), {}};
    rows[5] = {QStringLiteral("000020"), QStringLiteral("Charlie"), QStringLiteral("1"), QStringLiteral("0"), {}};
    rows[7] = {QStringLiteral("001000"), QStringLiteral("Alpha"), QStringLiteral("0"), QStringLiteral("0"), {}};

    IdBankRows up = rows;
    sortIdRows(up, IdSort::IdAscending);
    EXPECT_EQ(up[0].tag, QStringLiteral("Charlie"));
    EXPECT_EQ(up[1].tag, QStringLiteral("Bravo"));
    EXPECT_EQ(up[2].tag, QStringLiteral("Alpha"));
    // The record flag travels with Charlie's row to the top.
    EXPECT_EQ(up[0].record, QStringLiteral("1"));
    for (int i = 3; i < 100; ++i)
        EXPECT_TRUE(up[i].id.isEmpty()) << i;

    IdBankRows down = rows;
    sortIdRows(down, IdSort::IdDescending);
    EXPECT_EQ(down[0].tag, QStringLiteral("Alpha"));
    EXPECT_EQ(down[2].tag, QStringLiteral("Charlie"));

    IdBankRows tags = rows;
    sortIdRows(tags, IdSort::TagAscending);
    EXPECT_EQ(tags[0].tag, QStringLiteral("Alpha"));
    EXPECT_EQ(tags[2].tag, QStringLiteral("Charlie"));
    EXPECT_TRUE(tags[3].id.isEmpty());

    // A blank row is inserted at 3 and pushes Bravo down to 4; removing a row at the same index
    // gives back the original array.
    IdBankRows moved = rows;
    insertIdRow(moved, 3);
    EXPECT_TRUE(moved[3].id.isEmpty());
    EXPECT_EQ(moved[4].tag, QStringLiteral("Bravo"));
    removeIdRow(moved, 3);
    EXPECT_EQ(moved, rows);
}

// The fifth field belongs to the row, not to the ID: every row operation leaves it in place.
TEST(IdRows, RowOperationsKeepTheFifthFieldInPlace)
{
    // Every row gets its own fifth field, x0 to x99, so an operation that moved any fifth field
    // would show at once.
    IdBankRows rows;
    for (int r = 0; r < 100; ++r)
        rows[r].extra = QStringLiteral("x%1").arg(r);
    rows[2] = {QStringLiteral("000300"), QStringLiteral("Charlie"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("x2")};
    rows[3] = {QStringLiteral("000100"), QStringLiteral("Alpha"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("x3")};
    struct Case
    {
        const char *name;
        std::function<void(IdBankRows &)> op;
        int row;           // a row whose four columns changed
        const char *tag;   // its tag afterwards
    };
    // Insert at 2 pushes Charlie down to 3, remove at 2 pulls Alpha up to 2, swapping 2 and 3 puts
    // Alpha at 2, and the ascending sort puts Alpha's 000100 first.
    const Case cases[] = {
        {"insert", [](IdBankRows &r) { insertIdRow(r, 2); }, 3, "Charlie"},
        {"remove", [](IdBankRows &r) { removeIdRow(r, 2); }, 2, "Alpha"},
        {"move", [](IdBankRows &r) { swapIdRows(r, 2, 3); }, 2, "Alpha"},
        {"sort", [](IdBankRows &r) { sortIdRows(r, IdSort::IdAscending); }, 0, "Alpha"},
    };
    for (const Case &c : cases) {
        IdBankRows got = rows;
        c.op(got);
        EXPECT_EQ(got[c.row].tag, QLatin1String(c.tag)) << c.name;
        for (int r = 0; r < 100; ++r)
            EXPECT_EQ(got[r].extra, QStringLiteral("x%1").arg(r)) << c.name << " row " << r;
    }
}

TEST(IdTags, CentreAlignAndReplace)
{
    // Centering trims and pads to a width of 16: "Fire" gets (16 - 4) / 2 = 6 spaces, 15
    // characters get none and 14 get one.
    EXPECT_EQ(centreTag(QStringLiteral(" Fire ")), QStringLiteral("      Fire"));
    EXPECT_EQ(centreTag(QStringLiteral("0123456789abcdef")), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(centreTag(QStringLiteral("0123456789abcde")), QStringLiteral("0123456789abcde"));
    EXPECT_EQ(centreTag(QStringLiteral("0123456789abcd")), QStringLiteral(" 0123456789abcd"));
    // Left alignment drops the leading spaces and cuts the tag to 16 characters.
    EXPECT_EQ(alignTagLeft(QStringLiteral("      Fire")), QStringLiteral("Fire"));
    EXPECT_EQ(alignTagLeft(QStringLiteral("0123456789abcdefXYZ")), QStringLiteral("0123456789abcdef"));

    IdBankRows rows{};
    rows[0].tag = QStringLiteral("PD Disp PD");
    rows[1].tag = QStringLiteral("pd lower");
    rows[2].tag = QStringLiteral("PD 0123456789ab");
    // The replace is case-sensitive, changes only the first match in a tag, and cuts the result to
    // 16: "Police 0123456789ab" has 19 characters and keeps its first 16.
    replaceInTags(rows, QStringLiteral("PD"), QStringLiteral("Police"));
    EXPECT_EQ(rows[0].tag, QStringLiteral("Police Disp PD"));
    EXPECT_EQ(rows[1].tag, QStringLiteral("pd lower"));
    EXPECT_EQ(rows[2].tag, QStringLiteral("Police 012345678"));
}

TEST(IdCopy, IdsAndListsBetweenItemsOfBothScopes)
{
    MemoryImage image;
    image.resetIdListTags();
    auto put = [&](int bank, int entry, const char *id, const char *tag) {
        image.idEntries[bank][entry] = {QLatin1String(id), QLatin1String(tag), QStringLiteral("1"),
                                        QStringLiteral("1"), QString()};
    };
    put(0, 11, "000011", "Eleven");
    put(0, 12, "000012", "Twelve");
    // In active bank scope there are 11 lists of 10 entries, and item i is entry i: item 11 is
    // list 2 position 1, while an empty entry shows a blank ID and tag.
    const QStringList items = idCopyItems(image, 0, IdCopyUnit::Ids, IdCopyScope::ActiveBank);
    ASSERT_EQ(items.size(), 110);
    EXPECT_EQ(items[11], QStringLiteral("2 - 1 : 000011 - Eleven"));
    EXPECT_EQ(items[105], QStringLiteral("11 - 5 :  - "));

    // Swap exchanges entries 11 and 12; copying an item onto itself returns false.
    EXPECT_TRUE(applyIdCopy(image, 0, IdCopyUnit::Ids, IdCopyScope::ActiveBank, IdCopyOp::Swap, 11, 12));
    EXPECT_EQ(image.idEntries[0][11][0], QStringLiteral("000012"));
    EXPECT_EQ(image.idEntries[0][12][1], QStringLiteral("Eleven"));
    EXPECT_FALSE(applyIdCopy(image, 0, IdCopyUnit::Ids, IdCopyScope::ActiveBank, IdCopyOp::Copy, 5, 5));

    // All banks: item 311 is bank 4 entry 11; only ID and tag travel.
    EXPECT_TRUE(applyIdCopy(image, 0, IdCopyUnit::Ids, IdCopyScope::AllBanks, IdCopyOp::Move, 11, 311));
    // Move carries only the ID and tag: the destination's record flag stays empty, and the source
    // keeps its record "1" next to an empty ID.
    EXPECT_EQ(image.idEntries[3][11][0], QStringLiteral("000012"));
    EXPECT_TRUE(image.idEntries[3][11][2].isEmpty());
    EXPECT_TRUE(image.idEntries[0][11][0].isEmpty());
    EXPECT_EQ(image.idEntries[0][11][2], QStringLiteral("1"));

    // Lists: all ten entries and the list tag; Move leaves a blank tag behind.
    const QStringList lists = idCopyItems(image, 0, IdCopyUnit::Lists, IdCopyScope::ActiveBank);
    // In list mode each of the bank's 11 lists is one item, labelled by its list tag.
    ASSERT_EQ(lists.size(), 11);
    EXPECT_EQ(lists[1], QStringLiteral("2: Bank 1 List 2"));
    EXPECT_EQ(lists[10], QStringLiteral("Dummy: Bank 1 List 11"));
    // Moving list 2 onto list 11 moves its ten entries, 11 to 101 and 12 to 102; entry 11 had been
    // moved away already, so 101 has no ID.
    EXPECT_TRUE(applyIdCopy(image, 0, IdCopyUnit::Lists, IdCopyScope::ActiveBank, IdCopyOp::Move, 1, 10));
    EXPECT_EQ(image.idEntries[0][101][0], QString()); // moved away earlier
    EXPECT_EQ(image.idEntries[0][102][1], QStringLiteral("Eleven"));
    EXPECT_EQ(image.idListTags[0][10], QStringLiteral("Bank 1 List 2"));
    // The source list's tag becomes a single space, not an empty string.
    EXPECT_EQ(image.idListTags[0][1], QStringLiteral(" "));
    // In all-banks scope each bank has 10 list items, so item 57 is bank 6 list 8.
    EXPECT_EQ(idCopyItems(image, 0, IdCopyUnit::Lists, IdCopyScope::AllBanks)[57],
              QStringLiteral("Bank 6: Bank 6 List 8"));
}

} // namespace
} // namespace korvel::test
