/*
 * Tests TableOps, the bank-grid editing commands, against a TestEnv session whose memory image is
 * emptied first. Each case builds a fresh Bank fixture, fills a few channels, presets the
 * prompter's answer so any question resolves without a user, then runs one command and checks
 * channel data, comments, shown dialogs, beeps and hook calls. Channel fields are indexed as
 * channels[field][channel][bank] and comments as comments[channel][bank], so comments are keyed by
 * channel number. Setting expert to 1 is how tests get past the "Are you sure?" guard on
 * destructive commands.
 */
#include "editor/editing/tableops.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::TestEnv;

namespace {

// Builds a selection from anchor row to end row. first may be greater than last to model a drag
// upward, and the columns default to 1 through 10.
GridSelection rows(int first, int last, int col1 = 1, int col2 = 10)
{
    GridSelection s;
    s.anchorRow = first;
    s.endRow = last;
    s.anchorColumn = col1;
    s.endColumn = col2;
    return s;
}

// Per-case fixture. A new Bank per loop iteration keeps the image, prompter answers and undoCalls
// from leaking between cases.
struct Bank
{
    TestEnv env;
    int undoCalls = 0;

    // Starting from an empty image means only the channels a test fills hold data. The insert test
    // relies on this, since an untouched channel 99 moves down as an empty frequency.
    Bank() { env.session.image.clearAllChannels(); }
    MemoryImage &img() { return env.session.image; }
    QString &freq(int b, int c) { return img().channels[Frequency][c][b]; }
    QString &tag(int b, int c) { return img().channels[Tag][c][b]; }
    // Mode is set to "2" on every filled channel. ClearLockout checks that it survives the clear,
    // and FillDown checks that it is not copied when its column lies outside the selection.
    void put(int b, int c, const QString &f, const QString &t = QString())
    {
        freq(b, c) = f;
        tag(b, c) = t;
        img().channels[Mode][c][b] = QStringLiteral("2");
    }
    // Each call makes a new TableOps on the same session. Its beforeChange hook counts calls, so
    // tests can assert one undo snapshot per applied command and none when the user declines.
    TableOps ops()
    {
        TableOps::Hooks h;
        h.beforeChange = [this] { ++undoCalls; };
        return TableOps(env.session, h);
    }
    // Frequencies of channels first..last of the bank, "" for empty ones.
    QStringList freqs(int b, int first, int last)
    {
        QStringList l;
        for (int c = first; c <= last; ++c)
            l << (img().isEmptyChannel(b, c) ? QString() : freq(b, c));
        return l;
    }
};

} // namespace

TEST(TableOps, AreYouSureGuardsDestructiveCommandsUnlessExpert)
{
    using Op = bool (TableOps::*)(int, const GridSelection &);
    const struct
    {
        const char *name;
        Op op;
    } ops[] = {{"clear", &TableOps::clearLines}, {"remove", &TableOps::removeLines},
               {"delete", &TableOps::deleteCells}};
    // The loops cover 3 commands × 2 expert values × 2 answers. A change must happen exactly when
    // expert is 1 or the answer is Yes.
    for (const auto &o : ops) {
        for (int expert : {0, 1}) {
            for (auto answer : {Prompter::No, Prompter::Yes}) {
                SCOPED_TRACE(std::string(o.name) + " expert " + std::to_string(expert));
                Bank b;
                b.env.session.settings.expert = expert;
                b.put(0, 3, QStringLiteral("155.2200"), QStringLiteral("keep"));
                b.env.prompter.answer(answer);
                TableOps t = b.ops();
                const bool changed = (t.*o.op)(0, rows(3, 3));
                const bool expectChange = expert == 1 || answer == Prompter::Yes;
                EXPECT_EQ(changed, expectChange);
                // The hook fires once for an applied change and not at all when the question is
                // answered No, so the snapshot is taken only after confirmation.
                EXPECT_EQ(b.undoCalls, expectChange ? 1 : 0);
                EXPECT_EQ(b.img().isEmptyChannel(0, 3), expectChange);
                if (expert == 1) {
                    EXPECT_TRUE(b.env.prompter.shown.isEmpty());
                } else {
                    ASSERT_EQ(b.env.prompter.shown.size(), 1);
                    EXPECT_EQ(b.env.prompter.shown[0].text, QStringLiteral("Are you sure?"));
                    // The guard's title is a single space, not an empty string.
                    EXPECT_EQ(b.env.prompter.shown[0].title, QStringLiteral(" "));
                }
            }
        }
    }
}

TEST(TableOps, ClearLinesKeepsCommentsAndClearsUpwardSelection)
{
    Bank b;
    b.env.session.settings.expert = 1;
    for (int c = 4; c <= 7; ++c)
        b.put(2, c, QStringLiteral("160.0000"), QStringLiteral("t"));
    b.img().comments[5][2] = QStringLiteral("note");
    // Dragged from row 6 up to row 5.
    b.ops().clearLines(2, rows(6, 5));
    EXPECT_EQ(b.freqs(2, 4, 7), QStringList({"160.0000", "", "", "160.0000"}));
    EXPECT_EQ(b.tag(2, 5), QString());
    EXPECT_EQ(b.img().comments[5][2], QStringLiteral("note"));
}

TEST(TableOps, InsertEmptyLineAsksAboutChannel100OfTheBank)
{
    // Inserting at channel 10 shifts the rest of the bank down by one, so the bank's channel 100
    // falls off. The question names it by overall number: bank 0 gives 100 and bank 1 gives 200.
    const struct
    {
        int bank;
        bool data;
        Prompter::Button answer;
        QString question;
        bool inserted;
    } cases[] = {
        {0, true, Prompter::Yes, "Channel 100 contains data.\r\nThis data will be lost.\r\nContinue?", true},
        {1, true, Prompter::Yes, "Channel 200 contains data.\r\nThis data will be lost.\r\nContinue?", true},
        {1, true, Prompter::No, "Channel 200 contains data.\r\nThis data will be lost.\r\nContinue?", false},
        {0, false, Prompter::Yes, QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bank);
        Bank b;
        b.put(c.bank, 10, QStringLiteral("146.5200"), QStringLiteral("ten"));
        b.put(c.bank, 11, QStringLiteral("146.5400"));
        b.img().comments[10][c.bank] = QStringLiteral("c10");
        if (c.data)
            b.put(c.bank, 100, QStringLiteral("155.2200"));
        else
            b.freq(c.bank, 100) = QStringLiteral("0000.0000");
        b.env.prompter.answer(c.answer);
        EXPECT_EQ(b.ops().insertLines(c.bank, rows(10, 10)), c.inserted);
        if (c.question.isEmpty()) {
            EXPECT_TRUE(b.env.prompter.shown.isEmpty());
        } else {
            ASSERT_EQ(b.env.prompter.shown.size(), 1);
            EXPECT_EQ(b.env.prompter.shown[0].text, c.question);
            EXPECT_EQ(b.env.prompter.shown[0].title, QStringLiteral("Warning"));
        }
        if (c.inserted) {
            // The inserted line is filled with "Empty" and a one-space tag. Channels 10 and 11
            // move to 11 and 12, while comment c10 stays keyed to channel 10.
            EXPECT_EQ(b.freq(c.bank, 10), QStringLiteral("Empty"));
            EXPECT_EQ(b.tag(c.bank, 10), QStringLiteral(" "));
            EXPECT_EQ(b.freqs(c.bank, 11, 12), QStringList({"146.5200", "146.5400"}));
            EXPECT_EQ(b.freq(c.bank, 100), QString()); // old channel 99 (empty) moved down
            EXPECT_EQ(b.img().comments[10][c.bank], QStringLiteral("c10"));
        } else {
            EXPECT_EQ(b.freq(c.bank, 10), QStringLiteral("146.5200"));
        }
    }
}

TEST(TableOps, InsertSeveralLinesWarnsAboutEveryChannelPushedOut)
{
    Bank b;
    b.put(0, 98, QStringLiteral("151.0000"));
    b.env.prompter.answer(Prompter::No);
    // Inserting three lines at 5..7 pushes channels 98..100 out, so data on 98 is enough to ask.
    // Answering No inserts nothing and returns false.
    EXPECT_FALSE(b.ops().insertLines(0, rows(5, 7)));
    ASSERT_EQ(b.env.prompter.shown.size(), 1);
    EXPECT_TRUE(b.env.prompter.shown[0].text.startsWith(QStringLiteral("Channel 98 contains data.")));
}

TEST(TableOps, RemoveSelectedLinesPullsChannelsUp)
{
    Bank b;
    b.env.session.settings.expert = 1;
    for (int c = 1; c <= 6; ++c)
        b.put(3, c, QStringLiteral("%1.0000").arg(150 + c));
    b.put(3, 100, QStringLiteral("170.0000"));
    // Removing rows 2..3 pulls channels 4..6 up to 2..4 and moves channel 100 to 98. The two freed
    // channels at the end, 99 and 100, are set to "Empty".
    b.ops().removeLines(3, rows(2, 3));
    EXPECT_EQ(b.freqs(3, 1, 4), QStringList({"151.0000", "154.0000", "155.0000", "156.0000"}));
    EXPECT_EQ(b.freq(3, 98), QStringLiteral("170.0000"));
    EXPECT_EQ(b.freq(3, 99), QStringLiteral("Empty"));
    EXPECT_EQ(b.freq(3, 100), QStringLiteral("Empty"));
}

TEST(TableOps, RemoveAllEmptyLinesCompactsInOrder)
{
    Bank b;
    b.put(0, 2, QStringLiteral("151.0000"), QStringLiteral("two"));
    b.put(0, 5, QStringLiteral("152.0000"), QStringLiteral("five"));
    b.put(0, 9, QStringLiteral("153.0000"), QStringLiteral("nine"));
    b.img().comments[5][0] = QStringLiteral("stays");
    int lastProgress = 0;
    TableOps::Hooks h;
    // Records only the last value reported. The command's final report is -1, which the assertion
    // at the end checks.
    h.progress = [&](int p) { lastProgress = p; };
    // Channels 2, 5 and 9 compact into 1, 2 and 3, keeping their order and tags. Every later
    // channel up to 100 becomes "Empty", while the comment stays on channel 5.
    EXPECT_TRUE(TableOps(b.env.session, h).removeEmptyLines(0));
    EXPECT_EQ(b.freqs(0, 1, 4), QStringList({"151.0000", "152.0000", "153.0000", ""}));
    EXPECT_EQ(b.tag(0, 3), QStringLiteral("nine"));
    for (int c = 4; c <= 100; ++c)
        ASSERT_EQ(b.freq(0, c), QStringLiteral("Empty")) << c;
    EXPECT_EQ(b.img().comments[5][0], QStringLiteral("stays"));
    EXPECT_EQ(lastProgress, -1);
}

TEST(TableOps, DeleteClearsOnlyTheSelectedColumnsOfTheFamily)
{
    const struct
    {
        int family;
        int column;
        Field cleared;
    } cases[] = {{0, 5, Beep}, {1, 5, Record}, {1, 6, Beep}, {0, 10, Step}, {1, 11, Step}};
    for (const auto &c : cases) {
        Bank b;
        b.env.session.settings.flags = ModelFlags::fromModel(c.family ? Model::BC785D : Model::BC250D);
        b.env.session.settings.expert = 1;
        // Every field is set to "1" first, so clearing any field other than the expected one shows
        // up in the check below.
        for (int f = Frequency; f < FieldCount; ++f)
            b.img().channels[f][4][0] = QStringLiteral("1");
        b.ops().deleteCells(0, rows(4, 4, c.column, c.column));
        for (int f = Frequency; f < FieldCount; ++f)
            EXPECT_EQ(b.img().channels[f][4][0].isEmpty(), f == c.cleared) << c.family << " " << f;
    }
}

TEST(TableOps, ClearLockoutEmptiesLockedChannelsOnly)
{
    Bank b;
    b.put(0, 1, QStringLiteral("151.0000"));
    b.put(0, 2, QStringLiteral("152.0000"));
    b.img().channels[Lockout][2][0] = QStringLiteral("1");
    // Only channel 2 has Lockout "1", so only it becomes empty. Its Mode still reads "2", which
    // shows that the channel counts as empty without every field being blanked.
    EXPECT_TRUE(b.ops().clearLockedOut(0));
    EXPECT_EQ(b.freqs(0, 1, 2), QStringList({"151.0000", ""}));
    EXPECT_EQ(b.img().channels[Mode][2][0], QStringLiteral("2"));
}

TEST(TableOps, FillDownAndFillSeries)
{
    {
        Bank b;
        b.put(0, 3, QStringLiteral("151.0000"), QStringLiteral("A"));
        // Rows 3..5 over columns 1..2 copy channel 3's frequency and tag into 4 and 5. Channel 6,
        // outside the selection, stays empty.
        b.ops().fillDown(0, rows(3, 5, 1, 2));
        EXPECT_EQ(b.freqs(0, 3, 6), QStringList({"151.0000", "151.0000", "151.0000", ""}));
        EXPECT_EQ(b.tag(0, 5), QStringLiteral("A"));
        EXPECT_EQ(b.img().channels[Mode][5][0], QString()); // column 9 not selected
    }
    const struct
    {
        QString start;
        GridSelection sel;
        QStringList expected; // rows 1..4
    } cases[] = {
        {"Unit 9", rows(1, 4, 2, 2), {"Unit 9", "Unit 10", "Unit 11", "Unit 12"}},
        {"Unit 07  ", rows(1, 3, 2, 2), {"Unit 07  ", "Unit 8", "Unit 9", ""}},
        {"A1234567", rows(1, 2, 2, 2), {"A1234567", "A1234568", "", ""}},
        {"Fire", rows(1, 4, 2, 2), {"Fire", "", "", ""}},
        {"Unit 9", rows(1, 4, 1, 2), {"Unit 9", "", "", ""}},  // two columns: nothing
        {"Unit 9", rows(1, 4, 3, 3), {"Unit 9", "", "", ""}},  // not the tag column
    };
    for (const auto &c : cases) {
        Bank b;
        b.tag(0, 1) = c.start;
        b.ops().fillSeries(0, c.sel);
        QStringList got;
        for (int r = 1; r <= 4; ++r)
            got << b.tag(0, r);
        EXPECT_EQ(got, c.expected) << c.start.toStdString();
    }
}

TEST(TableOps, ShiftChannelSwapsRecordsAndBeepsAtTheEdges)
{
    const struct
    {
        int row;
        bool up;
        int newRow;
    } cases[] = {{5, true, 6}, {5, false, 4}, {100, true, 0}, {1, false, 0}};
    for (const auto &c : cases) {
        Bank b;
        b.put(0, c.row, QStringLiteral("151.0000"), QStringLiteral("me"));
        b.img().comments[c.row][0] = QStringLiteral("mine");
        EXPECT_EQ(b.ops().shiftChannel(0, rows(c.row, c.row), c.up), c.newRow);
        if (c.newRow) {
            EXPECT_EQ(b.tag(0, c.newRow), QStringLiteral("me"));
            EXPECT_TRUE(b.img().isEmptyChannel(0, c.row));
            // The comment stays with the row number while the channel record moves.
            EXPECT_EQ(b.img().comments[c.row][0], QStringLiteral("mine"));
            EXPECT_EQ(b.env.prompter.beeps, 0);
        } else {
            EXPECT_EQ(b.tag(0, c.row), QStringLiteral("me"));
            EXPECT_EQ(b.env.prompter.beeps, 1);
        }
    }
    // With more than one row selected, the shift returns 0 without a beep.
    Bank b; // several rows: no shift, no beep
    EXPECT_EQ(b.ops().shiftChannel(0, rows(3, 4), true), 0);
    EXPECT_EQ(b.env.prompter.beeps, 0);
}

TEST(TableOps, SortIsStableWithEmptiesLast)
{
    const struct
    {
        bool ascending;
        QStringList expectedTags;
    } cases[] = {
        {true, {"b", "a", "d", ""}},
        {false, {"a", "d", "b", ""}},
    };
    for (const auto &c : cases) {
        Bank b;
        b.put(0, 1, QStringLiteral("162.5500"), QStringLiteral("a"));
        b.put(0, 3, QStringLiteral("155.2200"), QStringLiteral("b"));
        b.put(0, 4, QStringLiteral("162.5500"), QStringLiteral("d"));
        b.img().comments[1][0] = QStringLiteral("first row");
        EXPECT_TRUE(b.ops().sortBank(0, rows(1, 1), c.ascending));
        QStringList got;
        for (int r = 1; r <= 4; ++r)
            got << b.tag(0, r);
        EXPECT_EQ(got, c.expectedTags);
        EXPECT_EQ(b.img().comments[1][0], QStringLiteral("first row"));
    }
    Bank b; // the range is the selection when several rows are selected
    b.put(0, 1, QStringLiteral("170.0000"));
    b.put(0, 2, QStringLiteral("160.0000"));
    b.put(0, 3, QStringLiteral("150.0000"));
    // Only channels 2 and 3 are reordered; channel 1's 170.0000 stays first.
    b.ops().sortBank(0, rows(2, 3), true);
    EXPECT_EQ(b.freqs(0, 1, 3), QStringList({"170.0000", "150.0000", "160.0000"}));
}

TEST(TableOps, SortAsksTheEdacsQuestionOnce)
{
    const struct
    {
        QString type;
        int option6;
        int trunkChannels;
        Prompter::Button answer;
        int questions;
        bool sorted;
    } cases[] = {
        {"7", 0, 2, Prompter::Yes, 1, true},  {"7", 0, 2, Prompter::No, 1, false},
        {"7", 1, 2, Prompter::Yes, 0, true},  {"6", 1, 2, Prompter::No, 1, false},
        {"6", 0, 0, Prompter::No, 0, true},   {"1", 0, 2, Prompter::No, 0, true},
    };
    for (const auto &c : cases) {
        Bank b;
        b.env.session.settings.option6 = c.option6;
        b.img().trunkType[0] = c.type;
        b.put(0, 1, QStringLiteral("860.0000"));
        b.put(0, 2, QStringLiteral("851.0000"));
        for (int i = 1; i <= c.trunkChannels; ++i)
            b.img().channels[Trunk][i][0] = QStringLiteral("1");
        b.env.prompter.answer(c.answer);
        EXPECT_EQ(b.ops().sortBank(0, rows(1, 1), true), c.sorted);
        EXPECT_EQ(b.env.prompter.shown.size(), c.questions) << c.type.toStdString();
        // Declining leaves channel 1 at 860.0000. Accepting sorts 851.0000 to the top.
        EXPECT_EQ(b.freq(0, 1), c.sorted ? QStringLiteral("851.0000") : QStringLiteral("860.0000"));
        if (c.questions) {
            EXPECT_EQ(b.env.prompter.shown[0].text,
                      QStringLiteral("WARNING:\r\nThis bank contains an EDACS trunk system!\r\n"
                                     "Sorting this bank can cause problems.\r\n"
                                     "Do you want to sort this bank anyway?"));
        }
    }
}

TEST(TableOps, FindDuplicatesReportsPairsAndWritesDuplTxt)
{
    const struct
    {
        TableOps::DuplicateScope scope;
        int bank;
        QStringList lines;
    } cases[] = {
        {TableOps::DuplicateScope::CurrentBank, 1,
         {"Duplicate Channel Found: 101 and 103 / Frequency: 0155.2200",
          "Duplicate Channel Found: 101 and 104 / Frequency: 0155.2200",
          "Duplicate Channel Found: 103 and 104 / Frequency: 0155.2200"}},
        {TableOps::DuplicateScope::AllBanks, 1,
         {"Duplicate Channel Found: 1 and 101 / Frequency: 0155.2200",
          "Duplicate Channel Found: 1 and 103 / Frequency: 0155.2200",
          "Duplicate Channel Found: 1 and 104 / Frequency: 0155.2200",
          "Duplicate Channel Found: 101 and 103 / Frequency: 0155.2200",
          "Duplicate Channel Found: 101 and 104 / Frequency: 0155.2200",
          "Duplicate Channel Found: 103 and 104 / Frequency: 0155.2200"}},
        {TableOps::DuplicateScope::IncludingSubtone, 1,
         {"Duplicate Channel Found: 1 and 103 / Frequency: 0155.2200"}},
    };
    for (const auto &c : cases) {
        Bank b;
        b.put(0, 1, QStringLiteral("0155.2200"));
        b.put(1, 1, QStringLiteral("0155.2200"));
        b.put(1, 3, QStringLiteral("0155.2200"));
        b.put(1, 4, QStringLiteral("0155.2200"));
        b.put(1, 5, QStringLiteral("0155.2250"));
        b.put(10, 1, QStringLiteral("0155.2200")); // dummy bank never counts in all banks
        b.img().channels[PlDpl][1][0] = QStringLiteral("5");
        b.img().channels[PlDpl][3][1] = QStringLiteral("5");
        b.img().channels[PlDpl][4][1] = QStringLiteral("0");
        // The return value is the number of pairs. Each pair is shown as a message and written as
        // a CRLF-terminated line of dupl.txt in the home directory.
        EXPECT_EQ(b.ops().findDuplicates(c.bank, c.scope), c.lines.size());
        EXPECT_EQ(b.env.prompter.texts(), c.lines);
        EXPECT_EQ(b.env.readHomeFile(QStringLiteral("dupl.txt")), c.lines.join(QStringLiteral("\r\n")) + "\r\n");
    }
    Bank b; // Cancel ends the search
    for (int c = 1; c <= 3; ++c)
        b.put(0, c, QStringLiteral("0155.2200"));
    b.env.prompter.answer(Prompter::Cancel);
    // Three equal channels would give three pairs, but Cancel on the first message stops the
    // search, so it returns 1 after one message.
    EXPECT_EQ(b.ops().findDuplicates(0, TableOps::DuplicateScope::CurrentBank), 1);
    EXPECT_EQ(b.env.prompter.shown.size(), 1);
}

TEST(TableOps, RemoveDuplicatesKeepsTheFirstOccurrence)
{
    Bank b;
    b.put(0, 2, QStringLiteral("0155.2200"), QStringLiteral("first"));
    b.put(0, 7, QStringLiteral("0155.2200"), QStringLiteral("second"));
    b.put(0, 8, QStringLiteral("0155.2250"));
    // Channel 2 keeps its frequency and channel 7 is emptied. No question is shown.
    EXPECT_TRUE(b.ops().removeDuplicates(0));
    EXPECT_EQ(b.freqs(0, 2, 8), QStringList({"0155.2200", "", "", "", "", "", "0155.2250"}));
    EXPECT_TRUE(b.env.prompter.shown.isEmpty());
}

TEST(TableOps, CenterAndLeftJustifyTags)
{
    const struct
    {
        QString tag;
        QString centred;
        QString left;
    } cases[] = {
        {"ABCDEF", "     ABCDEF", "ABCDEF"},            // 6 -> 5 spaces
        {"ABCDE", "      ABCDE", "ABCDE"},              // 5 -> 5.5 -> 6
        {"ABCDEFG", "    ABCDEFG", "ABCDEFG"},          // 7 -> 4.5 -> 4
        {"ABCD", "      ABCD", "ABCD"},                 // 4 -> 6
        {"  Fire Dept  ", "    Fire Dept", "Fire Dept"},      // 9 -> 3.5 -> 4
        {"0123456789ABCDEF", "0123456789ABCDEF", "0123456789ABCDEF"},
        {"0123456789ABCDEFGH", "0123456789ABCDEF", "0123456789ABCDEF"},
        {"   ", "", ""},
    };
    // Tags are trimmed and cut to 16 characters. Centering pads on the left with (16 − length)/2
    // spaces, rounding halves to even: 5.5 becomes 6, 4.5 becomes 4, and 3.5 becomes 4. An
    // all-space tag ends up empty under both commands.
    for (const auto &c : cases) {
        Bank b;
        b.tag(0, 1) = c.tag;
        b.ops().centerTags(0);
        EXPECT_EQ(b.tag(0, 1), c.centred) << c.tag.toStdString();
        b.tag(0, 1) = c.tag;
        b.ops().leftJustifyTags(0);
        EXPECT_EQ(b.tag(0, 1), c.left) << c.tag.toStdString();
    }
}

TEST(TableOps, CheckDataRunsTheBandplanCheckOnlyWithOption1)
{
    // With bandplan on, 460.0000 in a type "1" bank loses its Trunk flag whatever option1 is. Mode
    // "0" is rewritten to "3" only when option1 is 1.
    for (int option1 : {0, 1}) {
        Bank b;
        b.env.session.settings.option1 = option1;
        b.env.session.settings.bandplan = 1;
        b.put(0, 1, QStringLiteral("460.0000"));
        b.img().channels[Mode][1][0] = QStringLiteral("0");
        b.img().trunkType[0] = QStringLiteral("1");
        b.img().channels[Trunk][1][0] = QStringLiteral("1");
        b.ops().checkData(0, rows(1, 1));
        EXPECT_EQ(b.img().channels[Trunk][1][0], QStringLiteral("0")); // outside type 1's range
        EXPECT_EQ(b.img().channels[Mode][1][0], option1 ? QStringLiteral("3") : QStringLiteral("0"));
    }
    // The same frequency in a type "4" bank keeps its Trunk flag.
    Bank b; // type 4 keeps the trunk flag on 460 MHz
    b.put(0, 1, QStringLiteral("460.0000"));
    b.img().channels[Mode][1][0] = QStringLiteral("0");
    b.img().trunkType[0] = QStringLiteral("4");
    b.img().channels[Trunk][1][0] = QStringLiteral("1");
    b.ops().checkData(0, rows(1, 1));
    EXPECT_EQ(b.img().channels[Trunk][1][0], QStringLiteral("1"));
}
