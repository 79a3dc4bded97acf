#pragma once
// The clock a scanner sequence runs on. The program uses the real monotonic clock; tests and
// benchmarks hand one SimulatedLineClock to the transport and to the in-process simulator's
// door, so a sequence whose prescribed waits add up to minutes runs in milliseconds while
// every wait, time-out and reply time keeps its length on that clock.

#include <chrono>
#include <mutex>

namespace korvel {

class LineClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~LineClock() = default;
    virtual TimePoint now() const = 0;
    // Returns when the clock has reached t (at once when it already has).
    virtual void sleepUntil(TimePoint t) = 0;
};

// std::chrono::steady_clock and a real sleep.
LineClock &realLineClock();

// A clock that moves only when somebody sleeps on it: sleeping jumps to the wake-up time.
// Meant for one thread driving a sequence (the job and the simulator door on the same clock).
class SimulatedLineClock : public LineClock
{
public:
    SimulatedLineClock() : m_now(std::chrono::steady_clock::now()) {}
    TimePoint now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void sleepUntil(TimePoint t) override
    {
        std::lock_guard lock(m_mutex);
        if (t > m_now)
            m_now = t;
    }
    void advance(std::chrono::nanoseconds d) { sleepUntil(now() + d); }

private:
    mutable std::mutex m_mutex;
    TimePoint m_now;
};

} // namespace korvel
