// A new user without hardware: the communication setup's AutoDetect finds no scanner and says
// so, the user picks the built-in demo scanner in the port list, Ok takes it, and the scanner
// menu reads from it, saying it read the demo scanner, all from the main window's menus.

#include "support/modalwait.h"
#include "support/testenv.h"

#include "editor/window/mainwindow.h"
#include "editor/table/memorygrid.h"
#include "editor/table/memorytablemodel.h"
#include "link/setup/comsetup.h"
#include "link/windows/comsetupdialog.h"
#include "link/windows/transferdialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(NewUserSetup, AutoDetectFindsNothingThenTheDemoScannerIsChosenByHand)
{
    TestEnv env;
    env.session.settings.delay1 = 25;
    MainWindow win(env.session);
    win.show();
    EXPECT_EQ(win.scannerMenu()->title().remove(QLatin1Char('&')), "UBC3300"); // the first run's model flags

    bool driven = false;
    QTimer::singleShot(50, [&driven] {
        auto *d = waitForModal<ComSetupDialog>();
        if (!d)
            return;
        d->modelOption(1)->click(); // BC785D
        QTest::mouseClick(d->autoDetectButton(), Qt::LeftButton);
        for (int i = 0; i < 2400 && d->detecting(); ++i)
            QTest::qWait(25);
        QComboBox *list = d->systemPortList();
        const int demo = list->findData(QStringLiteral("demo:BC785D"));
        if (demo < 0)
            return;
        list->setCurrentIndex(demo);
        Q_EMIT list->activated(demo);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        driven = true;
    });
    win.action(QStringLiteral("actRs232CommunicationAndScannerModelSetup"))->trigger();
    ASSERT_TRUE(driven);
    const QStringList texts = env.prompter.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[1], comsetup::notDetectedMessage() + "\r\n" + comsetup::demoHintLine());
    EXPECT_EQ(env.session.settings.portName(), "demo:BC785D");
    EXPECT_EQ(env.session.settings.baud, 19200);
    EXPECT_EQ(env.session.settings.flags.model(), Model::BC785D);
    EXPECT_EQ(win.scannerMenu()->title().remove(QLatin1Char('&')), "BC785D");
    EXPECT_EQ(static_cast<MemoryTableModel *>(win.grid()->model())->texts().dataColumnCount(), 11); // the BC785D family's columns
    EXPECT_TRUE(env.readHomeFile("com250.ini").contains("device=demo:BC785D\r\n"));

    // The scanner menu now reads from the demo scanner.
    driven = false;
    QTimer::singleShot(50, [&driven] {
        auto *d = waitForReadyTransferDialog();
        if (!d)
            return;
        d->findChild<QRadioButton *>(QStringLiteral("Option3D2_1"))->setChecked(true);
        d->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(3);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("command1")), Qt::LeftButton);
        driven = true;
    });
    win.action(QStringLiteral("actReadDataFromScanner"))->trigger();
    ASSERT_TRUE(driven);
    const SimChannel first = demoScanner(Model::BC785D)->channel(301);
    EXPECT_EQ(env.session.image.at(3, 1, Tag), QString::fromLatin1(first.tag));
    EXPECT_FALSE(env.session.image.at(3, 1, Tag).isEmpty());
    // The read says whose memory it was.
    EXPECT_TRUE(env.readHomeFile("rxdat.txt").contains(
        "Report: Read from the built-in demo scanner BC785D: 100 channels went through."))
        << qPrintable(env.readHomeFile("rxdat.txt").right(300));
}

} // namespace
} // namespace korvel::test
