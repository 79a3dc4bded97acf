#include "clicommands.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvel-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return korvel::runCli(args);
}
