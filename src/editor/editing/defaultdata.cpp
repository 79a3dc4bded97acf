/*
 * Turns the default-data settings into cell texts for one grid row. Index i takes part only when
 * defEnabled[i] is exactly 1. The on/off indices show "On" only for defValues[i] == 1, and any
 * other value shows "Off". The delay is worded differently per model family. The PL/DPL index is
 * never read here.
 */
#include "defaultdata.h"

#include "core/settings.h"
#include "core/values.h"

namespace korvel {

QStringList defaultDataChoices(int index, int family)
{
    // Only the delay has a family-specific list; every other index offers Off and On.
    if (index == DefDelay)
        return delayListForFamily(family);
    return {QStringLiteral("Off"), QStringLiteral("On")};
}

void applyDefaultData(int family, const Settings &settings,
                      const std::function<void(Field, const QString &)> &setCell)
{
    auto enabled = [&settings](int i) { return settings.defEnabled[i] == 1; };
    auto onOff = [&settings](int i) {
        return settings.defValues[i] == 1 ? QStringLiteral("On") : QStringLiteral("Off");
    };
    if (enabled(DefTrunk))
        setCell(Trunk, onOff(DefTrunk));
    if (enabled(DefDelay)) {
        const int v = settings.defValues[DefDelay];
        QString text;
        if (family == 0) {
            // Family 0 knows only two delay texts: a value of 0 shows "None", and any other value
            // shows "2".
            text = v == 0 ? QStringLiteral("None") : QStringLiteral("2");
        } else {
            const QStringList list = delayListForFamily(1);
            // Other families index the family-1 delay list; a negative or too large value falls
            // back to position 0.
            text = list.value(v < 0 || v >= list.size() ? 0 : v);
        }
        setCell(DelayTime, text);
    }
    if (enabled(DefBeep))
        setCell(Beep, onOff(DefBeep));
    if (enabled(DefLockout))
        setCell(Lockout, onOff(DefLockout));
    if (enabled(DefAttenuator))
        setCell(Attenuator, onOff(DefAttenuator));
    // Record is written only for family 1, even when enabled for others.
    if (family == 1 && enabled(DefRecord))
        setCell(Record, onOff(DefRecord));
}

} // namespace korvel
