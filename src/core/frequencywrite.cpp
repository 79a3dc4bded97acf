/*
 * Writes harvested frequencies into consecutive channels through a caller's callback. It skips
 * values outside the scanner's range and counts those that no longer fit, and it turns the counts
 * into a short message.
 */
#include "frequencywrite.h"

#include "memoryimage.h"
#include "values.h"

namespace korvel {

QString FrequencyWriteCount::message() const
{
    // No message when nothing was skipped, even when written is 0.
    if (outOfRange == 0 && notFitting == 0)
        return QString();
    QString text = QStringLiteral("%1 frequencies written").arg(written);
    if (outOfRange > 0)
        text += QStringLiteral("; %1 skipped (outside 25-1300 MHz)").arg(outOfRange);
    if (notFitting > 0)
        text += QStringLiteral("; %1 did not fit in the bank").arg(notFitting);
    return text + QLatin1Char('.');
}

bool inScannerRange(const QString &value)
{
    const double mhz = parseNumber(value.trimmed());
    // Both bounds are inclusive, so 25.0 and 1300.0 pass.
    return mhz >= 25.0 && mhz <= 1300.0;
}

FrequencyWriteCount writeFrequencies(int firstChannel, const QStringList &values, int limit,
                                     const std::function<void(int channel, const QString &value)> &write)
{
    FrequencyWriteCount n;
    // A first channel below 1 starts at 1.
    int channel = qMax(1, firstChannel);
    for (const QString &value : values) {
        // The range test comes first, so an out-of-range value counts as outOfRange even after the
        // bank is full, never as notFitting.
        if (!inScannerRange(value)) {
            ++n.outOfRange;
            continue;
        }
        if (channel > ChannelsPerBank || n.written >= limit) {
            ++n.notFitting;
            continue;
        }
        write(channel, value);
        // The channel advances only on a write, so skipped values take no channel.
        ++channel;
        ++n.written;
    }
    return n;
}

} // namespace korvel
