/*
 * Implements the SimLine declared in simline.h. receive() cuts incoming bytes into command
 * Arrivals. send() applies the silence and fault rules to a reply and hands the result to
 * enqueue(), which queues Segments on m_output behind whatever is already there; takeDue() and
 * nextDue() read that queue by time. m_lineFreeAt and m_inputFreeAt carry the paced line's timing
 * from one call to the next, and opened() and closed() reset it per session. overruled() is asked
 * before a command is carried out and send() after it, since they use up different rule kinds.
 */
#include "simline.h"

#include "simmodule.h"

#include <algorithm>

namespace korvel {

namespace {

// Replaces each character by noise that is never CR or LF, so the line still ends where it did.
QByteArray garble(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (int i = 0; i < out.size(); ++i) {
        // Only a CR in the last position is left as it is, so a reply that ended in CR still does.
        if (out[i] == '\r' && i == out.size() - 1)
            break;
        // The XOR scrambles the byte and the set top bit keeps every result at 0x80 or above, so
        // no CR (0x0D) or LF (0x0A) can appear; a CR in the middle of the reply is scrambled too.
        char c = char((uchar(out[i]) ^ 0x55) | 0x80);
        out[i] = c;
    }
    return out;
}

} // namespace

// ------------------------------------------------------------------------------------ line

int SimLine::opened(int baud, std::optional<SimTime> now)
{
    // A new session number makes closed() calls from an earlier opening do nothing.
    ++m_session;
    // After a speed change nothing queued at the old speed survives: without a time, dropOutput()
    // clears the whole queue.
    if (baud != m_lineBaud)
        now.reset();
    m_lineBaud = baud;
    m_input.clear();
    dropOutput(now);
    m_inputFreeAt = SimTime{};
    return m_session;
}

void SimLine::closed(int session, std::optional<SimTime> now)
{
    // A close for a session that has been reopened since is stale and must not wipe the new
    // session's input.
    if (session != m_session)
        return;
    m_input.clear();
    dropOutput(now);
}

void SimLine::dropOutput(std::optional<SimTime> now)
{
    // With a time, only segments that have started by then are discarded; if unstarted ones remain
    // they stay queued and m_lineFreeAt keeps pointing past them.
    if (now) {
        while (!m_output.empty() && m_output.front().start <= *now)
            m_output.pop_front();
        if (!m_output.empty())
            return;
    }
    // Resetting m_lineFreeAt lets the next reply start at its own ready time instead of behind
    // bytes that were dropped.
    m_output.clear();
    m_lineFreeAt = SimTime{};
}

bool SimLine::speedSupported(int baud) const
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

bool SimLine::usable() const
{
    if (m_lineBaud == 0)
        return true; // nobody told us the speed: a direct caller, not a door
    if (!speedSupported(m_lineBaud))
        return false;
    // A scanner speed of 0 means no fixed speed, so any supported line speed is heard.
    return m_scannerBaud == 0 || m_scannerBaud == m_lineBaud;
}

std::chrono::nanoseconds SimLine::byteTime() const
{
    // At 10 bits per byte, 9600 baud gives 10'000'000'000 / 9600 = 1'041'666 ns per byte; with no
    // speed known, 19200 is assumed.
    int baud = m_lineBaud ? m_lineBaud : (m_scannerBaud ? m_scannerBaud : 19200);
    return std::chrono::nanoseconds(10'000'000'000LL / baud);
}

QVector<SimLine::Arrival> SimLine::receive(const QByteArray &bytes, SimTime now)
{
    QVector<Arrival> lines;
    if (!usable())
        return lines;
    // With pacing, the command's bytes take their time on the line too: a command is handled
    // when its CR has arrived.
    SimTime arrival = now;
    for (char c : bytes) {
        if (m_pacing) {
            // Each byte arrives one byte time after the later of its write time and the previous
            // byte's arrival, so "SI\r" written at t on an idle 9600 baud line completes at about
            // t + 3.1 ms.
            arrival = std::max(arrival, m_inputFreeAt) + byteTime();
            m_inputFreeAt = arrival;
        }
        if (c != '\r') {
            // An LF is dropped only when it would start a line, which removes the LF of a CR LF
            // pair; an LF inside a command is kept.
            if (!(c == '\n' && m_input.isEmpty()))
                m_input += c;
            continue;
        }
        const QByteArray line = m_input;
        m_input.clear();
        // A bare CR, or a CR after skipped LFs, yields no Arrival.
        if (!line.isEmpty())
            lines.append(Arrival{line, arrival});
    }
    return lines;
}

QByteArray SimLine::takeDue(SimTime now)
{
    QByteArray out;
    while (!m_output.empty()) {
        Segment &s = m_output.front();
        int avail = 0;
        // Unpaced segments arrive all at once at their start; paced ones deliver floor((now -
        // start) / perByte) bytes, so at start + 2.5 byte times two bytes are out.
        if (s.perByte.count() == 0) {
            avail = now >= s.start ? int(s.bytes.size()) : 0;
        } else if (now >= s.start) {
            avail = int(std::min<qint64>(s.bytes.size(), (now - s.start) / s.perByte));
        }
        // s.taken remembers what earlier calls returned, so no byte is handed out twice.
        if (avail > s.taken) {
            out += s.bytes.mid(s.taken, avail - s.taken);
            s.taken = avail;
        }
        // A partly delivered segment stops the loop, so later replies cannot overtake it.
        if (s.taken < s.bytes.size())
            break;
        m_output.pop_front();
    }
    return out;
}

std::optional<SimTime> SimLine::nextDue() const
{
    if (m_output.empty())
        return std::nullopt;
    const Segment &s = m_output.front();
    // For a paced segment this is the arrival of byte s.taken, the first one not yet returned.
    return s.perByte.count() == 0 ? s.start : s.dueOf(s.taken);
}

void SimLine::setTurnaroundMs(int ms)
{
    m_turnaroundMs = std::max(0, ms);
}

// ------------------------------------------------------------------------------ misbehaviour

void SimLine::clearFaults()
{
    m_faults.clear();
    m_silentAfter = -1;
}

std::optional<QByteArray> SimLine::overruled(int number, const QByteArray &command)
{
    for (FaultRule &r : m_faults) {
        // Rules are tried in the order they were added, and the first matching Refuse or Forget
        // rule decides; times 0 marks a used-up rule, and a negative count is never decremented.
        if ((r.kind != FaultRule::Refuse && r.kind != FaultRule::Forget) || r.times == 0 ||
            (r.nth != 0 && r.nth != number) || !command.startsWith(r.match))
            continue;
        if (r.times > 0)
            --r.times;
        return r.kind == FaultRule::Refuse ? SimErr : SimOk;
    }
    return std::nullopt;
}

void SimLine::send(QByteArray reply, int number, const QByteArray &command, SimTime arrived)
{
    if (m_silentAfter >= 0 && number > m_silentAfter)
        return;

    bool drop = false, noCr = false, garbled = false;
    int delayMs = m_turnaroundMs;
    int pieces = 1, pauseMs = 0;
    // Every matching rule applies and uses up one of its times: Delay rules add up, and the last
    // matching Split rule sets the pieces and the pause.
    for (int i = 0; i < m_faults.size(); ++i) {
        FaultRule &r = m_faults[i];
        if (r.times == 0 || (r.nth != 0 && r.nth != number) || !command.startsWith(r.match) ||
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

    // The CR is added before garbling so garble() leaves it intact; NoFinalCr then removes
    // whatever byte is last.
    reply += '\r';
    if (garbled)
        reply = garble(reply);
    if (noCr)
        reply.chop(1);

    SimTime ready = arrived + std::chrono::milliseconds(delayMs);
    // There are never more pieces than bytes, so each piece holds at least one byte.
    pieces = std::min<int>(pieces, int(reply.size()));
    if (pieces <= 1) {
        enqueue(reply, ready);
        return;
    }
    // All pieces are equal except the last, which takes the remainder: 7 bytes in 3 pieces gives
    // 2, 2 and 3.
    const int base = int(reply.size()) / pieces;
    int pos = 0;
    for (int p = 0; p < pieces; ++p) {
        const int len = p == pieces - 1 ? int(reply.size()) - pos : base;
        enqueue(reply.mid(pos, len), ready);
        pos += len;
        // Each later piece is ready a pause after the previous piece has left the line (paced) or
        // started (unpaced).
        ready = m_lineFreeAt + std::chrono::milliseconds(pauseMs);
    }
}

void SimLine::enqueue(const QByteArray &bytes, SimTime ready)
{
    Segment s;
    s.bytes = bytes;
    // Starting no earlier than m_lineFreeAt queues replies back to back, which keeps them in
    // order.
    s.start = std::max(ready, m_lineFreeAt);
    if (m_pacing) {
        s.perByte = byteTime();
        m_lineFreeAt = s.start + s.perByte * bytes.size();
    } else {
        m_lineFreeAt = s.start;
    }
    m_output.push_back(s);
}

} // namespace korvel
