#pragma once
// The one place that sees every byte the program exchanges with a scanner. Every port the
// program makes (createLinePort) is a TappedLinePort around the real door; it reports opening,
// closing, each write and each chunk read to the process-wide LineTap. Observers (the line
// monitor's ring, a --trace file) attach to the tap; while none is attached, a port pays one
// relaxed atomic load per call and nothing else.
//
// Observers are called on the thread that uses the port (a job's worker thread, the panel's
// user-interface thread), one event at a time: the tap serialises them.

#include "core/lineclock.h"
#include "core/lineport.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace korvel {

struct LineEvent
{
    enum Kind { Opened, Closed, Sent, Received };
    Kind kind = Sent;
    QString port;     // the port's name (device path or demo:<model>)
    int baud = 0;     // Opened: the speed
    QByteArray bytes; // Sent, Received: the bytes as written or read
    LineClock::TimePoint at;
};

class LineObserver
{
public:
    virtual ~LineObserver() = default;
    virtual void lineEvent(const LineEvent &event) = 0;
};

class LineTap
{
public:
    // Attaching the same observer again counts; it stays attached until detached as often.
    void attach(LineObserver *observer);
    void detach(LineObserver *observer); // returns after any call into the observer has ended
    bool active() const { return m_count.load(std::memory_order_relaxed) > 0; }

    // Stamps the event with the tap's clock and hands it to every observer.
    void publish(LineEvent event);

    // The clock events are stamped with (the real one unless a test runs on another).
    void setClock(LineClock *clock);

private:
    std::mutex m_mutex;
    std::vector<std::pair<LineObserver *, int>> m_observers; // with its attach count
    std::atomic<int> m_count{0};
    LineClock *m_clock = &realLineClock();
};

// The tap every port of this process reports to.
LineTap &lineTap();

// Attaches an observer for the lifetime of this object.
class LineTapAttachment
{
public:
    LineTapAttachment(LineTap &tap, LineObserver &observer) : m_tap(tap), m_observer(observer)
    {
        m_tap.attach(&m_observer);
    }
    ~LineTapAttachment() { m_tap.detach(&m_observer); }
    LineTapAttachment(const LineTapAttachment &) = delete;
    LineTapAttachment &operator=(const LineTapAttachment &) = delete;

private:
    LineTap &m_tap;
    LineObserver &m_observer;
};

// A door that reports to a tap and otherwise passes every call through.
class TappedLinePort : public LinePort
{
public:
    TappedLinePort(std::unique_ptr<LinePort> inner, LineTap &tap = lineTap());
    ~TappedLinePort() override { close(); }

    bool open(int baud) override;
    void close() override;
    bool isOpen() const override { return m_inner->isOpen(); }
    QString portName() const override { return m_inner->portName(); }
    QString errorString() const override { return m_inner->errorString(); }
    bool deviceUnavailable() const override { return m_inner->deviceUnavailable(); }
    void write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    bool waitForReadyRead(int timeoutMs) override { return m_inner->waitForReadyRead(timeoutMs); }

    LinePort &inner() { return *m_inner; }

private:
    void report(LineEvent::Kind kind, const QByteArray &bytes = {}, int baud = 0);

    std::unique_ptr<LinePort> m_inner;
    LineTap &m_tap;
};

} // namespace korvel
