#pragma once
// The sixteen preset fleet maps of Motorola Type 1 systems: the size codes of blocks 0..7.
// The trunk settings editor shows them, the transfer recognises them in what the scanner
// reports, and the simulator stores them.

#include <QString>
#include <array>

namespace korvel {

// Preset 1..16 at index 0..15.
const std::array<std::array<int, 8>, 16> &fleetMapPresets();
// The preset (1..16) whose blocks the eight two-digit codes ("04") are, or 0 for a custom map.
int matchFleetMapPreset(const std::array<QString, 8> &codes);

} // namespace korvel
