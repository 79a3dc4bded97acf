// "Show Bank Empty Status": the status bar's strip and the list of empty banks.

#include "editor/editing/bankemptystatus.h"

#include "core/memoryimage.h"

#include <gtest/gtest.h>

namespace korvel::test {

// Bank indexes are 0-based and the message names banks from 1, so index 3, whose frequency is the
// text Empty, is listed as Bank 4; ten numbered banks minus the two holding data at indexes 0 and
// 9 give the 8 empty lines beside the heading and one other line.
TEST(BankEmptyStatus, StripMarksBanksWithDataAndListsEmptyOnes)
{
    MemoryImage image;
    image.clearAllChannels();
    image.at(0, 5, Frequency) = QStringLiteral("0146.5200");
    image.at(9, 100, Frequency) = QStringLiteral("0446.0000");
    image.at(10, 1, Frequency) = QStringLiteral("0162.5500");
    image.at(3, 1, Frequency) = QStringLiteral("Empty");
    const BankEmptyStatus s = bankEmptyStatus(image);
    EXPECT_EQ(s.strip, QStringLiteral("1") + QString(17, QLatin1Char('-')) + QStringLiteral("10-D"));
    EXPECT_EQ(s.messageLines.size(), 2 + 8);
    EXPECT_EQ(s.messageLines.first(), QStringLiteral("Bank Empty Status:"));
    EXPECT_TRUE(s.messageLines.contains(QStringLiteral("Bank 4: Empty")));
    EXPECT_FALSE(s.messageLines.contains(QStringLiteral("Bank 10: Empty")));
    EXPECT_FALSE(s.messageLines.contains(QStringLiteral("Bank Dummy: Empty")));
}

} // namespace korvel::test
