#pragma once

#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace kalvero {

class ReportLabel;
class ReportMemo;
class TableReportDataset;
struct SessionState;

// A list of rows in columns under the standard heading: a line that says
// what was listed, the column titles on every page, one row per record
// (cells grow with their lines, "\n" breaking them), closing lines at the
// end and the rights notice in the footer. A4 upright. The screens' lists
// (the audit trail, the protocols due) print through it.
class ColumnListLayout : public ReportLayout {
public:
    struct Column {
        QString field;
        QString title;
        double left;   // mm from the printable area's left edge, across its 190 mm
        double width;
        Qt::Alignment align = Qt::AlignLeft;  // of the title over the column
    };
    struct Issue {
        QString title;      // the window's and the file's name ("Trilha de Auditoria")
        QString heading;    // the heading's title ("TRILHA DE AUDITORIA")
        QString subtitle;   // what was listed: the filters, the day
        QStringList closing;
    };

    ColumnListLayout(const QVector<Column> &columns, const QList<QVariantList> &rows, const SessionState &session,
                     const Issue &issue);
    ~ColumnListLayout() override;

private:
    const SessionState &m_session;
    QString m_headingTitle;
    std::unique_ptr<TableReportDataset> m_rows;
    std::unique_ptr<StandardHeading> m_heading;
    QVector<std::pair<ReportMemo *, QString>> m_cells;  // each detail memo and its field
    ReportLabel *m_footer = nullptr;
};

}  // namespace kalvero
