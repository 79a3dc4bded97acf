#pragma once
// What the transfer benchmarks share: a job UI that answers every question, and one timed run
// of a transfer job reported as wall time / protocol floor, where the floor is the pacing
// waits the sequences asked for plus the bytes on the wire x 10 / baud.

#include "core/prompter.h"
#include "link/transfer/transferjob.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace korvel::bench {

class QuietUi : public JobUi
{
public:
    Prompter::Button ask(const QString &, const QString &, Prompter::Buttons buttons, Prompter::Icon) override
    {
        return (buttons & Prompter::Yes) ? Prompter::Yes : Prompter::Ok;
    }
};

inline void timeTransfer(benchmark::State &state, TransferJob &job, const LineTransport &transport, TransferMode mode,
                         const TransferRequest &request, int baud)
{
    QElapsedTimer clock;
    clock.start();
    const Outcome o = mode == TransferMode::Read ? job.read(request) : job.send(request);
    const double wallMs = clock.nsecsElapsed() / 1e6;
    if (o != Outcome::Done)
        state.SkipWithError("transfer did not finish");
    const double wireMs = (transport.bytesSent() + transport.bytesReceived()) * 10.0 * 1000.0 / baud;
    const double floorMs = transport.pacingMs() + wireMs;
    state.counters["wall_s"] = wallMs / 1000.0;
    state.counters["floor_s"] = floorMs / 1000.0;
    state.counters["pacing_s"] = transport.pacingMs() / 1000.0;
    state.counters["wire_s"] = wireMs / 1000.0;
    state.counters["ratio"] = wallMs / floorMs;
}

} // namespace korvel::bench
