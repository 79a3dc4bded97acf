#pragma once
// Waiting, from a timer callback, for the modal dialog a menu action opens.

#include "link/windows/transferdialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvel::test {

// The modal dialog of the given type, once it is up (up to 10 s), or nullptr.
template<class Dialog>
Dialog *waitForModal()
{
    for (int i = 0; i < 400; ++i) {
        if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            return d;
        QTest::qWait(25);
    }
    return nullptr;
}

// Runs the step on the next modal dialog, from the event loop, once it shows.
inline void onModal(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            onModal(step);
            return;
        }
        step(w);
    });
}

// Runs f on the modal dialog of type T as soon as it shows (polling every 10 ms, so it also
// finds a dialog opened from inside another one), and rejects the dialog if f left it open.
// A dialog that does not show within 3 s leaves *ran false, for the test to fail on.
template<typename T>
void whenShown(std::function<void(T *)> f, bool *ran)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, f, ran, tries] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            f(d);
            if (d->isVisible())
                d->reject();
        } else if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// The modal transfer dialog once its opening exchange with the scanner has finished, or nullptr.
inline TransferDialog *waitForReadyTransferDialog()
{
    auto *d = waitForModal<TransferDialog>();
    for (int i = 0; d && i < 400 && d->jobRunning(); ++i)
        QTest::qWait(25);
    return d;
}

} // namespace korvel::test
