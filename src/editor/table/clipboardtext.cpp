/*
 * Converts between the grid's rows of cells and clipboard text, and pulls frequency-like numbers
 * out of free text for pasting.
 */
#include "clipboardtext.h"

#include "core/memoryimage.h"
#include "core/values.h"

namespace korvel {

QString joinClipText(const QList<QStringList> &rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &r : rows)
        lines << r.join(QLatin1Char('\t'));
#ifdef Q_OS_WIN
    return lines.join(QStringLiteral("\r\n"));
#else
    return lines.join(QLatin1Char('\n'));
#endif
}

QList<QStringList> splitClipText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Tab and line ends are below 126 and survive, while any non-ASCII character is dropped
        // rather than replaced.
        if (c.unicode() > 126)
            continue;
        clean += c;
    }
    // CR LF is collapsed first; converting lone CRs first would turn each CR LF into two line
    // ends.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing line end is removed, so "a\n\n" still gives two rows, the second holding
    // one empty cell.
    if (clean.endsWith(QLatin1Char('\n')))
        clean.chop(1);
    QList<QStringList> rows;
    // Empty text gives no rows rather than one row with a single empty cell.
    if (clean.isEmpty())
        return rows;
    for (const QString &line : clean.split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}

QStringList harvestFrequencies(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        // Control codes, codes 33 through 45 and '/' become spaces; codes 58 and above vanish. For
        // example, "146.52 MHz" leaves only the piece "146.52".
        if ((c >= 1 && c <= 31) || (c >= 33 && c <= 45) || c == '/')
            clean += QLatin1Char(' ');
        else if (c >= 58)
            continue;
        else
            clean += ch;
    }
    QStringList kept;
    QList<double> values;
    for (const QString &piece : clean.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Pieces without a dot, such as a bare channel number like "12", are skipped.
        if (!piece.contains(QLatin1Char('.')))
            continue;
        const double v = parseNumber(piece);
        // Duplicates are compared by parsed value, and the piece's own text is what gets kept.
        if (v <= 25 || values.contains(v))
            continue;
        values << v;
        kept << piece;
        if (kept.size() == ChannelsPerBank)
            break;
    }
    return kept;
}

} // namespace korvel
