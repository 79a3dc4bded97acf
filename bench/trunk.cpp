// Reading and sending the trunk settings and ID lists of ten trunked banks against the
// in-process simulator pacing its replies at 19200 baud, with the communication delay at
// 25 ms. Reports wall time / protocol floor, where the floor is the pacing waits the
// sequences asked for plus the bytes on the wire x 10 / baud.

#include "transferbench.h"

#include "core/prompter.h"
#include "link/transfer/transferjob.h"
#include "sim/scannersimulator.h"
#include "sim/simtrunk.h"
#include "sim/simulatorlineport.h"
#include "trunk/trunktransfer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

constexpr int Baud = 19200;
constexpr int DelayMs = 25;
constexpr int IdsPerBank = 30;


// Ten trunked banks of every family of type, each with IDs in its lists and list tags.
std::shared_ptr<ScannerSimulator> trunkedScanner()
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC796D);
    const int types[10] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 6};
    for (int b = 0; b < 10; ++b) {
        sim->setTrunkType(b, types[b]);
        SimTrunkBank &t = sim->module<SimTrunk>()->bank(b);
        t.plan = types[b] == 3 ? 1 : 2;
        t.statusBit = t.activityId = true;
        t.iCall = 1;
        t.delay = 3;
        t.fleet = {4, 4, 4, 4, 4, 4, 12, 12};
        for (int e = 0; e < IdsPerBank; ++e) {
            SimTrunkId &id = t.ids[(e * 7) % 100];
            id.id = QByteArray::number(1000 + e).rightJustified(6, '0');
            id.tag = "Talkgroup " + QByteArray::number(e);
            id.beep = e % 2;
        }
        for (int l = 0; l < 10; ++l)
            t.listTags[l] = "Bank " + QByteArray::number(b + 1) + " list " + QByteArray::number(l + 1);
        if (types[b] == 4 || types[b] == 5)
            for (int j = 1; j <= 3; ++j)
                sim->setBandPlan(b, j, {types[b] == 4 ? "04060000" : "01360000", "0125", "380", j});
    }
    sim->setPacing(true);
    return sim;
}

void runTransfer(benchmark::State &state, TransferMode mode)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        auto sim = trunkedScanner();
        SimulatorLinePort port(sim, QStringLiteral("bench"));
        StopFlag stop;
        LineTransport transport(port, Baud, stop);
        transport.setDelayMs(DelayMs);
        transport.open();
        TransferData data;
        data.settings.flags = ModelFlags::fromModel(Model::BC796D);
        data.settings.expert = 1;
        sim->toImage(data.image);
        for (int b = 0; b < 10; ++b)
            data.scanner.trunkType[b] = data.image.trunkType[b];
        bench::QuietUi ui;
        TransferJob job(transport, data, ui, dir.path());
        job.setDataPhases({std::make_shared<TrunkIdPhase>(), std::make_shared<TrunkSettingsPhase>()});
        TransferRequest all;
        all.option = RangeOption::AllBanks;
        all.frequencies = false;
        all.trunkIds = true;
        all.trunkBankSettings = true;

        bench::timeTransfer(state, job, transport, mode, all, Baud);
    }
}

void BM_ReadTrunkSettingsAndIds(benchmark::State &state)
{
    runTransfer(state, TransferMode::Read);
}
void BM_SendTrunkSettingsAndIds(benchmark::State &state)
{
    runTransfer(state, TransferMode::Send);
}

} // namespace

BENCHMARK(BM_ReadTrunkSettingsAndIds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SendTrunkSettingsAndIds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
