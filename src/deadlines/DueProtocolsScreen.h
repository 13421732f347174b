#pragma once

#include "desk/DeadlineStore.h"
#include "reports/ReportPresenter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kalvero {

class Connection;
struct SessionState;

// "Prazos dos Protocolos": the unit's active protocols that are late, or
// late and due in the next working days, with where each one is; the list
// sorts by any column and previews to print or save as PDF.
class DueProtocolsScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int WorkingDaysAhead = 3;

    DueProtocolsScreen(Connection &unit, const SessionState &session, ReportPresenter present,
                       QWidget *parent = nullptr);

    void load();
    void preview();
    const QVector<DueProtocol> &listed() const { return m_rows; }

private:
    QString listedText() const;

    DeadlineStore m_deadlines;
    const SessionState &m_session;
    ReportPresenter m_present;
    QVector<DueProtocol> m_rows;
    QDate m_today;

    QComboBox *cbMostrar;
    QTableWidget *grdPrazos;
    QLabel *lblMensagem;
    QPushButton *btnVisualizar;
    QPushButton *btnSair;
};

}  // namespace kalvero
