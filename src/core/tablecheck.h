#pragma once
// The table check (normalises the image before saving and sending) and the band-plan check.

#include "values.h"

namespace korvel {

class MemoryImage;
struct Settings;

// Banks 0..10, channels 1..100: frequency format and gaps, delay, PL/DPL, mode, step, step
// logic (option12), on/off fields, tag length, AM/WFM rule, trunk frequency ranges (option5).
void checkTable(MemoryImage &image, const Settings &settings);

// Sets mode and step of every non-empty channel in rows first..last of the bank from the band
// plan chosen in the settings (choices 1..3; 4 and 5 change nothing).
void bandplanCheck(MemoryImage &image, const Settings &settings, int bank, int firstRow = 1,
                   int lastRow = 100);
// The same over banks 0..9.
void bandplanCheckAllBanks(MemoryImage &image, const Settings &settings);

} // namespace korvel
