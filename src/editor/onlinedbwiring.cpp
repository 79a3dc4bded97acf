// The online frequency database: the import browser and the FCC lookup, both non-modal.

#include "featurewiring.h"

#include "onlinedb/fcclookupdialog.h"
#include "onlinedb/importbrowserwindow.h"
#include "onlinedb/passwordstore.h"

#include <QPointer>
#include <memory>

namespace korvel {

void wireOnlineDatabase(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    // Owned by the main window's lifetime: the keychain door and the passwords kept for this
    // run when no keychain is available.
    struct State
    {
        KeychainPasswordStore keychain;
        SessionPasswords sessionPasswords;
        QPointer<ImportBrowserWindow> browser;
        QPointer<FccLookupDialog> fcc;
    };
    auto state = std::make_shared<State>();

    ctx.serve("actRadioReferenceWebservice", [&session, &services, window, state] {
        if (!state->browser)
            state->browser = new ImportBrowserWindow(session, services, state->keychain, state->sessionPasswords, {},
                                                     window);
        state->browser->show();
        state->browser->raise();
        state->browser->activateWindow();
    });

    ctx.serve("actFccLookup", [&session, window, state] {
        if (!state->fcc)
            state->fcc = new FccLookupDialog(session.paths, {}, window);
        state->fcc->show();
        state->fcc->raise();
        state->fcc->activateWindow();
    });
}

} // namespace korvel
