/*
 * Wires the scanner transfer commands (read, send, compare and direct tune) to the main window's
 * actions. A single TransferWiring, parented to the main window, owns the TransferCommands and the
 * LinkMemory that lasts from one transfer dialog to the next. TransferCommands reaches the user
 * only through the two callbacks it is given: one runs a modal TransferDialog and returns what it
 * reported, the other saves the document. Compare runs on its own, and direct tune follows both
 * the tune action's toggle and the current grid cell.
 */
#include "featurewiring.h"

#include "core/documentcommands.h"
#include "link/windows/comparewindow.h"
#include "link/transfer/transfercommands.h"
#include "link/windows/transferdialog.h"
#include "search/searchtransfer.h"
#include "trunk/trunktransfer.h"

#include <QAction>
#include <QObject>
#include <QWidget>
#include <memory>

namespace korvel {

namespace {

// Lives as long as the main window: the scanner commands and what they remember between
// two transfer dialogs.
class TransferWiring : public QObject
{
public:
    // Both callbacks capture this: the first opens a transfer dialog for the mode asked, the
    // second saves the document through a DocumentCommands built on the same session and services.
    TransferWiring(MainContext &ctx)
        : QObject(ctx.window),
          commands(
              ctx.session, ctx.services, [this](TransferMode mode) { return openDialog(mode); },
              [this]() { return DocumentCommands(m_session, m_services).save(); }),
          m_session(ctx.session), m_services(ctx.services), m_window(ctx.window)
    {
    }

    // The dialog runs modally over the LinkMemory member, so what one dialog leaves there is what
    // the next one starts from. Only the names flag, the scanner's bank names and the whole-read
    // flag go back to TransferCommands.
    TransferCommands::DialogResult openDialog(TransferMode mode)
    {
        TransferDialog dialog(m_session, mode, memory, dataPhases(), m_window);
        dialog.exec();
        TransferCommands::DialogResult result;
        result.namesReadOk = dialog.namesReadOk();
        result.bankNames = dialog.scannerBankNames();
        result.wholeRead = dialog.wholeRead();
        return result;
    }

    // The data phases the dialog offers after the channels (one line per subsystem).
    static DataPhases dataPhases()
    {
        // Each call builds new phase objects, offered in this order: trunk IDs, trunk settings,
        // then search data.
        DataPhases phases;
        phases.push_back(std::make_shared<TrunkIdPhase>());
        phases.push_back(std::make_shared<TrunkSettingsPhase>());
        phases.push_back(std::make_shared<SearchDataPhase>());
        return phases;
    }

    TransferCommands commands;
    // Outlives every TransferDialog, because each openDialog passes this same object.
    LinkMemory memory;

private:
    Session &m_session;
    EditorServices &m_services;
    QWidget *m_window;
};

} // namespace

void wireTransferCommands(MainContext &ctx)
{
    // Parented to the main window, so it, its commands and the connections below are deleted with
    // it.
    auto *wiring = new TransferWiring(ctx);
    QAction *read = ctx.action(QStringLiteral("actReadDataFromScanner"));
    QAction *send = ctx.action(QStringLiteral("actSendDataToScanner"));
    QAction *tune = ctx.action(QStringLiteral("actDirectTune"));
    // The three actions are claimed and connected here by hand, not through serve.
    for (QAction *a : {read, send, tune})
        ctx.claim(a);
    QObject::connect(read, &QAction::triggered, wiring, [wiring] { wiring->commands.readFromScanner(); });
    QObject::connect(send, &QAction::triggered, wiring, [wiring] { wiring->commands.sendToScanner(); });
    // Checkable, so toggled carries the on/off state that setDirectTune needs.
    tune->setCheckable(true);
    Session *session = &ctx.session;
    EditorServices *services = &ctx.services;
    QWidget *window = ctx.window;
    ctx.serve("actCompareWithScanner", [session, services, window] {
        CompareWindow compare(*session, *services, window);
        compare.exec();
    });
    QObject::connect(tune, &QAction::toggled, wiring,
                     [wiring](bool on) { wiring->commands.setDirectTune(on); });
    // The hook is optional; without it, direct tune never hears that the current bank or row
    // changed.
    if (ctx.onCurrentCellChanged)
        ctx.onCurrentCellChanged(
            [wiring](int bank, int row) { wiring->commands.selectionChanged(bank, row); });
}

} // namespace korvel
