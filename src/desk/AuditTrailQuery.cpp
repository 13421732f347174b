/*
 * Serves the audit trail screen: the actions it can filter on, a protocol typed as number/year, a
 * bounded filtered listing of trail rows, and one requester's rows. All rows are read through
 * TrailCheck::rows with statements from TrailStatements.
 */
#include "AuditTrailQuery.h"

#include "data/audit/TrailCheck.h"
#include "data/firebird/Connection.h"
#include "data/modules/TrailStatements.h"

#include <QRegularExpression>

namespace kalvero::AuditTrailQuery {

QStringList actions() {
    return {TrailAction::Insert, TrailAction::Update, TrailAction::Delete,
            TrailAction::Cancel, TrailAction::Backup, TrailAction::Restore};
}

std::optional<QString> protocolKey(const QString &typed) {
    // Accepts 1 to 5 digits, a slash and 4 digits, with spaces allowed around each part. For
    // example, " 7 / YYYY" becomes "00007/YYYY"; any other shape gives nullopt.
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,5})\\s*/\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = shape.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).rightJustified(5, QLatin1Char('0')) + QLatin1Char('/') + match.captured(2);
}

QVector<TrailRow> find(Connection &connection, const TrailFilter &filter, bool *more) {
    const QString operatorCode = filter.operatorCode.trimmed();
    // The upper bound is midnight after the last day, so the whole of filter.to is included.
    QVariantList params{QDateTime(filter.from, QTime(0, 0)), QDateTime(filter.to.addDays(1), QTime(0, 0))};
    // Empty filters add no value. The values that remain follow the order of listing's three
    // flags, which the statement's parameters must match.
    if (!operatorCode.isEmpty())
        params << operatorCode;
    if (!filter.protocol.isEmpty())
        params << filter.protocol;
    if (!filter.action.isEmpty())
        params << filter.action;
    QVector<TrailRow> rows = TrailCheck::rows(
        connection,
        TrailStatements::listing(!operatorCode.isEmpty(), !filter.protocol.isEmpty(), !filter.action.isEmpty()),
        params, ListLimit + 1);
    if (more)
        *more = rows.size() > ListLimit;
    if (rows.size() > ListLimit)
        rows.resize(ListLimit);
    return rows;
}

QVector<TrailRow> ofRequester(Connection &connection, int code) {
    // The requester's code is bound to both of the statement's two parameters.
    return TrailCheck::rows(connection, TrailStatements::ofRequester(), {code, code});
}

// Joins the newline-separated values, so "A=1\nB=2" becomes "A=1; B=2".
QString valuesInOneLine(const TrailRow &row) { return row.entry.values.split(QLatin1Char('\n')).join(QStringLiteral("; ")); }

}  // namespace kalvero::AuditTrailQuery
