/*
 * Tests the program-folder data files. It covers how bandplan.dat lines fill the custom plan bank,
 * what start-up loads from names.dat, ttype.dat and defdata.ini, and that the files
 * saveAllSettings writes read back the same. It also covers lastfile.ini and the window.dat and
 * column-width files with their fallbacks and limits. Every TestEnv's home folder is the program
 * folder these functions read and write, and writeHomeFile puts lines there.
 */
#include "support/testenv.h"

#include "core/folderfiles.h"
#include "core/startup.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

// The entry index is the line index. FR, MD and ST are found anywhere on a line. An empty line
// yields empty fields.
TEST(FolderFiles, BandplanDatLines)
{
    TestEnv env;
    env.writeHomeFile("bandplan.dat", {
                                          "FR0025.0000 MD2 ST1",
                                          "FR0137.0000 MD0 ST0",
                                          "FR0150.0000 MD3",           // no "ST": entry 2 stays as it was
                                          "xx FR0400.0000 MD3 ST3 yy", // markers anywhere on the line
                                          "MD1 FR0450.0000 ST4",       // "MD" before "FR": no frequency text
                                          "",
                                      });
    MemoryImage &m = env.session.image;
    // Entry 2 is seeded so the test can show that a line without "ST" leaves that entry untouched.
    m.channels[Frequency][2][CustomPlanBank] = QStringLiteral("keep");
    ASSERT_TRUE(readBandplanDat(m, env.session.paths));
    struct Case
    {
        int entry;
        const char *freq, *mode, *step;
    };
    const Case cases[] = {
        {0, "0025.0000", "2", "1"}, {1, "0137.0000", "0", "0"}, {2, "keep", "", ""},
        {3, "0400.0000", "3", "3"}, {4, "", "1", "4"},          {5, "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(m.channels[1][c.entry][CustomPlanBank], QLatin1String(c.freq)) << c.entry;
        EXPECT_EQ(m.channels[2][c.entry][CustomPlanBank], QLatin1String(c.mode)) << c.entry;
        EXPECT_EQ(m.channels[3][c.entry][CustomPlanBank], QLatin1String(c.step)) << c.entry;
    }

    // At most 50 lines are taken.
    QStringList many;
    // Sixty lines, 0100 to 0159: entry 49 holds 0149.0000 and entry 50 stays empty.
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("FR%1.0000 MD0 ST0").arg(100 + i, 4, 10, QLatin1Char('0'));
    env.writeHomeFile("bandplan.dat", many);
    MemoryImage fresh;
    readBandplanDat(fresh, env.session.paths);
    EXPECT_EQ(fresh.channels[1][49][CustomPlanBank], QStringLiteral("0149.0000"));
    EXPECT_TRUE(fresh.channels[1][50][CustomPlanBank].isEmpty());
}

TEST(FolderFiles, ProgramFolderDataAtStartup)
{
    TestEnv env;
    env.writeHomeFile("names.dat", {"Police, Fire", "Air"});
    // The quotes around "4" are removed, and -1 becomes "0".
    env.writeHomeFile("ttype.dat", {"\"4\"", "-1", "7"});
    env.writeHomeFile("defdata.ini", {"1", "5", "0"});
    Session &s = env.session;
    s.image.at(0, 5, Frequency) = QStringLiteral("0155.0000");
    // bandplan 2 with no bandplan.dat in the home folder shows the message below, with its text
    // exactly as the program writes it, and resets bandplan to 0.
    s.settings.bandplan = 2;
    loadProgramFolderData(s);

    // A comma in names.dat becomes a semicolon. Banks with no line get "Bank: N", and bank index
    // 10 gets "Dummy".
    EXPECT_EQ(s.image.bankTags[0], QStringLiteral("Police; Fire"));
    EXPECT_EQ(s.image.bankTags[1], QStringLiteral("Air"));
    EXPECT_EQ(s.image.bankTags[2], QStringLiteral("Bank: 3"));
    EXPECT_EQ(s.image.bankTags[10], QStringLiteral("Dummy"));
    EXPECT_EQ(s.image.trunkType[0], QStringLiteral("4"));
    EXPECT_EQ(s.image.trunkType[1], QStringLiteral("0")) << "negative reads as 0";
    EXPECT_EQ(s.image.trunkType[2], QStringLiteral("7"));
    EXPECT_EQ(s.image.idListTags[9][10], QStringLiteral("Bank 10 List 11"));
    // Loading clears channel data that was set before the call.
    EXPECT_TRUE(s.image.at(0, 5, Frequency).isEmpty()) << "every channel starts empty";
    const std::array<int, 11> enabled{1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(s.settings.defEnabled, enabled) << "5 reads as 0; a short file keeps the rest";
    ASSERT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("Custum Bandplan bandplan.dat not found in working directory!")});
    EXPECT_EQ(s.settings.bandplan, 0);

    // remtags = 0 and remtrunk = 0 leave the files alone; bandplan 1 without the file is silent.
    TestEnv env2;
    env2.writeHomeFile("names.dat", {"Police"});
    // remtrunk 0 leaves trunkType empty even though TTYPE.dat holds "4".
    env2.writeHomeFile("TTYPE.dat", {"\"4\""});
    env2.session.settings.remtags = 0;
    env2.session.settings.remtrunk = 0;
    loadProgramFolderData(env2.session);
    EXPECT_EQ(env2.session.image.bankTags[0], QStringLiteral("Bank: 1"));
    EXPECT_TRUE(env2.session.image.trunkType[0].isEmpty());
    EXPECT_TRUE(env2.prompter.shown.isEmpty());
    // With defdata.ini absent, the defaults are kept.
    const std::array<int, 11> defaults{1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(env2.session.settings.defEnabled, defaults);
    EXPECT_EQ(env2.session.settings.defValues[1], 1);
}

TEST(FolderFiles, WrittenFilesReadBack)
{
    TestEnv env;
    Session &s = env.session;
    s.image.bankTags[3] = QStringLiteral("Marine");
    s.image.trunkType[5] = QStringLiteral("6");
    s.settings.defEnabled[3] = 1;
    s.settings.defValues[10] = 42;
    saveAllSettings(s);
    // names.dat has 11 lines, TTYPE.dat has 10, and defdata.ini has 22.
    EXPECT_EQ(env.readHomeFile("names.dat").count(QStringLiteral("\r\n")), 11);
    EXPECT_EQ(env.readHomeFile("defdata.ini").count(QStringLiteral("\r\n")), 22);
    EXPECT_EQ(env.readHomeFile("TTYPE.dat").count(QStringLiteral("\r\n")), 10);

    TestEnv other;
    // The second session uses the first one's paths, so it reads the files just written.
    other.session.paths = s.paths;
    loadProgramFolderData(other.session);
    EXPECT_EQ(other.session.image.bankTags[3], QStringLiteral("Marine"));
    EXPECT_EQ(other.session.image.trunkType[5], QStringLiteral("6"));
    EXPECT_EQ(other.session.settings.defEnabled, s.settings.defEnabled);
    EXPECT_EQ(other.session.settings.defValues, s.settings.defValues);

    // lastfile.ini keeps a path with a comma whole.
    const QString odd = env.home("Scans, 2024.mem");
    ASSERT_TRUE(writeLastFile(s.paths, odd));
    s.settings.loadlast = 1;
    EXPECT_EQ(lastFilePath(s), odd);
    s.settings.loadlast = 0;
    EXPECT_TRUE(lastFilePath(s).isEmpty());
}

TEST(FolderFiles, WindowPlacementAndColumnWidths)
{
    struct WCase
    {
        QStringList lines;
        bool present;
        int left, top, width, height, state;
    };
    // With no window.dat, placement falls back to 100, 100, 1000, 1000 and state 2. The
    // all-negative file gives the same values but still counts as present. State 1 reads as 0.
    const WCase wcases[] = {
        {{}, false, 100, 100, 1000, 1000, 2},
        {{"200", "300", "9000", "7000", "0"}, true, 200, 300, 9000, 7000, 0},
        {{"-5", "-1", "-2", "-3", "2"}, true, 100, 100, 1000, 1000, 2},
        {{"10", "20", "30", "40", "1"}, true, 10, 20, 30, 40, 0},
    };
    for (const WCase &c : wcases) {
        TestEnv env;
        if (c.present)
            env.writeHomeFile("window.dat", c.lines);
        const WindowPlacement p = readWindowPlacement(env.session);
        EXPECT_EQ(p.present, c.present);
        EXPECT_EQ((std::array<int, 5>{p.left, p.top, p.width, p.height, p.state}),
                  (std::array<int, 5>{c.left, c.top, c.width, c.height, c.state}))
            << c.lines.join(' ').toStdString();
    }

    TestEnv env;
    // For BC250D, widths below 10 become 10 and widths above 9000 become 9000, so 5 gives 10 and
    // 12000 gives 9000. For BC785D the limits are 100 and 7000, and only 11 of its 12 lines are
    // returned.
    env.writeHomeFile("tabw250.ini", {"5", "10", "11", "8999", "9000", "12000"});
    env.writeHomeFile("tabw785.ini", {"50", "100", "101", "6999", "7000", "1", "1", "1", "1", "1", "1", "1"});
    env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
    EXPECT_EQ(readColumnWidths(env.session), (QList<int>{10, 10, 11, 8999, 9000, 9000}));
    env.session.settings.flags = ModelFlags::fromModel(Model::BC785D);
    const QList<int> w785 = readColumnWidths(env.session);
    ASSERT_EQ(w785.size(), 11);
    EXPECT_EQ(w785.mid(0, 6), (QList<int>{100, 100, 101, 6999, 7000, 100}));

    // Only the given widths are written, to the file of the current model (BC785D here), with CR
    // LF after each.
    writeColumnWidths(env.session, {1500, 2000});
    EXPECT_EQ(env.readHomeFile("tabw785.ini"), QStringLiteral("1500\r\n2000\r\n"));
    writeWindowPlacement(env.session, {true, 1, 2, 3, 4, 2});
    EXPECT_EQ(env.readHomeFile("window.dat"), QStringLiteral("1\r\n2\r\n3\r\n4\r\n2\r\n"));
}
