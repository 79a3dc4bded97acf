/*
 * Keeps nine system options as 0-based list positions and fifteen FIPS code slots, answers the FP
 * and AC commands, and runs the keypad path KEY11, then KEY02 3, then KEY02 item, then KEY02
 * option. m_menu tracks the menu level and m_list the open option list. display draws the system,
 * dimmer and list screens but leaves the top menu to another module. listOf supplies both the
 * texts shown and the option count that bounds a valid choice.
 */
#include "simsetup.h"

#include "scannersimulator.h"

#include "core/memoryimage.h"

#include <algorithm>

namespace korvel {

namespace {

struct OptionList
{
    const char *name;
    std::initializer_list<const char *> shown;
};

const OptionList &listOf(SimSetup::Option o)
{
    // The array is indexed by Option, so its rows must stay in the enum's order.
    static const OptionList lists[SimSetup::OptionCount] = {
        {"DIMMER LIGHT", {" 1:HIGH", " 2:MEDIUM"}},
        {"DIMMER TIME", {" 1:15SECONDS", " 2:INFINITE"}},
        {"SCREEN MASK", {"1:ON", "2:OFF"}},
        {"KEY BEEP", {"1:ON", "2:OFF"}},
        {"ENTER LOCK", {"1:ON", "2:OFF"}},
        {"DATA SKIP", {"1:ON", "2:OFF"}},
        {"SQ MODE", {" 1:CSQ", " 2:TONE SQ", " 3:TONE SEARCH"}},
        {"APCO CARD", {" 1:ENABLE", " 2:DISABLE"}},
        {"CLONE", {"MASTER", "SLAVE"}},
    };
    return lists[o];
}

} // namespace

void SimSetup::clear()
{
    m_menu = Menu::None;
    // Factory settings: high light, 15 seconds, mask and beep on, enter lock and data skip
    // off, CSQ, card enabled, master.
    m_options = {0, 0, 0, 0, 1, 1, 0, 0, 0};
    for (QByteArray &f : m_fips)
        f.clear();
}

std::optional<QByteArray> SimSetup::respond(ScannerSimulator &sim, const QByteArray &cmd)
{
    if (cmd == "AC") {
        sim.clearMemory();
        return SimOk;
    }
    if (!cmd.startsWith("FP "))
        return std::nullopt;
    const QByteArray slotText = cmd.mid(3, 2);
    // Slot text that is not all digits becomes 0 and gets ERR; "FP 07" addresses m_fips[6].
    const int slot = simAllDigits(slotText) ? slotText.toInt() : 0;
    if (slot < 1 || slot > 15)
        return SimErr;
    // The query reply echoes the slot digits exactly as they were sent.
    if (cmd.size() == 5) {
        const QByteArray &code = m_fips[slot - 1];
        return "FIPS " + slotText + ' ' + (code.isEmpty() ? QByteArrayLiteral("------") : code);
    }
    if (cmd[5] != ' ')
        return SimErr;
    const QByteArray value = cmd.mid(6);
    // "0" clears the slot; any other value must be exactly six digits.
    if (value == "0") {
        m_fips[slot - 1].clear();
        return SimOk;
    }
    if (value.size() != 6 || !simAllDigits(value))
        return SimErr;
    m_fips[slot - 1] = value;
    return SimOk;
}

void SimSetup::key(ScannerSimulator &sim, const QByteArray &key)
{
    // KEY11 returns to the top menu from any level, even inside a list.
    if (key == "KEY11") {
        m_menu = Menu::Top;
        return;
    }
    if (!key.startsWith("KEY02 ")) {
        // KEY13H acts only while no menu is open; like any other key that is not KEY02, it then
        // closes the menu.
        if (key == "KEY13H" && m_menu == Menu::None) {
            const int n = sim.selectedChannel();
            SimChannel c = sim.channel(n);
            if (c.frequency != 0) {
                c.trunk = true;
                sim.setChannel(n, c);
            }
        }
        m_menu = Menu::None;
        return;
    }
    const int d = key.mid(6).toInt();
    switch (m_menu) {
    case Menu::None:
        return;
    case Menu::Top:
        m_menu = d == 3 ? Menu::System : Menu::None;
        return;
    case Menu::System:
        switch (d) {
        case 1:
            // The dimmer item exists only for family 0; elsewhere, as for digits 5 and 9, the menu
            // closes.
            m_menu = sim.family() == 0 ? Menu::Dimmer : Menu::None;
            return;
        case 2: m_list = ScreenMask; break;
        case 3: m_list = KeyBeep; break;
        case 4: m_list = EnterLock; break;
        case 6: m_list = Clone; break;
        case 7: m_list = DataSkip; break;
        case 8: m_list = SqMode; break;
        case 0: m_list = ApcoCard; break;
        default:
            m_menu = Menu::None;
            return;
        }
        m_menu = Menu::List;
        return;
    case Menu::Dimmer:
        if (d == 1 || d == 2) {
            m_list = d == 1 ? DimmerLight : DimmerTime;
            m_menu = Menu::List;
        } else {
            m_menu = Menu::None;
        }
        return;
    case Menu::List:
        // The clone role is never stored. An out-of-range digit keeps the list open, while a valid
        // one stores its position and returns to the system options; e.g. in SqMode "KEY02 3"
        // stores 2, TONE SEARCH.
        if (m_list != Clone && d >= 1 && d <= int(listOf(m_list).shown.size())) {
            m_options[m_list] = d - 1;
            m_menu = Menu::System;
        }
        return;
    }
}

bool SimSetup::display(const ScannerSimulator &sim, SimDisplay &out) const
{
    switch (m_menu) {
    case Menu::None:
    case Menu::Top:
        return false; // the top menu belongs to whoever shows it
    case Menu::System:
        out.setLine(0, "SYSTEM OPTIONS");
        out.setLine(1, sim.family() == 0 ? "1:DIMMER 2:MASK" : "2:MASK 3:BEEP");
        out.setLine(2, "3:BEEP 4:LOCK");
        out.setLine(3, "7:SKIP 8:SQ 0:CD");
        return true;
    case Menu::Dimmer:
        out.setLine(0, "DIMMER");
        out.setLine(1, "1:LIGHT");
        out.setLine(2, "2:TIME");
        out.setLine(3, "");
        return true;
    case Menu::List: {
        const OptionList &l = listOf(m_list);
        out.setLine(0, l.name);
        const int current = m_options[m_list];
        if (m_list == Clone) {
            // The clamp keeps the pointer on one of the two roles whatever position was stored.
            out.setInverse(1, QByteArray(*(l.shown.begin() + std::clamp(current, 0, 1))));
            out.setLine(2, "");
            out.setLine(3, "");
            return true;
        }
        int i = 0;
        for (const char *text : l.shown) {
            if (i == current)
                out.setInverse(i + 1, text);
            else
                out.setLine(i + 1, text);
            ++i;
        }
        // out is not reset here, so lines below a short list are blanked explicitly.
        for (; i < 3; ++i)
            out.setLine(i + 1, "");
        return true;
    }
    }
    return false;
}

void SimSetup::toImage(MemoryImage &image) const
{
    for (int i = 0; i < 15; ++i)
        image.fipsCodes[i] = QString::fromLatin1(m_fips[i]);
}

void SimSetup::fromImage(const MemoryImage &image)
{
    for (int i = 0; i < 15; ++i) {
        const QByteArray v = image.fipsCodes[i].trimmed().toLatin1();
        // A digit string of up to six characters is padded with zeros, e.g. "1234" -> "001234";
        // anything else leaves the slot empty.
        m_fips[i] = simAllDigits(v) && v.size() <= 6 ? v.rightJustified(6, '0') : QByteArray();
    }
}

} // namespace korvel
