#pragma once
// A box that ignores the Enter key, so that Enter in it neither closes its dialog nor presses
// the dialog's default button.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace korvel {

class IgnoreEnterFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

inline void ignoreEnterKey(QWidget *box)
{
    box->installEventFilter(new IgnoreEnterFilter(box));
}

} // namespace korvel
