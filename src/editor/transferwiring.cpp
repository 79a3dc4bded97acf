/*
 * Hooks the transfer commands onto the main context.
 */
#include "featurewiring.h"

namespace korvel {

void wireTransferCommands(MainContext &ctx)
{
    // The context is accepted but nothing is connected here.
    Q_UNUSED(ctx);
}

} // namespace korvel
