// korvel-cli as a user meets it: read/send help, send's confirmation (a pipe is refused, a
// terminal is asked), a port that does not open, progress on a terminal only, and the summary
// line every transfer ends with; the verdict of a verified send.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include "support/clirun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::test {
namespace {

class CliHabits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(korvelCliBinary()))
            GTEST_SKIP() << "korvel-cli is not built";
        QDir().mkpath(dir.filePath("home"));
        QDir().mkpath(dir.filePath("config"));
        MemoryImage m;
        for (int c = 1; c <= 3; ++c) {
            m.at(0, c, Frequency) = QStringLiteral("0155.%1000").arg(c);
            m.at(0, c, Tag) = QStringLiteral("Ch %1").arg(c);
        }
        Settings s;
        ASSERT_TRUE(writeMemFile(m, s, in()).ok);
    }
    QString in() const { return dir.filePath("in.mem"); }
    CliRun run(const QStringList &args)
    {
        return runKorvelCli(dir.filePath("home"), dir.filePath("config"), args, 60000);
    }
    // Runs korvel-cli with standard input and standard error on a pseudo-terminal, typing
    // answer when it asks; returns the exit status and what the terminal showed.
    int runOnTerminal(const QStringList &args, const QByteArray &answer, QByteArray *shown)
    {
        QList<QByteArray> argv{korvelCliBinary().toLocal8Bit(), "--home", dir.filePath("home").toLocal8Bit(),
                               "--user-config", dir.filePath("config").toLocal8Bit()};
        for (const QString &a : args)
            argv << a.toLocal8Bit();
        std::vector<char *> raw;
        for (QByteArray &a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            execv(raw[0], raw.data());
            _exit(127);
        }
        if (pid < 0)
            return -1;
        bool answered = false;
        QElapsedTimer clock;
        clock.start();
        int status = -1;
        while (clock.elapsed() < 60000) {
            char buf[512];
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(master, &fds);
            timeval tv{0, 50000};
            if (select(master + 1, &fds, nullptr, nullptr, &tv) > 0) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0)
                    shown->append(buf, n);
            }
            if (!answered && shown->contains("[y/N]")) {
                answered = true;
                if (write(master, answer.constData(), size_t(answer.size())) < 0)
                    break;
            }
            int st = 0;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                break;
            }
        }
        // What was still in the terminal when the program ended.
        for (;;) {
            char buf[512];
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(master, &fds);
            timeval tv{0, 20000};
            if (select(master + 1, &fds, nullptr, nullptr, &tv) <= 0)
                break;
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            shown->append(buf, n);
        }
        close(master);
        return status;
    }
    QTemporaryDir dir;
};

TEST_F(CliHabits, HelpRefusalsAndAPortThatDoesNotOpen)
{
    struct Case
    {
        const char *name;
        QStringList args;
        int exitCode;
        const char *outStart; // standard output begins with this
        QString err;          // standard error exactly (empty: nothing)
    };
    const QString out = dir.filePath("out.mem");
    const Case cases[] = {
        {"read help", {"read", "--help"}, 0, "usage: korvel-cli read --port DEV", {}},
        {"send help", {"send", "-h"}, 0, "usage: korvel-cli send --port DEV", {}},
        {"send in a pipe without --yes",
         {"send", "--port", "demo:BC796D", "--range", "1", "3", in()},
         2,
         "",
         "korvel-cli send: not sent; add --yes to send without a terminal to confirm\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (*c.outStart)
            EXPECT_TRUE(r.out.startsWith(QLatin1String(c.outStart))) << r.out.toStdString();
        else
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_TRUE(run({"send", "--help"}).out.contains("--yes"));

    // A device that is not there: one line that names it, for either direction.
    for (const QString &command : {QStringLiteral("read"), QStringLiteral("send")}) {
        SCOPED_TRACE(command.toStdString());
        QStringList args{command, "--port", "/dev/korvel-no-such-port", "--range", "1", "3"};
        args << (command == "read" ? QStringList{out} : QStringList{"--yes", in()});
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith("Cannot open /dev/korvel-no-such-port")) << r.err.toStdString();
    }
}

// In a pipe no progress line, one summary line at the end; a verified send names its verdict.
TEST_F(CliHabits, TransfersEndWithOneSummaryLine)
{
    const CliRun send =
        run({"send", "--port", "demo:BC796D", "--delay", "25", "--range", "1", "3", "--verify", "--yes", in()});
    ASSERT_EQ(send.exitCode, 0) << send.err.toStdString();
    EXPECT_FALSE(send.err.contains('\r'));
    QStringList lines = send.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << send.err.toStdString();
    EXPECT_EQ(lines[lines.size() - 2], "Verified: 3 channels match");
    EXPECT_TRUE(QRegularExpression("^send: 3 channels done, 0 failed, \\d+ s$").match(lines.last()).hasMatch())
        << lines.last().toStdString();

    const CliRun read =
        run({"read", "--port", "demo:BC796D", "--delay", "25", "--range", "1", "2", dir.filePath("out.mem")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    lines = read.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << read.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^read: 2 channels done, 0 failed, \\d+ s$").match(lines[0]).hasMatch())
        << lines[0].toStdString();
}

// At a terminal send asks and waits: "n" sends nothing, "y" sends with a progress line that
// is rewritten in place.
TEST_F(CliHabits, SendAsksOnATerminal)
{
    const QStringList args{"send", "--port", "demo:BC796D", "--delay", "25", "--range", "1", "3", in()};
    QByteArray shown;
    EXPECT_EQ(runOnTerminal(args, "n\n", &shown), 1) << shown.constData();
    EXPECT_TRUE(shown.contains("Send " + in().toLocal8Bit() + " to the scanner on demo:BC796D? [y/N]"))
        << shown.constData();
    EXPECT_FALSE(shown.contains("channels done"));

    shown.clear();
    EXPECT_EQ(runOnTerminal(args, "y\n", &shown), 0) << shown.constData();
    EXPECT_TRUE(shown.contains("\rchannel 1 of 3")) << shown.constData();
    EXPECT_TRUE(shown.contains("\rchannel 3 of 3")) << shown.constData();
    EXPECT_TRUE(QRegularExpression("send: 3 channels done, 0 failed, \\d+ s").match(QString::fromLocal8Bit(shown)).hasMatch())
        << shown.constData();
}

} // namespace
} // namespace korvel::test
