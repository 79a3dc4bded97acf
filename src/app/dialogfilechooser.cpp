#include "dialogfilechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace korvel {

QString translateFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.trimmed());
    }
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

QString DialogFileChooser::openFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, translateFileFilter(filter));
}

QString DialogFileChooser::saveFile(const QString &title, const QString &folder, const QString &filter,
                                    const QString &fileName)
{
    // QFileDialog asks before replacing an existing file.
    const QString start = fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
    return QFileDialog::getSaveFileName(m_parent, title, start, translateFileFilter(filter));
}

QString DialogFileChooser::chooseFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, title, folder);
}

} // namespace korvel
