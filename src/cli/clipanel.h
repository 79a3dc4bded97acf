#pragma once
// korvel-cli monitor: the control panel's poller without a window.
//
//   korvel-cli monitor --port DEV [--seconds N] [--baud N] [--log FILE] [--mem FILE]
//
// Prints one line for every change of what the panel would show:
//   time | mode text | frequency (or SCANNING) | CH channel | BANK n | BUSY or - |
//   SIG signal | modulation | tone, DCS code or talk-group ID | tag
// The tag is the channel tag the display shows; for a talk-group ID, its tag in the bank's ID
// list of the --mem image (looked up as the panel does, in the ID search modes); for a channel
// whose tag the display does not show, the --mem image's tag of that channel.
// Ends after N seconds or on Ctrl+C with exit status 0. A scanner that stops answering ends
// with the panel's own message on standard error and exit status 1; so does one that never
// answered at all ("No answer from the scanner on DEV."). Each message is printed once.

#include <QStringList>

#include <cstdio>

namespace korvel {

class MemoryImage;
class Session;
struct PanelState;

int runMonitorCommand(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
// The monitor's line for a state, without the time; image (may be null) gives channel tags.
QString monitorLine(const PanelState &state, const MemoryImage *image = nullptr);

} // namespace korvel
