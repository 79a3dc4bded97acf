// Copy/move/swap of channels and banks, Find and Replace.

#include "editor/dialogs/editmenudialog.h"
#include "featurewiring.h"
#include "editor/dialogs/finddialog.h"
#include "editor/dialogs/replacedialog.h"

#include <QAction>

namespace korvel {

// The handlers capture session and services by reference, so both must outlive the registered
// actions.
void wireCopyMoveFind(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    auto connectOp = [&ctx](const char *name, std::function<void()> handler) { ctx.serve(name, std::move(handler)); };

    // One loop registers the channel and bank variants, which differ only in action name, dialog
    // mode and the caption refresh.
    for (bool banks : {false, true}) {
        connectOp(banks ? "actCopyMoveSwapBanks" : "actCopyMoveSwapChannels", [&session, &services, window, banks] {
            // The undo point is saved before the dialog opens, even if it is then cancelled, and
            // the bank is redrawn whether or not anything was applied.
            services.saveUndo();
            EditMenuDialog dialog(session, banks ? EditMenuDialog::Mode::Banks : EditMenuDialog::Mode::Channels,
                                  window);
            dialog.exec();
            if (dialog.appliedAny()) {
                // The change may lie in any bank, whichever bank the grid shows.
                session.doc.modified = true;
                services.markModified();
            }
            services.redrawBank();
            if (banks)
                services.refreshBankCaptions();
        });
    }

    connectOp("actFind", [&session, &services, window] {
        // The grid is committed first so the search sees uncommitted cell edits; no undo point is
        // saved.
        services.commitGrid();
        FindDialog dialog(session, window);
        // Each hit moves the table's cursor to it.
        dialog.showHit = [&services](int bank, int row) {
            if (bank != services.currentBank())
                services.setCurrentBank(bank);
            GridSelection at = services.selection();
            // The hit selects the single cell in column 1, and the row goes into the grid
            // selection as given.
            at.anchorRow = at.endRow = row;
            at.anchorColumn = at.endColumn = 1;
            services.setSelection(at);
        };
        dialog.exec();
    });

    connectOp("actReplace", [&session, &services, window] {
        services.saveUndo();
        ReplaceDialog dialog(session, window);
        dialog.exec();
        // The document counts as changed only when at least one tag was replaced.
        if (dialog.changedTags() > 0) {
            session.doc.modified = true;
            services.markModified();
        }
        services.redrawBank();
    });
}

} // namespace korvel
