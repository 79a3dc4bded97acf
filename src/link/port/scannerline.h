#pragma once
// The few operations the small scanner dialogs need (communication setup, general parameters,
// easy program, bank tags, priority channels): send a command, wait a fixed time, read what
// has arrived. They never wait for a reply line; the pacing is theirs.
//
// TransportLine runs them over the program's LineTransport (a serial device or the demo
// scanner). Tests drive the same sequences on a simulated clock with a line of their own.

#include "linetransport.h"

#include <QByteArray>
#include <QString>

namespace korvel {

class ScannerLine
{
public:
    virtual ~ScannerLine() = default;
    // command + CR LF; a closed port takes the command nowhere.
    virtual void send(const QString &command) = 0;
    // Waits (at most 5 s); false when STOP was requested, at once or during the wait.
    virtual bool wait(double seconds) = 0;
    // Everything received so far.
    virtual QByteArray readInput() = 0;
    virtual bool stopRequested() const = 0;

    void flush() { readInput(); }
    // Sends and waits; false when stopped.
    bool sendWait(const QString &command, double seconds)
    {
        if (stopRequested())
            return false;
        send(command);
        return wait(seconds);
    }
};

class TransportLine : public ScannerLine
{
public:
    explicit TransportLine(LineTransport &transport) : m_t(transport) {}
    void send(const QString &command) override { m_t.send(command); }
    bool wait(double seconds) override { return m_t.waitSeconds(seconds); }
    QByteArray readInput() override { return m_t.readInput(); }
    bool stopRequested() const override { return m_t.stopRequested(); }
    LineTransport &transport() { return m_t; }

private:
    LineTransport &m_t;
};

// The pause that belongs to a speed, in ms: delay3 at 4800, delay2 at 9600, delay1 above.
int speedDelayMs(int baud, int delay1, int delay2, int delay3);

} // namespace korvel
