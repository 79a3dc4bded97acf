#pragma once
// korvel-cli subcommands that talk to a scanner, running the transfer dialog's own jobs
// without a window:
//
//   korvel-cli read --port DEV [--baud N] [--delay MS] [--fast] (--all | --bank N | --range FIRST LAST)
//                   [--data LIST] ([--merge FILE] OUT.mem | --into-record)
//   korvel-cli send --port DEV [--baud N] [--delay MS] [--fast] (--all | --bank N | --range FIRST LAST
//                   | --changed) [--data LIST] [--yes] [--verify] IN.mem
//
// --data LIST is a comma list of channels (the default), ids, trunk and search: the transfer
// dialog's data boxes. ids and trunk need --all or --bank N.
// search alone needs no range option: the search banks go whole.
// DEV is a serial device or "demo:<model>". --bank counts from 1. --merge starts from FILE's
// image as "Merge Data" does; --yes answers the confirmations (without it they are declined);
// --verify reads the channels back after sending and compares them.
//
// --fast sends the next command as soon as the reply is in (the reply-paced link); a late reply
// puts the rest of the transfer back on the normal pacing and the report says so.
//
// Every transfer keeps the record of what the scanner holds (scanners/<MODEL>.mem in the
// program folder). send --changed sends only what differs from that record (exit 1 when
// there is no record of the model); read --into-record reads into the record alone and
// writes no document (exit 1 when the read cannot start a record).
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
