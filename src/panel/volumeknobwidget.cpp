/*
 * A round knob that turns in fixed steps while a mouse button is held. A left or right press sets
 * the direction, turns once at once and starts a repeat timer whose timeouts call turn() again.
 * The repeat stops once neither button is down or the widget hides. Each turn moves the stored
 * angle, repaints the knob and emits volumeDown or volumeUp. A double click stops the repeat and
 * reports doubleClicked, and the painted pointer follows the stored angle.
 */
#include "volumeknobwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace korvel {

VolumeKnobWidget::VolumeKnobWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("volumeKnob"));
    // Fixed to the 64 by 64 size hint, so the knob is always square and never stretched by a
    // layout.
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Volume: hold the left button to turn it down, the right button to turn it up; "
                              "double click for CH/FREQ"));
    // Right presses must reach mousePressEvent as volume-up turns rather than open a context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_repeat.setInterval(RepeatMs);
    connect(&m_repeat, &QTimer::timeout, this, &VolumeKnobWidget::turn);
}

void VolumeKnobWidget::setAngle(int degrees)
{
    // In C++ the remainder of a negative value stays negative, so -25 becomes 335 here; 385
    // becomes 25.
    degrees %= 360;
    if (degrees < 0)
        degrees += 360;
    // An unchanged angle gives no repaint and no angleChanged signal.
    if (degrees != m_angle) {
        m_angle = degrees;
        update();
        emit angleChanged(m_angle);
    }
}

void VolumeKnobWidget::turn()
{
    // With m_direction 0 the angle stays the same and neither volume signal is emitted.
    setAngle(m_angle + m_direction * StepDegrees);
    if (m_direction < 0)
        emit volumeDown();
    else if (m_direction > 0)
        emit volumeUp();
}

void VolumeKnobWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_direction = event->button() == Qt::LeftButton ? -1 : 1;
    turn();
    m_repeat.start();
}

void VolumeKnobWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // buttons() lists the buttons still down after this release, so letting go of one of two held
    // buttons keeps the repeat running.
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        m_repeat.stop();
        m_direction = 0;
    }
}

void VolumeKnobWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has turned the knob once already; the second one only
    // stands for CH/FREQ.
    m_repeat.stop();
    m_direction = 0;
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void VolumeKnobWidget::hideEvent(QHideEvent *)
{
    // Stops the repeat so a hidden knob does not go on emitting volume signals.
    m_repeat.stop();
    m_direction = 0;
}

void VolumeKnobWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // A square centred in the widget, shrunk by 3 px on each side so the 2 px outline stays inside
    // the widget.
    const QRectF body = QRectF((width() - side) / 2, (height() - side) / 2, side, side).adjusted(3, 3, -3, -3);
    QRadialGradient shade(body.center() - QPointF(side / 6, side / 6), side / 1.4);
    shade.setColorAt(0, QColor(0x9a, 0x9a, 0x9a));
    shade.setColorAt(1, QColor(0x30, 0x30, 0x30));
    p.setPen(QPen(QColor(0x18, 0x18, 0x18), 2));
    p.setBrush(shade);
    p.drawEllipse(body);
    // The pointer: the knob is 1200 twips across; the pointer runs from its centre (600, 600)
    // to (600 + 200 sin a, 600 - 200 cos a).
    const QPointF c = body.center();
    // Scales the 200/1200 ratio to the full side: with side 64 the pointer is about 10.7 px long.
    const qreal length = side * 200 / 1200;
    const qreal a = qDegreesToRadians(qreal(m_angle));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // Device y grows downward, hence the minus: angle 0 points straight up and 90 points right.
    p.drawLine(c, c + QPointF(length * std::sin(a), -length * std::cos(a)));
}

} // namespace korvel
