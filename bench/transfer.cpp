// Reading and sending all 1000 channels against the in-process simulator pacing its replies
// at 19200 baud, with the communication delay at 25 ms. Reports wall time / protocol floor,
// where the floor is the pacing waits the sequences asked for plus the bytes on the wire x 10
// / baud. A second benchmark reads a bank through the transfer dialog and reports the longest
// stall of the window's event loop.

#include "transferbench.h"

#include "core/prompter.h"
#include "core/session.h"
#include "link/windows/transferdialog.h"
#include "link/transfer/transferjob.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

constexpr int Baud = 19200;
constexpr int DelayMs = 25;


// The demo scanner's memory: a few banks of channels, the rest empty.
std::shared_ptr<ScannerSimulator> pacedScanner()
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    loadDemoMemory(*sim);
    sim->setPacing(true);
    return sim;
}

void runTransfer(benchmark::State &state, TransferMode mode)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        auto sim = pacedScanner();
        SimulatorLinePort port(sim, QStringLiteral("bench"));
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
        TransferRequest all;
        all.option = RangeOption::AllBanks;

        bench::timeTransfer(state, job, transport, mode, all, Baud);
    }
}

void BM_ReadAllChannels(benchmark::State &state)
{
    runTransfer(state, TransferMode::Read);
}
void BM_SendAllChannels(benchmark::State &state)
{
    runTransfer(state, TransferMode::Send);
}

// Reads one bank through the dialog (demo scanner, paced) while a 1 ms timer on the window's
// thread measures the longest gap between its ticks.
void BM_DialogEventLoopStall(benchmark::State &state)
{
    QTemporaryDir home;
    for (auto _ : state) {
        Session session;
        ScriptedPrompter prompter;
        session.prompter = &prompter;
        session.paths.home = home.path();
        session.settings.device = QStringLiteral("demo:BC785D");
        session.settings.baud = Baud;
        session.settings.delay1 = DelayMs;
        session.settings.flags = ModelFlags::fromModel(Model::BC785D);
        LinkMemory memory;
        TransferDialog dialog(session, TransferMode::Read, memory);

        qint64 longestNs = 0;
        QElapsedTimer gap;
        gap.start();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestNs = std::max(longestNs, gap.nsecsElapsed());
            gap.restart();
        });
        dialog.show();
        tick.start();
        while (dialog.jobRunning() || !dialog.isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        dialog.findChild<QRadioButton *>(QStringLiteral("Option3D2_1"))->setChecked(true);
        dialog.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(2);
        gap.restart();
        longestNs = 0;
        dialog.findChild<QPushButton *>(QStringLiteral("command1"))->click();
        while (dialog.isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        tick.stop();
        state.counters["longest_stall_ms"] = longestNs / 1e6;
        state.counters["channels_read_ok"] = session.image.at(2, 1, Tag) == QLatin1String("Guard") ? 1 : 0;
    }
}

} // namespace

BENCHMARK(BM_ReadAllChannels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SendAllChannels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DialogEventLoopStall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
