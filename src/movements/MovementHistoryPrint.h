#pragma once

#include "reports/ReportPresenter.h"

#include <QString>

class QWidget;

namespace kalvero {

class TDM;
struct SessionState;

// "Imprimir Relação": the printed history of one protocol, shown in the
// report engine's preview. The print holds a report module of its own for the
// run (the movement screen opens without one).
class MovementHistoryPrint {
public:
    using Presenter = ReportPresenter;

    MovementHistoryPrint(TDM &unit, SessionState &session, Presenter present = ReportPresenters::preview);

    // The movements of the protocol, cancelled ones included; a movement
    // whose sector or person no longer exists is left out.
    void print(const QString &number, const QString &year, QWidget *screen);

private:
    TDM &m_unit;
    SessionState &m_session;
    Presenter m_present;
};

}  // namespace kalvero
