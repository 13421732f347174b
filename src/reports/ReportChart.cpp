/*
 * Lays out a column or bar chart of several series over shared categories as text, line and box
 * page items. layOut moves the frame down by a clear margin and passes it to layOutColumns or
 * layOutBars according to m_kind. Both take their value axis from scale(highest()), draw the
 * legend through legend() and every label through text(), and return the height they used, which
 * layOut raises to at least the frame's height. Negative or missing values are drawn as zero.
 */
#include "ReportChart.h"

#include "ReportContext.h"
#include "TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

constexpr double GridLine = 0.1;
constexpr double AxisLine = 0.25;
constexpr double BarOutline = 0.1;
constexpr double LegendBox = 2.6;
constexpr double Clear = 1.5;  // kept free above and below the chart

// Whole values print without decimals and others with one: 3.0 gives "3", 2.5 gives "2.5".
QString number(double v) {
    return v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 1);
}

// The text cut to the width, "…" showing where.
QString elided(const TextMetrics &m, const QFont &font, const QString &text, double width) {
    if (m.widthMm(font, text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    QString cut = text;
    // One character is chopped at a time until the text plus "…" fits; if nothing fits, only "…"
    // is left.
    while (!cut.isEmpty() && m.widthMm(font, cut + ellipsis) > width)
        cut.chop(1);
    return cut.trimmed() + ellipsis;
}

}  // namespace

ReportChart::ReportChart(double left, double top, double width, double height)
    : ReportControl(left, top, width, height) {}

void ReportChart::clear() {
    m_categories.clear();
    m_series.clear();
}

std::pair<double, double> ReportChart::scale(double highest) {
    // Zero, negative or NaN give {1, 1}, so the divisions by top never meet zero.
    if (!(highest > 0))
        return {1.0, 1.0};
    // Aims at about five steps, rounded up to 1, 2, 5 or 10 times a power of ten: 37 gives raw
    // 7.4, magnitude 1, step 10.
    const double raw = highest / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double nice = normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 5 ? 5 : 10;
    // A highest of 2 gives step 0.5; as a whole number it is raised to step 1, and top becomes 2.
    double step = nice * magnitude;
    // Counts and days are whole: no mark between two of them.
    if (highest == std::floor(highest))
        step = std::max(step, 1.0);
    // The 1e-9 keeps an exact multiple, such as 40 over step 10, from rounding up one more step;
    // 37 gives top 40.
    return {std::ceil(highest / step - 1e-9) * step, step};
}

double ReportChart::value(const Series &series, int category) const {
    // A series shorter than the categories and any negative value count as zero.
    return category < series.values.size() ? std::max(0.0, series.values.at(category)) : 0.0;
}

double ReportChart::highest() const {
    double h = 0;
    for (const Series &s : m_series)
        for (int c = 0; c < m_categories.size(); ++c)
            h = std::max(h, value(s, c));
    return h;
}

void ReportChart::text(const ReportContext &context, const QString &line, QPointF topLeft, double width,
                       Qt::Alignment align, std::vector<PageItem> &items) const {
    const TextMetrics &m = context.metrics;
    // The item's frame spans the full width; only the start of the baseline moves for right or
    // centred text.
    const double w = m.widthMm(m_font, line);
    double x = topLeft.x();
    if (align & Qt::AlignRight)
        x += width - w;
    else if (align & Qt::AlignHCenter)
        x += (width - w) / 2;
    items.push_back(TextItem{QRectF(topLeft.x(), topLeft.y(), width, m.lineHeightMm(m_font)),
                             QPointF(x, topLeft.y() + m.ascentMm(m_font)), line, m_font, false});
}

double ReportChart::legend(const ReportContext &context, QPointF topLeft, std::vector<PageItem> &items) const {
    const TextMetrics &m = context.metrics;
    const double lineHeight = m.lineHeightMm(m_font);
    double x = topLeft.x();
    for (const Series &s : m_series) {
        // Each series gets a LegendBox square centred on the text line, then its name, then 4 mm
        // before the next series.
        const double boxTop = topLeft.y() + (lineHeight - LegendBox) / 2;
        items.push_back(BoxItem{QRectF(x, boxTop, LegendBox, LegendBox), s.fill, BarOutline});
        x += LegendBox + 1.0;
        const double w = m.widthMm(m_font, s.name);
        text(context, s.name, QPointF(x, topLeft.y()), w, Qt::AlignLeft, items);
        x += w + 4.0;
    }
    // Height used: one line plus 2 mm.
    return lineHeight + 2.0;
}

double ReportChart::layOut(const ReportContext &context, QPointF origin, std::vector<PageItem> &items) {
    if (isEmpty())
        return m_frame.height();
    // Clear is added above here and below in the returned height.
    const QRectF frame = m_frame.translated(origin + QPointF(0, Clear));
    const double used =
        m_kind == Kind::Columns ? layOutColumns(context, frame, items) : layOutBars(context, frame, items);
    return std::max(m_frame.height(), used + 2 * Clear);
}

double ReportChart::layOutColumns(const ReportContext &context, QRectF frame, std::vector<PageItem> &items) const {
    const TextMetrics &m = context.metrics;
    const double lineHeight = m.lineHeightMm(m_font);
    const double legendHeight = legend(context, frame.topLeft(), items);
    const auto [top, step] = scale(highest());

    QVector<std::pair<double, QString>> marks;
    double labelWidth = 0;
    // Marks run to top with half a step of slack, so floating-point sums still reach it.
    for (double v = 0; v <= top + step / 2; v += step) {
        marks.push_back({v, number(v)});
        labelWidth = std::max(labelWidth, m.widthMm(m_font, marks.back().second));
    }
    // The plot starts right of the widest mark label and is m_columnHeight tall, whatever the
    // frame's height.
    const QRectF plot(frame.left() + labelWidth + 1.5, frame.top() + legendHeight + lineHeight / 2,
                      frame.width() - labelWidth - 1.5, m_columnHeight);
    auto yOf = [&](double v) { return plot.bottom() - v / top * plot.height(); };
    for (const auto &[v, label] : marks) {
        if (v > 0)
            items.push_back(LineItem{QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)), GridLine});
        text(context, label, QPointF(frame.left(), yOf(v) - lineHeight / 2), labelWidth, Qt::AlignRight, items);
    }

    const int n = int(m_categories.size());
    const double group = plot.width() / n;
    // Each group leaves 10% free on each side and splits 80% among the series: a 100 mm plot with
    // 4 categories and 2 series gives 25 mm groups and 10 mm bars.
    const double bar = group * 0.8 / m_series.size();
    for (int c = 0; c < n; ++c)
        for (int s = 0; s < m_series.size(); ++s) {
            const double h = value(m_series[s], c) / top * plot.height();
            if (h > 0)
                items.push_back(BoxItem{QRectF(plot.left() + c * group + group * 0.1 + s * bar, plot.bottom() - h, bar, h),
                                        m_series[s].fill, BarOutline});
        }
    items.push_back(LineItem{plot.bottomLeft(), plot.bottomRight(), AxisLine});
    items.push_back(LineItem{plot.topLeft(), plot.bottomLeft(), AxisLine});

    // Names that would touch their neighbours: every second, third ... one.
    double widest = 0;
    for (const QString &c : m_categories)
        widest = std::max(widest, m.widthMm(m_font, c));
    // A widest name of 12 mm over 5 mm groups gives ceil(13 / 5) = 3, so every third name is
    // shown.
    const int every = std::max(1, int(std::ceil((widest + 1.0) / group)));
    for (int c = 0; c < n; c += every)
        text(context, m_categories[c], QPointF(plot.left() + c * group + group / 2 - widest / 2, plot.bottom() + 0.8),
             widest, Qt::AlignHCenter, items);
    // Height used from the frame's top through the row of category names.
    return plot.bottom() + 0.8 + lineHeight - frame.top();
}

double ReportChart::layOutBars(const ReportContext &context, QRectF frame, std::vector<PageItem> &items) const {
    const TextMetrics &m = context.metrics;
    const double lineHeight = m.lineHeightMm(m_font);
    double y = frame.top();
    // The legend is drawn only when there is more than one series.
    if (m_series.size() > 1)
        y += legend(context, frame.topLeft(), items);
    const auto [top, step] = scale(highest());

    double names = 0;
    for (const QString &c : m_categories)
        names = std::max(names, m.widthMm(m_font, c));
    // Names take at most 40% of the width and are elided to it; the widest value label is kept
    // free at the right.
    const double nameWidth = std::min(names, frame.width() * 0.4);
    double values = 0;
    for (const Series &s : m_series)
        for (int c = 0; c < m_categories.size(); ++c)
            values = std::max(values, m.widthMm(m_font, number(value(s, c))));
    const double left = frame.left() + nameWidth + 2.0;
    const double width = frame.right() - values - 1.5 - left;
    const double bar = lineHeight * 0.8;
    // A row fits one text line or all series' bars stacked, whichever is taller, plus 1.2 mm.
    const double row = std::max(lineHeight, bar * m_series.size()) + 1.2;
    const int n = int(m_categories.size());
    const double bottom = y + n * row;
    auto xOf = [&](double v) { return left + v / top * width; };

    for (double v = step; v <= top + step / 2; v += step)
        items.push_back(LineItem{QPointF(xOf(v), y), QPointF(xOf(v), bottom), GridLine});
    for (int c = 0; c < n; ++c) {
        const double rowTop = y + c * row;
        const double barsTop = rowTop + (row - bar * m_series.size()) / 2;
        text(context, elided(m, m_font, m_categories[c], nameWidth),
             QPointF(frame.left(), rowTop + (row - lineHeight) / 2), nameWidth, Qt::AlignLeft, items);
        for (int s = 0; s < m_series.size(); ++s) {
            const double v = value(m_series[s], c);
            const double barTop = barsTop + s * bar;
            if (v > 0)
                items.push_back(BoxItem{QRectF(left, barTop, xOf(v) - left, bar), m_series[s].fill, BarOutline});
            // Each value prints just past its bar's end, a zero one beside the axis.
            text(context, number(v), QPointF(xOf(v) + 0.8, barTop + (bar - lineHeight) / 2), values, Qt::AlignLeft,
                 items);
        }
    }
    items.push_back(LineItem{QPointF(left, y), QPointF(left, bottom), AxisLine});
    items.push_back(LineItem{QPointF(left, bottom), QPointF(xOf(top), bottom), AxisLine});
    for (double v = 0; v <= top + step / 2; v += step) {
        const QString label = number(v);
        const double w = m.widthMm(m_font, label);
        text(context, label, QPointF(xOf(v) - w / 2, bottom + 0.8), w, Qt::AlignLeft, items);
    }
    return bottom + 0.8 + lineHeight - frame.top();
}

}  // namespace kalvero
