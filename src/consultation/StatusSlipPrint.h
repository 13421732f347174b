#pragma once

#include "desk/ConsultationStore.h"
#include "reports/ReportPresenter.h"

class QWidget;

namespace kalvero {

struct SessionState;
struct StatusSlipData;

// "Imprimir" of the consultation: the citizen's status slip of one protocol
// found, read from its own unit's database and shown in the report engine's
// preview (from which it is printed or saved as PDF).
class StatusSlipPrint {
public:
    using Presenter = ReportPresenter;

    explicit StatusSlipPrint(const SessionState &session, Presenter present = ReportPresenters::preview);

    // With the latest delivery's receipt ("aguardando recebimento",
    // "recebido por MARIA em 05/06/2014") after where it is.
    static StatusSlipData slipData(const WorkUnit &unit, const ProtocolFound &protocol, const QDate &today,
                                   const QString &receipt = QString());
    void print(const WorkUnit &unit, const ProtocolFound &protocol, QWidget *screen);

private:
    const SessionState &m_session;
    Presenter m_present;
};

}  // namespace kalvero
