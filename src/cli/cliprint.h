#pragma once
// korvel-cli print: renders a listing of a MEM file to a PDF without a window.
//
//   korvel-cli print IN.mem OUT.pdf (--bank N | --all | --ids N | --search)
//                    [--font FAMILY] [--size PT]
//
// --bank N prints the channel listing of bank N (1..10, 11 the dummy bank) as "Active Bank"
// does, --all every bank as "All Memory Banks", --ids N the ID lists of bank N (1..10),
// --search the search ranges. The font defaults to the print dialog's (Arial 8.25 pt).
// Exit status 0 when the PDF was written, 1 when the MEM file or the PDF failed, 2 for a
// usage error.

#include <QStringList>

#include <cstdio>

namespace korvel {

class Session;

int cliPrintListing(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
