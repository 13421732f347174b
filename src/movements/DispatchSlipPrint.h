#pragma once

#include "reports/ReportPresenter.h"

#include <QString>

class QWidget;

namespace kalvero {

class Connection;
struct SessionState;

// The dispatch slip ("Guia de Remessa") of a dispatch, read afresh from the
// unit and handed to the presenter (the preview, from which it is printed or
// saved as PDF): after a dispatch is saved, and again from the receipt screen.
class DispatchSlipPrint {
public:
    DispatchSlipPrint(Connection &unit, const SessionState &session,
                      ReportPresenter present = ReportPresenters::preview);

    // Throws the program's Failure when the dispatch is not there.
    void print(int number, const QString &year, QWidget *screen);

private:
    Connection &m_unit;
    const SessionState &m_session;
    ReportPresenter m_present;
};

}  // namespace kalvero
