#include "transfercommands.h"

#include "link/port/portfactory.h"
#include "transferjob.h"

#include "core/editorservices.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/tablecheck.h"
#include "core/undohistory.h"

namespace korvel {

namespace {
const QString panelRunningText = QStringLiteral("Not possible while Virtual Control is running");
}

TransferCommands::TransferCommands(Session &session, EditorServices &services, OpenDialog openDialog,
                                   std::function<bool()> save)
    : m_session(session), m_services(services), m_openDialog(std::move(openDialog)), m_save(std::move(save))
{
}

void TransferCommands::readFromScanner()
{
    Session &s = m_session;
    if (s.panelRunning) {
        s.prompter->message(panelRunningText);
        return;
    }
    if (s.doc.modified) {
        const Prompter::Button b =
            s.prompter->ask(QStringLiteral("Not Saved"), QStringLiteral("Data is not saved. Save it now?"),
                            Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Critical);
        if (b == Prompter::Cancel)
            return;
        if (b == Prompter::Yes && m_save)
            m_save();
    }
    m_services.commitGrid();
    checkTable(s.image, s.settings);
    const bool wasModified = s.doc.modified;
    const Document before = s.doc;
    const ModelFlags flagsBefore = s.settings.flags;
    const ImageSnapshot imageBefore = ImageSnapshot::take(s.image);
    s.doc.modified = false;

    const DialogResult result = m_openDialog(TransferMode::Read);

    // A read that was cancelled or failed before any channel arrived leaves the document as
    // it was: its name, modified flag, bank tags and the columns of its model family.
    if (imageBefore.matches(s.image)) {
        s.doc = before;
        s.doc.modified = wasModified;
        s.settings.flags = flagsBefore;
        m_services.refreshModelCaption();
        m_services.redrawBank();
        return;
    }
    // Only a whole-scanner read makes a new document; a single bank, a channel range, a
    // merge or a read stopped halfway changes the open file, which keeps its name.
    if (result.wholeRead) {
        s.doc.name = QStringLiteral("Untitled");
        s.doc.foreign = false;
    }
    if (s.settings.synctagsr == 1 && result.namesReadOk) {
        for (int b = 0; b < 10; ++b)
            s.image.bankTags[b] = result.bankNames[b].isEmpty() ? QStringLiteral(" ") : result.bankNames[b];
        m_services.refreshBankCaptions();
    }
    m_services.refreshModelCaption();
    s.doc.modified = true;
    m_services.redrawBank();
    m_services.showFirstFrequencyInTextBox();
}

void TransferCommands::sendToScanner()
{
    Session &s = m_session;
    if (s.panelRunning) {
        s.prompter->message(panelRunningText);
        return;
    }
    m_services.commitGrid();
    checkTable(s.image, s.settings);
    if (s.settings.option3 == 1)
        bandplanCheckAllBanks(s.image, s.settings);
    m_openDialog(TransferMode::Send);
    m_services.redrawBank();
    m_services.refreshModelCaption();
}

QString TransferCommands::directTuneCommand(int bank, int row)
{
    int n = bank * 100 + row;
    if (n == 1000)
        n = 0;
    return QStringLiteral("MA%1").arg(n, 3, 10, QLatin1Char('0'));
}

void TransferCommands::selectionChanged(int bank, int row)
{
    if (!m_directTune)
        return;
    // The port is held for this one command only; the reply is not read.
    auto port = createLinePort(m_session.settings);
    if (!port->open(m_session.settings.baud))
        return; // a port that cannot be opened takes the command nowhere
    port->write(directTuneCommand(bank, row).toLatin1() + "\r\n");
    port->close();
}

} // namespace korvel
