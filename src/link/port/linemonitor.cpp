/*
 * Turns raw serial line events into numbered, time-stamped log entries, and LineRing keeps the
 * newest entries in a bounded, mutex-guarded list. LineRecorder tracks each port's open time
 * (entry times count from it), its last send time (for reply delays) and any received bytes not
 * yet ended by CR. Received data is split into lines at CR, taking a following LF along; a
 * leftover is flushed as its own entry before the next send or the close. The first received entry
 * after a send carries the reply time, and formatEntry with visibleText renders one readable line
 * per entry.
 */
#include "linemonitor.h"

namespace korvel {

namespace {

double msBetween(LineClock::TimePoint from, LineClock::TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

QString visibleText(const QByteArray &bytes, VisibleStyle style)
{
    const bool symbols = style == VisibleStyle::Symbols;
    QString out;
    out.reserve(bytes.size() + 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Symbols style shows CR and LF as Unicode control pictures and leaves the backslash
        // alone; the escaped style writes \r and \n and doubles the backslash. Other bytes outside
        // 0x20..0x7e become \x with two upper-case hex digits, e.g. 0x1B becomes "\x1B".
        if (c == '\r')
            out += symbols ? QString(QChar(0x240D)) : QStringLiteral("\\r");
        else if (c == '\n')
            out += symbols ? QString(QChar(0x240A)) : QStringLiteral("\\n");
        else if (c == '\\' && !symbols)
            out += QStringLiteral("\\\\");
        else if (c < 0x20 || c > 0x7e)
            out += QStringLiteral("\\x") + QString::number(uint(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(ch);
    }
    return out;
}

QString directionText(LineEntry::Direction d)
{
    switch (d) {
    case LineEntry::Sent:
        return QStringLiteral("TX");
    case LineEntry::Received:
        return QStringLiteral("RX");
    case LineEntry::Note:
        break;
    }
    return QStringLiteral("--");
}

QString formatEntry(const LineEntry &e, VisibleStyle style)
{
    // The time is right-aligned in 9 characters with one decimal, so 12.345 ms becomes "     12.3
    // ms  TX  ".
    QString line = QStringLiteral("%1 ms  %2  ").arg(e.ms, 9, 'f', 1).arg(directionText(e.direction));
    // A note is already plain text and is not escaped.
    line += e.direction == LineEntry::Note ? QString::fromLatin1(e.bytes) : visibleText(e.bytes, style);
    // Only an entry given a reply time of 0 or more gets the suffix.
    if (e.replyMs >= 0)
        line += QStringLiteral("  reply %1 ms").arg(e.replyMs, 0, 'f', 1);
    return line;
}

LineRecorder::PortState &LineRecorder::stateOf(const QString &port, LineClock::TimePoint at)
{
    auto it = m_ports.find(port);
    if (it == m_ports.end()) {
        // A port that opened before anybody watched: its times count from the first event seen.
        PortState s;
        s.opened = at;
        s.lastSent = at;
        it = m_ports.insert(port, s);
    }
    return *it;
}

void LineRecorder::emitEntry(const QString &port, PortState &s, LineEntry::Direction d, const QByteArray &bytes,
                             LineClock::TimePoint at)
{
    LineEntry e;
    // The sequence number grows by one for each entry across all ports, and LineRing::since relies
    // on that order.
    e.seq = ++m_seq;
    e.port = port;
    e.ms = msBetween(s.opened, at);
    e.direction = d;
    e.bytes = bytes;
    // Only the first received line after a send gets replyMs: a send at 100 ms answered by "OK\r"
    // at 112 ms gives a reply time of 12.
    if (d == LineEntry::Received && s.awaitingReply) {
        e.replyMs = msBetween(s.lastSent, at);
        s.awaitingReply = false;
    }
    record(std::move(e));
}

void LineRecorder::flushPending(const QString &port, PortState &s, LineClock::TimePoint at)
{
    if (s.pending.isEmpty())
        return;
    // The pending bytes are copied and cleared before the entry is emitted.
    const QByteArray rest = s.pending;
    s.pending.clear();
    emitEntry(port, s, LineEntry::Received, rest, at);
}

void LineRecorder::lineEvent(const LineEvent &ev)
{
    switch (ev.kind) {
    case LineEvent::Opened: {
        PortState s;
        s.opened = ev.at;
        s.lastSent = ev.at;
        // insert replaces the state of a port that is reopened without a close, which restarts its
        // clock.
        PortState &here = *m_ports.insert(ev.port, s);
        emitEntry(ev.port, here, LineEntry::Note,
                  QStringLiteral("%1 opened at %2 baud").arg(ev.port).arg(ev.baud).toLatin1(), ev.at);
        break;
    }
    case LineEvent::Closed: {
        PortState &s = stateOf(ev.port, ev.at);
        flushPending(ev.port, s, ev.at);
        emitEntry(ev.port, s, LineEntry::Note, QStringLiteral("%1 closed").arg(ev.port).toLatin1(), ev.at);
        // Once the state is removed, a later event on this port without an Opened starts a fresh
        // clock through stateOf.
        m_ports.remove(ev.port);
        break;
    }
    case LineEvent::Sent: {
        PortState &s = stateOf(ev.port, ev.at);
        // Flushing first keeps a partial reply in the log ahead of the command sent after it.
        flushPending(ev.port, s, ev.at);
        emitEntry(ev.port, s, LineEntry::Sent, ev.bytes, ev.at);
        s.lastSent = ev.at;
        s.awaitingReply = true;
        break;
    }
    case LineEvent::Received: {
        PortState &s = stateOf(ev.port, ev.at);
        s.pending += ev.bytes;
        for (;;) {
            int cr = s.pending.indexOf('\r');
            if (cr < 0)
                break;
            // "AB\r\nCD" emits "AB\r\n" and leaves "CD" pending; a CR that ends a chunk is emitted
            // at once, so an LF arriving in the next chunk stays pending by itself.
            if (cr + 1 < s.pending.size() && s.pending.at(cr + 1) == '\n')
                ++cr;
            const QByteArray line = s.pending.left(cr + 1);
            s.pending.remove(0, cr + 1);
            emitEntry(ev.port, s, LineEntry::Received, line, ev.at);
        }
        break;
    }
    }
}

int LineRing::size() const
{
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

QList<LineEntry> LineRing::since(qint64 seq) const
{
    std::lock_guard lock(m_mutex);
    QList<LineEntry> out;
    // Entries are in sequence order: find the first newer one from the back.
    auto it = m_entries.end();
    // Returns the entries whose seq is above the argument: with entries 5 to 9 held, since(6)
    // returns 7, 8 and 9.
    while (it != m_entries.begin() && std::prev(it)->seq > seq)
        --it;
    out.reserve(int(m_entries.end() - it));
    for (; it != m_entries.end(); ++it)
        out.append(*it);
    return out;
}

void LineRing::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

qint64 LineRing::dropped() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void LineRing::record(LineEntry entry)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
    // The oldest entries are dropped first, each counted in m_dropped, which clear() does not
    // reset.
    while (int(m_entries.size()) > m_capacity) {
        m_entries.pop_front();
        ++m_dropped;
    }
}

LineRing &sharedLineRing()
{
    // A function-local static gives one ring per process, created on the first call.
    static LineRing ring;
    return ring;
}

} // namespace korvel
