#pragma once
// The program's start-up around the main window: command-line options, the settings, the
// splash, the program-folder data, the window and the start-up timers, the file to open.

#include <QString>
#include <QStringList>
#include <memory>

namespace korvel {

class MainWindow;
class Session;

struct StartOptions
{
    QString home;       // --home DIR
    QString userConfig; // --user-config DIR
    QString file;       // FILE.mem, opened once the window shows
    bool splash = true;
    bool help = false;    // --help, -h
    bool version = false; // --version
    QString error; // a message when the arguments are not understood
};

// Arguments without the program name: "--home DIR", "--home=DIR", "--user-config DIR",
// "--user-config=DIR", "--no-splash", "--help", "-h", "--version", "--" (what follows is a
// file) and one optional file. Qt's own options ("-platform NAME", "-style=NAME", ...) are
// left for QApplication, so the arguments can be read before it exists: --help, --version
// and a bad option need no display.
StartOptions parseStartOptions(const QStringList &arguments);

// The text of "korvel --help".
QString startHelpText();

// Loads the settings (false when the program must end: the message has been shown), shows the
// splash, reads the program-folder data, then builds and shows the main window. The session's
// paths, prompter and file chooser are set by the caller.
std::unique_ptr<MainWindow> startProgram(Session &session, const StartOptions &options);

} // namespace korvel
