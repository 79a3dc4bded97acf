/*
 * Keeps the sixteen preset block-size tables in one function-local static and finds which preset,
 * if any, eight reported two-digit codes match.
 */
#include "fleetmaps.h"

namespace korvel {

const std::array<std::array<int, 8>, 16> &fleetMapPresets()
{
    // Built once on first call and returned by reference, so every caller sees the same table;
    // preset n sits at index n - 1.
    static const std::array<std::array<int, 8>, 16> presets{{
        {11, 11, 11, 11, 11, 11, 11, 11},
        {4, 4, 4, 4, 4, 4, 4, 4},
        {4, 4, 4, 4, 4, 4, 12, 12},
        {12, 12, 4, 4, 4, 4, 4, 4},
        {4, 4, 12, 12, 4, 4, 4, 4},
        {3, 10, 4, 4, 12, 12, 12, 12},
        {10, 10, 11, 4, 4, 4, 4, 4},
        {1, 1, 2, 2, 3, 3, 4, 4},
        {4, 4, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 4, 4},
        {4, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 4},
        {3, 3, 11, 4, 4, 0, 0, 0},
        {4, 3, 10, 4, 4, 4, 12, 12},
        {4, 4, 4, 11, 11, 0, 12, 12},
        {3, 10, 10, 11, 0, 0, 12, 12},
    }};
    return presets;
}

int matchFleetMapPreset(const std::array<QString, 8> &codes)
{
    const auto &presets = fleetMapPresets();
    for (int p = 0; p < 16; ++p) {
        bool same = true;
        for (int k = 0; k < 8 && same; ++k)
            same = codes[k] == QStringLiteral("%1").arg(presets[p][k], 2, 10, QLatin1Char('0'));
        // The first preset that matches all eight blocks wins, and its 1-based number is returned.
        if (same)
            return p + 1;
    }
    return 0;
}

} // namespace korvel
