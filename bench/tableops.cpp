// The heaviest table operations on full banks: the duplicate search over all 1000 channels
// (every pair compared), sorting a full bank, and compacting a bank full of gaps.

#include "core/prompter.h"
#include "core/session.h"
#include "editor/editing/tableops.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

// The temporary home folder lives as long as the fixture; the constructor leaves every channel
// empty, and only benchmarks that call fill put channels in.
struct Fixture
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Session session;

    Fixture()
    {
        session.paths.home = home.path();
        session.prompter = &prompter;
        session.image.clearAllChannels();
    }
    // Every bank full; every 50th channel repeats a frequency of the first bank.
    void fill()
    {
        for (int b = 0; b < ScannerBanks; ++b)
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                // Bank 3, channel 7 gives n = 307 and frequency "0130.0875"; channels 50 and 100
                // of every bank take n = 50 and 100, the values bank 0 has there, so 20 channels
                // share two frequencies and all others differ.
                const int n = c % 50 == 0 ? c : b * 100 + c;
                session.image.at(b, c, Frequency) = QStringLiteral("0%1.%2").arg(100 + n / 10).arg(n % 10 * 125, 4, 10, QLatin1Char('0'));
                session.image.at(b, c, PlDpl) = QString::number(c % 3);
            }
    }
};

void findDuplicatesAllBanks(benchmark::State &state)
{
    Fixture f;
    f.fill();
    for (auto _ : state) {
        // Cleared each iteration, so the counter below counts only what the last search showed.
        f.prompter.shown.clear();
        TableOps(f.session).findDuplicates(0, TableOps::DuplicateScope::AllBanks);
    }
    state.counters["pairs"] = double(f.prompter.shown.size());
}
BENCHMARK(findDuplicatesAllBanks)->Unit(benchmark::kMillisecond);

void sortFullBank(benchmark::State &state)
{
    Fixture f;
    f.fill();
    GridSelection one;
    bool ascending = true;
    for (auto _ : state) {
        TableOps(f.session).sortBank(3, one, ascending);
        // The direction alternates, so no sort starts on a bank already in the order it asks for.
        ascending = !ascending;
    }
}
BENCHMARK(sortFullBank)->Unit(benchmark::kMicrosecond);

void removeEmptyLinesHalfEmpty(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled untimed before every run: odd channels get a frequency and even ones are left
        // empty, 50 of each.
        for (int c = 1; c <= ChannelsPerBank; ++c)
            f.session.image.at(0, c, Frequency) = c % 2 ? QStringLiteral("0155.0000") : QString();
        state.ResumeTiming();
        TableOps(f.session).removeEmptyLines(0);
    }
}
BENCHMARK(removeEmptyLinesHalfEmpty)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
