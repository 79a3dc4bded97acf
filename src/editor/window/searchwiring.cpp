// Search > Range Editor: the search range editor, refused while the control panel runs.

#include "featurewiring.h"

#include "core/prompter.h"
#include "search/searchrangedialog.h"

namespace korvel {

void wireSearchRanges(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;
    ctx.serve("actRangeEditor", [&session, &services, window] {
        if (session.panelRunning) {
            session.prompter->message(QStringLiteral("Not possible while Virtual Control is running"));
            return;
        }
        runImageDialog(session, [&] {
            SearchRangeDialog dialog(session, &services, window);
            dialog.exec();
        });
    });
}

} // namespace korvel
