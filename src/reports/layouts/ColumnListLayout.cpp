/*
 * Builds a column list from a column description and rows. The columns' fields name the fields of
 * an in-memory dataset, so each row's values are matched by position. One title label and one
 * detail memo are made per column. The page header's event refills the heading and the footer on
 * every page, and the detail's event refills the memos from the current record. The layout owns
 * the dataset and the heading.
 */
#include "ColumnListLayout.h"

#include "LayoutParts.h"

#include "data/session/SessionState.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/TableReportDataset.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 33.0;
constexpr double FooterHeight = 4.5;
constexpr double RightEdge = 188.4;
constexpr double Hairline = 0.01;  // detail memos take the height of their lines

}  // namespace

ColumnListLayout::ColumnListLayout(const QVector<Column> &columns, const QList<QVariantList> &rows,
                                   const SessionState &session, const Issue &issue)
    : m_session(session), m_headingTitle(issue.heading) {
    QStringList fields;
    for (const Column &c : columns)
        fields << c.field;
    m_rows = std::make_unique<TableReportDataset>(QStringLiteral("linhas"), fields, rows);
    // The paper is set before its width is read, so the rules span A4's 190 mm printable width.
    setPaper(ReportPaper::a4());
    setDataSet(m_rows.get());
    setTitle(issue.title);
    setFileNaming(issue.title, FileNaming::ByDate);
    const double width = paper().printableRect().width();

    ReportBand *header = addBand(BandKind::PageHeader, PageHeaderHeight);
    m_heading = std::make_unique<StandardHeading>(*header, RightEdge);
    horizontalLine(*header, 0, 21.5, width);
    auto *subtitle = header->add<ReportMemo>(0.0, 22.3, width, 4.0);
    subtitle->setFont(ReportFonts::arial(7));
    subtitle->setLines({issue.subtitle});
    for (const Column &c : columns) {
        ReportLabel *title = slot(*header, c.left, 28.0, c.width, c.align, 7, true);
        title->setCaption(c.title);
    }
    horizontalLine(*header, 0, 32.2, width);
    // The footer's caption is set here because each page opens with its header before its footer
    // closes it. m_footer is assigned further down, before any run can fire this.
    header->onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, m_headingTitle);
        m_footer->setCaption(m_session.RightsNotice);
    };

    // A rule over each row; the memos under it grow with their lines.
    ReportBand *detail = addBand(BandKind::Detail, 1.0);
    horizontalLine(*detail, 0, 0.1, width);
    for (const Column &c : columns) {
        // The hairline height lets each memo take only the height of its lines.
        auto *memo = detail->add<ReportMemo>(c.left, 0.6, c.width, Hairline);
        memo->setFont(ReportFonts::arial(7));
        m_cells.push_back({memo, c.field});
    }
    detail->onBeforePrint = [this](ReportRun &) {
        // Each cell's text is split on "\n" into the memo's lines, so one value can take several
        // lines and the row grows with its tallest cell.
        for (auto &[memo, field] : m_cells)
            memo->setLines(fieldString(dataSet(), field).split(QLatin1Char('\n')));
    };
    ReportBand *summary = addBand(BandKind::Summary, 10.0);
    summary->setFrameLines(true, false);
    auto *closing = summary->add<ReportMemo>(1.3, 1.5, width - 2.6, 8.0);
    closing->setFont(ReportFonts::arial(7));
    closing->setLines(issue.closing);

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

// Defined here, where TableReportDataset is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
ColumnListLayout::~ColumnListLayout() = default;

}  // namespace kalvero
