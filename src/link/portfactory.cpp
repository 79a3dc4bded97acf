#include "portfactory.h"

#include "seriallineport.h"

#include "core/settings.h"

#if __has_include("sim/simulatorlineport.h")
#include "sim/simulatorlineport.h"
#define KORVEL_HAVE_SIM 1
#endif

namespace korvel {

std::unique_ptr<LinePort> createLinePort(const QString &portName)
{
#ifdef KORVEL_HAVE_SIM
    Model model;
    if (demoModelFromPortName(portName, &model))
        return std::make_unique<SimulatorLinePort>(demoScanner(model), portName);
#endif
    return std::make_unique<SerialLinePort>(portName);
}

std::unique_ptr<LinePort> createLinePort(const Settings &settings)
{
    return createLinePort(settings.portName());
}

} // namespace korvel
