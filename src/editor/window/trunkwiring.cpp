#include "featurewiring.h"

#include "editor/dialogs/editmenudialog.h"

#include "trunk/idlistdialog.h"
#include "trunk/trunkconfigdialog.h"

namespace korvel {

// "&Trunk" > "&System Settings" and "&ID List": the trunk editors work on the image itself
// and open the bank copy dialog with only their own data ticked.
void wireTrunkEditors(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    // Every change the editors and the dialogs they open make (the "All" buttons, the bank
    // copy, Ok) marks the document through runImageDialog.
    ctx.serve("actSystemSettings", [&session, &services, window] {
        services.commitGrid();
        runImageDialog(session, [&] {
            TrunkConfigDialog dialog(
                session,
                [&session](QWidget *parent) {
                    EditMenuDialog::runForBankData(session, CopyMoveSwap::TrunkSettings, parent);
                },
                window);
            dialog.exec();
        });
        services.redrawBank();
    });
    ctx.serve("actIdList", [&session, &services, window] {
        services.commitGrid();
        runImageDialog(session, [&] {
            IdListDialog dialog(
                session,
                [&session](QWidget *parent) {
                    EditMenuDialog::runForBankData(session, CopyMoveSwap::TrunkIds, parent);
                },
                window);
            dialog.exec();
        });
        services.redrawBank();
    });
}

} // namespace korvel
