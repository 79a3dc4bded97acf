/*
 * Connects named main-window actions to feature handlers. serve looks an action up by its
 * objectName, runs the handler on each trigger and passes the action to claim; wireAllFeatures
 * calls each module's wiring function in turn.
 */
#include "featurewiring.h"

#include <QAction>

namespace korvel {

void MainContext::serve(const char *objectName, std::function<void()> handler)
{
    QAction *a = action(QLatin1String(objectName));
    // The handler is moved into the lambda. The action is the connection's context object, so the
    // connection ends when the action is destroyed.
    QObject::connect(a, &QAction::triggered, a, [handler = std::move(handler)] { handler(); });
    claim(a);
}

void wireAllFeatures(MainContext &ctx)
{
    wireTableOperations(ctx);
    wireCopyMoveFind(ctx);
    wireEditorDialogs(ctx);
    wireTransferCommands(ctx);
    wireSearchRanges(ctx);
    wirePrinting(ctx);
    wireScannerSetup(ctx);
    wireTrunkEditors(ctx);
    wireExchange(ctx);
    wireOnlineDatabase(ctx);
    wireVirtualControl(ctx);
}

} // namespace korvel
