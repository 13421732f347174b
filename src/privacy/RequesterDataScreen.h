#pragma once

#include "desk/RequesterData.h"
#include "reports/ReportPresenter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class Connection;
struct SessionState;

// "Dados do Solicitante": the administrator finds a requester by name, CPF or
// CNPJ and issues everything the unit's register holds about them, for a
// citizen's request of access to their data; the preview prints it or saves
// it as PDF.
class RequesterDataScreen : public QDialog {
    Q_OBJECT
public:
    RequesterDataScreen(Connection &unit, const SessionState &session, ReportPresenter present,
                        QWidget *parent = nullptr);

    // Lists the requesters that the box's text finds, as Enter does.
    void search();
    // Issues the data of the requester chosen in the list.
    void issue();

    const QVector<RequesterFound> &found() const { return m_found; }

private:
    void showMessage(const QString &text);
    void chosenChanged();

    Connection &m_unit;
    const SessionState &m_session;
    ReportPresenter m_present;
    QVector<RequesterFound> m_found;

    QLineEdit *edtBusca;
    QPushButton *btnConsultar;
    QTableWidget *grdSolicitantes;
    QLabel *lblMensagem;
    QPushButton *btnVisualizar;
    QPushButton *btnSair;
};

}  // namespace kalvero
