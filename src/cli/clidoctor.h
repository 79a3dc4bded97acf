#pragma once
// korvel-cli doctor [--port DEV]
//
// Why does the scanner not answer: the ports the system lists, then for DEV (or each listed
// port and the configured one) whether it exists, may be opened and is free, what answers "SI"
// at each speed, and whether the scanner found agrees with com250.ini and the model setting.
// One line per check on standard output, "OK      ..." or "PROBLEM ..." with what to do.
// Exit 0 when a scanner answered, 1 when none did, 2 on a usage error.

#include <QStringList>
#include <cstdio>

namespace korvel {

class Session;

int cliDoctor(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
