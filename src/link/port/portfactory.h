#pragma once
// Turns a port name into a scanner door: "demo:<model>" is the built-in demo scanner of that
// model (shared per process, so what is sent can be read back), anything else a serial device.

#include "core/lineport.h"

#include <memory>

namespace korvel {

struct Settings;

std::unique_ptr<LinePort> createLinePort(const QString &portName);
// The port the settings name (com250.ini device=, else COM n as /dev/ttyS{n-1}).
std::unique_ptr<LinePort> createLinePort(const Settings &settings);

} // namespace korvel
