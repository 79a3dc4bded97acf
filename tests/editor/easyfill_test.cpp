/*
 * Tests the editing logic without any widgets: EasyFill::apply writing a request's ticked fields
 * into a MemoryImage, the range and step-list helpers, the BankTables tag and priority-channel
 * helpers, and SoftwareOptions moving values between Settings and an OptionsForm. Each fill test
 * starts from a fresh image with clearAllChannels, fills an EasyFillRequest, applies it, and reads
 * the results back with the column helper by absolute channel number. The options tests load a
 * form from Settings, change it, store it, and then check either the Settings members or a reload.
 */
#include "editor/editing/banktables.h"
#include "editor/editing/easyfill.h"
#include "editor/editing/softwareoptions.h"

#include "core/memoryimage.h"
#include "core/settings.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Reads one field for the absolute channels from to to inclusive. channels is indexed
// [field][channel][bank].
QStringList column(const MemoryImage &img, int field, int from, int to)
{
    QStringList l;
    for (int n = from; n <= to; ++n)
        l << img.channels[field][channelOfAbsolute(n)][bankOfAbsolute(n)];
    return l;
}

} // namespace

TEST(EasyFill, FrequencySeries)
{
    const struct
    {
        QString start, step;
        int from, to;
        QStringList expected;
    } cases[] = {
        {"88.00", "100", 1, 3, {"0088.0000", "0088.1000", "0088.2000"}},
        {"118.0", "8.33", 1, 5, {"0118.0000", "0118.0083", "0118.0166", "0118.0250", "0118.0333"}},
        {"400", "12.5", 99, 102, {"0400.0000", "0400.0125", "0400.0250", "0400.0375"}},
        {"150", "1", 1, 2, {"0150.0000", "0150.0050"}},       // step below 5 kHz counts as 5
        {"150", "20000", 1, 2, {"0150.0000", "0160.0000"}},   // above 10000 counts as 10000
        {"460.0125", "6.25", 1, 3, {"0460.0125", "0460.0187", "0460.0250"}},
    };
    for (const auto &c : cases) {
        MemoryImage img;
        img.clearAllChannels();
        EasyFillRequest r;
        r.from = c.from;
        r.to = c.to;
        r.frequency = true;
        r.start = c.start;
        r.frequencyStep = c.step;
        EasyFill::apply(img, r);
        EXPECT_EQ(column(img, Frequency, c.from, c.to), c.expected) << c.step.toStdString();
        // The channel just past the range must stay empty.
        EXPECT_EQ(img.channels[Frequency][channelOfAbsolute(c.to + 1)][bankOfAbsolute(c.to + 1)], QString());
    }
}

TEST(EasyFill, RangeOrderingAndClamping)
{
    const struct
    {
        int from, to, usedFrom, usedTo;
    } cases[] = {{150, 120, 120, 150}, {0, 3, 1, 3}, {1099, 1200, 1099, 1100}};
    for (const auto &c : cases) {
        MemoryImage img;
        img.clearAllChannels();
        EasyFillRequest r;
        r.from = c.from;
        r.to = c.to;
        r.mode = true;
        r.modeIndex = 2;
        int f = 0, t = 0;
        // f and t receive the range that was actually filled.
        EasyFill::apply(img, r, &f, &t);
        EXPECT_EQ(f, c.usedFrom);
        EXPECT_EQ(t, c.usedTo);
        EXPECT_EQ(column(img, Mode, c.usedFrom, c.usedTo), QStringList(c.usedTo - c.usedFrom + 1, "2"));
        EXPECT_EQ(img.channels[Mode][channelOfAbsolute(c.usedFrom)][bankOfAbsolute(c.usedFrom)], "2");
        if (c.usedFrom > 1) {
            // Channels just before the filled range stay empty.
            EXPECT_EQ(column(img, Mode, c.usedFrom - 1, c.usedFrom - 1), QStringList({""}));
        }
    }

    int from = 0, to = 0;
    // The first argument is the bank index. Two equal rows give the whole bank, so bank index 2
    // gives 201 to 300.
    EasyFill::rangeFromSelection(2, 7, 7, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(201, 300));
    // Rows 9 and 4 are put in order within bank index 2, giving 204 to 209.
    EasyFill::rangeFromSelection(2, 9, 4, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(204, 209));
}

TEST(EasyFill, TagsAndSeries)
{
    const struct
    {
        QString text;
        bool series;
        QStringList expected;
    } cases[] = {
        {"Unit 07", true, {"Unit 7", "Unit 8", "Unit 9"}},
        {"Unit 9  ", true, {"Unit 9", "Unit 10", "Unit 11"}},
        {"Fire", true, {"Fire", "Fire", "Fire"}},
        {"Seventeen chars!!", false, {"Seventeen chars!", "Seventeen chars!", "Seventeen chars!"}},
    };
    for (const auto &c : cases) {
        MemoryImage img;
        img.clearAllChannels();
        EasyFillRequest r;
        r.from = 5;
        r.to = 7;
        r.tag = true;
        r.tagText = c.text;
        r.fillSeries = c.series;
        EasyFill::apply(img, r);
        EXPECT_EQ(column(img, Tag, 5, 7), c.expected) << c.text.toStdString();
    }
}

TEST(EasyFill, ListFieldsAndToneIncrease)
{
    MemoryImage img;
    img.clearAllChannels();
    // Frequencies are set only to show that unticked fields stay as they were.
    for (int n = 1; n <= 3; ++n)
        img.channels[Frequency][n][0] = QStringLiteral("0155.0000");
    EasyFillRequest r;
    r.from = 1;
    r.to = 3;
    r.trunk = true, r.trunkIndex = 1;
    r.delay = true, r.delayIndex = 7;
    r.record = true, r.recordIndex = 1;
    r.beep = true, r.beepIndex = 1;
    r.lockout = true, r.lockoutIndex = 0;
    r.attenuator = true, r.attenuatorIndex = 1;
    r.mode = true, r.modeIndex = 3;
    r.step = true, r.stepText = QStringLiteral("6.25");
    r.plDpl = true, r.plDplIndex = 140, r.autoIncrease = true;
    EasyFill::apply(img, r);
    EXPECT_EQ(column(img, Trunk, 1, 3), QStringList(3, "1"));
    EXPECT_EQ(column(img, DelayTime, 1, 3), QStringList(3, "7"));
    EXPECT_EQ(column(img, Record, 1, 3), QStringList(3, "1"));
    EXPECT_EQ(column(img, Beep, 1, 3), QStringList(3, "1"));
    EXPECT_EQ(column(img, Lockout, 1, 3), QStringList(3, "0"));
    EXPECT_EQ(column(img, Attenuator, 1, 3), QStringList(3, "1"));
    EXPECT_EQ(column(img, Mode, 1, 3), QStringList(3, "3"));
    // The step text "6.25" is stored as the code "8".
    EXPECT_EQ(column(img, Step, 1, 3), QStringList(3, "8"));
    // DCS 743, 754, then round to the first tone again (no codes beyond the last DCS code).
    EXPECT_EQ(column(img, PlDpl, 1, 3), QStringList({"141", "142", "1"}));
    EXPECT_EQ(column(img, Frequency, 1, 3), QStringList(3, "0155.0000")); // not ticked
    EXPECT_EQ(column(img, Tag, 1, 3), QStringList(3, ""));

    // A fresh request without autoIncrease gives every channel the same tone. PL/DPL is stored one
    // above its index, so 4 becomes "5".
    r = EasyFillRequest{};
    r.from = 1, r.to = 2, r.plDpl = true, r.plDplIndex = 4;
    EasyFill::apply(img, r);
    EXPECT_EQ(column(img, PlDpl, 1, 2), QStringList(2, "5"));
}

TEST(EasyFill, ModelLists)
{
    EXPECT_EQ(EasyFill::channelSteps(Model::BC250D),
              QStringList({"5.0", "7.5", "10.0", "12.5", "25.0", "50.0", "100.0"}));
    EXPECT_EQ(EasyFill::channelSteps(Model::UBC3300),
              QStringList({"5.0", "6.25", "7.5", "10.0", "12.5", "20.0", "25.0", "50.0", "100.0"}));
    EXPECT_EQ(EasyFill::frequencySteps(Model::BC796D),
              QStringList({"5.0", "6.25", "7.5", "10.0", "12.5", "15.0", "25.0", "30.0", "50.0", "100.0"}));
    // The tone list has 142 entries, which is why index 140 climbs to 142 and then wraps to 1
    // above.
    EXPECT_EQ(EasyFill::toneEntries().size(), 142);
}

TEST(BankTables, TagJustificationAndStorage)
{
    const struct
    {
        QString box, centred, left, stored;
    } cases[] = {
        {"ABCD", "      ABCD", "ABCD", "ABCD"},      // 4 -> 6, like the table's command
        {"ABCDE", "     ABCDE", "ABCDE", "ABCDE"},   // 5 -> 5 (floor), the table gives 6
        {" Fire ", "      Fire", "Fire", " Fire "},
        {"", "", "", " "},
        {"0123456789ABCDEFG", "0123456789ABCDEF", "0123456789ABCDEF", "0123456789ABCDEF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BankTables::centerTag(c.box), c.centred) << c.box.toStdString();
        EXPECT_EQ(BankTables::leftTag(c.box), c.left);
        EXPECT_EQ(BankTables::storedTag(c.box), c.stored);
    }
    // Refused: comma, double quote, carriage return, escape and a non-ASCII letter. Accepted:
    // backspace along with printable ASCII.
    for (QChar ch : {QChar(','), QChar('"'), QChar('\r'), QChar(0x1b), QChar(0xe9)})
        EXPECT_FALSE(BankTables::acceptsTagChar(ch)) << int(ch.unicode());
    for (QChar ch : {QChar('a'), QChar(' '), QChar('\b'), QChar('~')})
        EXPECT_TRUE(BankTables::acceptsTagChar(ch)) << int(ch.unicode());
}

TEST(BankTables, PriorityChannels)
{
    const struct
    {
        int bank, value, corrected;
        QString text;
    } cases[] = {
        {0, 250, 1, "001"}, {0, 100, 100, "100"}, {0, 5, 5, "005"}, {0, 0, 1, "001"},
        {9, 1000, 1000, "1000"}, {9, 900, 901, "901"}, {4, 501, 401, "401"},
    };
    for (const auto &c : cases) {
        const int v = BankTables::correctedPriority(c.bank, c.value);
        EXPECT_EQ(v, c.corrected) << c.bank << " " << c.value;
        // The text is padded to three digits, so 5 becomes "005", while 1000 keeps four.
        EXPECT_EQ(BankTables::priorityText(v), c.text);
    }
    EXPECT_EQ(BankTables::priorityRange(0), QStringLiteral("1-100"));
    EXPECT_EQ(BankTables::priorityRange(9), QStringLiteral("901-1000"));
}

TEST(SoftwareOptions, EveryCheckHasItsOwnOption)
{
    // Toggles each check alone on fresh Settings and reloads, so a check stored into another
    // check's option shows up as a mismatch.
    for (int n = 0; n < OptionsForm::CheckCount; ++n) {
        Settings fresh;
        const OptionsForm before = SoftwareOptions::load(fresh);
        OptionsForm f = before;
        f.checks[n] = !f.checks[n];
        f.bandplan = 1; // keep the round rule out of the way
        SoftwareOptions::store(f, fresh);
        const OptionsForm after = SoftwareOptions::load(fresh);
        for (int m = 0; m < OptionsForm::CheckCount; ++m) {
            // Ticking 12 clears 0, so that pair is skipped.
            if (m == 0 && n == 12 && f.checks[12])
                continue;
            EXPECT_EQ(after.checks[m], f.checks[m]) << "check " << n << " moved " << m;
        }
    }
    // optionOfCheck returns a pointer to the Settings member behind a check, and nullptr for index
    // 32.
    EXPECT_EQ(SoftwareOptions::optionOfCheck(31), &Settings::ffont);
    EXPECT_EQ(SoftwareOptions::optionOfCheck(10), &Settings::shiftdir);
    EXPECT_EQ(SoftwareOptions::optionOfCheck(32), nullptr);
}

TEST(SoftwareOptions, OkRules)
{
    Settings s;
    s.round = 1;
    OptionsForm f = SoftwareOptions::load(s);
    f.bandplan = 0;
    f.checks[3] = true;
    SoftwareOptions::store(f, s);
    // Storing with bandplan 0 sets round to 0.
    EXPECT_EQ(s.round, 0);
    EXPECT_EQ(s.bandplan, 0);

    f = SoftwareOptions::load(s);
    f.setCheck(0, true);
    EXPECT_TRUE(f.checks[0]);
    f.setCheck(12, true);
    EXPECT_FALSE(f.checks[0]);
    SoftwareOptions::store(f, s);
    EXPECT_EQ(s.option2, 1);
    EXPECT_EQ(s.khz9, 0);

    // Both ticked by other means: 12 wins.
    f.checks[0] = f.checks[12] = true;
    SoftwareOptions::store(f, s);
    EXPECT_EQ(s.khz9, 0);

    s.backupdelay = 150;
    s.align = 7;
    f = SoftwareOptions::load(s);
    // Out-of-range stored values load as fixed ones: a backup delay of 150 loads as 1, and
    // alignment 7 loads as 0.
    EXPECT_EQ(f.backupDelay, 1);
    EXPECT_EQ(f.align, 0);
}
