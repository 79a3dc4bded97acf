#pragma once
// Rules of the bank tag, active bank and priority channel dialogs.

#include <QChar>
#include <QString>

namespace korvel::BankTables {

// "Left": cut to 16 characters and trimmed.
QString leftTag(const QString &tag);
// "Center": cut and trimmed; a text of 1..15 characters gets floor((16 - length) / 2)
// leading spaces (the memory table's command rounds halves to even instead).
QString centerTag(const QString &tag);
// What "Ok" stores: an empty box becomes " ", everything is cut to 16 characters.
QString storedTag(const QString &box);
// Characters a bank tag box accepts from the keyboard.
bool acceptsTagChar(QChar c);

// A priority channel outside bank b's channels (b * 100 + 1 .. b * 100 + 100) becomes the
// bank's first channel.
int correctedPriority(int bank, int value);
// At least three digits: 5 -> "005".
QString priorityText(int value);
// Tooltip of bank b's box: "1-100" ... "901-1000".
QString priorityRange(int bank);

} // namespace korvel::BankTables
