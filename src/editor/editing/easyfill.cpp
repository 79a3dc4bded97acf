#include "easyfill.h"

#include "core/memoryimage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel::EasyFill {

namespace {

bool hasQuarterSteps(Model m)
{
    return m == Model::BC296D || m == Model::BC796D || m == Model::UBC3300;
}

constexpr int PlDplCodes = 142; // 38 tones + 104 DCS codes

// The running value is kept in units of 10 Hz as a double, as the series adds up exactly
// for the usual steps; the decimal text keeps 15 significant digits.
QString decimalText(double mhz)
{
    // 15 significant digits, so that a sum like 118.02499999999999 reads as 118.025 before
    // the formatting cuts the decimals after the fourth.
    const int intDigits = mhz >= 1 ? int(std::floor(std::log10(mhz))) + 1 : 1;
    return QString::number(mhz, 'f', std::max(0, 15 - intDigits));
}

} // namespace

QStringList frequencySteps(Model model)
{
    QStringList l{QStringLiteral("5.0")};
    if (hasQuarterSteps(model))
        l << QStringLiteral("6.25");
    l << QStringLiteral("7.5") << QStringLiteral("10.0") << QStringLiteral("12.5") << QStringLiteral("15.0");
    if (model == Model::UBC3300)
        l << QStringLiteral("20.0");
    l << QStringLiteral("25.0") << QStringLiteral("30.0") << QStringLiteral("50.0") << QStringLiteral("100.0");
    return l;
}

QStringList channelSteps(Model model)
{
    QStringList l{QStringLiteral("5.0")};
    if (hasQuarterSteps(model))
        l << QStringLiteral("6.25");
    l << QStringLiteral("7.5") << QStringLiteral("10.0") << QStringLiteral("12.5");
    if (model == Model::UBC3300)
        l << QStringLiteral("20.0");
    l << QStringLiteral("25.0") << QStringLiteral("50.0") << QStringLiteral("100.0");
    return l;
}

QStringList delayEntries()
{
    return delayListForFamily(1);
}

QStringList onOffEntries()
{
    return {QStringLiteral("OFF"), QStringLiteral("ON")};
}

QStringList toneEntries()
{
    return ctcssTones() + dcsCodes();
}

void rangeFromSelection(int bank, int topRow, int bottomRow, int *from, int *to)
{
    if (topRow == bottomRow) {
        *from = bank * 100 + 1;
        *to = bank * 100 + 100;
    } else {
        *from = bank * 100 + std::min(topRow, bottomRow);
        *to = bank * 100 + std::max(topRow, bottomRow);
    }
}

void apply(MemoryImage &image, const EasyFillRequest &r, int *usedFrom, int *usedTo)
{
    int from = r.from, to = r.to;
    if (to < from)
        std::swap(from, to);
    from = std::max(from, 1);
    to = std::min(to, 1100);
    if (usedFrom)
        *usedFrom = from;
    if (usedTo)
        *usedTo = to;

    double stepKHz = parseNumber(r.frequencyStep);
    stepKHz = std::clamp(stepKHz, 5.0, 10000.0);
    double d = stepKHz * 100;
    if (std::abs(d - 833) < 1e-9)
        d = 833.333333333333;
    double f = parseNumber(r.start) * 100000;

    // Fill Series: the digits at the end of the tag count on from channel to channel.
    QString head;
    qlonglong number = -1;
    if (r.tag && r.fillSeries) {
        QString t = r.tagText;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        int digits = 0;
        while (digits < 6 && digits < t.size() && t[t.size() - 1 - digits].isDigit()
               && t[t.size() - 1 - digits].unicode() < 128)
            ++digits;
        if (digits > 0) {
            head = t.left(t.size() - digits);
            number = t.right(digits).toLongLong();
        }
    }

    const QString stepCodeText = stepCode(r.stepText);
    for (int n = from; n <= to; ++n) {
        const int bank = bankOfAbsolute(n);
        const int ch = channelOfAbsolute(n);
        auto set = [&](int field, const QString &v) { image.channels[field][ch][bank] = v; };

        if (r.frequency) {
            set(Frequency, formatFrequency44(decimalText(f / 100000)));
            f += d;
        }
        if (r.tag) {
            if (number >= 0)
                set(Tag, head + QString::number(number + (n - from)));
            else
                set(Tag, r.tagText.left(16));
        }
        if (r.trunk)
            set(Trunk, QString::number(r.trunkIndex));
        if (r.delay)
            set(DelayTime, QString::number(r.delayIndex));
        if (r.record)
            set(Record, QString::number(r.recordIndex));
        if (r.beep)
            set(Beep, QString::number(r.beepIndex));
        if (r.plDpl) {
            int code = r.plDplIndex + 1;
            if (r.autoIncrease)
                // Past the last DCS code the series starts again at the first tone rather
                // than running into codes that are no tone at all (or the lock-out codes).
                code = (r.plDplIndex + (n - from)) % PlDplCodes + 1;
            set(PlDpl, QString::number(code));
        }
        if (r.lockout)
            set(Lockout, QString::number(r.lockoutIndex));
        if (r.attenuator)
            set(Attenuator, QString::number(r.attenuatorIndex));
        if (r.mode)
            set(Mode, QString::number(r.modeIndex));
        if (r.step)
            set(Step, stepCodeText);
    }
}

} // namespace korvel::EasyFill
