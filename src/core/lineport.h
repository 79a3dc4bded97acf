#pragma once
// The one door to a scanner. Two doors exist: SerialLinePort (src/link, a QSerialPort) and
// SimulatorLinePort (src/sim, the in-process simulator, port names "demo:<model>").
// A LinePort is used from one thread at a time (the job's worker thread while a job runs).

#include <QByteArray>
#include <QString>

namespace korvel {

class LinePort
{
public:
    virtual ~LinePort() = default;

    // Opens the port at the given speed (8 data bits, no parity, 1 stop bit, no handshake).
    // On failure returns false and sets errorString(); deviceUnavailable() tells the
    // "already in use or not available" case apart.
    virtual bool open(int baud) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    virtual QString errorString() const = 0;
    virtual bool deviceUnavailable() const { return true; }

    // Writes raw bytes (the caller adds CR LF or CR).
    virtual void write(const QByteArray &bytes) = 0;
    // Everything received so far; empties the receive buffer.
    virtual QByteArray readAll() = 0;
    // Waits until at least one byte is available or the time-out passes; returns whether
    // bytes are available. A time-out of 0 just polls.
    virtual bool waitForReadyRead(int timeoutMs) = 0;
};

} // namespace korvel
