#pragma once
// The line as one channel transfer uses it, shared by the transfer job's flows, the channel
// reader, the channel writer and verify: the reply that answers a step (late and garbled
// lines discarded into the log), the retry after a time-out (counted up to ten, then the
// message), the fast link's pacing, the read and send logs (rxdat.txt, txlog.txt), and how an
// interrupted transfer is named in the report.
//
//   TransferLink link(transport, data, ui);
//   link.startPacing(data.settings.fastlink == 1);
//   transport.send(cmd::modeQuery());
//   QByteArray reply;
//   Exchange e = link.awaitStep(reply, {2, cmd::ReplyKind::Mode, true}, n);
//   if (e == Exchange::Timeout && link.handleTimeout() == Exchange::Ok)
//       ...;   // the channel starts again

#include "transferdata.h"

#include "link/port/jobui.h"
#include "link/port/linetransport.h"
#include "link/protocol/scannercommands.h"

#include <QFile>

namespace korvel {

// How one request and its reply ended.
enum class Exchange { Ok, Timeout, LineTimeout, Stopped };

// value's place between first and last in percent, 0..100.
int percentOf(int value, int first, int last);

class TransferLink
{
public:
    TransferLink(LineTransport &transport, TransferData &data, JobUi &ui);

    LineTransport &transport() { return m_t; }
    TransferData &data() { return m_data; }
    JobUi &ui() { return m_ui; }

    // ---- the fast link: no communication delay after a complete reply, until a reply is late
    // Every read and send starts on the fast link when the setting asks for it.
    void startPacing(bool fast) { m_fast = fast; }
    bool fast() const { return m_fast; }
    // The pause after a complete reply: none on the fast link, else the communication delay.
    // False when STOP was pressed.
    bool paceAfterReply();
    // After a command whose reply the classic sequence never awaits: on the fast link the reply
    // itself is the pause; otherwise the fixed pause of seconds.
    void awaitAnswerOrPause(double seconds);
    // A late or lost reply: the rest of the transfer goes at the normal pace (a note in the report).
    void fallBackToNormalPacing();

    // ---- replies
    // What an awaited reply answers: the number it is shown with in the diagnostic box and
    // written with into the log, the kind of request, and whether an "ERR" shows as "???"
    // instead (a refused request or first write; the later field writes show their number).
    struct Step
    {
        int replyState;
        cmd::ReplyKind kind;
        bool refusalShowsQuery;
    };
    // Waits for the reply line that answers the request of channel n: lines that do not belong
    // to it (the late reply of an earlier request, a garbled line) are discarded, and the wait
    // goes on until the response time-out, counted from the request, as if nothing had come.
    Exchange awaitStep(QByteArray &reply, const Step &step, int n);
    // After a time-out: Ok to start the channel again (the port reopened, two empty lines
    // sent, the input flushed), Timeout at the tenth in a row (the message shown, the port
    // closed), Stopped on STOP.
    Exchange handleTimeout();
    // A channel went through (or ended for good): the count of time-outs starts again.
    void resetRetries() { m_retryCount = 0; }

    // ---- logs (a log that is not open takes nothing)
    QFile &readLog() { return m_readLog; }
    QFile &sendLog() { return m_sendLog; }
    void startLog(QFile &file, const QString &path);
    void closeLogs();
    static void log(QFile &file, const QString &line);

    // The channel box: the channel number with at least three digits.
    void showChannel(int n);
    // Names in the report why the transfer ended early, and what was not done.
    void interrupted(Exchange s, const QString &notDone);

private:
    LineTransport &m_t;
    TransferData &m_data;
    JobUi &m_ui;
    int m_retryCount = 0;
    bool m_fast = false; // the fast link is on and no reply has been late yet
    QFile m_readLog;
    QFile m_sendLog;
};

} // namespace korvel
