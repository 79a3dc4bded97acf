// Frequency harvest of the Advanced Data Import: the token rules, the limits, and the real
// frequency lists.

#include "support/testenv.h"

#include "exchange/harvest.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::fixturePath;

// Each case runs a fresh harvest over one text and compares the values found, in order. Together
// the cases show that a token needs digits on both sides of its dot, that letters or markup next
// to a number do not stop it from being found, that ranges split at the hyphen, and that tabs and
// line breaks separate tokens like spaces.
TEST(Harvest, TokenRules)
{
    struct Case
    {
        QString text;
        QStringList values;
    };
    // The longest case keeps 10 digits, the dot and 4 decimals, 15 characters in all; the rest of
    // the token is dropped, not rounded.
    const Case cases[] = {
        {QStringLiteral("146.520-147.000"), {QStringLiteral("146.520"), QStringLiteral("147.000")}},
        {QStringLiteral("Ch.5"), {}},
        {QStringLiteral(".5 5. ."), {}},
        {QStringLiteral("<td>146.520</td>"), {QStringLiteral("146.520")}},
        {QStringLiteral("MHz162.5500"), {QStringLiteral("162.5500")}},
        {QStringLiteral("0.000 00.0"), {}},                                    // not above 0
        {QStringLiteral("156.800 156.800;156.800"), {QStringLiteral("156.800")}}, // once
        {QStringLiteral("156.050 / 160.650"), {QStringLiteral("156.050"), QStringLiteral("160.650")}},
        {QStringLiteral("1234567890.123456789"), {QStringLiteral("1234567890.1234")}}, // 15 characters
        {QStringLiteral("a\t121.5\r\n243.0"), {QStringLiteral("121.5"), QStringLiteral("243.0")}},
        // Dates, addresses, phone numbers and channel numbers give nothing.
        {QStringLiteral("12.05.2024 192.168.1.1 555-1234 (555) 867-5309 Ch 16 V01 2025-09-22"), {}},
    };
    for (const Case &c : cases) {
        // A new harvest for every case keeps values from earlier cases out of this case's result
        // and its duplicate check.
        FrequencyHarvest h;
        h.harvestText(c.text);
        EXPECT_EQ(h.values(), c.values) << c.text.toStdString();
    }
}

// The 1200 tokens run from "1.5" to "1200.5", all distinct and above zero, so only the limit can
// stop the count.
TEST(Harvest, StopsPastAThousandValuesAndCutsTheClipboard)
{
    QString many;
    for (int i = 1; i <= 1200; ++i)
        many += QStringLiteral("%1.5 ").arg(i);
    FrequencyHarvest h;
    h.harvestText(many);
    // The harvest stops once it holds one value past HarvestLimit, not at HarvestLimit itself.
    EXPECT_EQ(h.values().size(), HarvestLimit + 1);
    // Once the harvest is full, later texts add nothing, even a value it has not seen.
    h.harvestText(QStringLiteral("9999.5"));
    EXPECT_FALSE(h.values().contains(QStringLiteral("9999.5")));

    FrequencyHarvest clip;
    // The clipboard text is cut to ClipboardHarvestChars before tokens are found. With this
    // padding only 5 characters of the numbers fall inside the cut, so "146.520" becomes "146.5"
    // and "162.550" is lost.
    const QString padding(ClipboardHarvestChars - 5, QLatin1Char(' '));
    clip.harvestClipboardText(padding + QStringLiteral("146.520 162.550"));
    EXPECT_EQ(clip.values(), QStringList{QStringLiteral("146.5")}); // cut after 5 characters
}

TEST(Harvest, RealFrequencyLists)
{
    struct Case
    {
        const char *file;
        int count;
        QStringList present;
        QStringList absent;
    };
    // A count of -1 skips the exact-size check below. The absent entries show that plain integers,
    // values with units or modes after them, and zero frequencies are never taken.
    const Case cases[] = {
        {"folahey_frequencies.txt", 30,
         {QStringLiteral("462.5625"), QStringLiteral("156.800"), QStringLiteral("162.550")},
         {QStringLiteral("2"), QStringLiteral("2W")}},
        {"soundsofatc_frequencies.html", -1,
         {QStringLiteral("128.050"), QStringLiteral("124.312"), QStringLiteral("455.600"), QStringLiteral("156.050"),
          QStringLiteral("160.650"), QStringLiteral("162.025")},
         {QStringLiteral("455.600 (NFM)"), QStringLiteral("8")}},
        {"reband_radioreference_export_style.csv", 20,
         {QStringLiteral("162.40000"), QStringLiteral("146.34000"), QStringLiteral("851.01250"), QStringLiteral("131.8")},
         {QStringLiteral("0.00000"), QStringLiteral("071")}},
        {"seattleacs_ICS-217A_20250922.csv", -1,
         {QStringLiteral("146.9600"), QStringLiteral("103.5")},
         {QStringLiteral("20250917"), QStringLiteral("20250922"), QStringLiteral("2462")}},
        {"chirp_US_Marine_VHF_Channels.csv", -1,
         {QStringLiteral("156.050000"), QStringLiteral("4.600000"), QStringLiteral("88.5")},
         {QStringLiteral("0.000000"), QStringLiteral("023")}},
    };
    for (const Case &c : cases) {
        const QString path = fixturePath(QStringLiteral("frequency-lists/") + QLatin1String(c.file));
        // fixturePath gives an empty path when the fixtures folder is absent, and the whole test
        // is then skipped.
        if (path.isEmpty())
            GTEST_SKIP() << "fixtures folder absent";
        bool ok = false;
        const QStringList values = harvestFile(path, &ok);
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(ok);
        if (c.count >= 0) {
            EXPECT_EQ(values.size(), c.count);
        }
        for (const QString &v : c.present)
            EXPECT_TRUE(values.contains(v)) << v.toStdString();
        for (const QString &v : c.absent)
            EXPECT_FALSE(values.contains(v)) << v.toStdString();
        // removeDuplicates returns how many entries it dropped, so 0 shows that each value appears
        // once in the file's result.
        QStringList unique = values;
        EXPECT_EQ(unique.removeDuplicates(), 0);
    }
    // The plain list keeps its order.
    const QStringList folahey = harvestFile(fixturePath(QStringLiteral("frequency-lists/folahey_frequencies.txt")));
    // Values keep their first-seen order, so the file's first two frequencies lead the list.
    EXPECT_EQ(folahey.mid(0, 2), (QStringList{QStringLiteral("462.5625"), QStringLiteral("462.5875")}));
}
