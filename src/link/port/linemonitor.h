#pragma once
// What the line monitor and a trace file show: the port's traffic as lines. A sent line is one
// write (a command with its CR LF, a panel poll with its CR); received bytes are gathered into
// lines that end with CR (a LF right behind it belongs to the same line). Received bytes
// without a CR are shown as a line of their own when the next command goes out or the port
// closes. Each line carries the time since its port opened and, for the first line received
// after a command, the time from that command to the end of the reply.

#include "linetap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <mutex>

namespace korvel {

struct LineEntry
{
    enum Direction { Sent, Received, Note };
    qint64 seq = 0;     // 1, 2, ... in the order recorded
    QString port;
    double ms = 0;      // since the port opened
    Direction direction = Sent;
    QByteArray bytes;   // the line as it went over the wire; Note: the note's text
    double replyMs = -1; // Received: command to reply, -1 when this line answers no command
};

// The bytes with control characters made visible: CR and LF as the symbols ␍ ␊ (Symbols) or as
// \r \n (Escapes); other control bytes as \xNN, bytes above 126 as \xNN. With Escapes a
// backslash is doubled, so the text reads back unambiguously.
enum class VisibleStyle { Symbols, Escapes };
QString visibleText(const QByteArray &bytes, VisibleStyle style);

// "TX", "RX" or "--".
QString directionText(LineEntry::Direction d);
// One line of a trace or of the monitor's Copy and Save As, without line end:
// "     12.5 ms  TX  SI\r\n" or "     60.1 ms  RX  SI BC796D\r  reply 47.6 ms"; notes
// "      0.0 ms  --  /dev/ttyUSB0 opened at 19200 baud".
QString formatEntry(const LineEntry &entry, VisibleStyle style = VisibleStyle::Escapes);

// Turns tap events into entries. Calls are serialised by the tap.
class LineRecorder : public LineObserver
{
public:
    void lineEvent(const LineEvent &event) override;

protected:
    virtual void record(LineEntry entry) = 0;

private:
    struct PortState
    {
        LineClock::TimePoint opened;
        LineClock::TimePoint lastSent;
        bool awaitingReply = false;
        QByteArray pending;
    };
    void emitEntry(const QString &port, PortState &s, LineEntry::Direction d, const QByteArray &bytes,
                   LineClock::TimePoint at);
    void flushPending(const QString &port, PortState &s, LineClock::TimePoint at);
    PortState &stateOf(const QString &port, LineClock::TimePoint at);

    QHash<QString, PortState> m_ports;
    qint64 m_seq = 0;
};

// The last Capacity lines (the oldest go first), readable from another thread.
class LineRing : public LineRecorder
{
public:
    static constexpr int DefaultCapacity = 20000;
    explicit LineRing(int capacity = DefaultCapacity) : m_capacity(capacity) {}

    int capacity() const { return m_capacity; }
    int size() const;
    // The entries with a sequence number above seq, oldest first.
    QList<LineEntry> since(qint64 seq) const;
    QList<LineEntry> all() const { return since(0); }
    void clear(); // forgets every line; numbering goes on
    // Lines dropped for room since the ring was made.
    qint64 dropped() const;

protected:
    void record(LineEntry entry) override;

private:
    mutable std::mutex m_mutex;
    std::deque<LineEntry> m_entries;
    int m_capacity;
    qint64 m_dropped = 0;
};

// The ring the program's line monitor windows share (they attach it to the tap while open).
LineRing &sharedLineRing();

} // namespace korvel
