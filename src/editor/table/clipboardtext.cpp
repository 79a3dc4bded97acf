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
        if (c.unicode() > 126)
            continue;
        clean += c;
    }
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (clean.endsWith(QLatin1Char('\n')))
        clean.chop(1);
    QList<QStringList> rows;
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
        if (!piece.contains(QLatin1Char('.')))
            continue;
        const double v = parseNumber(piece);
        if (v <= 25 || values.contains(v))
            continue;
        values << v;
        kept << piece;
        if (kept.size() == ChannelsPerBank)
            break;
    }
    return kept;
}

BankEmptyStatus bankEmptyStatus(const MemoryImage &image)
{
    auto bankHasData = [&image](int bank) {
        for (int c = 1; c <= ChannelsPerBank; ++c)
            if (!image.isEmptyChannel(bank, c))
                return true;
        return false;
    };
    BankEmptyStatus s;
    s.strip = QStringLiteral("----------------------");
    s.messageLines << QStringLiteral("Bank Empty Status:") << QString();
    for (int b = 0; b <= DummyBank; ++b) {
        const bool data = bankHasData(b);
        if (b <= 8) {
            if (data)
                s.strip[2 * b] = QLatin1Char('1' + b);
            else
                s.messageLines << QStringLiteral("Bank %1: Empty").arg(b + 1);
        } else if (b == 9) {
            if (data)
                s.strip.replace(18, 2, QStringLiteral("10"));
            else
                s.messageLines << QStringLiteral("Bank 10: Empty");
        } else {
            if (data)
                s.strip[21] = QLatin1Char('D');
            else
                s.messageLines << QStringLiteral("Bank Dummy: Empty");
        }
    }
    return s;
}

} // namespace korvel
