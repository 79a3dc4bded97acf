#pragma once
// SimSetup: the scanner's system options (menu 3), its FIPS code slots, the full memory reset
// and the trunk key that easy program uses.
//
// Keys (all acknowledged "OK" by the core):
//   KEY11                 opens the menu
//   KEY02 3               in the menu: menu 3, the system options
//   KEY02 d               in menu 3: item d. 1 dimmer (BC250D family only; then KEY02 1 light,
//                         KEY02 2 time), 2 screen mask, 3 key beep, 4 enter lock, 6 clone
//                         role (shown, not set), 7 data skip, 8 squelch mode, 0 digital card
//   KEY02 n               in an option list: selects option n (1-based) and stores it
//   any other key         leaves the menu (KEY07, KEY09 ...)
//   KEY13H                outside the menu: trunk on for the selected channel (a channel with
//                         a frequency)
//
// Display while an option list is open: line 1 the item's name, lines 2 to 4 the options
// ("1:ON", "2:OFF", " 1:HIGH", " 2:MEDIUM", " 1:15SECONDS", " 2:INFINITE", " 1:CSQ",
// " 2:TONE SQ", " 3:TONE SEARCH", " 1:ENABLE", " 2:DISABLE"), the current one inverse, so that
// "LCD" reads "...[1:ON            ][****************]...". The clone role shows "MASTER" or
// "SLAVE" inverse on line 2.
//
// Commands:
//   FP nn                -> "FIPS nn " + the slot's 6-digit code, "------" when empty
//                           (nn 01..15)
//   FP nn dddddd         -> "OK" (stores the code); "FP nn 0" -> "OK" (clears the slot);
//                           anything else "ERR"
//   AC                   -> "OK"; clears the whole memory, options and FIPS slots included

#include "simmodule.h"

#include <array>

namespace korvel {

class SimSetup : public SimModule
{
public:
    // The options in menu order of the program's rows.
    enum Option { DimmerLight, DimmerTime, ScreenMask, KeyBeep, EnterLock, DataSkip, SqMode, ApcoCard, Clone, OptionCount };

    std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd) override;
    void key(ScannerSimulator &sim, const QByteArray &key) override;
    bool display(const ScannerSimulator &sim, SimDisplay &out) const override;
    void clear() override;
    void toImage(MemoryImage &image) const override;
    void fromImage(const MemoryImage &image) override;

    // 0-based option position (0 = the first option of the list).
    int option(Option o) const { return m_options[o]; }
    void setOption(Option o, int position) { m_options[o] = position; }
    QByteArray fips(int slot) const { return m_fips.at(slot - 1); } // "" = empty
    void setFips(int slot, const QByteArray &code) { m_fips.at(slot - 1) = code; }

private:
    enum class Menu { None, Top, System, Dimmer, List };
    Menu m_menu = Menu::None;
    Option m_list = ScreenMask;
    std::array<int, OptionCount> m_options{};
    std::array<QByteArray, 15> m_fips;
};

} // namespace korvel
