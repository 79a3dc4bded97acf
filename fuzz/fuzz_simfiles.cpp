// The simulator's own input files, which users hand to the tool too. An input whose first
// byte is even is an activity file: what the reader accepts must be a timeline the simulator
// can play (finite times, a positive duration, a frequency on the air), and a demo scanner
// playing it for a simulated minute must keep its display and status in shape. An odd first
// byte makes the rest a MEM file for --load (spliced into a valid one, memsplice.h): what the simulator takes in lies in the ranges
// the scanner holds, and dumping and loading it again gives the same memory.

#include "memsplice.h"

#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simulatorfiles.h"
#include "sim/simulatorlineport.h"

#include <QFile>

#include <chrono>
#include <cmath>

using namespace korvel;

namespace {

void checkChannel(const SimChannel &c, int family)
{
    FUZZ_REQUIRE(c.frequency >= 0 && c.frequency <= 13000000);
    FUZZ_REQUIRE(c.delay >= 0 && c.delay <= 7);
    FUZZ_REQUIRE(family == 1 || c.delay == 0 || c.delay == 2);
    FUZZ_REQUIRE(c.mode >= 0 && c.mode <= 3);
    FUZZ_REQUIRE(c.step >= 0 && c.step <= 9);
    FUZZ_REQUIRE(c.tag.size() <= 16);
    FUZZ_REQUIRE((c.plDpl >= 0 && c.plDpl <= 142) || (c.plDpl >= 150 && c.plDpl <= 291));
}

void playActivity(const QByteArray &text, Model model)
{
    QVector<SimTransmission> list;
    QString error;
    if (!parseActivity(text, &list, &error)) {
        FUZZ_REQUIRE(error.startsWith(QLatin1String("line ")));
        return;
    }
    for (const SimTransmission &t : list) {
        FUZZ_REQUIRE(std::isfinite(t.startS) && t.startS >= 0);
        FUZZ_REQUIRE(std::isfinite(t.durationS) && t.durationS > 0);
        FUZZ_REQUIRE(t.frequency > 0);
        FUZZ_REQUIRE(t.tone == SimTransmission::None || !t.toneText.isEmpty());
    }
    ScannerSimulator sim(model);
    loadDemoMemory(sim);
    PanelSimModule *panel = sim.module<PanelSimModule>();
    FUZZ_REQUIRE(panel != nullptr);
    panel->setActivity(list, text.size() % 2 ? 60 : 0);
    const SimTime start = sim.created();
    for (int s = 0; s <= 60; ++s) {
        const SimTime at = start + std::chrono::seconds(s);
        sim.advanceTo(at);
        const SimDisplay d = sim.display();
        for (const QByteArray &line : d.text)
            FUZZ_REQUIRE(line.size() == 16);
        for (const char *poll : {"SG\r", "SQ\r", "MD\r", "LCD\r"})
            sim.receive(poll, at);
        const QByteArray replies = sim.takeDue(at + std::chrono::seconds(1));
        FUZZ_REQUIRE(replies.isEmpty() || replies.endsWith('\r'));
    }
}

void loadMemory(const uint8_t *data, size_t size, Model model)
{
    const QByteArray mem = fuzz::spliceIntoMemFile(data, size);
    const QString in = fuzz::writeInput(QStringLiteral("load.mem"), reinterpret_cast<const uint8_t *>(mem.constData()),
                                        size_t(mem.size()));
    ScannerSimulator sim(model);
    QString error;
    if (!loadSimulatorMemory(sim, in, &error)) {
        FUZZ_REQUIRE(!error.isEmpty());
        return;
    }
    const int family = sim.family();
    for (int n = 1; n <= 1000; ++n)
        checkChannel(sim.channel(n), family);
    for (int b = 0; b < 10; ++b) {
        FUZZ_REQUIRE(sim.bankName(b).size() <= 16);
        const int p = sim.priorityChannel(b);
        FUZZ_REQUIRE(p >= 1 && p <= 1000);
    }
    const QString first = fuzz::scratch().filePath(QStringLiteral("dump1.mem"));
    const QString second = fuzz::scratch().filePath(QStringLiteral("dump2.mem"));
    FUZZ_REQUIRE(dumpSimulatorMemory(sim, first, &error));
    ScannerSimulator again(model);
    FUZZ_REQUIRE(loadSimulatorMemory(again, first, &error));
    FUZZ_REQUIRE(dumpSimulatorMemory(again, second, &error));
    FUZZ_REQUIRE(fuzz::readFile(first) == fuzz::readFile(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Model model = Model((data[0] >> 1) % 5);
    if (data[0] % 2 == 0)
        playActivity(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)), model);
    else
        loadMemory(data + 1, size - 1, model);
    return 0;
}
