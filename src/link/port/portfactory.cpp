#include "portfactory.h"

#include "linetap.h"
#include "seriallineport.h"

#include "core/settings.h"
#include "sim/simulatorlineport.h"

namespace korvel {

std::unique_ptr<LinePort> createLinePort(const QString &portName)
{
    // Every port reports to the line tap, so the line monitor and a trace see whichever part of
    // the program talks.
    Model model;
    if (demoModelFromPortName(portName, &model))
        return std::make_unique<TappedLinePort>(std::make_unique<SimulatorLinePort>(demoScanner(model), portName));
    return std::make_unique<TappedLinePort>(std::make_unique<SerialLinePort>(portName));
}

std::unique_ptr<LinePort> createLinePort(const Settings &settings)
{
    return createLinePort(settings.portName());
}

} // namespace korvel
