// Frequencies from the importers into a bank, as a user meets it: what the scanner cannot
// tune is skipped, every value goes in as if typed, and the user is told what was left out.

#include "support/testenv.h"

#include "editor/window/mainwindow.h"
#include "exchange/advancedimportdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

class ImportIntoBank : public ::testing::Test
{
protected:
    TestEnv env;
    std::unique_ptr<MainWindow> win;
    void openWindow()
    {
        env.session.settings.flags = ModelFlags::fromModel(Model::BC796D);
        win = std::make_unique<MainWindow>(env.session);
        win->show();
    }
};

TEST_F(ImportIntoBank, AdvancedImportWritesOnlyTunableFrequenciesAsTyped)
{
    openWindow();
    AdvancedImportDialog dialog(env.session, win.get());
    dialog.show();
    // A band plan page: a step, tones, an offset and two channels.
    dialog.importText(QStringLiteral("Step 1.0 kHz, 0.1 W; 155.1 PL 88.5 offset 4.6; 460.0125 NFM"));
    ASSERT_EQ(dialog.foundValues(), (QStringList{"1.0", "0.1", "155.1", "88.5", "4.6", "460.0125"}));
    dialog.moveAllRight();
    dialog.findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(2);
    env.session.image.clearBank(2);
    dialog.exportToTable();
    // Channels one after the other, each with the text typing it gives. A tone such as 88.5
    // is also a frequency the scanner tunes (FM broadcast), so it is written.
    EXPECT_EQ(env.session.image.at(2, 1, Frequency), QStringLiteral("0155.1000"));
    EXPECT_EQ(env.session.image.at(2, 2, Frequency), QStringLiteral("0088.5000"));
    EXPECT_EQ(env.session.image.at(2, 3, Frequency), QStringLiteral("0460.0125"));
    EXPECT_TRUE(env.session.image.isEmptyChannel(2, 4));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("3 frequencies written; 3 skipped (outside 25-1300 MHz)."));

    // Near the end of the bank the rest is counted as not fitting.
    env.prompter.shown.clear();
    dialog.findChild<QLineEdit *>(QStringLiteral("startChannel"))->setText(QStringLiteral("100"));
    dialog.exportToTable();
    EXPECT_EQ(env.session.image.at(2, 100, Frequency), QStringLiteral("0155.1000"));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("1 frequencies written; 3 skipped (outside 25-1300 MHz); 2 did not fit in the bank."));
}

TEST_F(ImportIntoBank, PasteFrequenciesSkipsAndSays)
{
    openWindow();
    env.session.image.clearBank(0);
    win->redrawBank();
    QApplication::clipboard()->setText(QStringLiteral("Tower 118.7, 2400.5 (Wi-Fi), ground 121.9"));
    win->action(QStringLiteral("actPasteFrequencies"))->trigger();
    win->commitGrid();
    EXPECT_EQ(env.session.image.at(0, 1, Frequency), QStringLiteral("0118.7000"));
    EXPECT_EQ(env.session.image.at(0, 2, Frequency), QStringLiteral("0121.9000"));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("2 frequencies written; 1 skipped (outside 25-1300 MHz)."));
}

} // namespace
} // namespace korvel::test
