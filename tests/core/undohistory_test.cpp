// The undo history on its own: steps, redo, the step limit and shared snapshots.

#include "core/memoryimage.h"
#include "core/undohistory.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

MemoryImage taggedImage()
{
    MemoryImage m;
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 100; ++c) {
            m.at(b, c, Frequency) = QStringLiteral("0%1.%2").arg(150 + b).arg(c * 10, 4, 10, QLatin1Char('0'));
            m.at(b, c, Tag) = QStringLiteral("T%1-%2").arg(b).arg(c);
        }
    return m;
}

// Change number i touches a different kind of data each time.
void change(MemoryImage &m, int i)
{
    switch (i % 6) {
    case 0:
        m.at(i % 11, 1 + i % 100, Tag) = QStringLiteral("Edit %1").arg(i);
        break;
    case 1:
        m.bankTags[i % 12] = QStringLiteral("Bank tag %1").arg(i);
        break;
    case 2:
        m.idEntries[i % 10][i % 100][1] = QString::number(1000 + i);
        break;
    case 3:
        m.priorityChannels[i % 10] = i;
        m.scanBankActive[i % 10] ^= 1;
        break;
    case 4:
        for (int c = 1; c <= 100; ++c) // a whole bank, as a sort would
            m.at(i % 10, c, Frequency) = QStringLiteral("0%1.0000").arg(200 + c + i);
        break;
    default:
        m.comments[1 + i % 100][i % 10] = QStringLiteral("Comment %1").arg(i);
        m.searchData[i % 10][2] = QString::number(i);
        m.trunkType[i % 10] = QString::number(i % 5);
        break;
    }
}

bool same(const MemoryImage &a, const MemoryImage &b)
{
    return ImageSnapshot::take(a).matches(b) && ImageSnapshot::take(b).matches(a);
}

} // namespace

TEST(UndoHistory, FiftyMixedStepsUndoAndRedoExactly)
{
    MemoryImage m = taggedImage();
    UndoHistory h;
    h.reset(m);
    QList<MemoryImage> states{m};
    for (int i = 0; i < 50; ++i) {
        change(m, i);
        ASSERT_TRUE(h.settle(m, QStringLiteral("Step %1").arg(i)));
        states << m;
    }
    EXPECT_EQ(h.undoCount(), 50);
    EXPECT_EQ(h.undoName(), QStringLiteral("Step 49"));
    for (int i = 49; i >= 0; --i) {
        EXPECT_EQ(h.undoName(), QStringLiteral("Step %1").arg(i));
        ASSERT_TRUE(h.undo(m));
        ASSERT_TRUE(same(m, states[i])) << "after undoing step " << i;
    }
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.undo(m));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(h.redoName(), QStringLiteral("Step %1").arg(i));
        ASSERT_TRUE(h.redo(m));
        ASSERT_TRUE(same(m, states[i + 1])) << "after redoing step " << i;
    }
    EXPECT_FALSE(h.canRedo());

    // Undo three, then a new change: the redo steps are gone, the new step is on top.
    for (int i = 0; i < 3; ++i)
        h.undo(m);
    EXPECT_EQ(h.redoCount(), 3);
    m.at(0, 1, Tag) = QStringLiteral("New");
    EXPECT_TRUE(h.settle(m, QStringLiteral("Paste")));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undoName(), QStringLiteral("Paste"));
    h.undo(m);
    EXPECT_TRUE(same(m, states[47]));
}

TEST(UndoHistory, NoChangeNoStepAndResetForgets)
{
    MemoryImage m = taggedImage();
    UndoHistory h;
    h.reset(m);
    EXPECT_FALSE(h.settle(m, QStringLiteral("Bank switch")));
    EXPECT_FALSE(h.canUndo());
    change(m, 0);
    EXPECT_TRUE(h.settle(m, QStringLiteral("Typing")));
    h.reset(m);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    const MemoryImage before = m;
    EXPECT_FALSE(h.undo(m));
    EXPECT_TRUE(same(m, before));
}

TEST(UndoHistory, KeepsTheNewestStepsUpToTheLimitAndSharesUnchangedBlocks)
{
    MemoryImage m = taggedImage();
    UndoHistory h;
    h.reset(m);
    const qsizetype oneImage = h.memoryUse();
    for (int i = 0; i < 130; ++i) {
        m.at(0, 1, Tag) = QStringLiteral("Tag %1").arg(i);
        h.settle(m, QStringLiteral("Step %1").arg(i));
    }
    EXPECT_EQ(h.undoCount(), UndoHistory::DefaultLimit);
    EXPECT_GE(UndoHistory::DefaultLimit, 50);
    // 100 steps of a one-channel change keep far less than two images' worth: only the
    // changed bank's block is copied per step, and its strings are shared.
    EXPECT_LT(h.memoryUse(), 2 * oneImage);
    int undone = 0;
    while (h.undo(m))
        ++undone;
    EXPECT_EQ(undone, UndoHistory::DefaultLimit);
    EXPECT_EQ(m.at(0, 1, Tag), QStringLiteral("Tag 29"));
}
