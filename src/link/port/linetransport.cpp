#include "linetransport.h"

#include <QElapsedTimer>
#include <QThread>
#include <cmath>

namespace korvel {

namespace {
constexpr int SliceMs = 10; // how often a wait looks at the STOP flag
}

LineTransport::LineTransport(LinePort &port, int baud, StopFlag &stop)
    : m_port(port), m_baud(baud), m_stop(stop)
{
}

bool LineTransport::waitSeconds(double seconds)
{
    if (seconds <= 0)
        return !stopRequested();
    if (seconds > 5)
        seconds = 5;
    m_pacingMs += seconds * 1000.0;
    // A monotonic clock: the wait ends after the given duration whatever the time of day.
    const auto end = m_clock->now() + std::chrono::nanoseconds(qint64(seconds * 1e9));
    for (;;) {
        if (stopRequested())
            return false;
        const auto now = m_clock->now();
        if (now >= end)
            return true;
        m_clock->sleepUntil(std::min(end, now + std::chrono::milliseconds(SliceMs)));
    }
}

bool LineTransport::open()
{
    return m_port.isOpen() || m_port.open(m_baud);
}

void LineTransport::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool LineTransport::reopen()
{
    close();
    return m_port.open(m_baud);
}

void LineTransport::send(const QString &command)
{
    if (onSend)
        onSend(command);
    sendRaw(command.toLatin1() + "\r\n");
}

void LineTransport::sendRaw(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return; // a closed port fails quietly; the time-out logic recovers
    m_bytesSent += bytes.size();
    m_port.write(bytes);
}

void LineTransport::flushInput()
{
    readInput();
}

QByteArray LineTransport::readInput()
{
    if (!m_port.isOpen())
        return QByteArray();
    m_port.waitForReadyRead(0);
    const QByteArray b = m_port.readAll();
    m_bytesReceived += b.size();
    return b;
}

LineTransport::Reply LineTransport::awaitFirstByte(int timeoutMs)
{
    const auto deadline = m_clock->now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (stopRequested())
            return Reply::Stopped;
        const auto now = m_clock->now();
        const qint64 left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        if (left <= 0)
            return Reply::NoReply;
        if (!m_port.isOpen()) {
            m_clock->sleepUntil(std::min(deadline, now + std::chrono::milliseconds(SliceMs)));
            continue;
        }
        if (m_port.waitForReadyRead(int(std::min<qint64>(left, SliceMs))))
            return Reply::Ok;
    }
}

LineTransport::Reply LineTransport::awaitReply(QByteArray &reply, int timeoutMs)
{
    reply.clear();
    const Reply first = awaitFirstByte(timeoutMs);
    if (first != Reply::Ok)
        return first;
    // Collect until the text ends with CR; a line that does not end within 2 s is a
    // line-speed problem. This loop does not look at STOP: a reply is short.
    const auto start = m_clock->now();
    for (;;) {
        reply += readInput();
        if (reply.endsWith('\r'))
            return Reply::Ok;
        if (m_clock->now() - start > std::chrono::milliseconds(LineTimeoutMs))
            return Reply::LineTimeout;
        m_port.waitForReadyRead(SliceMs);
    }
}

int wholeSecondPauseFor(int baud, int delay1, int delay2, int delay3)
{
    const int delay = baud >= 19200 ? delay1 : (baud >= 9600 ? delay2 : delay3);
    return int(std::nearbyint(delay / 1000.0)); // the default rounding mode: halves to even
}

} // namespace korvel
