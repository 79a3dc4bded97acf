// Sending only what changed, and the reply-paced ("fast") link, against the in-process
// simulator pacing its replies at 19200 baud, communication delay 25 ms, side by side in one
// run:
//
//   SendAll            today's full send of 1000 channels (the reference of the ratios)
//   SendTenChanged     10 channels changed out of 1000, sent as "only what changed":
//                      wall / floor of those channels with the opening, and wall / SendAll
//   SendTenChangedFast the same on the fast link
//   ReadAllFast        read of 1000 channels on the fast link: wall / (wire bytes x 10 / baud)
//   SendAllFast        send of 1000 channels on the fast link: the same ratio
//   DialogStallFast    the longest stall of the window's event loop while the transfer
//                      dialog reads a bank on the fast link
//   PollCycle*Fast     the control panel's normal (held channel) and fast (scanning) poll
//                      cycles with the option on, as cycles per second / the floor's (the
//                      bytes of every command and reply x 10 / baud plus the 25 ms poll
//                      interval per command), on a simulated clock

#include "transferbench.h"

#include "core/prompter.h"
#include "core/session.h"
#include "link/transfer/changedset.h"
#include "link/windows/transferdialog.h"
#include "link/transfer/transferjob.h"
#include "panel/panelpoller.h"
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
double g_sendAllSeconds = 0; // from SendAll, for the ratio of SendTenChanged

std::shared_ptr<ScannerSimulator> pacedScanner()
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    loadDemoMemory(*sim);
    sim->setPacing(true);
    return sim;
}

struct Rig
{
    explicit Rig(bool fast)
        : sim(pacedScanner()), port(sim, QStringLiteral("bench")), transport(port, Baud, stop),
          job(transport, data, ui, dir.path())
    {
        transport.setDelayMs(DelayMs);
        transport.open();
        data.settings.flags = ModelFlags::fromModel(Model::BC785D);
        data.settings.expert = 1;
        data.settings.fastlink = fast ? 1 : 0;
        sim->toImage(data.image);
    }
    QTemporaryDir dir;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    bench::QuietUi ui;
    TransferJob job;
};

TransferRequest allBanks()
{
    TransferRequest r;
    r.option = RangeOption::AllBanks;
    return r;
}

void BM_SendAll(benchmark::State &state)
{
    for (auto _ : state) {
        Rig rig(false);
        QElapsedTimer clock;
        clock.start();
        bench::timeTransfer(state, rig.job, rig.transport, TransferMode::Send, allBanks(), Baud);
        g_sendAllSeconds = clock.nsecsElapsed() / 1e9;
    }
}

void sendTenChanged(benchmark::State &state, bool fast)
{
    for (auto _ : state) {
        Rig rig(fast);
        auto record = std::make_unique<MemoryImage>(rig.data.image);
        for (int i = 0; i < 10; ++i) {
            const int n = 37 + i * 97; // spread over the banks
            MemoryImage &doc = rig.data.image;
            doc.at(bankOfAbsolute(n), channelOfAbsolute(n), Frequency) = QStringLiteral("0%1.1250").arg(400 + i);
            doc.at(bankOfAbsolute(n), channelOfAbsolute(n), Tag) = QStringLiteral("Changed %1").arg(i);
            doc.at(bankOfAbsolute(n), channelOfAbsolute(n), Mode) = QStringLiteral("3");
            doc.at(bankOfAbsolute(n), channelOfAbsolute(n), Field::Step) = QStringLiteral("3");
        }
        RecordKnowledge known;
        known.channels = known.bankTags = known.priorityChannels = known.activeBanks = true;
        TransferRequest r = allBanks();
        r.changes = std::make_shared<ChangedSet>(changedSince(rig.data.image, *record, known, rig.data.settings));
        if (r.changes->channels.size() != 10)
            state.SkipWithError("the changed set is not the 10 channels");
        QElapsedTimer clock;
        clock.start();
        bench::timeTransfer(state, rig.job, rig.transport, TransferMode::Send, r, Baud);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (g_sendAllSeconds > 0)
            state.counters["of_full_send"] = seconds / g_sendAllSeconds;
    }
}

void BM_SendTenChanged(benchmark::State &state)
{
    sendTenChanged(state, false);
}

// The same with the fast link on: the channels' own pacing goes, the opening's stays.
void BM_SendTenChangedFast(benchmark::State &state)
{
    sendTenChanged(state, true);
}

void runFast(benchmark::State &state, TransferMode mode)
{
    for (auto _ : state) {
        Rig rig(true);
        QElapsedTimer clock;
        clock.start();
        bench::timeTransfer(state, rig.job, rig.transport, mode, allBanks(), Baud);
        const double wallMs = clock.nsecsElapsed() / 1e6;
        const double wireMs = (rig.transport.bytesSent() + rig.transport.bytesReceived()) * 10.0 * 1000.0 / Baud;
        state.counters["of_wire"] = wallMs / wireMs;
        state.counters["fell_back"] = rig.data.report.notes().isEmpty() ? 0 : 1;
    }
}

void BM_ReadAllFast(benchmark::State &state)
{
    runFast(state, TransferMode::Read);
}
void BM_SendAllFast(benchmark::State &state)
{
    runFast(state, TransferMode::Send);
}

// Reads bank 3 through the dialog on the fast link while a 1 ms timer on the window's thread
// measures the longest gap between its ticks.
void BM_DialogStallFast(benchmark::State &state)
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
        session.settings.fastlink = 1;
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
    }
}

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
        config.fastReplies = true;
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

void BM_PollCycleNormalFast(benchmark::State &state)
{
    pollCycle(state, false);
}
void BM_PollCycleFastFast(benchmark::State &state)
{
    pollCycle(state, true);
}

} // namespace

BENCHMARK(BM_PollCycleNormalFast)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollCycleFastFast)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendAll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SendTenChanged)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SendTenChangedFast)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ReadAllFast)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SendAllFast)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DialogStallFast)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
