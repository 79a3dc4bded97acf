// The transport's waits: immediate for 0 or less, at most 5 s, ended early by STOP.

#include "link/port/linetransport.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace korvel::test {
namespace {

TEST(LineTransport, WaitSecondsLimitsAndStop)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    SimulatorLinePort port(sim, QStringLiteral("t"));
    StopFlag stop;
    LineTransport t(port, 19200, stop);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(t.waitSeconds(0));
    EXPECT_TRUE(t.waitSeconds(-3));
    EXPECT_LT(clock.elapsed(), 20);
    EXPECT_EQ(t.pacingMs(), 0);

    EXPECT_TRUE(t.waitSeconds(0.05));
    EXPECT_GE(clock.elapsed(), 50);

    // Seven seconds are cut to five; STOP ends the wait early and says so.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.request();
    });
    clock.restart();
    EXPECT_FALSE(t.waitSeconds(7));
    stopper.join();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_DOUBLE_EQ(t.pacingMs(), 50 + 5000);
}

TEST(LineTransport, WholeSecondPauseRoundsHalvesToEven)
{
    struct Case
    {
        int baud, delay1, delay2, delay3, pause;
    };
    const Case cases[] = {{19200, 100, 200, 400, 0},
                          {4800, 100, 200, 1500, 2},
                          {9600, 100, 2500, 400, 2},
                          {57600, 3500, 200, 400, 4},
                          {9600, 100, 1600, 400, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(wholeSecondPauseFor(c.baud, c.delay1, c.delay2, c.delay3), c.pause) << c.baud;
}

} // namespace
} // namespace korvel::test
