// The scanner menu's set-up commands: "Rs232 &Communication and Scanner Model Setup",
// "&Other Options" (general scanner parameters), "&Easy program" and "Line &Monitor...".

#include "featurewiring.h"

#include "core/prompter.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/startup.h"
#include "link/windows/comsetupdialog.h"
#include "link/windows/easyprogramdialog.h"
#include "link/windows/generalparamsdialog.h"
#include "link/windows/linemonitorwindow.h"

#include <QAction>

namespace korvel {

namespace {

const QString panelRunningText = QStringLiteral("Not possible while Virtual Control is running");

} // namespace

void wireScannerSetup(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;

    ctx.serve("actRs232CommunicationAndScannerModelSetup", [&session, &services, window] {
        if (session.panelRunning) {
            session.prompter->message(panelRunningText);
            return;
        }
        ComSetupDialog dialog(session, window);
        if (isFirstStart(session.paths))
            dialog.setIntro(firstStartIntro());
        // The chosen model is kept at once, beside com250.ini, so that korvel-cli run now
        // works with the scanner the window is set to.
        if (dialog.exec() == QDialog::Accepted)
            writeModelFlags(session.paths, session.settings.flags);
        // The model may have changed: the scanner menu's caption, and for the other family the
        // grid's columns and lists.
        services.refreshModelCaption();
        services.redrawBank();
    });

    ctx.serve("actOtherOptions", [&session, &services, window] {
        if (session.panelRunning) {
            session.prompter->message(panelRunningText);
            return;
        }
        const auto fips = session.image.fipsCodes;
        GeneralParamsDialog dialog(session, window);
        dialog.exec();
        // "Store" keeps the FIPS codes in the memory image, and so in the MEM file.
        if (session.image.fipsCodes != fips) {
            session.doc.modified = true;
            services.markModified();
        }
    });

    ctx.serve("actEasyProgram", [&session, window] {
        EasyProgramDialog dialog(session, window);
        dialog.exec();
    });

    // The line monitor watches whatever talks to the scanner, so it opens whatever else runs.
    ctx.serve("actLineMonitor", [&session, window] { LineMonitorWindow::showFor(session, window); });
}

} // namespace korvel
