// What watching the line costs a transfer: the channel read of the transfer benchmark (two
// banks, the in-process simulator pacing its replies at 19200 baud, delay 25 ms) through the
// tapped port every program port is, once with no line monitor and once with the monitor
// window open and refreshing. Each run reports wall time / protocol floor ("ratio", as in
// bench_transfer); the cost of the monitor is ratio(monitor open) / ratio(closed) - 1.
// The job runs on a worker thread while this thread runs the window's event loop, as in the
// program.

#include "transferbench.h"

#include "core/session.h"
#include "link/windows/linemonitorwindow.h"
#include "link/port/linetap.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace korvel;

namespace {

constexpr int Baud = 19200;
constexpr int DelayMs = 25;

void BM_ReadWithLineMonitor(benchmark::State &state)
{
    const bool monitorOpen = state.range(0) != 0;
    QTemporaryDir dir;
    for (auto _ : state) {
        auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
        loadDemoMemory(*sim);
        sim->setPacing(true);
        TappedLinePort port(std::make_unique<SimulatorLinePort>(sim, QStringLiteral("bench")));
        StopFlag stop;
        LineTransport transport(port, Baud, stop);
        transport.setDelayMs(DelayMs);
        transport.open();
        TransferData data;
        data.settings.flags = ModelFlags::fromModel(Model::BC785D);
        data.settings.expert = 1;
        sim->toImage(data.image);
        bench::QuietUi ui;
        TransferJob job(transport, data, ui, dir.path());
        TransferRequest range;
        range.option = RangeOption::ChannelRange;
        range.start = QStringLiteral("1");
        range.end = QStringLiteral("200");

        Session session;
        ScriptedPrompter prompter;
        session.prompter = &prompter;
        LineRing ring;
        std::unique_ptr<LineMonitorWindow> window;
        if (monitorOpen) {
            window = std::make_unique<LineMonitorWindow>(session, ring);
            window->show();
        }
        std::atomic<bool> done{false};
        std::thread worker([&] {
            bench::timeTransfer(state, job, transport, TransferMode::Read, range, Baud);
            done = true;
        });
        while (!done)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        worker.join();
        if (window)
            window->refresh();
        state.counters["lines_seen"] = double(ring.size() + ring.dropped());
    }
}

} // namespace

BENCHMARK(BM_ReadWithLineMonitor)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
