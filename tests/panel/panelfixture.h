#pragma once
// A control panel poller on an in-process simulator, both on one simulated clock: minutes of
// polling take milliseconds.

#include "panel/panelpoller.h"
#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simulatorlineport.h"

#include <QByteArrayList>
#include <QStringList>
#include <memory>

namespace korvel::test {

// A display reply built from four lines of text and attributes.
inline QByteArray lcdReply(const std::array<QByteArray, 4> &text, const std::array<QByteArray, 4> &attr = {})
{
    QByteArray r;
    for (int i = 0; i < 4; ++i) {
        r += (i ? " " : "") + QByteArray("LCD") + QByteArray::number(i + 1) + " [" +
             text[i].left(16).leftJustified(16, ' ') + "][" + attr[i].left(16).leftJustified(16, ' ') + ']';
    }
    return r + '\r';
}

inline SimChannel panelChannel(qint64 f, const char *tag, int mode = 0, int delay = 2)
{
    SimChannel c;
    c.frequency = f;
    c.tag = tag;
    c.mode = mode;
    c.step = 3;
    c.delay = delay;
    return c;
}

class PanelFixture
{
public:
    explicit PanelFixture(Model model = Model::BC785D, PanelConfig config = {})
        : sim(std::make_shared<ScannerSimulator>(model)), lineClock(clock, sim->created()),
          port(sim, QStringLiteral("test"))
    {
        config.model = model;
        config.commandDelayMs = 25;
        sim->setPacing(true);
        port.setClock(lineClock);
        poller = std::make_unique<PanelPoller>(port, config, &clock);
        poller->setManualDriving(true);
        QObject::connect(poller.get(), &PanelPoller::message, [this](const QString &m) { messages << m; });
    }

    // Puts the scanner on hold (manual mode) before the panel starts, as HOLD on the scanner.
    void hold()
    {
        sim->receive("KEY07\r", sim->created());
        sim->clearTranscript();
    }

    PanelSimModule &panelSim() { return *sim->module<PanelSimModule>(); }

    // Runs the poller's timers up to ms on the simulated clock.
    void runUntil(qint64 ms)
    {
        for (;;) {
            const qint64 next = poller->nextDueMs();
            if (next < 0 || next > ms)
                break;
            clock.setMs(std::max(next, clock.nowMs()));
            poller->process();
        }
        clock.setMs(std::max(ms, clock.nowMs()));
    }
    void runFor(qint64 ms) { runUntil(clock.nowMs() + ms); }

    QByteArrayList commands() const
    {
        QByteArrayList out;
        for (const QByteArray &c : sim->commands())
            out << c;
        return out;
    }

    ManualPanelClock clock;
    std::shared_ptr<ScannerSimulator> sim;
    ManualLineClock lineClock;
    SimulatorLinePort port;
    std::unique_ptr<PanelPoller> poller;
    QStringList messages;
};

} // namespace korvel::test
