/*
 * Prints a protocol's status slip. It opens its own connection to the unit's database, reads the
 * protocol's path records and details, builds the slip's data from the protocol found, today's
 * date, the receipt of the latest delivery and the due date, and passes the filled layout to the
 * presenter given at construction.
 */
#include "StatusSlipPrint.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/firebird/Connection.h"
#include "data/modules/UnitStatements.h"
#include "data/records/RecordSet.h"
#include "data/schema/UnitSchema.h"
#include "desk/RequesterData.h"
#include "reports/layouts/TRelatorio_SituacaoProtocolo.h"

namespace kalvero {

namespace {

// A negative day count is printed as a dash.
QString days(int n) { return n < 0 ? QStringLiteral("-") : QString::number(n); }

}  // namespace

StatusSlipPrint::StatusSlipPrint(const SessionState &session, Presenter present)
    : m_session(session), m_present(std::move(present)) {}

StatusSlipData StatusSlipPrint::slipData(const WorkUnit &unit, const ProtocolFound &p, const QDate &today,
                                         const QString &receipt) {
    StatusSlipData d;
    d.unit = unit.label();
    d.number = p.number;
    d.year = p.year;
    d.entry = DateText::fromDate(p.entry);
    d.status = ProtocolStatus::text(p.status);
    d.requester = p.requester;
    d.document = requesterDocumentText(p.cpf, p.cnpj);
    d.subject = p.subject;
    // The receipt is appended unless there is none or the protocol is at reception, for example
    // "where it is, receipt".
    d.whereNow = receipt.isEmpty() || p.atReception() ? p.whereNow() : p.whereNow() + QStringLiteral(", ") + receipt;
    d.daysSinceEntry = days(p.daysSinceEntry(today));
    d.daysSinceMovement = days(p.daysSinceMovement(today));
    return d;
}

void StatusSlipPrint::print(const WorkUnit &unit, const ProtocolFound &protocol, QWidget *screen) {
    Connection connection;
    connection.setDatabaseName(unit.databaseName);
    {
        RecordSet path(QStringLiteral("cdsCaminho"));
        path.setConnection(&connection);
        path.openWith(ConsultationStatements::pathOf(), {protocol.number, protocol.year});
        const ProtocolDetail detail = ConsultationStore::detailOn(connection, protocol.number, protocol.year);
        const QString receipt = detail.receiptText(detail.latestDelivery());
        StatusSlipData data = slipData(unit, protocol, Clock::today(), receipt);
        data.due = detail.due.isValid() ? DateText::fromDate(detail.due) : QString();
        TRelatorio_SituacaoProtocolo layout(path, data, m_session);
        m_present(layout, screen);
    }
    connection.close();
}

}  // namespace kalvero
