#pragma once
// SimulatorLinePort: the LinePort door to an in-process ScannerSimulator, and the built-in demo
// scanner behind the port names "demo:<model>" ("demo:BC785D", case-insensitive).
//
// Nothing runs in the background: write() hands the bytes to the simulator at the current time,
// readAll() takes what has arrived by now, and waitForReadyRead() really sleeps until the next
// reply byte is due (or the time-out passes), so delays and line-speed pacing cost real time just
// as on a serial line.

#include "core/lineclock.h"
#include "core/lineport.h"
#include "core/values.h"

#include <chrono>
#include <memory>

namespace korvel {

class ScannerSimulator;
using SimTime = std::chrono::steady_clock::time_point;

class SimulatorLinePort : public LinePort
{
public:
    SimulatorLinePort(std::shared_ptr<ScannerSimulator> simulator, QString name);
    ~SimulatorLinePort() override;

    bool open(int baud) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    QString errorString() const override;
    bool deviceUnavailable() const override;

    void write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    bool waitForReadyRead(int timeoutMs) override;

    ScannerSimulator &simulator() const { return *m_sim; }
    // The clock the door reads and sleeps on; the transport must use the same one. Every
    // write and read also moves the simulator's idle time forward, so its activity timeline runs.
    void setClock(LineClock &clock) { m_clock = &clock; }

private:
    std::shared_ptr<ScannerSimulator> m_sim;
    QString m_name;
    LineClock *m_clock = &realLineClock();
    int m_session = 0;
    bool m_open = false;
    QString m_error;
};

// The demo scanner of a model: one instance per model and process, created on first use with a
// small plausible memory, so what a user sends is there when they read it back.
std::shared_ptr<ScannerSimulator> demoScanner(Model model);

// Fills a simulator with the demo memory (a few banks of public-service and air-band channels).
void loadDemoMemory(ScannerSimulator &simulator);

bool isDemoPortName(const QString &name);
bool demoModelFromPortName(const QString &name, Model *model);

} // namespace korvel
