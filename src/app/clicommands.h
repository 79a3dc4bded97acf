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

namespace korvel {

class Session;

// Runs the command line (without the program name). Normal output goes to out, messages to
// err; returns the exit status (0 success, 1 a file or scanner error, 2 a usage error).
int runCli(const QStringList &args, std::FILE *out = stdout, std::FILE *err = stderr);

// The single commands, on a session that has its settings loaded.
int cliShow(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
int cliConvert(Session &session, const QStringList &args, std::FILE *err);
int cliCheck(Session &session, const QStringList &args, std::FILE *err);

} // namespace korvel
