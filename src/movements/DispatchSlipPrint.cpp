/*
 * Reads one dispatch's summary from the unit under a busy cursor and hands a slip layout, built
 * from that summary and the session, to the presenter given at construction.
 */
#include "DispatchSlipPrint.h"

#include "data/Failure.h"
#include "desk/ReceiptStore.h"
#include "reports/layouts/DispatchSlipLayout.h"
#include "ui/BusyCursor.h"

namespace kalvero {

DispatchSlipPrint::DispatchSlipPrint(Connection &unit, const SessionState &session, ReportPresenter present)
    : m_unit(unit), m_session(session), m_present(std::move(present)) {}

void DispatchSlipPrint::print(int number, const QString &year, QWidget *screen) {
    DispatchSummary dispatch;
    {
        const BusyCursor busy;
        dispatch = ReceiptStore(m_unit).dispatch(number, year);
    }
    // A summary whose number comes back as 0 marks the dispatch as absent.
    if (dispatch.number == 0)
        throw Failure(QStringLiteral("Remessa %1/%2 não encontrada.").arg(number).arg(year));
    DispatchSlipLayout layout(dispatch, m_session);
    m_present(layout, screen);
}

}  // namespace kalvero
