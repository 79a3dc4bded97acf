/*
 * Keeps the trunking state of the simulated scanner's ten banks and serves it in three ways.
 * respond() parses the control channel, fleet map, list tag, ID, ID tag and beep alert commands
 * and edits or reports m_banks directly. key() drives a menu state machine whose position
 * (m_state, m_bank, m_scroll, m_setting, m_screen, m_list, m_slot) display() turns into LCD lines.
 * toImage() and fromImage() copy the banks to and from a MemoryImage. The trunk type and user band
 * plan are read from the ScannerSimulator, and fromImage() also writes the band plan there, so
 * menu tables and image fields follow the simulator's type for each bank.
 */
#include "simtrunk.h"

#include "core/fleetmaps.h"
#include "core/memoryimage.h"
#include "core/values.h"
#include "scannersimulator.h"

#include <algorithm>

namespace korvel {

namespace {

// "l" + "s" of an ID command: list letter A..J and slot digit; -1 when malformed.
int entryOf(const QByteArray &ls)
{
    // Rejects anything that is not exactly two characters in range; for example "C7" gives list 2,
    // slot 7, entry 27, the index into SimTrunkBank::ids.
    if (ls.size() != 2 || ls[0] < 'A' || ls[0] > 'J' || ls[1] < '0' || ls[1] > '9')
        return -1;
    return (ls[0] - 'A') * 10 + (ls[1] - '0');
}

// A digit key: "KEY02 d" -> d, else -1.
int digitOf(const QByteArray &key)
{
    // Accepts only the exact seven-character form, so "KEY02 5" yields 5 while "KEY025" or "KEY02
    // 55" yield -1, which callers treat as not a digit key.
    if (key.size() == 7 && key.startsWith("KEY02 ") && key[6] >= '0' && key[6] <= '9')
        return key[6] - '0';
    return -1;
}

// Zero-pads to at least two digits, as the FB reply and the image fleet fields use: 7 becomes "07"
// and 12 stays "12".
QByteArray two(int v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

// The "1"/"0" form the memory image uses for boolean fields.
QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int SimTrunk::family() const
{
    return m_sim.family();
}

// Reads the trunk type of the bank the menu is on (m_bank), which the simulator keeps, so the menu
// tables follow that bank.
int SimTrunk::type() const
{
    return m_sim.trunkType(m_bank);
}

void SimTrunk::clear()
{
    // Resets all ten banks to defaults and leaves the menu; the menu position fields keep their
    // values.
    m_banks.fill(SimTrunkBank());
    m_state = State::Idle;
}

// ---------------------------------------------------------------- commands

std::optional<QByteArray> SimTrunk::respond(ScannerSimulator &sim, const QByteArray &cmd)
{
    // Splits on single spaces, so p[0] is the verb and doubled spaces give empty tokens that fail
    // the size checks.
    const QList<QByteArray> p = cmd.split(' ');
    // Bank at token i, or -1 when the token is missing, longer than one character, or rejected by
    // simBankOf.
    auto bankArg = [&](int i) { return p.size() > i && p[i].size() == 1 ? simBankOf(p[i][0]) : -1; };

    if (p[0] == "TC" || p[0] == "TCF" || p[0] == "TCN") {
        const int b = bankArg(1);
        if (b < 0)
            return std::nullopt;
        SimTrunkBank &t = m_banks[b];
        // Query form: plan 0 reports the control channel off; on type 3 the plan only means on, so
        // no Pn is added; otherwise plan 2 gives, for example, "TCN A P2".
        if (p[0] == "TC" && p.size() == 2) {
            if (t.plan == 0)
                return "TCF " + p[1];
            if (sim.trunkType(b) == 3)
                return "TCN " + p[1];
            return "TCN " + p[1] + " P" + QByteArray::number(t.plan);
        }
        if (p[0] == "TCF" && p.size() == 2) {
            t.plan = 0;
            return SimOk;
        }
        if (p[0] == "TCN" && p.size() == 2) {
            // A bare TCN turns the control channel on as plan 1.
            t.plan = 1;
            return SimOk;
        }
        if (p[0] == "TCN" && p.size() == 3 && p[2].size() == 2 && p[2][0] == 'P' && p[2][1] >= '1' &&
            p[2][1] <= '4') {
            t.plan = p[2][1] - '0';
            return SimOk;
        }
        return std::nullopt;
    }
    if (p[0] == "FB") {
        const int b = bankArg(1);
        // k is the fleet map block, a single digit 0..7.
        const int k = p.size() > 2 && p[2].size() == 1 && p[2][0] >= '0' && p[2][0] <= '7' ? p[2][0] - '0' : -1;
        if (b < 0 || k < 0)
            return std::nullopt;
        auto &fleet = m_banks[b].fleet;
        // Three tokens is the query; the reply echoes the command and appends the code, e.g. "FB A
        // 3" -> "FB A 3 05".
        if (p.size() == 3)
            return cmd + ' ' + two(fleet[k]);
        bool ok = false;
        // The code must be exactly two characters that parse as an integer 0..14, so "5" or "015"
        // fail.
        const int code = p.size() == 4 && p[3].size() == 2 ? p[3].toInt(&ok) : -1;
        if (!ok || code < 0 || code > 14)
            return std::nullopt;
        fleet[k] = code;
        // Only these placements spread, so 13 at block 2 is stored at block 2 alone; fleet[k + 1]
        // stays in range because k is even and at most 6.
        if (code == 12 && k % 2 == 0)
            fleet[k + 1] = 12;
        if (code == 13 && (k == 0 || k == 4))
            std::fill(fleet.begin() + k + 1, fleet.begin() + k + 4, 13);
        if (code == 14 && k == 0)
            fleet.fill(14);
        return SimOk;
    }
    // Parsed by character position rather than by token: cmd[5] is the bank, cmd[7] the list
    // letter and the tag starts at cmd[9], so a tag may contain spaces. This branch must come
    // before the ID branch, which also matches commands starting with "TA".
    if (cmd.startsWith("TA L ") && cmd.size() >= 8) {
        const int b = simBankOf(cmd[5]);
        const int l = cmd[7] >= 'A' && cmd[7] <= 'J' ? cmd[7] - 'A' : -1;
        if (b < 0 || l < 0 || cmd[6] != ' ')
            return std::nullopt;
        // Exactly eight characters is the query; the stored tag, possibly empty, follows one
        // space.
        if (cmd.size() == 8)
            return cmd + ' ' + m_banks[b].listTags[l];
        if (cmd[8] != ' ')
            return std::nullopt;
        // Keeps at most 16 characters, untrimmed; a value that is blank within those 16 is stored
        // as an empty tag.
        m_banks[b].listTags[l] = cmd.mid(9).left(16).trimmed().isEmpty() ? QByteArray() : cmd.mid(9).left(16);
        return SimOk;
    }
    // One branch serves the four ID-slot commands, which share the shape verb, optional I, bank,
    // entry.
    if ((p[0] == "TG" || cmd.startsWith("TA I ") || p[0] == "BA" || p[0] == "BAN" || p[0] == "BAF")) {
        const bool named = p[0] == "TA" || p[0] == "BA" || p[0] == "BAN" || p[0] == "BAF";
        // TG has no "I" token, so its bank is token 1; the others have "I" at token 1 and the bank
        // at token 2.
        const int first = named ? 2 : 1; // index of the bank letter
        if (named && (p.size() <= 1 || p[1] != "I"))
            return std::nullopt;
        const int b = bankArg(first);
        const int e = p.size() > first + 1 ? entryOf(p[first + 1]) : -1;
        if (b < 0 || e < 0)
            return std::nullopt;
        SimTrunkId &id = m_banks[b].ids[e];
        // head is the command up to and including the entry token, e.g. "TA I A C7", used to echo
        // in replies and to find where the value starts in cmd.
        const QByteArray head = p.mid(0, first + 2).join(' ');
        if (p[0] == "TG") {
            // An empty ID shows as six dashes; otherwise the ID is padded to six characters.
            if (p.size() == 3)
                return head + ' ' + (id.id.isEmpty() ? QByteArray("------") : id.id.leftJustified(6, ' '));
            // The value is everything after head and one space; with spaces rejected it must be a
            // single token of 1..6 characters.
            const QByteArray v = cmd.mid(head.size() + 1);
            if (v.isEmpty() || v.size() > 6 || v.contains(' '))
                return std::nullopt;
            // "0" resets the whole slot, tag, beep and record included, not just the ID.
            if (v == "0")
                id = SimTrunkId();
            else
                id.id = v;
            return SimOk;
        }
        if (p[0] == "TA") {
            // Without a value the reply is head, a space and the tag; a supplied tag is cut to 16
            // characters and may contain spaces.
            if (cmd.size() == head.size())
                return head + ' ' + id.tag;
            id.tag = cmd.mid(head.size() + 1).left(16);
            return SimOk;
        }
        // BA only queries and needs exactly four tokens; the reply names the current state as BAN
        // or BAF.
        if (p[0] == "BA")
            return p.size() == 4 ? std::optional<QByteArray>((id.beep ? "BAN I " : "BAF I ") + p[2] + ' ' + p[3])
                                 : std::nullopt;
        if (p.size() != 4)
            return std::nullopt;
        // BAN turns the beep alert on, BAF off.
        id.beep = p[0] == "BAN";
        return SimOk;
    }
    // Commands of any other form get no reply from this module.
    return std::nullopt;
}

// ---------------------------------------------------------------- menus

SimTrunk::Setting SimTrunk::settingAt(int digit) const
{
    // Types are grouped as 1..5, EDACS 6, 7 and 9, and LTR 8; for any other type, 0 included,
    // every digit yields None.
    const int t = type();
    const bool motorola = t >= 1 && t <= 5;
    const bool edacs = t == 6 || t == 7 || t == 9;
    const bool ltr = t == 8;
    // Family 0 has its own digit table and every other family shares the second; digit 9 on type
    // 6, for example, is Emergency in family 0 but ICall otherwise, and Record exists only in the
    // second table.
    if (family() == 0) {
        switch (digit) {
        case 9:
            return motorola ? Setting::StatusBit : edacs ? Setting::Emergency : Setting::None;
        case 0:
            return motorola ? Setting::EndCode : edacs ? Setting::IdFormat : Setting::None;
        case 7:
            return motorola || edacs || ltr ? Setting::ActivityId : Setting::None;
        case 8:
            return motorola || edacs ? Setting::ICall : Setting::None;
        case 4:
            return motorola || edacs || ltr ? Setting::Delay : Setting::None;
        default:
            return Setting::None;
        }
    }
    switch (digit) {
    case 0:
        return motorola ? Setting::StatusBit : edacs ? Setting::Emergency : Setting::None;
    case 8:
        return motorola || edacs || ltr ? Setting::ActivityId : Setting::None;
    case 9:
        return motorola || edacs ? Setting::ICall : Setting::None;
    case 4:
        return motorola || edacs || ltr ? Setting::Delay : Setting::None;
    case 5:
        return motorola || edacs || ltr ? Setting::Record : Setting::None;
    default:
        return Setting::None;
    }
}

// Only family 1 has scrolled settings and the count must match exactly: for type 2, one UP gives
// None, two give EndCode and a third passes it again.
SimTrunk::Setting SimTrunk::scrolledSetting() const
{
    const int t = type();
    if (family() != 1)
        return Setting::None;
    if (t >= 1 && t <= 3)
        return m_scroll == 2 ? Setting::EndCode : Setting::None;
    if (t == 4 || t == 5)
        return m_scroll == 1 ? Setting::EndCode : Setting::None;
    if (t == 6 || t == 7 || t == 9)
        return m_scroll == 1 ? Setting::IdFormat : Setting::None;
    return Setting::None;
}

// The order of each list fixes the option numbers that selectedOption() returns and choose()
// accepts; None has no options, so choose() rejects every option for it.
QList<QByteArray> SimTrunk::options(Setting s) const
{
    switch (s) {
    case Setting::EndCode:
        return {"1:DETECT", "2:IGNORE"};
    case Setting::ICall:
        return {"1:ON", "2:OFF", "3:ONLY"};
    case Setting::IdFormat:
        return {"1:AFS", "2:DECIMAL"};
    case Setting::Delay:
        // Family 1 stores eight delay steps, option n meaning delay n-1; other families have only
        // ON/OFF.
        if (family() == 1)
            return {"1:NONE",     "2:1 SECOND",  "3:2 SECONDS",  "4:4 SECONDS",
                    "5:INFINITE", "6:-2 SECONDS", "7:-5 SECONDS", "8:-10 SECONDS"};
        return {"1:ON", "2:OFF"};
    case Setting::None:
        return {};
    default:
        // StatusBit, ActivityId, Record and Emergency land here.
        return {"1:ON", "2:OFF"};
    }
}

// Maps the stored field to the 1-based number of its option in options(), ON being 1 and OFF 2;
// None gives 0, which display() treats as no selection.
int SimTrunk::selectedOption(Setting s) const
{
    const SimTrunkBank &t = m_banks[m_bank];
    auto onOff = [](bool on) { return on ? 1 : 2; };
    switch (s) {
    case Setting::StatusBit:
        return onOff(t.statusBit);
    case Setting::EndCode:
        return onOff(t.endCodeDetect);
    case Setting::ActivityId:
        return onOff(t.activityId);
    case Setting::Record:
        // In the ID record menu the value belongs to the chosen ID slot, not to the bank.
        if (m_state == State::IdRecord)
            return onOff(t.ids[m_list * 10 + m_slot].record);
        return onOff(t.record);
    case Setting::Emergency:
        return onOff(t.emergency);
    case Setting::IdFormat:
        return t.edacsDecimal ? 2 : 1;
    case Setting::ICall:
        // iCall 0 (off) is option 2, 1 (on) option 1 and 2 (only) option 3.
        return t.iCall == 0 ? 2 : (t.iCall == 1 ? 1 : 3);
    case Setting::Delay:
        // In family 1 a delay of 3 shows option 4 "4:4 SECONDS"; family 0 shows ON for any
        // non-zero delay.
        return family() == 1 ? t.delay + 1 : onOff(t.delay != 0);
    case Setting::None:
        break;
    }
    return 0;
}

// Writes an option chosen in the menu back to the current bank, or to the ID slot in the record
// menu.
void SimTrunk::choose(Setting s, int option)
{
    // Out-of-range digits, such as 3 on an ON/OFF setting, are ignored and leave the value
    // unchanged.
    if (option < 1 || option > options(s).size())
        return;
    SimTrunkBank &t = m_banks[m_bank];
    const bool on = option == 1;
    switch (s) {
    case Setting::StatusBit:
        t.statusBit = on;
        break;
    case Setting::EndCode:
        t.endCodeDetect = on;
        break;
    case Setting::ActivityId:
        t.activityId = on;
        break;
    case Setting::Record:
        if (m_state == State::IdRecord)
            t.ids[m_list * 10 + m_slot].record = on;
        else
            t.record = on;
        break;
    case Setting::Emergency:
        t.emergency = on;
        break;
    case Setting::IdFormat:
        t.edacsDecimal = option == 2;
        break;
    case Setting::ICall:
        t.iCall = option == 1 ? 1 : (option == 2 ? 0 : 2);
        break;
    case Setting::Delay:
        // In family 1, options 1..8 store 0..7.
        t.delay = family() == 1 ? option - 1 : (on ? 1 : 0);
        break;
    case Setting::None:
        break;
    }
}

int SimTrunk::optionLine(Setting s) const
{
    // The EDACS ID format uses the fourth LCD line (index 3); every other setting uses the third.
    return s == Setting::IdFormat ? 3 : 2;
}

void SimTrunk::key(ScannerSimulator &sim, const QByteArray &key)
{
    const int fam = family();
    const int d = digitOf(key);
    // Leave keys are tested before the state switch, so on family 0 KEY07 always exits and can
    // never scroll; on family 1 KEY07 is free to scroll the bank menu.
    const bool leave = fam == 0 ? key == "KEY07" : (key == "KEY09" || key == "KEY01");
    // MENU restarts the path from the top in any state, Idle included.
    if (key == "KEY11") {
        m_state = State::Menu;
        return;
    }
    if (leave) {
        m_state = State::Idle;
        return;
    }
    switch (m_state) {
    case State::Idle:
        break;
    case State::Menu:
        // At the first two levels any key other than digit 2, non-digit keys included, leaves the
        // menu.
        m_state = d == 2 ? State::MenuTrunk : State::Idle;
        break;
    case State::MenuTrunk:
        m_state = d == 2 ? State::BankSelect : State::Idle;
        break;
    case State::BankSelect:
        if (d >= 0) {
            // Digits 1..9 pick banks 0..8 and digit 0 bank index 9; the scroll count restarts for
            // the new bank.
            m_bank = d == 0 ? 9 : d - 1;
            m_scroll = 0;
            m_state = State::BankMenu;
        }
        break;
    case State::BankMenu:
        // 3 is tested before settingAt(), so it always opens the ID lists; digits with no setting
        // for this family and type are ignored.
        if (d == 3) {
            m_state = State::IdLists;
        } else if (d >= 0) {
            m_setting = settingAt(d);
            if (m_setting != Setting::None)
                m_state = State::Item;
        } else if (key == "KEY07" && fam == 1) {
            // Each UP adds one step; scrolledSetting() decides what the count reaches.
            ++m_scroll;
        } else if (key == "KEY04") {
            // After any scrolling E opens the scrolled setting, if there is one; without scrolling
            // it opens the band plan, on types 4 and 5 only.
            if (m_scroll > 0) {
                m_setting = scrolledSetting();
                if (m_setting != Setting::None)
                    m_state = State::Item;
            } else if (type() == 4 || type() == 5) {
                m_state = State::BandPlan;
                m_screen = 0;
            }
        }
        break;
    case State::Item:
    case State::IdRecord:
        // Digit 0 and non-digits do nothing, and choose() filters digits beyond the option count;
        // the state stays, so further digits change the choice again.
        if (d >= 1)
            choose(m_setting, d);
        break;
    case State::BandPlan:
        // E steps through the screens and stops on the last one.
        if (key == "KEY04" && m_screen + 1 < bandPlanScreens().size())
            ++m_screen;
        break;
    case State::IdLists:
        if (d >= 0) {
            // Same mapping as for banks: digit 0 is list index 9.
            m_list = d == 0 ? 9 : d - 1;
            m_state = State::IdList;
        }
        break;
    case State::IdList:
        if (key == "KEY03")
            m_state = State::IdSlot;
        break;
    case State::IdSlot:
        // The last digit pressed is the slot, and without a digit the slot set on an earlier visit
        // stays; E moves on with it.
        if (d >= 0)
            m_slot = d;
        else if (key == "KEY04")
            m_state = State::IdMenu;
        break;
    case State::IdMenu:
        // Only 3 opens the record setting; choose() and selectedOption() then act on ids[m_list *
        // 10 + m_slot].
        if (d == 3) {
            m_setting = Setting::Record;
            m_state = State::IdRecord;
        }
        break;
    }
}

QList<QByteArray> SimTrunk::bandPlanScreens() const
{
    // The count varies because blocks 2 and 3 with a zero base omit step and offset; with all
    // bases zero there are 3 + 4 + 2 + 1 = 10 screens.
    QList<QByteArray> screens{"USER BAND PLAN", "BASE/STEP/OFFSET", "BLOCK 1"};
    for (int block = 1; block <= 3; ++block) {
        const SimBandPlan p = m_sim.bandPlan(m_bank, block);
        // A base of any length other than eight digits shows as zeros.
        const QByteArray base = p.base.size() == 8 ? p.base : QByteArray(8, '0');
        // Eight digits split 4 + 4, e.g. "04060000" -> "0406.0000 MHZ".
        screens << base.left(4) + '.' + base.mid(4) + " MHZ";
        if (block == 1 || base != QByteArray(8, '0')) {
            const QByteArray step = p.step.size() == 4 ? p.step : QByteArray(4, '0');
            // The first three digits are parsed as an integer to drop leading zeros, the fourth
            // becomes the first decimal and a zero is appended: "0125" -> "12.50".
            const QByteArray stepText = QByteArray::number(step.left(3).toInt()) + '.' + step.mid(3) + '0';
            screens << stepText.rightJustified(6, ' ') + " KHZ";
            // The offset is shown as stored when it has three characters, else as "000".
            screens << "OFS " + (p.offset.size() == 3 ? p.offset : QByteArray("000"));
        }
        if (block < 3)
            screens << "BLOCK " + QByteArray::number(block + 1);
    }
    return screens;
}

bool SimTrunk::display(const ScannerSimulator &sim, SimDisplay &out) const
{
    // Returns false when idle, leaving out untouched; otherwise out is reset and filled for the
    // current state.
    if (m_state == State::Idle)
        return false;
    out = SimDisplay();
    // The bank is shown 1-based, so index 9 shows "BANK 10".
    const QByteArray bankText = "BANK " + QByteArray::number(m_bank + 1);
    switch (m_state) {
    case State::Menu:
    case State::MenuTrunk:
        out.setLine(0, "MENU");
        out.setLine(1, m_state == State::Menu ? "1:SCAN 2:TRUNK" : "2:BANK SETTINGS");
        break;
    case State::BankSelect:
        out.setLine(0, "TRUNK SETTINGS");
        out.setLine(1, "SELECT BANK 0-9");
        break;
    case State::BankMenu:
        out.setLine(0, bankText + " TRUNK");
        out.setLine(1, "SELECT 0-9 OR UP");
        break;
    case State::Item:
    case State::IdRecord: {
        const QList<QByteArray> opts = options(m_setting);
        // A 0 from selectedOption() becomes -1, which the range check below treats as nothing to
        // show.
        const int sel = selectedOption(m_setting) - 1;
        const int line = optionLine(m_setting);
        out.setLine(0, m_state == State::IdRecord
                           ? bankText + " ID " + char('A' + m_list) + QByteArray::number(m_slot)
                           : bankText + " TRUNK");
        out.setLine(1, m_state == State::IdRecord ? "RECORD" : "SETTING");
        if (sel >= 0 && sel < opts.size()) {
            const int other = line == 2 ? (sel + 1) % opts.size() : (sel + opts.size() - 1) % opts.size();
            out.setInverse(line, opts[sel]);
            out.setLine(line == 2 ? 3 : 2, opts[other]);
        }
        break;
    }
    case State::BandPlan: {
        const QList<QByteArray> screens = bandPlanScreens();
        out.setLine(0, bankText + " BAND PLAN");
        // value() yields an empty line for an index past the end.
        out.setLine(1, screens.value(m_screen));
        break;
    }
    case State::IdLists:
    case State::IdList:
    case State::IdSlot:
    case State::IdMenu:
        out.setLine(0, bankText + " ID LIST");
        out.setLine(1, m_state == State::IdLists ? QByteArray("SELECT LIST")
                                                 : "LIST " + QByteArray::number(m_list + 1));
        break;
    case State::Idle:
        break;
    }
    return true;
}

// ---------------------------------------------------------------- memory image

void SimTrunk::toImage(MemoryImage &image) const
{
    const int fam = family();
    for (int b = 0; b < 10; ++b) {
        const SimTrunkBank &t = m_banks[b];
        // Each bank's own trunk type decides its fields, not the type of the menu's current bank.
        const int type = m_sim.trunkType(b);
        auto &s = image.trunkSystemSettings[b];
        const bool motorola = type >= 1 && type <= 5;
        const bool edacs = type == 6 || type == 7 || type == 9;
        // The plan is written only for types 1..3; type 3 stores 1 for any non-zero plan.
        if (type >= 1 && type <= 3)
            s[0] = QString::number(type == 3 ? (t.plan ? 1 : 0) : t.plan);
        if (motorola) {
            s[1] = bit(t.statusBit);
            s[2] = bit(t.endCodeDetect);
        }
        // EDACS reuses field 1 for the ID format in place of the status bit.
        if (edacs) {
            s[1] = bit(t.edacsDecimal);
            s[9] = bit(t.emergency);
        }
        // Type 0 banks write none of these fields, and LTR (8) skips I-call.
        if (type >= 1) {
            if (type != 8)
                s[4] = QString::number(t.iCall);
            s[5] = QString::number(t.delay);
            s[8] = bit(t.activityId);
            if (fam == 1)
                s[6] = bit(t.record);
        }
        if (type == 2) {
            std::array<QString, 8> codes;
            for (int k = 0; k < 8; ++k)
                image.trunkBankSettings[b][0][k] = codes[k] = QString::fromLatin1(two(t.fleet[k]));
            s[7] = QString::number(matchFleetMapPreset(codes));
        }
        if (type == 4 || type == 5) {
            for (int j = 0; j < 3; ++j) {
                const SimBandPlan p = m_sim.bandPlan(b, j + 1);
                // The base is written as four digits, a point and the rest; blocks 2 and 3 with a
                // zero base get empty step and offset, matching the band plan screens.
                const QString base = QString::fromLatin1(p.base.left(4) + '.' + p.base.mid(4));
                image.trunkBankSettings[b][j][0] = base;
                const bool zero = base == QLatin1String("0000.0000") && j > 0;
                image.trunkBankSettings[b][j][1] =
                    zero ? QString() : QString::fromLatin1(p.step.left(3) + '.' + p.step.mid(3) + '0');
                image.trunkBankSettings[b][j][2] = zero ? QString() : QString::fromLatin1(p.offset);
            }
        }
        // All 100 slots and all ten list tags are written, empty ones included.
        for (int e = 0; e < 100; ++e) {
            const SimTrunkId &id = t.ids[e];
            auto &out = image.idEntries[b][e];
            out[0] = QString::fromLatin1(id.id);
            out[1] = QString::fromLatin1(id.tag);
            out[2] = bit(id.record);
            out[3] = bit(id.beep);
        }
        for (int l = 0; l < 10; ++l)
            image.idListTags[b][l] = QString::fromLatin1(t.listTags[l]);
    }
}

void SimTrunk::fromImage(const MemoryImage &image)
{
    const int fam = family();
    // A boolean field counts as on only when it parses to exactly 1.
    auto on = [](const QString &v) { return parseInt(v) == 1; };
    for (int b = 0; b < 10; ++b) {
        // Each bank is built from defaults and replaces the old one at the end, so fields the
        // image does not set return to defaults.
        SimTrunkBank t;
        const auto &s = image.trunkSystemSettings[b];
        // The type comes from the image, not from the simulator, so the fields are read by the
        // type stored with them.
        const int type = parseInt(image.trunkType[b]);
        const bool edacs = type == 6 || type == 7 || type == 9;
        // Clamped to 0..1 on type 3 and to 0..4 otherwise, so 7 becomes 4.
        t.plan = std::clamp(parseInt(s[0]), 0, type == 3 ? 1 : 4);
        // Field 1 is shared: EDACS banks read it as the ID format, all others as the status bit.
        t.statusBit = !edacs && on(s[1]);
        t.edacsDecimal = edacs && on(s[1]);
        t.endCodeDetect = on(s[2]);
        t.iCall = std::clamp(parseInt(s[4]), 0, 2);
        const int delay = parseInt(s[5]);
        // Family 1 keeps 0..7; other families reduce any positive delay to 1.
        t.delay = fam == 1 ? std::clamp(delay, 0, 7) : (delay > 0 ? 1 : 0);
        t.record = on(s[6]);
        t.activityId = on(s[8]);
        t.emergency = on(s[9]);
        // If any of the eight block fields in row 0 is non-blank the explicit codes are used, each
        // clamped to 0..14; only when all are blank does a preset 1..16 from field 7 apply.
        if (type == 2) {
            const int preset = parseInt(s[7]);
            bool custom = false;
            for (int k = 0; k < 8; ++k)
                custom = custom || !image.trunkBankSettings[b][0][k].trimmed().isEmpty();
            for (int k = 0; k < 8; ++k)
                t.fleet[k] = !custom && preset >= 1 && preset <= 16
                                 ? fleetMapPresets()[preset - 1][k]
                                 : std::clamp(parseInt(image.trunkBankSettings[b][0][k]), 0, 14);
        }
        if (type == 4 || type == 5) {
            for (int j = 0; j < 3; ++j) {
                const auto &row = image.trunkBankSettings[b][j];
                const QString base = formatFrequency44(row[0]);
                const QString step = QStringLiteral("%1").arg(parseNumber(row[1]), 6, 'f', 2, QLatin1Char('0'));
                SimBandPlan p;
                // Characters 0..3 and 5..8 of the formatted base are joined, so a "0406.0000" form
                // becomes "04060000".
                p.base = (base.left(4) + base.mid(5, 4)).toLatin1();
                // 12.5 formats as "012.50" and is stored as "0125": three integer digits and the
                // first decimal.
                p.step = (step.left(3) + step.mid(4, 1)).toLatin1();
                // Clamped to 0..999 and padded to three digits, e.g. 38 -> "038".
                p.offset = QByteArray::number(std::clamp(parseInt(row[2]), 0, 999)).rightJustified(3, '0');
                // Band plans go to the simulator straight away, while this bank's own fields are
                // still being built.
                m_sim.setBandPlan(b, j + 1, p);
            }
        }
        for (int e = 0; e < 100; ++e) {
            const auto &in = image.idEntries[b][e];
            SimTrunkId &id = t.ids[e];
            // Cut to the scanner's six places, then trimmed again, so a dump loads back the same.
            id.id = in[0].trimmed().toLatin1().left(6).trimmed();
            // Tags are cut to 16 characters but, unlike IDs, not trimmed.
            id.tag = in[1].toLatin1().left(16);
            id.record = on(in[2]);
            id.beep = on(in[3]);
        }
        for (int l = 0; l < 10; ++l)
            t.listTags[l] = image.idListTags[b][l].toLatin1().left(16);
        m_banks[b] = t;
    }
}

} // namespace korvel
