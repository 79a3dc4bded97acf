// Runs the built korvel-cli. The binary is built with the program (target korvel-cli); the
// tests skip with a note when it is not there.

#include "corefixtures.h"

#include "core/memfile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"

#include <QFile>
#include "support/clirun.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Each test gets three fresh temporary folders: home for the program-folder files (setup.ini,
// com250.ini), config for the user settings store, and work for input and output files. No test
// therefore sees settings left by another.
class Cli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp reports every test of this fixture as skipped, not failed, when the
        // binary is missing.
        if (!QFile::exists(binary()))
            GTEST_SKIP() << "korvel-cli is not built (" << binary().toStdString() << ")";
    }
    static QString binary() { return korvelCliBinary(); }
    QString path(const QString &name) const { return work.filePath(name); }

    // Every run in a test passes the same home and config folders. Files a test writes there
    // between runs, such as the settings store or com250.ini, apply to the runs that follow.
    CliRun run(const QStringList &args) { return runKorvelCli(home.path(), config.path(), args); }

    // Writes a small bank-2 image (bank index 1) to work/in.mem with default settings. Channel 1
    // has every field set plus a comment. Channel 3 has a short frequency and a raw PL/DPL text.
    // Channel 2 has only a tag. Show prints these as channels 101, 103 and 102.
    QString sampleFile()
    {
        MemoryImage m;
        m.at(1, 1, Frequency) = QStringLiteral("0155.2200");
        m.at(1, 1, Tag) = QStringLiteral("Fire, North");
        // The codes pair with the fields by position: Trunk "1", Record "1", DelayTime "7" and so
        // on up to Step "3". The show cases expect these as On, delay 2 or -10 depending on the
        // model, and step 12.5.
        const char *codes[] = {"1", "1", "7", "0", "1", "1", "0", "1", "3", "3"}; // trunk..step
        const Field fields[] = {Trunk, Record,  DelayTime,  AuxFlag, Beep,
                                PlDpl, Lockout, Attenuator, Mode,    Step};
        for (int i = 0; i < 10; ++i)
            m.at(1, 1, fields[i]) = QLatin1String(codes[i]);
        m.comments[1][1] = QStringLiteral("Station 4");
        m.bankTags[1] = QStringLiteral("County Fire");
        // "162.55" is not in the padded form and "5L" is not a plain code. The check command
        // rewrites both, while convert keeps them as written.
        m.at(1, 3, Frequency) = QStringLiteral("162.55");
        m.at(1, 3, PlDpl) = QStringLiteral("5L");
        m.at(1, 2, Tag) = QStringLiteral("no frequency");
        Settings s;
        EXPECT_TRUE(writeMemFile(m, s, path(QStringLiteral("in.mem"))).ok);
        return path(QStringLiteral("in.mem"));
    }

    QTemporaryDir home, config, work;
};

// Runs show for bank 2 under two models. They differ only in the Record column and in how the same
// delay code prints.
TEST_F(Cli, ShowPrintsTheBankAsTheTableShowsIt)
{
    const QString in = sampleFile();
    struct Case
    {
        const char *model;
        QString bankLine;
        QString titles;
        QString line101;
    };
    const Case cases[] = {
        {"BC250D", "Bank 2: County Fire (BC250D)",
         "Channel\tFreq. (MHz)\tTag\tTrunk\tDelay Time\tBeep Alert\tPL/DPL\tLock Out\tAttenuator\tMode\tStep\tComment",
         "101\t0155.2200\tFire, North\tOn\t2\tOn\t67.0\tOff\tOn\tNFM\t12.5\tStation 4"},
        {"BC796D", "Bank 2: County Fire (BC796D)",
         "Channel\tFreq. (MHz)\tTag\tTrunk\tDelay Time\tRecord\tBeep Alert\tPL/DPL\tLock Out\tAttenuator\tMode\tStep\tComment",
         "101\t0155.2200\tFire, North\tOn\t-10\tOn\tOn\t67.0\tOff\tOn\tNFM\t12.5\tStation 4"},
    };
    for (const Case &c : cases) {
        const CliRun r = run({QStringLiteral("show"), in, QStringLiteral("--bank"), QStringLiteral("2"),
                              QStringLiteral("--model"), QLatin1String(c.model)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One bank line, one title line, then one line for each of channels 101 to 200, including
        // the empty ones.
        ASSERT_EQ(lines.size(), 102);
        EXPECT_EQ(lines[0], c.bankLine) << c.model;
        EXPECT_EQ(lines[1], c.titles) << c.model;
        EXPECT_EQ(lines[1].count(QLatin1Char('\t')), lines[2].count(QLatin1Char('\t'))) << "a title per column";
        EXPECT_EQ(lines[2], c.line101) << c.model;
        // Channel 102 has a tag but no frequency, and it still counts as empty.
        EXPECT_EQ(lines[3], QStringLiteral("102")) << "an empty channel prints its number only";
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("103\t162.55\t"))) << lines[4].toStdString();
        EXPECT_TRUE(lines[4].contains(QStringLiteral("\t-79.7\t")));
        EXPECT_EQ(lines[101], QStringLiteral("200"));
    }

    // The model flags come from the user store when --model is not given.
    {
        // The QSettings lives in its own block so it is destroyed, and its values written to the
        // ini file, before the next run reads the store.
        QSettings store(config.filePath(QStringLiteral("VandrelKorvel.ini")), QSettings::IniFormat);
        // Only bc785d is on, so the header names BC785D. The channel line equals the BC796D case,
        // so both models show the same columns.
        store.setValue(QStringLiteral("model/bc785d"), 1);
        store.setValue(QStringLiteral("model/x96"), 0);
        store.setValue(QStringLiteral("model/ubc33"), 0);
    }
    const CliRun r = run({QStringLiteral("show"), in, QStringLiteral("--bank=2")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Bank 2: County Fire (BC785D)"));
    EXPECT_EQ(r.out.section(QLatin1Char('\n'), 2, 2), cases[1].line101);
}

// Every failing case must give its exit code: 1 for file and save errors, 2 for bad arguments or
// usage. It must also put the message on stderr and print nothing on stdout.
TEST_F(Cli, ErrorsGoToStandardErrorWithNonZeroStatus)
{
    const QString in = sampleFile();
    QFile bad(path(QStringLiteral("bad.mem")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A first line that no known file header matches.
    bad.write("SOMETHING\r\n");
    bad.close();
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *errorText;
    };
    const Case cases[] = {
        {{"show", path("bad.mem")}, 1, "File is not compatible with this version."},
        {{"show", path("none.mem")}, 1, "Not a valid file! Line: 0 / 0 / 0 Error: 53"},
        {{"show", in, "--bank", "11"}, 2, "--bank must be a number from 1 to 10"},
        {{"show", in, "--model", "BC999"}, 2, "Unknown model: BC999"},
        {{"show", in, "--set", "nosuch=1"}, 2, "Unknown setting: nosuch=1"},
        {{"frobnicate"}, 2, "Unknown command: frobnicate"},
        {{}, 2, "usage: korvel-cli"},
        {{"convert", in, path("no/such/dir/out.mem")}, 1, "could not be saved"},
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.errorText))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The program's own start-up message for a bad port ends the run.
    QFile com(home.filePath(QStringLiteral("com250.ini")));
    ASSERT_TRUE(com.open(QIODevice::WriteOnly));
    com.write("[com]\r\nport=0\r\n");
    com.close();
    const CliRun r = run({QStringLiteral("show"), in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Value is set at: 0. Value must be between 1 and 19.")));
}

TEST_F(Cli, ConvertAndCheckWriteMemFiles)
{
    const QString in = sampleFile();

    // check: table check between reading and writing; settings from --home and --set.
    QFile setup(home.filePath(QStringLiteral("setup.ini")));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    // savenames=0 in the home folder's setup.ini applies to check. The --set option is added on
    // top of it.
    setup.write("[setup]\r\nsavenames=0\r\n");
    setup.close();
    CliRun r = run({QStringLiteral("check"), in, path(QStringLiteral("checked.mem")), QStringLiteral("--set"),
                    QStringLiteral("option12=1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    MemoryImage m;
    ASSERT_EQ(readMemFile(m, path(QStringLiteral("checked.mem"))).status, MemReadResult::Ok);
    // The check pads channel 3 to "0162.5500" and turns "5L" into "154". Channel 2, which has a
    // tag but no frequency, gets "0000.0000".
    EXPECT_EQ(m.at(1, 3, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(m.at(1, 3, PlDpl), QStringLiteral("154"));
    EXPECT_EQ(m.at(1, 2, Frequency), QStringLiteral("0000.0000"));
    EXPECT_EQ(m.bankTags[0], QStringLiteral("None")) << "savenames from the program folder's setup.ini";

    // convert keeps the values as they are.
    r = run({QStringLiteral("convert"), in, path(QStringLiteral("copy.mem")),
             QStringLiteral("--set=savenames=1")});
    // With savenames=1, bank tag 0, which sampleFile never set, is written as "Bank: 1".
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    MemoryImage c;
    ASSERT_EQ(readMemFile(c, path(QStringLiteral("copy.mem"))).status, MemReadResult::Ok);
    EXPECT_EQ(c.at(1, 3, Frequency), QStringLiteral("162.55"));
    EXPECT_EQ(c.at(1, 1, Tag), QStringLiteral("Fire, North"));
    EXPECT_EQ(c.bankTags[0], QStringLiteral("Bank: 1"));

    // convert --talmex: a V1.00 Talmex file (channels only).
    QStringList t{QStringLiteral("TALMEX 780 V1.00")};
    for (int i = 1; i <= 500; ++i)
        t << QStringLiteral(
                 "%1,\"0151.%2\",\"T%1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"")
                 .arg(i)
                 .arg(i, 4, 10, QLatin1Char('0'));
    QFile tf(path(QStringLiteral("t.mem")));
    ASSERT_TRUE(tf.open(QIODevice::WriteOnly));
    // Lines are joined with CR LF, the last one is ended too, and the text is encoded as Latin-1.
    tf.write(t.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    tf.close();
    r = run({QStringLiteral("convert"), path(QStringLiteral("t.mem")), path(QStringLiteral("t2.mem")),
             QStringLiteral("--talmex")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    MemoryImage tm;
    ASSERT_EQ(readMemFile(tm, path(QStringLiteral("t2.mem"))).status, MemReadResult::Ok);
    EXPECT_EQ(tm.at(0, 1, Tag), QStringLiteral("T1"));
    EXPECT_EQ(tm.at(9, 50, Tag), QStringLiteral("T500"));
    EXPECT_TRUE(tm.isEmptyChannel(9, 51));
}

} // namespace
