#pragma once
// What may go into the text fields of the memory image, applied alike to typed keys and to
// pasted text: MEM files are 8-bit text without an escape for the double quote, and bank
// tags travel in comma-separated scanner commands.

#include <QString>

namespace korvel {

// Tags and comments: characters 32..126 without the double quote.
QString typableText(const QString &text);
// Bank tags: the same without the comma.
QString bankTagText(const QString &text);
// Frequency text boxes: digits, "." and "-"; a comma counts as the decimal point.
QString frequencyText(const QString &text);

} // namespace korvel
