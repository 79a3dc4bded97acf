/*
 * Builds a frameless, modal start-up splash with three centred labels and grows it from a small
 * height to its full height on a 25 ms timer. The constructor lays out the widgets, fixes the
 * width and places the window. run() starts the timer and blocks in exec(). When the full height
 * is reached the timer stops and a one-shot timer accepts the dialog a second later, which ends
 * run().
 */
#include "splashwindow.h"

#include "core/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace korvel {

SplashWindow::SplashWindow(QWidget *parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("splash"));
    setModal(true);
    setStyleSheet(
        QStringLiteral("QDialog { background: rgb(206,228,255); border: 2px solid rgb(40,70,130); }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 10, 24, 10);
    auto *name = new QLabel(QStringLiteral("Korvel"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *models = new QLabel(QStringLiteral("for Uniden BC2xxD/7xxD/ UBC3300"), this);
    models->setAlignment(Qt::AlignCenter);
    auto *maker = new QLabel(QStringLiteral("Vandrel"), this);
    maker->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(models);
    layout->addStretch(1);
    layout->addWidget(maker);

    // 10 twips high at first, 45 twips more every 25 ms up to 1300 twips.
    m_height = qMax(1, 10 / TwipsPerPixel);
    // The full height is never less than the layout's own size hint, so the labels always fit once
    // growth ends.
    m_fullHeight = qMax(1300 / TwipsPerPixel, sizeHint().height());
    const int width = qMax(360, sizeHint().width());
    setFixedWidth(width);
    setMinimumHeight(1);
    resize(width, m_height);
    // Centring uses the full height rather than the current one, so the top edge stays put and the
    // window grows downward.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width / 2, m_fullHeight / 2));

    m_grow.setInterval(25);
    connect(&m_grow, &QTimer::timeout, this, [this] {
        m_height = qMin(m_fullHeight, m_height + 45 / TwipsPerPixel);
        setFixedHeight(m_height);
        if (m_height >= m_fullHeight) {
            m_grow.stop();
            // Accepting ends the exec() in run(), whose result becomes run()'s return value.
            QTimer::singleShot(1000, this, &QDialog::accept);
        }
    });
}

int SplashWindow::run()
{
    // The timer has to start before exec(), because exec() blocks until the dialog is accepted.
    m_grow.start();
    return exec();
}

} // namespace korvel
