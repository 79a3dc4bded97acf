#pragma once
// The scanner's remote command set: every command line the program sends and how every
// reply is read. Replies are never parsed by a grammar: a fixed marker is found with a
// substring search and characters are taken at fixed offsets from the marker's first
// character. Offsets below are 0-based from the start of the marker.
//
// Notation: b = bank letter A..J (bank index 0..9), nnn = channel 1..999 with three digits,
// channel 1000 written "000" in every channel command; f8 = the frequency NNNN.NNNN written
// as its 8 digits without the point. Every command goes out followed by CR LF; every reply
// ends with CR.
//
// Identification and wake-up
//   "SI"                 -> model text; detection looks for "UBC3300", "BC250D", "BC785D",
//                           "BC796D", "BC296D" anywhere in it (detectModel below).
//   "VR"                 -> version text, stored raw in version.ini with the SI reply.
//   "IDF" "CDF" "QUF"    -> not read (input flushed); part of the wake-up sequence.
//   "KEY07" / "KEY09"    -> leave menus (family 0 / family 1); not read.
//
// Channel (the channel last selected with "MA" or "PM")
//   "MA"+nnn             -> record line holding "C"+nnn (the channel marker, "C000" for 1000),
//                           " F" + 8 digits (frequency = 4 chars after " F", ".", next 4), and
//                           the flag markers " T" " D" " L" " A" " R" " N", each followed by
//                           "F" (field "0") or "N" (field "1"): " T"/" N" -> trunk (the later
//                           marker in the line wins), " D" -> record, " L" -> lockout,
//                           " A" -> attenuator, " R" -> record (family 1) / auxFlag (family 0).
//                           Frequency 0000.0000 marks an empty channel.
//   "PM"+nnn+("T"|" ")+f8 write frequency and trunk flag; "PM"+nnn+" 00000000" clears.
//   "RM"                 -> 2 chars at +3 of "RM ": FM 0, WF 1, AM 2, NF 3.
//                           write "RM FM" "RM WFM" "RM AM" "RM NFM" (codes 0..3)
//   "DL"                 -> char at +2 of "DL": "F" = 0; otherwise the two chars one position
//                           further (+3; a blank there is skipped, "DLN +1"): "+1" 1, "+2" 2,
//                           "+4" 3, "+-" 4, "-2" 5, "-5" 6, "-1" 7.
//                           write "DLF" "DLN +1" "DLN +2" "DLN +4" "DLN +-" "DLN -2" "DLN -5"
//                           "DLN -10" (codes 0..7)
//   "BA C "+nnn          -> char at +2 of "BA": "F" 0, "N" 1.  write "BAN C "+nnn / "BAF C "+nnn
//   "ST"                 -> 2 chars at +3 of "ST": "5K" 0, "7." 1, "12" 3, "25" 4, "50" 5,
//                           "6." 8, "20" 9, "AU" 7; a reply containing "10K" gives 2 and one
//                           containing "100K" gives 6 (tried in the order 5K 7. 10K 12 25 50
//                           100K 6. 20, the last match wins).
//                           write "ST 5K" "ST 7.5K" "ST 10K" "ST 12.5K" "ST 25K" "ST 50K"
//                           "ST 100K" "ST AUTO" "ST 6.25K" "ST 20K" (codes 0..9)
//   "TA C "+nnn          -> text after "TA C "+nnn+" " up to the char before the final CR;
//                           every '"' becomes a blank.   write "TA C "+nnn+" "+tag
//   "CS"                 -> the 4 chars after "CS" (line end characters and blanks dropped):
//                           three-digit code, optionally followed by "L".
//                           write "CS"+3 digits below 150, "CS"+(value-149, 3 digits)+"L" from 150
//   "LON"/"LOF", "ATN"/"ATF", "ARN"/"ARF"  write lockout, attenuator, record; replies not read.
//
// Bank
//   "TA B "+b            -> "TA B "+b+" "+name up to CR, at most 16 chars, trailing blanks cut.
//                           write "TA B "+b+" "+name
//   "TB "+b              -> "TB "+b+" "+type text (up to CR, at most 16, trailing blanks cut),
//                           coded by prefix (trunkTypeFromText).
//                           write "TR "+b+" "+digit (trunkTypeCommand)
//   "PC "+b              -> chars 5..7 (1-based) of the reply: the priority channel number.
//                           write "PC "+b+number (no leading zeros)
//   "SB "+letters        write: banks marked for scanning.   "CB "+letters: for searching.

#include "core/values.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace korvel {

class MemoryImage;

namespace cmd {

// ---- notation
QChar bankLetter(int bank);                 // 0..9 -> 'A'..'J' (10 -> 'K', used by polls)
QString channelDigits(int absoluteChannel); // 5 -> "005", 1000 -> "000"
// The 8 digits of a NNNN.NNNN frequency, or an empty text when it does not give exactly 8.
QString frequencyDigits(const QString &frequency);

// ---- identification
inline QString modelQuery()
{
    return QStringLiteral("SI");
}
inline QString versionQuery()
{
    return QStringLiteral("VR");
}
QString leaveMenuKey(int family);       // "KEY07" / "KEY09"
QStringList wakeUpSequence(int family); // leave key, MA001, IDF, CDF, QUF, MA001

struct ModelDetection
{
    bool detected = false;
    ModelFlags flags;
};
// Applies the detection rules to the text read after "SI" twice; flags not named by the
// text keep the values of current.
ModelDetection detectModel(const QByteArray &reply, const ModelFlags &current);
// The family rule applied to the version.ini text when the transfer dialog opens.
int familyFromVersionText(const QByteArray &text, int currentFamily);

enum class DetectPurpose { Read, Send, DeleteBank };
QString noScannerMessage(DetectPurpose purpose);
// The same message with a second line naming the device and speed that were tried
// ("Tried /dev/ttyUSB0 at 9600 baud."), so the user sees what to check in the set-up.
QString noScannerMessage(DetectPurpose purpose, const QString &device, int baud);
// A message followed by that second line.
QString withTriedLine(const QString &message, const QString &device, int baud);
QString portBusyDuringQueryMessage();

// ---- channel commands
QString selectChannel(int absoluteChannel); // "MA"+nnn
QString writeChannel(int absoluteChannel, bool trunk, const QString &f8);
QString clearChannel(int absoluteChannel); // "PM"+nnn+" 00000000"
inline QString modeQuery()
{
    return QStringLiteral("RM");
}
inline QString delayQuery()
{
    return QStringLiteral("DL");
}
QString beepQuery(int absoluteChannel); // "BA C "+nnn
inline QString stepQuery()
{
    return QStringLiteral("ST");
}
QString tagQuery(int absoluteChannel); // "TA C "+nnn
inline QString plDplQuery()
{
    return QStringLiteral("CS");
}

// Write forms from the field texts; an empty text means the field holds no known code and
// nothing is sent for it.
QString stepCommand(const QString &code);
QString lockoutCommand(const QString &flag);
QString attenuatorCommand(const QString &flag);
QString recordCommand(const QString &flag);
QString delayCommand(const QString &code);
QString beepCommand(int absoluteChannel, const QString &flag);
QString tagCommand(int absoluteChannel, const QString &tag);
QString modeCommand(const QString &code);
QString plDplCommand(const QString &code);

// ---- reply parsers (std::nullopt when the marker is missing: the field stays as it was)
struct FieldValue
{
    int field;
    QString value;
};
struct ChannelLine
{
    QString frequency;             // NNNN.NNNN
    std::vector<FieldValue> flags; // in the order the markers appear in the line
    bool empty() const;
};
std::optional<ChannelLine> parseChannelLine(const QByteArray &reply, int absoluteChannel, int family);
std::optional<QString> parseMode(const QByteArray &reply);
std::optional<QString> parseDelay(const QByteArray &reply);
std::optional<QString> parseBeep(const QByteArray &reply);
std::optional<QString> parseStep(const QByteArray &reply);
std::optional<QString> parseTag(const QByteArray &reply, int absoluteChannel);
std::optional<QString> parsePlDpl(const QByteArray &reply);

// ---- which reply answers which request
// A reply line belongs to its request when it starts with the request's marker (leading LF
// and blanks aside) and names the same channel where the reply names one; a write is answered
// with "OK" or "ERR", a "PM" with the channel's record line or "ERR". Anything else (the late
// reply of an earlier request, a garbled line) is not the answer and is discarded.
enum class ReplyKind { ChannelLine, Mode, Delay, Beep, Step, Tag, PlDpl, ChannelWrite, FieldWrite };
bool replyBelongs(const QByteArray &line, ReplyKind kind, int absoluteChannel);
bool isRefusal(const QByteArray &line); // "ERR"
// The lines of a reply text (split at CR, LF and blanks in front of each line dropped, empty
// lines left out).
QList<QByteArray> replyLines(const QByteArray &text);

// ---- bank commands
QString bankNameQuery(int bank); // "TA B "+b
QString bankNameCommand(int bank, const QString &name);
QString trunkTypeQuery(int bank);                              // "TB "+b
QString priorityQuery(int bank);                               // "PC "+b
QString priorityCommand(int bank, int channel);                // "PC "+b+number
QString scanBanksCommand(const std::array<int, 10> &active);   // "SB ACE", "" when none
QString searchBanksCommand(const std::array<int, 10> &active); // "CB ...", "" when none
// "TR "+b+" "+digit for the codes 1, 2, 3, 6, 7, 8, 9; empty for the others.
QString trunkTypeCommand(int bank, const QString &code);

// Bank name from accumulated poll replies: nullopt when the marker is missing; an empty
// name becomes "_" and every "," becomes ";".
std::optional<QString> parseBankName(const QByteArray &buffer, int bank);
// Trunk type code from accumulated poll replies ("0" for an empty text, unmatched texts as
// they are), nullopt when the marker is missing.
std::optional<QString> parseTrunkType(const QByteArray &buffer, int bank);
QString trunkTypeFromText(const QString &text);
// Priority channel from a "PC" reply (characters 5..7), nullopt when the reply is empty.
std::optional<int> parsePriority(const QByteArray &reply);
// Whether a reply line is the answer to "PC "+b.
bool priorityReplyBelongs(const QByteArray &line, int bank);

} // namespace cmd
} // namespace korvel
