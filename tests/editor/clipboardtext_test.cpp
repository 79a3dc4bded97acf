// The memory table's clipboard texts.

#include "editor/table/clipboardtext.h"

#include <gtest/gtest.h>

namespace korvel::test {

TEST(ClipboardText, RowsSplitAtEveryLineEndAndCopyUsesThePlatformOne)
{
    const QList<QStringList> expected{{"0146.5200", "Alpha"}, {"0147.0000", "Beta"}};
    // Line feeds, carriage return plus line feed and bare carriage returns all end a row, and a
    // last line end adds no empty row; the hex in the failure message shows which line ends were
    // used.
    for (const char *text : {"0146.5200\tAlpha\n0147.0000\tBeta\n", "0146.5200\tAlpha\r\n0147.0000\tBeta\r\n",
                             "0146.5200\tAlpha\r0147.0000\tBeta", "0146.5200\tAlpha\n0147.0000\tBeta"})
        EXPECT_EQ(splitClipText(QLatin1String(text)), expected) << QByteArray(text).toHex().constData();
    // An empty row in the middle stays a row.
    EXPECT_EQ(splitClipText(QStringLiteral("a\n\nb")).size(), 3);
#ifdef Q_OS_WIN
    // The joined text has no line end after the last row.
    EXPECT_EQ(joinClipText(expected), QStringLiteral("0146.5200\tAlpha\r\n0147.0000\tBeta"));
#else
    EXPECT_EQ(joinClipText(expected), QStringLiteral("0146.5200\tAlpha\n0147.0000\tBeta"));
#endif
}

} // namespace korvel::test
