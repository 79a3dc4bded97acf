#include "settings.h"

namespace korvel {

QString Settings::portName() const
{
    if (!device.trimmed().isEmpty())
        return device.trimmed();
    // COM n is /dev/ttyS{n-1} on Linux; other systems name their ports the same way here.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

} // namespace korvel
