/*
 * Scans the Latin-1 text with one position that readItem and readLine share, so item reads and
 * line reads can be mixed in whatever order a layout needs. lineSafe and quotedItem clean values
 * for writing.
 */
#include "quotedlist.h"

namespace korvel {

QuotedListReader::QuotedListReader(const QByteArray &latin1Text) : m_text(latin1Text) {}

bool QuotedListReader::atLineEnd() const
{
    return m_pos < m_text.size() && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n');
}

// CR then LF is consumed as one line end; LF followed by CR counts as two.
void QuotedListReader::skipLineEnd()
{
    if (m_pos < m_text.size() && m_text[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n')
        ++m_pos;
}

// Returns false only when no text is left, so an empty line still yields one empty item. After the
// item, a comma is consumed, or else one line end. So "a,\r\n" yields "a" and then an empty item.
bool QuotedListReader::readItem(QString &item)
{
    if (atEnd())
        return false;
    const int n = m_text.size();
    while (m_pos < n && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
        ++m_pos;
    if (m_pos < n && m_text[m_pos] == '"') {
        // A quoted item ends at its closing quote or at a line end, whichever comes first. For
        // example, "a, b" x,c gives a, b; the x is dropped and the next item is c.
        const int start = ++m_pos;
        while (m_pos < n && m_text[m_pos] != '"' && m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            ++m_pos;
        item = QString::fromLatin1(m_text.constData() + start, m_pos - start);
        if (m_pos < n && m_text[m_pos] == '"')
            ++m_pos;
        // Anything between the closing quote and the delimiter is dropped.
        while (m_pos < n && m_text[m_pos] != ',' && !atLineEnd())
            ++m_pos;
    } else {
        const int start = m_pos;
        while (m_pos < n && m_text[m_pos] != ',' && !atLineEnd())
            ++m_pos;
        // Trailing spaces and tabs are trimmed only for unquoted items.
        int end = m_pos;
        while (end > start && (m_text[end - 1] == ' ' || m_text[end - 1] == '\t'))
            --end;
        item = QString::fromLatin1(m_text.constData() + start, end - start);
    }
    if (m_pos < n && m_text[m_pos] == ',')
        ++m_pos;
    else
        skipLineEnd();
    return true;
}

bool QuotedListReader::readLine(QString &line)
{
    if (atEnd())
        return false;
    const int start = m_pos;
    while (m_pos < m_text.size() && !atLineEnd())
        ++m_pos;
    line = QString::fromLatin1(m_text.constData() + start, m_pos - start);
    skipLineEnd();
    return true;
}

QString lineSafe(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

QString quotedItem(const QString &value)
{
    QString v = lineSafe(value);
    v.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Example: say "hi" becomes say 'hi' wrapped in double quotes.
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace korvel
