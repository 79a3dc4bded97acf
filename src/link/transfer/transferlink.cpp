/*
 * Carries one channel transfer's exchanges over the LineTransport: awaitStep picks out the reply
 * that belongs to the current request, handleTimeout restarts the line after a time-out, and the
 * pacing methods decide whether a pause follows a reply. The fast flag, the retry count and both
 * logs live in the link, so a fall-back or a growing retry count carries over until startPacing or
 * resetRetries sets them again.
 */
#include "transferlink.h"

#include <QElapsedTimer>

namespace korvel {

int percentOf(int value, int first, int last)
{
    if (last <= first)
        return 0;
    // Integer division truncates: value 250 in 1..1000 gives 249*100/999 = 24, and values outside
    // the span are clamped to 0 or 100.
    const int p = (value - first) * 100 / (last - first);
    return p < 0 ? 0 : (p > 100 ? 100 : p);
}

TransferLink::TransferLink(LineTransport &transport, TransferData &data, JobUi &ui)
    : m_t(transport), m_data(data), m_ui(ui)
{
}

// ---------------------------------------------------------------- pacing

bool TransferLink::paceAfterReply()
{
    return m_fast ? !m_t.stopRequested() : m_t.waitDelay();
}

void TransferLink::awaitAnswerOrPause(double seconds)
{
    if (m_fast) {
        QByteArray reply;
        const LineTransport::Reply r = m_t.awaitReply(reply);
        // On the fast link a reply or STOP counts as the pause; any other result turns the fast
        // link off and the fixed pause below is still taken. The reply text is not used.
        if (r == LineTransport::Reply::Ok || r == LineTransport::Reply::Stopped)
            return;
        fallBackToNormalPacing();
    }
    m_t.waitSeconds(seconds);
}

void TransferLink::fallBackToNormalPacing()
{
    if (!m_fast)
        return;
    m_fast = false;
    m_data.report.addNote(QStringLiteral("Fast transfer: a reply did not come in time; the rest of the transfer "
                                         "went at the normal pace."));
}

// ---------------------------------------------------------------- replies

Exchange TransferLink::awaitStep(QByteArray &reply, const Step &step, int n)
{
    QElapsedTimer clock;
    clock.start();
    // The deadline runs from the request, not from the last line: each wait gets only the time
    // left, so discarded lines never lengthen it.
    const int timeoutMs = m_t.responseTimeoutMs();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return Exchange::Timeout;
        QByteArray text;
        switch (m_t.awaitReply(text, int(left))) {
        case LineTransport::Reply::Ok:
            break;
        case LineTransport::Reply::NoReply:
            return Exchange::Timeout;
        case LineTransport::Reply::LineTimeout:
            m_ui.message(QStringLiteral("CRLF timeout _ check baudrate / comport settings."));
            return Exchange::LineTimeout;
        case LineTransport::Reply::Stopped:
            return Exchange::Stopped;
        }
        bool found = false;
        for (const QByteArray &line : cmd::replyLines(text)) {
            if (cmd::replyBelongs(line, step.kind, n)) {
                // When several lines of one read belong to the step, the last one is kept, with a
                // carriage return appended.
                reply = line + '\r';
                found = true;
            } else {
                // Stray lines go to the read log while it is open, otherwise to the send log,
                // tagged with the step's number.
                log(m_readLog.isOpen() ? m_readLog : m_sendLog,
                    QStringLiteral("%1;discarded;%2").arg(step.replyState).arg(QString::fromLatin1(line)));
            }
        }
        if (!found)
            continue;
        m_ui.diagnostic(reply.contains("ERR") && step.refusalShowsQuery ? QStringLiteral("???")
                                                                        : QString::number(step.replyState));
        return Exchange::Ok;
    }
}

Exchange TransferLink::handleTimeout()
{
    // The count is never reset here; it keeps growing until the caller calls resetRetries.
    ++m_retryCount;
    m_ui.diagnostic(QString::number(m_retryCount));
    if (m_retryCount >= 3)
        m_ui.status(QStringLiteral("Error: retrycount: %1").arg(m_retryCount));
    if (m_retryCount >= 10) {
        m_ui.message(
            QStringLiteral("Communication Timeout. Please check if scanner is switched on/connected/in "
                           "remote mode."),
            QStringLiteral("Error"));
        m_t.close();
        return Exchange::Timeout;
    }
    // The port is reopened, two empty lines go out, each followed by 0.2 s, and whatever arrived
    // meanwhile is flushed, so a late reply cannot answer the next request.
    m_t.reopen();
    m_t.send(QString());
    if (!m_t.waitSeconds(0.2))
        return Exchange::Stopped;
    m_t.send(QString());
    if (!m_t.waitSeconds(0.2))
        return Exchange::Stopped;
    m_t.flushInput();
    return Exchange::Ok;
}

// ---------------------------------------------------------------- logs and report

void TransferLink::startLog(QFile &file, const QString &path)
{
    file.setFileName(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void TransferLink::closeLogs()
{
    m_readLog.close();
    m_sendLog.close();
}

void TransferLink::log(QFile &file, const QString &line)
{
    if (file.isOpen())
        file.write(line.toLatin1() + "\r\n");
}

void TransferLink::showChannel(int n)
{
    m_ui.channelBox(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
}

void TransferLink::interrupted(Exchange s, const QString &notDone)
{
    const QString why = s == Exchange::Timeout       ? QStringLiteral("Communication Timeout")
                        : s == Exchange::LineTimeout ? QStringLiteral("CRLF timeout")
                                                     : QStringLiteral("stopped");
    // Timeout with "trunk IDs" not done gives "Communication Timeout; trunk IDs"; setInterrupted
    // keeps only the first reason.
    m_data.report.setInterrupted(notDone.isEmpty() ? why : why + QStringLiteral("; ") + notDone);
}

} // namespace korvel
