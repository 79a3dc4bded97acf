/*
 * The process-wide real clock reads steady_clock and sleeps the calling thread; realLineClock
 * always returns the same instance.
 */
#include "lineclock.h"

#include <thread>

namespace korvel {

namespace {

class RealLineClock : public LineClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint t) override { std::this_thread::sleep_until(t); }
};

} // namespace

LineClock &realLineClock()
{
    static RealLineClock clock;
    return clock;
}

} // namespace korvel
