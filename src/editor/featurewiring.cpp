#include "featurewiring.h"

namespace korvel {

void wireAllFeatures(MainContext &ctx)
{
    wireTableOperations(ctx);
    wireCopyMoveFind(ctx);
    wireEditorDialogs(ctx);
    wireTransferCommands(ctx);
}

} // namespace korvel
