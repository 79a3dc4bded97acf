/*
 * Answers the channel and bank commands of the simulated scanner against a SimMemory held by
 * reference, so writes made here are what the simulator reads back. respond tries the channel
 * forms first and then the bank forms; each returns nullopt only when the command is none of its
 * forms, and a recognised form that does not match exactly answers ERR. Field commands act on the
 * channel last selected by MA or by an accepted PM. The code tables map stored codes to wire texts
 * in both directions, and toImage and fromImage pass the memory to the simimage conversions.
 */
#include "simchannels.h"

#include "simimage.h"

namespace korvel {

namespace {

// Step codes 0..9 and the text that follows "ST " in commands and replies.
const char *const StepTexts[10] = {"5K",  "7.5K", "10K",  "12.5K", "25K",
                                   "50K", "100K", "AUTO", "6.25K", "20K"};
// Delay codes 0..7 and the text that follows "DL" in commands and replies.
const char *const DelayTexts[8] = {"F", "N +1", "N +2", "N +4", "N +-", "N -2", "N -5", "N -10"};
// Trunk type codes 0..9 and the text of the "TB" reply.
const char *const TrunkTexts[10] = {"",       "E2-800",    "TYPE I",      "E2-900", "E2-UHF",
                                    "E2-VHF", "EDCS WIDE", "EDCS NARROW", "LTR",    "EDCS SPLIT"};
// "TR b d": the digit sent for each trunk type code (codes 4 and 5 use the long form).
const char TrunkDigits[10] = {'0', '2', '1', '3', 0, 0, '6', '7', '9', '8'};
// Mode codes 0..3 as stored in SimChannel::mode; RM replies with the entry and accepts only these
// exact texts.
const char *const ModeTexts[4] = {"FM", "WFM", "AM", "NFM"};

// "001".."999" -> 1..999, "000" -> 1000; anything else 0.
int channelFromDigits(const QByteArray &d)
{
    // Exactly three digits are required: "012" gives 12 and "000" gives 1000, while "12" or "0012"
    // give 0, which every caller answers with ERR.
    if (d.size() != 3 || !simAllDigits(d))
        return 0;
    const int n = d.toInt();
    return n == 0 ? 1000 : n;
}

QByteArray channelDigits(int n)
{
    // Inverse of channelFromDigits: 12 gives "012", and 1000 % 1000 = 0 gives "000".
    return QByteArray::number(n % 1000).rightJustified(3, '0');
}

QByteArray flag(const char *marker, bool on)
{
    // For example flag(" T", true) gives " TN" and flag(" L", false) gives " LF".
    return QByteArray(marker) + (on ? 'N' : 'F');
}

} // namespace

// Every channel is emptied, every bank gets no name and trunk code 0, and each bank's priority
// channel becomes its first channel (bank 2 gets 201). Each bank's three band plan blocks are
// filled with zero digit strings of the widths setTrunkType checks, numbered 1..3.
void SimMemory::clear()
{
    channels.fill(SimChannel());
    for (int b = 0; b < 10; ++b) {
        bankNames[b].clear();
        trunkTypes[b] = 0;
        bandPlans[b] = SimBandPlan();
        for (int k = 0; k < 3; ++k)
            bandBlocks[b][k] = SimBandPlan{QByteArray(8, '0'), QByteArray(4, '0'), QByteArray(3, '0'), k + 1};
        priority[b] = b * 100 + 1;
        scanBanks[b] = false;
        searchBanks[b] = false;
    }
    selected = 1;
    // Channel 1 is selected and no trunk bank is chosen until a TBN command sets one.
    trunkBank = -1;
}

void SimChannels::clear()
{
    m_memory.clear();
}

void SimChannels::toImage(MemoryImage &image) const
{
    simMemoryToImage(m_memory, m_model, image);
}

void SimChannels::fromImage(const MemoryImage &image)
{
    simMemoryFromImage(image, m_model, m_memory);
}

// Codes 0..7 exist on every model, code 8 (6.25K) only on the three listed models and code 9 (20K)
// only on UBC3300. fromImage uses the same check, so an image step the model lacks falls back to
// AUTO.
bool SimChannels::hasStep(Model model, int code)
{
    const bool x96 = model == Model::BC296D || model == Model::BC796D || model == Model::UBC3300;
    return code >= 0 && code <= 9 && (code != 8 || x96) && (code != 9 || model == Model::UBC3300);
}

QByteArray SimChannels::trunkTypeText(int code)
{
    return code >= 0 && code < 10 ? QByteArray(TrunkTexts[code]) : QByteArray();
}

QByteArray SimChannels::stepReplyText(int code)
{
    return code >= 0 && code < 10 ? QByteArray(StepTexts[code]) : QByteArray();
}

QByteArray SimChannels::delayReplyText(int code)
{
    return code >= 0 && code < 8 ? QByteArray(DelayTexts[code]) : QByteArray();
}

int SimChannels::family() const
{
    return ModelFlags::fromModel(m_model).family();
}

SimChannel &SimChannels::selected()
{
    // m_memory.selected is set only by clear and from channelFromDigits results, so it stays
    // within 1..1000.
    return m_memory.channels[m_memory.selected - 1];
}

QByteArray SimChannels::recordLine(int n) const
{
    const SimChannel &c = m_memory.channels[n - 1];
    // The frequency is zero-padded to eight digits: 1625500 gives "F01625500" and an empty channel
    // gives "F00000000".
    QByteArray line = "C" + channelDigits(n) + " F" + QByteArray::number(c.frequency).rightJustified(8, '0');
    line += flag(" T", c.trunk);
    line += flag(" D", c.delay != 0);
    line += flag(" L", c.lockout);
    line += flag(" A", c.attenuator);
    line += flag(" R", c.rFlag);
    line += flag(" N", c.trunk);
    return line;
}

std::optional<QByteArray> SimChannels::respond(ScannerSimulator &, const QByteArray &cmd)
{
    // A nullopt from both handlers means the command is none of these forms.
    if (std::optional<QByteArray> reply = respondChannel(cmd))
        return reply;
    return respondBank(cmd);
}

// ------------------------------------------------------------------------------ channels

std::optional<QByteArray> SimChannels::respondChannel(const QByteArray &cmd)
{
    // ---- channel selection and frequency
    if (cmd.startsWith("MA")) {
        // Every command starting "MA" is claimed here, so a malformed one such as "MA12" answers
        // ERR instead of passing on.
        const int n = channelFromDigits(cmd.mid(2));
        if (!n)
            return SimErr;
        m_memory.selected = n;
        return recordLine(n);
    }
    // writeChannel always gives a reply, so every command starting "PM" is answered here.
    if (cmd.startsWith("PM"))
        return writeChannel(cmd);

    // ---- fields of the selected channel
    if (cmd == "RM")
        return QByteArray("RM ") + ModeTexts[selected().mode];
    if (cmd.startsWith("RM ")) {
        for (int i = 0; i < 4; ++i)
            if (cmd.mid(3) == ModeTexts[i]) {
                selected().mode = i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "DL")
        return "DL" + delayReplyText(selected().delay).replace(' ', QByteArray());
    if (cmd.startsWith("DL")) {
        const bool onOff = family() == 0; // the BC250D family: off, or on as code 2
        const QByteArray v = cmd.mid(2);
        if (onOff && v == "N") {
            selected().delay = 2;
            return SimOk;
        }
        for (int i = 0; i < 8; ++i)
            if (v == DelayTexts[i]) {
                // On the BC250D family every on form is stored as code 2: "DLN -5" matches index 6
                // and stores 2, and "DLF" stores 0. A bare "DLN" is accepted only on that family,
                // because it matches no DelayTexts entry.
                selected().delay = onOff && i != 0 ? 2 : i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "ST")
        return "ST " + stepReplyText(selected().step);
    if (cmd.startsWith("ST ")) {
        for (int i = 0; i < 10; ++i)
            if (cmd.mid(3) == StepTexts[i]) {
                // A known step text the model lacks answers ERR and leaves the channel's step
                // unchanged.
                if (!hasStep(m_model, i))
                    return SimErr;
                selected().step = i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "CS") {
        const int v = selected().plDpl;
        if (v >= 150)
            return "CS" + QByteArray::number(v - 149).rightJustified(3, '0') + 'L';
        return "CS" + QByteArray::number(v).rightJustified(3, '0');
    }
    if (cmd.startsWith("CS")) {
        QByteArray v = cmd.mid(2);
        const bool lockOut = v.endsWith('L');
        if (lockOut)
            v.chop(1);
        if (v.size() != 3 || !simAllDigits(v))
            return SimErr;
        const int code = v.toInt();
        // "CS000L" is refused because 0 + 149 would be 149, outside the lock-out range. Accepted
        // writes therefore store only 0..142 or 150..291.
        if (code > 142 || (lockOut && code < 1))
            return SimErr;
        selected().plDpl = lockOut ? code + 149 : code;
        return SimOk;
    }
    // Each entry pairs an on and an off command with a member pointer, so one loop sets the
    // matching bool of the selected channel.
    struct OnOff
    {
        const char *on, *off;
        bool SimChannel::*field;
    };
    static const OnOff onOffs[] = {{"LON", "LOF", &SimChannel::lockout},
                                   {"ATN", "ATF", &SimChannel::attenuator},
                                   {"ARN", "ARF", &SimChannel::rFlag}};
    for (const OnOff &o : onOffs) {
        if (cmd == o.on || cmd == o.off) {
            selected().*(o.field) = cmd == o.on;
            return SimOk;
        }
    }

    // ---- beep alert and tag, naming their channel
    if (cmd.startsWith("BA C ") && cmd.size() == 8) {
        const int n = channelFromDigits(cmd.mid(5));
        if (!n)
            return SimErr;
        return (m_memory.channels[n - 1].beep ? "BAN C " : "BAF C ") + cmd.mid(5);
    }
    // 9 is the length of "BAN C " plus three digits, and cmd[2] carries the N or F.
    if ((cmd.startsWith("BAN C ") || cmd.startsWith("BAF C ")) && cmd.size() == 9) {
        const int n = channelFromDigits(cmd.mid(6));
        if (!n)
            return SimErr;
        m_memory.channels[n - 1].beep = cmd[2] == 'N';
        return SimOk;
    }
    if (cmd.startsWith("TA C ")) {
        // Only the three digits after "TA C " name the channel. Any shorter command yields 0 here
        // and answers ERR, so cmd[8] is read only when the command is longer than eight
        // characters.
        const int n = channelFromDigits(cmd.mid(5, 3));
        if (!n)
            return SimErr;
        if (cmd.size() == 8)
            return "TA C " + cmd.mid(5, 3) + ' ' + m_memory.channels[n - 1].tag;
        if (cmd[8] != ' ')
            return SimErr;
        // An empty tag is allowed: "TA C 012 " clears channel 12's tag.
        m_memory.channels[n - 1].tag = cmd.mid(9).left(16);
        return SimOk;
    }
    return std::nullopt;
}

// 14 is "PM", three digits, the separator and eight frequency digits, for example "PM012
// 01625500".
QByteArray SimChannels::writeChannel(const QByteArray &cmd)
{
    // PMnnn f8 / PMnnnTf8
    if (cmd.size() != 14 || (cmd[5] != ' ' && cmd[5] != 'T'))
        return SimErr;
    const int n = channelFromDigits(cmd.mid(2, 3));
    const QByteArray f8 = cmd.mid(6);
    if (!n || !simAllDigits(f8))
        return SimErr;
    const qint64 f = f8.toLongLong();
    // A frequency the scanner cannot receive is refused, and the selection stays where it was:
    // field writes that follow land on the channel selected before.
    if (f != 0 && (f < SimMinFrequency || f > SimMaxFrequency))
        return SimErr;
    m_memory.selected = n;
    SimChannel &c = m_memory.channels[n - 1];
    if (f == 0) {
        // Clearing resets every field, including the tag, mode and beep, whichever separator was
        // sent.
        c = SimChannel();
    } else {
        // Only the frequency and the trunk flag change; the channel's other fields are kept.
        c.frequency = f;
        c.trunk = cmd[5] == 'T';
    }
    return recordLine(n);
}

// --------------------------------------------------------------------------------- banks

std::optional<QByteArray> SimChannels::respondBank(const QByteArray &cmd)
{
    if (cmd.startsWith("TA B ")) {
        // The bare "TA B " is five characters and has no bank letter to read.
        if (cmd.size() < 6)
            return SimErr;
        const int b = simBankOf(cmd[5]);
        if (b < 0)
            return SimErr;
        if (cmd.size() == 6)
            return cmd + ' ' + m_memory.bankNames[b];
        if (cmd[6] != ' ')
            return SimErr;
        m_memory.bankNames[b] = cmd.mid(7).left(16);
        return SimOk;
    }
    // The length must be exactly 4, so "TBN..." commands, which never start with "TB ", reach the
    // TBN branch below.
    if (cmd.startsWith("TB ") && cmd.size() == 4) {
        const int b = simBankOf(cmd[3]);
        if (b < 0)
            return SimErr;
        return cmd + ' ' + trunkTypeText(m_memory.trunkTypes[b]);
    }
    if (cmd.startsWith("TR ")) {
        const QList<QByteArray> parts = cmd.split(' ');
        // Splitting at single blanks means a doubled blank produces an empty part, which fails
        // these checks.
        const int b = parts.size() > 1 && parts[1].size() == 1 ? simBankOf(parts[1][0]) : -1;
        if (b < 0 || parts.size() < 3 || parts[2].size() != 1)
            return SimErr;
        return setTrunkType(b, parts);
    }
    if (cmd.startsWith("PC ")) {
        const int b = cmd.size() >= 4 ? simBankOf(cmd[3]) : -1;
        if (b < 0)
            return SimErr;
        if (cmd.size() == 4)
            return cmd + channelDigits(m_memory.priority[b]);
        const QByteArray digits = cmd.mid(4);
        if (digits.size() > 4 || !simAllDigits(digits))
            return SimErr;
        int n = digits.toInt();
        // "000" means 1000, but "0" or "0000" stay 0 and fail the range check.
        if (n == 0 && digits.size() == 3)
            n = 1000;
        // Only channels of bank b are accepted: bank C (2) takes 201..300.
        if (n < b * 100 + 1 || n > b * 100 + 100)
            return SimErr;
        m_memory.priority[b] = n;
        return SimOk;
    }
    if (cmd.startsWith("SB") || cmd.startsWith("CB")) {
        // "SB" works on the scan banks and "CB" on the search banks.
        std::array<bool, 10> &banks = cmd[0] == 'S' ? m_memory.scanBanks : m_memory.searchBanks;
        if (cmd.size() == 2) {
            QByteArray r = cmd.left(2) + ' ';
            for (int b = 0; b < 10; ++b)
                if (banks[b])
                    r += char('A' + b);
            return r;
        }
        if (cmd[2] != ' ')
            return SimErr;
        // The new set is built completely before it is assigned, so one bad letter leaves the old
        // set unchanged. Repeated letters have no further effect, and "SB " with nothing after it
        // turns every bank off.
        std::array<bool, 10> next{};
        for (char c : cmd.mid(3)) {
            const int b = simBankOf(c);
            if (b < 0)
                return SimErr;
            next[b] = true;
        }
        banks = next;
        return SimOk;
    }
    if (cmd.startsWith("TBN")) {
        const QByteArray rest = cmd.mid(3);
        int b = -1;
        // "TBNA" and "TBN A" are both accepted.
        if (rest.size() == 1)
            b = simBankOf(rest[0]);
        else if (rest.size() == 2 && rest[0] == ' ')
            b = simBankOf(rest[1]);
        if (b < 0)
            return SimErr;
        m_memory.trunkBank = b;
        return SimOk;
    }
    return std::nullopt;
}

// "TR b d" and "TR b 4|5 f8 ssss ooo k", split at the blanks; the bank and the one-character
// type field are checked.
QByteArray SimChannels::setTrunkType(int bank, const QList<QByteArray> &parts)
{
    // The caller has already checked that parts[2] is a single character.
    const char d = parts[2][0];
    if (parts.size() == 3) {
        // Digits '4' and '5' match no entry because those codes hold 0, so in the three-part form
        // they answer ERR. For example "TR A 9" stores code 8 (LTR).
        for (int code = 0; code < 10; ++code)
            if (TrunkDigits[code] == d) {
                m_memory.trunkTypes[bank] = code;
                return SimOk;
            }
        return SimErr;
    }
    if ((d != '4' && d != '5') || parts.size() != 7)
        return SimErr;
    // A block field that is not a number gives 0 from toInt and fails the block range check below.
    SimBandPlan plan{parts[3], parts[4], parts[5], parts[6].toInt()};
    if (plan.base.size() != 8 || !simAllDigits(plan.base) || plan.step.size() != 4 || !simAllDigits(plan.step) ||
        plan.offset.size() != 3 || !simAllDigits(plan.offset) || parts[6].size() != 1 || plan.block < 1 ||
        plan.block > 3)
        return SimErr;
    m_memory.trunkTypes[bank] = d == '4' ? 4 : 5;
    // bandPlans keeps the block written last, while bandBlocks keeps each block in its own slot at
    // block - 1.
    m_memory.bandPlans[bank] = plan;
    m_memory.bandBlocks[bank][plan.block - 1] = plan;
    return SimOk;
}

} // namespace korvel
