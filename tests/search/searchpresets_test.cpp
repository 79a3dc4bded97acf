/*
 * Tests the reader of preset search ranges, a text file of three header lines followed by
 * comma-separated records of start, end, mode, step and tag. parseSearchPresets turns the records
 * into presets whose limits are written as four digits, a point and four decimals, while
 * presetModeFromField and presetStepFromField map the mode and step fields onto the values a
 * preset can hold. The later tests read the file from the program folder under either case of its
 * name, install a default file only when none exists, and check that start-up installs it.
 */
#include "core/folderfiles.h"
#include "core/startup.h"
#include "core/values.h"
#include "search/searchpresets.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

QByteArray file(const QByteArray &records)
{
    // Three header lines come before the records; a text with only one line yields no presets at
    // all.
    return "Preset search ranges\r\nstart, end, mode, step, tag\r\n-----\r\n" + records;
}

} // namespace

TEST(SearchPresets, AwkwardRecords)
{
    // The nine record texts give eight presets: the Marine record spans three lines yet counts
    // once, and the blank line counts as nothing.
    const QByteArray text = file(
        // quoted tag with commas
        "108,137,AM,25,\"Air, civil, band\"\r\n"
        // a record split over three lines, spaces around the fields
        "  156.05 , 157.425\r\n NFM, 12.5 kHz\r\nMarine VHF\r\n"
        // a blank line between records is no record
        "\r\n"
        // "100" is 100, not 10; "WFM" is WFM, not FM
        "88,108,WFM,100,Broadcast\r\n"
        // "10" and nothing the guesses know
        "144,148,fm,10,2m\r\n"
        "420,450,Auto,20,70cm\r\n"
        // "7.5" and "50"
        "30,50,FM,7.5,Low band\r\n"
        "225,400,AM,50kHz,Mil air\r\n"
        // a start of 0 is kept but counts as empty
        "0,0,FM,5,Empty\r\n");
    const QVector<SearchPreset> p = parseSearchPresets(text);
    ASSERT_EQ(p.size(), 8);
    struct Expect
    {
        const char *start, *end, *mode, *step, *tag;
    };
    // Limits are padded, so 108 becomes 0108.0000; "fm" becomes FM, and the 70cm record's "Auto"
    // mode and "20" step, which no guess knows, fall back to FM and 5.
    const Expect expect[] = {
        {"0108.0000", "0137.0000", "AM", "25", "Air, civil, band"},
        {"0156.0500", "0157.4250", "NFM", "12.5", "Marine VHF"},
        {"0088.0000", "0108.0000", "WFM", "100", "Broadcast"},
        {"0144.0000", "0148.0000", "FM", "10", "2m"},
        {"0420.0000", "0450.0000", "FM", "5", "70cm"},
        {"0030.0000", "0050.0000", "FM", "7.5", "Low band"},
        {"0225.0000", "0400.0000", "AM", "50", "Mil air"},
        {"0000.0000", "0000.0000", "FM", "5", "Empty"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].start, QLatin1String(expect[i].start));
        EXPECT_EQ(p[i].end, QLatin1String(expect[i].end));
        EXPECT_EQ(p[i].mode, QLatin1String(expect[i].mode));
        EXPECT_EQ(p[i].step, QLatin1String(expect[i].step));
        EXPECT_EQ(p[i].tag, QLatin1String(expect[i].tag));
    }
    // A start of 0 keeps the record in the list, but isEmpty marks it.
    EXPECT_FALSE(p[0].isEmpty());
    EXPECT_TRUE(p[7].isEmpty());
    // The list text is start, end and tag, joined by " - ".
    EXPECT_EQ(presetListText(p[0]), "0108.0000 - 0137.0000 - Air, civil, band");
}

TEST(SearchPresets, GuessesLaterTestWins)
{
    struct Case
    {
        const char *field, *mode, *step;
    };
    // Each field goes to both guessers. The mode falls back to FM and the step to 5, as the empty
    // field shows; "100" stays 100 rather than 10, and "6.25" gives 25.
    const Case cases[] = {
        {"NFM", "NFM", "5"}, {"AM", "AM", "5"},    {"WFM", "WFM", "5"}, {"", "FM", "5"},
        {"25", "FM", "25"},  {"12.5", "FM", "12.5"}, {"100", "FM", "100"}, {"10", "FM", "10"},
        {"7.5", "FM", "7.5"}, {"50", "FM", "50"},   {"6.25", "FM", "25"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(presetModeFromField(QLatin1String(c.field)), QLatin1String(c.mode)) << c.field;
        EXPECT_EQ(presetStepFromField(QLatin1String(c.field)), QLatin1String(c.step)) << c.field;
    }
}

TEST(SearchPresets, AtMostTwoHundredAndHeaderOnly)
{
    QByteArray records;
    // Starts run from 100 to 300 and tags from R1 to R201, so keeping only the first 200 leaves
    // R200 last.
    for (int i = 0; i < 201; ++i)
        records += QByteArray::number(100 + i) + ",101,FM,5,R" + QByteArray::number(i + 1) + "\r\n";
    const QVector<SearchPreset> p = parseSearchPresets(file(records));
    ASSERT_EQ(p.size(), 200);
    EXPECT_EQ(p.last().tag, "R200");

    EXPECT_TRUE(parseSearchPresets(file("")).isEmpty());
    EXPECT_TRUE(parseSearchPresets("only one line\r\n").isEmpty());
    // No line end after the last record.
    EXPECT_EQ(parseSearchPresets(file("162.4,162.55,FM,25,NOAA")).size(), 1);
}

TEST(SearchPresets, ReadsTheProgramFolderFile)
{
    test::TestEnv env;
    // The file is removed first so that the read starts with no file; the lower-case name written
    // next is still found.
    QFile::remove(env.home(QStringLiteral("SEARCH.TXT")));
    EXPECT_TRUE(readSearchPresets(env.session.paths).isEmpty()); // missing file: no presets
    // The lines a, b and c take the header's place.
    env.writeHomeFile(QStringLiteral("search.txt"), {"a", "b", "c", "162.4,162.55,FM,25,NOAA"});
    const QVector<SearchPreset> p = readSearchPresets(env.session.paths);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].tag, "NOAA");
}

TEST(SearchPresets, DefaultFileInTheProgramFolder)
{
    test::TestEnv env;
    const QString path = env.home(QStringLiteral("SEARCH.TXT"));
    QFile::remove(path);
    EXPECT_TRUE(installDefaultSearchPresets(env.session.paths));
    const QVector<SearchPreset> p = readSearchPresets(env.session.paths);
    // Each default preset must be non-empty, have a tag of at most 16 characters and have a start
    // below its end.
    ASSERT_GE(p.size(), 10);
    EXPECT_EQ(presetListText(p[0]), "0108.0000 - 0136.9750 - Air band civil");
    EXPECT_EQ(p[0].mode, "AM");
    EXPECT_EQ(p[0].step, "25");
    for (const SearchPreset &s : p) {
        EXPECT_FALSE(s.isEmpty());
        EXPECT_LE(s.tag.size(), 16) << s.tag.toStdString();
        EXPECT_LT(parseNumber(s.start), parseNumber(s.end)) << s.tag.toStdString();
    }

    // A file the user edited is never replaced, whatever the case of its name.
    env.writeHomeFile(QStringLiteral("SEARCH.TXT"), {"mine", "", "", "30,50,FM,5,Low"});
    // An existing upper-case file stops the install, which returns false, and its single record is
    // still the only one read.
    EXPECT_FALSE(installDefaultSearchPresets(env.session.paths));
    EXPECT_EQ(readSearchPresets(env.session.paths).size(), 1);
    QFile::remove(path);
    env.writeHomeFile(QStringLiteral("search.txt"), {"mine", "", ""});
    // A lower-case file with only a header also stops the install, and no upper-case file is
    // created beside it.
    EXPECT_FALSE(installDefaultSearchPresets(env.session.paths));
    EXPECT_FALSE(QFileInfo::exists(path));

    // Start-up puts it there when it is missing.
    QFile::remove(env.home(QStringLiteral("search.txt")));
    // With neither name present, start-up writes the default file.
    loadProgramFolderData(env.session);
    EXPECT_TRUE(QFileInfo::exists(path));
}
