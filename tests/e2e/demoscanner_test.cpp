// The demo scanner as a new user tries it: the limit search stays inside Range 1 with that
// range's mode and step, and the keypad shows what is typed and takes "5 MANUAL" to channel 5.

#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simsearch.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Commands at chosen seconds after the simulator's creation.
struct Clocked
{
    explicit Clocked(ScannerSimulator &s) : sim(s) {}
    QByteArray ask(const QByteArray &cmd, double atS)
    {
        const SimTime t = sim.created() + std::chrono::milliseconds(qint64(atS * 1000));
        sim.receive(cmd + "\r\n", t);
        return sim.takeDue(t + std::chrono::seconds(1)).trimmed();
    }
    QByteArray line(int i) const { return sim.display().text.at(i); }
    ScannerSimulator &sim;
};

SimTransmission onAir(qint64 frequency)
{
    SimTransmission t;
    t.startS = 0;
    t.durationS = 1000;
    t.frequency = frequency;
    return t;
}

TEST(DemoScanner, LimitSearchStaysInsideRangeOneWithItsModeAndStep)
{
    struct Case
    {
        const char *name;
        SimSearchBank range;
        qint64 expectedStop;     // 100 Hz units
        const char *mode;        // on the display's frequency line
        qint64 low, high, step;  // the sweep, step in 100 Hz units
    };
    const Case cases[] = {
        {"air band, AM, 25 kHz", {1080000, 1370000, "Air", 1, 5}, 1181000, "AM", 1080000, 1370000, 250},
        {"marine, NFM, 12.5 kHz", {1560000, 1620000, "Marine", 4, 4}, 1561250, "NFM", 1560000, 1620000, 125},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScannerSimulator sim(Model::BC796D);
        sim.module<SimSearch>()->setBank(0, c.range);
        // Two transmissions: one inside the range, one in the fire band outside the air band.
        sim.module<PanelSimModule>()->setActivity({onAir(1525000), onAir(c.expectedStop)});
        Clocked d(sim);
        ASSERT_EQ(d.ask("KEY09", 1), "OK");
        EXPECT_EQ(d.ask("MD", 3), "MD02");
        const QByteArray shown = d.line(1);
        const qint64 f = qint64(std::llround(shown.left(9).toDouble() * 10000));
        EXPECT_EQ(f, c.expectedStop) << shown.constData();
        EXPECT_EQ(shown.mid(10).trimmed(), QByteArray(c.mode)) << shown.constData();
    }
    // With nothing on the air the sweep walks the range on its step.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScannerSimulator sim(Model::BC796D);
        sim.module<SimSearch>()->setBank(0, c.range);
        sim.module<PanelSimModule>()->setActivity({});
        Clocked d(sim);
        d.ask("KEY09", 1);
        for (double t = 1.3; t < 4; t += 0.37) {
            d.ask("MD", t);
            const qint64 f = qint64(std::llround(d.line(1).left(9).toDouble() * 10000));
            EXPECT_GE(f, c.low);
            EXPECT_LE(f, c.high);
            EXPECT_EQ((f - c.low) % c.step, 0) << f;
        }
    }
}

TEST(DemoScanner, KeypadDigitsShowAndManualGoesToTheChannel)
{
    ScannerSimulator sim(Model::BC796D);
    SimChannel five;
    five.frequency = 1544300;
    five.tag = "Five";
    sim.setChannel(5, five);
    sim.module<PanelSimModule>()->setActivity({});
    Clocked d(sim);
    EXPECT_EQ(d.ask("KEY02 5", 1), "OK");
    EXPECT_EQ(d.line(3).trimmed(), QByteArray("ENTER 5"));
    EXPECT_EQ(d.ask("KEY07", 2), "OK"); // MANUAL
    EXPECT_EQ(d.ask("MD", 3), "MD01");
    EXPECT_TRUE(d.line(0).contains("0005")) << d.line(0).constData();
    EXPECT_TRUE(d.line(1).startsWith("0154.4300")) << d.line(1).constData();
    EXPECT_TRUE(d.line(2).startsWith("Five"));

    // Digits, a point and E tune a frequency; a second point clears a wrong entry.
    for (const char *k : {"KEY02 4", "KEY03", "KEY03", "KEY02 1", "KEY02 2", "KEY02 1", "KEY03", "KEY02 5", "KEY04"})
        EXPECT_EQ(d.ask(k, 4), "OK") << k;
    EXPECT_EQ(d.ask("MD", 5), "MD09");
    EXPECT_TRUE(d.line(1).startsWith("0121.5000")) << d.line(1).constData();
    EXPECT_TRUE(d.line(3).trimmed().isEmpty()) << d.line(3).constData();
}

} // namespace
} // namespace korvel::test
