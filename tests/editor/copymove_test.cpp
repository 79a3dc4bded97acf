/*
 * Tests the copy, move and swap operations on channels and banks, the list texts that name
 * channels and banks, the tag finder and tag replacement, all against a MemoryImage with no
 * window. Each case builds a fresh Image, fills a few channels with put, runs one operation, then
 * checks tags, bank tags, trunk data, line numbers and comments. Most tests are tables of cases
 * run in a loop. Failures name their case through SCOPED_TRACE or values streamed into the
 * assertion.
 */
#include "editor/editing/copymoveswap.h"
#include "editor/editing/findreplace.h"

#include "core/memoryimage.h"
#include "core/prompter.h"

#include <gtest/gtest.h>

using namespace korvel;
namespace cms = korvel::CopyMoveSwap;

namespace {

// Test helper around a cleared MemoryImage. The arrays are indexed [field][channel][bank], but put
// and the getters take bank first, so tests pass (bank, channel) and the helper swaps the order.
struct Image
{
    MemoryImage img;
    Image() { img.clearAllChannels(); }
    // Gives every filled slot its own line number "L<channel>" and comment "comment
    // <bank>/<channel>". Tests can then tell whether these values stayed in their slot or moved
    // with the channel data.
    void put(int b, int c, const QString &f, const QString &t)
    {
        img.channels[Frequency][c][b] = f;
        img.channels[Tag][c][b] = t;
        img.channels[Mode][c][b] = QStringLiteral("2");
        img.channels[LineNumber][c][b] = QStringLiteral("L%1").arg(c);
        img.comments[c][b] = QStringLiteral("comment %1/%2").arg(b).arg(c);
    }
    QString tag(int b, int c) const { return img.channels[Tag][c][b]; }
    QString freq(int b, int c) const { return img.channels[Frequency][c][b]; }
};

} // namespace

// Bank index 1, channel 3 is shown as "103", so the label is 100 times the bank index plus the
// channel. All eleven banks, the dummy included, make 11 × 100 = 1100 entries.
TEST(CopyMoveSwap, ListTexts)
{
    Image m;
    m.put(1, 3, QStringLiteral("0155.2200"), QStringLiteral("Fire"));
    // Lists bank index 1 only, so entry 2 is channel 3 (label 103), and entry 3 is the unfilled
    // channel 4.
    const QStringList current = cms::channelEntries(m.img, 1);
    ASSERT_EQ(current.size(), 100);
    EXPECT_EQ(current[2], QStringLiteral("103 : 0155.2200 - Fire"));
    EXPECT_EQ(current[3], QStringLiteral("104 : Empty"));

    // The flat list runs bank by bank, so bank index 1, channel 3 sits at 1 × 100 + 3 − 1 = 102.
    // The last entry belongs to the dummy bank.
    const QStringList all = cms::allChannelEntries(m.img);
    ASSERT_EQ(all.size(), 1100);
    EXPECT_EQ(all[0], QStringLiteral("Bank 1 - 1 : Empty"));
    EXPECT_EQ(all[102], QStringLiteral("Bank 2 - 103 : 0155.2200 - Fire"));
    EXPECT_EQ(all[1099], QStringLiteral("Dummy - 1100 : Empty"));

    m.img.bankTags[1] = QStringLiteral("Police");
    // In the expected texts, bank 1 and the dummy bank hold no channel and carry the "  -  EMPTY"
    // suffix. Bank 2 holds channel 3 and shows its tag "Police" followed by one space.
    const QStringList banks = cms::bankEntries(m.img);
    ASSERT_EQ(banks.size(), 11);
    EXPECT_EQ(banks[0], QStringLiteral("1: Bank: 1  -  EMPTY"));
    EXPECT_EQ(banks[1], QStringLiteral("2: Police "));
    EXPECT_EQ(banks[10], QStringLiteral("Dummy: Dummy  -  EMPTY"));
}

// Expected results for each operation. Copy leaves the source in place. Move clears the source.
// Swap across banks exchanges the two tags. Moving an entry onto itself leaves it unchanged.
TEST(CopyMoveSwap, ChannelOperations)
{
    const struct
    {
        const char *name;
        TransferOp op;
        int sb, sc, tb, tc;
        QString sourceTag, targetTag;
    } cases[] = {
        {"copy", TransferOp::Copy, 0, 1, 0, 2, "src", "src"},
        {"move", TransferOp::Move, 0, 1, 0, 2, "", "src"},
        {"swap across banks", TransferOp::Swap, 0, 1, 4, 2, "dst", "src"},
        {"same entry", TransferOp::Move, 0, 1, 0, 1, "src", "src"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Image m;
        m.put(c.sb, c.sc, QStringLiteral("0155.2200"), QStringLiteral("src"));
        // For the same-entry case the target is the source, so a second put would overwrite "src"
        // with "dst".
        if (!(c.sb == c.tb && c.sc == c.tc))
            m.put(c.tb, c.tc, QStringLiteral("0460.0000"), QStringLiteral("dst"));
        // Comments are captured before the operation so that afterwards the test can show they
        // stayed in place.
        const QString sourceComment = m.img.comments[c.sc][c.sb];
        const QString targetComment = m.img.comments[c.tc][c.tb];
        cms::applyChannel(m.img, c.op, c.sb, c.sc, c.tb, c.tc);
        EXPECT_EQ(m.tag(c.sb, c.sc), c.sourceTag);
        EXPECT_EQ(m.tag(c.tb, c.tc), c.targetTag);
        // This check is skipped for the same-entry case, where the move leaves the channel as it
        // was.
        if (c.op == TransferOp::Move && c.sc != c.tc) {
            EXPECT_TRUE(m.img.isEmptyChannel(c.sb, c.sc));
        }
        // Line numbers and comments never travel.
        EXPECT_EQ(m.img.comments[c.sc][c.sb], sourceComment);
        EXPECT_EQ(m.img.comments[c.tc][c.tb], targetComment);
        // The target keeps its own "L<channel>" line number whatever the operation.
        EXPECT_EQ(m.img.channels[LineNumber][c.tc][c.tb], QStringLiteral("L%1").arg(c.tc));
    }
}

// Bank 2 and bank 7 are transferred with Frequencies. includeTag decides whether the bank tag
// follows the channels. The last expected field is the tag left on bank 2's channel 1: empty after
// a move, bank 7's "b" after a swap.
TEST(CopyMoveSwap, BankFrequenciesWithAndWithoutTag)
{
    const struct
    {
        TransferOp op;
        bool includeTag;
        QString sourceTag, targetTag, sourceCh1;
    } cases[] = {
        {TransferOp::Copy, false, "From", "To", "a"},
        {TransferOp::Copy, true, "From", "From", "a"},
        {TransferOp::Move, true, "", "From", ""},
        {TransferOp::Move, false, "From", "To", ""},
        {TransferOp::Swap, true, "To", "From", "b"},
        {TransferOp::Swap, false, "From", "To", "b"},
    };
    for (const auto &c : cases) {
        Image m;
        m.img.bankTags[2] = QStringLiteral("From");
        m.img.bankTags[7] = QStringLiteral("To");
        m.put(2, 1, QStringLiteral("0155.2200"), QStringLiteral("a"));
        m.put(7, 1, QStringLiteral("0460.0000"), QStringLiteral("b"));
        // Channel 100 checks that the transfer reaches the last channel of the bank.
        m.put(2, 100, QStringLiteral("0160.0000"), QStringLiteral("last"));
        cms::applyBank(m.img, c.op, 2, 7, cms::Frequencies, c.includeTag);
        // The loop has no SCOPED_TRACE, so the op and the flag are streamed into the failure text.
        EXPECT_EQ(m.img.bankTags[2], c.sourceTag) << int(c.op) << c.includeTag;
        EXPECT_EQ(m.img.bankTags[7], c.targetTag) << int(c.op) << c.includeTag;
        EXPECT_EQ(m.tag(2, 1), c.sourceCh1);
        // In every case, copy, move and swap alike, bank 7 ends up holding bank 2's channel 100.
        EXPECT_EQ(m.tag(7, 100), QStringLiteral("last"));
        EXPECT_EQ(m.img.comments[1][2], QStringLiteral("comment 2/1"));
        EXPECT_EQ(m.img.comments[1][7], QStringLiteral("comment 7/1"));
    }
}

// Trunk data per bank. TrunkSettings carries the trunk type, the system settings and the bank
// settings rows. TrunkIds carries the ID entries and the ID list tags. In the first case a move
// leaves the source type "0" and gives the target "3".
TEST(CopyMoveSwap, BankTrunkData)
{
    const struct
    {
        TransferOp op;
        int data;
        QString sourceType, targetType, sourceId, targetId;
    } cases[] = {
        {TransferOp::Move, cms::TrunkSettings, "0", "3", "100", "200"},
        {TransferOp::Copy, cms::TrunkSettings, "3", "3", "100", "200"},
        {TransferOp::Swap, cms::TrunkSettings, "5", "3", "100", "200"},
        {TransferOp::Move, cms::TrunkIds, "3", "5", "", "100"},
        {TransferOp::Swap, cms::TrunkIds | cms::TrunkSettings, "5", "3", "200", "100"},
    };
    for (const auto &c : cases) {
        Image m;
        // Bank 0 has type "3" and bank 1 has type "5". Only bank 0 has system settings, a
        // bank-settings row and an ID list tag, so their arrival in bank 1 is easy to see.
        m.img.trunkType[0] = QStringLiteral("3");
        m.img.trunkType[1] = QStringLiteral("5");
        m.img.trunkSystemSettings[0][4] = QStringLiteral("sys0");
        m.img.trunkBankSettings[0][2][7] = QStringLiteral("row0");
        m.img.idEntries[0][0][0] = QStringLiteral("100");
        m.img.idEntries[1][0][0] = QStringLiteral("200");
        m.img.idListTags[0][3] = QStringLiteral("Fire");
        m.put(0, 1, QStringLiteral("0851.0000"), QStringLiteral("keep"));
        // includeTag is true, yet Frequencies is not among the flags, so channel 1 and bank 0's
        // tag "Bank: 1" are left as they are.
        cms::applyBank(m.img, c.op, 0, 1, c.data, true);
        EXPECT_EQ(m.img.trunkType[0], c.sourceType);
        EXPECT_EQ(m.img.trunkType[1], c.targetType);
        EXPECT_EQ(m.img.idEntries[0][0][0], c.sourceId);
        EXPECT_EQ(m.img.idEntries[1][0][0], c.targetId);
        EXPECT_EQ(m.tag(0, 1), QStringLiteral("keep")); // frequencies not ticked
        EXPECT_EQ(m.img.bankTags[0], QStringLiteral("Bank: 1"));
        if (c.data & cms::TrunkSettings) {
            // A swap empties bank 0's system settings just as a move does, because bank 1 had none
            // to send back.
            const bool moved = c.op != TransferOp::Copy;
            EXPECT_EQ(m.img.trunkSystemSettings[0][4], moved ? QString() : QStringLiteral("sys0"));
            EXPECT_EQ(m.img.trunkBankSettings[1][2][7], QStringLiteral("row0"));
        }
        if (c.data & cms::TrunkIds) {
            EXPECT_EQ(m.img.idListTags[1][3], QStringLiteral("Fire"));
        }
    }
    // Moving trunk settings into DummyBank leaves the source's trunk type as it was.
    Image m; // the dummy bank has no trunk data: trunk kinds are left alone
    m.img.trunkType[0] = QStringLiteral("3");
    cms::applyBank(m.img, TransferOp::Move, 0, DummyBank, cms::TrunkSettings, false);
    EXPECT_EQ(m.img.trunkType[0], QStringLiteral("3"));
}

// A hit reports the channel as its list label (bank index × 100 + channel) and the bank as
// one-based. A dummy-bank hit reports bank 0, as in 1005 / 0. Tag search ignores case. Frequency
// search matches a substring, so "155.22" finds 0155.2200 and 0155.2250 but not 0155.2000. After
// the last hit, one call finds nothing and the next starts over. All Banks skips the dummy bank,
// and empty text finds nothing.
TEST(TagFinder, CurrentBankAndAllBanksWithRestart)
{
    Image m;
    m.put(0, 100, QStringLiteral("0155.2200"), QStringLiteral("Fire North"));
    m.put(1, 1, QStringLiteral("0155.2250"), QStringLiteral("FIRE south"));
    m.put(9, 100, QStringLiteral("0460.0000"), QStringLiteral("x"));
    m.put(10, 5, QStringLiteral("0155.2000"), QStringLiteral("fire dummy"));

    using F = TagFinder::Field;
    using S = TagFinder::Scope;
    struct Step
    {
        int channel;
        int bank;
    };
    const struct
    {
        QString text;
        F field;
        S scope;
        int currentBank;
        std::vector<Step> hits; // successive "Find >>"; channel 0 = nothing found
    } cases[] = {
        {"fire", F::Tag, S::AllBanks, 0, {{100, 1}, {101, 2}, {0, 0}, {100, 1}}},
        {"Fire", F::Frequency, S::AllBanks, 0, {{0, 0}}},
        {"155.22", F::Frequency, S::AllBanks, 0, {{100, 1}, {101, 2}, {0, 0}}},
        {"0460", F::Frequency, S::AllBanks, 0, {{1000, 10}, {0, 0}, {1000, 10}}},
        {"fire", F::Tag, S::CurrentBank, 1, {{101, 2}, {0, 0}, {101, 2}}},
        {"fire", F::Tag, S::CurrentBank, 10, {{1005, 0}, {0, 0}}},
        {"", F::Tag, S::AllBanks, 0, {{0, 0}}},
    };
    for (const auto &c : cases) {
        // Each case gets a new finder, so the search position from the previous case does not
        // carry over.
        TagFinder finder;
        for (const Step &s : c.hits) {
            const TagFinder::Hit h = finder.findNext(m.img, c.text, c.field, c.scope, c.currentBank);
            EXPECT_EQ(h.found, s.channel != 0) << c.text.toStdString();
            EXPECT_EQ(h.channel, s.channel) << c.text.toStdString();
            EXPECT_EQ(h.bank, s.bank) << c.text.toStdString();
        }
    }
}

// textChanged sets the position to 0 and restarts the search. fieldChanged sets it to -1.
// enterPressed after a find also makes the next search start again from channel 2.
TEST(TagFinder, CounterResets)
{
    Image m;
    m.put(0, 2, QStringLiteral("0155.2200"), QStringLiteral("Ab"));
    m.put(0, 4, QStringLiteral("0155.2200"), QStringLiteral("Ab"));
    TagFinder f;
    EXPECT_EQ(f.findNext(m.img, "ab", TagFinder::Field::Tag, TagFinder::Scope::CurrentBank, 0).channel, 2);
    EXPECT_EQ(f.findNext(m.img, "ab", TagFinder::Field::Tag, TagFinder::Scope::CurrentBank, 0).channel, 4);
    f.textChanged();
    EXPECT_EQ(f.position(), 0);
    EXPECT_EQ(f.findNext(m.img, "ab", TagFinder::Field::Tag, TagFinder::Scope::CurrentBank, 0).channel, 2);
    f.fieldChanged();
    EXPECT_EQ(f.position(), -1);
    f.findNext(m.img, "ab", TagFinder::Field::Tag, TagFinder::Scope::CurrentBank, 0);
    f.enterPressed();
    EXPECT_EQ(f.findNext(m.img, "ab", TagFinder::Field::Tag, TagFinder::Scope::CurrentBank, 0).channel, 2);
}

// Only the first occurrence is replaced on each call, and the match is case-sensitive. The result
// is cut to 16 characters: "Police Dispatch1" becomes the 21-character "Police Centralspatch1",
// which is cut to "Police Centralsp". An empty search text changes nothing, and an empty
// replacement deletes the match.
TEST(ReplaceTags, FirstOccurrenceCutTo16AndAllBanksMessages)
{
    const struct
    {
        QString tag;
        QString find, with;
        bool allBanks;
        QString result;
        int messages;
    } cases[] = {
        {"Police Dispatch1", "Di", "Central", false, "Police Centralsp", 0}, // 21 -> 16
        {"abab", "ab", "X", false, "Xab", 0},                                // once per Apply
        {"Fire North", " North", "", false, "Fire", 0},                      // empty deletes
        {"Fire North", "north", "S", false, "Fire North", 0},                // case-sensitive
        {"Fire North", "", "S", false, "Fire North", 0},                     // nothing to find
        {"Fire North", "North", "South", true, "Fire South", 2},
    };
    for (const auto &c : cases) {
        Image m;
        // The same tag goes into the current bank (3), another bank (5) and the dummy bank (10).
        // This shows which banks each scope reaches.
        m.put(3, 7, QStringLiteral("0155.2200"), c.tag);
        m.put(5, 1, QStringLiteral("0155.2200"), c.tag);
        m.put(10, 1, QStringLiteral("0155.2200"), c.tag);
        ScriptedPrompter p;
        // Bank 3 is passed as the current bank. ScriptedPrompter records each message shown: the
        // All Banks case expects two, the first showing the new tag.
        replaceTags(m.img, c.find, c.with, c.allBanks, 3, &p);
        EXPECT_EQ(m.tag(3, 7), c.result) << c.tag.toStdString();
        EXPECT_EQ(m.tag(5, 1), c.allBanks ? c.result : c.tag);
        EXPECT_EQ(m.tag(10, 1), c.tag); // the dummy bank is not part of All Banks
        EXPECT_EQ(p.shown.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(p.shown[0].text, c.result);
        }
    }
}
