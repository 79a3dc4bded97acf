#pragma once
// The volume knob of the BC296D, BC796D and UBC3300 panels. Holding the left button turns it
// down by 25 degrees every 100 ms (one V DOWN each time), holding the right button turns it
// up (V UP); releasing stops. A double click stands for CH/FREQ.

#include <QTimer>
#include <QWidget>

namespace korvel {

class VolumeKnobWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeKnobWidget(QWidget *parent = nullptr);

    static constexpr int RepeatMs = 100;
    static constexpr int StepDegrees = 25;

    int angle() const { return m_angle; }
    void setAngle(int degrees);
    bool repeating() const { return m_repeat.isActive(); }
    QSize sizeHint() const override { return {64, 64}; }

signals:
    void volumeDown();
    void volumeUp();
    void doubleClicked();
    void angleChanged(int degrees);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *) override;

private:
    void turn();

    QTimer m_repeat;
    int m_direction = 0; // -1 down, +1 up
    int m_angle = 0;
};

} // namespace korvel
