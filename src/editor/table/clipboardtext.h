#pragma once
// Clipboard texts of the memory table (cells separated by Tab, rows by CR) and the frequency
// harvest of "Paste Frequencies". Pure logic.

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

// Rows joined by the platform's line end (LF; CR LF on Windows), cells by Tab.
QString joinClipText(const QList<QStringList> &rows);
// The clipboard text made ready for the grid: every character above code 126 dropped, then
// split into rows at CR LF, LF or CR (text from any program) and cells at Tab. A trailing
// line end does not start an extra row.
QList<QStringList> splitClipText(const QString &text);

// Frequencies found in free text: separators become spaces, letters and the like vanish, and
// every piece holding a "." whose value is above 25 is kept once (first occurrence), at most
// 100 of them.
QStringList harvestFrequencies(const QString &text);

} // namespace korvel
