/*
 * Hooks the table operation commands onto the main context.
 */
#include "featurewiring.h"

namespace korvel {

void wireTableOperations(MainContext &ctx)
{
    // The context is accepted but nothing is connected here.
    Q_UNUSED(ctx);
}

} // namespace korvel
