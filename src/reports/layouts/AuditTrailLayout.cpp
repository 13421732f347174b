#include "AuditTrailLayout.h"

#include "LayoutParts.h"

#include "data/DateText.h"
#include "data/session/SessionState.h"
#include "desk/AuditTrailQuery.h"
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

struct Column {
    const char *field;
    const char *title;
    double left;
    double width;
};
// Across the 190 mm of the page.
constexpr Column Columns[] = {
    {"REGISTRO", "Reg.", 0.0, 11.0},
    {"DATAHORA", "Data e Hora", 11.5, 17.0},
    {"QUEM", "Operador / Estação", 29.0, 24.0},
    {"ACAO", "Ação", 53.5, 19.0},
    {"ONDE", "Tabela / Chave", 73.0, 37.0},
    {"VALORES", "Valores (antes → depois)", 110.5, 79.5},
};

}  // namespace

QList<QVariantList> AuditTrailLayout::rowsOf(const QVector<TrailRow> &rows) {
    QList<QVariantList> out;
    for (const TrailRow &r : rows) {
        QString where = r.entry.table;
        if (!r.entry.key.isEmpty())
            where += QLatin1Char('\n') + r.entry.key;
        out << QVariantList{QString::number(r.sequence),
                            r.when.toString(QStringLiteral("dd/MM/yyyy\nHH:mm:ss")),
                            (r.operatorName.isEmpty() ? QStringLiteral("-") : r.operatorName) + QLatin1Char('\n') +
                                r.workstation,
                            r.entry.action,
                            where,
                            r.entry.values};
    }
    return out;
}

AuditTrailLayout::AuditTrailLayout(const QVector<TrailRow> &rows, const SessionState &session, const Issue &issue)
    : m_session(session) {
    QStringList fields;
    for (const Column &c : Columns)
        fields << QLatin1String(c.field);
    m_rows = std::make_unique<TableReportDataset>(QStringLiteral("trilha"), fields, rowsOf(rows));
    setPaper(ReportPaper::a4());
    setDataSet(m_rows.get());
    setTitle(QStringLiteral("Trilha de Auditoria"));
    setFileNaming(QStringLiteral("Trilha de Auditoria"), FileNaming::ByDate);
    const double width = paper().printableRect().width();

    ReportBand *header = addBand(BandKind::PageHeader, PageHeaderHeight);
    m_heading = std::make_unique<StandardHeading>(*header, RightEdge);
    horizontalLine(*header, 0, 21.5, width);
    auto *filters = header->add<ReportMemo>(0.0, 22.3, width, 4.0);
    filters->setFont(ReportFonts::arial(7));
    filters->setLines({issue.trail + QStringLiteral(". ") + issue.filters});
    for (const Column &c : Columns)
        caption(*header, c.left, 28.0, QString::fromUtf8(c.title), 7);
    horizontalLine(*header, 0, 32.2, width);
    header->onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, QStringLiteral("TRILHA DE AUDITORIA"));
        m_footer->setCaption(m_session.RightsNotice);
    };

    // A rule over each row but the first; the memos under it grow with their lines.
    ReportBand *detail = addBand(BandKind::Detail, 1.0);
    horizontalLine(*detail, 0, 0.1, width);
    for (const Column &c : Columns) {
        auto *memo = detail->add<ReportMemo>(c.left, 0.6, c.width, Hairline);
        memo->setFont(ReportFonts::arial(7));
        m_cells.push_back({memo, QLatin1String(c.field)});
    }
    detail->onBeforePrint = [this](ReportRun &) {
        for (auto &[memo, field] : m_cells)
            memo->setLines(fieldString(dataSet(), field).split(QLatin1Char('\n')));
    };
    ReportBand *summary = addBand(BandKind::Summary, 10.0);
    summary->setFrameLines(true, false);
    auto *closing = summary->add<ReportMemo>(1.3, 1.5, width - 2.6, 8.0);
    closing->setFont(ReportFonts::arial(7));
    QStringList lines{QStringLiteral("Registros listados: %1. Emitido em %2 às %3 por %4.")
                          .arg(rows.size())
                          .arg(DateText::fromDate(issue.at.date()), issue.at.time().toString(QStringLiteral("HH:mm")),
                               session.OperatorCode.isEmpty() ? QStringLiteral("-") : session.OperatorCode)};
    if (!issue.check.isEmpty())
        lines << issue.check.split(QLatin1Char('\n'));
    closing->setLines(lines);

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

AuditTrailLayout::~AuditTrailLayout() = default;

}  // namespace kalvero
