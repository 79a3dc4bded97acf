/*
 * Picks the line port for a port name: a name that demoModelFromPortName accepts gets a simulated
 * scanner of that model, any other name opens a serial port.
 */
#include "portfactory.h"

#include "seriallineport.h"

#include "core/settings.h"
#include "sim/simulatorlineport.h"

namespace korvel {

std::unique_ptr<LinePort> createLinePort(const QString &portName)
{
    Model model;
    if (demoModelFromPortName(portName, &model))
        return std::make_unique<SimulatorLinePort>(demoScanner(model), portName);
    return std::make_unique<SerialLinePort>(portName);
}

std::unique_ptr<LinePort> createLinePort(const Settings &settings)
{
    return createLinePort(settings.portName());
}

} // namespace korvel
