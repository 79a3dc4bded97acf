#include "frequencyentry.h"

#include "core/settings.h"

#include <QRegularExpression>
#include <cmath>

namespace korvel {

namespace {

// The numeric text the user typed (leading spaces dropped), so that no binary rounding
// creeps into the digits that decide the raster.
QString leadingNumber(const QString &typed)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d*\\.?\\d*)"));
    const QString t = re.match(typed).captured(1);
    return t;
}

bool insideVhfSplit(double v)
{
    return v > 150.81 && v < 154.6275;
}

qint64 tenthsOfHz(double v)
{
    return qint64(std::llround(v * 10000.0));
}

} // namespace

FrequencyEntry normaliseFrequency(const QString &typed, const Settings &settings, const BandPlan &plan,
                                  EntrySource source)
{
    FrequencyEntry out;
    QString text = leadingNumber(typed);
    double v = parseNumber(text);

    // 1. Range.
    const double whole = std::floor(v);
    double limited = v;
    if (whole < 25)
        limited = 25;
    else if (whole > 1300)
        limited = 1300;
    else if (whole >= 513 && whole <= 805)
        limited = 512;
    else if (whole >= 961 && whole <= 1239)
        limited = source == EntrySource::Cell ? 956 : 960;
    if (limited != v) {
        v = limited;
        text = QString::number(v, 'f', 4);
    }

    // 2. 6.25 kHz raster, read from the last two decimals of the 4 + 4 form.
    const QString f44 = formatFrequency44(text);
    const QString lastTwo = f44.mid(7, 2);
    const bool raster625 = lastTwo == QLatin1String("62") || lastTwo == QLatin1String("87") ||
                           lastTwo == QLatin1String("12") || lastTwo == QLatin1String("37");
    if (raster625) {
        out.stepText = QStringLiteral("6.25");
    } else {
        // 3. Snapping to the 5 kHz raster (round option off).
        if (settings.round == 0) {
            const qint64 n = tenthsOfHz(v);
            const bool onRaster =
                n % 125 == 0 || n % 75 == 0 || n % 50 == 0 || (insideVhfSplit(v) && (n - 50) % 75 == 0);
            if (!onRaster) {
                const qint64 cut = qint64(std::floor(v * 10000.0 + 1e-6)) / 50 * 50;
                v = double(cut) / 10000.0;
                text = QString::number(v, 'f', 4);
            }
        }

        // 4. Band plan: mode and step of the band, and the step used for rounding.
        double roundingStep = 0;
        if (const BandPlanRow *row = findBandPlanRow(plan, v)) {
            out.modeText = modeText(row->mode);
            out.stepText = stepText(row->step);
            if (out.stepText != QLatin1String("Auto"))
                roundingStep = parseNumber(out.stepText);
        }

        // 5. Rounding half up to a multiple of the band plan's step.
        if (settings.round == 1 && roundingStep > 0 && !insideVhfSplit(v)) {
            const double stepTenths = roundingStep * 10.0; // in units of 100 Hz
            const double q = v * 10000.0 / stepTenths;
            // Divide by the step itself, not by the step rounded to whole 100 Hz: 6.25 kHz
            // would otherwise count in 6.3 kHz units and land kilohertz away from the value.
            const qint64 whole = qint64(std::floor(double(tenthsOfHz(v)) / stepTenths));
            const double fraction = (q - double(whole)) * 100.0;
            const qint64 chosen = fraction >= 50.0 - 1e-9 ? whole + 1 : whole;
            v = double(chosen) * stepTenths / 10000.0;
            text = QString::number(v, 'f', 4);
        }
    }

    // 6. VHF channels on the 7.5 kHz raster.
    if (settings.option11 == 1 && insideVhfSplit(v) && (tenthsOfHz(v) - 50) % 75 == 0)
        out.stepText = QStringLiteral("7.5");

    out.frequency = formatFrequency(text, settings.zero == 1);
    return out;
}

} // namespace korvel
