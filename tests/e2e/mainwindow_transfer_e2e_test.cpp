// From the menus: F6 sends a bank to the demo scanner, F5 reads it back, driven through the
// real main window and the real transfer dialog.

#include "support/modalwait.h"
#include "support/testenv.h"

#include "editor/table/editorstrip.h"
#include "editor/window/mainwindow.h"
#include "link/windows/transferdialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Waits for the modal transfer dialog, lets its opening finish, picks a single bank and
// presses the dialog's button; returns once the dialog has closed.
void driveDialog(int bank, const char *button, bool *driven)
{
    QTimer::singleShot(50, [bank, button, driven] {
        TransferDialog *d = waitForReadyTransferDialog();
        if (!d)
            return;
        d->findChild<QRadioButton *>(QStringLiteral("Option3D2_1"))->setChecked(true);
        d->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(bank);
        QTest::mouseClick(d->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        *driven = true;
    });
}

TEST(MainWindowTransfer, SendAndReadABankFromTheMenus)
{
    TestEnv env;
    auto sim = demoScanner(Model::BC250D);
    sim->clearMemory();
    env.session.settings.device = QStringLiteral("demo:BC250D");
    env.session.settings.delay1 = 25;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
    env.session.image.at(2, 1, Frequency) = QStringLiteral("0121.5000");
    env.session.image.at(2, 1, Tag) = QStringLiteral("Guard");
    env.session.image.at(2, 1, Mode) = QStringLiteral("2");
    env.session.image.bankTags[2] = QStringLiteral("Air");
    MainWindow win(env.session);
    win.show();

    bool driven = false;
    driveDialog(2, "sendButton", &driven);
    win.action(QStringLiteral("actSendDataToScanner"))->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(sim->channel(201).frequency, 1215000);
    EXPECT_EQ(sim->channel(201).tag, "Guard");
    EXPECT_EQ(sim->bankName(2), "Air");
    EXPECT_FALSE(env.session.doc.modified);

    SimChannel tower = sim->channel(201);
    tower.frequency = 1181000;
    tower.tag = "Tower";
    sim->setChannel(202, tower);
    sim->setBankName(2, "Airport");
    env.session.image.at(2, 2, Tag) = QStringLiteral("stale");
    win.setCurrentBank(2);
    GridSelection row2;
    row2.anchorRow = row2.endRow = 2;
    win.setSelection(row2); // the text box follows row 2 until the read ends
    driven = false;
    driveDialog(2, "command1", &driven);
    win.action(QStringLiteral("actReadDataFromScanner"))->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(env.session.image.at(2, 1, Tag), "Guard");
    EXPECT_EQ(env.session.image.at(2, 2, Frequency), "0118.1000");
    EXPECT_EQ(env.session.image.at(2, 2, Tag), "Tower");
    EXPECT_EQ(env.session.image.bankTags[2], "Airport");
    EXPECT_EQ(win.strip()->textBox()->text(), "0121.5000"); // channel 1 of the bank shown
    EXPECT_EQ(env.session.doc.name, "Untitled");
    EXPECT_TRUE(env.session.doc.modified);
    EXPECT_FALSE(env.session.transferOpen);

    // The read is one step of the undo history: Undo brings back what the bank held before.
    QAction *undo = win.action(QStringLiteral("actUndo"));
    for (int i = 0; i < 80 && undo->text() != QStringLiteral("&Undo Read Data From Scanner"); ++i)
        QTest::qWait(25);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Read Data From Scanner"));
    undo->trigger();
    EXPECT_TRUE(env.session.image.isEmptyChannel(2, 2));
    EXPECT_EQ(env.session.image.bankTags[2], "Air");
    EXPECT_EQ(env.session.image.at(2, 1, Tag), "Guard");
    win.action(QStringLiteral("actRedo"))->trigger();
    EXPECT_EQ(env.session.image.at(2, 2, Tag), "Tower");
    EXPECT_EQ(env.session.image.bankTags[2], "Airport");
}

} // namespace
} // namespace korvel::test
