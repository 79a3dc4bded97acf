/*
 * Checks how settings are read from and written to their files. It covers the sectioned profile
 * text and its lookup rules, setup.ini defaults, clamps and forced values, and the com250.ini port
 * file. It also covers the model flags kept in the user store and the folder texts kept in the
 * registry store. Each test builds a TestEnv with its own home folder and session. loadSettings
 * reads every source into session.settings and saveAllSettings writes them back, so any file a
 * test prepares must be written before loadSettings runs.
 */
#include "support/testenv.h"

#include "core/profile.h"
#include "core/registry.h"
#include "core/settingsfiles.h"
#include "core/startup.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

TEST(Profile, ClassicLookupRules)
{
    // Keys and values are trimmed, so "Round = 0 " matches round with the value 0. The later
    // "round=7" in the same section loses to the first match, and the second [setup] header is a
    // separate section that lookups never reach.
    const Profile p =
        Profile::fromText("; comment\r\n[Setup]\r\nRound = 0 \r\nround=7\r\nname=\"  quoted \"\r\n"
                          "empty=\r\n[setup]\r\nzero=1\r\n[Other]\r\nround=5\r\n");
    struct Case
    {
        const char *section, *key, *def, *want;
    };
    const Case cases[] = {
        {"setup", "round", "1", "0"}, // case-insensitive, first match wins
        {"SETUP", "ROUND", "1", "0"},         {"other", "round", "1", "5"},
        {"setup", "name", "", "  quoted "}, // one pair of quotes removed
        {"setup", "empty", "9", ""},        // present but empty is not missing
        {"setup", "zero", "0", "0"},        // only the first [setup] section counts
        {"setup", "missing", "dflt", "dflt"}, {"nosuch", "round", "3", "3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(p.value(c.section, c.key, c.def), QLatin1String(c.want)) << c.section << "/" << c.key;
    // A 300-character value is cut to 254 characters.
    EXPECT_EQ(Profile::fromText("[a]\r\nk=" + QByteArray(300, 'v')).value("a", "k", "").size(), 254);
}

TEST(SettingsFiles, FirstRunDefaultsAndTheFileWrittenAtShutdown)
{
    // No setup files exist in a fresh environment, so loadSettings fills in the first-run defaults
    // listed below.
    TestEnv env;
    ASSERT_TRUE(loadSettings(env.session));
    const Settings &s = env.session.settings;
    struct Case
    {
        const char *key;
        int want;
    };
    const Case cases[] = {
        {"round", 1},    {"bandplan", 1},  {"savenames", 1},    {"remtags", 1},  {"delid", 1},
        {"option11", 1}, {"backena", 1},   {"backupdelay", 30}, {"qview", 1},    {"toolbar", 1},
        {"helpbar", 1},  {"synctagsr", 1}, {"synctagst", 1},    {"ffont", 1},    {"enc1", 1},
        {"enc4", 1},     {"remtrunk", 1},  {"9khz", 0},         {"smart", 0},    {"option2", 0},
        {"option7", 0},  {"infob", 0},     {"zero", 0},         {"delay1", 100}, {"delay2", 200},
        {"delay3", 400}, {"delay4", 100},  {"val2", 200},
    };
    // setupField takes non-const Settings and returns a pointer to the field named by the key, so
    // lookups go through a copy rather than the const reference.
    Settings copy = s;
    for (const Case &c : cases)
        EXPECT_EQ(*setupField(copy, QLatin1String(c.key)), c.want) << c.key;
    EXPECT_EQ(s.port, 1);
    EXPECT_EQ(s.baud, 19200);
    EXPECT_EQ(s.scannerModel(), Model::UBC3300) << "no stored flags: ubc33 defaults to 1";
    EXPECT_EQ(s.flags.x96, 1);
    // With no stored folders, both the open folder and the backup folder fall back to the home
    // path.
    EXPECT_EQ(s.opendir, env.session.paths.home);
    EXPECT_EQ(s.backdir, env.session.paths.home);

    saveAllSettings(env.session);
    // The written file has a fixed key order: the [setup] keys, then [cputune] with val2 and val3.
    // The trailing "|" leaves an empty last element, so after joining with CRLF the file ends in
    // CRLF. remtrunk is loaded but is not among the written keys.
    const QStringList expected =
        QStringLiteral(
            "[setup]|ffont=1|model=0|9khz=0|smart=0|round=1|zero=0|bandplan=1|savenames=1|cleartag=0|window="
            "0|"
            "toolbar=1|helpbar=1|synctagsr=1|synctagst=1|remtags=1|copytags=0|shiftdir=0|confirm=0|delid=1|"
            "textra=0|loadlast=0|tabwidth=0|linkbank=0|option1=0|option2=0|option3=0|option4=0|option5=0|"
            "option6=0|option7=0|option8=0|option9=0|option10=0|option11=1|option12=0|vcstat=0|align=0|"
            "expert=0|delay1=100|delay2=200|delay3=400|delay4=100|backupdelay=30|backena=1|findoptie0=0|"
            "findoptie1=0|findoptie2=0|qview=1|vstart=0|vpos=0|infob=0|vcm=0|enc1=1|enc2=1|enc3=1|enc4=1|"
            "[cputune]|val2=200|val3=0|")
            .split(QLatin1Char('|'));
    EXPECT_EQ(env.readHomeFile("setup.ini"), expected.join(QStringLiteral("\r\n")));
}

TEST(SettingsFiles, ForcedValuesClampsAndWriteRules)
{
    TestEnv env;
    // Values chosen to hit every forced value and clamp.
    env.writeHomeFile("setup.ini",
                      {"[setup]", "9khz=1", "smart=1", "option2=1", "option7=1", "infob=1", "delay1=5",
                       "delay2=50", "delay3=5000", "delay4=2000", "backupdelay=0", "align=3", "model=5",
                       "bandplan=-1", "zero=7", "option12=1", "[cputune]", "val2=50"});
    ASSERT_TRUE(loadSettings(env.session));
    Settings &s = env.session.settings;
    struct Case
    {
        const char *key;
        int want;
    };
    // Traced: 9khz, smart, option2, option7 and infob are forced to 0 whatever the file says.
    // delay1 5 rises to 25, delay2 50 to 100, and delay3 5000 and delay4 2000 fall to 1000.
    // backupdelay 0 becomes 1 and align 3 becomes 0. model, bandplan and zero keep odd values on
    // load. val2 50 becomes 200.
    const Case cases[] = {
        {"9khz", 0},      {"smart", 0},       {"option2", 0},  {"option7", 0},
        {"infob", 0},     {"delay1", 25},     {"delay2", 100}, {"delay3", 1000},
        {"delay4", 1000}, {"backupdelay", 1}, {"align", 0},    {"model", 5},
        {"bandplan", -1}, {"zero", 7},        {"option12", 1}, {"val2", 200},
    };
    for (const Case &c : cases)
        EXPECT_EQ(*setupField(s, QLatin1String(c.key)), c.want) << c.key;

    // The file value replaces what the session held. backupdelay 150 is clamped to 99, and val2
    // 1001 again becomes 200, so an out-of-range val2 is replaced by 200 on both sides.
    s.backupdelay = 150;
    env.writeHomeFile("setup.ini", {"[setup]", "backupdelay=150", "[cputune]", "val2=1001"});
    ASSERT_TRUE(loadSettings(env.session));
    EXPECT_EQ(s.backupdelay, 99);
    EXPECT_EQ(s.val2, 200);

    s.model = 5;
    s.align = 2;
    s.bandplan = -1;
    s.zero = 7;
    // The write rules differ from the load rules: model 5 is left out, bandplan -1 is written as
    // 0, and zero 7 is written as 0, while align 2 is written as is.
    const QStringList lines = setupFileLines(s);
    EXPECT_FALSE(lines.filter(QStringLiteral("model=")).size()) << "model is written only when 0..2";
    EXPECT_TRUE(lines.contains(QStringLiteral("align=2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("bandplan=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("zero=0"))) << "a flag other than 1 is written as 0";
    EXPECT_FALSE(lines.filter(QStringLiteral("remtrunk")).size());
}

TEST(SettingsFiles, ComFileUsbDelaysBadPortAndDevice)
{
    struct Case
    {
        QStringList com;
        bool ok;
        int delay1, delay2, delay3;
        QString device;
    };
    // usbc=1 raises delay1 from 100 to 200. Section and key names match in any case. Port 19 is
    // accepted, while 0 and 20 fail the load and show one message.
    const Case cases[] = {
        {{"[com]", "port=3", "baud=9600", "usbc=1"}, true, 200, 200, 400, ""},
        {{"[COM]", "Port=19", "device=/dev/ttyUSB0"}, true, 100, 200, 400, "/dev/ttyUSB0"},
        {{"[com]", "port=0"}, false, 100, 200, 400, ""},
        {{"[com]", "port=20"}, false, 100, 200, 400, ""},
    };
    for (const Case &c : cases) {
        TestEnv env;
        env.writeHomeFile("com250.ini", c.com);
        EXPECT_EQ(loadSettings(env.session), c.ok) << c.com.join(' ').toStdString();
        const Settings &s = env.session.settings;
        if (!c.ok) {
            ASSERT_EQ(env.prompter.shown.size(), 1);
            // The message carries the port value that was loaded, so a wrong port is reported back
            // as read.
            EXPECT_EQ(env.prompter.shown[0].text,
                      QStringLiteral(
                          "The comport setting in the communication .ini file is wrong. Value is set at: %1"
                          ". Value must be between 1 and 19. Please run the commmunication setup program.")
                          .arg(s.port));
            continue;
        }
        EXPECT_TRUE(env.prompter.shown.isEmpty());
        EXPECT_EQ(s.delay1, c.delay1);
        EXPECT_EQ(s.delay2, c.delay2);
        EXPECT_EQ(s.delay3, c.delay3);
        EXPECT_EQ(s.device, c.device);
    }

    TestEnv env;
    Settings &s = env.session.settings;
    s.port = 4;
    s.baud = 38400;
    s.usbc = 1;
    ASSERT_TRUE(writeComFile(s, env.session.paths));
    // writeComFile writes port, baud and usbc with CRLF line ends, and a device line only when a
    // device is set.
    EXPECT_EQ(env.readHomeFile("com250.ini"), QStringLiteral("[com]\r\nport=4\r\nbaud=38400\r\nusbc=1\r\n"));
    s.device = QStringLiteral("demo:BC785D");
    ASSERT_TRUE(writeComFile(s, env.session.paths));
    EXPECT_TRUE(env.readHomeFile("com250.ini").endsWith(QStringLiteral("usbc=1\r\ndevice=demo:BC785D\r\n")));
}

TEST(SettingsFiles, ModelFlagsAndBaudLimit)
{
    struct Case
    {
        const char *bc785d, *x96, *ubc33;
        Model model;
        int baudKept;
    };
    // The three flags choose the model. 57600 baud is kept only on the x96 models, the BC296D and
    // BC796D, and is limited to 19200 on the rest. The ubc33 flag overrides the other two. Flags
    // outside 0 to 1 are kept in range, so "5" and "-2" act as 1 and 0 and give the BC785D.
    const Case cases[] = {
        {"0", "0", "0", Model::BC250D, 19200},  {"1", "0", "0", Model::BC785D, 19200},
        {"0", "1", "0", Model::BC296D, 57600},  {"1", "1", "0", Model::BC796D, 57600},
        {"1", "0", "1", Model::UBC3300, 19200}, // ubc33 forces bc785d 0 and x96 1
        {"5", "-2", "0", Model::BC785D, 19200}, // kept to 0..1
    };
    for (const Case &c : cases) {
        TestEnv env;
        {
            // The QSettings object lives in an inner scope so its changes reach the file when it
            // is destroyed, before loadSettings reads the store.
            QSettings store(userStoreFile(env.session.paths), QSettings::IniFormat);
            store.beginGroup(QStringLiteral("model"));
            store.setValue(QStringLiteral("bc785d"), QLatin1String(c.bc785d));
            store.setValue(QStringLiteral("x96"), QLatin1String(c.x96));
            store.setValue(QStringLiteral("ubc33"), QLatin1String(c.ubc33));
        }
        env.writeHomeFile("com250.ini", {"[com]", "baud=57600"});
        ASSERT_TRUE(loadSettings(env.session));
        EXPECT_EQ(env.session.settings.scannerModel(), c.model) << c.bc785d << c.x96 << c.ubc33;
        EXPECT_EQ(env.session.settings.baud, c.baudKept);

        // Writing the flags for one model and reading them back must give the same model.
        writeModelFlags(env.session.paths, ModelFlags::fromModel(Model::BC796D));
        EXPECT_EQ(readModelFlags(env.session.paths).model(), Model::BC796D);
    }
}

TEST(SettingsFiles, RegistryConventionAndFolderValues)
{
    TestEnv env;
    const AppPaths &paths = env.session.paths;
    // Registry texts are stored with one extra trailing character, and reading strips the last
    // character. That is why a missing key with the default "unknownx" reads as "unknown".
    writeRegistryText(paths, QStringLiteral("opendir"), QStringLiteral("C:\\Mem"));
    EXPECT_EQ(readRegistryText(paths, QStringLiteral("opendir"), QStringLiteral("unknownx")),
              QStringLiteral("C:\\Mem"));
    writeRegistryText(paths, QStringLiteral("savedir"), QStringLiteral("2024"));
    EXPECT_EQ(readRegistryText(paths, QStringLiteral("savedir"), QString()), QStringLiteral("2024"));
    EXPECT_EQ(readRegistryText(paths, QStringLiteral("nothing"), QStringLiteral("unknownx")),
              QStringLiteral("unknown"));
    {
        // These values are written raw, without the extra character. "/srv/scans" loses its final
        // s, and the text with an embedded NUL is cut at the NUL to "/a/bx", which then loses the
        // x.
        QSettings raw(registryStoreFile(paths), QSettings::IniFormat);
        raw.setValue(QStringLiteral("settings/backdir"), QStringLiteral("/srv/scans"));
        raw.setValue(QStringLiteral("settings/savedir"),
                     QString(QStringLiteral("/a/bx")) + QChar(0) + QStringLiteral("junk"));
    }
    EXPECT_EQ(readRegistryText(paths, QStringLiteral("backdir"), QString()), QStringLiteral("/srv/scan"))
        << "a value stored without the trailing letter loses its last character";
    EXPECT_EQ(readRegistryText(paths, QStringLiteral("savedir"), QString()), QStringLiteral("/a/b"));

    ASSERT_TRUE(loadSettings(env.session));
    // loadSettings passes the stored opendir "C:\Mem" through localPath, which maps it under the
    // home folder.
    EXPECT_EQ(env.session.settings.opendir, QDir::homePath() + QStringLiteral("/Mem"));
    EXPECT_EQ(env.session.settings.backdir, QStringLiteral("/srv/scan"));

    struct Case
    {
        const char *in;
        QString out;
    };
    // A drive-letter path maps under the home folder, with backslashes turned into slashes and a
    // trailing separator dropped. Paths without a drive letter come back unchanged, backslashes
    // included.
    const Case cases[] = {
        {"C:\\", QDir::homePath()},
        {"c:\\log.csv", QDir::homePath() + "/log.csv"},
        {"D:\\Scans\\Mem\\", QDir::homePath() + "/Scans/Mem"},
        {"/home/x", "/home/x"},
        {"rel\\dir", "rel\\dir"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(localPath(QLatin1String(c.in)), c.out) << c.in;

    // Shut-down writes the folders back with the convention.
    saveAllSettings(env.session);
    QSettings raw(registryStoreFile(paths), QSettings::IniFormat);
    // The backup folder read as "/srv/scan" is written back with the extra x added.
    EXPECT_EQ(raw.value(QStringLiteral("settings/backdir")).toString(), QStringLiteral("/srv/scanx"));
}

TEST(SettingsFiles, SetOverridesReplaceKeysForOneRun)
{
    TestEnv env;
    env.writeHomeFile("setup.ini", {"[setup]", "zero=0", "delay1=300"});
    // Overrides replace file values for this load only, and go through the same clamps and forced
    // values.
    ASSERT_TRUE(loadSettings(env.session, {{"zero", "1"}, {"delay1", "2"}, {"infob", "1"}}));
    EXPECT_EQ(env.session.settings.zero, 1);
    EXPECT_EQ(env.session.settings.delay1, 25) << "overrides are clamped like file values";
    EXPECT_EQ(env.session.settings.infob, 0) << "and forced values stay forced";
    // An unknown key yields a null pointer rather than a field.
    EXPECT_EQ(setupField(env.session.settings, QStringLiteral("nosuchkey")), nullptr);
}
