#pragma once
// korvel-cli detect [--device PATH]... [--write]
//
// AutoDetect without a window: asks COM1..COM19, the system's other serial ports and every
// --device at every speed, and prints one line per scanner found, "DEVICE BAUD MODEL".
// Exit 0 when something was found; 1 with the "not detected" message on standard error
// otherwise. --write then writes com250.ini (and the model flags) for the last scanner found,
// as the dialog's "Ok" would.

#include <QStringList>
#include <cstdio>

namespace korvel {

class Session;

int cliDetect(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
