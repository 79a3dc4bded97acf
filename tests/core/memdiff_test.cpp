// Differences between two images: what counts as equal, the lines korvel-cli prints, and
// taking the other side's value.

#include "core/memdiff.h"
#include "core/memfile.h"
#include "core/settings.h"

#include "support/clirun.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace korvel;

namespace {

// Bank 2 (index 1) channel 1 = absolute 101, a full channel; channel 2 empty.
std::unique_ptr<MemoryImage> baseImage()
{
    // Every test starts both sides from this image. Clearing it, then writing "0" into every
    // channel's frequency up to and including the dummy bank, makes the two copies equal text for
    // text, so only a test's edit can differ.
    auto m = std::make_unique<MemoryImage>();
    m->clearAllChannels();
    for (int b = 0; b <= DummyBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            m->at(b, c, Frequency) = QStringLiteral("0");
    // Channel 101 holds a value in every field a diff line can name. The frequency is in the
    // zero-padded form that "155.22" must equal.
    m->at(1, 1, Frequency) = QStringLiteral("0155.2200");
    m->at(1, 1, Tag) = QStringLiteral("Fire");
    m->at(1, 1, Trunk) = QStringLiteral("0");
    m->at(1, 1, DelayTime) = QStringLiteral("1");
    m->at(1, 1, PlDpl) = QStringLiteral("5L");
    m->at(1, 1, Mode) = QStringLiteral("3");
    m->at(1, 1, Step) = QStringLiteral("3");
    // This is only a tag on a channel whose frequency is "0". The "two empty channels" case
    // changes the tag and the frequency to "Empty" and still expects no line, so the other fields
    // of an empty channel are not compared.
    m->at(1, 2, Tag) = QStringLiteral("old tag");
    return m;
}

// Renders each difference in diffImages' order. A line is the bank number from 1, the absolute
// channel or "-", the field name, then a's and b's values in double quotes, all tab-separated.
QStringList lines(const MemoryImage &a, const MemoryImage &b, int family)
{
    QStringList out;
    for (const ImageDifference &d : diffImages(a, b, family))
        out << diffLine(d, a, b);
    return out;
}

} // namespace

// Each case edits only b and lists the lines expected; an empty list means the edit must count as
// equal. Family 0 treats delay codes 1 and 7 alike, and family 1 does not.
TEST(MemDiff, EqualAsTheProgramMeansThemAndDifferentOtherwise)
{
    struct Case
    {
        const char *what;
        int family;
        std::function<void(MemoryImage &)> edit;
        QStringList expected;
    };
    const QString t = QStringLiteral("\t");
    const std::vector<Case> cases = {
        {"nothing", 1, [](MemoryImage &) {}, {}},
        {"frequency in the other form", 1, [](MemoryImage &m) { m.at(1, 1, Frequency) = QStringLiteral("155.22"); }, {}},
        {"code with leading zeros", 1, [](MemoryImage &m) { m.at(1, 1, PlDpl) = QStringLiteral("154"); m.at(1, 1, Mode) = QStringLiteral("003"); }, {}},
        {"empty flag is off", 1, [](MemoryImage &m) { m.at(1, 1, Trunk) = QString(); }, {}},
        {"tag with trailing blanks", 1, [](MemoryImage &m) { m.at(1, 1, Tag) = QStringLiteral("Fire  "); }, {}},
        {"two empty channels", 1, [](MemoryImage &m) { m.at(1, 2, Tag) = QStringLiteral("other"); m.at(1, 2, Frequency) = QStringLiteral("Empty"); }, {}},
        {"delay codes the BC250D family shows alike", 0, [](MemoryImage &m) { m.at(1, 1, DelayTime) = QStringLiteral("7"); }, {}},
        {"delay on a BC785D", 1, [](MemoryImage &m) { m.at(1, 1, DelayTime) = QStringLiteral("7"); },
         {"2\t101\tdelayTime\t\"1\"\t\"7\""}},
        {"one field", 1, [](MemoryImage &m) { m.at(1, 1, Frequency) = QStringLiteral("0155.2300"); },
         {"2\t101\tfrequency\t\"0155.2200\"\t\"0155.2300\""}},
        {"a cleared channel", 1, [](MemoryImage &m) {
             // Every field is blanked except the frequency, which becomes "0". Trunk goes from "0"
             // to empty, and an empty flag counts as off, so no trunk line appears: six lines in
             // all.
             for (int f = Frequency; f < FieldCount; ++f)
                 m.at(1, 1, f) = f == Frequency ? QStringLiteral("0") : QString();
         },
         {"2\t101\tfrequency\t\"0155.2200\"\t\"0\"", "2\t101\ttag\t\"Fire\"\t\"\"",
          "2\t101\tdelayTime\t\"1\"\t\"\"", "2\t101\tplDpl\t\"5L\"\t\"\"", "2\t101\tmode\t\"3\"\t\"\"",
          "2\t101\tstep\t\"3\"\t\"\""}},
        {"channel 1000 and the dummy bank", 1, [](MemoryImage &m) {
             // Bank index 9 channel 100 is absolute 1000, printed as bank 10. The dummy bank,
             // index 10, continues the numbering, so its channel 1 is 1001 in bank 11.
             m.at(9, 100, Frequency) = QStringLiteral("0451.0000");
             m.at(10, 1, Frequency) = QStringLiteral("0452.0000");
         },
         {"10\t1000\tfrequency\t\"0\"\t\"0451.0000\"", "11\t1001\tfrequency\t\"0\"\t\"0452.0000\""}},
        {"a tag with a quote and a tab", 1, [](MemoryImage &m) { m.at(1, 1, Tag) = QStringLiteral("A\"B\tC"); },
         {"2\t101\ttag\t\"Fire\"\t\"A'B C\""}},
        {"bank-level values", 1, [](MemoryImage &m) {
             // Defaults show as the old values: bank tag index 0 is "Bank: 1", and priority
             // channel index 3 is 301, printed under bank 4.
             m.bankTags[0] = QStringLiteral("Police");
             m.priorityChannels[3] = 317;
             m.scanBankActive[9] = 1;
             m.trunkType[2] = QStringLiteral("3");
             m.trunkSystemSettings[2][4] = QStringLiteral("851.0125");
             m.trunkBankSettings[2][1][7] = QStringLiteral("x");
             m.idEntries[4][12][0] = QStringLiteral("2000");
             // This item goes from empty to "0", both off, so only the "2000" in the same entry
             // gives a line.
             m.idEntries[4][12][2] = QStringLiteral("0"); // off, as "" is
             m.idListTags[4][3] = QStringLiteral("Fire ground");
             m.searchData[5][0] = QStringLiteral("7");
         },
         {"1\t-\tbankTags\t\"Bank: 1\"\t\"Police\"", "3\t-\ttrunkType\t\"\"\t\"3\"",
          "3\t-\ttrunkSystemSettings[4]\t\"\"\t\"851.0125\"", "3\t-\ttrunkBankSettings[1][7]\t\"\"\t\"x\"",
          "4\t-\tpriorityChannels\t\"301\"\t\"317\"", "5\t-\tidEntries[12][0]\t\"\"\t\"2000\"",
          "5\t-\tidListTags[3]\t\"Bank 5 List 4\"\t\"Fire ground\"", "6\t-\tsearchData[0]\t\"\"\t\"7\"",
          "10\t-\tscanBankActive\t\"0\"\t\"1\""}},
    };
    Q_UNUSED(t);
    for (const Case &c : cases) {
        auto a = baseImage();
        auto b = baseImage();
        c.edit(*b);
        QStringList got = lines(*a, *b, c.family);
        // Bank-level lines come bank by bank; sort both for the multi-bank case.
        QStringList want = c.expected;
        // Every other case is compared unsorted, so its order is checked as well.
        if (QString::fromLatin1(c.what) == QLatin1String("bank-level values")) {
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want) << c.what;
    }
}

// The edits are made bank tag first and step before tag. Yet the result lists channel lines by
// bank, then absolute channel, then field, with the bank-level line last.
TEST(MemDiff, ChannelLinesComeFirstInBankChannelAndFieldOrder)
{
    auto a = baseImage();
    auto b = baseImage();
    b->bankTags[0] = QStringLiteral("X");
    b->at(1, 1, Step) = QStringLiteral("4");
    b->at(0, 5, Frequency) = QStringLiteral("0100.0000");
    b->at(1, 1, Tag) = QStringLiteral("Fir");
    EXPECT_EQ(lines(*a, *b, 1), (QStringList{"1\t5\tfrequency\t\"0\"\t\"0100.0000\"", "2\t101\ttag\t\"Fire\"\t\"Fir\"",
                                             "2\t101\tstep\t\"3\"\t\"4\"", "1\t-\tbankTags\t\"Bank: 1\"\t\"X\""}));
}

// applyDifference takes b's value into a for one difference. After all of them are applied, the
// same pair compares equal, and a holds b's channel text and bank-level number.
TEST(MemDiff, TakingEveryOtherValueLeavesNoDifference)
{
    auto a = baseImage();
    auto b = baseImage();
    b->at(1, 1, Frequency) = QStringLiteral("0");
    b->at(3, 7, Frequency) = QStringLiteral("0460.1250");
    b->at(3, 7, Tag) = QStringLiteral("Ops");
    b->priorityChannels[2] = 250;
    b->searchBankActive[1] = 1;
    b->idEntries[0][0][1] = QStringLiteral("Dispatch");
    const auto diffs = diffImages(*a, *b, 1);
    ASSERT_EQ(diffs.size(), 6u); // the frequency of 101, 2 fields of 307, 3 bank-level values
    for (const ImageDifference &d : diffs)
        applyDifference(*a, *b, d);
    EXPECT_TRUE(diffImages(*a, *b, 1).empty());
    EXPECT_EQ(a->at(3, 7, Tag), QStringLiteral("Ops"));
    EXPECT_EQ(a->priorityChannels[2], 250);
}

// One field's two texts, read as the program means them and as a channel read back from the
// scanner after sending: a is what was sent, b what the scanner reports.
TEST(MemDiff, FieldsReadBackFromTheScannerAreComparedInTheScannersTerms)
{
    // program is the expected result under the default reading, and readBack the result under
    // ScannerReadBack. For example, "155.22" against "0155.2200" is equal as the program reads it
    // but not as read back.
    struct Case
    {
        const char *what;
        int field;
        QString a, b;
        int family;
        bool program;
        bool readBack;
    };
    // "Countywide fire dispatch" and "Countywide fire tactical" share their first 16 characters,
    // "Countywide fire ", so they match when read back. The BC250D delay pair works one way only:
    // "3" sent and "2" reported match, while "2" sent and "3" reported do not.
    const Case cases[] = {
        {"a tag the scanner cuts", Tag, "A tag longer than sixteen", "A tag longer tha", 1, false, true},
        {"two long tags alike in the 16 the scanner keeps", Tag, "Countywide fire dispatch",
         "Countywide fire tactical", 1, false, true},
        {"a cut inside trailing blanks", Tag, "Engine 7        tail", "Engine 7", 1, false, true},
        {"quotes read back as blanks", Tag, "Fire \"Main\"", "Fire  Main ", 1, false, true},
        {"a line end goes out as a blank", Tag, "Two\r\nlines", "Two  lines", 1, false, true},
        {"trailing blanks", Tag, "Fire   ", "Fire", 1, true, true},
        {"leading blanks count", Tag, " Fire", "Fire", 1, false, false},
        {"a different tag", Tag, "Police North", "Police South", 1, false, false},
        {"a shorter tag", Tag, "Fire", "Fir", 1, false, false},
        {"a flag with a blank is sent as off", Lockout, " 1", "1", 1, true, false},
        {"an empty flag is off", Beep, "", "0", 1, true, true},
        {"a flag on", Trunk, "1", "1", 1, true, true},
        {"a BC250D holds every delay as on", DelayTime, "3", "2", 0, true, true},
        {"a BC250D reporting a delay it does not hold", DelayTime, "2", "3", 0, true, false},
        {"delays on a BC785D", DelayTime, "3", "2", 1, false, false},
        {"frequencies on the line are compared as they are", Frequency, "155.22", "0155.2200", 1, true, false},
        {"no digits are not an empty channel", Frequency, "00000000", "", 1, true, false},
        {"the same eight digits", Frequency, "01552200", "01552200", 1, true, true},
        {"PL/DPL in the nL notation", PlDpl, "5L", "154", 1, true, true},
        {"codes with leading zeros", Mode, "003", "3", 1, true, true},
        {"a different step", Step, "4", "3", 1, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fieldEqual(c.field, c.a, c.b, c.family), c.program) << c.what;
        EXPECT_EQ(fieldEqual(c.field, c.a, c.b, c.family, FieldReading::ScannerReadBack), c.readBack) << c.what;
    }
}

// Per these cases, scannerTag turns quotes, CR and LF into blanks, keeps 16 characters and drops
// trailing blanks. "Engine 7        tail" keeps eight letters and eight blanks and ends as "Engine
// 7"; all-blank and empty tags both give empty.
TEST(MemDiff, ScannerTagIsTheTagAsTheScannerKeepsIt)
{
    struct Case
    {
        QString tag, kept;
    };
    const Case cases[] = {{"Fire", "Fire"},
                          {"A tag longer than sixteen", "A tag longer tha"},
                          {"Fire \"Main\" ", "Fire  Main"},
                          {"Two\r\nlines", "Two  lines"},
                          {"Engine 7        tail", "Engine 7"},
                          {"   ", ""},
                          {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(scannerTag(c.tag), c.kept) << c.tag.toStdString();
}

// The built CLI exits 1 and prints the lines when the images differ, and exits 0 with no output
// when they match. Each bad call exits 2, with a message on stderr and nothing on stdout.
TEST(MemDiff, CliPrintsTheLinesAndExitsByTheResult)
{
    if (!QFile::exists(korvel::test::korvelCliBinary()))
        GTEST_SKIP() << "korvel-cli is not built";
    QTemporaryDir home, config, work;
    auto a = baseImage();
    auto b = baseImage();
    b->at(1, 1, Tag) = QStringLiteral("Fire, North");
    // b's "154" equals the "5L" it had, so the output holds only the tag and priority channel
    // index 0, whose default prints as "1".
    b->at(1, 1, PlDpl) = QStringLiteral("154"); // 5L: equal
    b->priorityChannels[0] = 42;
    Settings s;
    const QString fa = work.filePath(QStringLiteral("a.mem")), fb = work.filePath(QStringLiteral("b.mem"));
    ASSERT_TRUE(writeMemFile(*a, s, fa).ok);
    ASSERT_TRUE(writeMemFile(*b, s, fb).ok);
    QFile bad(work.filePath(QStringLiteral("bad.mem")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("hello\r\n");
    bad.close();
    // Each run points the CLI's home and config at the empty temporary directories made above.
    auto run = [&](const QStringList &args) { return korvel::test::runKorvelCli(home.path(), config.path(), args); };

    auto r = run({QStringLiteral("diff"), fa, fb});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("2\t101\ttag\t\"Fire\"\t\"Fire, North\"\n1\t-\tpriorityChannels\t\"1\"\t\"42\"\n"));
    r = run({QStringLiteral("diff"), fa, fa});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());

    struct Bad
    {
        QStringList args;
    };
    for (const Bad &c : {Bad{{QStringLiteral("diff"), fa}}, Bad{{QStringLiteral("diff"), fa, fb, fa}},
                         Bad{{QStringLiteral("diff"), fa, work.filePath(QStringLiteral("missing.mem"))}},
                         Bad{{QStringLiteral("diff"), bad.fileName(), fb}},
                         Bad{{QStringLiteral("diff"), QStringLiteral("--all"), fb}}}) {
        r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}
