#pragma once
// A hostile peer on the scanner line: every command gets random bytes back, split into pieces
// that arrive after random delays on a line clock. Deterministic for a seed. Commands the
// test names can be answered properly instead (a peer that identifies itself before it turns
// hostile).

#include "core/lineclock.h"
#include "core/lineport.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>

#include <algorithm>
#include <deque>
#include <random>

namespace korvel::test {

struct HostilePeerOptions
{
    int maxReplyBytes = 40;
    int maxPieces = 4;
    int maxDelayMs = 1500;    // per piece, so a reply may well come after the time-out
    int finalCrPercent = 50;  // how often a reply ends with CR
    int silentPercent = 10;   // how often a command gets nothing at all
};

class HostilePeer : public LinePort
{
public:
    using Options = HostilePeerOptions;

    HostilePeer(LineClock &clock, quint32 seed, Options options = {}) : m_clock(clock), m_random(seed), m_o(options) {}

    // A command (without its line end) that gets this reply (CR added) at once.
    void answer(const QByteArray &command, const QByteArray &reply) { m_answers[command] = reply + '\r'; }

    bool open(int) override
    {
        m_open = true;
        return true;
    }
    void close() override
    {
        m_open = false;
        m_due.clear();
    }
    bool isOpen() const override { return m_open; }
    QString portName() const override { return QStringLiteral("hostile"); }
    QString errorString() const override { return {}; }
    bool deviceUnavailable() const override { return false; }

    void write(const QByteArray &bytes) override
    {
        if (!m_open)
            return;
        m_pending += bytes;
        for (;;) {
            const qsizetype cr = m_pending.indexOf('\r');
            if (cr < 0)
                break;
            QByteArray command = m_pending.left(cr);
            m_pending.remove(0, cr + 1);
            if (m_pending.startsWith('\n'))
                m_pending.remove(0, 1);
            commands << command;
            reply(command);
        }
    }

    QByteArray readAll() override
    {
        QByteArray out;
        const auto now = m_clock.now();
        while (!m_due.empty() && m_due.front().first <= now) {
            out += m_due.front().second;
            m_due.pop_front();
        }
        bytesDelivered += out.size();
        return out;
    }

    bool waitForReadyRead(int timeoutMs) override
    {
        const auto now = m_clock.now();
        if (!m_due.empty() && m_due.front().first <= now)
            return true;
        const auto limit = now + std::chrono::milliseconds(std::max(timeoutMs, 0));
        if (!m_due.empty() && m_due.front().first <= limit) {
            m_clock.sleepUntil(m_due.front().first);
            return true;
        }
        m_clock.sleepUntil(limit);
        return false;
    }

    QByteArrayList commands;
    qint64 bytesDelivered = 0;

private:
    int below(int n) { return n <= 0 ? 0 : int(m_random() % quint32(n)); }

    void reply(const QByteArray &command)
    {
        auto at = m_clock.now();
        if (m_answers.contains(command)) {
            enqueue(at, m_answers.value(command));
            return;
        }
        if (below(100) < m_o.silentPercent)
            return;
        QByteArray noise(below(m_o.maxReplyBytes + 1), Qt::Uninitialized);
        for (char &c : noise)
            c = char(below(256));
        noise.replace('\r', '\n'); // a line end only where the peer decides
        if (below(100) < m_o.finalCrPercent)
            noise += '\r';
        const int pieces = 1 + below(m_o.maxPieces);
        qsizetype from = 0;
        for (int p = 0; p < pieces && from < noise.size(); ++p) {
            const qsizetype length = p == pieces - 1 ? noise.size() - from : 1 + below(int(noise.size() - from));
            at += std::chrono::milliseconds(below(m_o.maxDelayMs + 1));
            enqueue(at, noise.mid(from, length));
            from += length;
        }
    }

    void enqueue(LineClock::TimePoint at, const QByteArray &bytes)
    {
        // Bytes keep their order on the line: a piece never overtakes one sent before it.
        if (!m_due.empty())
            at = std::max(at, m_due.back().first);
        m_due.emplace_back(at, bytes);
    }

    LineClock &m_clock;
    std::mt19937 m_random;
    Options m_o;
    bool m_open = false;
    QByteArray m_pending;
    QMap<QByteArray, QByteArray> m_answers;
    std::deque<std::pair<LineClock::TimePoint, QByteArray>> m_due;
};

} // namespace korvel::test
