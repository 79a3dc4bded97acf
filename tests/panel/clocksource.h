#pragma once
// A sound input for tests: samples on the panel's manual clock.

#include "panel/audiorecorder.h"
#include "panel/panelpoller.h"

namespace korvel::test {

// Samples on the panel's clock: a constant level, as many as the time since the last take.
class ClockSource : public AudioSampleSource
{
public:
    explicit ClockSource(const ManualPanelClock &clock) : m_clock(clock) {}
    bool start(int rate, int bits, QString *) override
    {
        m_rate = rate;
        m_bytes = bits / 8;
        m_start = m_clock.nowMs();
        m_given = 0;
        m_running = true;
        ++starts;
        return true;
    }
    QByteArray takeSamples() override
    {
        if (!m_running)
            return {};
        const qint64 due = (m_clock.nowMs() - m_start) * m_rate / 1000;
        const qint64 frames = due - m_given;
        m_given = due;
        return QByteArray(int(frames * m_bytes), char(0x40));
    }
    void stop() override { m_running = false; }
    bool available() const override { return present; }
    void setDevice(const QByteArray &id) override { device = id; }

    int starts = 0;
    bool present = true;
    QByteArray device;

private:
    const ManualPanelClock &m_clock;
    int m_rate = 0, m_bytes = 1;
    qint64 m_start = 0, m_given = 0;
    bool m_running = false;
};

} // namespace korvel::test
