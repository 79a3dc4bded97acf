/*
 * Checks the value helpers that turn scanner codes and typed text into each other, and the
 * numbering of channels in a memory image. Covered are frequency formatting with and without a
 * leading zero, lenient number parsing, the PL/DPL, delay, mode and step code tables, step lists
 * per model, built-in band plan lookup, and the mapping between bank, channel and absolute
 * channel. Each test feeds fixed inputs and compares the exact string or number returned.
 */
#include "core/memoryimage.h"
#include "core/values.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(Values, FrequencyFormats)
{
    struct Case
    {
        const char *in;
        bool zero;
        const char *out;
    };
    // Without the zero flag the result is padded to four integer digits and cut to four decimals
    // ("1234.56789" gives "1234.5678"); with it the leading zeros go and extra decimals stay
    // ("0.5" gives ".5000"). Empty text, "0" and leading spaces are accepted.
    const Case cases[] = {
        {"162.55", false, "0162.5500"},     {"162.55", true, "162.5500"}, {"1234.56789", false, "1234.5678"},
        {"1234.56789", true, "1234.56789"}, {"", false, "0000.0000"},     {"0", false, "0000.0000"},
        {"154.43", false, "0154.4300"},     {"0.5", false, "0000.5000"},  {"0.5", true, ".5000"},
        {"  0162.5", false, "0162.5000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFrequency(QString::fromLatin1(c.in), c.zero), QString::fromLatin1(c.out)) << c.in;
}

TEST(Values, LenientParse)
{
    // parseNumber reads the leading number and ignores what follows, so "Empty" gives 0 and "
    // 12.5kHz" gives 12.5.
    EXPECT_EQ(parseNumber("Empty"), 0.0);
    EXPECT_EQ(parseNumber("0000.0000"), 0.0);
    EXPECT_EQ(parseNumber(" 12.5kHz"), 12.5);
    // parseInt keeps a minus sign, stops at the first non-digit and gives 0 for empty text.
    EXPECT_EQ(parseInt("5L"), 5);
    EXPECT_EQ(parseInt(""), 0);
    EXPECT_EQ(parseInt("-3x"), -3);
}

TEST(Values, PlDplConversions)
{
    struct Case
    {
        const char *code;
        const char *text;
        const char *back;
    };
    // Each code goes to its text and the text back to a code; "5L" reads as "-79.7", whose code is
    // "154", so the round trip need not return the input. Codes without an entry, such as "300"
    // and empty, pass through unchanged.
    const Case cases[] = {
        {"0", "None", "0"},     {"1", "67.0", "1"},      {"38", "250.3", "38"},  {"39", "023", "39"},
        {"142", "754", "142"},  {"150", "-67.0", "150"}, {"188", "-023", "188"}, {"291", "-754", "291"},
        {"5L", "-79.7", "154"}, {"300", "300", "300"},   {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(plDplText(c.code), QString::fromLatin1(c.text)) << c.code;
        EXPECT_EQ(plDplCode(plDplText(c.code)), QString::fromLatin1(c.back)) << c.code;
    }
    // One "None" entry plus groups of 38 and 104 and their minus-signed twins, matching the code
    // runs 1 to 38, 39 to 142, 150 to 187 and 188 to 291 seen in the table.
    EXPECT_EQ(plDplList().size(), 1 + 38 + 104 + 38 + 104);
}

TEST(Values, DelayPerFamily)
{
    // The second argument picks the family: code 7 reads "2" in family 0 and "-10" in family 1;
    // unknown text comes back as given.
    EXPECT_EQ(delayText("7", 0), "2");
    EXPECT_EQ(delayText("7", 1), "-10");
    EXPECT_EQ(delayText("0", 0), "None");
    EXPECT_EQ(delayCode("Inf.", 0), "2");
    EXPECT_EQ(delayCode("On", 0), "2");
    EXPECT_EQ(delayCode("Inf.", 1), "4");
    EXPECT_EQ(delayCode("-10", 1), "7");
    EXPECT_EQ(delayCode("bogus", 1), "bogus");
}

TEST(Values, ModeStepAndModels)
{
    EXPECT_EQ(modeText("3"), "NFM");
    EXPECT_EQ(modeCode("WFM"), "1");
    EXPECT_EQ(stepText("8"), "6.25");
    EXPECT_EQ(stepCode("Auto"), "7");
    // Step lists depend on the model: "6.25" is missing for the BC250D but offered on the BC296D.
    EXPECT_FALSE(stepListForModel(Model::BC250D).contains("6.25"));
    EXPECT_TRUE(stepListForModel(Model::BC296D).contains("6.25"));
    EXPECT_TRUE(stepListForModel(Model::UBC3300).contains("20.0"));
    // Default flags stand for the UBC3300, and fromModel followed by model() returns each of the
    // five listed models.
    EXPECT_EQ(ModelFlags{}.model(), Model::UBC3300);
    for (Model m : {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300})
        EXPECT_EQ(ModelFlags::fromModel(m).model(), m);
}

TEST(Values, BandPlanLookup)
{
    const BandPlan &a = builtInBandPlan('A');
    const BandPlanRow *r = findBandPlanRow(a, 155.013);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mode, "0");
    EXPECT_EQ(r->step, "0");
    r = findBandPlanRow(a, 162.556);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->step, "3");
    // A frequency outside every row of the plan gives nullptr, so callers must check before use.
    EXPECT_EQ(findBandPlanRow(a, 10.0), nullptr);
    // Plan 'C' at 100 MHz gives step code "7", the code stepCode returns for "Auto".
    EXPECT_EQ(findBandPlanRow(builtInBandPlan('C'), 100.0)->step, "7"); // WFM Auto
}

TEST(MemoryImage, AbsoluteChannelsAndEmptyChannels)
{
    // Absolute numbers run 100 per bank from 1: bank 9 channel 100 is 9 * 100 + 100 = 1000, and
    // 1001 is bank 10 channel 1.
    EXPECT_EQ(absoluteChannel(9, 100), 1000);
    EXPECT_EQ(bankOfAbsolute(1000), 9);
    EXPECT_EQ(channelOfAbsolute(1000), 100);
    EXPECT_EQ(bankOfAbsolute(1001), 10);
    EXPECT_EQ(channelOfAbsolute(1001), 1);

    MemoryImage img;
    EXPECT_EQ(img.bankTags[0], "Bank: 1");
    // A fresh image gives bank 3 the priority channel 301, the first channel of that bank in
    // absolute numbers.
    EXPECT_EQ(img.priorityChannels[3], 301);
    img.at(2, 5, Frequency) = "0155.0000";
    EXPECT_FALSE(img.isEmptyChannel(2, 5));
    // The text "Empty" in the frequency counts as an empty channel.
    img.at(2, 5, Frequency) = "Empty";
    EXPECT_TRUE(img.isEmptyChannel(2, 5));
}
