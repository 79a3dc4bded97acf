#pragma once
// The small status window (states2) shown while the control panel is minimised: the four
// display lines and a round busy mark, borderless and always on top. A click on its "X" or a
// double click on a line brings the panel back; the window can be dragged to another place,
// which vfo.ini keeps.

#include "panel/panelstate.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace korvel {

class BusyMarkWidget;

class PanelStatusWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PanelStatusWindow(QWidget *parent = nullptr);

    void setLines(const std::array<DisplayLine, 4> &lines);
    void setBusy(bool busy);
    bool busy() const { return m_busyOn; }
    void setColours(const QColor &foreground, const QColor &background);
    QString lineText(int i) const;
    QString fontFamily() const;

    // The default place: the bottom-right corner of the screen, 500 twips above the bottom.
    QPoint defaultPosition() const;
    // Places the window: at the stored left/top (twips) when custom is 1 and a place is
    // stored, else at the default place.
    void placeAt(int leftTwips, int topTwips, int custom);

signals:
    // "X" or a double click on a line: the panel is to be restored.
    void restoreRequested();
    // The user dragged the window to a place of their own.
    void dragged();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::array<QLabel *, 4> m_lines{};
    BusyMarkWidget *m_busy = nullptr;
    QToolButton *m_close = nullptr;
    bool m_busyOn = false;
    QPoint m_dragOffset;
    QPoint m_dragStart;
    bool m_dragging = false;
};

} // namespace korvel
