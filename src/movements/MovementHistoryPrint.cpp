/*
 * Prints one protocol's movement history. A report module scope lends its movement record set,
 * which is opened on the history statement with the number and year, then laid out with the
 * session and handed to the presenter.
 */
#include "MovementHistoryPrint.h"

#include "data/modules/ReportModuleScope.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/modules/UnitStatements.h"
#include "data/session/SessionState.h"
#include "reports/layouts/TRelatorio_Movimentacao.h"

#include <QScopeGuard>

namespace kalvero {

MovementHistoryPrint::MovementHistoryPrint(TDM &unit, SessionState &session, Presenter present)
    : m_unit(unit), m_session(session), m_present(std::move(present)) {}

void MovementHistoryPrint::print(const QString &number, const QString &year, QWidget *screen) {
    const ReportModuleScope reports(m_unit);
    RecordSet &history = reports.module().cdsMovimentacao;
    // Closes the record set on every way out of print, including a throw from the presenter.
    const auto closed = qScopeGuard([&history] { history.close(); });

    m_session.MovementReportTitle = QStringLiteral("RELAÇÃO DE MOVIMENTAÇÃO");
    history.openWith(PrintStatements::movementHistory(), {number, year});
    TRelatorio_Movimentacao layout(history, m_session);
    m_present(layout, screen);
}

}  // namespace kalvero
