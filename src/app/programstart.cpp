/*
 * Reads the window program's command line and starts it. parseStartOptions sorts the arguments
 * into start options, keeps only the first error and passes over Qt's own options, which
 * QApplication reads itself. startHelpText gives the --help text. startProgram loads the settings
 * behind an optional splash, then builds and shows the main window. It queues the opening of the
 * given file and, on a first start, the set-up dialog, so both run once the window shows.
 * parseStartOptions runs before QApplication exists; startProgram needs the application and a
 * session whose paths are already resolved.
 */
#include "programstart.h"

#include "splashwindow.h"

#include "core/documentcommands.h"
#include "core/session.h"
#include "core/startup.h"
#include "editor/window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace korvel {

namespace {

// Options QApplication takes out of the command line itself (with one dash or two), with and
// without a value.
bool isQtOption(const QString &argument, bool *takesValue)
{
    static const char *const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "display", "geometry", "name", "title", "style", "stylesheet"};
    static const char *const flags[] = {"qmljsdebugger", "reverse", "widgetcount", "nograb", "dograb", "sync"};
    // Strips one or two leading dashes and any "=value", so "-style", "--style" and
    // "--style=fusion" all compare as "style".
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const int eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0)
        name.truncate(eq);
    // A value option written with '=' already carries its value, so only the bare form consumes
    // the next argument.
    for (const char *n : withValue)
        if (name == QLatin1String(n)) {
            *takesValue = eq < 0;
            return true;
        }
    for (const char *n : flags)
        if (name == QLatin1String(n)) {
            *takesValue = false;
            return true;
        }
    return false;
}

} // namespace

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions o;
    // After "--", every argument is a file name, even one that starts with a dash.
    bool onlyFiles = false;
    // Only the first file is kept; a second becomes an error, and only if no earlier error was
    // recorded, because o.error only ever holds the first error.
    auto fileArgument = [&](const QString &a) {
        if (o.file.isEmpty())
            o.file = a;
        else if (o.error.isEmpty())
            o.error = QStringLiteral("Only one file can be opened: ") + a;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        if (onlyFiles) {
            fileArgument(a);
            continue;
        }
        // Matches both "--home DIR" and "--home=DIR". A missing value at the end of the line
        // records an error but still counts as matched, so the option is not reported again as
        // unknown.
        auto value = [&](const QString &name, QString &target) {
            if (a == name) {
                if (i + 1 >= arguments.size()) {
                    if (o.error.isEmpty())
                        o.error = name + QStringLiteral(" needs a folder");
                    return true;
                }
                target = arguments[++i];
                return true;
            }
            if (a.startsWith(name + QLatin1Char('='))) {
                target = a.mid(name.size() + 1);
                return true;
            }
            return false;
        };
        if (value(QStringLiteral("--home"), o.home) || value(QStringLiteral("--user-config"), o.userConfig))
            continue;
        bool qtValue = false;
        if (a == QLatin1String("--no-splash")) {
            o.splash = false;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--")) {
            onlyFiles = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && isQtOption(a, &qtValue)) {
            if (qtValue)
                ++i;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            if (o.error.isEmpty())
                o.error = QStringLiteral("Unknown option: ") + a;
        } else {
            // A lone "-" lands here as a file name, since an option needs more than the dash.
            fileArgument(a);
        }
    }
    return o;
}

QString startHelpText()
{
    return QStringLiteral(
        "Usage: korvel [OPTION]... [FILE.mem]\n"
        "Edit, store and transfer the memory of BC250D, BC296D, BC785D, BC796D and UBC3300\n"
        "scanners. FILE.mem opens once the window shows.\n"
        "\n"
        "Options:\n"
        "  --home DIR         the program folder (default: $KORVEL_HOME, else ~/.local/share/korvel)\n"
        "  --user-config DIR  the per-user settings (default: $KORVEL_USER_CONFIG, else ~/.config/korvel)\n"
        "  --no-splash        start without the splash window\n"
        "  -h, --help         show this help and exit\n"
        "  --version          show the version and exit\n"
        "Qt's own options (-platform NAME, -style NAME, ...) are understood as well.\n"
        "\n"
        "Exit status:\n"
        "  0  the program ended normally (or --help, --version)\n"
        "  1  the settings could not be loaded (the message has been shown)\n"
        "  2  the command line is not understood\n");
}

std::unique_ptr<MainWindow> startProgram(Session &session, const StartOptions &options)
{
    // Registry values, setup.ini, com250.ini and the model flags load while the splash opens.
    std::unique_ptr<SplashWindow> splash;
    if (options.splash) {
        splash = std::make_unique<SplashWindow>();
        splash->show();
        QApplication::processEvents();
    }
    // Read before the settings load; it decides below whether the communication set-up opens once
    // the window shows.
    const bool firstStart = isFirstStart(session.paths);
    // A failed load returns no window, and main then exits with status 1, as the help text
    // promises.
    if (!loadSettings(session))
        return nullptr;
    if (splash)
        splash->run();
    // The splash closes before the program folder data loads and the main window is built.
    splash.reset();

    loadProgramFolderData(session);
    auto window = std::make_unique<MainWindow>(session);
    window->applyStartupLayout();
    window->show();
    // The file the user opened the program with wins over the last file of the previous run.
    window->startStartupTimers(options.file.isEmpty());

    if (!options.file.isEmpty()) {
        // Made absolute now, against the folder the program started in, before the open is queued.
        const QString path = QFileInfo(options.file).absoluteFilePath();
        MainWindow *w = window.get();
        // A zero-delay timer runs the open from the event loop after app.exec starts and the
        // window is shown. The bank is then redrawn and its captions refreshed so the window
        // reflects the opened file.
        QTimer::singleShot(0, w, [w, path] {
            w->documents().openPath(path);
            w->redrawBank();
            w->refreshBankCaptions();
        });
    }
    // Never told where the scanner is: once the window shows, the communication set-up opens
    // and says what to choose (a demo scanner when there is no scanner at hand).
    if (firstStart) {
        MainWindow *w = window.get();
        // The action is looked up by name; if the window has no such action, nothing opens.
        QTimer::singleShot(0, w, [w] {
            if (QAction *setup = w->action(QStringLiteral("actRs232CommunicationAndScannerModelSetup")))
                setup->trigger();
        });
    }
    return window;
}

} // namespace korvel
