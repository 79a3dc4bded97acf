#pragma once
// Default data per channel: after a frequency is entered into a grid row, the enabled
// defaults are written into that row's cells (the image gets them on the next grid commit).

#include <QString>
#include <QStringList>

namespace korvel {

class MemoryTableModel;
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

// row is 0-based.
void applyDefaultData(MemoryTableModel &model, int row, const Settings &settings);

} // namespace korvel
