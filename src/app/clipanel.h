#pragma once
// korvel-cli monitor: the control panel's poller without a window.
//
//   korvel-cli monitor --port DEV [--seconds N] [--baud N] [--log FILE]
//
// Prints one line for every change of what the panel would show:
//   time | mode text | frequency (or SCANNING) | CH channel | BANK n | BUSY or - |
//   SIG signal | modulation | tone, DCS code or talk-group ID | tag
// Ends after N seconds or on Ctrl+C with exit status 0. A scanner that stops answering ends
// with the panel's own message on standard error and exit status 1.

#include <QStringList>

#include <cstdio>

namespace korvel {

class Session;
struct PanelState;

int runMonitorCommand(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
// The monitor's line for a state, without the time.
QString monitorLine(const PanelState &state);

} // namespace korvel
