#pragma once

#include "ColumnListLayout.h"

#include "data/audit/TrailEntry.h"

#include <QDateTime>

namespace kalvero {

struct SessionState;

// "Trilha de Auditoria": the rows the screen's filters found, one per write,
// with who, where, what and the values that changed; the filters in the
// heading, and at the end the count and the chain's check where one was run.
class AuditTrailLayout : public ColumnListLayout {
public:
    struct Issue {
        QString trail;    // which trail: the unit's or the access database's
        QString filters;  // the filters as the heading says them
        QString check;    // the last "Verificar" on the screen; empty if none
        QDateTime at;
    };

    AuditTrailLayout(const QVector<TrailRow> &rows, const SessionState &session, const Issue &issue);

    static QList<QVariantList> rowsOf(const QVector<TrailRow> &rows);
};

}  // namespace kalvero
