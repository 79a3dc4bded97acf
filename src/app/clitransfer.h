#pragma once
// korvel-cli subcommands that talk to a scanner, running the transfer dialog's own jobs
// without a window:
//
//   korvel-cli read --port DEV [--baud N] [--delay MS] (--all | --bank N | --range FIRST LAST)
//                   [--data LIST] [--merge FILE] OUT.mem
//   korvel-cli send --port DEV [--baud N] [--delay MS] (--all | --bank N | --range FIRST LAST)
//                   [--data LIST] [--yes] [--verify] IN.mem
//
// --data LIST is a comma list of channels (the default), ids, trunk and search: the transfer
// dialog's data boxes. ids and trunk need --all or --bank N.
// search alone needs no range option: the search banks go whole.
// DEV is a serial device or "demo:<model>". --bank counts from 1. --merge starts from FILE's
// image as "Merge Data" does; --yes answers the confirmations (without it they are declined);
// --verify reads the channels back after sending and compares them.
//
// Exit status: 0 everything went through; 1 nothing could be done (no scanner, a bad file, a
// declined confirmation); 2 usage; 3 the transfer ran but something failed or it was stopped.
// Messages go to standard error, with one line per failed item ("channel 205: step '1.5'
// cannot be sent") and the summary. read writes OUT.mem with everything read so far whenever
// the transfer ran at all, and says so on standard error when the result is partial.

#include <QStringList>

namespace korvel {

class Session;

int cliRead(Session &session, const QStringList &args);
int cliSend(Session &session, const QStringList &args);

} // namespace korvel
