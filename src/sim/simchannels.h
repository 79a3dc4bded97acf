#pragma once
// SimChannels: the channel memory of the simulated scanner and its bank settings (names, trunk
// types, user band plans, priority channels, scan and search banks), and the commands that read
// and write them. The ScannerSimulator keeps the memory (SimMemory) so that its accessors read
// it directly; this module answers the commands, brings the memory to its factory state and
// carries it to and from the memory image (simimage.h). It comes first among the modules, so
// these commands are never offered to another one.
//
// Notation below: nnn = channel 001..999, channel 1000 written "000"; b = bank letter A..J;
// f8 = frequency as 8 digits without the point (0162.5500 -> 01625500); x = "N" (on) or
// "F" (off). Write commands act on the selected channel (last "MA" or "PM") unless they name
// one. A write that is accepted answers "OK"; a command of these forms that does not match
// exactly answers "ERR".
//
// Wire formats (command -> reply):
//
//   MAnnn                -> record line of channel nnn, which becomes the selected channel:
//                             "C" + nnn + " F" + f8 + " T"x + " D"x + " L"x + " A"x + " R"x + " N"x
//                           e.g. "C012 F01625500 TF DN LF AF RN NF", channel 1000 "C000 F...".
//                           T and N: trunk flag (both carry it, so whichever marker a reader
//                           takes last gives the same value). D: delay on (delay code not 0).
//                           L: lock-out. A: attenuator. R: the flag written by ARN/ARF (the
//                           record output on the BC785D family, the auxiliary flag on the
//                           BC250D family). An empty channel reads " F00000000".
//   PMnnn f8 / PMnnnTf8  -> writes frequency and trunk flag ("T" = trunk on, " " = off) and
//                           selects the channel; replies with the channel's record line as
//                           "MA" does. f8 "00000000" clears the channel (every field back to
//                           its default). A frequency outside 25.0000 .. 1300.0000 MHz: "ERR",
//                           the channel unchanged and the selection left where it was (the
//                           following field writes land on the channel selected before).
//   RM                   -> "RM FM" | "RM WFM" | "RM AM" | "RM NFM"
//   RM FM|WFM|AM|NFM     -> "OK"
//   DL                   -> "DLF" | "DLN+1" | "DLN+2" | "DLN+4" | "DLN+-" | "DLN-2" |
//                           "DLN-5" | "DLN-10"  (delay codes 0..7 of the BC785D family; the
//                           code's two characters right after "DLN").
//                           The BC250D family only knows off and on: "DLF" | "DLN+2".
//   DLF, DLN +1 .. DLN -10 -> "OK". The BC250D family takes every DLN form, and a bare
//                           "DLN", as "on" (code 2).
//   BA C nnn             -> "BAN C nnn" | "BAF C nnn"   (beep alert of channel nnn)
//   BAN C nnn, BAF C nnn -> "OK"
//   ST                   -> "ST 5K" | "ST 7.5K" | "ST 10K" | "ST 12.5K" | "ST 25K" | "ST 50K" |
//                           "ST 100K" | "ST AUTO" | "ST 6.25K" | "ST 20K"  (step codes 0..9)
//   ST <one of those>    -> "OK"; steps the model lacks get "ERR" (6.25K only on BC296D,
//                           BC796D and UBC3300; 20K only on UBC3300)
//   TA C nnn             -> "TA C nnn " + tag  (the blank after nnn is always there)
//   TA C nnn <tag>       -> "OK"; the tag is everything after the blank, cut to 16 characters
//   CS                   -> "CS" + code: three digits for 0..142 ("CS012"), and for the
//                           lock-out values 150..291 the value - 149 in three digits + "L"
//                           ("CS001L" for 150)
//   CSddd, CSdddL        -> "OK" (ddd 000..142; with L 001..142)
//   LON/LOF, ATN/ATF, ARN/ARF -> "OK"  (lock-out, attenuator, R flag of the selected channel)
//
//   TA B b               -> "TA B b " + bank name (at most 16 characters; may be empty)
//   TA B b <name>        -> "OK" (cut to 16 characters)
//   TB b                 -> "TB b " + trunk type text: "" (conventional, code 0), "E2-800" (1),
//                           "TYPE I" (2), "E2-900" (3), "E2-UHF" (4), "E2-VHF" (5),
//                           "EDCS WIDE" (6), "EDCS NARROW" (7), "LTR" (8), "EDCS SPLIT" (9)
//   TR b d               -> "OK"; digit d selects the type: "0" conventional, "2" E2-800,
//                           "1" TYPE I, "3" E2-900, "6" EDCS WIDE, "7" EDCS NARROW,
//                           "9" LTR, "8" EDCS SPLIT
//   TR b 4 f8 ssss ooo k -> "OK"; user band plan E2-UHF ("5" instead of "4": E2-VHF) with base
//                           f8, step ssss, offset ooo and block k 1..3 (each block kept)
//   PC b                 -> "PC b" + three digits: the bank's priority channel as an absolute
//                           channel number, 1000 as "000" ("PC A005", "PC J000")
//   PC b<n>              -> "OK" when n (any number of digits, 1000 also as "000") is a channel
//                           of bank b; otherwise "ERR"
//   SB / CB              -> "SB " / "CB " + letters of the banks marked for scanning / searching
//   SB <letters>, CB <letters> -> "OK"  (the listed banks on, the others off)
//   TBN b, TBNb          -> "OK" (selects the trunk bank)
//
// Usage:
//
//   ScannerSimulator sim(Model::BC785D);   // SimChannels is always its first module
//   sim.receive("PM012 01625500\r", now);  // replies "C012 F01625500 TF DF LF AF RF NF"
//   sim.channel(12).frequency;             // 1625500

#include "simmodule.h"

#include "core/values.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace korvel {

// One memory channel as the scanner keeps it.
struct SimChannel
{
    qint64 frequency = 0; // in units of 100 Hz (MHz * 10000); 0 = empty
    bool trunk = false;
    bool rFlag = false; // ARN/ARF
    int delay = 0;      // 0..7 (BC250D family: 0 or 2)
    bool lockout = false;
    bool attenuator = false;
    bool beep = false;
    int mode = 0;   // 0 FM, 1 WFM, 2 AM, 3 NFM
    int step = 7;   // 0..9, 7 = AUTO
    QByteArray tag; // at most 16 characters
    int plDpl = 0;  // 0..142, 150..291

    bool operator==(const SimChannel &) const = default;
};

// Parameters of a user band plan trunk type (TR b 4/5 ...).
struct SimBandPlan
{
    QByteArray base;   // 8 digits
    QByteArray step;   // 4 digits
    QByteArray offset; // 3 digits
    int block = 1;
    bool operator==(const SimBandPlan &) const = default;
};

// The channel memory and the bank settings; banks 0..9, channel n at channels[n - 1].
struct SimMemory
{
    std::array<SimChannel, 1000> channels;
    std::array<QByteArray, 10> bankNames;
    std::array<int, 10> trunkTypes{};
    std::array<SimBandPlan, 10> bandPlans; // the block written last
    std::array<std::array<SimBandPlan, 3>, 10> bandBlocks;
    std::array<int, 10> priority{}; // absolute channel numbers
    std::array<bool, 10> scanBanks{};
    std::array<bool, 10> searchBanks{};
    int selected = 1;   // the channel field writes land on
    int trunkBank = -1; // -1 = none selected yet

    void clear(); // factory state
};

class SimChannels : public SimModule
{
public:
    SimChannels(Model model, SimMemory &memory) : m_model(model), m_memory(memory) {}

    std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd) override;
    void clear() override;
    // The memory image's channels of banks 0..9, bank tags (the bank names), trunk types,
    // priority channels, scan and search banks (simimage.h).
    void toImage(MemoryImage &image) const override;
    void fromImage(const MemoryImage &image) override;

    // Whether the model knows step code 0..9 (6.25K and 20K exist only on some).
    static bool hasStep(Model model, int code);
    // The texts of the replies: trunk type after "TB b ", step after "ST ", delay after "DL"
    // ("F", "N +1" .. "N -10"; the reply drops the blank).
    static QByteArray trunkTypeText(int code);
    static QByteArray stepReplyText(int code);
    static QByteArray delayReplyText(int code);

private:
    std::optional<QByteArray> respondChannel(const QByteArray &cmd);
    std::optional<QByteArray> respondBank(const QByteArray &cmd);
    QByteArray writeChannel(const QByteArray &cmd);
    QByteArray setTrunkType(int bank, const QList<QByteArray> &parts);
    QByteArray recordLine(int n) const;
    SimChannel &selected();
    int family() const;

    Model m_model;
    SimMemory &m_memory;
};

} // namespace korvel
