#pragma once
// The window a message box or file dialog belongs to: the window the user is working in (a
// tool window such as the CSV Mapper, or a modal dialog), so it comes up over that window and
// gives the focus back to it when it closes; the main window when nothing else is active.

#include <QApplication>
#include <QWidget>

namespace korvel {

inline QWidget *dialogParent(QWidget *fallback)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return fallback;
}

} // namespace korvel
