#pragma once
// korvel-cli: a command-line door to the same core the program uses.
//
//   korvel-cli [options] show FILE [--bank N]
//   korvel-cli [options] convert IN OUT [--talmex]
//   korvel-cli [options] check IN OUT
//   korvel-cli [options] read ... | send ...      (see clitransfer.h)
//
// Options: --home DIR, --user-config DIR, --model BC250D|BC296D|BC785D|BC796D|UBC3300,
// --set KEY=VALUE (a setup.ini key for this run; may be repeated).

#include <QStringList>

#include <cstdio>
#include <vector>

namespace korvel {

class Session;

// One command of korvel-cli. Each feature keeps its commands in its own cli*.cpp file and
// lists them once in cliCommands() (clicommands.cpp); run() gets the arguments after the
// command name on a session whose settings are loaded, and returns the exit status.
struct CliCommand
{
    const char *name;
    const char *usage; // the usage line(s) without the program name, e.g. "show FILE [--bank N]"
    int (*run)(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
    bool needsGui = false; // draws with fonts (runs on a QGuiApplication, offscreen by default)
};
const std::vector<CliCommand> &cliCommands();
// The command a command line names, or null (options and their values are skipped).
const CliCommand *cliCommandOf(const QStringList &args);

// Exit statuses every command shares: 0 done, 1 it failed, 2 a bad command line (or, for some
// commands, a file that cannot be read).
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Helpers shared by the command files.
void cliPrint(std::FILE *f, const QString &text);
int cliUsageError(std::FILE *err, const QString &message); // prints, returns 2
// Takes "--name VALUE" or "--name=VALUE" out of args (every occurrence); false with an error
// when VALUE is missing.
bool cliTakeOption(QStringList &args, const QString &name, QStringList *values, QString *error);
bool cliTakeFlag(QStringList &args, const QString &name);

// Runs the command line (without the program name). Normal output goes to out, messages to
// err; returns the exit status (0 success, 1 a file or scanner error, 2 a usage error).
int runCli(const QStringList &args, std::FILE *out = stdout, std::FILE *err = stderr);

// The single commands, on a session that has its settings loaded.
int cliShow(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
int cliConvert(Session &session, const QStringList &args, std::FILE *err);
int cliCheck(Session &session, const QStringList &args, std::FILE *err);

} // namespace korvel
