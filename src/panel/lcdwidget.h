#pragma once
// The panel's display: four lines drawn as LCD character cells (18 cells for line 1, which
// may carry " L/O", 16 for lines 2..4), with blinking ("#" attributes, 650 ms) and inverse
// lines (sixteen "*").

#include "panel/panelsettings.h"
#include "panel/panelstate.h"

#include <QTimer>
#include <QWidget>

namespace korvel {

class LcdWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LcdWidget(QWidget *parent = nullptr);

    void setLines(const std::array<DisplayLine, 4> &lines);
    void setAppearance(const PanelAppearance &appearance);
    const std::array<DisplayLine, 4> &lines() const { return m_lines; }
    // The blink phase: true while blinking characters show in the background colour.
    bool blinkPhase() const { return m_blinkOff; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QSize cellSize() const;

    std::array<DisplayLine, 4> m_lines;
    PanelAppearance m_look;
    QTimer m_blink;
    bool m_blinkOff = false;
};

} // namespace korvel
