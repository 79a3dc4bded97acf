/*
 * Editor dialog wiring hook; its body uses nothing from the context.
 */
#include "featurewiring.h"

namespace korvel {

void wireEditorDialogs(MainContext &ctx)
{
    Q_UNUSED(ctx);
}

} // namespace korvel
