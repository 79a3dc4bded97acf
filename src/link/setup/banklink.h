#pragma once
// The scanner side of the bank tag and priority channel dialogs.
//
// Wire sequences (every command + CR LF; "delay" = the communication delay, delay1 ms, at
// least 25 ms):
//   bank tags, opening   flush, "KEY01", delay, "KEY01", delay, "IDF", delay, "CDF", delay,
//                        "QUF", delay, flush
//   "Update scanner now" "TA B "+b+" "+tag for banks A..J, each + delay; replies not read
//   priority, opening    flush, "KEY07" (family 0) / "KEY09" (family 1), 0.1 s, "KEY07", 0.1 s,
//                        "IDF", 0.1 s, "CDF", 0.1 s, "QUF", 0.1 s, flush
//   priority "Read"      for banks A..J: "PC "+b, 0.1 s, read; a text that begins with
//                        "PC "+b gives its characters 5 to 7 (1-based) to the bank's box
//   priority "Send"      "PC "+b+the box text (at least three digits: PC A005), each + 0.2 s;
//                        replies not read

#include "link/port/scannerline.h"

#include <QString>
#include <array>
#include <optional>

namespace korvel {

struct Settings;

namespace banklink {

double communicationDelay(const Settings &settings); // seconds

void bankTagsOpening(ScannerLine &line, double delay);
// Tags of banks 0..9 as stored (an empty tag already " ").
void updateBankTags(ScannerLine &line, const std::array<QString, 10> &tags, double delay);

void priorityOpening(ScannerLine &line, int family);
// The box text of a "PC" reply for bank b, nullopt when the reply is not that bank's.
std::optional<QString> priorityFromReply(const QByteArray &reply, int bank);
// Boxes of banks 0..9: changed where the scanner answered.
void readPriorities(ScannerLine &line, std::array<QString, 10> &boxes);
void sendPriorities(ScannerLine &line, const std::array<QString, 10> &boxes);

} // namespace banklink
} // namespace korvel
