// The command-line conventions the three programs share: --version and --help on standard
// output with status 0, a bad option as one line on standard error with status 2, and the
// window program answering all three without a display.

#include "installfixtures.h"
#include "korvel/version.h"

#include <gtest/gtest.h>

using namespace korvel::test;

namespace {

// No display of any kind: the window program must not need one to read its command line.
QProcessEnvironment withoutDisplay()
{
    // The display variables are removed so that no windowing platform can be picked. KORVEL_HOME
    // points at a folder that does not exist, so the answers cannot come from an existing home
    // folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("KORVEL_HOME"), QStringLiteral("/nonexistent/korvel-home"));
    return env;
}

} // namespace

// Each program must print exactly its own name, a space, KORVEL_VERSION and one newline, for
// example "korvel-cli " followed by the version. Joining KORVEL_VERSION "\n" at compile time needs
// the macro to be a string literal.
TEST(CommandLine, VersionIsTheProjectVersionOnStandardOutput)
{
    for (const char *program : Programs) {
        SCOPED_TRACE(program);
        const ProgramRun r = runProgram(builtProgram(QLatin1String(program)), {QStringLiteral("--version")},
                                        withoutDisplay());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QLatin1String(program) + QLatin1Char(' ') + QStringLiteral(KORVEL_VERSION "\n"));
        EXPECT_EQ(r.err, QString());
    }
}

// Both "Usage: " and "usage: " are accepted as the first word of the help text. Every listed
// option or subcommand only has to appear somewhere in the output.
TEST(CommandLine, HelpListsTheOptionsOnStandardOutput)
{
    struct Case
    {
        const char *program;
        const char *helpOption;
        QStringList mentions; // every option the program takes
    };
    const Case cases[] = {
        {"korvel", "--help", {"--home", "--user-config", "--no-splash", "--help", "--version", "FILE.mem"}},
        {"korvel", "-h", {"--home", "--user-config", "--no-splash", "--help", "--version"}},
        {"korvel-cli", "--help", {"show", "convert", "read", "--home", "--user-config", "--model", "--set"}},
        {"korvel-scanner-sim", "--help", {"--model", "--load", "--dump", "--baud", "--demo", "--activity",
                                          "--forget-match", "--help", "--version"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.helpOption);
        const ProgramRun r = runProgram(builtProgram(QLatin1String(c.program)), {QLatin1String(c.helpOption)},
                                        withoutDisplay());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QLatin1String("Usage: ")) || r.out.startsWith(QLatin1String("usage: ")))
            << r.out.toStdString();
        for (const QString &m : c.mentions)
            EXPECT_TRUE(r.out.contains(m)) << m.toStdString();
        EXPECT_EQ(r.err, QString());
    }
}

TEST(CommandLine, ABadCommandLineIsOneLineOnStandardErrorAndStatusTwo)
{
    struct Case
    {
        const char *program;
        QStringList args;
        const char *mentions;
    };
    // The cases cover an unknown option, an unknown option after a valid one, an option missing
    // its value, a second file name and an unknown option before a subcommand. The scanner
    // simulator's text is checked only for the bare word, so its message may name the option
    // without dashes.
    const Case cases[] = {
        {"korvel", {"--bogus"}, "--bogus"},
        {"korvel", {"--no-splash", "-x"}, "-x"},
        {"korvel", {"--home"}, "--home"},
        {"korvel", {"a.mem", "b.mem"}, "b.mem"},
        {"korvel-cli", {"--bogus"}, "--bogus"},
        {"korvel-cli", {"--model", "BC250D", "--frob", "show"}, "--frob"},
        {"korvel-scanner-sim", {"--bogus"}, "bogus"},
        {"korvel-scanner-sim", {"--model"}, "model"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = runProgram(builtProgram(QLatin1String(c.program)), c.args, withoutDisplay());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, QString());
        // Exactly one newline, and it at the end, means the error is a single line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
    }
}
