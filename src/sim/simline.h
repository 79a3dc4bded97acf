#pragma once
// SimLine: the simulated scanner's end of the serial line. It cuts the bytes that arrive into
// command lines, keeps the replies on their way with the time each byte arrives, paces them at
// the line speed and makes them go wrong as the fault rules say. What a command means is the
// ScannerSimulator's business; SimLine only knows bytes, times and rules.
//
// Framing
// -------
// A command is the text up to a CR. LF characters in front of a command (the LF of the
// program's CR LF) are skipped, so both "CR LF" and bare "CR" terminators work. An empty line
// is no command. Every reply ends with CR (unless a fault says otherwise).
//
// Timing
// ------
// A reply becomes available at the time its command's CR arrived, plus the turnaround, plus
// any fault delay; with pacing on, its bytes leave one by one at 10 bits per byte at the line
// speed, and replies never overtake each other. Pacing applies to the commands as well: the CR
// of a command written at t arrives after all its bytes have crossed the line. takeDue()
// returns what has arrived by a given time and nextDue() tells when the next byte comes, so a
// door can wait exactly as long as a real line would without running a thread.
//
// Line speed: the door reports the speed it opened the line with. A speed the model does not
// support (38400 and 57600 exist only on the BC296D and BC796D), or one that differs from a
// fixed scanner speed set with setScannerBaud(), makes the scanner deaf: it neither answers nor
// records what it gets, as a real scanner does with garbled framing.
//
// Usage (the ScannerSimulator does this under its lock):
//
//   SimLine line(Model::BC785D);
//   for (const SimLine::Arrival &a : line.receive("SI\r\n", now))
//       if (auto instead = line.overruled(number, a.command))
//           line.send(*instead, number, a.command, a.time);
//       else
//           line.send(answer(a.command), number, a.command, a.time);
//   QByteArray bytes = line.takeDue(now + 10ms);

#include "core/values.h"

#include <QByteArray>
#include <QVector>

#include <chrono>
#include <deque>
#include <optional>

namespace korvel {

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;

// How one reply goes wrong. A rule applies to the reply of a command when the command number
// equals `nth` (1-based over every command received, 0 = any) and the command starts with
// `match` (empty = any); it is used up after `times` replies (-1 = forever). Refuse and
// Forget act before the command is carried out, the others on its reply.
struct FaultRule
{
    enum Kind {
        Drop,      // no reply at all
        Delay,     // reply comes delayMs later
        Split,     // reply comes in `pieces` pieces with delayMs pauses between them
        Garble,    // every character but the final CR is replaced by noise
        NoFinalCr, // reply without its final CR
        Refuse,    // "ERR", and the command is not carried out
        Forget,    // "OK", and the command is not carried out
    };
    Kind kind = Drop;
    int nth = 0;
    QByteArray match;
    int times = -1;
    int delayMs = 0;
    int pieces = 2;
};

class SimLine
{
public:
    explicit SimLine(Model model) : m_model(model) {}

    // A command line (without CR and LF) and the time its CR arrived.
    struct Arrival
    {
        QByteArray command;
        SimTime time;
    };

    // ---- the line
    // See ScannerSimulator::lineOpened() and lineClosed().
    int opened(int baud, std::optional<SimTime> now);
    void closed(int session, std::optional<SimTime> now);
    int baud() const { return m_lineBaud; }
    void setScannerBaud(int baud) { m_scannerBaud = baud; }
    bool speedSupported(int baud) const;

    // The commands completed by bytes that arrived at `now`, in order; none while the line
    // speed makes the scanner deaf.
    QVector<Arrival> receive(const QByteArray &bytes, SimTime now);
    QByteArray takeDue(SimTime now);
    std::optional<SimTime> nextDue() const;

    void setPacing(bool on) { m_pacing = on; }
    bool pacing() const { return m_pacing; }
    void setTurnaroundMs(int ms);

    // ---- misbehaviour
    void addFault(const FaultRule &rule) { m_faults.append(rule); }
    void clearFaults(); // the silence too
    // Replies to commands numbered above n are not sent (n < 0: every reply is sent).
    void setSilentAfter(int n) { m_silentAfter = n; }

    // "ERR" or "OK" when a Refuse or Forget rule takes command `number`: the scanner answers
    // that without carrying the command out. The rule is used once.
    std::optional<QByteArray> overruled(int number, const QByteArray &command);
    // Puts the reply (without CR) to command `number` on the line, as the other rules and the
    // silence make of it.
    void send(QByteArray reply, int number, const QByteArray &command, SimTime arrived);

private:
    struct Segment
    {
        QByteArray bytes;
        SimTime start;
        std::chrono::nanoseconds perByte{0};
        int taken = 0;
        SimTime dueOf(int index) const { return start + perByte * (index + 1); }
    };

    void enqueue(const QByteArray &bytes, SimTime ready);
    void dropOutput(std::optional<SimTime> now); // all, or what has started by now
    bool usable() const;
    std::chrono::nanoseconds byteTime() const;

    Model m_model;
    int m_session = 0;
    int m_lineBaud = 0;
    int m_scannerBaud = 0;
    QByteArray m_input;
    std::deque<Segment> m_output;
    SimTime m_lineFreeAt;  // when the last reply byte queued leaves
    SimTime m_inputFreeAt; // when the last command byte received has arrived
    bool m_pacing = false;
    int m_turnaroundMs = 0;

    QVector<FaultRule> m_faults;
    int m_silentAfter = -1;
};

} // namespace korvel
