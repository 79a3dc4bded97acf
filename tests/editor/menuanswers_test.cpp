// Menu entries that used to do nothing visible: each answers. Tool windows open over the main
// window and Escape closes them.

#include "windowfixture.h"

#include "exchange/csvmapperwindow.h"
#include "onlinedb/fcclookupdialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace korvel::test {

// Choosing a file of another kind through this action shows exactly one message and leaves the
// document's name unchanged.
TEST_F(WindowTest, TalmexOpenWithAFileOfAnotherKindSaysSo)
{
    openWindow();
    env.session.doc.name = QStringLiteral("/tmp/mine.mem");
    // The file chooser answers with a .txt path.
    env.files.answers << QStringLiteral("/tmp/list.txt");
    win->action(QStringLiteral("actOpenTalmexMemFile"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("This is not an TALMEX file! For KORVEL mem files select FILE _ OPEN"));
    EXPECT_EQ(env.session.doc.name, QStringLiteral("/tmp/mine.mem"));
}

// The offscreen desktop has no browser: Go shows the address to copy.
TEST_F(WindowTest, FccGoWithoutABrowserShowsTheAddress)
{
    openWindow();
    win->action(QStringLiteral("actFccLookup"))->trigger();
    auto *fcc = win->findChild<FccLookupDialog *>();
    ASSERT_TRUE(fcc);
    fcc->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("155.22"));
    // The message must start with the no-browser text and contain the frequency typed into Text1.
    fcc->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    const QString text = env.prompter.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("No web browser could be opened. Copy this address into a browser:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("155.22"))) << text.toStdString();
    fcc->close();
}

// Each tool window, found by type among the main window's children, must be centred on the main
// window within 4 pixels, and gone or hidden after Escape.
TEST_F(WindowTest, ToolWindowsOpenOverTheMainWindowAndEscapeClosesThem)
{
    openWindow();
    // Moving the main window away from the corner makes the centring check meaningful.
    win->move(300, 200);
    struct Case
    {
        const char *action;
        std::function<QWidget *()> find;
    };
    const Case cases[] = {
        {"actImportCsvFile", [this] { return static_cast<QWidget *>(win->findChild<CsvMapperWindow *>()); }},
        {"actFccLookup", [this] { return static_cast<QWidget *>(win->findChild<FccLookupDialog *>()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        win->action(QLatin1String(c.action))->trigger();
        // A QPointer turns null if Escape deletes the window, which the last check also accepts.
        QPointer<QWidget> tool = c.find();
        ASSERT_TRUE(tool);
        ASSERT_TRUE(tool->isVisible());
        const QPoint offset = tool->frameGeometry().center() - win->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        QTest::keyClick(tool, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!tool || !tool->isVisible());
    }
}

// After "Not a valid file!" the ICF import window does not open empty.
TEST_F(WindowTest, ARefusedIcfFileOpensNoImportWindow)
{
    openWindow();
    const QString bad = env.home(QStringLiteral("broken.icf"));
    env.writeHomeFile(QStringLiteral("broken.icf"), {QStringLiteral("not a clone file")});
    env.files.answers << bad;
    bool opened = false;
    // After 200 ms the timer closes any modal window it finds and records that one opened; the 300
    // ms wait below lets it fire.
    QTimer::singleShot(200, [&opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    win->action(QStringLiteral("actImportIcfFileAdvanced"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("Not a valid file!"));
    QTest::qWait(300);
    EXPECT_FALSE(opened);
}

} // namespace korvel::test
