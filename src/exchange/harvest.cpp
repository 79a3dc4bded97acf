#include "harvest.h"

#include "core/textfile.h"
#include "core/values.h"

#include <QFile>

namespace korvel {

namespace {

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case ';': case '>': case '-': case ',': case '\t': case ' ': case '\r': case '\n':
        return true;
    default:
        return false;
    }
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The whole text is one decimal number: a date or an address such as 12.05.2024 or
// 192.168.1.1 keeps a second point after trimming and is no frequency.
bool isNumberText(const QString &v)
{
    int points = 0;
    for (QChar c : v) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (!isDigit(c))
            return false;
    }
    return points == 1;
}

} // namespace

QString FrequencyHarvest::valueOfToken(const QString &token)
{
    const int point = token.indexOf(QLatin1Char('.'));
    if (point <= 0 || point >= token.size() - 1)
        return {};
    if (!isDigit(token[point - 1]) || !isDigit(token[point + 1]))
        return {};
    int before = 0;
    for (int i = 0; i < point; ++i)
        if (!isDigit(token[i]))
            ++before;
    int after = 0;
    for (int i = point + 1; i < token.size(); ++i)
        if (!isDigit(token[i]))
            ++after;
    QString v = token.mid(before, token.size() - before - after);
    return v.left(15);
}

void FrequencyHarvest::harvestText(const QString &text)
{
    if (m_values.size() > HarvestLimit)
        return;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i <= n && m_values.size() <= HarvestLimit; ++i) {
        if (i < n && !isSeparator(text[i]))
            continue;
        const QString token = text.mid(start, i - start);
        start = i + 1;
        // Only a token holding a point can give a value (the rest after the last separator
        // is a candidate too, and needs the point all the same).
        if (!token.contains(QLatin1Char('.')))
            continue;
        const QString v = valueOfToken(token);
        if (v.isEmpty() || !isNumberText(v) || parseNumber(v) <= 0 || m_values.contains(v))
            continue;
        m_values << v;
    }
}

bool FrequencyHarvest::harvestFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd() && m_values.size() <= HarvestLimit) {
        QByteArray line = f.readLine();
        harvestText(QString::fromLatin1(line));
    }
    return true;
}

void FrequencyHarvest::harvestClipboardText(const QString &text)
{
    harvestText(text.left(ClipboardHarvestChars));
}

QStringList harvestFile(const QString &path, bool *ok)
{
    FrequencyHarvest h;
    const bool read = h.harvestFile(path);
    if (ok)
        *ok = read;
    return h.values();
}

} // namespace korvel
