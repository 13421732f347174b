#pragma once

#include "desk/AuditTrailQuery.h"
#include "reports/ReportPresenter.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class Connection;
struct SessionState;

// "Trilha de Auditoria": a level-1 operator lists the trail of the unit's
// database or of the access database (operators and units) by period,
// operator, protocol and action, previews it to print or save as PDF, and
// checks the chain ("Verificar"), which names the first row at fault.
class AuditTrailScreen : public QDialog {
    Q_OBJECT
public:
    AuditTrailScreen(Connection &unit, Connection &access, const SessionState &session, ReportPresenter present,
                     QWidget *parent = nullptr);

    void search();
    void verify();
    void preview();

    const QVector<TrailRow> &listed() const { return m_rows; }

private:
    Connection &chosenTrail() const;
    QString chosenTrailName() const;
    void showMessage(const QString &text);

    Connection &m_unit;
    Connection &m_access;
    const SessionState &m_session;
    ReportPresenter m_present;
    QVector<TrailRow> m_rows;
    QString m_filtersText;
    QString m_lastCheck;

    QComboBox *cbTrilha;
    QDateEdit *dtInicio;
    QDateEdit *dtFim;
    QLineEdit *edtOperador;
    QLineEdit *edtProtocolo;
    QComboBox *cbAcao;
    QPushButton *btnConsultar;
    QTableWidget *grdTrilha;
    QLabel *lblMensagem;
    QPushButton *btnVerificar;
    QPushButton *btnVisualizar;
    QPushButton *btnSair;
};

}  // namespace kalvero
