/*
 * Answers the search-limit and search-tag commands for ten banks, runs the keypad menu that sets a
 * bank's step and mode, draws that menu while it is open, and copies the banks to and from the
 * memory image's searchData. respond reads and writes m_banks whether or not the menu is open. key
 * moves m_stage from Closed through ChooseBank and ChooseItem to Item, recording the choices in
 * m_bank and m_item, and display draws from the same state. Only KEY09H opens the menu, and every
 * other key is ignored while it is closed.
 */
#include "simsearch.h"

#include "scannersimulator.h"

#include "core/memoryimage.h"
#include "core/values.h"

namespace korvel {

namespace {

// Pads on the left to eight digits, e.g. 1550150 -> "01550150"; a longer number is not cut.
QByteArray f8(qint64 v)
{
    return QByteArray::number(v).rightJustified(8, '0');
}

// "6:20KHz" out of "[6:20KHz         ][*****".
QByteArray optionText(const QString &menuLine)
{
    return menuLine.mid(1, 16).trimmed().toLatin1();
}

} // namespace

void SimSearch::clear()
{
    m_banks.fill(SimSearchBank());
    m_stage = Stage::Closed;
}

std::optional<QByteArray> SimSearch::respond(ScannerSimulator &sim, const QByteArray &cmd)
{
    Q_UNUSED(sim);
    // The second letter picks the limit. The query form has four characters ("LL A"); the set form
    // has twelve ("LU01550000 B"): eight digits, a blank and the bank letter.
    if (cmd.startsWith("LL") || cmd.startsWith("LU")) {
        const bool upper = cmd[1] == 'U';
        if (cmd.size() == 4 && cmd[2] == ' ' && simBankOf(cmd[3]) >= 0) {
            const SimSearchBank &b = m_banks[simBankOf(cmd[3])];
            return cmd.left(2) + f8(upper ? b.upper : b.lower) + ' ' + cmd[3];
        }
        if (cmd.size() == 12 && cmd[10] == ' ' && simBankOf(cmd[11]) >= 0) {
            const QByteArray digits = cmd.mid(2, 8);
            const qint64 v = digits.toLongLong();
            // Zero passes the range check so that "LL00000000 A" clears the limit.
            if (!simAllDigits(digits) || (v != 0 && (v < SimMinFrequency || v > SimMaxFrequency)))
                return SimErr;
            (upper ? m_banks[simBankOf(cmd[11])].upper : m_banks[simBankOf(cmd[11])].lower) = v;
            return SimOk;
        }
        return SimErr;
    }
    if (cmd.startsWith("TA S ")) {
        // "TA S A" alone is the query; any longer command needs a blank right after the letter.
        if (cmd.size() < 6 || simBankOf(cmd[5]) < 0 || (cmd.size() > 6 && cmd[6] != ' '))
            return SimErr;
        SimSearchBank &b = m_banks[simBankOf(cmd[5])];
        if (cmd.size() == 6)
            return "TA S " + cmd.mid(5, 1) + ' ' + b.tag;
        // Everything after that blank becomes the tag, capped at 16 characters; "TA S A " sets an
        // empty tag.
        b.tag = cmd.mid(7).left(16);
        return SimOk;
    }
    // Commands not matched here are left for another module to answer.
    return std::nullopt;
}

void SimSearch::key(ScannerSimulator &sim, const QByteArray &key)
{
    // Opens the menu from any stage, starting over at the bank choice.
    if (key == "KEY09H") {
        m_stage = Stage::ChooseBank;
        return;
    }
    if (m_stage == Stage::Closed)
        return;
    // The hold key is KEY09 when family() is 1 and KEY07 otherwise; either it or KEY11 closes the
    // menu.
    const QByteArray hold = sim.family() == 1 ? "KEY09" : "KEY07";
    if (key == hold || key == "KEY11") {
        m_stage = Stage::Closed;
        return;
    }
    if (!key.startsWith("KEY02 ") || key.size() != 7)
        return;
    const int d = key[6] - '0';
    switch (m_stage) {
    case Stage::ChooseBank:
        // Digit 0 selects bank J (index 9), and 1..9 select A..I; e.g. "KEY02 3" gives index 2,
        // bank C.
        m_bank = d == 0 ? 9 : d - 1;
        m_stage = Stage::ChooseItem;
        break;
    case Stage::ChooseItem:
        // Other digits leave the menu at the item choice.
        if (d >= 1 && d <= 4) {
            m_item = d;
            m_stage = Stage::Item;
        }
        break;
    case Stage::Item:
        // A code of 0 means the digit has no option, so the step stays. The stage stays at Item,
        // so each later digit picks again; the limit and tag items ignore digits.
        if (m_item == 2) {
            if (const int code = searchStepCodeAtOption(m_model, d))
                m_banks[m_bank].step = code;
        } else if (m_item == 3 && d >= 1 && d <= 5) {
            m_banks[m_bank].mode = d;
        }
        break;
    case Stage::Closed:
        break;
    }
}

bool SimSearch::display(const ScannerSimulator &sim, SimDisplay &out) const
{
    Q_UNUSED(sim);
    if (m_stage == Stage::Closed)
        return false;
    // The display is reset, so lines not set below stay blank.
    out = SimDisplay();
    const QByteArray letter(1, char('A' + m_bank));
    const SimSearchBank &b = m_banks[m_bank];
    switch (m_stage) {
    case Stage::ChooseBank:
        out.setLine(0, "SRCH BANK SET");
        out.setLine(1, "SELECT BANK 1-0");
        break;
    case Stage::ChooseItem:
        out.setLine(0, "SRCH BANK " + letter);
        out.setLine(1, "2:STEP 3:MODE");
        out.setLine(2, "1:LIMIT 4:TAG");
        break;
    case Stage::Item:
        switch (m_item) {
        case 1:
            out.setLine(0, "BANK " + letter + " LIMIT");
            out.setLine(1, simFrequencyText(b.lower));
            out.setLine(2, simFrequencyText(b.upper));
            break;
        case 2:
            out.setLine(0, "BANK " + letter + " STEP");
            // The current step is shown by looking up its menu line and cutting out the option
            // text.
            out.setInverse(1, optionText(searchStepMenuLine(m_model, b.step)));
            break;
        case 3:
            out.setLine(0, "BANK " + letter + " MODE");
            out.setInverse(1, optionText(searchModeMenuLine(b.mode)));
            break;
        default:
            out.setLine(0, "BANK " + letter + " TAG");
            out.setLine(2, b.tag);
            break;
        }
        break;
    case Stage::Closed:
        break;
    }
    return true;
}

void SimSearch::toImage(MemoryImage &image) const
{
    for (int i = 0; i < 10; ++i) {
        const SimSearchBank &b = m_banks[i];
        auto &d = image.searchData[i];
        d[0] = QString::fromLatin1(simFrequencyText(b.lower));
        d[1] = QString::fromLatin1(simFrequencyText(b.upper));
        d[2] = QString::number(b.mode);
        d[3] = QString::number(b.step);
        d[4] = QString::fromLatin1(b.tag);
    }
}

void SimSearch::fromImage(const MemoryImage &image)
{
    const Model model = m_model;
    // Drops the point of the NNNN.NNNN text, e.g. "0155.0150" -> 1550150; text that does not parse
    // or lies out of range loads as 0, unset.
    auto limit = [](const QString &text) -> qint64 {
        const QString f = formatFrequency44(text);
        bool ok = false;
        const qint64 v = (f.left(4) + f.mid(5, 4)).toLongLong(&ok);
        return ok && v >= SimMinFrequency && v <= SimMaxFrequency ? v : 0;
    };
    for (int i = 0; i < 10; ++i) {
        const auto &d = image.searchData[i];
        // Each bank is rebuilt from the defaults, so a mode outside 1..5 stays AUTO and nothing of
        // the old bank survives.
        SimSearchBank b;
        b.lower = limit(d[0]);
        b.upper = limit(d[1]);
        const int mode = parseInt(d[2]);
        if (mode >= 1 && mode <= 5)
            b.mode = mode;
        const int step = parseInt(d[3]);
        b.step = modelHasSearchStep(model, step) ? step : 8;
        b.tag = d[4].toLatin1().left(16);
        m_banks[i] = b;
    }
}

} // namespace korvel
