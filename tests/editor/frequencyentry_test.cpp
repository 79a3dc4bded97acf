// The frequency entry rules of the memory table, on their own.

#include "editor/table/frequencyentry.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace korvel::test {

// A band plan may round to a step that is not a whole number of 100 Hz units.
TEST(FrequencyEntry, RoundsHalfUpToAFractionalBandPlanStep)
{
    Settings s;
    s.round = 1;
    s.option11 = 0;
    BandPlanRow row;
    row.edge = 400;
    row.mode = modeCode(QStringLiteral("FM"));
    row.step = stepCode(QStringLiteral("6.25"));
    const BandPlan plan{row};
    const struct
    {
        const char *typed;
        const char *expected;
    } cases[] = {{"446.0130", "0446.0125"}, {"446.0030", "0446.0000"}, {"446.0230", "0446.0250"}};
    for (const auto &c : cases) {
        const FrequencyEntry e = normaliseFrequency(QLatin1String(c.typed), s, plan, EntrySource::TextBox);
        EXPECT_EQ(e.frequency, QLatin1String(c.expected)) << c.typed;
        EXPECT_EQ(e.stepText, QStringLiteral("6.25")) << c.typed;
    }
}

} // namespace korvel::test
