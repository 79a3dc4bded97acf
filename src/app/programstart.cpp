#include "programstart.h"

#include "splashwindow.h"

#include "core/documentcommands.h"
#include "core/session.h"
#include "core/startup.h"
#include "editor/mainwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace korvel {

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions o;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        auto value = [&](const QString &name, QString &target) {
            if (a == name) {
                if (i + 1 >= arguments.size()) {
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
        if (a == QLatin1String("--no-splash")) {
            o.splash = false;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            o.error = QStringLiteral("Unknown option: ") + a;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            o.error = QStringLiteral("Only one file can be opened: ") + a;
        }
    }
    return o;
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
    if (!loadSettings(session))
        return nullptr;
    if (splash)
        splash->run();
    splash.reset();

    loadProgramFolderData(session);
    auto window = std::make_unique<MainWindow>(session);
    window->applyStartupLayout();
    window->show();
    // The file the user opened the program with wins over the last file of the previous run.
    window->startStartupTimers(options.file.isEmpty());

    if (!options.file.isEmpty()) {
        const QString path = QFileInfo(options.file).absoluteFilePath();
        MainWindow *w = window.get();
        QTimer::singleShot(0, w, [w, path] {
            w->documents().openPath(path);
            w->redrawBank();
            w->refreshBankCaptions();
        });
    }
    return window;
}

} // namespace korvel
