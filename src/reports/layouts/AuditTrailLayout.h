#pragma once

#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include "data/audit/TrailEntry.h"

#include <QDateTime>

#include <memory>

namespace kalvero {

class ReportMemo;
class ReportLabel;
class TableReportDataset;
struct SessionState;

// "Trilha de Auditoria": the rows the screen's filters found, one per write,
// with who, where, what and the values that changed; the filters in the
// heading, and at the end the count and the chain's check where one was run.
// A4, the standard heading.
class AuditTrailLayout : public ReportLayout {
public:
    struct Issue {
        QString trail;    // which trail: the unit's or the access database's
        QString filters;  // the filters as the heading says them
        QString check;    // the last "Verificar" on the screen; empty if none
        QDateTime at;
    };

    AuditTrailLayout(const QVector<TrailRow> &rows, const SessionState &session, const Issue &issue);
    ~AuditTrailLayout() override;

    static QList<QVariantList> rowsOf(const QVector<TrailRow> &rows);

private:
    const SessionState &m_session;
    std::unique_ptr<TableReportDataset> m_rows;
    std::unique_ptr<StandardHeading> m_heading;
    QVector<std::pair<ReportMemo *, QString>> m_cells;  // each detail memo and its field
    ReportLabel *m_footer = nullptr;
};

}  // namespace kalvero
