// The control panel's poller against the in-process simulator at 19200 baud.
//
// PollCycle: full poll cycles per second on a simulated clock (normal cycle while the scanner
// holds a channel, fast cycle while it scans), and the ratio to the protocol floor of the
// cycle: the bytes of every command and reply on the wire x 10 / baud plus the prescribed
// 25 ms poll interval per command.
// PanelWindowStall: the longest gap of the window's event loop while the panel polls the
// demo scanner in real time, and then the process's CPU use while the panel polls (no probe).

#include "core/session.h"
#include "panel/panelpoller.h"
#include "panel/panelwindow.h"
#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simulatorlineport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace korvel;

namespace {

constexpr int Baud = 19200;

int replyBytes(const QByteArray &command)
{
    // Reply lengths with their CR, as the simulator gives them on a held channel.
    if (command == "LCD")
        return 168;
    if (command == "ST")
        return 9;
    if (command == "SG")
        return 6;
    if (command == "MD" || command == "TB")
        return 5;
    if (command == "RM")
        return 7;
    return 4; // SQ, AT, IS, SB, CB
}

void pollCycle(benchmark::State &state, bool scanning)
{
    double ratio = 0, rate = 0, floorRate = 0;
    for (auto _ : state) {
        ManualPanelClock clock;
        auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
        loadDemoMemory(*sim);
        sim->setPacing(true);
        if (!scanning)
            sim->receive("KEY07\r", sim->created());
        SimulatorLinePort port(sim, QStringLiteral("bench"));
        ManualLineClock lineClock(clock, sim->created());
        port.setClock(lineClock);
        PanelConfig config;
        config.commandDelayMs = 25;
        PanelPoller poller(port, config, &clock);
        poller.setManualDriving(true);
        poller.start();
        auto runUntil = [&](qint64 ms) {
            for (qint64 next = poller.nextDueMs(); next >= 0 && next <= ms; next = poller.nextDueMs()) {
                clock.setMs(std::max(next, clock.nowMs()));
                poller.process();
            }
        };
        runUntil(3000);
        sim->clearTranscript();
        const qint64 from = clock.nowMs();
        runUntil(from + 60000);
        const QVector<TranscriptEntry> t = sim->transcript();
        // Whole cycles between the first and the last "TB".
        int first = -1, last = -1, cycles = -1;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].command == "TB") {
                if (first < 0)
                    first = i;
                last = i;
                ++cycles;
            }
        if (cycles <= 0) {
            state.SkipWithError("no full poll cycle");
            return;
        }
        const double seconds = double(t[last].elapsedMs - t[first].elapsedMs) / 1000.0;
        double floorSeconds = 0;
        for (int i = first + 1; i <= last; ++i)
            floorSeconds += double(t[i].command.size() + 1 + replyBytes(t[i].command)) * 10.0 / Baud + 0.025;
        rate = cycles / seconds;
        floorRate = cycles / floorSeconds;
        ratio = rate / floorRate;
    }
    state.counters["cycles_per_s"] = rate;
    state.counters["floor_cycles_per_s"] = floorRate;
    state.counters["ratio_to_floor"] = ratio;
}

void BM_PollCycleNormal(benchmark::State &state)
{
    pollCycle(state, false);
}
void BM_PollCycleFast(benchmark::State &state)
{
    pollCycle(state, true);
}
BENCHMARK(BM_PollCycleNormal)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollCycleFast)->Iterations(1)->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_PanelWindowStall(benchmark::State &state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench_panel";
    static char *argv[] = {arg0, nullptr};
    // Made once and left to the end of the process: destroyed among the other statics at exit,
    // it would outlive the input devices it owns.
    static QApplication *app = new QApplication(argc, argv);
    Q_UNUSED(app);
    double worst = 0, cpu = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        Session session;
        session.paths.home = home.path();
        session.paths.userConfig = home.path();
        session.settings.flags = ModelFlags::fromModel(Model::BC785D);
        session.settings.delay1 = 25;
        auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
        loadDemoMemory(*sim);
        sim->setPacing(true);
        sim->module<PanelSimModule>()->setActivity(demoActivity(), 60);
        PanelWindow window(session, std::make_unique<SimulatorLinePort>(sim, QStringLiteral("bench")));
        window.show();
        window.start();
        // The window's own event loop for a while: QEventLoop::exec sleeps between events, as
        // the program does (processEvents with a time limit would spin).
        auto runFor = [](int ms) {
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        };
        // The window's first layout and paint (about 25 ms offscreen) belong to opening it,
        // not to running it.
        runFor(500);
        // First the longest gap between the ticks of a 1 ms probe...
        QElapsedTimer gap;
        gap.start();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            worst = std::max(worst, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        probe.start();
        runFor(5000);
        probe.stop();
        // ...then the CPU the running panel uses on its own.
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(5000);
        cpu = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
        window.close();
    }
    state.counters["longest_stall_ms"] = worst;
    state.counters["cpu_percent"] = cpu * 100;
}
BENCHMARK(BM_PanelWindowStall)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
