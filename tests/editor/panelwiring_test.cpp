// Scanner > Virtual Control from the main window: the grid is committed first, the main window
// minimises (setting vcm 0) and comes back when the panel closes, and the panel is a window of
// its own whose messages open over it.

#include "windowfixture.h"

#include "panel/panelwindow.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace korvel::test {
namespace {

PanelWindow *openPanel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<PanelWindow *>(w))
            return p;
    return nullptr;
}

class PanelWiringTest : public WindowTest
{
};

TEST_F(PanelWiringTest, OpensOverAMinimisedMainWindowAndGivesItBack)
{
    settings().vcm = 0;
    settings().device = QStringLiteral("demo:BC785D");
    openWindow(Model::BC785D);
    ASSERT_FALSE(win->isMinimized());
    // A tag still being typed in its cell reaches the image before the panel starts.
    putChannel(5, QStringLiteral("0462.5625"));
    click(5, Tag);
    typeInGrid(QStringLiteral("Engine 7"), false);
    ASSERT_NE(image().at(env.session.currentBank, 5, Tag), QStringLiteral("Engine 7"));

    win->action(QStringLiteral("actVirtualControl"))->trigger();
    PanelWindow *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(image().at(env.session.currentBank, 5, Tag), QStringLiteral("Engine 7"));
    EXPECT_TRUE(env.session.panelRunning);
    EXPECT_TRUE(win->isMinimized());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isMinimized());
    // A window of its own: no owner a window manager could minimise it with.
    EXPECT_EQ(panel->parentWidget(), nullptr);
    ASSERT_NE(panel->windowHandle(), nullptr);
    EXPECT_EQ(panel->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(panel->testAttribute(Qt::WA_QuitOnClose)) << "closing the main window still ends the program";

    // A second F12 brings the same panel forward.
    win->action(QStringLiteral("actVirtualControl"))->trigger();
    EXPECT_EQ(openPanel(), panel);

    QPointer<PanelWindow> alive(panel);
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted on close";
    EXPECT_FALSE(env.session.panelRunning);
    EXPECT_FALSE(win->isMinimized());
}

TEST_F(PanelWiringTest, WithVcmOneTheMainWindowStays)
{
    settings().vcm = 1;
    settings().device = QStringLiteral("demo:BC785D");
    openWindow(Model::BC785D);
    win->action(QStringLiteral("actVirtualControl"))->trigger();
    PanelWindow *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(win->isMinimized());
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openPanel(), nullptr);
    EXPECT_FALSE(win->isMinimized());
}

TEST_F(PanelWiringTest, ThePanelsMessagesOpenOverThePanel)
{
    settings().vcm = 0;
    settings().device = QStringLiteral("/dev/ttyKORVELabsent");
    openWindow(Model::BC785D);
    win->action(QStringLiteral("actVirtualControl"))->trigger();
    PanelWindow *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(env.prompter.shown.size(), 1) << env.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(env.prompter.shown[0].text.startsWith(QStringLiteral("The port /dev/ttyKORVELabsent does not exist.")));
    EXPECT_EQ(env.prompter.shown[0].owner, panel);
    // The main window's own messages stay with the main window.
    EXPECT_EQ(env.prompter.owner(), nullptr);
    // So do the panel's file choices.
    env.files.answers << QString();
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("saveHistory")), Qt::LeftButton);
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].owner, panel);
    EXPECT_EQ(env.files.owner(), nullptr);
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PanelWiringTest, AnOpenPanelGoesWithTheMainWindow)
{
    settings().device = QStringLiteral("demo:BC785D");
    openWindow(Model::BC785D);
    win->action(QStringLiteral("actVirtualControl"))->trigger();
    QPointer<PanelWindow> panel(openPanel());
    ASSERT_FALSE(panel.isNull());
    win.reset();
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(env.session.panelRunning);
    EXPECT_TRUE(env.readHomeFile(QStringLiteral("vfo.ini")).startsWith(QStringLiteral("KORVEL-VFO ini data v1.01")));
}

} // namespace

} // namespace korvel::test
