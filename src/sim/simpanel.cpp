/*
 * Implements PanelSimModule, the live panel. It keeps a mode (scan, trunk scan or search, limit or
 * service search, hold, direct, menu) and, against a looping list of simulated transmissions set
 * by setActivity(), works out where the scanner has stopped. Every hook (respond(), key(),
 * display(), mode(), busy()) first calls update(), which brings that state up to the simulator's
 * current time. onAir(), findScanStop() and scanChannels() answer what is on the air at a given
 * time, and currentFrequency() and currentChannel() read the result. The "MD", "SQ", "SG", "AT"
 * and "TB" replies and the display are derived from m_stop, m_held and the mode, while key(), "IS"
 * and "RF" change them.
 */
#include "simpanel.h"

#include "scannersimulator.h"
#include "simsearch.h"
#include "simtrunk.h"

#include "core/memoryimage.h"
#include "core/values.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace korvel {

namespace {

constexpr double StepsPerSecond = 20.0;   // channels (or search steps) looked at per second
constexpr double ToneAfterS = 2.0;        // a detected tone replaces the tag after this long
constexpr double SearchResumeS = 2.0;     // a search goes on this long after a transmission

struct SearchRange
{
    qint64 low, high, step; // low and high in 100 Hz units, step in 10 Hz units (6.25 kHz)
    const char *mode = "FM ";
};
// The ranges of the simulated limit search (when Range 1 holds none) and service (air band)
// search.
constexpr SearchRange LimitRange{1500000, 1600000, 1250, "FM "};
// 118.0000 to 137.0000 MHz in 25 kHz steps, AM.
constexpr SearchRange ServiceRange{1180000, 1370000, 2500, "AM "};

// The limit search sweeps search bank A ("Range 1") as it is set: its limits, its step (Auto:
// 25 kHz in the air band, 12.5 kHz elsewhere) and its mode (Auto: AM in the air band).
SearchRange limitRange(const ScannerSimulator &sim)
{
    // Without the search module, or with either limit unset, the fixed LimitRange is swept.
    const SimSearch *search = sim.module<SimSearch>();
    if (!search)
        return LimitRange;
    const SimSearchBank b = search->bank(0);
    if (b.lower <= 0 || b.upper <= 0)
        return LimitRange;
    SearchRange r;
    // Limits given the wrong way round are swapped rather than refused.
    r.low = std::min(b.lower, b.upper);
    r.high = std::max(b.lower, b.upper);
    // The air band test works in 100 Hz units: 1080000..1370000 is 108 to 137 MHz, and the whole
    // range must lie inside it.
    const bool air = r.low >= 1080000 && r.high <= 1370000;
    // Step codes map to steps in 10 Hz units (code 1 gives 500, that is 5 kHz; code 9 gives 625,
    // that is 6.25 kHz); any code not listed counts as Auto.
    static const std::map<int, qint64> steps{{1, 500},  {2, 750},   {3, 1000},  {4, 1250}, {5, 2500},
                                             {6, 5000}, {7, 10000}, {9, 625},   {10, 2000}};
    const auto step = steps.find(b.step);
    r.step = step != steps.end() ? step->second : (air ? 2500 : 1250);
    static const char *const modes[] = {nullptr, "AM ", "FM ", "WFM", "NFM"};
    // Mode codes 1..4 pick a fixed text; any other code counts as Auto.
    r.mode = b.mode >= 1 && b.mode <= 4 ? modes[b.mode] : (air ? "AM " : "FM ");
    return r;
}

// Indexed by a channel's mode code, which modulationText() clamps to 0..3.
const char *const PanelModeTexts[4] = {"FM ", "WFM", "AM ", "NFM"};

// Line 2 after the frequency: the channel's modulation, or what the transmission being
// received carries instead ("ENC" encrypted, "P25" digital).
QByteArray modulationText(int mode, const SimTransmission *receiving)
{
    // Encryption is checked first, so an encrypted P25 transmission shows "ENC".
    if (receiving && receiving->encrypted)
        return "ENC";
    if (receiving && receiving->p25)
        return "P25";
    return PanelModeTexts[std::clamp(mode, 0, 3)];
}

// Seconds a scanner waits after a transmission before it goes on, by delay code.
double delaySeconds(int code)
{
    switch (code) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 10;
    default:
        return 0;
    }
}

// " C" conventional, " M" Motorola, " E" EDACS, " L" LTR by the bank's trunk type code.
char trunkLetter(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return 'M';
    case 6:
    case 7:
    case 9:
        return 'E';
    case 8:
        return 'L';
    default:
        return 'C';
    }
}

} // namespace

// --------------------------------------------------------------------------------- module

void PanelSimModule::setActivity(const QVector<SimTransmission> &activity, double loopS)
{
    m_activity = activity;
    // A positive loop length repeats the activity every loopS seconds; otherwise it plays once
    // from the simulator's creation.
    m_loopS = loopS;
    // Stop::index points into m_activity, so a stop found in the old list is dropped along with
    // it.
    m_stop.reset();
}

void PanelSimModule::clear()
{
    m_scanLists.fill(false);
    m_mode = Mode::Scan;
    m_beforeMenu = Mode::Scan;
    m_holdChannel = 1;
    m_direct = 0;
    m_modeSince = 0;
    m_stop.reset();
    // -1 means no frequency is skipped until KEY00 sets one.
    m_skipUntil = -1;
    m_skipFrequency = 0;
    m_searchLockouts.clear();
    m_selectedSeen = -1;
    m_held = false;
    m_heldFrequency = 0;
    m_entry.clear();
}

double PanelSimModule::seconds(const ScannerSimulator &sim) const
{
    // Every time in this module is in seconds since the simulator was created.
    return std::chrono::duration<double>(sim.now() - sim.created()).count();
}

const SimTransmission *PanelSimModule::transmission(const Stop &s) const
{
    // An index outside m_activity yields null, so callers must check the result before using it.
    return s.index >= 0 && s.index < m_activity.size() ? &m_activity[s.index] : nullptr;
}

int PanelSimModule::signalOf(const Stop &s) const
{
    const SimTransmission *t = transmission(s);
    // A transmission's own strength wins, capped at 255; otherwise a steady value of 110..240 is
    // made from the frequency, e.g. 1550150 % 131 = 27 gives 137.
    if (t && t->signal > 0)
        return std::min(255, t->signal);
    return 110 + int(s.frequency % 131);
}

std::optional<PanelSimModule::Stop> PanelSimModule::onAir(const ScannerSimulator &sim, qint64 frequency,
                                                          double t) const
{
    if (frequency == 0)
        return std::nullopt;
    // base is the start of the current loop pass: with a 60 s loop at t = 125, base = 120 and
    // transmissions are matched at local time 5.
    const double base = m_loopS > 0 ? std::floor(t / m_loopS) * m_loopS : 0;
    const double local = t - base;
    for (int i = 0; i < m_activity.size(); ++i) {
        const SimTransmission &x = m_activity[i];
        if (x.frequency != frequency || !x.contains(local))
            continue;
        // A frequency skipped with KEY00 stays quiet until the end of the transmission it was
        // skipped on.
        if (frequency == m_skipFrequency && t < m_skipUntil)
            continue;
        Stop s;
        s.frequency = frequency;
        s.index = i;
        // The stop's times are absolute, so they stay valid as t moves on within the pass.
        s.txStart = base + x.startS;
        s.txEnd = s.txStart + x.durationS;
        s.resumeAt = s.txEnd;
        return s;
    }
    return std::nullopt;
}

QVector<int> PanelSimModule::scanChannels(const ScannerSimulator &sim, bool trunk) const
{
    QVector<int> out;
    for (int b = 0; b < 10; ++b) {
        // Only banks marked for scanning whose trunk type matches the wanted kind count; bank b
        // holds channels b*100+1 .. b*100+100, so bank 2 gives 201..300.
        if (!sim.scanBank(b) || (sim.trunkType(b) != 0) != trunk)
            continue;
        for (int n = b * 100 + 1; n <= b * 100 + 100; ++n) {
            const SimChannel c = sim.channel(n);
            // Empty (frequency 0) and locked-out channels are never scanned.
            if (c.frequency != 0 && !c.lockout)
                out.append(n);
        }
    }
    return out;
}

std::optional<PanelSimModule::Stop> PanelSimModule::findScanStop(const ScannerSimulator &sim, double t,
                                                                 bool trunk) const
{
    if (m_activity.isEmpty())
        return std::nullopt;
    // The first active channel in list order wins, so a lower channel takes priority when two are
    // on the air at once.
    for (int n : scanChannels(sim, trunk)) {
        const SimChannel c = sim.channel(n);
        if (auto s = onAir(sim, c.frequency, t)) {
            const SimTransmission *x = transmission(*s);
            // In the trunk modes only talk group traffic stops the scanner.
            if (trunk && x->tone != SimTransmission::TalkGroup)
                continue;
            s->channel = n;
            // The channel's delay code extends the stop past the end of the transmission.
            s->resumeAt = s->txEnd + delaySeconds(c.delay);
            return s;
        }
    }
    return std::nullopt;
}

void PanelSimModule::select(const ScannerSimulator &sim, int channel) const
{
    // The display is drawn from a const view of the simulator, but the scanner's selected
    // channel really moves when it stops: the instance itself is never const.
    const_cast<ScannerSimulator &>(sim).selectChannel(channel);
    // Recording the channel here keeps update() from taking the scanner's own stop for an "MA" or
    // "PM" from the line.
    m_selectedSeen = channel;
}

void PanelSimModule::setMode(const ScannerSimulator &sim, Mode m) const
{
    // Only a change into the menu from another mode records the mode before it; setting the menu
    // again while in it keeps the earlier value.
    if (m == Mode::Menu && m_mode != Mode::Menu)
        m_beforeMenu = m_mode;
    m_mode = m;
    // Resetting m_modeSince restarts the search sweep at the low end of the range.
    m_modeSince = seconds(sim);
    m_stop.reset();
    m_held = false;
}

void PanelSimModule::holdOn(const ScannerSimulator &sim, int channel) const
{
    setMode(sim, Mode::Hold);
    // Channel numbers are clamped to 1..1000 before the channel is selected.
    m_holdChannel = std::clamp(channel, 1, 1000);
    select(sim, m_holdChannel);
}

void PanelSimModule::update(const ScannerSimulator &sim) const
{
    const double t = seconds(sim);
    const int selected = sim.selectedChannel();
    // m_selectedSeen < 0 means nothing has been seen yet, so the first update only records the
    // selection; in the menu an outside change is recorded but not followed.
    if (m_selectedSeen >= 0 && selected != m_selectedSeen && m_mode != Mode::Menu)
        holdOn(sim, selected); // "MA" / "PM" from the line: the scanner goes to that channel
    m_selectedSeen = selected;

    switch (m_mode) {
    case Mode::Scan:
    case Mode::TrunkScan:
    case Mode::TrunkSearch: {
        const bool trunk = m_mode != Mode::Scan;
        // After the transmission ends, the stop is kept while the delay runs (t < resumeAt) or
        // while the scanner is held.
        if (m_stop && t >= m_stop->txEnd) {
            // The same frequency may come back before the delay has run out.
            if (auto again = onAir(sim, m_stop->frequency, t)) {
                const int ch = m_stop->channel;
                m_stop = again;
                m_stop->channel = ch;
                m_stop->resumeAt = again->txEnd + delaySeconds(sim.channel(ch).delay);
            } else if (t >= m_stop->resumeAt && !m_held) {
                m_stop.reset();
            }
        }
        // A held scanner never looks for a new stop.
        if (!m_stop && !m_held) {
            m_stop = findScanStop(sim, t, trunk);
            if (m_stop)
                select(sim, m_stop->channel);
        }
        break;
    }
    case Mode::Search:
    case Mode::ServiceSearch: {
        const SearchRange r = m_mode == Mode::Search ? limitRange(sim) : ServiceRange;
        // A search stop is rechecked only once resumeAt is reached, SearchResumeS after the
        // transmission ends.
        if (m_stop && t >= m_stop->resumeAt && !m_held) {
            if (auto again = onAir(sim, m_stop->frequency, t)) {
                m_stop = again;
                m_stop->resumeAt = again->txEnd + SearchResumeS;
            } else {
                m_stop.reset();
            }
        }
        if (!m_stop && !m_held) {
            const double base = m_loopS > 0 ? std::floor(t / m_loopS) * m_loopS : 0;
            for (const SimTransmission &x : m_activity) {
                // Candidates come in activity order and must lie in the range, be active now and
                // not be locked out; onAir() then applies the KEY00 skip.
                if (x.frequency < r.low || x.frequency > r.high || !x.contains(t - base) ||
                    m_searchLockouts.contains(x.frequency))
                    continue;
                if (auto s = onAir(sim, x.frequency, t)) {
                    m_stop = s;
                    m_stop->resumeAt = s->txEnd + SearchResumeS;
                    break;
                }
            }
        }
        break;
    }
    case Mode::Hold:
    case Mode::Direct:
    case Mode::Menu:
        break;
    }
}

qint64 PanelSimModule::currentFrequency(const ScannerSimulator &sim) const
{
    const double t = seconds(sim);
    switch (m_mode) {
    case Mode::Hold:
        return sim.channel(m_holdChannel).frequency;
    case Mode::Direct:
        return m_direct;
    case Mode::Search:
    case Mode::ServiceSearch: {
        if (m_stop)
            return m_stop->frequency;
        if (m_held)
            return m_heldFrequency;
        const SearchRange r = m_mode == Mode::Search ? limitRange(sim) : ServiceRange;
        // low and high are in 100 Hz units and step in 10 Hz units, hence the factor 10:
        // LimitRange has (1600000 - 1500000) * 10 / 1250 + 1 = 801 steps.
        const qint64 n = (r.high - r.low) * 10 / r.step + 1;
        // The sweep moves StepsPerSecond * 5 = 100 steps a second from the mode change and wraps
        // at the end of the range.
        const qint64 i = qint64(std::floor((t - m_modeSince) * StepsPerSecond * 5)) % n;
        // Multiplying before dividing keeps each 6.25 kHz step to a single truncation: i = 3 with
        // step 625 adds 1875 / 10 = 187 units.
        return r.low + i * r.step / 10;
    }
    default:
        // Scan modes report the stop's frequency, or 0 while nothing is received.
        return m_stop ? m_stop->frequency : 0;
    }
}

int PanelSimModule::currentChannel(const ScannerSimulator &sim) const
{
    if (m_mode == Mode::Hold)
        return m_holdChannel;
    if ((m_mode == Mode::Scan || m_mode == Mode::TrunkScan || m_mode == Mode::TrunkSearch) && m_stop)
        return m_stop->channel;
    // 0 means no channel: searching, direct tuning, the menu, or scanning with no stop.
    return 0;
}

PanelSimModule::Mode PanelSimModule::mode(const ScannerSimulator &sim) const
{
    update(sim);
    return m_mode;
}

bool PanelSimModule::busy(const ScannerSimulator &sim) const
{
    update(sim);
    const double t = seconds(sim);
    switch (m_mode) {
    case Mode::Hold:
    case Mode::Direct:
        // Hold and direct tuning ask the activity directly, since they keep no stop.
        return onAir(sim, currentFrequency(sim), t).has_value();
    case Mode::Menu:
        return false;
    default:
        // Scan and search count as busy only during the transmission itself, not during the delay
        // after it.
        return m_stop && t >= m_stop->txStart && t < m_stop->txEnd;
    }
}

std::optional<QByteArray> PanelSimModule::respond(ScannerSimulator &sim, const QByteArray &cmd)
{
    update(sim);
    if (cmd == "MD") {
        switch (m_mode) {
        case Mode::Scan:
            return QByteArray("MD00");
        case Mode::Hold:
            return QByteArray("MD01");
        case Mode::Search:
            return QByteArray(m_held ? "MD03" : "MD02");
        case Mode::ServiceSearch:
            return QByteArray(m_held ? "MD05" : "MD04");
        case Mode::Direct:
            return QByteArray("MD09");
        case Mode::Menu:
            return QByteArray("MD22");
        case Mode::TrunkScan:
        case Mode::TrunkSearch: {
            // The bank comes from the channel the scanner stopped on, else from the first scanned
            // trunk bank; with neither, type code 1 gives 'M'.
            int bank = m_stop ? bankOfAbsolute(m_stop->channel) : -1;
            if (bank < 0)
                for (int b = 0; b < 10 && bank < 0; ++b)
                    if (sim.scanBank(b) && sim.trunkType(b) != 0)
                        bank = b;
            const char letter = trunkLetter(bank >= 0 ? sim.trunkType(bank) : 1);
            // ID search 10 / 14 / 18, ID scan 12 / 16 / 20; held one more.
            const int base = (letter == 'E' ? 14 : letter == 'L' ? 18 : 10) + (m_mode == Mode::TrunkScan ? 2 : 0);
            return "MD" + QByteArray::number(base + (m_held ? 1 : 0));
        }
        }
    }
    if (cmd == "SQ")
        return QByteArray(busy(sim) ? "SQ+" : "SQ-");
    if (cmd == "SG") {
        int value = 0;
        if (busy(sim)) {
            if (m_stop)
                value = signalOf(*m_stop);
            else if (auto s = onAir(sim, currentFrequency(sim), seconds(sim)))
                value = signalOf(*s);
        }
        // The value is three digits, zero padded: "SG000" when quiet, "SG137" for a signal of 137.
        return "SG" + QByteArray::number(value).rightJustified(3, '0');
    }
    if (cmd == "AT") {
        const int ch = currentChannel(sim);
        return QByteArray(ch && sim.channel(ch).attenuator ? "ATN" : "ATF");
    }
    if (cmd == "TB") {
        const int ch = currentChannel(sim);
        return ch ? QByteArray("TB ") + char('A' + bankOfAbsolute(ch)) : QByteArray("TB -");
    }
    if (cmd == "IS" || cmd.startsWith("IS ")) {
        if (cmd.size() == 2) {
            QByteArray r = "IS ";
            for (int i = 0; i < 10; ++i)
                if (m_scanLists[i])
                    r += char('A' + i);
            return r;
        }
        std::array<bool, 10> next{};
        // Every character after "IS " must be A..J, or the whole command is refused and the lists
        // stay as they were; "IS " alone clears them all, and repeated letters are harmless.
        for (char c : cmd.mid(3)) {
            if (c < 'A' || c > 'J')
                return SimErr;
            next[c - 'A'] = true;
        }
        m_scanLists = next;
        return SimOk;
    }
    if (cmd.startsWith("RF")) {
        const QByteArray f8 = cmd.mid(2);
        // Exactly eight digits in 100 Hz units, so "RF01550150" tunes 155.0150 MHz; anything else
        // becomes 0 and is refused.
        const qint64 f = f8.size() == 8 && simAllDigits(f8) ? f8.toLongLong() : 0;
        if (f < SimMinFrequency || f > SimMaxFrequency)
            return SimErr;
        setMode(sim, Mode::Direct);
        m_direct = f;
        return SimOk;
    }
    return std::nullopt;
}

void PanelSimModule::key(ScannerSimulator &sim, const QByteArray &key)
{
    update(sim);
    const int family = sim.family();
    const bool x96 = sim.model() == Model::BC296D || sim.model() == Model::BC796D || sim.model() == Model::UBC3300;
    const int channel = currentChannel(sim);

    // Moves from the hold channel in steps of delta, wrapping 1000 to 1 and 1 to 1000, to the next
    // channel with a frequency; after 1000 tries with no such channel it ends where it began.
    auto step = [&](int delta) {
        int n = m_holdChannel;
        for (int i = 0; i < 1000; ++i) {
            n = (n - 1 + delta + 1000) % 1000 + 1;
            if (sim.channel(n).frequency != 0)
                break;
        }
        holdOn(sim, n);
    };

    // The keypad: digits (and one point) gather on the display; MANUAL (HOLD) with a number
    // goes to that channel, E with a frequency tunes it. Any other key drops the entry.
    if (m_mode != Mode::Menu) {
        if (key.startsWith("KEY02 ")) {
            // Key 10 of the keypad is the digit 0; the entry holds at most 9 characters and
            // further digits are ignored.
            const QByteArray digit = key.mid(6) == "10" ? QByteArray("0") : key.mid(6);
            if (m_entry.size() < 9)
                m_entry += digit;
            return;
        }
        if (key == "KEY03") {
            // "." once; a second press (CLR) clears the entry.
            if (m_entry.contains('.'))
                m_entry.clear();
            else
                m_entry += '.';
            return;
        }
        // Any other key ends the entry, whether or not it uses it.
        const QByteArray entry = m_entry;
        m_entry.clear();
        // A number without a point followed by MANUAL goes to that channel; a number outside
        // 1..1000 swallows the key.
        if (key == "KEY07" && !entry.isEmpty() && !entry.contains('.')) {
            const int n = entry.toInt();
            if (n >= 1 && n <= 1000)
                holdOn(sim, n);
            return;
        }
        if (key == "KEY04" && entry.contains('.')) {
            // The entry is in MHz, so "155.015" becomes 1550150 units of 100 Hz; rounding absorbs
            // the small error of the floating-point product.
            const qint64 f = qint64(std::llround(entry.toDouble() * 10000));
            if (f >= SimMinFrequency && f <= SimMaxFrequency) {
                setMode(sim, Mode::Direct);
                m_direct = f;
            }
            return;
        }
    }

    if (m_mode == Mode::Menu) {
        // Leaving the menu goes to hold on the last hold channel (KEY07, or KEY09 on family 1) or
        // to scan (KEY01 on family 0).
        if (key == "KEY07" || (key == "KEY09" && family == 1))
            holdOn(sim, m_holdChannel);
        else if (key == "KEY01" && family == 0)
            setMode(sim, Mode::Scan);
        return; // every other key works inside the menu
    }

    // The trunk modes keep their trunk kind when scan or search is pressed.
    const bool trunkMode = m_mode == Mode::TrunkScan || m_mode == Mode::TrunkSearch;
    if (key == "KEY01") {
        setMode(sim, trunkMode ? Mode::TrunkScan : Mode::Scan);
    } else if (key == "KEY07") {
        if (m_mode == Mode::Hold) {
            if (family == 1)
                step(+1); // UP on the BC785D family
        } else if (m_mode == Mode::Scan) {
            // In scan, MANUAL holds on the channel stopped on, else on the first scan channel,
            // else on the last hold channel.
            if (channel)
                holdOn(sim, channel);
            else {
                const QVector<int> list = scanChannels(sim, false);
                holdOn(sim, list.isEmpty() ? m_holdChannel : list.first());
            }
        } else if (m_mode == Mode::Search || m_mode == Mode::ServiceSearch || trunkMode) {
            // In search and trunk modes MANUAL toggles a hold at the frequency shown now.
            m_heldFrequency = currentFrequency(sim);
            m_held = !m_held;
        }
    } else if (key == "KEY08" && family == 1 && m_mode == Mode::Hold) {
        step(-1);
    } else if ((key == "KEY15" || key == "KEY16") && x96 && m_mode == Mode::Hold) {
        step(key == "KEY15" ? +1 : -1);
    } else if (key == "KEY09") {
        setMode(sim, trunkMode ? Mode::TrunkSearch : Mode::Search);
    } else if (key == "KEY10") {
        setMode(sim, Mode::ServiceSearch);
    } else if (key == "KEY11") {
        setMode(sim, Mode::Menu);
    } else if (key == "KEY13") {
        // KEY13 switches between conventional and trunk scan.
        setMode(sim, trunkMode ? Mode::Scan : Mode::TrunkScan);
    } else if (key == "KEY00") {
        if (m_stop) {
            // Skipping keeps onAir() from finding this frequency again until its transmission
            // ends, so the scan or search moves on.
            m_skipFrequency = m_stop->frequency;
            m_skipUntil = m_stop->txEnd;
            m_stop.reset();
        }
        m_held = false;
    } else if (key == "KEY06") {
        if (channel) {
            SimChannel c = sim.channel(channel);
            c.lockout = !c.lockout;
            sim.setChannel(channel, c);
            // Locking out the channel being scanned releases the stop; in hold the scanner stays
            // on the channel.
            if (m_mode != Mode::Hold)
                m_stop.reset();
        } else if ((m_mode == Mode::Search || m_mode == Mode::ServiceSearch) && m_stop) {
            // Search lockouts are frequencies, kept until clear().
            m_searchLockouts.append(m_stop->frequency);
            m_stop.reset();
        }
    }
}

void PanelSimModule::channelDisplay(const ScannerSimulator &sim, int n, SimDisplay &out) const
{
    const int bank = bankOfAbsolute(n);
    const SimChannel c = sim.channel(n);
    const double t = seconds(sim);
    QByteArray line1 = ("BANK " + QByteArray::number(bank + 1)).leftJustified(8, ' ');
    line1 += ' ';
    line1 += trunkLetter(sim.trunkType(bank));
    line1 += QByteArray::number(n).rightJustified(4, '0');
    line1 += c.lockout ? "Lo" : "  ";
    // In hold there is no scan stop, so the hold channel's activity is looked up now.
    std::optional<Stop> stop = m_mode == Mode::Hold ? onAir(sim, c.frequency, t) : m_stop;
    const SimTransmission *x = stop ? transmission(*stop) : nullptr;
    const bool receiving = stop && t >= stop->txStart && t < stop->txEnd;
    out.setLine(0, line1);
    out.setLine(1, simFrequencyText(c.frequency) + ' ' + modulationText(c.mode, receiving ? x : nullptr));
    // After ToneAfterS seconds of reception, a CTCSS or DCS tone replaces the tag.
    if (receiving && x && t - stop->txStart >= ToneAfterS && x->tone == SimTransmission::Ctcss) {
        const QByteArray tone = x->toneText.left(5);
        // The word CTCSS and the tone blink; the attribute string covers four or five tone
        // characters to match the tone's length.
        out.setLine(2, "  CTCSS " + tone, tone.size() >= 5 ? "  ##### #####" : "  ##### ####");
    } else if (receiving && x && t - stop->txStart >= ToneAfterS && x->tone == SimTransmission::Dcs) {
        out.setLine(2, "  DCS   " + x->toneText.left(3), "  ###   ###");
    } else {
        out.setLine(2, c.tag);
    }
    out.setLine(3, sim.bankName(bank));
}

void PanelSimModule::trunkDisplay(const ScannerSimulator &sim, SimDisplay &out) const
{
    // Needs m_stop set; displayMode() calls it only then.
    const int n = m_stop->channel;
    const int bank = bankOfAbsolute(n);
    const SimChannel c = sim.channel(n);
    const SimTransmission *x = transmission(*m_stop);
    const double t = seconds(sim);
    const bool receiving = t >= m_stop->txStart && t < m_stop->txEnd;
    const char letter = trunkLetter(sim.trunkType(bank));
    // LTR IDs get 8 characters and the others 6, padded with spaces; with no transmission "-----"
    // is shown.
    const int width = letter == 'L' ? 8 : 6;
    const QByteArray id = (x ? x->toneText : QByteArray("-----")).left(width).leftJustified(width, ' ');
    // An ID of the bank's ID lists shows where it is: list digit, "-", slot digit.
    int slot = -1;
    // The first of the bank's 100 ID slots whose trimmed ID equals the transmission's text gives
    // the slot.
    if (const SimTrunk *trunk = sim.module<SimTrunk>(); trunk && x)
        for (int i = 0; i < 100 && slot < 0; ++i)
            if (!x->toneText.isEmpty() && trunk->bank(bank).ids[i].id.trimmed() == x->toneText)
                slot = i;
    if (slot >= 0)
        out.setLine(0, QByteArray(1, ' ') + letter + char('0' + (slot / 10 + 1) % 10) + '-' + char('0' + slot % 10) +
                           ' ' + id);
    else
        out.setLine(0, QByteArray(1, letter) + " ID:" + id);
    out.setLine(1, simFrequencyText(c.frequency) + ' ' + modulationText(c.mode, receiving ? x : nullptr));
    const bool x96 = sim.model() == Model::BC296D || sim.model() == Model::BC796D || sim.model() == Model::UBC3300;
    // On the BC296D, BC796D and UBC3300 a new ID shows "NEW" instead of the tag.
    out.setLine(2, x96 && x && x->newId ? QByteArray("NEW") : c.tag);
    out.setLine(3, sim.bankName(bank));
}

bool PanelSimModule::display(const ScannerSimulator &sim, SimDisplay &out) const
{
    update(sim);
    if (!displayMode(sim, out))
        return false;
    // Keypad digits being entered take the bottom line.
    if (!m_entry.isEmpty() && m_mode != Mode::Menu)
        out.setLine(3, "ENTER " + m_entry);
    return true;
}

bool PanelSimModule::displayMode(const ScannerSimulator &sim, SimDisplay &out) const
{
    const double t = seconds(sim);
    switch (m_mode) {
    case Mode::Menu:
        out.setLine(0, "MENU");
        out.setLine(1, "Select Item");
        return true;
    case Mode::Hold:
        channelDisplay(sim, m_holdChannel, out);
        return true;
    case Mode::Direct:
        out.setLine(0, "VFO");
        out.setLine(1, simFrequencyText(m_direct) + " FM");
        return true;
    case Mode::Search:
    case Mode::ServiceSearch: {
        const bool service = m_mode == Mode::ServiceSearch;
        // A search that has stopped on a signal or is held shows the short header.
        const bool stopped = m_stop || m_held;
        if (service)
            out.setLine(0, stopped ? "SRVC  AIR" : "AIR BAND");
        else
            out.setLine(0, stopped ? "SRCH  RANGE 1" : "LIMIT SEARCH");
        out.setLine(1, simFrequencyText(currentFrequency(sim)) + ' ' +
                           QByteArray(service ? ServiceRange.mode : limitRange(sim).mode).trimmed());
        // Limit search blinks the "1" of "Range 1" (attribute position 6).
        if (service)
            out.setLine(2, "SERVICE SEARCH");
        else
            out.setLine(2, "Range 1", "      #");
        return true;
    }
    case Mode::Scan:
    case Mode::TrunkScan:
    case Mode::TrunkSearch: {
        const bool trunk = m_mode != Mode::Scan;
        if (m_stop) {
            if (trunk)
                trunkDisplay(sim, out);
            else
                channelDisplay(sim, m_stop->channel, out);
            return true;
        }
        const QVector<int> list = scanChannels(sim, trunk);
        QByteArray banks(10, '-'), attributes(16, ' ');
        // Each scanned bank of the wanted kind shows its number, with bank 10 as '0'; the others
        // show '-'.
        for (int b = 0; b < 10; ++b)
            if (sim.scanBank(b) && (sim.trunkType(b) != 0) == trunk)
                banks[b] = char('0' + (b + 1) % 10);
        if (!list.isEmpty()) {
            // The channel being looked at moves through the list StepsPerSecond times a second,
            // and its bank's digit blinks at offset 6, past the "Bank  " prefix.
            const int n = list[int(qint64(std::floor(t * StepsPerSecond)) % list.size())];
            attributes[6 + bankOfAbsolute(n)] = '#';
        }
        out.setLine(0, m_mode == Mode::TrunkSearch ? "ID SEARCH" : trunk ? "ID SCAN" : "SCAN");
        out.setLine(1, "   SCANNING");
        out.setLine(2, "Bank  " + banks, attributes);
        return true;
    }
    }
    return false;
}

} // namespace korvel
