// korvel: the memory manager's window. Options: --home DIR (program folder),
// --user-config DIR (user stores) and an optional MEM file to open at start-up.

#include "dialogfilechooser.h"
#include "messageboxprompter.h"
#include "splashwindow.h"

#include "core/documentcommands.h"
#include "core/session.h"
#include "core/startup.h"
#include "editor/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

using namespace korvel;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvel for Uniden BC250/785/296/796/3300"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Program folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption configOption(QStringLiteral("user-config"), QStringLiteral("Folder of the user stores."),
                                          QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.addOption(configOption);
    parser.addPositionalArgument(QStringLiteral("FILE.mem"), QStringLiteral("MEM file to open."), QStringLiteral("[FILE.mem]"));
    parser.process(app);

    Session session;
    session.paths = AppPaths::resolve(parser.value(homeOption), parser.value(configOption));
    MessageBoxPrompter prompter;
    DialogFileChooser files;
    session.prompter = &prompter;
    session.files = &files;

    // Registry values, setup.ini, com250.ini and the model flags load while the splash shows.
    SplashWindow splash;
    splash.show();
    QApplication::processEvents();
    if (!loadSettings(session))
        return 1;
    splash.run();

    loadProgramFolderData(session);
    MainWindow window(session);
    prompter.setParent(&window);
    files.setParent(&window);
    window.applyStartupLayout();
    window.show();
    window.startStartupTimers();

    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        const QString path = QFileInfo(args.first()).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, path] {
            window.documents().openPath(path);
            window.redrawBank();
            window.refreshBankCaptions();
        });
    }
    return app.exec();
}
