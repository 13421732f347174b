/*
 * Draws a laid-out page onto any QPainter, converting the page's millimetres to device pixels from
 * the device's logical DPI, so the same items serve screen and printer. Items are drawn in list
 * order, each later one over the earlier ones. The painter's state is saved before the page and
 * restored after it.
 */
#include "ReportPagePainter.h"

#include <QPaintDevice>
#include <QPainter>

namespace kalvero::ReportPagePainter {

void paint(QPainter &painter, const ReportPage &page) {
    // There are 25.4 mm per inch, so at 96 dpi one mm is about 3.78 pixels and a 10 mm frame
    // becomes about 37.8 px.
    const double sx = painter.device()->logicalDpiX() / 25.4;
    const double sy = painter.device()->logicalDpiY() / 25.4;
    auto rect = [sx, sy](const QRectF &r) { return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy); };
    auto point = [sx, sy](const QPointF &p) { return QPointF(p.x() * sx, p.y() * sy); };

    painter.save();
    painter.setPen(Qt::black);
    QFont current = painter.font();
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            // The font is set only when it differs from the previous text's, which spares a font
            // switch per item on long pages.
            if (!t->font.isCopyOf(current)) {
                painter.setFont(t->font);
                current = t->font;
            }
            // A clipped text is cut at its frame; the save and restore keep that clip from
            // reaching later items.
            if (t->clipped) {
                painter.save();
                painter.setClipRect(rect(t->frame), Qt::IntersectClip);
                painter.drawText(point(t->baseline), t->text);
                painter.restore();
            } else {
                painter.drawText(point(t->baseline), t->text);
            }
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            // Line width scales with the horizontal factor. The pen goes back to plain black
            // afterwards so that texts keep their usual pen.
            painter.setPen(QPen(Qt::black, l->widthMm * sx, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(point(l->from), point(l->to));
            painter.setPen(Qt::black);
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            painter.save();
            // The clip is applied before the image is drawn, so an image whose target is larger
            // than its clip shows only the clipped part.
            painter.setClipRect(rect(i->clip), Qt::IntersectClip);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, i->smooth);
            painter.drawImage(rect(i->target), i->image);
            painter.restore();
        } else if (const auto *b = std::get_if<BarsItem>(&item)) {
            for (const QRectF &bar : b->bars)
                painter.fillRect(rect(bar), Qt::black);
        } else if (const auto *x = std::get_if<BoxItem>(&item)) {
            const QRectF r = rect(x->rect);
            // The fill goes down first. The outline, drawn only for a positive width, goes over
            // its edge with no brush so the fill still shows.
            painter.fillRect(r, x->fill);
            if (x->outlineMm > 0) {
                painter.save();
                painter.setPen(QPen(Qt::black, x->outlineMm * sx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                painter.restore();
            }
        }
    }
    painter.restore();
}

}  // namespace kalvero::ReportPagePainter
