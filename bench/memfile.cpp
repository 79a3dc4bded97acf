// MEM file writing and reading and the table check on a full memory image.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

MemoryImage fullImage()
{
    MemoryImage m;
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 100; ++c) {
            // Bank 2, channel 3 gets frequency "152.375" and tag "Tag 2, 3"; each field from Trunk
            // up to FieldCount gets "1" on odd channels and "0" on even ones.
            m.at(b, c, Frequency) = QStringLiteral("%1.%2").arg(150 + b).arg(c * 125);
            m.at(b, c, Tag) = QStringLiteral("Tag %1, %2").arg(b).arg(c);
            for (int f = Trunk; f < FieldCount; ++f)
                m.at(b, c, f) = QString::number(c % 2);
            // The comments are indexed channel first, then bank.
            m.comments[c][b] = QStringLiteral("Comment %1").arg(c);
        }
    // Five identifier values per entry and 100 entries per bank; entry 7, value 2 holds "72".
    for (int b = 0; b < 10; ++b)
        for (int e = 0; e < 100; ++e)
            for (int k = 0; k < 5; ++k)
                m.idEntries[b][e][k] = QString::number(e * 10 + k);
    return m;
}

void writeMem(benchmark::State &state)
{
    const MemoryImage m = fullImage();
    const Settings s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mem"));
    // The same image is written over the same file on every iteration, so each one times a full
    // write.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMemFile(m, s, path).ok);
}
BENCHMARK(writeMem)->Unit(benchmark::kMillisecond);

void readMem(benchmark::State &state)
{
    const Settings s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mem"));
    // The file is written once, before the timed loop, and every iteration reads it back into the
    // same image.
    writeMemFile(fullImage(), s, path);
    MemoryImage m;
    for (auto _ : state)
        benchmark::DoNotOptimize(readMemFile(m, path).status);
}
BENCHMARK(readMem)->Unit(benchmark::kMillisecond);

void tableCheck(benchmark::State &state)
{
    const MemoryImage full = fullImage();
    Settings s;
    s.option12 = 1;
    for (auto _ : state) {
        // The copy is kept out of the time, and a fresh copy per iteration keeps checkTable from
        // starting on the previous iteration's result.
        state.PauseTiming();
        MemoryImage m = full;
        state.ResumeTiming();
        checkTable(m, s);
        benchmark::DoNotOptimize(m.at(0, 1, Frequency));
    }
}
BENCHMARK(tableCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
