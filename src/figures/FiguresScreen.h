#pragma once

#include "desk/ProtocolFigures.h"
#include "reports/ReportPresenter.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kalvero {

class Connection;
struct SessionState;

// "Estatísticas": for a period of months, what became of the protocols
// entered in each month and how long they took to be archived, the same
// time per subject, and the days the protocols stayed in each sector; the
// preview prints it or saves it as PDF.
class FiguresScreen : public QDialog {
    Q_OBJECT
public:
    FiguresScreen(Connection &unit, const SessionState &session, ReportPresenter present, QWidget *parent = nullptr);

    void compute();
    void preview();

    const std::optional<ProtocolFigures> &figures() const { return m_figures; }

private:
    void fillGrids();
    void showMessage(const QString &text);

    Connection &m_unit;
    const SessionState &m_session;
    ReportPresenter m_present;
    std::optional<ProtocolFigures> m_figures;

    QDateEdit *dtInicio;
    QDateEdit *dtFim;
    QPushButton *btnCalcular;
    QTabWidget *tabFiguras;
    QTableWidget *grdMeses;
    QTableWidget *grdAssuntos;
    QTableWidget *grdSetores;
    QLabel *lblMensagem;
    QPushButton *btnVisualizar;
    QPushButton *btnSair;
};

}  // namespace kalvero
