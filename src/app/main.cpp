// korvel: the memory manager's window.
//   korvel [--home DIR] [--user-config DIR] [--no-splash] [--help] [--version] [FILE.mem]

#include "dialogfilechooser.h"
#include "messageboxprompter.h"
#include "programstart.h"

#include "core/session.h"
#include "editor/window/mainwindow.h"
#include "korvel/version.h"

#include <QApplication>
#include <cstdio>

using namespace korvel;

int main(int argc, char **argv)
{
    // The command line is read before QApplication exists: help, version and a bad option
    // are answered without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "korvel: %s (see korvel --help)\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(startHelpText()), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("korvel %s\n", KORVEL_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));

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
