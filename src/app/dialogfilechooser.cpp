#include "dialogfilechooser.h"

#include "dialogparent.h"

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

QWidget *DialogFileChooser::parentWidget() const
{
    // A window that asked for itself first, else the window the user works in.
    QWidget *owner = qobject_cast<QWidget *>(this->owner());
    return owner ? owner : dialogParent(m_parent);
}

QString DialogFileChooser::openFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), title, folder, translateFileFilter(filter));
}

QString DialogFileChooser::saveFile(const QString &title, const QString &folder, const QString &filter,
                                    const QString &fileName)
{
    // The default suffix is added to a typed name before the dialog checks for an existing
    // file, so "bank" asks about "bank.mem" rather than replacing it unasked.
    QFileDialog dialog(parentWidget(), title, folder, translateFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffixOf(filter));
    if (!fileName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString DialogFileChooser::chooseFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), title, folder);
}

} // namespace korvel
