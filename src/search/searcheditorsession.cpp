/*
 * Runs the search range editor's exchanges with a scanner over a line transport. open() puts the
 * scanner and port in a known state. read() and send() each clear the stop flag, detect the model
 * and then hand the rows to a SearchTransfer. A successful detection replaces the stored model
 * flags, so the flags given to the constructor serve only until then. The JobUi is set busy at
 * detection and set idle after a transfer, on refusal or when no scanner answers.
 */
#include "searcheditorsession.h"

#include "searchtransfer.h"

#include "link/port/jobui.h"
#include "link/port/linetransport.h"
#include "link/protocol/scannercommands.h"

namespace korvel {

SearchEditorSession::SearchEditorSession(LineTransport &transport, JobUi &ui, const ModelFlags &flags)
    : m_t(transport), m_ui(ui), m_flags(flags)
{
}

QString SearchEditorSession::noScannerReadMessage()
{
    return QStringLiteral("No BC250/296/785/796 scanner detected at comport. Check baudrate/comport/ scanner is in "
                          "remote mode");
}

QString SearchEditorSession::noScannerSendMessage()
{
    return QStringLiteral("No scanner detected at comport. Check baudrate/comport/BC250 is in remote mode");
}

bool SearchEditorSession::open()
{
    if (!m_t.open())
        return false;
    // Stale input is dropped before the command sequence.
    m_t.flushInput();
    const QStringList steps{QStringLiteral("MA001"), cmd::leaveMenuKey(m_flags.family()), QStringLiteral("IDF"),
                            QStringLiteral("CDF"), QStringLiteral("QUF")};
    // If this first wait returns false, open() still succeeds but sends none of the steps.
    if (!m_t.waitSeconds(0.1))
        return true;
    for (const QString &c : steps) {
        m_t.send(c);
        // A false wait ends the sequence early, yet the port stays open and input is still
        // flushed.
        if (!m_t.waitSeconds(0.1))
            break;
    }
    // Drops the replies to these commands so later reads see only new answers.
    m_t.flushInput();
    return true;
}

void SearchEditorSession::close()
{
    m_t.close();
}

bool SearchEditorSession::detect(const QString &failure)
{
    m_ui.busy(true);
    m_t.flushInput();
    // The model query is sent twice, 0.3 s apart, and both answers are read together for
    // detection.
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    const cmd::ModelDetection d = cmd::detectModel(m_t.readInput(), m_flags);
    // A stop during detection returns false with the UI still busy and no message; the callers
    // report Stopped.
    if (m_t.stopRequested())
        return false;
    if (!d.detected) {
        m_ui.busy(false);
        m_ui.message(cmd::withTriedLine(failure, m_t.port().portName(), m_t.baud()), QString(),
                     Prompter::Icon::Critical);
        return false;
    }
    m_flags = d.flags;
    return true;
}

SearchEditorSession::Result SearchEditorSession::read(SearchRows &rows)
{
    m_t.stopFlag().clear();
    if (!detect(noScannerReadMessage()))
        return m_t.stopRequested() ? Result::Stopped : Result::NoScanner;
    SearchTransfer t(m_t, m_ui, m_flags, SearchTransfer::Caller::RangeEditor);
    const bool done = t.read(rows);
    m_ui.busy(false);
    // Values listed in notRead are reported even when the read finished.
    if (!t.notRead().isEmpty()) {
        // Values whose display line did not come kept what the editor showed; say which.
        QStringList lines{QStringLiteral("Not read from the scanner, kept as they were:")};
        for (const SearchTransfer::NotRead &n : t.notRead())
            lines << n.item + QStringLiteral(": ") + n.reason;
        m_ui.message(lines.join(QStringLiteral("\r\n")), QStringLiteral("Warning"), Prompter::Icon::Warning);
    }
    return done ? Result::Done : Result::Stopped;
}

SearchEditorSession::Result SearchEditorSession::send(const SearchRows &rows)
{
    m_t.stopFlag().clear();
    if (!detect(noScannerSendMessage()))
        return m_t.stopRequested() ? Result::Stopped : Result::NoScanner;
    // Checked against the detected model before anything is sent. The first row lacking a step
    // refuses the whole send.
    if (const int row = firstRowWithMissingStep(rows, m_flags.model()); row >= 0) {
        m_ui.busy(false);
        m_ui.message(missingStepMessage(row, rows[row].step, m_flags.model()), QStringLiteral("Warning"),
                     Prompter::Icon::Warning);
        return Result::Refused;
    }
    SearchTransfer t(m_t, m_ui, m_flags, SearchTransfer::Caller::RangeEditor);
    const bool done = t.send(rows);
    m_ui.busy(false);
    // A transfer that did not finish counts as Stopped.
    return done ? Result::Done : Result::Stopped;
}

} // namespace korvel
