/*
 * Filters text one character at a time for the memory image's text fields. Tags and comments keep
 * printable ASCII without the double quote, bank tags also lose commas, and frequency text keeps
 * only digits, '.' and '-'.
 */
#include "textfilter.h"

namespace korvel {

QString typableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 32 && u <= 126 && u != '"')
            out += c;
    }
    return out;
}

QString bankTagText(const QString &text)
{
    return typableText(text).remove(QLatin1Char(','));
}

QString frequencyText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A comma becomes the point, so "146,52" gives "146.52"; non-ASCII digits are dropped.
        if (c == QLatin1Char(','))
            out += QLatin1Char('.');
        else if (c.isDigit() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            out += c;
    }
    return out;
}

} // namespace korvel
