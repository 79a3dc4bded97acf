/*
 * An entry point that takes the main context and does nothing with it.
 */
#include "featurewiring.h"

namespace korvel {

void wireCopyMoveFind(MainContext &ctx)
{
    Q_UNUSED(ctx);
}

} // namespace korvel
