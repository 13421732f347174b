#pragma once

#include "ReportControl.h"

#include <QColor>
#include <QStringList>
#include <QVector>

namespace kalvero {

// A bar chart made of the page's own items (boxes, rules, texts), so that
// the preview, the printer and the PDF show the same bars.
//   Columns: a group per category along the bottom, a bar per series in
//   each, the scale on the left and the legend above.
//   Bars: a row per category, its name on the left, a bar per series with
//   its value at the bar's end, the scale below.
// The chart is as tall as its content: columnHeight of plot, or a row per
// category. An empty chart takes only its frame, so that a band printing it
// for some records only grows for those.
class ReportChart : public ReportControl {
public:
    enum class Kind { Columns, Bars };
    struct Series {
        QString name;
        QColor fill;
        QVector<double> values;  // one per category; a missing one is 0
    };

    ReportChart(double left, double top, double width, double height);

    void setKind(Kind kind) { m_kind = kind; }
    Kind kind() const { return m_kind; }
    void setCategories(const QStringList &categories) { m_categories = categories; }
    const QStringList &categories() const { return m_categories; }
    void setSeries(const QVector<Series> &series) { m_series = series; }
    const QVector<Series> &series() const { return m_series; }
    void setColumnHeight(double mm) { m_columnHeight = mm; }
    void clear();
    bool isEmpty() const { return m_categories.isEmpty() || m_series.isEmpty(); }

    // The top of the scale and the distance between its marks, for values
    // up to highest: 1, 2 or 5 times a power of ten, about five marks.
    static std::pair<double, double> scale(double highest);

    bool growsDownwards() const override { return true; }
    double layOut(const ReportContext &context, QPointF origin, std::vector<PageItem> &items) override;

private:
    double value(const Series &series, int category) const;
    double highest() const;
    void text(const ReportContext &context, const QString &line, QPointF topLeft, double width, Qt::Alignment align,
              std::vector<PageItem> &items) const;
    double legend(const ReportContext &context, QPointF topLeft, std::vector<PageItem> &items) const;
    double layOutColumns(const ReportContext &context, QRectF frame, std::vector<PageItem> &items) const;
    double layOutBars(const ReportContext &context, QRectF frame, std::vector<PageItem> &items) const;

    Kind m_kind = Kind::Columns;
    QStringList m_categories;
    QVector<Series> m_series;
    double m_columnHeight = 50.0;
};

}  // namespace kalvero
