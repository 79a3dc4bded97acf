// File > Print... and the toolbar's print button open the print dialog.

#include "featurewiring.h"

#include "print/printdialog.h"

namespace korvel {

void wirePrinting(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    ctx.serve("actPrint", [&session, &services, window] {
        services.commitGrid();
        PrintDialog dialog(session, services.currentBank(), window);
        dialog.exec();
    });
}

} // namespace korvel
