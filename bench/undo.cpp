// Memory and time of the multi-level undo history over a full memory image: 50 steps that
// each change one channel (a typical edit) and 50 steps that each rewrite every channel bank
// (a read from the scanner, a sort of every bank). Counters give the kept bytes as a ratio of
// one plain copy of the image, measured two ways: the history's own count of its blocks and
// strings (strings it shares with the live image included), and the heap growth reported by
// the allocator (less what the edited image gains by itself).

#include "core/memoryimage.h"
#include "core/undohistory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>

using namespace korvel;

namespace {

MemoryImage fullImage()
{
    MemoryImage m;
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 100; ++c) {
            m.at(b, c, Frequency) = QStringLiteral("%1.%2").arg(150 + b).arg(c * 125, 4, 10, QLatin1Char('0'));
            m.at(b, c, Tag) = QStringLiteral("Tag %1, %2").arg(b).arg(c);
            for (int f = Trunk; f < FieldCount; ++f)
                m.at(b, c, f) = QString::number(c % 2);
            m.comments[c][b] = QStringLiteral("Comment %1").arg(c);
        }
    for (int b = 0; b < 10; ++b)
        for (int e = 0; e < 100; ++e)
            for (int k = 0; k < 5; ++k)
                m.idEntries[b][e][k] = QString::number(e * 10 + k);
    return m;
}

// Bytes the allocator has handed out: the arena's blocks plus the large blocks it maps on
// their own (an image's arrays are far above the mapping threshold).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void detach(QString &v)
{
    if (!v.isNull())
        v = QString(v.constData(), v.size());
}
void detach(int &) {}
template <typename T, std::size_t N>
void detach(std::array<T, N> &values)
{
    for (T &v : values)
        detach(v);
}

// What one plain copy of the image costs on the heap: the arrays plus every string detached,
// as a deep copy without sharing would.
size_t plainCopyBytes(const MemoryImage &m)
{
    const size_t before = heapInUse();
    auto *copy = new MemoryImage(m);
    detach(copy->channels);
    detach(copy->comments);
    detach(copy->bankTags);
    detach(copy->fipsCodes);
    detach(copy->trunkType);
    detach(copy->trunkSystemSettings);
    detach(copy->trunkBankSettings);
    detach(copy->idEntries);
    detach(copy->idListTags);
    detach(copy->searchData);
    const size_t bytes = heapInUse() - before;
    delete copy;
    return bytes;
}

void changeOneChannel(MemoryImage &m, int step)
{
    m.at(step % 10, 1 + step % 100, Tag) = QStringLiteral("Step %1").arg(step);
}

void changeEveryBank(MemoryImage &m, int step)
{
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 100; ++c)
            m.at(b, c, Tag) = QStringLiteral("S%1 %2").arg(step).arg(c);
}

template <void (*Change)(MemoryImage &, int)>
void fiftySteps(benchmark::State &state)
{
    const MemoryImage start = fullImage();
    const double plain = double(plainCopyBytes(start));
    // The same changes without a history: what the edited image itself gains (its new strings
    // less the ones it let go), taken off the growth below so the history's share remains.
    double imageOwn = 0;
    {
        MemoryImage m = start;
        const size_t before = heapInUse();
        for (int i = 0; i < 50; ++i)
            Change(m, i);
        imageOwn = double(heapInUse()) - double(before);
    }
    double counted = 0;
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryImage m = start;
        state.ResumeTiming();
        const size_t before = heapInUse();
        auto *history = new UndoHistory;
        history->reset(m);
        for (int i = 0; i < 50; ++i) {
            Change(m, i);
            history->settle(m, QStringLiteral("Step"));
        }
        state.PauseTiming();
        heap = double(heapInUse()) - double(before) - imageOwn;
        counted = double(history->memoryUse());
        delete history;
        state.ResumeTiming();
    }
    state.counters["plain_copy_KiB"] = plain / 1024;
    state.counters["history_KiB"] = counted / 1024;
    state.counters["heap_growth_KiB"] = heap / 1024;
    // The history of 50 steps (51 states: the steps and the current one) as a multiple of one
    // plain copy of the image; a history of plain copies would be 51.
    state.counters["history_per_plain_copy"] = heap / plain;
}

void undoRedoFifty(benchmark::State &state)
{
    MemoryImage m = fullImage();
    UndoHistory history;
    history.reset(m);
    for (int i = 0; i < 50; ++i) {
        changeOneChannel(m, i);
        history.settle(m, QStringLiteral("Step"));
    }
    for (auto _ : state) {
        while (history.undo(m)) {
        }
        while (history.redo(m)) {
        }
    }
}

} // namespace

BENCHMARK(fiftySteps<changeOneChannel>)->Name("undo_50_steps_one_channel_each")->Unit(benchmark::kMillisecond);
BENCHMARK(fiftySteps<changeEveryBank>)->Name("undo_50_steps_every_bank_each")->Unit(benchmark::kMillisecond);
BENCHMARK(undoRedoFifty)->Name("undo_then_redo_50_steps")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
