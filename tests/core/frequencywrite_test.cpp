// Harvested values into a bank: only what the scanner can tune takes a channel, the bank's end
// and the limit are counted, and the user's line says both.

#include "core/frequencywrite.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace korvel;

TEST(FrequencyWrite, SkipsWhatTheScannerCannotHoldAndCountsWhatDidNotFit)
{
    struct Case
    {
        const char *name;
        int first;
        QStringList values;
        int limit;
        QMap<int, QString> channels; // channel -> value written
        int outOfRange, notFitting;
        QString message;
    };
    const Case cases[] = {
        // A tone such as 88.5 is a frequency the scanner tunes as well: only the range decides.
        {"steps, powers and offsets skipped",
         1,
         {"1.0", "0.1", "88.5", "155.1", "4.6", "24.999", "1300.0", "1300.01", "25"},
         100,
         {{1, "88.5"}, {2, "155.1"}, {3, "1300.0"}, {4, "25"}},
         5,
         0,
         "4 frequencies written; 5 skipped (outside 25-1300 MHz)."},
        {"end of the bank", 99, {"460.1", "2.5", "460.2", "460.3"}, 100, {{99, "460.1"}, {100, "460.2"}}, 1, 1,
         "2 frequencies written; 1 skipped (outside 25-1300 MHz); 1 did not fit in the bank."},
        {"the limit", 1, {"460.1", "460.2", "460.3"}, 2, {{1, "460.1"}, {2, "460.2"}}, 0, 1,
         "2 frequencies written; 1 did not fit in the bank."},
        {"everything fits: nothing to say", 5, {"118.7", " 121.9 "}, 100, {{5, "118.7"}, {6, " 121.9 "}}, 0, 0, ""},
        {"start below 1 is channel 1", 0, {"118.7"}, 100, {{1, "118.7"}}, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMap<int, QString> written;
        const FrequencyWriteCount n =
            writeFrequencies(c.first, c.values, c.limit, [&](int ch, const QString &v) { written.insert(ch, v); });
        EXPECT_EQ(written, c.channels);
        EXPECT_EQ(n.written, c.channels.size());
        EXPECT_EQ(n.outOfRange, c.outOfRange);
        EXPECT_EQ(n.notFitting, c.notFitting);
        EXPECT_EQ(n.message(), c.message);
    }
}
