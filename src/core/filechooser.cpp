/*
 * Takes a save dialog's default suffix from a filter written in the program's
 * "description|patterns" form. It also implements the scripted chooser, which answers open, save
 * and folder requests from a queue and records each request with the window it was asked over.
 */
#include "filechooser.h"

#include <QRegularExpression>
#include <QStringList>

namespace korvel {

QString defaultSuffixOf(const QString &filter)
{
    // The patterns of the first description are the second part. A filter with no "|" is taken
    // whole. An empty filter splits into one empty part, matches nothing and gives "".
    const QStringList parts = filter.split(QLatin1Char('|'));
    const QString patterns = parts.size() > 1 ? parts[1] : parts.value(0);
    // Only a plain suffix matches. "*.mem" gives "mem", and "*.txt;*.log" gives "txt" because a
    // ";" may end the first pattern. "*.*" gives "" because "*" is not in the suffix class.
    static const QRegularExpression first(QStringLiteral("^\\s*\\*\\.([A-Za-z0-9_]+)\\s*(;|$)"));
    const auto m = first.match(patterns);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString ScriptedFileChooser::next(Request r)
{
    // The owner is taken when the request is made. An empty queue answers "", which callers read
    // as cancel.
    r.owner = owner();
    requests.append(r);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedFileChooser::openFile(const QString &title, const QString &folder, const QString &filter)
{
    return next({QStringLiteral("open"), title, folder, filter, nullptr, QString()});
}

QString ScriptedFileChooser::saveFile(const QString &title, const QString &folder, const QString &filter,
                                      const QString &fileName)
{
    return next({QStringLiteral("save"), title, folder, filter, nullptr, fileName});
}

QString ScriptedFileChooser::chooseFolder(const QString &title, const QString &folder)
{
    return next({QStringLiteral("folder"), title, folder, QString(), nullptr, QString()});
}

} // namespace korvel
