// Multi-level undo and redo through the real window: one step per command, named in the
// Edit menu, across banks, and nothing to undo after another document replaced the image.

#include "windowfixture.h"

#include "core/memfile.h"
#include "core/undohistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QTabBar>

namespace korvel::test {

namespace {

class UndoTest : public WindowTest
{
protected:
    // Lets the window finish the command (its undo step is taken once the command returned).
    void finish()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void trigger(const char *name)
    {
        win->action(QLatin1String(name))->trigger();
        finish();
    }
    QAction *undoAction() { return win->action(QStringLiteral("actUndo")); }
    QAction *redoAction() { return win->action(QStringLiteral("actRedo")); }
    bool imageIs(const ImageSnapshot &s)
    {
        win->commitGrid();
        return s.matches(image());
    }
};

TEST_F(UndoTest, ManyCommandsUndoAndRedoStepByStepAcrossBanks)
{
    openWindow();
    EXPECT_FALSE(undoAction()->isEnabled());
    EXPECT_FALSE(redoAction()->isEnabled());
    // Every bank shown once: the grid has written each in its own form, so the states below
    // differ only by the commands.
    for (int b = DummyBank; b >= 0; --b)
        win->setCurrentBank(b);
    finish();
    EXPECT_FALSE(undoAction()->isEnabled());
    QList<ImageSnapshot> states{ImageSnapshot::take(image())};
    QStringList names;
    auto step = [&](const QString &name) {
        finish();
        // Re-showing the bank commits the grid the way the program does between commands.
        win->setCurrentBank(env.session.currentBank);
        finish();
        states << ImageSnapshot::take(image());
        names << name;
        EXPECT_TRUE(undoAction()->isEnabled());
        EXPECT_EQ(undoAction()->text(), QStringLiteral("&Undo ") + name);
    };

    click(1, Frequency);
    typeInGrid(QStringLiteral("146.52"));
    step(QStringLiteral("Typing"));
    click(2, Frequency);
    typeInTextBox(QStringLiteral("120.5"));
    step(QStringLiteral("Typing"));
    QApplication::clipboard()->setText(QStringLiteral("0150.0000\tAlpha\n0149.0000\tBeta\n"));
    click(5, Frequency);
    trigger("actPaste");
    step(QStringLiteral("Paste"));
    trigger("actSortAscending");
    step(QStringLiteral("Sort Ascending"));
    // Switching banks changes nothing and takes no step.
    win->setCurrentBank(3);
    finish();
    EXPECT_EQ(env.session.undo.undoCount(), names.size());
    click(1, Tag);
    typeInTextBox(QStringLiteral("Tower"));
    step(QStringLiteral("Typing"));
    env.prompter.answer(Prompter::Yes);
    click(1, Frequency);
    typeInGrid(QStringLiteral("155.5"));
    step(QStringLiteral("Typing"));
    trigger("actClearCurrentBank");
    step(QStringLiteral("Clear Current Bank"));
    win->setCurrentBank(0);
    for (int i = 0; i < 8; ++i) { // a longer run of commands
        click(10 + i, Frequency);
        typeInGrid(QStringLiteral("%1.5").arg(160 + i));
        step(QStringLiteral("Typing"));
        trigger(i % 2 ? "actSortDescending" : "actSortAscending");
        step(i % 2 ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
    }

    for (int i = names.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(undoAction()->text(), QStringLiteral("&Undo ") + names[i]);
        trigger("actUndo");
        ASSERT_TRUE(imageIs(states[i]));
    }
    EXPECT_FALSE(undoAction()->isEnabled());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(redoAction()->text(), QStringLiteral("&Redo ") + names[i]);
        trigger("actRedo");
        ASSERT_TRUE(imageIs(states[i + 1]));
    }
    EXPECT_FALSE(redoAction()->isEnabled());
    // The grid shows what was restored.
    win->setCurrentBank(3);
    EXPECT_TRUE(image().isEmptyChannel(3, 1));
    trigger("actUndo"); // the last sort of bank 1
    trigger("actUndo");
    EXPECT_TRUE(imageIs(states[states.size() - 3]));
    EXPECT_EQ(redoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
}

TEST_F(UndoTest, NothingToUndoAfterNewOrOpen)
{
    MemoryImage other;
    other.clearAllChannels();
    other.resetBankTables();
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            other.at(b, c, Frequency) = QStringLiteral("0");
    other.at(0, 1, Frequency) = QStringLiteral("0460.0000");
    const QString path = env.home(QStringLiteral("other.mem"));
    ASSERT_TRUE(writeMemFile(other, settings(), path).ok);

    openWindow();
    click(1, Frequency);
    typeInGrid(QStringLiteral("146.52"));
    click(2, Frequency);
    typeInGrid(QStringLiteral("147.52"));
    finish();
    ASSERT_TRUE(undoAction()->isEnabled());

    env.prompter.answer(Prompter::No); // "Save data?"
    env.files.answers << path;
    trigger("actOpen");
    EXPECT_FALSE(undoAction()->isEnabled());
    trigger("actUndo");
    EXPECT_EQ(stored(1, Frequency), QStringLiteral("0460.0000"));
    EXPECT_TRUE(image().isEmptyChannel(0, 2));

    click(3, Frequency);
    typeInGrid(QStringLiteral("148.52"));
    finish();
    ASSERT_TRUE(undoAction()->isEnabled());
    env.prompter.answer(Prompter::No);
    trigger("actNew");
    EXPECT_FALSE(undoAction()->isEnabled());
    trigger("actUndo");
    EXPECT_TRUE(image().isEmptyChannel(0, 1));
    EXPECT_TRUE(image().isEmptyChannel(0, 3));

    // The same after File > Open TALMEX mem file (a bank of the other program).
    QStringList talmex{QStringLiteral("TALMEX 780 V1.00")};
    for (int i = 1; i <= 500; ++i)
        talmex << (i == 4 ? QStringLiteral("4,\"0151.0250\",\"Quarry\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\","
                                           "\"0\",\"0\",\"0\",\"0\"")
                          : QStringLiteral("%1,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"").arg(i));
    const QString talmexPath = env.home(QStringLiteral("tal.mem"));
    env.writeHomeFile(QStringLiteral("tal.mem"), talmex);
    click(5, Frequency);
    typeInGrid(QStringLiteral("149.52"));
    finish();
    ASSERT_TRUE(undoAction()->isEnabled());
    env.prompter.answer(Prompter::No);
    env.files.answers << talmexPath;
    trigger("actOpenTalmexMemFile");
    ASSERT_EQ(stored(4, Frequency), QStringLiteral("0151.0250"));
    EXPECT_FALSE(undoAction()->isEnabled());
    trigger("actUndo");
    EXPECT_EQ(stored(4, Frequency), QStringLiteral("0151.0250"));
    EXPECT_TRUE(image().isEmptyChannel(0, 5));
}

} // namespace

} // namespace korvel::test
