#pragma once
// The command transport every scanner sequence shares: stop-aware waits, sending a command
// line (CR LF added), flushing the input, and collecting one reply line up to its CR with
// the response time-out and the 2 s line time-out. Runs on the thread that runs the job.

#include "core/lineclock.h"
#include "core/lineport.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace korvel {

// STOP: set from the window, read by every wait of a running job.
class StopFlag
{
public:
    void request() { m_stop.store(true); }
    void clear() { m_stop.store(false); }
    bool requested() const { return m_stop.load(); }

private:
    std::atomic<bool> m_stop{false};
};

class LineTransport
{
public:
    static constexpr int ResponseTimeoutMs = 1000; // no reply at all
    static constexpr int LineTimeoutMs = 2000;     // reply started but no CR

    LineTransport(LinePort &port, int baud, StopFlag &stop);

    LinePort &port() { return m_port; }
    // The clock every wait runs on (the real one unless a test or bench sets another; the
    // port must then run on the same clock).
    void setClock(LineClock &clock) { m_clock = &clock; }
    LineClock &clock() const { return *m_clock; }
    int baud() const { return m_baud; }
    bool stopRequested() const { return m_stop.requested(); }
    StopFlag &stopFlag() { return m_stop; }

    // Communication delay (pause between two commands of a sequence), at least 25 ms.
    void setDelayMs(int ms) { m_delayMs.store(ms < 25 ? 25 : ms); }
    int delayMs() const { return m_delayMs.load(); }
    // Whole-second pause of the current speed (delay of the speed / 1000, rounded half to
    // even): the pause after bank-name and trunk-type requests and after an empty channel.
    void setWholeSecondPause(int seconds) { m_wholeSecondPause = seconds; }
    int wholeSecondPause() const { return m_wholeSecondPause; }

    // Returns at once for 0 or less; otherwise waits at most 5 s. Returns false (early) when
    // STOP was requested.
    bool waitSeconds(double seconds);
    bool waitDelay() { return waitSeconds(delayMs() / 1000.0); }

    bool open(); // at the configured speed; false when the port cannot be opened
    void close();
    bool reopen();

    void send(const QString &command); // command + CR LF
    void sendRaw(const QByteArray &bytes);
    void flushInput();
    QByteArray readInput(); // everything received so far

    // The response time-out of the transfer steps (ResponseTimeoutMs unless set otherwise).
    void setResponseTimeoutMs(int ms) { m_responseTimeoutMs = ms; }
    int responseTimeoutMs() const { return m_responseTimeoutMs; }

    enum class Reply { Ok, NoReply, LineTimeout, Stopped };
    // Waits up to the response time-out for the first byte, then collects until the text
    // ends with CR.
    Reply awaitReply(QByteArray &reply) { return awaitReply(reply, m_responseTimeoutMs); }
    Reply awaitReply(QByteArray &reply, int timeoutMs);
    // Waits up to timeoutMs for any byte (the idle release and the poll starts).
    Reply awaitFirstByte(int timeoutMs);

    // Bytes written so far (commands with their line ends): the bench's floor uses it.
    qint64 bytesSent() const { return m_bytesSent; }
    qint64 bytesReceived() const { return m_bytesReceived; }
    // Sum of the pacing waits the sequences asked for, in ms.
    double pacingMs() const { return m_pacingMs; }

    // Called with every command sent (diagnostic logs).
    std::function<void(const QString &)> onSend;

private:
    LinePort &m_port;
    int m_baud;
    StopFlag &m_stop;
    LineClock *m_clock = &realLineClock();
    std::atomic<int> m_delayMs{100};
    int m_wholeSecondPause = 0;
    int m_responseTimeoutMs = ResponseTimeoutMs;
    qint64 m_bytesSent = 0;
    qint64 m_bytesReceived = 0;
    double m_pacingMs = 0;
};

// The whole-second pause of a speed from the three delay settings.
int wholeSecondPauseFor(int baud, int delay1, int delay2, int delay3);

} // namespace korvel
