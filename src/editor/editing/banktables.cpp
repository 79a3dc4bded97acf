#include "banktables.h"

namespace korvel::BankTables {

// Small pure helpers for the bank tag, active bank and priority dialogs; none keeps state.
QString leftTag(const QString &tag)
{
    return tag.left(16).trimmed();
}

QString centerTag(const QString &tag)
{
    const QString t = leftTag(tag);
    if (t.isEmpty() || t.size() > 15)
        return t;
    // "ABC" has length 3, so integer division gives (16 - 3) / 2 = 6 leading spaces.
    return QString((16 - int(t.size())) / 2, QLatin1Char(' ')) + t;
}

QString storedTag(const QString &box)
{
    return box.isEmpty() ? QStringLiteral(" ") : box.left(16);
}

bool acceptsTagChar(QChar c)
{
    const ushort u = c.unicode();
    if (u == '\r' || u == '\n')
        return false;
    // Codes 0..25 pass and 26..31 are refused, as are CR and LF checked above.
    if (u < 32)
        return u <= 25; // control keys (Backspace, editing) pass
    if (u >= 127)
        return false;
    return c != QLatin1Char(',') && c != QLatin1Char('"');
}

int correctedPriority(int bank, int value)
{
    const int low = bank * 100 + 1;
    // For bank 2 the range is 201..300, so 350 or 0 becomes 201.
    if (value < low || value > bank * 100 + 100)
        return low;
    return value;
}

QString priorityText(int value)
{
    // Field width 3 padded with '0'; wider values such as 1000 are kept whole.
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

QString priorityRange(int bank)
{
    return QStringLiteral("%1-%2").arg(bank * 100 + 1).arg(bank * 100 + 100);
}

} // namespace korvel::BankTables
