/*
 * Writes the enabled per-channel defaults from Settings into one row of the memory table model,
 * and supplies the choice texts the settings dialog lists for each default. A stored default value
 * is a position in those choice texts, so the dialog and this writer must agree on each list's
 * order.
 */
#include "defaultdata.h"

#include "memorytablemodel.h"

#include "core/settings.h"
#include "core/values.h"

namespace korvel {

QStringList defaultDataChoices(int index, int family)
{
    // Delay Time has a list that depends on the family; every other index is the two-entry Off/On
    // list, so a stored 1 means On and 0 means Off.
    if (index == DefDelay)
        return delayListForFamily(family);
    return {QStringLiteral("Off"), QStringLiteral("On")};
}

void applyDefaultData(MemoryTableModel &model, int row, const Settings &settings)
{
    const int family = model.family();
    auto enabled = [&settings](int i) { return settings.defEnabled[i] == 1; };
    auto onOff = [&settings](int i) {
        return settings.defValues[i] == 1 ? QStringLiteral("On") : QStringLiteral("Off");
    };
    if (enabled(DefTrunk))
        model.setTextOf(row, Trunk, onOff(DefTrunk));
    if (enabled(DefDelay)) {
        const int v = settings.defValues[DefDelay];
        QString text;
        // For family 0, a stored 0 gives "None" and any other value gives "2". Other families
        // index the family-1 delay list and fall back to its first entry when the value is out of
        // range, so v = -1 gives entry 0.
        if (family == 0) {
            text = v == 0 ? QStringLiteral("None") : QStringLiteral("2");
        } else {
            const QStringList list = delayListForFamily(1);
            text = list.value(v < 0 || v >= list.size() ? 0 : v);
        }
        model.setTextOf(row, DelayTime, text);
    }
    if (enabled(DefBeep))
        model.setTextOf(row, Beep, onOff(DefBeep));
    if (enabled(DefLockout))
        model.setTextOf(row, Lockout, onOff(DefLockout));
    if (enabled(DefAttenuator))
        model.setTextOf(row, Attenuator, onOff(DefAttenuator));
    // Record is written only for family 1, and the PL/DPL index is never read here.
    if (family == 1 && enabled(DefRecord))
        model.setTextOf(row, Record, onOff(DefRecord));
}

} // namespace korvel
