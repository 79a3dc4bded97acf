/*
 * Turns the CSV Mapper grid into channel writes. mapperImportPlan reads the captions in row 0 to
 * pick the frequency column and the columns that feed other channel fields. importMapperRows then
 * takes the leading number of each row's frequency cell, lets writeFrequencies place the values in
 * range from the first channel on, and for each placed value converts that row's other cells
 * through mapperFieldCode. The converters map free text such as on/off words, mode names, tones,
 * DCS numbers, delays and steps to the codes the memory image stores; an empty result leaves the
 * field unchanged.
 */
#include "mapperimport.h"

#include "core/columns.h"

#include <QRegularExpression>
#include <cmath>

namespace korvel {

namespace {

// Pairs a caption text with the field it feeds; several captions can feed one field (the two delay
// captions, the three tone captions).
struct CaptionField
{
    const char *caption;
    Field field;
};

// The captions that feed a channel field, in the memory table's column order.
const CaptionField CaptionFields[] = {
    {"Tag/Name", Tag},
    {"Trunk On/Off", Trunk},
    {"Delay Time (Sec.)", DelayTime},
    {"Delay On/Off", DelayTime},
    {"Record On/Off", Record},
    {"Beep On/Off", Beep},
    {"CTCSS", PlDpl},
    {"DCS", PlDpl},
    {"Subtone", PlDpl},
    {"LockOut", Lockout},
    {"Attenuator On/Off", Attenuator},
    {"Mode", Mode},
    {"Step", Step},
};

// Row-0 caption that marks the frequency column; it is compared exactly, case included.
const QString FrequencyCaption = QStringLiteral("Frequency (MHz)");

// The number at the start of a frequency cell ("162.4000", "146.52 MHz"); empty when the cell
// does not start with one (a heading, a word, an empty cell).
QString leadingFrequency(const QString &cell)
{
    // Leading blanks are skipped, then digits with an optional point or comma fraction, or a
    // fraction alone: "146,52 MHz" gives "146.52", ".5" gives ".5", and "abc" gives nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d*)?|[.,]\\d+)"));
    const QRegularExpressionMatch m = number.match(cell);
    if (!m.hasMatch())
        return QString();
    QString t = m.captured(1);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// The first number anywhere in the text ("ctcss_100.0", "103.5Hz", "D023N").
bool numberIn(const QString &text, QString *digits, double *value)
{
    // Unanchored and accepting a point only, so "D023N" gives digits "023" and value 23, and
    // "ctcss_100.0" gives "100.0".
    static const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    *digits = m.captured(1);
    *value = digits->toDouble();
    return true;
}

bool isOneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word == QLatin1String(w))
            return true;
    return false;
}

QString onOffCodeOf(const QString &word)
{
    // Expects the word already lowercased and trimmed; a word in neither list gives an empty code,
    // which the import counts as left out.
    if (isOneOf(word, {"on", "1", "y", "yes", "true", "locked", "lockout", "l/o", "lo", "skip", "s"}))
        return QStringLiteral("1");
    if (isOneOf(word, {"off", "0", "n", "no", "false", "unlocked", "scan", "none", "-"}))
        return QStringLiteral("0");
    return QString();
}

QString modeCodeOf(const QString &word)
{
    // Upper-casing first lets "nfm" or "fm narrow" match; the synonyms collapse to NFM or WFM
    // before the lookup in modeTexts.
    QString w = word.toUpper();
    if (isOneOf(w, {"FMN", "NBFM", "NFM", "FM-N", "FM NARROW", "NARROW FM"}))
        w = QStringLiteral("NFM");
    else if (isOneOf(w, {"WBFM", "FMW", "BFM", "FM-W", "FM WIDE", "WIDE FM", "WFM"}))
        w = QStringLiteral("WFM");
    const int i = modeTexts().indexOf(w);
    return i < 0 ? QString() : modeCode(w);
}

QString stepCodeOf(const QString &word, Model model)
{
    const QStringList steps = stepListForModel(model);
    // Compared in lowercase because the caller lowercases every cell.
    if (word == QLatin1String("auto"))
        return stepCode(QStringLiteral("Auto"));
    QString digits;
    double kHz = 0;
    if (!numberIn(word, &digits, &kHz))
        return QString();
    // "12.5 kHz" gives 12.5, which must lie within 0.001 of one of the model's steps; "Auto" is
    // passed over because its text has no number.
    for (const QString &s : steps)
        if (s != QLatin1String("Auto") && std::abs(s.toDouble() - kHz) < 0.001)
            return stepCode(s);
    return QString();
}

QString toneCodeOf(const QString &word)
{
    QString digits;
    double hz = 0;
    if (!numberIn(word, &digits, &hz))
        return QString();
    const QStringList &tones = ctcssTones();
    // A cell value within 0.051 Hz of a list entry matches it, so "100" matches an entry reading
    // "100.0"; the code is the entry's 1-based index.
    for (int i = 0; i < tones.size(); ++i)
        if (std::abs(tones[i].toDouble() - hz) < 0.051)
            return QString::number(i + 1);
    return QString();
}

QString dcsCodeOf(const QString &word)
{
    QString digits;
    double v = 0;
    // Rejects a fraction and more than three digits; "23" is padded to "023" before the lookup.
    if (!numberIn(word, &digits, &v) || digits.contains(QLatin1Char('.')) || digits.size() > 3)
        return QString();
    const int i = dcsCodes().indexOf(digits.rightJustified(3, QLatin1Char('0')));
    return i < 0 ? QString() : QString::number(i + 39);
}

QString delayCodeOf(const QString &word, int family)
{
    QString text;
    if (isOneOf(word, {"none", "off", "0", "no"}))
        text = QStringLiteral("None");
    else if (isOneOf(word, {"inf", "inf.", "infinite", "hold"}))
        text = QStringLiteral("Inf.");
    else {
        // Accepts an integer with an optional ".0…" and an optional seconds unit: "5 sec" gives
        // "5", "2.0s" gives "2", and "2.5" fails; a parsed 0 becomes "None".
        static const QRegularExpression number(QStringLiteral("^(-?\\d+)(?:\\.0*)?\\s*(s|sec|sec\\.|seconds?)?$"));
        const QRegularExpressionMatch m = number.match(word);
        if (!m.hasMatch())
            return QString();
        text = QString::number(m.captured(1).toInt());
        if (text == QLatin1String("0"))
            text = QStringLiteral("None");
    }
    // The delays of the BC785D family's list; the BC250D family knows "None" and "2" alone and
    // takes any other of them as 2 seconds.
    if (!delayListForFamily(1).contains(text))
        return QString();
    return delayCode(text, family);
}

} // namespace

QStringList MapperImport::describe() const
{
    QStringList lines;
    // The frequency line comes first, then the other columns in plan order.
    if (frequencyColumn > 0)
        lines << QStringLiteral("%1: column %2 -> %3").arg(FrequencyCaption).arg(frequencyColumn).arg(columnTitle(Frequency));
    for (const MapperColumnUse &u : columns)
        lines << QStringLiteral("%1: column %2 -> %3").arg(u.caption).arg(u.column).arg(columnTitle(u.field));
    return lines;
}

MapperImport mapperImportPlan(const MapperGrid &grid, int family)
{
    MapperImport plan;
    // Column 0, and any column past MapperCaptionSlots, is never read as a caption.
    for (int c = 1; c < grid.columns() && c <= MapperCaptionSlots; ++c) {
        const QString caption = grid.cell(0, c);
        if (caption == FrequencyCaption) {
            // Only the first frequency caption counts; a later duplicate feeds nothing.
            if (plan.frequencyColumn == 0)
                plan.frequencyColumn = c;
            continue;
        }
        for (const CaptionField &cf : CaptionFields) {
            if (caption != QLatin1String(cf.caption))
                continue;
            // The table of the BC250D family has no Record column.
            if (cf.field == Record && family != 1)
                break;
            // A field already fed by an earlier column keeps that column: "CTCSS" in column 5 and
            // "DCS" in column 7 both feed PlDpl, so only column 5 is used.
            bool taken = false;
            for (const MapperColumnUse &u : plan.columns)
                taken = taken || u.field == cf.field;
            if (!taken)
                plan.columns << MapperColumnUse{c, caption, cf.field};
            break;
        }
    }
    return plan;
}

QString mapperFieldCode(Field field, const QString &caption, const QString &cell, int family, Model model)
{
    // The lowered, trimmed word is used for matching only; Tag keeps the cell's own case.
    const QString word = cell.trimmed().toLower();
    if (word.isEmpty())
        return QString();
    switch (field) {
    case Tag: {
        // As the table's Tag cell takes typing: printable ASCII without the double quote, 16 at most.
        QString tag;
        // For example, a cell reading Ch "A" 1é keeps Ch A 1, dropping the quotes and the
        // non-ASCII letter.
        for (QChar ch : cell.trimmed())
            if (ch.unicode() >= 32 && ch.unicode() <= 126 && ch != QLatin1Char('"'))
                tag += ch;
        return tag.left(16);
    }
    case Trunk:
    case Record:
    case Beep:
    case Lockout:
    case Attenuator:
        return onOffCodeOf(word);
    case DelayTime:
        // With this caption an on word means a 2-second delay and an off word means None.
        if (caption == QLatin1String("Delay On/Off")) {
            const QString on = onOffCodeOf(word);
            if (on.isEmpty())
                return QString();
            return delayCode(on == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("None"), family);
        }
        return delayCodeOf(word, family);
    case PlDpl: {
        // Checked before the caption is looked at, so "off" or "0" clears the tone in any of the
        // three tone columns.
        if (isOneOf(word, {"none", "off", "0", "no", "csq", "-", "carrier"}))
            return plDplCode(QStringLiteral("None"));
        if (caption == QLatin1String("CTCSS"))
            return toneCodeOf(word);
        if (caption == QLatin1String("DCS"))
            return dcsCodeOf(word);
        // Subtone: a tone has a point, a DCS code is three digits.
        return word.contains(QLatin1Char('.')) ? toneCodeOf(word) : dcsCodeOf(word);
    }
    case Mode:
        return modeCodeOf(word);
    case Step:
        return stepCodeOf(word, model);
    default:
        return QString();
    }
}

int mapperFrequencyRowCount(const MapperGrid &grid, const MapperImport &plan)
{
    int rows = 0;
    // Row 0 holds the captions and is skipped; this is the same test importMapperRows uses, so the
    // two counts agree.
    if (plan.frequencyColumn > 0)
        for (int r = 1; r < grid.rows(); ++r)
            rows += !leadingFrequency(grid.cell(r, plan.frequencyColumn)).isEmpty();
    return rows;
}

QString MapperImportCount::message() const
{
    QString text = frequencies.message();
    // Uses writeFrequencies' own text when it gives one, otherwise a plain count of the values
    // written.
    if (text.isEmpty())
        text = QStringLiteral("%1 frequencies written.").arg(frequencies.written);
    if (leftOut > 0)
        text += QStringLiteral(" Cells left as they were (no channel field takes their text): %1.").arg(leftOut);
    return text;
}

MapperImportCount importMapperRows(const MapperGrid &grid, const MapperImport &plan, MemoryImage &image, int bank,
                                   int firstChannel, int family, Model model,
                                   const std::function<void(MemoryImage &, int, int, const QString &)> &enterFrequency)
{
    MapperImportCount n;
    // Without a frequency column nothing is written and every count stays zero.
    if (plan.frequencyColumn <= 0)
        return n;
    QStringList values;
    QList<int> valueRows;
    for (int r = 1; r < grid.rows(); ++r) {
        const QString f = leadingFrequency(grid.cell(r, plan.frequencyColumn));
        if (f.isEmpty())
            continue;
        values << f;
        valueRows << r;
    }
    n.rows = int(values.size());
    // writeFrequencies writes the values in range in their order: the k-th write is the k-th
    // row whose value is in range.
    QList<int> inRange;
    for (int i = 0; i < values.size(); ++i)
        if (inScannerRange(values[i]))
            inRange << valueRows[i];
    int k = 0;
    n.frequencies = writeFrequencies(firstChannel, values, ChannelsPerBank, [&](int channel, const QString &value) {
        const int row = inRange.value(k++);
        enterFrequency(image, bank, channel, value);
        for (const MapperColumnUse &u : plan.columns) {
            const QString cell = grid.cell(row, u.column);
            // A blank cell neither counts as left out nor changes the field.
            if (cell.trimmed().isEmpty())
                continue;
            const QString code = mapperFieldCode(u.field, u.caption, cell, family, model);
            if (code.isEmpty()) {
                // Text that no converter accepts, such as "maybe" under Beep, is counted, and the
                // field keeps its old value.
                ++n.leftOut;
                continue;
            }
            image.at(bank, channel, u.field) = code;
        }
    });
    return n;
}

} // namespace korvel
