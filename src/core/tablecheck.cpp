#include "tablecheck.h"

#include "memoryimage.h"
#include "settings.h"

#include <cmath>

namespace korvel {

namespace {

bool isNumericText(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// A text whose leading number is whole ("3", " 3", "+3"; not "1.5"). An empty text reads as
// 0 and counts as whole.
bool isWhole(const QString &text)
{
    const double v = parseNumber(text.trimmed());
    return v == std::floor(v);
}

// One to three digits, the form the PL/DPL write command takes as it is.
bool isPlainCode(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Frequencies in units of 100 Hz.
qint64 tenthsOfKhz(const QString &frequency)
{
    return std::llround(parseNumber(frequency) * 10000.0);
}

bool inVhfShiftedRange(qint64 v)
{
    return v > 1508100 && v < 1546275;
}

bool onShiftedRaster(qint64 v)
{
    return (v - 50) % 75 == 0;
}

// Raster of a step code in units of 100 Hz; 0 for the steps without one (Auto, 6.25, 20.0).
qint64 stepRaster(const QString &step)
{
    static const int rasters[] = {50, 75, 100, 125, 250, 500, 1000};
    bool ok = false;
    const int code = step.trimmed().toInt(&ok);
    return ok && code >= 0 && code <= 6 ? rasters[code] : 0;
}

void stepLogic(MemoryImage &m, int b, int c, bool ubc3300)
{
    QString &freq = m.at(b, c, Frequency);
    const QString lastTwo = freq.mid(7, 2);
    if (lastTwo == QLatin1String("62") || lastTwo == QLatin1String("87") || lastTwo == QLatin1String("12") ||
        lastTwo == QLatin1String("37"))
        return;
    qint64 v = tenthsOfKhz(freq);
    const bool vhf = inVhfShiftedRange(v);
    if (v % 125 != 0 && v % 75 != 0 && v % 50 != 0 && !(vhf && onShiftedRaster(v))) {
        v = v / 50 * 50;
        freq = formatFrequency44(QString::number(double(v) / 10000.0, 'f', 4));
    }
    QString &step = m.at(b, c, Step);
    if (vhf && onShiftedRaster(v) && !ubc3300) {
        step = QStringLiteral("1");
        return;
    }
    const qint64 raster = stepRaster(step);
    if (raster == 0 || v % raster == 0)
        return;
    if (v % 125 == 0)
        step = QStringLiteral("3");
    else if (v % 75 == 0)
        step = QStringLiteral("1");
    else if (v % 50 == 0)
        step = QStringLiteral("0");
}

struct TrunkRange
{
    int low, high;
};

bool trunkRange(const QString &type, TrunkRange *range)
{
    static const TrunkRange ranges[] = {{806, 960}, {851, 960}, {806, 960}, {406, 512},
                                        {136, 174}, {137, 960}, {137, 960}};
    bool ok = false;
    const int t = type.trimmed().toInt(&ok);
    if (!ok || t < 1 || t > 7)
        return false;
    *range = ranges[t - 1];
    return true;
}

void checkChannel(MemoryImage &m, int b, int c, const Settings &s)
{
    // 1. Frequency: canonical 4 + 4 form, gaps and limits of the scanners.
    QString &freq = m.at(b, c, Frequency);
    if (m.isEmptyChannel(b, c)) {
        freq = QStringLiteral("0000.0000");
    } else {
        // A decimal comma (a list from a comma locale) is the decimal point: "154,6800" is
        // 154.68 MHz, not a text the sender cannot turn into eight digits.
        if (!freq.contains(QLatin1Char('.')) && freq.count(QLatin1Char(',')) == 1)
            freq.replace(QLatin1Char(','), QLatin1Char('.'));
        freq = formatFrequency44(freq);
        const int mhz = int(parseNumber(freq));
        if (mhz < 25)
            freq = QStringLiteral("25");
        else if (mhz > 1300)
            freq = QStringLiteral("1300");
        else if (mhz >= 513 && mhz <= 805)
            freq = QStringLiteral("512");
        else if (mhz >= 961 && mhz <= 1239)
            freq = QStringLiteral("956");
    }

    // 2. Delay time per family. Codes are whole numbers: a fraction ("1.5") is no code and is
    // treated like one out of range, so whatever passes can be sent.
    QString &delay = m.at(b, c, DelayTime);
    if (s.family() == 0) {
        const double d = parseNumber(delay);
        if (!isNumericText(delay) || d < 0 || d > 2 || !isWhole(delay))
            delay = QStringLiteral("2");
    } else {
        const double d = parseNumber(delay);
        if (d < 0 || d > 7 || !isWhole(delay))
            delay = QStringLiteral("2");
    }

    // 3. PL/DPL (the old "nL" lock-out notation is the number n + 149). A signed or padded
    // number ("+12") is written as the plain number the sender uses.
    QString &pl = m.at(b, c, PlDpl);
    pl = normalisePlDplCode(pl);
    if (!isNumericText(pl) || parseNumber(pl) < 1 || parseNumber(pl) > 300 || !isWhole(pl))
        pl = QStringLiteral("0");
    else if (!isPlainCode(pl))
        pl = QString::number(int(parseNumber(pl)));

    // 4. Mode and step.
    QString &mode = m.at(b, c, Mode);
    if (parseNumber(mode) < 1 || parseNumber(mode) > 3 || !isWhole(mode))
        mode = QStringLiteral("0");
    QString &step = m.at(b, c, Step);
    if (parseNumber(step) < 1 || parseNumber(step) > 9 || !isWhole(step))
        step = QStringLiteral("0");

    // 5. Step logic.
    if (s.option12 == 1 && s.bandplan < 5)
        stepLogic(m, b, c, s.flags.ubc33 == 1);

    // 6. On/off fields.
    for (Field f : {Trunk, Record, AuxFlag, Beep, Lockout, Attenuator}) {
        QString &v = m.at(b, c, f);
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            v = QStringLiteral("0");
    }

    // 7. Tag length.
    QString &tag = m.at(b, c, Tag);
    if (tag.size() > 16)
        tag.truncate(16);

    // 8. AM and WFM carry no subtone and no trunk; nothing below 136 MHz is trunked.
    if (mode == QLatin1String("2") || mode == QLatin1String("1")) {
        pl = QStringLiteral("0");
        m.at(b, c, Trunk) = QStringLiteral("0");
    }
    if (parseNumber(freq) < 136)
        m.at(b, c, Trunk) = QStringLiteral("0");

    // 9. Trunk flags outside the bank's trunk system range.
    TrunkRange range{};
    if (s.option5 != 1 && b < ScannerBanks && trunkRange(m.trunkType[b], &range)) {
        const int mhz = int(parseNumber(freq));
        if (mhz < range.low || mhz > range.high)
            m.at(b, c, Trunk) = QStringLiteral("0");
    }
}

} // namespace

void checkTable(MemoryImage &image, const Settings &settings)
{
    for (int b = 0; b <= DummyBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            checkChannel(image, b, c, settings);
}

void bandplanCheck(MemoryImage &image, const Settings &settings, int bank, int firstRow, int lastRow)
{
    if (bank < 0 || bank > DummyBank)
        return;
    const BandPlan plan = checkBandPlan(settings.bandplan, image);
    if (plan.isEmpty())
        return;
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    for (int c = std::max(1, firstRow); c <= std::min(ChannelsPerBank, lastRow); ++c) {
        if (image.isEmptyChannel(bank, c))
            continue;
        if (const BandPlanRow *row = findBandPlanRow(plan, parseNumber(image.at(bank, c, Frequency)))) {
            image.at(bank, c, Mode) = row->mode;
            image.at(bank, c, Step) = row->step;
        }
    }
}

void bandplanCheckAllBanks(MemoryImage &image, const Settings &settings)
{
    for (int b = 0; b < ScannerBanks; ++b)
        bandplanCheck(image, settings, b);
}

} // namespace korvel
