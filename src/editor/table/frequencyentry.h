#pragma once
// Frequency entry rules of the memory table: range limits, the 6.25 kHz raster, snapping to
// the 5 kHz raster, mode and step from the band plan, rounding to the band plan's step and the
// VHF 7.5 kHz channels. Pure logic, used by the grid and tested directly.

#include "core/values.h"

#include <QString>

namespace korvel {

struct Settings;

struct FrequencyEntry
{
    QString frequency; // canonical text (zero option applied)
    QString modeText;  // "" = leave the Mode cell alone
    QString stepText;  // "" = leave the Step cell alone
};

enum class EntrySource {
    TextBox, // the editor strip's text box: the 961..1239 MHz gap gives 960
    Cell,    // typed into the cell: the same gap gives 956
};

// plan is the entry band plan of the current bank (empty when none applies).
FrequencyEntry normaliseFrequency(const QString &typed, const Settings &settings, const BandPlan &plan,
                                  EntrySource source);

} // namespace korvel
