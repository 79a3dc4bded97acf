#pragma once
// Default data per channel: after a frequency is entered into a grid row, the enabled
// defaults are written into that row's cells (the image gets them on the next grid commit).

#include "core/memoryimage.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace korvel {

struct Settings;

// Index 0 Trunk, 1 Delay Time, 2 Beep Alert, 3 PL/DPL (never applied), 4 Lock Out,
// 5 Attenuator, 6 Record (BC785D family only).
enum DefaultDataIndex : int {
    DefTrunk = 0,
    DefDelay = 1,
    DefBeep = 2,
    DefPlDpl = 3,
    DefLockout = 4,
    DefAttenuator = 5,
    DefRecord = 6
};

// The texts the dialog's list offers for an index (list position -> text).
QStringList defaultDataChoices(int index, int family);

// Writes the enabled defaults of a model family through setCell(field, display text); the
// memory table passes a setter for one grid row.
void applyDefaultData(int family, const Settings &settings,
                      const std::function<void(Field, const QString &)> &setCell);

} // namespace korvel
