#include "filechooser.h"

namespace korvel {

QString ScriptedFileChooser::next(Request r)
{
    requests.append(r);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedFileChooser::openFile(const QString &title, const QString &folder, const QString &filter)
{
    return next({QStringLiteral("open"), title, folder, filter});
}

QString ScriptedFileChooser::saveFile(const QString &title, const QString &folder, const QString &filter,
                                      const QString &)
{
    return next({QStringLiteral("save"), title, folder, filter});
}

QString ScriptedFileChooser::chooseFolder(const QString &title, const QString &folder)
{
    return next({QStringLiteral("folder"), title, folder, QString()});
}

} // namespace korvel
