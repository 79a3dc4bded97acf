/*
 * Entry point of korvel-cli: it collects the arguments, answers --version and a stray leading
 * option itself, then builds a Qt application that suits the command and hands the arguments to
 * runCli. The early checks run before any application object exists, so they read argv directly.
 * Afterwards the list is rebuilt from QCoreApplication::arguments() without the program name.
 */
#include "clicommands.h"
#include "korvel/version.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // --version, and an option where the command belongs: one line, no usage text.
    {
        QStringList rest = args;
        QStringList values;
        QString error;
        // The global options are removed only from a copy, so that the first word left can be
        // looked at; when one of them is malformed, error is set, neither check below fires, and
        // the case is left to runCli.
        for (const char *option : {"--home", "--user-config", "--model", "--set", "--trace"})
            korvel::cliTakeOption(rest, QLatin1String(option), &values, &error);
        if (error.isEmpty() && !rest.isEmpty() && rest[0] == QLatin1String("--version")) {
            std::printf("korvel-cli %s\n", KORVEL_VERSION);
            return 0;
        }
        // For example, "korvel-cli --frobnicate" ends here with status 2, while --help and -h go
        // on to runCli.
        if (error.isEmpty() && !rest.isEmpty() && rest[0].startsWith(QLatin1Char('-')) &&
            rest[0] != QLatin1String("--help") && rest[0] != QLatin1String("-h")) {
            std::fprintf(stderr, "korvel-cli: Unknown option: %s (see korvel-cli --help)\n",
                         qPrintable(rest[0]));
            return 2;
        }
    }
    // Commands that draw (print) need fonts, so a GUI application; it renders offscreen unless
    // the caller chose a platform.
    const korvel::CliCommand *command = korvel::cliCommandOf(args);
    std::unique_ptr<QCoreApplication> app;
    // cliCommandOf may return null for an unknown or absent command, which then gets the plain
    // QCoreApplication.
    if (command && command->needsGui) {
        // A QT_QPA_PLATFORM the caller has already set is kept, so a real display can still be
        // chosen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("korvel-cli"));
    args = QCoreApplication::arguments();
    args.removeFirst();
    return korvel::runCli(args);
}
