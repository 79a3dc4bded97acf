#pragma once
// General scanner parameters (dialog bc780set): the system options of the scanner's menu 3,
// read from its display and set with key presses, the 15 FIPS codes, and the full memory
// reset.
//
// Wire sequences (every command + CR LF; "pause" = the delay of the current speed: delay1 at
// 19200 baud and above, delay2 at 9600, delay3 at 4800):
//   opening     flush, 0.1 s, leave key ("KEY07" family 0 / "KEY09" family 1), 0.1 s, "KEY07",
//               0.1 s, "IDF", 0.1 s, "CDF", 0.1 s, "QUF", 0.1 s, flush
//   menu read   "MA001" "KEY11" "KEY02 3" "KEY02 "+item ["KEY02 "+sub-item], each + pause;
//               flush; "LCD", 0.1 s; the 180 characters from "LCD1 [" are searched for the
//               row's option texts ("[1:ON            ][*****": the option line shown inverse);
//               leave key, pause, flush
//   menu set    "KEY07" "KEY11" "KEY02 3" "KEY02 "+item ["KEY02 "+sub-item]
//               "KEY02 "+(list position + 1), each + pause; after the last row the leave
//               key and a pause
//   FIPS read   "FP 01" .. "FP 09", "FP 10" .. "FP 15", each + 0.1 s and read: the 6 characters
//               8 positions after "FIPS" ("------" shows as "--")
//   FIPS write  "FP 01 000123" (6 digits), or "FP 01 0" to clear the slot, each + 0.1 s
//   reset       "AC" (only after the exact word RESET and Yes)

#include "link/port/scannerline.h"

#include "core/values.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace korvel {

struct Settings;
class MemoryImage;
class Prompter;

namespace generalparams {

enum Row { DimmerLight, DimmerTime, ScreenMask, KeyBeep, EnterLock, DataSkip, SqMode, ApcoCard, Clone, RowCount };

struct RowInfo
{
    QString label;      // "Dimmer Light:"
    QStringList list;   // the list entries; position + 1 is the menu option digit
    int item = 0;       // menu 3 item digit
    int subItem = 0;    // 0 = none
    QStringList shown;  // the option texts as the display shows them, in list order
    bool family0Only = false;
    bool readOnly = false; // Clone: read, never set
};
const RowInfo &rowInfo(Row row);

// The row's list position that the display text shows, or -1 when none of its texts is there.
int optionFromDisplay(Row row, const QByteArray &display);

struct Captions
{
    QString title;
    QString resetButton;
    bool dimmerRows = true; // family 0
    bool fipsEnabled = true; // not on the UBC3300
};
Captions captionsFor(const ModelFlags &flags);
// Whether a row is shown and sent for the model.
bool rowApplies(Row row, const ModelFlags &flags);

constexpr int FipsSlots = 15;
using FipsBoxes = std::array<QString, FipsSlots>;
using Positions = std::array<int, RowCount>; // -1 = no selection

// A FIPS box as stored and sent: digits written with 6 digits (123 -> "000123"); other texts
// (an empty box, "--") as they are.
QString fipsFormatted(const QString &box);
// The code of a "FP" reply, nullopt when the reply holds no "FIPS".
std::optional<QString> fipsFromReply(const QByteArray &reply);
QString fipsQuery(int slot);                      // "FP 01" .. "FP 15"
QString fipsCommand(int slot, const QString &box); // "FP 01 000123" / "FP 01 0"

// "Store": boxes formatted (also in place) and copied into fipsCodes 0..14.
void storeFips(FipsBoxes &boxes, MemoryImage &image);
FipsBoxes fipsFromImage(const MemoryImage &image);

// "WARNING: This option will clear the ENTIRE memory contents ..."
QString resetQuestion();
// The reset box's rule: true (and the question answered Yes) only for the exact word RESET.
bool confirmReset(const QString &box, Prompter &prompter);

class Sequences
{
public:
    Sequences(ScannerLine &line, const Settings &settings);

    void opening();
    // The display text after walking to the row's option list; empty when no display line
    // came.
    QByteArray menuRead(int item, int subItem);
    // "Read from scanner": rows found on the display change their position; FIPS boxes take
    // the scanner's codes. Returns the labels of the rows whose display line did not come
    // (they keep their position).
    QStringList readAll(Positions &positions, FipsBoxes &fips);
    // "Send to scanner": every row that applies and has a selection (never Clone), then the
    // FIPS codes (boxes formatted in place).
    void sendAll(const Positions &positions, FipsBoxes &fips);
    void reset();

private:
    bool pause();

    ScannerLine &m_line;
    ModelFlags m_flags;
    int m_delayMs;
};

} // namespace generalparams
} // namespace korvel
