#pragma once
// A ScannerLine straight into an in-process simulator on a simulated clock: waits move the
// clock instead of sleeping, so sequences of many seconds run in microseconds with the same
// commands and pauses.

#include "link/port/scannerline.h"
#include "sim/scannersimulator.h"

#include <QByteArrayList>
#include <chrono>

namespace korvel::test {

class SimClockLine : public ScannerLine
{
public:
    explicit SimClockLine(ScannerSimulator &sim) : m_sim(sim) {}

    void send(const QString &command) override { m_sim.receive(command.toLatin1() + "\r\n", m_now); }
    bool wait(double seconds) override
    {
        if (m_stopAfter >= 0 && m_sim.commandCount() >= m_stopAfter)
            m_stopped = true;
        if (m_stopped)
            return false;
        if (seconds > 0) {
            seconds = std::min(seconds, 5.0);
            m_now += std::chrono::nanoseconds(qint64(seconds * 1e9));
            m_waitedMs += seconds * 1000.0;
        }
        return true;
    }
    QByteArray readInput() override { return m_sim.takeDue(m_now); }
    bool stopRequested() const override { return m_stopped; }

    // STOP once the simulator has received n commands.
    void stopAfterCommands(int n) { m_stopAfter = n; }
    double waitedMs() const { return m_waitedMs; }

private:
    ScannerSimulator &m_sim;
    SimTime m_now = SimTime{} + std::chrono::hours(1);
    double m_waitedMs = 0;
    int m_stopAfter = -1;
    bool m_stopped = false;
};

inline QByteArrayList commandsOf(const ScannerSimulator &sim)
{
    QByteArrayList out;
    for (const QByteArray &c : sim.commands())
        out << c;
    return out;
}

} // namespace korvel::test
