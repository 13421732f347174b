#pragma once

#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include "desk/ProtocolFigures.h"
#include "reports/ReportChart.h"

#include <QDateTime>

#include <memory>

namespace kalvero {

class ReportLabel;
class ReportMemo;
class TableReportDataset;
struct SessionState;

// "Estatísticas": how the office worked on the protocols entered in a
// period. Per month of entry a chart and a table of what became of them and
// the days to archiving; the same days per subject, with a chart of the
// medians; the days in each sector. Tables that run over a page repeat
// their column titles. A4, the standard heading.
class FiguresLayout : public ReportLayout {
public:
    // The subjects the chart shows: the most archived ones.
    static constexpr int ChartSubjects = 15;

    FiguresLayout(const ProtocolFigures &figures, const SessionState &session, const QDateTime &issuedAt);
    ~FiguresLayout() override;

    // The series of the monthly chart, in the order they are drawn.
    static QStringList monthSeries();

    class TableRow;

private:
    const SessionState &m_session;
    std::unique_ptr<TableReportDataset> m_rows;
    std::unique_ptr<StandardHeading> m_heading;
    ReportMemo *m_section = nullptr;
    ReportMemo *m_note = nullptr;
    ReportChart *m_chart = nullptr;
    // The charts the rows name, by their number.
    struct Chart {
        ReportChart::Kind kind;
        QStringList categories;
        QVector<ReportChart::Series> series;
    };
    QVector<Chart> m_charts;
    TableRow *m_row = nullptr;
    ReportLabel *m_footer = nullptr;
};

}  // namespace kalvero
