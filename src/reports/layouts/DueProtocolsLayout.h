#pragma once

#include "ColumnListLayout.h"

#include "desk/DeadlineStore.h"

namespace kalvero {

// "Prazos dos Protocolos": the active protocols overdue or about to be due,
// with requester, subject, due date, days late and where each one is.
class DueProtocolsLayout : public ColumnListLayout {
public:
    DueProtocolsLayout(const QVector<DueProtocol> &rows, const QDate &today, const QString &listed,
                       const SessionState &session);
};

}  // namespace kalvero
