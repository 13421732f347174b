/*
 * Builds the audit trail list on ColumnListLayout. It uses a fixed set of six columns, turns trail
 * entries into text cells, and makes the heading and closing lines from the issue and the session.
 * The closing line's count is taken from the entries passed in.
 */
#include "AuditTrailLayout.h"

#include "data/DateText.h"
#include "data/session/SessionState.h"

namespace kalvero {

namespace {

// Across the 190 mm of the page.
const QVector<ColumnListLayout::Column> &columns() {
    // Built once and shared by every layout. Each column starts 0.5 mm after the one before ends:
    // "Reg." ends at 11 and "Data e Hora" starts at 11.5.
    static const QVector<ColumnListLayout::Column> c{
        {QStringLiteral("REGISTRO"), QStringLiteral("Reg."), 0.0, 11.0},
        {QStringLiteral("DATAHORA"), QStringLiteral("Data e Hora"), 11.5, 17.0},
        {QStringLiteral("QUEM"), QStringLiteral("Operador / Estação"), 29.0, 24.0},
        {QStringLiteral("ACAO"), QStringLiteral("Ação"), 53.5, 19.0},
        {QStringLiteral("ONDE"), QStringLiteral("Tabela / Chave"), 73.0, 37.0},
        {QStringLiteral("VALORES"), QStringLiteral("Valores (antes → depois)"), 110.5, 79.5},
    };
    return c;
}

ColumnListLayout::Issue issueOf(int rows, const SessionState &session, const AuditTrailLayout::Issue &issue) {
    // The first closing line always counts the rows and says when the list was issued and under
    // which operator code, with "-" when there is no code.
    QStringList closing{QStringLiteral("Registros listados: %1. Emitido em %2 às %3 por %4.")
                            .arg(rows)
                            .arg(DateText::fromDate(issue.at.date()), issue.at.time().toString(QStringLiteral("HH:mm")),
                                 session.OperatorCode.isEmpty() ? QStringLiteral("-") : session.OperatorCode)};
    // A check result of several lines becomes one closing line per line.
    if (!issue.check.isEmpty())
        closing << issue.check.split(QLatin1Char('\n'));
    // The subtitle joins the trail and the filters with ". ", as in "<trail>. <filters>".
    return {QStringLiteral("Trilha de Auditoria"), QStringLiteral("TRILHA DE AUDITORIA"),
            issue.trail + QStringLiteral(". ") + issue.filters, closing};
}

}  // namespace

QList<QVariantList> AuditTrailLayout::rowsOf(const QVector<TrailRow> &rows) {
    QList<QVariantList> out;
    for (const TrailRow &r : rows) {
        QString where = r.entry.table;
        if (!r.entry.key.isEmpty())
            where += QLatin1Char('\n') + r.entry.key;
        // The values follow the column order. The "\n" between date and time, operator and
        // workstation, and table and key puts each pair on two lines of its cell, since the list
        // splits cells on it.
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
    : ColumnListLayout(columns(), rowsOf(rows), session, issueOf(int(rows.size()), session, issue)) {}

}  // namespace kalvero
