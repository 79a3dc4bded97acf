// Tool windows beside the main window: where they open, how they close.

#include "featurewiring.h"

#include <QKeyEvent>
#include <QWidget>

namespace korvel {

namespace {

// Escape pressed anywhere in the window (and not used by the widget that had it) closes it.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget *window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            m_window->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void presentToolWindow(QWidget *tool, QWidget *mainWindow)
{
    if (!tool)
        return;
    // A window the user has not seen yet opens over the main window, where the user looks,
    // not in the corner the window manager picks for a window without a position.
    if (!tool->property("korvelPresented").toBool()) {
        tool->setProperty("korvelPresented", true);
        tool->installEventFilter(new EscapeCloses(tool));
        if (mainWindow) {
            // A size the window chose itself (a stored one) stays.
            if (!tool->testAttribute(Qt::WA_Resized))
                tool->adjustSize();
            QRect frame = tool->frameGeometry();
            frame.moveCenter(mainWindow->frameGeometry().center());
            tool->move(frame.topLeft());
        }
    }
    tool->show();
    tool->raise();
    tool->activateWindow();
}

} // namespace korvel
