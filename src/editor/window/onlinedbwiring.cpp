// The online frequency database: the import browser and the FCC lookup, both non-modal.

#include "featurewiring.h"

#include "onlinedb/fcclookupdialog.h"
#include "onlinedb/importbrowserwindow.h"
#include "onlinedb/passwordstore.h"

#include "core/prompter.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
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
        presentToolWindow(state->browser, window);
    });

    ctx.serve("actFccLookup", [&session, window, state] {
        if (!state->fcc) {
            // A desktop without a browser opens nothing: the address is shown to copy.
            auto open = [&session](const QUrl &url) {
                if (!QDesktopServices::openUrl(url))
                    session.prompter->message(
                        QStringLiteral("No web browser could be opened. Copy this address into a browser:") +
                            QStringLiteral("\r\n") + url.toString(),
                        QStringLiteral("FCC Lookup"), Prompter::Icon::Information);
            };
            state->fcc = new FccLookupDialog(session.paths, open, window);
        }
        presentToolWindow(state->fcc, window);
    });
}

} // namespace korvel
