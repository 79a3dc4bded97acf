#include "scannersimulator.h"

#include "core/memoryimage.h"

#include <QRegularExpression>

#include <algorithm>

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
const char *const ModeTexts[4] = {"FM", "WFM", "AM", "NFM"};

constexpr qint64 MinFrequency = 250000;   // 25.0000 MHz
constexpr qint64 MaxFrequency = 13000000; // 1300.0000 MHz

const QByteArray &versionText(Model m)
{
    static const QByteArray v250 = QByteArrayLiteral("1.03");
    static const QByteArray v296 = QByteArrayLiteral("1.05");
    static const QByteArray v785 = QByteArrayLiteral("1.02");
    static const QByteArray v796 = QByteArrayLiteral("1.04");
    static const QByteArray v3300 = QByteArrayLiteral("1.07");
    switch (m) {
    case Model::BC250D:
        return v250;
    case Model::BC296D:
        return v296;
    case Model::BC785D:
        return v785;
    case Model::BC796D:
        return v796;
    case Model::UBC3300:
        return v3300;
    }
    return v250;
}

// "001".."999" -> 1..999, "000" -> 1000; anything else 0.
int channelFromDigits(const QByteArray &d)
{
    if (d.size() != 3 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int n = d.toInt();
    return n == 0 ? 1000 : n;
}

QByteArray channelDigits(int n)
{
    return QByteArray::number(n % 1000).rightJustified(3, '0');
}

bool allDigits(const QByteArray &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray flag(const char *marker, bool on)
{
    return QByteArray(marker) + (on ? 'N' : 'F');
}

// Replaces each character by noise that is never CR or LF, so the line still ends where it did.
QByteArray garble(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (int i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && i == out.size() - 1)
            break;
        char c = char((uchar(out[i]) ^ 0x55) | 0x80);
        out[i] = c;
    }
    return out;
}

} // namespace

ScannerSimulator::ScannerSimulator(Model model)
    : m_model(model), m_created(SimClock::now())
{
    // m_now is declared before m_created, so it is set here, not in the initialiser list.
    m_now = m_created;
    installStandardModules();
    clearMemory();
}

ScannerSimulator::~ScannerSimulator() = default;

void ScannerSimulator::addModule(std::unique_ptr<SimModule> module)
{
    std::lock_guard lock(m_mutex);
    module->clear();
    m_modules.push_back(std::move(module));
}

SimDisplay ScannerSimulator::display() const
{
    std::lock_guard lock(m_mutex);
    SimDisplay d;
    for (const auto &m : m_modules)
        if (m->display(*this, d))
            return d;
    return SimDisplay();
}

QByteArray ScannerSimulator::lcdLine(const SimDisplay &d, int i)
{
    return "LCD" + QByteArray::number(i + 1) + " [" + d.text[i] + "][" + d.attributes[i] + ']';
}

SimTime ScannerSimulator::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

qint64 ScannerSimulator::elapsedMs() const
{
    std::lock_guard lock(m_mutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_created).count();
}

void ScannerSimulator::advanceTo(SimTime now)
{
    std::lock_guard lock(m_mutex);
    if (now > m_now)
        m_now = now;
}

Model ScannerSimulator::model() const
{
    return m_model;
}

int ScannerSimulator::family() const
{
    return ModelFlags::fromModel(m_model).family();
}

// ------------------------------------------------------------------------------------ line

int ScannerSimulator::lineOpened(int baud, std::optional<SimTime> now)
{
    std::lock_guard lock(m_mutex);
    ++m_session;
    if (baud != m_lineBaud)
        now.reset();
    m_lineBaud = baud;
    m_input.clear();
    dropOutput(now);
    m_inputFreeAt = SimTime{};
    return m_session;
}

void ScannerSimulator::lineClosed(int session, std::optional<SimTime> now)
{
    std::lock_guard lock(m_mutex);
    if (session != m_session)
        return;
    m_input.clear();
    dropOutput(now);
}

void ScannerSimulator::dropOutput(std::optional<SimTime> now)
{
    if (now) {
        while (!m_output.empty() && m_output.front().start <= *now)
            m_output.pop_front();
        if (!m_output.empty())
            return;
    }
    m_output.clear();
    m_lineFreeAt = SimTime{};
}

int ScannerSimulator::lineBaud() const
{
    std::lock_guard lock(m_mutex);
    return m_lineBaud;
}

void ScannerSimulator::setScannerBaud(int baud)
{
    std::lock_guard lock(m_mutex);
    m_scannerBaud = baud;
}

bool ScannerSimulator::speedSupported(int baud) const
{
    switch (baud) {
    case 4800:
    case 9600:
    case 19200:
        return true;
    case 38400:
    case 57600:
        return m_model == Model::BC296D || m_model == Model::BC796D;
    default:
        return false;
    }
}

bool ScannerSimulator::lineUsable() const
{
    if (m_lineBaud == 0)
        return true; // nobody told us the speed: a direct caller, not a door
    if (!speedSupported(m_lineBaud))
        return false;
    return m_scannerBaud == 0 || m_scannerBaud == m_lineBaud;
}

std::chrono::nanoseconds ScannerSimulator::byteTime() const
{
    int baud = m_lineBaud ? m_lineBaud : (m_scannerBaud ? m_scannerBaud : 19200);
    return std::chrono::nanoseconds(10'000'000'000LL / baud);
}

void ScannerSimulator::receive(const QByteArray &bytes, SimTime now)
{
    std::lock_guard lock(m_mutex);
    if (!lineUsable())
        return;
    // With pacing, the command's bytes take their time on the line too: a command is handled
    // when its CR has arrived.
    SimTime arrival = now;
    for (char c : bytes) {
        if (m_pacing) {
            arrival = std::max(arrival, m_inputFreeAt) + byteTime();
            m_inputFreeAt = arrival;
        }
        if (c != '\r') {
            if (!(c == '\n' && m_input.isEmpty()))
                m_input += c;
            continue;
        }
        const QByteArray line = m_input;
        m_input.clear();
        if (!line.isEmpty())
            handleLine(line, arrival);
    }
}

QByteArray ScannerSimulator::takeDue(SimTime now)
{
    std::lock_guard lock(m_mutex);
    QByteArray out;
    while (!m_output.empty()) {
        Segment &s = m_output.front();
        int avail = 0;
        if (s.perByte.count() == 0) {
            avail = now >= s.start ? int(s.bytes.size()) : 0;
        } else if (now >= s.start) {
            avail = int(std::min<qint64>(s.bytes.size(), (now - s.start) / s.perByte));
        }
        if (avail > s.taken) {
            out += s.bytes.mid(s.taken, avail - s.taken);
            s.taken = avail;
        }
        if (s.taken < s.bytes.size())
            break;
        m_output.pop_front();
    }
    return out;
}

bool ScannerSimulator::hasDue(SimTime now) const
{
    const auto next = nextDue();
    return next && *next <= now;
}

std::optional<SimTime> ScannerSimulator::nextDue() const
{
    std::lock_guard lock(m_mutex);
    if (m_output.empty())
        return std::nullopt;
    const Segment &s = m_output.front();
    return s.perByte.count() == 0 ? s.start : s.dueOf(s.taken);
}

void ScannerSimulator::setPacing(bool on)
{
    std::lock_guard lock(m_mutex);
    m_pacing = on;
}

bool ScannerSimulator::pacing() const
{
    std::lock_guard lock(m_mutex);
    return m_pacing;
}

void ScannerSimulator::setTurnaroundMs(int ms)
{
    std::lock_guard lock(m_mutex);
    m_turnaroundMs = std::max(0, ms);
}

// ------------------------------------------------------------------------------ misbehaviour

void ScannerSimulator::addFault(const FaultRule &rule)
{
    std::lock_guard lock(m_mutex);
    m_faults.append(rule);
}

void ScannerSimulator::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_silentAfter = -1;
}

void ScannerSimulator::setSilentAfter(int n)
{
    std::lock_guard lock(m_mutex);
    m_silentAfter = std::max(0, n);
}

void ScannerSimulator::goSilent()
{
    std::lock_guard lock(m_mutex);
    m_silentAfter = m_commandCount;
}

void ScannerSimulator::speakAgain()
{
    std::lock_guard lock(m_mutex);
    m_silentAfter = -1;
}

// -------------------------------------------------------------------------------- transcript

QVector<TranscriptEntry> ScannerSimulator::transcript() const
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

QVector<QByteArray> ScannerSimulator::commands() const
{
    std::lock_guard lock(m_mutex);
    QVector<QByteArray> out;
    out.reserve(m_transcript.size());
    for (const TranscriptEntry &e : m_transcript)
        out.append(e.command);
    return out;
}

void ScannerSimulator::clearTranscript()
{
    std::lock_guard lock(m_mutex);
    m_transcript.clear();
}

int ScannerSimulator::commandCount() const
{
    std::lock_guard lock(m_mutex);
    return m_commandCount;
}

// ----------------------------------------------------------------------------- the replies

void ScannerSimulator::handleLine(const QByteArray &line, SimTime now)
{
    const int number = ++m_commandCount;
    TranscriptEntry e;
    e.number = number;
    e.time = now;
    e.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_created).count();
    e.command = line;
    m_transcript.append(e);
    if (now > m_now)
        m_now = now;
    // A refused or forgotten command is answered without being carried out.
    std::optional<QByteArray> instead;
    for (FaultRule &r : m_faults) {
        if ((r.kind != FaultRule::Refuse && r.kind != FaultRule::Forget) || r.times == 0 ||
            (r.nth != 0 && r.nth != number) || !line.startsWith(r.match))
            continue;
        if (r.times > 0)
            --r.times;
        instead = r.kind == FaultRule::Refuse ? SimErr : SimOk;
        break;
    }
    queueReply(instead ? *instead : respond(line), number, line, now);
}

void ScannerSimulator::queueReply(QByteArray reply, int number, const QByteArray &cmd, SimTime now)
{
    if (m_silentAfter >= 0 && number > m_silentAfter)
        return;

    bool drop = false, noCr = false, garbled = false;
    int delayMs = m_turnaroundMs;
    int pieces = 1, pauseMs = 0;
    for (int i = 0; i < m_faults.size(); ++i) {
        FaultRule &r = m_faults[i];
        if (r.times == 0 || (r.nth != 0 && r.nth != number) || !cmd.startsWith(r.match) ||
            r.kind == FaultRule::Refuse || r.kind == FaultRule::Forget)
            continue;
        if (r.times > 0)
            --r.times;
        switch (r.kind) {
        case FaultRule::Drop:
            drop = true;
            break;
        case FaultRule::Delay:
            delayMs += r.delayMs;
            break;
        case FaultRule::Split:
            pieces = std::max(2, r.pieces);
            pauseMs = r.delayMs;
            break;
        case FaultRule::Garble:
            garbled = true;
            break;
        case FaultRule::NoFinalCr:
            noCr = true;
            break;
        case FaultRule::Refuse:
        case FaultRule::Forget:
            break;
        }
    }
    if (drop)
        return;

    reply += '\r';
    if (garbled)
        reply = garble(reply);
    if (noCr)
        reply.chop(1);

    SimTime ready = now + std::chrono::milliseconds(delayMs);
    pieces = std::min<int>(pieces, int(reply.size()));
    if (pieces <= 1) {
        enqueue(reply, ready);
        return;
    }
    const int base = int(reply.size()) / pieces;
    int pos = 0;
    for (int p = 0; p < pieces; ++p) {
        const int len = p == pieces - 1 ? int(reply.size()) - pos : base;
        enqueue(reply.mid(pos, len), ready);
        pos += len;
        ready = m_lineFreeAt + std::chrono::milliseconds(pauseMs);
    }
}

void ScannerSimulator::enqueue(const QByteArray &bytes, SimTime ready)
{
    Segment s;
    s.bytes = bytes;
    s.start = std::max(ready, m_lineFreeAt);
    if (m_pacing) {
        s.perByte = byteTime();
        m_lineFreeAt = s.start + s.perByte * bytes.size();
    } else {
        m_lineFreeAt = s.start;
    }
    m_output.push_back(s);
}

SimChannel &ScannerSimulator::sel()
{
    return m_channels[m_selected - 1];
}

QByteArray ScannerSimulator::recordLine(int n) const
{
    const SimChannel &c = m_channels[n - 1];
    QByteArray line = "C" + channelDigits(n) + " F" + QByteArray::number(c.frequency).rightJustified(8, '0');
    line += flag(" T", c.trunk);
    line += flag(" D", c.delay != 0);
    line += flag(" L", c.lockout);
    line += flag(" A", c.attenuator);
    line += flag(" R", c.rFlag);
    line += flag(" N", c.trunk);
    return line;
}

QByteArray ScannerSimulator::respond(const QByteArray &cmd)
{
    const int fam = family();

    // ---- identification and wake-up
    if (cmd == "SI")
        return "SI " + modelName(m_model).toLatin1();
    if (cmd == "VR")
        return "VR " + versionText(m_model);
    if (cmd == "IDF" || cmd == "CDF" || cmd == "QUF")
        return SimOk;
    if (cmd.startsWith("KEY")) {
        static const QRegularExpression key(QStringLiteral("^KEY(\\d\\d)$"));
        static const QRegularExpression held(QStringLiteral("^KEY(05|06|07|08|09|12|13|14)H$"));
        static const QRegularExpression digit(QStringLiteral("^KEY02 (\\d|10)$"));
        const QString s = QString::fromLatin1(cmd);
        const auto m = key.match(s);
        if ((m.hasMatch() && m.captured(1).toInt() <= 16) || held.match(s).hasMatch() ||
            digit.match(s).hasMatch()) {
            for (const auto &module : m_modules)
                module->key(*this, cmd);
            return SimOk;
        }
        return SimErr;
    }
    if (cmd == "LCD" || (cmd.size() == 4 && cmd.startsWith("LCD") && cmd[3] >= '1' && cmd[3] <= '4')) {
        const SimDisplay d = display();
        if (cmd.size() == 4)
            return lcdLine(d, cmd[3] - '1');
        QByteArray r;
        for (int i = 0; i < 4; ++i)
            r += (i ? " " : "") + lcdLine(d, i);
        return r;
    }

    // ---- channel selection and frequency
    if (cmd.startsWith("MA")) {
        const int n = channelFromDigits(cmd.mid(2));
        if (!n)
            return SimErr;
        m_selected = n;
        return recordLine(n);
    }
    if (cmd.startsWith("PM"))
        return respondChannelWrite(cmd);

    // ---- fields of the selected channel
    if (cmd == "RM")
        return QByteArray("RM ") + ModeTexts[sel().mode];
    if (cmd.startsWith("RM ")) {
        for (int i = 0; i < 4; ++i)
            if (cmd.mid(3) == ModeTexts[i]) {
                sel().mode = i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "DL")
        return "DL" + delayReplyText(sel().delay).replace(' ', QByteArray());
    if (cmd.startsWith("DL")) {
        const QByteArray v = cmd.mid(2);
        if (fam == 0 && v == "N") {
            sel().delay = 2;
            return SimOk;
        }
        for (int i = 0; i < 8; ++i)
            if (v == DelayTexts[i]) {
                sel().delay = fam == 0 && i != 0 ? 2 : i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "ST")
        return "ST " + stepReplyText(sel().step);
    if (cmd.startsWith("ST ")) {
        for (int i = 0; i < 10; ++i)
            if (cmd.mid(3) == StepTexts[i]) {
                const bool x96 =
                    m_model == Model::BC296D || m_model == Model::BC796D || m_model == Model::UBC3300;
                if ((i == 8 && !x96) || (i == 9 && m_model != Model::UBC3300))
                    return SimErr;
                sel().step = i;
                return SimOk;
            }
        return SimErr;
    }
    if (cmd == "CS") {
        const int v = sel().plDpl;
        if (v >= 150)
            return "CS" + QByteArray::number(v - 149).rightJustified(3, '0') + 'L';
        return "CS" + QByteArray::number(v).rightJustified(3, '0');
    }
    if (cmd.startsWith("CS")) {
        QByteArray v = cmd.mid(2);
        const bool lockOut = v.endsWith('L');
        if (lockOut)
            v.chop(1);
        if (v.size() != 3 || !allDigits(v))
            return SimErr;
        const int code = v.toInt();
        if (code > 142 || (lockOut && code < 1))
            return SimErr;
        sel().plDpl = lockOut ? code + 149 : code;
        return SimOk;
    }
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
            sel().*(o.field) = cmd == o.on;
            return SimOk;
        }
    }

    // ---- beep alert and tag, naming their channel
    if (cmd.startsWith("BA C ") && cmd.size() == 8) {
        const int n = channelFromDigits(cmd.mid(5));
        if (!n)
            return SimErr;
        return (m_channels[n - 1].beep ? "BAN C " : "BAF C ") + cmd.mid(5);
    }
    if ((cmd.startsWith("BAN C ") || cmd.startsWith("BAF C ")) && cmd.size() == 9) {
        const int n = channelFromDigits(cmd.mid(6));
        if (!n)
            return SimErr;
        m_channels[n - 1].beep = cmd[2] == 'N';
        return SimOk;
    }
    if (cmd.startsWith("TA C ")) {
        const int n = channelFromDigits(cmd.mid(5, 3));
        if (!n)
            return SimErr;
        if (cmd.size() == 8)
            return "TA C " + cmd.mid(5, 3) + ' ' + m_channels[n - 1].tag;
        if (cmd[8] != ' ')
            return SimErr;
        m_channels[n - 1].tag = cmd.mid(9).left(16);
        return SimOk;
    }

    // ---- banks
    if (cmd.startsWith("TA B ")) {
        if (cmd.size() < 6)
            return SimErr;
        const int b = simBankOf(cmd[5]);
        if (b < 0)
            return SimErr;
        if (cmd.size() == 6)
            return cmd + ' ' + m_bankNames[b];
        if (cmd[6] != ' ')
            return SimErr;
        m_bankNames[b] = cmd.mid(7).left(16);
        return SimOk;
    }
    if (cmd.startsWith("TB ") && cmd.size() == 4) {
        const int b = simBankOf(cmd[3]);
        if (b < 0)
            return SimErr;
        return cmd + ' ' + trunkTypeText(m_trunkTypes[b]);
    }
    if (cmd.startsWith("TR ")) {
        const QList<QByteArray> parts = cmd.split(' ');
        const int b = parts.size() > 1 && parts[1].size() == 1 ? simBankOf(parts[1][0]) : -1;
        if (b < 0 || parts.size() < 3 || parts[2].size() != 1)
            return SimErr;
        const char d = parts[2][0];
        if (parts.size() == 3) {
            for (int code = 0; code < 10; ++code)
                if (TrunkDigits[code] == d) {
                    m_trunkTypes[b] = code;
                    return SimOk;
                }
            return SimErr;
        }
        if ((d != '4' && d != '5') || parts.size() != 7)
            return SimErr;
        SimBandPlan plan{parts[3], parts[4], parts[5], parts[6].toInt()};
        if (plan.base.size() != 8 || !allDigits(plan.base) || plan.step.size() != 4 ||
            !allDigits(plan.step) || plan.offset.size() != 3 || !allDigits(plan.offset) ||
            parts[6].size() != 1 || plan.block < 1 || plan.block > 3)
            return SimErr;
        m_trunkTypes[b] = d == '4' ? 4 : 5;
        m_bandPlans[b] = plan;
        m_bandBlocks[b][plan.block - 1] = plan;
        return SimOk;
    }
    if (cmd.startsWith("PC ")) {
        const int b = cmd.size() >= 4 ? simBankOf(cmd[3]) : -1;
        if (b < 0)
            return SimErr;
        if (cmd.size() == 4)
            return cmd + channelDigits(m_priority[b]);
        const QByteArray digits = cmd.mid(4);
        if (digits.size() > 4 || !allDigits(digits))
            return SimErr;
        int n = digits.toInt();
        if (n == 0 && digits.size() == 3)
            n = 1000;
        if (n < b * 100 + 1 || n > b * 100 + 100)
            return SimErr;
        m_priority[b] = n;
        return SimOk;
    }
    if (cmd.startsWith("SB") || cmd.startsWith("CB")) {
        std::array<bool, 10> &banks = cmd[0] == 'S' ? m_scanBanks : m_searchBanks;
        if (cmd.size() == 2) {
            QByteArray r = cmd.left(2) + ' ';
            for (int b = 0; b < 10; ++b)
                if (banks[b])
                    r += char('A' + b);
            return r;
        }
        if (cmd[2] != ' ')
            return SimErr;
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
        if (rest.size() == 1)
            b = simBankOf(rest[0]);
        else if (rest.size() == 2 && rest[0] == ' ')
            b = simBankOf(rest[1]);
        if (b < 0)
            return SimErr;
        m_trunkBank = b;
        return SimOk;
    }
    for (const auto &module : m_modules)
        if (std::optional<QByteArray> reply = module->respond(*this, cmd))
            return *reply;
    return SimErr;
}

QByteArray ScannerSimulator::respondChannelWrite(const QByteArray &cmd)
{
    // PMnnn f8 / PMnnnTf8
    if (cmd.size() != 14 || (cmd[5] != ' ' && cmd[5] != 'T'))
        return SimErr;
    const int n = channelFromDigits(cmd.mid(2, 3));
    const QByteArray f8 = cmd.mid(6);
    if (!n || !allDigits(f8))
        return SimErr;
    const qint64 f = f8.toLongLong();
    // A frequency the scanner cannot receive is refused, and the selection stays where it was:
    // field writes that follow land on the channel selected before.
    if (f != 0 && (f < MinFrequency || f > MaxFrequency))
        return SimErr;
    m_selected = n;
    SimChannel &c = m_channels[n - 1];
    if (f == 0) {
        c = SimChannel();
    } else {
        c.frequency = f;
        c.trunk = cmd[5] == 'T';
    }
    return recordLine(n);
}

// ------------------------------------------------------------------------------------ state

SimChannel ScannerSimulator::channel(int n) const
{
    std::lock_guard lock(m_mutex);
    return m_channels.at(n - 1);
}

void ScannerSimulator::setChannel(int n, const SimChannel &c)
{
    std::lock_guard lock(m_mutex);
    m_channels.at(n - 1) = c;
}

int ScannerSimulator::selectedChannel() const
{
    std::lock_guard lock(m_mutex);
    return m_selected;
}

void ScannerSimulator::selectChannel(int n)
{
    std::lock_guard lock(m_mutex);
    if (n >= 1 && n <= 1000)
        m_selected = n;
}

QByteArray ScannerSimulator::bankName(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_bankNames.at(bank);
}

void ScannerSimulator::setBankName(int bank, const QByteArray &name)
{
    std::lock_guard lock(m_mutex);
    m_bankNames.at(bank) = name.left(16);
}

int ScannerSimulator::trunkType(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_trunkTypes.at(bank);
}

void ScannerSimulator::setTrunkType(int bank, int code)
{
    std::lock_guard lock(m_mutex);
    m_trunkTypes.at(bank) = std::clamp(code, 0, 9);
}

SimBandPlan ScannerSimulator::bandPlan(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_bandPlans.at(bank);
}

SimBandPlan ScannerSimulator::bandPlan(int bank, int block) const
{
    std::lock_guard lock(m_mutex);
    return m_bandBlocks.at(bank).at(block - 1);
}

void ScannerSimulator::setBandPlan(int bank, int block, const SimBandPlan &plan)
{
    std::lock_guard lock(m_mutex);
    SimBandPlan p = plan;
    p.block = block;
    m_bandBlocks.at(bank).at(block - 1) = p;
}

int ScannerSimulator::priorityChannel(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_priority.at(bank);
}

void ScannerSimulator::setPriorityChannel(int bank, int channel)
{
    std::lock_guard lock(m_mutex);
    if (channel >= bank * 100 + 1 && channel <= bank * 100 + 100)
        m_priority.at(bank) = channel;
}

bool ScannerSimulator::scanBank(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_scanBanks.at(bank);
}

void ScannerSimulator::setScanBank(int bank, bool on)
{
    std::lock_guard lock(m_mutex);
    m_scanBanks.at(bank) = on;
}

bool ScannerSimulator::searchBank(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_searchBanks.at(bank);
}

void ScannerSimulator::setSearchBank(int bank, bool on)
{
    std::lock_guard lock(m_mutex);
    m_searchBanks.at(bank) = on;
}

int ScannerSimulator::selectedTrunkBank() const
{
    std::lock_guard lock(m_mutex);
    return m_trunkBank;
}

void ScannerSimulator::clearMemory()
{
    std::lock_guard lock(m_mutex);
    m_channels.fill(SimChannel());
    for (int b = 0; b < 10; ++b) {
        m_bankNames[b].clear();
        m_trunkTypes[b] = 0;
        m_bandPlans[b] = SimBandPlan();
        for (int k = 0; k < 3; ++k)
            m_bandBlocks[b][k] = SimBandPlan{QByteArray(8, '0'), QByteArray(4, '0'), QByteArray(3, '0'), k + 1};
        m_priority[b] = b * 100 + 1;
        m_scanBanks[b] = false;
        m_searchBanks[b] = false;
    }
    m_selected = 1;
    m_trunkBank = -1;
    for (const auto &m : m_modules)
        m->clear();
}

QByteArray ScannerSimulator::trunkTypeText(int code)
{
    return code >= 0 && code < 10 ? QByteArray(TrunkTexts[code]) : QByteArray();
}

QByteArray ScannerSimulator::stepReplyText(int code)
{
    return code >= 0 && code < 10 ? QByteArray(StepTexts[code]) : QByteArray();
}

QByteArray ScannerSimulator::delayReplyText(int code)
{
    return code >= 0 && code < 8 ? QByteArray(DelayTexts[code]) : QByteArray();
}

// ------------------------------------------------------------------------ memory image view

void ScannerSimulator::toImage(MemoryImage &image) const
{
    std::lock_guard lock(m_mutex);
    const int fam = ModelFlags::fromModel(m_model).family();
    auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int bank = 0; bank < 10; ++bank) {
        for (int ch = 1; ch <= 100; ++ch) {
            const SimChannel &c = m_channels[bank * 100 + ch - 1];
            image.at(bank, ch, LineNumber) = QString();
            image.at(bank, ch, Frequency) = QStringLiteral("%1.%2")
                                                .arg(c.frequency / 10000, 4, 10, QLatin1Char('0'))
                                                .arg(c.frequency % 10000, 4, 10, QLatin1Char('0'));
            image.at(bank, ch, Tag) = QString::fromLatin1(c.tag);
            image.at(bank, ch, Trunk) = bit(c.trunk);
            // What the program's read rules make of the D and R markers.
            image.at(bank, ch, Record) = bit(fam == 1 ? c.rFlag : c.delay != 0);
            image.at(bank, ch, AuxFlag) = bit(fam == 0 && c.rFlag);
            image.at(bank, ch, DelayTime) = QString::number(c.delay);
            image.at(bank, ch, Beep) = bit(c.beep);
            image.at(bank, ch, PlDpl) = QString::number(c.plDpl);
            image.at(bank, ch, Lockout) = bit(c.lockout);
            image.at(bank, ch, Attenuator) = bit(c.attenuator);
            image.at(bank, ch, Mode) = QString::number(c.mode);
            image.at(bank, ch, Step) = QString::number(c.step);
        }
        image.bankTags[bank] = QString::fromLatin1(m_bankNames[bank]);
        image.trunkType[bank] = QString::number(m_trunkTypes[bank]);
        image.priorityChannels[bank] = m_priority[bank];
        image.scanBankActive[bank] = m_scanBanks[bank] ? 1 : 0;
        image.searchBankActive[bank] = m_searchBanks[bank] ? 1 : 0;
    }
    for (const auto &m : m_modules)
        m->toImage(image);
}

void ScannerSimulator::fromImage(const MemoryImage &image)
{
    std::lock_guard lock(m_mutex);
    const int fam = ModelFlags::fromModel(m_model).family();
    const bool x96 = m_model == Model::BC296D || m_model == Model::BC796D || m_model == Model::UBC3300;
    auto on = [](const QString &v) { return parseInt(v) == 1; };
    for (int bank = 0; bank < 10; ++bank) {
        for (int ch = 1; ch <= 100; ++ch) {
            SimChannel c;
            // The frequency goes through the same four-and-four form the program sends.
            const QString f = formatFrequency44(image.at(bank, ch, Frequency));
            const QByteArray f8 = (f.left(4) + f.mid(5, 4)).toLatin1();
            const qint64 freq = f8.size() == 8 && allDigits(f8) ? f8.toLongLong() : 0;
            if (freq >= MinFrequency && freq <= MaxFrequency) {
                c.frequency = freq;
                c.tag = image.at(bank, ch, Tag).toLatin1().left(16);
                c.trunk = on(image.at(bank, ch, Trunk));
                c.rFlag = on(image.at(bank, ch, fam == 1 ? Record : AuxFlag));
                const int d = parseInt(image.at(bank, ch, DelayTime));
                c.delay = d < 0 || d > 7 ? 0 : (fam == 0 && d != 0 ? 2 : d);
                c.beep = on(image.at(bank, ch, Beep));
                const int pl = parseInt(normalisePlDplCode(image.at(bank, ch, PlDpl)));
                c.plDpl = (pl >= 0 && pl <= 142) || (pl >= 150 && pl <= 291) ? pl : 0;
                c.lockout = on(image.at(bank, ch, Lockout));
                c.attenuator = on(image.at(bank, ch, Attenuator));
                const int mode = parseInt(image.at(bank, ch, Mode));
                c.mode = mode >= 0 && mode <= 3 ? mode : 0;
                const QString stepText = image.at(bank, ch, Step).trimmed();
                int step = stepText.isEmpty() ? 7 : parseInt(stepText);
                if (step < 0 || step > 9 || (step == 8 && !x96) || (step == 9 && m_model != Model::UBC3300))
                    step = 7;
                c.step = step;
            }
            m_channels[bank * 100 + ch - 1] = c;
        }
        m_bankNames[bank] = image.bankTags[bank].toLatin1().left(16);
        const int t = parseInt(image.trunkType[bank]);
        m_trunkTypes[bank] = t >= 0 && t <= 9 ? t : 0;
        const int p = image.priorityChannels[bank];
        m_priority[bank] = p >= bank * 100 + 1 && p <= bank * 100 + 100 ? p : bank * 100 + 1;
        m_scanBanks[bank] = image.scanBankActive[bank] != 0;
        m_searchBanks[bank] = image.searchBankActive[bank] != 0;
    }
    for (const auto &m : m_modules)
        m->fromImage(image);
}

} // namespace korvel
