// The main window's File menu opens the import browser and the FCC lookup, each once.

#include "editor/window/mainwindow.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Only visible top-level widgets with a matching objectName count, so a second window opened by a
// repeated trigger shows up as a second entry, while a closed one drops out.
QList<QWidget *> windowsNamed(const QString &name)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            out << w;
    return out;
}

} // namespace

// Each action is triggered twice. A count of exactly one afterwards shows that the second trigger
// reuses the window already open rather than creating another.
TEST(OnlineDbMenus, FileMenuOpensTheBrowserAndTheFccLookupOnce)
{
    // The browser makes its cache folder under the user's data folder: a temporary one here.
    QTemporaryDir data;
    // Whether the variable was set is saved as well as its value, because an unset variable and an
    // empty one differ. The end of the test uses both to restore the process environment.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());

    TestEnv env;
    {
        MainWindow win(env.session);
        win.show();
        win.action(QStringLiteral("actRadioReferenceWebservice"))->trigger();
        win.action(QStringLiteral("actRadioReferenceWebservice"))->trigger();
        const QList<QWidget *> browsers = windowsNamed(QStringLiteral("FrmImportRR"));
        ASSERT_EQ(browsers.size(), 1);
        EXPECT_EQ(browsers[0]->windowTitle(), QStringLiteral("RadioReference WebService - build 36"));
        // The cache folder must already exist under the temporary data home as soon as the browser
        // opens, before any request is made.
        EXPECT_TRUE(QDir(data.filePath(QStringLiteral("vandrelsoap/KORVEL"))).exists());

        win.action(QStringLiteral("actFccLookup"))->trigger();
        win.action(QStringLiteral("actFccLookup"))->trigger();
        const QList<QWidget *> fcc = windowsNamed(QStringLiteral("fcclook"));
        ASSERT_EQ(fcc.size(), 1);
        EXPECT_EQ(fcc[0]->windowTitle(), QStringLiteral("FCC lookup"));
        // Both windows are closed while win is still alive, so that no visible window of either
        // name stays behind for windowsNamed in later tests.
        browsers[0]->close();
        fcc[0]->close();
    }

    // The environment is restored only after win's scope has ended, so nothing the window does
    // while it is being destroyed sees the previous value.
    if (hadDataHome)
        qputenv("XDG_DATA_HOME", oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}
