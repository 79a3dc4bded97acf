#pragma once
// The simulated scanner's channel memory (SimMemory) as the program's memory image holds it:
// the channels of banks 0..9 with every field, the bank names as bank tags, the trunk types,
// the priority channels and the scan and search banks. Band plans and the selections are the
// scanner's alone and stay out of the image.
//
// Writing the image gives what the program would read back from the scanner under its read
// rules (the D and R markers of each model family). Reading it brings every value the scanner
// cannot hold into its range: a frequency outside 25..1300 MHz leaves the channel empty, and a
// delay, subtone, mode, step, trunk type or priority channel the model cannot hold falls back
// to its default.
//
// Usage (SimChannels does this for the simulator's MEM load and dump):
//
//   SimMemory memory;
//   memory.clear();
//   simMemoryFromImage(image, Model::BC785D, memory);
//   simMemoryToImage(memory, Model::BC785D, image);

#include "core/values.h"

namespace korvel {

class MemoryImage;
struct SimMemory;

void simMemoryToImage(const SimMemory &memory, Model model, MemoryImage &image);
void simMemoryFromImage(const MemoryImage &image, Model model, SimMemory &memory);

} // namespace korvel
