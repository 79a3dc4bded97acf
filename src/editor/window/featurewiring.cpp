/*
 * Connects named actions to handlers and marks the document modified when a dialog changed the
 * memory image. It also calls each feature's wiring function in a fixed order.
 */
#include "featurewiring.h"

#include <QAction>

namespace korvel {

void MainContext::serve(const char *objectName, std::function<void()> handler)
{
    QAction *a = action(QLatin1String(objectName));
    // The action is the connection's context object, so the handler is disconnected when the
    // action is destroyed.
    QObject::connect(a, &QAction::triggered, a, [handler = std::move(handler)] { handler(); });
    claim(a);
}

namespace {

bool sameImage(const MemoryImage &a, const MemoryImage &b)
{
    // Only the members listed here take part in the comparison.
    return a.channels == b.channels && a.comments == b.comments && a.bankTags == b.bankTags &&
           a.priorityChannels == b.priorityChannels && a.scanBankActive == b.scanBankActive &&
           a.searchBankActive == b.searchBankActive && a.fipsCodes == b.fipsCodes && a.trunkType == b.trunkType &&
           a.trunkSystemSettings == b.trunkSystemSettings && a.trunkBankSettings == b.trunkBankSettings &&
           a.idEntries == b.idEntries && a.idListTags == b.idListTags && a.searchData == b.searchData;
}

} // namespace

void runImageDialog(Session &session, const std::function<void()> &dialog)
{
    // The whole image is copied before the dialog runs. The flag is only ever set here, never
    // cleared.
    const MemoryImage before = session.image;
    dialog();
    if (!sameImage(before, session.image))
        session.doc.modified = true;
}

void wireAllFeatures(MainContext &ctx)
{
    // Each wiring function registers its own actions through ctx.serve, in this order.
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
