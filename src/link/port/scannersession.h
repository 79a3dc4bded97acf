#pragma once
// A port held by one of the small scanner dialogs (easy program, bank tags, priority channels,
// general parameters) from opening to closing, with its sequences run one at a time as jobs on
// a worker thread. The port is opened and closed on that thread too, so a serial device's
// QSerialPort never crosses threads. A port that cannot be opened leaves the sequences
// sending into nothing, as the dialogs expect.

#include "jobrunner.h"
#include "linetransport.h"
#include "scannerline.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace korvel {

struct Settings;

class ScannerSession : public QObject
{
    Q_OBJECT
public:
    // The port the settings name, at the configured speed.
    explicit ScannerSession(const Settings &settings, QObject *parent = nullptr);
    ScannerSession(std::unique_ptr<LinePort> port, int baud, QObject *parent = nullptr);
    // Stops a running sequence, closes the port and waits for the worker.
    ~ScannerSession() override;

    // Runs work on the worker thread after the sequences queued before; done runs on this
    // object's thread afterwards.
    void run(std::function<void(ScannerLine &line)> work, std::function<void()> done = {});
    bool busy() const { return m_runner.busy() || m_queued > 0; }
    void waitIdle();
    // STOP for the running sequence (cleared when the next one starts).
    void stop() { m_stop.request(); }
    // Stops, closes the port; later runs send into nothing.
    void close();
    // Whether the port opened (valid once the opening job has run).
    bool portOpen() const { return m_opened; }
    QString portName() const;

Q_SIGNALS:
    void idle();

private:
    void start(std::function<void()> work, std::function<void()> done);

    std::unique_ptr<LinePort> m_port;
    StopFlag m_stop;
    LineTransport m_transport;
    TransportLine m_line;
    JobRunner m_runner;
    int m_queued = 0;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_closed{false};
};

} // namespace korvel
