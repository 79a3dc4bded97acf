#pragma once
// The data columns of the memory table per model family, their titles, and the texts a cell
// shows for a stored code (and back). The memory table, korvel-cli "show" and the printed
// listings all take the layout from here.

#include "memoryimage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

// Data columns in table order (column 1 first). BC250D family (0): Freq, Tag, Trunk, Delay,
// Beep, PL/DPL, Lock Out, Attenuator, Mode, Step. BC785D family (1) adds Record after Delay.
QList<Field> tableColumns(int family);

// Column title of a field ("Freq. (MHz)", "Tag", "Trunk", "Record", "Delay Time",
// "Beep Alert", "PL/DPL", "Lock Out", "Attenuator", "Mode", "Step"); "" for the others.
QString columnTitle(Field field);

// Text a cell shows for the stored value: frequency and tag as stored, "Off"/"On" for the
// on/off fields, the mode, step, delay (per family) and PL/DPL texts. A value that matches
// no code is shown as it stands.
QString displayText(Field field, const QString &code, int family);

// The inverse: the code stored for a cell text. A text that matches no display value is
// returned as typed. Frequencies are returned unchanged (the grid commit formats them).
QString codeFromDisplay(Field field, const QString &text, int family);

// The cell texts of one channel in table order; a channel whose frequency reads as 0 is a
// blank row (every text empty).
QStringList channelDisplayTexts(const MemoryImage &image, int bank, int channel, int family);

} // namespace korvel
