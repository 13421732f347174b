#pragma once

#include "data/audit/TrailEntry.h"

#include <QDate>
#include <QStringList>
#include <QVector>

#include <optional>

namespace kalvero {

class Connection;

// What the trail's screen asks for: a period of days (both included) and,
// where not empty, one operator, one protocol ("00012/2026") and one action.
struct TrailFilter {
    QDate from;
    QDate to;
    QString operatorCode;
    QString protocol;
    QString action;
};

namespace AuditTrailQuery {

constexpr int ListLimit = 2000;

// The actions the filter offers, as the trail writes them.
QStringList actions();

// A protocol typed as number/year ("12/2026", "00012/2026") as the trail
// keeps it; nullopt when it is not one.
std::optional<QString> protocolKey(const QString &typed);

// The rows the filter finds, newest first, at most ListLimit; more says
// whether there were others.
QVector<TrailRow> find(Connection &connection, const TrailFilter &filter, bool *more = nullptr);

// The rows that name a requester: their own register row and their protocols'
// rows (documents and movements included), oldest first.
QVector<TrailRow> ofRequester(Connection &connection, int code);

// One line of a row's values, for a list: the changes joined by "; ".
QString valuesInOneLine(const TrailRow &row);

}  // namespace AuditTrailQuery

}  // namespace kalvero
