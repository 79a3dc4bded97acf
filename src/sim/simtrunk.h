#pragma once
// SimTrunk: the trunked banks of the simulated scanner beyond the trunk type and the user band
// plan (which the channel memory keeps): the trunk menus of both model families, the control
// channel and fleet map commands, and the talk-group ID lists with their tags.
//
// Wire formats (command -> reply); b = bank letter A..J, l = list letter A..J, s = slot 0..9:
//
//   TC b                 -> "TCF b" (control channel off) | "TCN b" (type 3: control channel
//                           only) | "TCN b Pn" (plan n 1..4)
//   TCF b, TCN b, TCN b Pn -> "OK"
//   FB b k   (k 0..7)    -> "FB b k cc": size code of fleet map block k, two digits
//   FB b k cc            -> "OK"; a large block fills the blocks it covers (12 at an even
//                           block its neighbour, 13 at block 0 or 4 the next three, 14 at
//                           block 0 all eight); codes above 14 get "ERR"
//   TA L b l             -> "TA L b l " + list tag (at most 16 characters)
//   TA L b l <tag>       -> "OK" (cut to 16; a single blank empties the tag)
//   TG b ls              -> "TG b ls " + ID, left-justified in 6 characters; "------" when the
//                           slot is empty
//   TG b ls <id>         -> "OK"; "0" deletes the ID; an ID of more than 6 characters "ERR"
//   TA I b ls            -> "TA I b ls " + ID tag
//   TA I b ls <tag>      -> "OK" (cut to 16)
//   BA I b ls            -> "BAN I b ls" | "BAF I b ls" (beep alert of the ID)
//   BAN I b ls, BAF I b ls -> "OK"
//   Anything else of these forms ("TA L A 0", "TG A Q0", a letter beyond J) -> "ERR".
//
// The menus (keys as "KEY.." commands, digits as "KEY02 d"): MENU (KEY11), 2, 2, bank digit
// (1..9, 0 = bank 10) opens the bank's trunk menu. There:
//   - a digit opens a setting; the setting's options are numbered ("1:ON", "2:OFF" ...) and a
//     digit chooses one. The chosen option is shown inverse ("][****************]") on the
//     setting's option line, LCD3 for most, LCD4 for the EDACS ID format; the other line shows
//     the next (or previous) option. Family 0 (BC250D, BC296D, UBC3300):
//       types 1..5: 9 status bit, 0 end code, 7 activity ID, 8 I-call, 4 delay (ON/OFF)
//       EDACS (6, 7, 9): 0 ID format (1:AFS, 2:DECIMAL), 8 I-call, 4 delay, 7 activity ID,
//       9 emergency alert;  LTR (8): 4 delay, 7 activity ID
//     Family 1 (BC785D, BC796D): 0 status bit (EDACS: emergency alert), 8 activity ID,
//       9 I-call (not LTR), 4 delay (1:NONE .. 8:-10 SECONDS), 5 record; UP (KEY07) scrolls to
//       the unnumbered settings and E (KEY04) opens the one reached: end code (types 1..3 two
//       UP, types 4 and 5 one UP), EDACS ID format (one UP).
//   - E (KEY04) without scrolling walks the user band plan of types 4 and 5 on LCD2: three
//     screens, then per block the base ("0406.0000 MHZ"), and, unless that base is 0, the
//     step (" 12.50 KHZ") and the offset ("OFS 380"), with a block screen before blocks 2
//     and 3.
//   - 3 opens the ID lists: list digit (0 = list 10), bank/list (KEY03), slot digit, E, then 3
//     opens the ID's record setting (1:ON, 2:OFF).
// Leaving: KEY07 on family 0, KEY09 or KEY01 on family 1.

#include "simmodule.h"

#include <QByteArray>
#include <array>

namespace korvel {

struct SimTrunkId
{
    QByteArray id; // empty = no ID
    QByteArray tag;
    bool beep = false;
    bool record = false;
    bool operator==(const SimTrunkId &) const = default;
};

struct SimTrunkBank
{
    int plan = 0; // 0 off, 1..4 (type 3: 1 = control channel only)
    bool statusBit = false;
    bool endCodeDetect = false;
    bool activityId = false;
    bool record = false;
    bool emergency = false;
    bool edacsDecimal = false;
    int iCall = 0; // 0 off, 1 on, 2 only
    int delay = 0; // family 0: 0 off, 1 on; family 1: 0..7
    std::array<int, 8> fleet{};
    std::array<SimTrunkId, 100> ids; // list * 10 + slot
    std::array<QByteArray, 10> listTags;
};

class SimTrunk : public SimModule
{
public:
    explicit SimTrunk(ScannerSimulator &sim) : m_sim(sim) {}

    std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd) override;
    void key(ScannerSimulator &sim, const QByteArray &key) override;
    bool display(const ScannerSimulator &sim, SimDisplay &out) const override;
    void clear() override;
    void toImage(MemoryImage &image) const override;
    void fromImage(const MemoryImage &image) override;

    const SimTrunkBank &bank(int b) const { return m_banks.at(b); }
    SimTrunkBank &bank(int b) { return m_banks.at(b); }
    bool inMenu() const { return m_state != State::Idle; }

    // The settings a menu shows, for the table of each family and type.
    enum class Setting { None, StatusBit, EndCode, ActivityId, ICall, Delay, Record, IdFormat, Emergency };

private:
    enum class State { Idle, Menu, MenuTrunk, BankSelect, BankMenu, Item, BandPlan, IdLists, IdList, IdSlot,
                       IdMenu, IdRecord };

    Setting settingAt(int digit) const;
    Setting scrolledSetting() const;
    QList<QByteArray> options(Setting s) const;
    int selectedOption(Setting s) const; // 1-based
    void choose(Setting s, int option);
    int optionLine(Setting s) const; // 2 or 3 (LCD3 or LCD4)
    QList<QByteArray> bandPlanScreens() const;
    int family() const;
    int type() const;

    ScannerSimulator &m_sim;
    std::array<SimTrunkBank, 10> m_banks;
    State m_state = State::Idle;
    int m_bank = 0;
    int m_scroll = 0;
    Setting m_setting = Setting::None;
    int m_screen = 0;
    int m_list = 0, m_slot = 0;
};

} // namespace korvel
