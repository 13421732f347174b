#pragma once

#include "AuditTrail.h"

#include <functional>

namespace kalvero {

class Connection;

// What a check of a trail's chain found.
struct TrailVerdict {
    bool intact = true;
    qint64 rows = 0;         // rows read
    qint64 firstBroken = 0;  // the first row at fault (missing, changed or out of the chain); 0 when intact
    QString reason;          // why, in the desk's words
    AuditTrail::Head head;   // the head as its table holds it
    AuditTrail::Head last;   // the last row read

    // "A trilha está íntegra: ..." or "A trilha foi alterada fora do programa. ..."
    QString text() const;
};

namespace TrailCheck {

// Reads the whole trail in order and checks each row's hash, its link to the
// row before and the numbers' run, then the head against the last row.
// progress, when given, hears the rows read so far.
TrailVerdict verify(Connection &connection, const std::function<void(qint64)> &progress = {});

// Whether a trail continues a head recorded earlier: the chain is intact and
// the row with the head's number still holds the head's hash.
bool continues(Connection &connection, const TrailVerdict &verdict, const AuditTrail::Head &recorded);

// The rows of a statement of TrailStatements, in its order; with a limit, at
// most that many.
QVector<TrailRow> rows(Connection &connection, const QString &sql, const QVariantList &params = {},
                       qsizetype limit = -1);

}  // namespace TrailCheck

}  // namespace kalvero
