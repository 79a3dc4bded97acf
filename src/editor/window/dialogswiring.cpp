// Easy Fill, Bank Tags, Active Banks, Priority Channels and Software Options.

#include "editor/dialogs/activebanksdialog.h"
#include "editor/dialogs/banktagsdialog.h"
#include "editor/dialogs/easyfilldialog.h"
#include "featurewiring.h"
#include "editor/table/memorytablemodel.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/prioritydialog.h"

#include <QAction>
#include <QTableView>

namespace korvel {

namespace {

// Bank-level tables and ranges over several banks change the document whichever bank the
// grid shows.
void documentChanged(Session &session, EditorServices &services)
{
    session.doc.modified = true;
    services.markModified();
}

} // namespace

void wireEditorDialogs(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    auto connectOp = [&ctx](const char *name, std::function<void()> handler) { ctx.serve(name, std::move(handler)); };

    connectOp("actEasyFill", [&session, &services, window] {
        services.saveUndo();
        const GridSelection sel = services.selection();
        // The dialog gets the selection's grid rows as they stand, without converting them to
        // 0-based rows.
        EasyFillDialog dialog(session, sel.topRow(), sel.bottomRow(), window);
        dialog.exec();
        if (dialog.appliedAny())
            documentChanged(session, services);
        services.redrawBank();
    });

    connectOp("actBankTags", [&session, &services, window] {
        services.commitGrid();
        // Change is detected by comparing a copy taken before the dialog, not by the dialog's
        // result, so tags stored before a cancel still count.
        const auto before = session.image.bankTags;
        BankTagsDialog dialog(session, window);
        dialog.exec();
        // "Update scanner now" stores the tags too, even when the dialog is then cancelled.
        if (session.image.bankTags != before) {
            documentChanged(session, services);
            services.refreshBankCaptions();
        }
    });

    connectOp("actActiveBanks", [&session, &services, window] {
        services.commitGrid();
        const auto scan = session.image.scanBankActive;
        const auto search = session.image.searchBankActive;
        ActiveBanksDialog dialog(session, window);
        // Active banks count as changed only when the dialog was accepted and either the scan list
        // or the search list differs from its copy.
        if (dialog.exec() == QDialog::Accepted
            && (scan != session.image.scanBankActive || search != session.image.searchBankActive))
            documentChanged(session, services);
    });

    connectOp("actPriorityChannels", [&session, &services, window] {
        services.commitGrid();
        // Like the bank tags, the priority channels are compared with a copy whatever way the
        // dialog was closed.
        const auto before = session.image.priorityChannels;
        PriorityDialog dialog(session, window);
        dialog.exec();
        if (session.image.priorityChannels != before)
            documentChanged(session, services);
    });

    connectOp("actSoftwareOptions", [&session, &services, window] {
        // An undo point is saved even though options may change nothing in the image.
        services.saveUndo();
        OptionsDialog dialog(session, window);
        dialog.exec();
        // The grid takes the (possibly new) text alignment.
        if (window) {
            // Every table view under the window whose model is a MemoryTableModel gets the
            // alignment setting; without a window this step is skipped, but the bank is still
            // redrawn.
            for (QTableView *view : window->findChildren<QTableView *>())
                if (auto *model = qobject_cast<MemoryTableModel *>(view->model()))
                    model->setAlignment(session.settings.align);
        }
        services.redrawBank();
    });
}

} // namespace korvel
