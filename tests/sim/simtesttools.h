#pragma once
// Small helpers for driving a ScannerSimulator on a made-up clock.

#include "sim/scannersimulator.h"

#include <QByteArray>

namespace korvel::test {

// A clock that only moves when told; every exchange happens a second after the previous one so
// replies never wait for each other.
class SimDriver
{
public:
    explicit SimDriver(ScannerSimulator &sim) : m_sim(sim) {}

    SimTime now() const { return m_now; }
    void advance(std::chrono::nanoseconds d) { m_now += d; }

    // Sends cmd + CR LF and returns everything that arrives within the next second.
    QByteArray ask(const QByteArray &cmd)
    {
        m_now += std::chrono::seconds(1);
        m_sim.receive(cmd + "\r\n", m_now);
        return m_sim.takeDue(m_now + std::chrono::seconds(1));
    }

    void send(const QByteArray &bytes) { m_sim.receive(bytes, m_now); }
    QByteArray takeAt(std::chrono::nanoseconds after) { return m_sim.takeDue(m_now + after); }

private:
    ScannerSimulator &m_sim;
    SimTime m_now = SimTime{} + std::chrono::hours(1);
};

} // namespace korvel::test
