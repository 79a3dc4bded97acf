// korvel-cli rr-import against the loopback service: the same bank as the in-process import,
// the overwrite question, and the password never taken from the command line.

#include "onlinedbfixture.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/values.h"
#include "onlinedb/rrimport.h"

#include <QDir>
#include <QDirIterator>
#include "support/clirun.h"

#include <QProcess>

using namespace korvel;
using namespace korvel::test;

namespace {

} // namespace

class CliRrImport : public OnlineDbTest
{
protected:
    // Runs the CLI as a child process with every per-user location redirected into the test's
    // temporary directory. Nothing is read from or written to the real home, config or data
    // folders. Returns exit code, stdout and stderr.
    CliRun run(const QStringList &args, bool withPassword = true)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdgdata")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("xdgconfig")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        // Dropping the session bus address stops the child from reaching a desktop service outside
        // the sandbox.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The variable is removed first, so a value inherited from the developer's shell never
        // leaks in. It is set again only when withPassword is true, so the no-password case really
        // has none.
        env.remove(QStringLiteral("KORVEL_RR_PASSWORD"));
        if (withPassword)
            env.insert(QStringLiteral("KORVEL_RR_PASSWORD"), QString::fromLatin1(TestPassword));
        p.setProcessEnvironment(env);
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        // The XDG base-directory spec requires the runtime directory to be accessible only by its
        // owner, so it is created with owner-only permissions.
        QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // These options come before the caller's arguments so that every run uses the same program
        // home and user config under the temporary directory.
        const QStringList common{QStringLiteral("--home"), dir.filePath(QStringLiteral("prog")), QStringLiteral("--user-config"),
                                 dir.filePath(QStringLiteral("cfg"))};
        p.start(korvelCliBinary(), common + args);
        EXPECT_TRUE(p.waitForStarted());
        // The service answers from this process's event loop: wait without blocking it.
        EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 120000));
        CliRun r;
        // A crash is reported as -1, so it can never pass for a real exit code such as 0, 1 or 2.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    QString writeInput(const MemoryImage &image)
    {
        const QString path = dir.filePath(QStringLiteral("in.mem"));
        // EXPECT rather than ASSERT, because this helper returns a value and gtest's fatal
        // assertions only work in void functions.
        EXPECT_TRUE(writeMemFile(image, Settings(), path).ok);
        return path;
    }

    QStringList importArgs(const QString &in, const QString &out, const QStringList &extra = {})
    {
        // The input and output MEM paths always come last, after any extra options.
        return QStringList{QStringLiteral("rr-import"), QStringLiteral("--endpoint"), fake.endpoint(),
                           QStringLiteral("--user"), QStringLiteral("user")}
               + extra + QStringList{in, out};
    }
};

TEST_F(CliRrImport, BuildsTheSameBankAsTheImporter)
{
    MemoryImage start;
    start.at(0, 1, Frequency) = QStringLiteral("0162.5500");
    start.at(0, 1, Tag) = QStringLiteral("WX");
    const QString in = writeInput(start);
    const QString outPath = dir.filePath(QStringLiteral("out.mem"));
    const CliRun r = run(importArgs(in, outPath, {QStringLiteral("--system"), QStringLiteral("220"),
                                                 QStringLiteral("--bank"), QStringLiteral("3")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Imported Hillsborough County (EDACS) into bank 3: 15 channels, 100 IDs\n"));

    MemoryImage fromCli;
    ASSERT_EQ(readMemFile(fromCli, outPath).status, MemReadResult::Ok);
    // The reference bank is built from the same input by the in-process importer, with default
    // options and an overwrite check that always agrees.
    MemoryImage expected;
    readMemFile(expected, in);
    RrImporter importer(service, &prompter);
    bool done = false;
    importer.run(RrImporter::Source::System, 220, expected, 2, ImportOptions(), [] { return true; },
                 [&](const RrImporter::Outcome &) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_EQ(fromCli.trunkType[2], QStringLiteral("6"));
    EXPECT_EQ(fromCli.trunkType[2], expected.trunkType[2]);
    EXPECT_EQ(fromCli.bankTags[2], expected.bankTags[2]);
    int channels = 0;
    // Channels are numbered 1 to 100 per bank. Empty and filled slots must match exactly, and
    // every filled one must carry the trunk flag.
    for (int c = 1; c <= 100; ++c) {
        EXPECT_EQ(fromCli.isEmptyChannel(2, c), expected.isEmptyChannel(2, c)) << c;
        if (expected.isEmptyChannel(2, c))
            continue;
        ++channels;
        EXPECT_DOUBLE_EQ(parseNumber(fromCli.at(2, c, Frequency)), parseNumber(expected.at(2, c, Frequency))) << c;
        EXPECT_EQ(fromCli.at(2, c, Trunk), QStringLiteral("1")) << c;
    }
    EXPECT_EQ(channels, 15);
    // Each bank has 100 ID entries with two fields each, compared one by one.
    for (int e = 0; e < 100; ++e) {
        EXPECT_EQ(fromCli.idEntries[2][e][0], expected.idEntries[2][e][0]) << e;
        EXPECT_EQ(fromCli.idEntries[2][e][1], expected.idEntries[2][e][1]) << e;
    }
    // Bank 0 was not the target, so its channel must come through the import unchanged.
    EXPECT_EQ(fromCli.at(0, 1, Tag), QStringLiteral("WX"));
    // The CLI downloaded the description into its own cache, not next to the MEM files.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("xdgdata/vandrelsoap/KORVEL/RR_Soap.wsdl"))));
}

TEST_F(CliRrImport, OverwriteQuestionAndPasswordRules)
{
    MemoryImage start;
    // Bank 5 on the command line is index 4, so filling one channel there makes the target bank
    // non-empty.
    start.at(4, 7, Frequency) = QStringLiteral("0453.0000");
    const QString in = writeInput(start);
    const QString outPath = dir.filePath(QStringLiteral("out.mem"));
    const QStringList target{QStringLiteral("--county"), QStringLiteral("841"), QStringLiteral("--bank"), QStringLiteral("5")};

    CliRun r = run(importArgs(in, outPath, target));
    // Without --yes the CLI refuses with exit code 1 and must not create the output file at all.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bank 5 already holds data. Not importing without --yes.")));
    EXPECT_FALSE(QFile::exists(outPath));

    r = run(importArgs(in, outPath, target + QStringList{QStringLiteral("--yes")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    MemoryImage result;
    ASSERT_EQ(readMemFile(result, outPath).status, MemReadResult::Ok);
    // With --yes the import goes ahead, but an occupied channel keeps its old value.
    EXPECT_EQ(result.at(4, 7, Frequency), QStringLiteral("0453.0000")); // occupied: skipped
    EXPECT_EQ(result.bankTags[4], QStringLiteral("Linn"));

    // Never a password on the command line; without one the import stops.
    r = run(importArgs(in, outPath, target + QStringList{QStringLiteral("--password"), QStringLiteral("x")}));
    // A --password option is refused as a usage error with exit code 2. Leaving out both --county
    // and --system gives the same code.
    EXPECT_EQ(r.exitCode, 2);
    r = run(importArgs(in, outPath, {QStringLiteral("--bank"), QStringLiteral("5")}));
    EXPECT_EQ(r.exitCode, 2);
    // With no password in the environment the CLI exits with 1 and says so, rather than asking for
    // one.
    r = run(importArgs(in, outPath, target), false);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No password for user")));

    // No file the runs left behind holds the password.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    // Every file under the temporary directory is scanned: the output MEM files, caches and config
    // the runs created.
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(QByteArray(TestPassword))) << it.filePath().toStdString();
    }
}
