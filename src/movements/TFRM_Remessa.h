#pragma once

#include "desk/DispatchStore.h"
#include "reports/ReportPresenter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class Connection;
class LabelReadingBox;
struct SessionState;

// "Remessa de Protocolos": the folders going to one sector are read one by
// one (a label's barcode or number/year typed, and Enter) into a list; a
// folder that cannot go, or is read twice, is said on the reading line with
// a beep and the list goes on. "Gravar" writes the dispatch with a delivered
// movement for each folder and shows its slip to print.
class TFRM_Remessa : public QDialog {
    Q_OBJECT
public:
    TFRM_Remessa(Connection &unit, const SessionState &session, ReportPresenter present, QWidget *parent = nullptr);

    // What Enter in the reading box does with what was read.
    void read(const QString &typed);
    void removeChosen();
    void save();

private:
    void loadSectors();
    void sectorChosen();
    void showList();

    Connection &m_unit;
    const SessionState &m_session;
    ReportPresenter m_present;
    DispatchStore m_dispatch;

    QComboBox *cbSetor;
    QComboBox *cbResponsavel;
    QLineEdit *edtObservacao;
    LabelReadingBox *m_reading;
    QTableWidget *grdRemessa;
    QLabel *lblTotal;
    QPushButton *btnRetirar;
    QPushButton *btnGravar;
    QPushButton *btnFechar;
};

}  // namespace kalvero
