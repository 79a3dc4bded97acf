#pragma once
// korvel-cli subcommands that talk to a scanner, running the transfer dialog's own jobs
// without a window:
//
//   korvel-cli read --port DEV [--baud N] [--delay MS] (--all | --bank N | --range FIRST LAST)
//                   [--merge FILE] OUT.mem
//   korvel-cli send --port DEV [--baud N] [--delay MS] (--all | --bank N | --range FIRST LAST)
//                   [--yes] IN.mem
//
// DEV is a serial device or "demo:<model>". --bank counts from 1. --merge starts from FILE's
// image as "Merge Data" does; --yes answers the confirmations (without it they are declined).
// Exit status 0 on success, 1 when the scanner is missing, a time-out or a refusal ended the
// transfer or a file failed, 2 for a usage error; messages go to standard error.

#include <QStringList>

namespace korvel {

class Session;

int cliRead(Session &session, const QStringList &args);
int cliSend(Session &session, const QStringList &args);

} // namespace korvel
