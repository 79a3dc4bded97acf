/*
 * Paints the panel's LCD from the four DisplayLines given to setLines, in the colours and font of
 * the effective PanelAppearance. A 650 ms timer flips the blink phase and repaints. The cell size
 * follows from the font metrics, so sizeHint changes with the appearance.
 */
#include "lcdwidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvel {

LcdWidget::LcdWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lcdDisplay"));
    setAppearance(PanelAppearance());
    m_blink.setInterval(650);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_blinkOff = !m_blinkOff;
        update();
    });
    m_blink.start();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LcdWidget::setLines(const std::array<DisplayLine, 4> &lines)
{
    // Equal lines skip the repaint, so an unchanged display causes no redraw.
    if (lines == m_lines)
        return;
    m_lines = lines;
    update();
}

void LcdWidget::setAppearance(const PanelAppearance &appearance)
{
    m_look = appearance.effective();
    QFont f(m_look.fontName);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(m_look.fontSize);
    f.setBold(m_look.bold);
    setFont(f);
    // The cell size, and so sizeHint, depend on the font, so the layout is told to ask again.
    updateGeometry();
    update();
}

QSize LcdWidget::cellSize() const
{
    const QFontMetrics fm(font());
    // Cells are the width of 'W' plus 4 pixels (at least 12) and the font height plus 8.
    return QSize(std::max(fm.horizontalAdvance(QLatin1Char('W')) + 4, 12), fm.height() + 8);
}

QSize LcdWidget::sizeHint() const
{
    const QSize c = cellSize();
    return QSize(c.width() * 18 + 16, c.height() * 4 + 16);
}

void LcdWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_look.panel);
    const QSize c = cellSize();
    p.setFont(font());
    for (int line = 0; line < 4; ++line) {
        const DisplayLine &l = m_lines[line];
        const int cells = line == 0 ? 18 : 16;
        for (int i = 0; i < cells; ++i) {
            const QRect r(8 + i * c.width(), 8 + line * c.height(), c.width() - 1, c.height() - 2);
            QColor fg = m_look.foreground, bg = m_look.background;
            // An inverse line ignores blinking; a blinking cell in its off phase is drawn in the
            // background colour so its character vanishes.
            if (l.inverse())
                std::swap(fg, bg);
            else if (l.blinking(i) && m_blinkOff)
                fg = m_look.background;
            p.fillRect(r, bg);
            // Text shorter than the line's cells is padded with blanks.
            const QChar ch = i < l.text.size() ? l.text[i] : QLatin1Char(' ');
            p.setPen(fg);
            p.drawText(r, Qt::AlignCenter, QString(ch));
        }
    }
}

} // namespace korvel
