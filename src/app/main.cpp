// korvel: the memory manager's window.
//   korvel [--home DIR] [--user-config DIR] [--no-splash] [FILE.mem]

#include "dialogfilechooser.h"
#include "messageboxprompter.h"
#include "programstart.h"

#include "core/session.h"
#include "editor/mainwindow.h"

#include <QApplication>
#include <cstdio>

using namespace korvel;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::printf("Usage: korvel [--home DIR] [--user-config DIR] [--no-splash] [FILE.mem]\n");
        return 0;
    }
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "korvel: %s\n", qPrintable(options.error));
        return 2;
    }

    Session session;
    session.paths = AppPaths::resolve(options.home, options.userConfig);
    MessageBoxPrompter prompter;
    DialogFileChooser files;
    session.prompter = &prompter;
    session.files = &files;

    std::unique_ptr<MainWindow> window = startProgram(session, options);
    if (!window)
        return 1;
    prompter.setParent(window.get());
    files.setParent(window.get());
    return app.exec();
}
