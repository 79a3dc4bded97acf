/*
 * Converts between the codes stored in the memory image and the texts shown to users for models,
 * on/off flags, modes, steps, delays, PL/DPL tones and search-bank settings, and parses and
 * formats numbers and frequencies. Most code-to-text pairs go through codeToListText and
 * listTextToCode, which index a fixed list by code and return unrecognised input unchanged, so
 * unknown values survive a round trip. The tables are function-local statics built on first call.
 * Band plans are parsed once from text rows, or read from a bank of the image, and searched by
 * lower edge with findBandPlanRow.
 */
#include "values.h"

#include "memoryimage.h"

#include <QMap>

namespace korvel {

namespace {

// Returns the text of the leading number. It skips spaces and tabs, keeps one optional sign, then
// takes ASCII digits and, when allowPoint is set, a single point. " -12.5kHz" gives "-12.5", and a
// second point ends the scan, so "1.2.3" gives "1.2". Text without digits gives only the sign or
// nothing, which the callers' conversions reject.
QString leadingNumberText(const QString &text, bool allowPoint)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool point = false;
    while (i < n) {
        const QChar c = text[i];
        // isDigit alone also accepts digits of other scripts; the code-point check keeps the scan
        // to ASCII 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++i;
        } else if (allowPoint && !point && c == QLatin1Char('.')) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    return text.mid(start, i - start);
}

} // namespace

// ---------------------------------------------------------------- models

Model ModelFlags::model() const
{
    // The ubc33 flag wins over the others, and x96 then picks between the two models of each
    // family. A default-constructed ModelFlags has ubc33 set to 1 and so reads as the ubc33 model.
    if (ubc33 == 1)
        return Model::UBC3300;
    if (bc785d == 1)
        return x96 == 1 ? Model::BC796D : Model::BC785D;
    return x96 == 1 ? Model::BC296D : Model::BC250D;
}

ModelFlags ModelFlags::fromModel(Model m)
{
    ModelFlags f;
    // Cleared because the field defaults to 1. Left at 1, model() would return the ubc33 model
    // whatever m is, which would break the round trip with model().
    f.ubc33 = 0;
    switch (m) {
    case Model::BC250D: break;
    case Model::BC296D: f.x96 = 1; break;
    case Model::BC785D: f.bc785d = 1; break;
    case Model::BC796D: f.bc785d = 1; f.x96 = 1; break;
    case Model::UBC3300: f.ubc33 = 1; f.x96 = 1; break;
    }
    return f;
}

QString modelName(Model m)
{
    switch (m) {
    case Model::BC250D: return QStringLiteral("BC250D");
    case Model::BC296D: return QStringLiteral("BC296D");
    case Model::BC785D: return QStringLiteral("BC785D");
    case Model::BC796D: return QStringLiteral("BC796D");
    case Model::UBC3300: return QStringLiteral("UBC3300");
    }
    // Reached only for a value outside the enumerators, for example one cast from an integer.
    return QString();
}

bool modelFromName(const QString &name, Model *out)
{
    // Compares against modelName of each enumerator while ignoring case, so a lower-case name is
    // accepted; out may be null to test the name only.
    for (Model m : {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300}) {
        if (name.compare(modelName(m), Qt::CaseInsensitive) == 0) {
            if (out)
                *out = m;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- numbers

double parseNumber(const QString &text)
{
    const QString num = leadingNumberText(text, true);
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

int parseInt(const QString &text)
{
    // A point is not allowed here, so "3.9" parses as 3.
    const QString num = leadingNumberText(text, false);
    bool ok = false;
    // Parsed in 64 bits so values past the int range can be clamped below; digits beyond even the
    // 64-bit range fail the conversion and give 0.
    const qlonglong v = num.toLongLong(&ok);
    if (!ok)
        return 0;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

// ---------------------------------------------------------------- on/off, mode, step

QString onOffText(const QString &code)
{
    // Only the exact strings match, so " 1" or "On " pass through unchanged.
    if (code == QLatin1String("1"))
        return QStringLiteral("On");
    if (code == QLatin1String("0"))
        return QStringLiteral("Off");
    return code;
}

QString onOffCode(const QString &text)
{
    if (text == QLatin1String("On"))
        return QStringLiteral("1");
    if (text == QLatin1String("Off"))
        return QStringLiteral("0");
    return text;
}

const QStringList &modeTexts()
{
    static const QStringList t{QStringLiteral("FM"), QStringLiteral("WFM"), QStringLiteral("AM"),
                               QStringLiteral("NFM")};
    return t;
}

// Maps a numeric code to the list entry at that index. The code must equal the plain decimal form
// of the index, so "01" or "+1" are returned as is, and so are out-of-range numbers: with
// modeTexts, "1" gives "WFM" and "7" stays "7".
static QString codeToListText(const QString &code, const QStringList &list)
{
    bool ok = false;
    const int i = code.toInt(&ok);
    if (ok && i >= 0 && i < list.size() && code == QString::number(i))
        return list[i];
    return code;
}

static QString listTextToCode(const QString &text, const QStringList &list)
{
    // Exact, case-sensitive match; unknown text is returned unchanged and so is stored as typed.
    const int i = list.indexOf(text);
    return i >= 0 ? QString::number(i) : text;
}

QString modeText(const QString &code) { return codeToListText(code, modeTexts()); }
QString modeCode(const QString &text) { return listTextToCode(text, modeTexts()); }

const QStringList &stepTexts()
{
    // Ordered by code, not by size, so 6.25 and 20.0 come after Auto.
    static const QStringList t{QStringLiteral("5.0"),  QStringLiteral("7.5"),   QStringLiteral("10.0"),
                               QStringLiteral("12.5"), QStringLiteral("25.0"),  QStringLiteral("50.0"),
                               QStringLiteral("100.0"), QStringLiteral("Auto"), QStringLiteral("6.25"),
                               QStringLiteral("20.0")};
    return t;
}

QString stepText(const QString &code) { return codeToListText(code, stepTexts()); }
QString stepCode(const QString &text) { return listTextToCode(text, stepTexts()); }

// Builds the steps in rising order with Auto last, inserting 6.25 for three models and 20.0 for
// one. The longest list is 5.0, 6.25, 7.5, 10.0, 12.5, 20.0, 25.0, 50.0, 100.0, Auto.
QStringList stepListForModel(Model m)
{
    QStringList l{QStringLiteral("5.0")};
    if (m == Model::BC296D || m == Model::BC796D || m == Model::UBC3300)
        l << QStringLiteral("6.25");
    l << QStringLiteral("7.5") << QStringLiteral("10.0") << QStringLiteral("12.5");
    if (m == Model::UBC3300)
        l << QStringLiteral("20.0");
    l << QStringLiteral("25.0") << QStringLiteral("50.0") << QStringLiteral("100.0") << QStringLiteral("Auto");
    return l;
}

// ---------------------------------------------------------------- search banks

namespace {

struct SearchStep
{
    const char *text;     // editor, export and listings
    const char *menuText; // the scanner's menu line
};

// Index = step code.
const SearchStep SearchSteps[11] = {
    {"-", ""},           {"5", "5KHz"},     {"7.5", "7.5KHz"},   {"10", "10KHz"},
    {"12.5", "12.5KHz"}, {"25", "25KHz"},   {"50", "50KHz"},     {"100", "100KHz"},
    {"Auto", "AUTO"},    {"6.25", "6.25KHz"}, {"20", "20KHz"},
};

// Indexed by search mode code; code 0 has no menu text and so no menu line.
const char *const SearchModeMenuTexts[6] = {"", "AM", "FM", "WFM", "NFM", "AUTO"};

// Accepts a trimmed decimal from 0 to last and returns -1 for anything else: " 3 " gives 3, while
// "11" with last 10 gives -1.
int searchCode(const QString &code, int last)
{
    const QString t = code.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 && n <= last ? n : -1;
}

} // namespace

const QStringList &searchModeTexts()
{
    static const QStringList t{QStringLiteral("-"),   QStringLiteral("AM"),  QStringLiteral("FM"),
                               QStringLiteral("WFM"), QStringLiteral("NFM"), QStringLiteral("Auto")};
    return t;
}

QString searchModeText(const QString &code)
{
    // Blank or all-space codes read as none and show "-". Numbers outside 0..5 and non-numbers
    // come back unchanged.
    if (code.trimmed().isEmpty())
        return searchModeTexts().first();
    const int n = searchCode(code, 5);
    return n < 0 ? code : searchModeTexts().at(n);
}

QString menuOptionLine(const QString &digit, const QString &text)
{
    // leftJustified pads digit, colon and text to 16 characters and truncates longer ones, so the
    // bracket always closes at the same column. Digit "0" with text "AUTO" gives "[0:AUTO", ten
    // blanks, then "][*****".
    return QLatin1Char('[') + (digit + QLatin1Char(':') + text).leftJustified(16, QLatin1Char(' '), true) +
           QStringLiteral("][*****");
}

QString searchModeMenuLine(int code)
{
    // Code 0 (none) and anything past 5 have no menu option.
    if (code < 1 || code > 5)
        return QString();
    return menuOptionLine(QString::number(code), QLatin1String(SearchModeMenuTexts[code]));
}

QString searchStepText(const QString &code)
{
    // As with the mode, blank means none, and codes outside 0..10 are returned unchanged.
    if (code.trimmed().isEmpty())
        return QLatin1String(SearchSteps[0].text);
    const int n = searchCode(code, 10);
    return n < 0 ? code : QLatin1String(SearchSteps[n].text);
}

int searchStepCodeOfText(const QString &text)
{
    const QString t = text.trimmed();
    // Starts at 1, so "-" is not matched and, like any unknown text, yields 0, the none code. The
    // compare ignores case, so "auto" gives 8.
    for (int c = 1; c <= 10; ++c)
        if (t.compare(QLatin1String(SearchSteps[c].text), Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

QString searchStepMenuText(int code)
{
    return code >= 1 && code <= 10 ? QLatin1String(SearchSteps[code].menuText) : QString();
}

QVector<int> searchStepMenu(Model m)
{
    // Each list holds the codes in menu order, so a code's position plus one is its option number
    // in the functions below.
    switch (m) {
    case Model::BC250D:
    case Model::BC785D: return {1, 2, 3, 4, 5, 6, 7, 8};
    case Model::BC296D:
    case Model::BC796D: return {1, 9, 2, 3, 4, 5, 6, 7, 8};
    case Model::UBC3300: return {1, 9, 2, 3, 4, 10, 5, 6, 7, 8};
    }
    return {};
}

int searchStepMenuOption(Model m, int code)
{
    if (code < 1 || code > 10)
        return -1;
    // Code 10 sits at position 5 of the ten-entry menu, giving option 6; a model whose menu lacks
    // the code gets -1.
    const int i = searchStepMenu(m).indexOf(code);
    return i < 0 ? -1 : i + 1;
}

bool modelHasSearchStep(Model m, int code)
{
    return searchStepMenuOption(m, code) > 0;
}

int searchStepCodeAtOption(Model m, int option)
{
    const QVector<int> menu = searchStepMenu(m);
    // Option 0 stands for the tenth option, whose key is 0. On a nine-entry menu that is out of
    // range and gives 0; on the ten-entry menu it gives the last code, 8 (Auto).
    if (option == 0)
        option = 10;
    return option >= 1 && option <= menu.size() ? menu.at(option - 1) : 0;
}

QString searchStepMenuDigit(Model m, int code)
{
    const int option = searchStepMenuOption(m, code);
    // Option 10 prints as "0" through the modulo, while options 1 to 9 print as themselves.
    return option < 0 ? QString() : QString::number(option % 10);
}

QString searchStepMenuLine(Model m, int code)
{
    const QString digit = searchStepMenuDigit(m, code);
    // Empty when the model's menu lacks the code, so no line is produced for a step that model
    // cannot select.
    return digit.isEmpty() ? QString() : menuOptionLine(digit, searchStepMenuText(code));
}

// ---------------------------------------------------------------- delay

static const QStringList &delayTexts785()
{
    // Indexed by family-1 delay code, with code 0 showing "None".
    static const QStringList t{QStringLiteral("None"), QStringLiteral("1"),  QStringLiteral("2"),
                               QStringLiteral("4"),    QStringLiteral("Inf."), QStringLiteral("-2"),
                               QStringLiteral("-5"),   QStringLiteral("-10")};
    return t;
}

QString delayText(const QString &code, int family)
{
    // Family 1 maps codes through the list; any other family has only None and 2.
    if (family == 1)
        return codeToListText(code, delayTexts785());
    if (code == QLatin1String("0"))
        return QStringLiteral("None");
    bool ok = false;
    const int v = code.toInt(&ok);
    // Any family-1 code from 1 to 7 shows as "2" in this family; other texts, such as "8" or "01",
    // pass through unchanged.
    if (ok && v >= 1 && v <= 7 && code == QString::number(v))
        return QStringLiteral("2");
    return code;
}

QString delayCode(const QString &text, int family)
{
    if (family == 1)
        return listTextToCode(text, delayTexts785());
    if (text == QLatin1String("None"))
        return QStringLiteral("0");
    // Every family-1 text other than None, plus "On", collapses to code 2 here, so "4" or "Inf."
    // entered in this family store as 2.
    static const QStringList twoSeconds{QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("4"),
                                        QStringLiteral("Inf."), QStringLiteral("-2"), QStringLiteral("-5"),
                                        QStringLiteral("-10"), QStringLiteral("On")};
    if (twoSeconds.contains(text))
        return QStringLiteral("2");
    return text;
}

QStringList delayListForFamily(int family)
{
    if (family == 1)
        return delayTexts785();
    // Built anew on each call, unlike the family-1 list.
    return {QStringLiteral("None"), QStringLiteral("2")};
}

// ---------------------------------------------------------------- PL/DPL

const QStringList &ctcssTones()
{
    // Split once, on the first call, into 38 texts; the code of a tone is its index plus 1.
    static const QStringList t = QStringLiteral(
        "67.0 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 114.8 "
        "118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 162.2 167.9 173.8 179.9 186.2 "
        "192.8 203.5 210.7 218.1 225.7 233.6 241.8 250.3").split(QLatin1Char(' '));
    return t;
}

const QStringList &dcsCodes()
{
    // Split once, on the first call; the code of an entry is its index plus 39.
    static const QStringList t = QStringLiteral(
        "023 025 026 031 032 036 043 047 051 053 054 065 071 072 073 074 114 115 116 122 125 131 "
        "132 134 143 145 152 155 156 162 165 172 174 205 212 223 225 226 243 244 245 246 251 252 "
        "255 261 263 265 266 271 274 306 311 315 325 331 332 343 346 351 356 364 365 371 411 412 "
        "413 423 431 432 445 446 452 454 455 462 464 465 466 503 506 516 523 526 532 546 565 606 "
        "612 624 627 631 632 654 662 664 703 712 723 731 732 734 743 754").split(QLatin1Char(' '));
    return t;
}

// Any text containing L is read by its leading integer plus 149. "5L" becomes "154", the lock-out
// form of tone code 5; an L without digits becomes "149", which matches no range in plDplText.
QString normalisePlDplCode(const QString &code)
{
    // In 64 bits: a number capped at the largest int must not overflow when the offset is added.
    if (code.contains(QLatin1Char('L')))
        return QString::number(qint64(parseInt(code)) + 149);
    return code;
}

QString plDplText(const QString &stored)
{
    const QString code = normalisePlDplCode(stored);
    bool ok = false;
    // Spaces are trimmed before conversion, and non-numbers come back unchanged.
    const int v = code.trimmed().toInt(&ok);
    if (!ok)
        return code;
    if (v == 0)
        return QStringLiteral("None");
    // Codes 1..38 index the tones from 1 and codes 39..142 the DCS list from 39, so "40" gives
    // "025".
    if (v >= 1 && v <= 38)
        return ctcssTones()[v - 1];
    if (v >= 39 && v <= 142)
        return dcsCodes()[v - 39];
    // The lock-out ranges reuse the same tables with a leading minus, so "154" gives "-79.7".
    // Codes 143 to 149 and anything above 291 fall through unchanged.
    if (v >= 150 && v <= 187)
        return QLatin1Char('-') + ctcssTones()[v - 150];
    if (v >= 188 && v <= 291)
        return QLatin1Char('-') + dcsCodes()[v - 188];
    return code;
}

QString plDplCode(const QString &text)
{
    if (text == QLatin1String("None"))
        return QStringLiteral("0");
    // Tries tones, then DCS codes, then the minus forms, each by exact match; any other text is
    // returned unchanged.
    int i = ctcssTones().indexOf(text);
    if (i >= 0)
        return QString::number(i + 1);
    i = dcsCodes().indexOf(text);
    if (i >= 0)
        return QString::number(i + 39);
    if (text.startsWith(QLatin1Char('-'))) {
        const QString rest = text.mid(1);
        i = ctcssTones().indexOf(rest);
        if (i >= 0)
            return QString::number(i + 150);
        i = dcsCodes().indexOf(rest);
        if (i >= 0)
            return QString::number(i + 188);
    }
    return text;
}

QStringList plDplList()
{
    QStringList l{QStringLiteral("None")};
    // Positions 0 to 142 equal the codes, but the lock-out part starts at position 143 with code
    // 150, so from there the code is the position plus 7.
    l << ctcssTones() << dcsCodes();
    for (const QString &t : ctcssTones())
        l << QLatin1Char('-') + t;
    for (const QString &c : dcsCodes())
        l << QLatin1Char('-') + c;
    return l;
}

// ---------------------------------------------------------------- frequencies

static QString stripLeadingSpacesAndZeros(const QString &text)
{
    // Also strips the zero before a point, so "0.5" becomes ".5" and "000" becomes empty.
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('0')))
        ++i;
    return text.mid(i);
}

QString formatFrequency44(const QString &text)
{
    // Traced: "162.55" gains a leading zero until the point sits at index 4, giving "0162.55",
    // then zeros up to nine characters, giving "0162.5500". Empty text ends as "0000.0000", and
    // extra decimals are cut, so "162.123456" gives "0162.1234".
    QString t = stripLeadingSpacesAndZeros(text);
    if (!t.contains(QLatin1Char('.')))
        t += QLatin1Char('.');
    while (t.indexOf(QLatin1Char('.')) < 4)
        t.prepend(QLatin1Char('0'));
    while (t.size() < 9)
        t += QLatin1Char('0');
    return t.left(9);
}

QString formatFrequency(const QString &text, bool hideLeadingZeros)
{
    if (!hideLeadingZeros)
        return formatFrequency44(text);
    QString t = stripLeadingSpacesAndZeros(text);
    if (!t.contains(QLatin1Char('.')))
        t += QLatin1Char('.');
    // Only the decimals are padded to four. The integer part is not padded and longer decimals are
    // kept, so "0162.55" gives "162.5500" and ".5" gives ".5000".
    const int decimals = t.size() - t.indexOf(QLatin1Char('.')) - 1;
    for (int i = decimals; i < 4; ++i)
        t += QLatin1Char('0');
    return t;
}

// ---------------------------------------------------------------- band plans

namespace {

BandPlan parsePlan(const char *rows)
{
    // "edge MODE step; ..." with the mode and step texts of the channel record.
    BandPlan plan;
    // Each row needs three blank-separated words: edge, mode text and step text. The texts are
    // turned into codes through modeCode and stepCode, so "Auto" becomes step code 7.
    const QStringList parts = QString::fromLatin1(rows).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        const QStringList f = p.simplified().split(QLatin1Char(' '));
        BandPlanRow r;
        r.edge = f[0].toDouble();
        r.mode = modeCode(f[1]);
        r.step = stepCode(f[2]);
        plan.append(r);
    }
    return plan;
}

} // namespace

const BandPlan &builtInBandPlan(char table)
{
    // Each table is parsed once, on the first call, and lists its edges in rising order, which
    // findBandPlanRow relies on to pick the band holding a frequency.
    static const BandPlan a = parsePlan(
        "25 AM 5.0; 28 FM 10.0; 54 WFM 50.0; 88 WFM 100.0; 108 AM 25.0; 137 FM 5.0; 144 FM 5.0; "
        "162 FM 12.5; 174 WFM 50.0; 216 FM 5.0; 225 AM 50.0; 400 NFM 12.5");
    static const BandPlan b = parsePlan(
        "25 AM 5.0; 28 FM 10.0; 70 FM 12.5; 88 WFM 100.0; 108 AM 12.5; 137 FM 5.0; 148 FM 12.5; "
        "174 WFM 100.0; 225 AM 50.0; 400 NFM 12.5");
    static const BandPlan c = parsePlan(
        "25 FM 5.0; 30 FM 25.0; 80 FM 12.5; 83 FM 25.0; 87.3 WFM Auto; 108 AM 25.0; 137 FM 5.0; "
        "138 FM 25.0; 158 FM 12.5; 160.6 FM 25.0; 162.6 FM 12.5; 174 WFM Auto; 216 FM 5.0; "
        "225 AM Auto; 400 FM 25.0; 440 FM 7.5; 466 FM 12.5; 470 FM 25.0");
    static const BandPlan d = parsePlan(
        "25 FM 5.0; 30 FM 7.5; 80 FM 25.0; 87.3 WFM Auto; 108 AM 25.0; 137 FM 5.0; 138 FM 25.0; "
        "174 WFM Auto; 216 FM 5.0; 225 AM Auto; 400 FM 25.0; 406 FM 7.5; 806 FM 25.0");
    static const BandPlan e = parsePlan(
        "25 FM 5.0; 50 FM 25.0; 84.015 FM 50.0; 87.3 WFM Auto; 108 AM 25.0; 137 FM 25.0; "
        "146 FM 12.5; 156 FM 25.0; 157.43 FM 12.5; 160.6 FM 25.0; 162.3 FM 12.5; 174 WFM Auto; "
        "216 FM 5.0; 225 AM Auto; 400 FM 25.0; 440.0062 FM 7.5; 450.01 FM 12.5; 470 FM 25.0");
    static const BandPlan none;
    switch (table) {
    case 'A': return a;
    case 'B': return b;
    case 'C': return c;
    case 'D': return d;
    case 'E': return e;
    // Any other letter gives the shared empty plan.
    default: return none;
    }
}

BandPlan customBandPlan(const MemoryImage &image, int maxEntries)
{
    BandPlan plan;
    // Reads bank CustomPlanBank slot by slot up to maxEntries, capped at ChannelSlots. Slots with
    // a blank frequency are skipped and do not end the scan.
    for (int i = 0; i < maxEntries && i < ChannelSlots; ++i) {
        const QString &f = image.channels[Frequency][i][CustomPlanBank];
        if (f.trimmed().isEmpty())
            continue;
        BandPlanRow r;
        // Lenient parse: a frequency with trailing text still yields its leading number, and one
        // without digits yields an edge of 0.
        r.edge = parseNumber(f);
        r.mode = image.channels[Tag][i][CustomPlanBank];  // field 2 holds the mode code
        r.step = image.channels[Trunk][i][CustomPlanBank]; // field 3 holds the step code
        plan.append(r);
    }
    return plan;
}

BandPlan entryBandPlan(int choice, const MemoryImage &image)
{
    switch (choice) {
    // Choice 2 is the custom plan with its default 50-entry limit; this mapping uses tables A, C,
    // D and E and never B.
    case 1: return builtInBandPlan('A');
    case 2: return customBandPlan(image);
    case 3: return builtInBandPlan('C');
    case 4: return builtInBandPlan('D');
    case 5: return builtInBandPlan('E');
    default: return {};
    }
}

BandPlan checkBandPlan(int choice, const MemoryImage &image)
{
    switch (choice) {
    // Differs from entryBandPlan: choice 3 is table B, the custom plan reads up to 100 entries,
    // and choices 4 and 5 give no plan.
    case 1: return builtInBandPlan('A');
    case 2: return customBandPlan(image, 100);
    case 3: return builtInBandPlan('B');
    default: return {};
    }
}

const BandPlanRow *findBandPlanRow(const BandPlan &plan, double mhz)
{
    // Keeps the last row, in plan order, whose edge is at or below mhz. With table A, 150 MHz
    // passes the rows up to edge 144, and the rows from 162 up are above it, giving 144 FM 5.0;
    // below 25 MHz the result is null. The pointer points into plan, so the caller must keep that
    // plan alive.
    const BandPlanRow *found = nullptr;
    for (const BandPlanRow &r : plan) {
        if (r.edge <= mhz)
            found = &r;
    }
    return found;
}

} // namespace korvel
