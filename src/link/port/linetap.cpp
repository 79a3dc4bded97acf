/*
 * Fans port traffic out to observers: TappedLinePort turns each open, close, write and non-empty
 * read of its inner port into a LineEvent, and LineTap stamps it with its clock and passes it to
 * every attached observer under one mutex. Ports check active() first, so no event is built while
 * no observer is attached.
 */
#include "linetap.h"

#include <algorithm>

namespace korvel {

void LineTap::attach(LineObserver *observer)
{
    std::lock_guard lock(m_mutex);
    for (auto &o : m_observers) {
        if (o.first == observer) {
            ++o.second;
            return;
        }
    }
    // A new observer starts with count 1; m_count counts distinct observers, not attach calls.
    m_observers.emplace_back(observer, 1);
    m_count.store(int(m_observers.size()), std::memory_order_relaxed);
}

void LineTap::detach(LineObserver *observer)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if (it->first == observer) {
            if (--it->second == 0)
                m_observers.erase(it);
            break;
        }
    }
    // Stored even when the observer was not found; active() reads it without taking the lock.
    m_count.store(int(m_observers.size()), std::memory_order_relaxed);
}

void LineTap::publish(LineEvent event)
{
    std::lock_guard lock(m_mutex);
    if (m_observers.empty())
        return;
    // Observers run with the mutex held, so detach waits for a call in progress, and an observer
    // must not attach or detach from inside lineEvent.
    event.at = m_clock->now();
    for (const auto &o : m_observers)
        o.first->lineEvent(event);
}

void LineTap::setClock(LineClock *clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = clock ? clock : &realLineClock();
}

LineTap &lineTap()
{
    static LineTap tap;
    return tap;
}

TappedLinePort::TappedLinePort(std::unique_ptr<LinePort> inner, LineTap &tap) : m_inner(std::move(inner)), m_tap(tap)
{
}

void TappedLinePort::report(LineEvent::Kind kind, const QByteArray &bytes, int baud)
{
    LineEvent e;
    e.kind = kind;
    e.port = m_inner->portName();
    e.baud = baud;
    e.bytes = bytes;
    m_tap.publish(std::move(e));
}

bool TappedLinePort::open(int baud)
{
    const bool ok = m_inner->open(baud);
    if (ok && m_tap.active())
        report(LineEvent::Opened, {}, baud);
    return ok;
}

void TappedLinePort::close()
{
    // Read before closing, since afterwards isOpen() is false: closing a port that was not open
    // reports nothing.
    const bool wasOpen = m_inner->isOpen();
    m_inner->close();
    if (wasOpen && m_tap.active())
        report(LineEvent::Closed);
}

void TappedLinePort::write(const QByteArray &bytes)
{
    // Reported before the write, so that a reply read on another turn always follows it.
    if (m_inner->isOpen() && m_tap.active())
        report(LineEvent::Sent, bytes);
    m_inner->write(bytes);
}

QByteArray TappedLinePort::readAll()
{
    QByteArray b = m_inner->readAll();
    if (!b.isEmpty() && m_tap.active())
        report(LineEvent::Received, b);
    return b;
}

} // namespace korvel
