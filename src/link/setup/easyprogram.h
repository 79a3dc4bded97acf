#pragma once
// Easy program (dialog easyprog): chosen channel settings sent straight to the scanner for a
// range of channels, without touching the memory image.
//
// Wire sequences (every command + CR LF; "delay" = the communication delay, delay1 ms, at
// least 25 ms):
//   opening   flush, 0.1 s, "KEY01", 0.1 s, "KEY01", 0.1 s, "IDF", 0.1 s, "CDF", 0.1 s,
//             "QUF", 0.1 s, flush
//   channel   "MA"+nnn (1000 as "000"), delay, then for each ticked box with a selection, in
//             this order, the command and a delay:
//               Trunk      "KEY13H" for "On" (no delay after it); "Off" sends nothing
//               Delay      "DLF" "DLN +1" "DLN +2" "DLN +4" "DLN +-" "DLN -2" "DLN -5" "DLN -10"
//               Record     "ARF" / "ARN"
//               Beep AL    "BAF C "+nnn / "BAN C "+nnn
//               Lock Out   "LOF" / "LON"
//               Attenuator "ATF" / "ATN"
// Replies are not read.

#include "link/port/scannerline.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace korvel {

struct Settings;

namespace easyprogram {

enum Box { Trunk, Delay, Record, Beep, LockOut, Attenuator, BoxCount };

struct BoxInfo
{
    QString label;    // "Trunk:"
    QStringList list; // the value list
};
const BoxInfo &boxInfo(Box box);

// For each box: ticked, and the chosen list position (-1 = no selection).
struct Choices
{
    std::array<bool, BoxCount> ticked{};
    std::array<int, BoxCount> position{-1, -1, -1, -1, -1, -1};
};

struct Range
{
    int start = 1;
    int end = 100;
};
Range allBanks();                 // 1..1000
Range singleBank(int bankIndex);  // bank 0..9: bank*100+1 .. +100
// Start does nothing when either end is below 1 or above 1000, or start > end.
bool validRange(const Range &range);

// The commands after "MA" for channel n, in order; "KEY13H" is the one without a delay after
// it.
QStringList channelCommands(int channel, const Choices &choices);

class Sequences
{
public:
    Sequences(ScannerLine &line, const Settings &settings);
    void opening();
    // Sends the range; progress(n) before each channel. Returns false when the range is invalid
    // or STOP ended it.
    bool start(const Range &range, const Choices &choices, const std::function<void(int)> &progress = {});

private:
    ScannerLine &m_line;
    double m_delay;
};

} // namespace easyprogram
} // namespace korvel
