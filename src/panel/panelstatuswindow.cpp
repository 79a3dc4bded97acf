/*
 * Shows the scanner's four display lines and a busy mark in a small frameless, always-on-top tool
 * window that opens without taking focus. The owner pushes text and busy state through setLines
 * and setBusy and chooses the place with placeAt. The window reports a request to go back to the
 * panel through restoreRequested and a finished drag through dragged. Mouse handling lives on the
 * window itself: the line labels pass mouse events through, so double clicks and drags on them
 * reach the overrides here.
 */
#include "panelstatuswindow.h"

#include "core/twips.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The font is asked for by name first; when the installed family list lacks it, the system fixed
// font is used at the same 12 points, and both cases are forced to fixed pitch.
QFont statusFont()
{
    // Lucida Console where it is installed, else the system's fixed-width font.
    QFont f(QStringLiteral("Lucida Console"), 12);
    if (!QFontDatabase::families().contains(QStringLiteral("Lucida Console"))) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(12);
    }
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

} // namespace

// The round busy mark: filled while the squelch is open.
class BusyMarkWidget : public QWidget
{
public:
    explicit BusyMarkWidget(QWidget *parent) : QWidget(parent) { setFixedSize(18, 18); }
    void setBusy(bool on)
    {
        // Repaints only when the state changes, so repeated polls with the same busy value cause
        // no redraw.
        if (on != m_on) {
            m_on = on;
            update();
        }
    }
    void setColours(const QColor &fg, const QColor &bg)
    {
        m_fg = fg;
        m_bg = bg;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_fg, 1.5));
        // The busy fill is always red, independent of the colours set; the idle fill uses the
        // background colour.
        p.setBrush(m_on ? QBrush(Qt::red) : QBrush(m_bg));
        // The circle is inset by 2 pixels on each side of the fixed 18 by 18 area so the outline
        // stays inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }

private:
    bool m_on = false;
    QColor m_fg = Qt::cyan, m_bg = Qt::black;
};

PanelStatusWindow::PanelStatusWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("states2"));
    setWindowTitle(QStringLiteral("KORVEL - Status"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    const QFont font = statusFont();
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("statusLine%1").arg(i + 1));
        l->setFont(font);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString(18, QLatin1Char('W'))));
        // Double clicks and drags go to the window.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_lines[i] = l;
        grid->addWidget(l, i, 0);
    }
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("statusClose"));
    m_close->setText(QStringLiteral("X"));
    m_close->setAutoRaise(true);
    QFont closeFont = font;
    closeFont.setBold(true);
    m_close->setFont(closeFont);
    m_close->setToolTip(QStringLiteral("Back to the control panel"));
    connect(m_close, &QToolButton::clicked, this, &PanelStatusWindow::restoreRequested);
    // The close button shares row 0 with the first line in column 1; the busy mark spans rows 2
    // and 3 of that column.
    grid->addWidget(m_close, 0, 1, Qt::AlignRight | Qt::AlignTop);
    m_busy = new BusyMarkWidget(this);
    m_busy->setObjectName(QStringLiteral("statusBusyMark"));
    grid->addWidget(m_busy, 2, 1, 2, 1, Qt::AlignCenter);
    setColours(Qt::cyan, Qt::black);
    // Sizes the window to its layout before any placement, since defaultPosition reads the size.
    adjustSize();
}

void PanelStatusWindow::setLines(const std::array<DisplayLine, 4> &lines)
{
    // setText is called only for changed lines, so an unchanged poll triggers no relayout.
    for (int i = 0; i < 4; ++i)
        if (m_lines[i]->text() != lines[i].text)
            m_lines[i]->setText(lines[i].text);
}

void PanelStatusWindow::setBusy(bool busy)
{
    m_busyOn = busy;
    m_busy->setBusy(busy);
}

void PanelStatusWindow::setColours(const QColor &foreground, const QColor &background)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, foreground);
    p.setColor(QPalette::ButtonText, foreground);
    p.setColor(QPalette::Button, background);
    setPalette(p);
    m_busy->setColours(foreground, background);
}

QString PanelStatusWindow::lineText(int i) const
{
    return m_lines[i]->text();
}

QString PanelStatusWindow::fontFamily() const
{
    return m_lines[0]->font().family();
}

QPoint PanelStatusWindow::defaultPosition() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    // QRect's right and bottom are inclusive, hence the + 1: on a 1024 by 768 screen a 200 by 80
    // window lands at x 824 and at y 688 less 500 twips in pixels.
    return {r.right() + 1 - size.width(), r.bottom() + 1 - size.height() - 500 / TwipsPerPixel};
}

void PanelStatusWindow::placeAt(int leftTwips, int topTwips, int custom)
{
    // Recomputes the size first so the default place matches the current text.
    adjustSize();
    QPoint at = defaultPosition();
    // Only custom 1 uses stored values, and each axis separately: a stored 0 keeps the default on
    // that axis, so left 3000, top 0 moves x to 3000 twips in pixels and leaves y at the default.
    if (custom == 1) {
        if (leftTwips > 0)
            at.setX(leftTwips / TwipsPerPixel);
        if (topTwips > 0)
            at.setY(topTwips / TwipsPerPixel);
    }
    move(at);
}

void PanelStatusWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    for (QLabel *l : m_lines)
        if (l->geometry().contains(event->position().toPoint())) {
            emit restoreRequested();
            return;
        }
    QWidget::mouseDoubleClickEvent(event);
}

void PanelStatusWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Records the start position and the grab offset from the frame corner so the window keeps
        // the same point under the cursor while it moves.
        m_dragging = true;
        m_dragStart = pos();
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void PanelStatusWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moves only while the left button is still held during a drag started here.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void PanelStatusWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press and release without movement emits nothing, so only a real move marks the place as
    // the user's own.
    if (m_dragging && pos() != m_dragStart)
        emit dragged();
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace korvel
