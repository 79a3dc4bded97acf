#pragma once
// Loading a simulator's memory from a MEM file and dumping it back, through the program's own
// MEM reader and writer.

#include <QString>

namespace korvel {

class ScannerSimulator;

// Replaces the simulator's memory with the file's channels, bank tags (as bank names), trunk
// types, priority channels and scan/search banks. On failure returns false with the reader's
// message in *error and leaves the simulator unchanged.
bool loadSimulatorMemory(ScannerSimulator &simulator, const QString &path, QString *error = nullptr);

// Writes the simulator's memory as a MEM file (everything the scanner does not hold keeps the
// defaults of a fresh image).
bool dumpSimulatorMemory(const ScannerSimulator &simulator, const QString &path, QString *error = nullptr);

} // namespace korvel
