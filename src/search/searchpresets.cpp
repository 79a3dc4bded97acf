#include "searchpresets.h"

#include "core/quotedlist.h"
#include "core/session.h"
#include "core/textfile.h"
#include "core/values.h"

namespace korvel {

bool SearchPreset::isEmpty() const
{
    return parseNumber(start) <= 0;
}

// Mode: "FM" unless the field names another; the later test wins, so "WFM" is not taken for
// "FM" and "NFM" not for "FM".
QString presetModeFromField(const QString &field)
{
    QString mode = QStringLiteral("FM");
    if (field.contains(QLatin1String("NFM")))
        mode = QStringLiteral("NFM");
    if (field.contains(QLatin1String("AM")))
        mode = QStringLiteral("AM");
    if (field.contains(QLatin1String("WFM")))
        mode = QStringLiteral("WFM");
    return mode;
}

// Step: "5" unless the field holds a known step; the later test wins, so "100" gives 100
// (not 10) and "12.5" gives 12.5 (not 25).
QString presetStepFromField(const QString &field)
{
    static const char *const tests[][2] = {{"25", "25"}, {"10", "10"},   {"2.", "12.5"},
                                           {"7.", "7.5"}, {"100", "100"}, {"50", "50"}};
    QString step = QStringLiteral("5");
    for (const auto &t : tests)
        if (field.contains(QLatin1String(t[0])))
            step = QLatin1String(t[1]);
    return step;
}

QVector<SearchPreset> parseSearchPresets(const QByteArray &text)
{
    QVector<SearchPreset> presets;
    // Lines 1 to 3 are free text. Blank lines between the records (a hand-edited file often
    // ends with a few) would read as empty fields and shift every field after them: drop them.
    QByteArray records;
    {
        QuotedListReader lines(text);
        QString line;
        for (int i = 0; i < 3; ++i)
            if (!lines.readLine(line))
                return presets;
        while (lines.readLine(line))
            if (!line.trimmed().isEmpty())
                records += line.toLatin1() + "\r\n";
    }
    QuotedListReader in(records);
    while (presets.size() < MaxSearchPresets) {
        QString f[5];
        int got = 0;
        while (got < 5 && in.readItem(f[got]))
            ++got;
        if (got == 0)
            break;
        // A last record cut short by the end of the file keeps what it has.
        SearchPreset p;
        p.start = formatFrequency44(f[0]);
        p.end = formatFrequency44(f[1]);
        p.mode = presetModeFromField(f[2]);
        p.step = presetStepFromField(f[3]);
        p.tag = f[4];
        presets << p;
        if (got < 5)
            break;
    }
    return presets;
}

QVector<SearchPreset> readSearchPresets(const AppPaths &paths)
{
    QByteArray bytes;
    if (!readFileBytes(paths.file(QStringLiteral("SEARCH.TXT")), bytes) &&
        !readFileBytes(paths.file(QStringLiteral("search.txt")), bytes))
        return {};
    return parseSearchPresets(bytes);
}

QString presetListText(const SearchPreset &preset)
{
    return preset.start + QStringLiteral(" - ") + preset.end + QStringLiteral(" - ") + preset.tag;
}

} // namespace korvel
