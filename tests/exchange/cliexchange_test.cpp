// korvel-cli export, harvest and import, run as a separate program on real and small files.

#include "support/testenv.h"

#include "core/memfile.h"
#include "core/textfile.h"
#include "exchange/csvexport.h"

#include <QFile>
#include "support/clirun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Each test gets its own temporary home, config and work folders. run passes the first two to
// runKorvelCli, and path places input and output files in the third, so no two tests share a file.
class CliExchange : public ::testing::Test
{
protected:
    QTemporaryDir home, config, work;

    void SetUp() override
    {
        // A missing binary skips the test rather than failing it, so the rest of the suite still
        // runs where the command-line program was not built.
        if (!QFile::exists(binary()))
            GTEST_SKIP() << "korvel-cli is not built";
    }
    static QString binary() { return korvelCliBinary(); }
    QString path(const QString &name) const { return work.filePath(name); }

    CliRun run(const QStringList &args) { return runKorvelCli(home.path(), config.path(), args); }

    // Every bank is cleared, then data goes where each export case below looks: channel 5 of bank
    // index 1 (CLI bank 2), ID slot 20 of bank index 3 (CLI bank 4) and search bank 0. Bank index
    // 4 stays cleared, and the import test depends on that.
    MemoryImage sample()
    {
        MemoryImage m;
        for (int b = 0; b < 10; ++b)
            m.clearBank(b);
        m.at(1, 5, Frequency) = QStringLiteral("0155.2200");
        m.at(1, 5, Tag) = QStringLiteral("Fire;North");
        m.at(1, 5, Mode) = QStringLiteral("2");
        m.idEntries[3][20][0] = QStringLiteral("4711");
        m.searchData[0] = {QStringLiteral("0118.00000"), QStringLiteral("0137.00000"), QStringLiteral("1"),
                           QStringLiteral("8"), QStringLiteral("Air")};
        return m;
    }
    // The check is EXPECT_TRUE, not ASSERT_TRUE, because gtest's ASSERT macros can only be used in
    // functions returning void, and this helper returns the path.
    QString writeMem(const MemoryImage &m, const QString &name)
    {
        Settings s;
        s.savenames = 1;
        EXPECT_TRUE(writeMemFile(m, s, path(name)).ok);
        return path(name);
    }
};

TEST_F(CliExchange, ExportWritesWhatTheDialogWrites)
{
    const MemoryImage m = sample();
    const QString in = writeMem(m, QStringLiteral("in.mem"));
    MemoryImage reread;
    // The expected text is built from the file as read back, which is the same data the CLI reads,
    // not from the sample in memory. That way only the export itself is compared.
    ASSERT_EQ(readMemFile(reread, in).status, MemReadResult::Ok);
    struct Case
    {
        QStringList option;
        ExportChoice choice;
        int bank;
    };
    // The CLI counts banks from 1 and csvExportLines counts from 0. So "--bank 2" pairs with index
    // 1 and "--ids 4" with index 3; choices that cover every bank or the search banks pass 0.
    const Case cases[] = {
        {{QStringLiteral("--bank"), QStringLiteral("2")}, ExportChoice::CurrentBank, 1},
        {{QStringLiteral("--all")}, ExportChoice::AllBanks, 0},
        {{QStringLiteral("--search")}, ExportChoice::Search, 0},
        {{QStringLiteral("--ids"), QStringLiteral("4")}, ExportChoice::IdsCurrentBank, 3},
        {{QStringLiteral("--ids-all")}, ExportChoice::IdsAllBanks, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option.join(QLatin1Char(' ')).toStdString());
        // Every case writes the same out.txt, so each run must replace the file the previous case
        // left.
        const QString out = path(QStringLiteral("out.txt"));
        const CliRun r = run(QStringList{QStringLiteral("export"), in, out} + c.option);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QByteArray bytes;
        ASSERT_TRUE(readFileBytes(out, bytes));
        // The file must equal the library's lines as Latin-1 bytes, joined by CRLF with one more
        // CRLF after the last line.
        EXPECT_EQ(bytes, csvExportLines(reread, c.choice, c.bank).join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    // Bank 11 lies past the ten banks; a bad option value gives exit code 2.
    const CliRun bad = run({QStringLiteral("export"), in, path(QStringLiteral("x.csv")), QStringLiteral("--bank"),
                         QStringLiteral("11")});
    EXPECT_EQ(bad.exitCode, 2);
    // Two export choices at once are also an option error, exit code 2.
    const CliRun both = run({QStringLiteral("export"), in, path(QStringLiteral("x.csv")), QStringLiteral("--all"),
                          QStringLiteral("--search")});
    EXPECT_EQ(both.exitCode, 2);
    // An unreadable input is a different failure, exit code 1, and none of the three failed runs
    // may leave x.csv behind.
    const CliRun missing = run({QStringLiteral("export"), path(QStringLiteral("none.mem")), path(QStringLiteral("x.csv")),
                             QStringLiteral("--all")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.csv"))));
}

TEST_F(CliExchange, HarvestPrintsTheFoundValues)
{
    // fixturePath gives an empty string when the fixture is absent, and the test then skips.
    const QString list = fixturePath(QStringLiteral("frequency-lists/folahey_frequencies.txt"));
    if (list.isEmpty())
        GTEST_SKIP() << "fixtures folder absent";
    const CliRun r = run({QStringLiteral("harvest"), list});
    EXPECT_EQ(r.exitCode, 0);
    // SkipEmptyParts drops the empty piece after the final newline, so only the harvested values
    // are counted.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 30);
    // The first value has four decimals and the last only three, so harvest does not bring the
    // values to one format.
    EXPECT_EQ(lines.first(), QStringLiteral("462.5625"));
    EXPECT_EQ(lines.last(), QStringLiteral("162.550"));
    // A missing list ends with exit code 1.
    EXPECT_EQ(run({QStringLiteral("harvest"), path(QStringLiteral("none.txt"))}).exitCode, 1);
}

TEST_F(CliExchange, ImportCopiesBanksAndAsksBeforeOverriding)
{
    // Source bank index 4 (CLI bank 5) gets channel 1; the target's bank index 6 (CLI bank 7) gets
    // channel 9, so it is not empty.
    MemoryImage source = sample();
    source.at(4, 1, Frequency) = QStringLiteral("0460.1000");
    source.at(4, 1, Tag) = QStringLiteral("From five");
    const QString src = writeMem(source, QStringLiteral("src.mem"));
    MemoryImage target = sample();
    target.at(6, 9, Frequency) = QStringLiteral("0151.0000");
    const QString in = writeMem(target, QStringLiteral("in.mem"));
    const QString out = path(QStringLiteral("out.mem"));

    // Bank 7 holds data: without --yes the question, a non-zero exit and no OUT.
    CliRun r = run({QStringLiteral("import"), QStringLiteral("--mem"), src, QStringLiteral("--from"), QStringLiteral("5"),
                 QStringLiteral("--to"), QStringLiteral("7"), in, out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("Bank is not empty!\nDo you want to override the data in this bank?"));
    EXPECT_FALSE(QFile::exists(out));

    // With --yes the same copy proceeds and OUT is written.
    r = run({QStringLiteral("import"), QStringLiteral("--mem"), src, QStringLiteral("--from"), QStringLiteral("5"),
             QStringLiteral("--to"), QStringLiteral("7"), QStringLiteral("--yes"), in, out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    MemoryImage result;
    ASSERT_EQ(readMemFile(result, out).status, MemReadResult::Ok);
    // CLI bank 7 is index 6: its channel 1 now holds channel 1 of the source's index 4.
    EXPECT_EQ(result.at(6, 1, Tag), QStringLiteral("From five"));
    // The whole bank is replaced, not merged: channel 9 takes the source's cleared "0" and loses
    // the target's 0151.0000.
    EXPECT_EQ(result.at(6, 9, Frequency), QStringLiteral("0"));
    // Banks outside the copy keep the target's data.
    EXPECT_EQ(result.at(1, 5, Tag), QStringLiteral("Fire;North"));

    // Trunk IDs of bank 4 into the empty ID lists of bank 1 (whose channels are empty).
    r = run({QStringLiteral("import"), QStringLiteral("--ids"), src, QStringLiteral("--from"), QStringLiteral("4"),
             QStringLiteral("--to"), QStringLiteral("1"), in, out});
    // in.mem is the input again, so this OUT is rewritten from the target alone, without the bank
    // copy made above.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(readMemFile(result, out).status, MemReadResult::Ok);
    // Slot 20 of the source's index 3 lands in slot 20 of index 0.
    EXPECT_EQ(result.idEntries[0][20][0], QStringLiteral("4711"));
    // A letter as target bank is refused for an ID import with exit code 2, while the ICF runs
    // below do pass a letter to --from.
    EXPECT_EQ(run({QStringLiteral("import"), QStringLiteral("--ids"), src, QStringLiteral("--from"), QStringLiteral("4"),
                   QStringLiteral("--to"), QStringLiteral("D"), in, out})
                  .exitCode,
              2);

    // A newer MEM version and the foreign ICF files are refused with the dialog's message.
    QByteArray bytes;
    ASSERT_TRUE(readFileBytes(src, bytes));
    // Only the version text in the header changes, so the refusal can come from the version alone.
    bytes.replace("KORVEL MEM V1.02", "KORVEL MEM V2.00");
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("newer.mem")), bytes).ok);
    // OUT still exists from the ID import. Removing it lets the existence checks below show that
    // no refused import writes one.
    QFile::remove(out);
    r = run({QStringLiteral("import"), QStringLiteral("--mem"), path(QStringLiteral("newer.mem")), QStringLiteral("--all"),
             in, out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("File is not compatible."));
    EXPECT_FALSE(QFile::exists(out));
    // Each ICF fixture that is present is refused with exit code 1 and the same message; absent
    // ones are passed over without failing.
    for (const char *name : {"IC-2820H_iu2frl_Sample.icf", "IC-R6_default_usa.icf", "model36200001_simonwex_RR.icf"}) {
        const QString icf = fixturePath(QStringLiteral("icf/") + QLatin1String(name));
        if (icf.isEmpty())
            continue;
        r = run({QStringLiteral("import"), QStringLiteral("--icf"), icf, QStringLiteral("--from"), QStringLiteral("A"),
                 QStringLiteral("--to"), QStringLiteral("1"), in, out});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_EQ(r.err.trimmed(), QStringLiteral("Not a valid file!")) << name;
        EXPECT_FALSE(QFile::exists(out)) << name;
    }
}

} // namespace
