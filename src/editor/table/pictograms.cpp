// Pictograms for the scanner-specific commands (no icon theme names them): drawn on a 24 x 24
// grid in the desktop's palette-independent colours, so they read on light and dark toolbars.
#include "pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace korvel {

namespace {

// Shared colours: Ink for outlines, Paper for sheet fills, and Blue, Green and Red for arrows,
// badges and marks.
const QColor Ink(0x30, 0x3a, 0x46);
const QColor Blue(0x2a, 0x6f, 0xc9);
const QColor Green(0x2e, 0x8b, 0x57);
const QColor Red(0xc0, 0x39, 0x2b);
const QColor Paper(0xfa, 0xfa, 0xfa);

// A small table: a sheet with rows.
void table(QPainter &p, const QRectF &r, int rows = 4)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
    const qreal h = r.height() / rows;
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(r.left(), r.top() + i * h), QPointF(r.right(), r.top() + i * h));
}

// The scanner: a handheld body with display, keypad and antenna.
void scanner(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.2));
    // The antenna rises 4 units above r's top at a quarter of the width, so r has to sit at least
    // 4 units below the icon's top edge.
    p.drawLine(QPointF(r.left() + r.width() * 0.25, r.top()), QPointF(r.left() + r.width() * 0.25, r.top() - 4));
    p.setBrush(QColor(0x55, 0x5f, 0x6b));
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(QColor(0x9e, 0xe0, 0x9e));
    p.setPen(Qt::NoPen);
    // The display fills the upper 30% of the body, inset by 1.5 units at each side.
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 2, r.width() - 3, r.height() * 0.3));
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    // A 2 x 2 keypad in the lower half, with the key rows 3.2 units apart.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            p.drawRect(QRectF(r.left() + 2 + x * (r.width() - 4) / 2, r.top() + r.height() * 0.5 + y * 3.2,
                              (r.width() - 6) / 2, 2));
}

// A text file: a sheet with a folded corner and lines of text.
void document(QPainter &p, const QRectF &r)
{
    // The folded corner is 35% of the width: 2.8 units for an 8-unit sheet.
    const qreal fold = r.width() * 0.35;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(sheet);
    // These two lines draw the crease over the corner the path has already cut off.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(Ink, 0.9));
    // Text lines start below the fold and repeat every 2.5 units until 1.5 units above the bottom.
    for (qreal y = r.top() + fold + 2.5; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // The direction is normalised so the head's size does not depend on the arrow's length.
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    // The tip sits 1.5 units past to, covering the shaft's round cap; the base of the head lies 4
    // units back and is 7 units wide.
    head.moveTo(to + u * 1.5);
    head.lineTo(to - u * 4 + n * 3.5);
    head.lineTo(to - u * 4 - n * 3.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

void badge(QPainter &p, QPointF centre, const QColor &c, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // A filled circle of radius 5 with a white minus; plus adds the vertical bar.
    p.drawEllipse(centre, 5, 5);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(centre + QPointF(-2.8, 0), centre + QPointF(2.8, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -2.8), centre + QPointF(0, 2.8));
}

} // namespace

QIcon pictogram(Pictogram kind)
{
    // Drawn at 48 x 48 pixels under a 2x scale, so every coordinate below is on a 24 x 24 grid and
    // the icon stays sharp at double resolution.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    switch (kind) {
    case Pictogram::ReadFromScanner:
        scanner(p, QRectF(1.5, 7, 8, 15));
        table(p, QRectF(14.5, 4.5, 8, 15));
        // Scanner on the left, table on the right, and the arrow runs from scanner to table;
        // SendToScanner mirrors this layout.
        arrow(p, QPointF(9, 12), QPointF(15, 12), Green);
        break;
    case Pictogram::SendToScanner:
        table(p, QRectF(1.5, 4.5, 8, 15));
        scanner(p, QRectF(14.5, 7, 8, 15));
        arrow(p, QPointF(9, 12), QPointF(15, 12), Blue);
        break;
    case Pictogram::VirtualControl:
        scanner(p, QRectF(5.5, 5.5, 13, 17));
        break;
    case Pictogram::RangeEditor:
        scanner(p, QRectF(1.5, 7, 8, 15));
        // A span bar with end stops beside the scanner.
        p.setPen(QPen(Blue, 1.8));
        p.drawLine(QPointF(12, 14), QPointF(22.5, 14));
        p.drawLine(QPointF(12, 10), QPointF(12, 18));
        p.drawLine(QPointF(22.5, 10), QPointF(22.5, 18));
        break;
    case Pictogram::BankTags: {
        QPainterPath tag;
        // A tag outline with a punched hole, above a two-row table.
        tag.moveTo(3, 8);
        tag.lineTo(8, 3);
        tag.lineTo(21, 3);
        tag.lineTo(21, 13);
        tag.lineTo(8, 13);
        tag.closeSubpath();
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(0xf4, 0xd0, 0x3f));
        p.drawPath(tag);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(7.5, 8), 1.6, 1.6);
        table(p, QRectF(6.5, 15.5, 15, 7), 2);
        break;
    }
    case Pictogram::CopyMoveSwapChannels:
        table(p, QRectF(2.5, 2.5, 19, 19), 5);
        // Rows 2 and 4 of the five are tinted; the pen left by table() still outlines them.
        p.setBrush(QColor(0xbb, 0xd6, 0xf2));
        p.drawRect(QRectF(2.5, 2.5 + 19.0 / 5, 19, 19.0 / 5));
        p.drawRect(QRectF(2.5, 2.5 + 3 * 19.0 / 5, 19, 19.0 / 5));
        arrow(p, QPointF(17, 8.5), QPointF(17, 15), Blue);
        break;
    case Pictogram::CopyMoveSwapBanks:
        table(p, QRectF(1.5, 1.5, 11, 14), 3);
        table(p, QRectF(11.5, 8.5, 11, 14), 3);
        arrow(p, QPointF(4, 19), QPointF(9.5, 19), Blue);
        arrow(p, QPointF(20, 4.5), QPointF(14.5, 4.5), Blue);
        break;
    case Pictogram::RemoveAllEmptyLines:
        table(p, QRectF(2.5, 2.5, 15, 19), 5);
        badge(p, QPointF(18, 18), Red, false);
        break;
    case Pictogram::FillSeries: {
        table(p, QRectF(4.5, 2.5, 15, 19), 3);
        QFont f = p.font();
        f.setPixelSize(6);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Blue);
        for (int i = 0; i < 3; ++i)
            p.drawText(QRectF(4.5, 2.5 + i * 19.0 / 3, 15, 19.0 / 3), Qt::AlignCenter, QString::number(i + 1));
        break;
    }
    case Pictogram::CutLines:
    case Pictogram::CopyLines:
    case Pictogram::PasteLines: {
        table(p, QRectF(2.5, 2.5, 19, 19), 5);
        p.setPen(Qt::NoPen);
        // The middle row of five is tinted: red for cut, blue for copy, green for paste.
        p.setBrush(kind == Pictogram::CutLines ? QColor(0xf2, 0xbb, 0xbb)
                                               : kind == Pictogram::CopyLines ? QColor(0xbb, 0xd6, 0xf2)
                                                                              : QColor(0xc6, 0xe8, 0xc6));
        p.drawRect(QRectF(3, 2.5 + 2 * 19.0 / 5 + 0.6, 18, 19.0 / 5 - 1.2));
        if (kind == Pictogram::CutLines) {
            p.setPen(QPen(Red, 1.6));
            // The cut line crosses at y = 12, the centre of the middle band, which runs from 2.5 +
            // 2 * 3.8 = 10.1 to 13.9.
            p.drawLine(QPointF(1, 12), QPointF(23, 12));
        } else if (kind == Pictogram::CopyLines) {
            badge(p, QPointF(18, 18), Blue, true);
        } else {
            // Paste: an arrow rising into the row from below.
            arrow(p, QPointF(12, 22), QPointF(12, 15), Green);
        }
        break;
    }
    case Pictogram::FindDuplicates:
    case Pictogram::RemoveDuplicates:
        table(p, QRectF(2.5, 2.5, 19, 19), 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xd0, 0x3f));
        // Rows 2 and 4 are marked as the matching pair; RemoveDuplicates adds the red minus badge.
        p.drawRect(QRectF(3, 2.5 + 19.0 / 5 + 0.6, 18, 19.0 / 5 - 1.2));
        p.drawRect(QRectF(3, 2.5 + 3 * 19.0 / 5 + 0.6, 18, 19.0 / 5 - 1.2));
        if (kind == Pictogram::RemoveDuplicates)
            badge(p, QPointF(18, 18), Red, false);
        break;
    case Pictogram::DataImport:
        document(p, QRectF(1.5, 4.5, 8, 15));
        table(p, QRectF(14.5, 4.5, 8, 15));
        arrow(p, QPointF(9, 12), QPointF(15, 12), Green);
        break;
    case Pictogram::ClearLines: {
        // The selected row emptied: a table, the row highlighted, an eraser on it.
        table(p, QRectF(2.5, 2.5, 17, 19), 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xbb, 0xd6, 0xf2));
        p.drawRect(QRectF(3, 2.5 + 2 * 19.0 / 5 + 0.6, 16, 19.0 / 5 - 1.2));
        // save and restore confine the translate and rotate to the eraser.
        p.save();
        p.translate(17, 17);
        p.rotate(-40);
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xf2, 0x9c, 0xb0));
        // The eraser's body, then its lighter end.
        p.drawRoundedRect(QRectF(-6, -3, 8, 6), 1, 1);
        p.setBrush(Paper);
        p.drawRoundedRect(QRectF(2, -3, 4, 6), 1, 1);
        p.restore();
        break;
    }
    case Pictogram::FillDown:
        // The first row's value copied into the rows below.
        table(p, QRectF(2.5, 2.5, 13, 19), 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xbb, 0xd6, 0xf2));
        // Every row is tinted first, then the first row is drawn solid to mark the value being
        // copied.
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(3, 2.5 + i * 19.0 / 5 + 0.6, 12, 19.0 / 5 - 1.2));
        p.setBrush(Blue);
        p.drawRect(QRectF(3, 2.5 + 0.6, 12, 19.0 / 5 - 1.2));
        arrow(p, QPointF(19.5, 4), QPointF(19.5, 19), Blue);
        break;
    case Pictogram::EasyFill:
        table(p, QRectF(2.5, 6.5, 15, 15), 4);
        p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
        // The wand runs from the table up to the top right; the four strokes around its tip form a
        // sparkle reaching from 1.2 to 3 units out.
        p.drawLine(QPointF(12, 14), QPointF(21, 5));
        p.setPen(QPen(QColor(0xe6, 0xa1, 0x17), 1.4));
        for (const QPointF &d : {QPointF(0, -3), QPointF(0, 3), QPointF(-3, 0), QPointF(3, 0)})
            p.drawLine(QPointF(21, 5) + d * 0.4, QPointF(21, 5) + d);
        break;
    }
    // The painter is ended before the pixmap is wrapped in the icon.
    p.end();
    return QIcon(pm);
}

} // namespace korvel
