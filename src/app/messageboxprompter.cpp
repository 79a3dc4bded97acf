/*
 * Shows each Prompter question as a modal QMessageBox over the asking window, else the window the
 * user works in, else the main window. It maps the requested buttons to Qt's and maps the clicked
 * one back. Texts may use CR LF line breaks.
 */
#include "messageboxprompter.h"

#include "dialogparent.h"

#include <QApplication>
#include <QMessageBox>

namespace korvel {

Prompter::Button MessageBoxPrompter::ask(const QString &title, const QString &text, Buttons buttons,
                                         Icon icon)
{
    QWidget *owner = qobject_cast<QWidget *>(this->owner());
    QMessageBox box(owner ? owner : dialogParent(m_parent));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Korvel") : title);
    // The program's texts break lines with CR LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Each requested Prompter button maps to its QMessageBox counterpart; when none is requested
    // the box still gets Ok, so it can always be closed.
    QMessageBox::StandardButtons std;
    if (buttons & Ok)
        std |= QMessageBox::Ok;
    if (buttons & Yes)
        std |= QMessageBox::Yes;
    if (buttons & No)
        std |= QMessageBox::No;
    if (buttons & Cancel)
        std |= QMessageBox::Cancel;
    if (!std)
        std = QMessageBox::Ok;
    box.setStandardButtons(std);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Cancel:
        return Cancel;
    // Any other result from exec, such as a box closed without a button, falls back to the most
    // declining button offered: Cancel if asked for, else No, else Ok.
    default:
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }
}

void MessageBoxPrompter::beep()
{
    QApplication::beep();
}

} // namespace korvel
