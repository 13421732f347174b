#pragma once

#include "desk/ReceiptStore.h"
#include "reports/ReportPresenter.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class LabelReadingBox;

class Connection;
struct SessionState;

// "Recebimento de Protocolos": the receiving sector reads the dispatch slip's
// barcode (all its folders not yet received come onto the list) or the
// folders' labels, marks the ones that did not come with the reason, and
// confirms. Under it, "Aguardando recebimento": every delivery not yet
// received, oldest first, from where a dispatch's slip is printed again.
class TFRM_Recebimento : public QDialog {
    Q_OBJECT
public:
    // Asks why a folder did not come, with the reason already given (empty
    // for none); nothing when the question is abandoned.
    using ReasonQuestion = std::function<std::optional<QString>(const QString &current, QWidget *screen)>;

    TFRM_Recebimento(Connection &unit, const SessionState &session, ReportPresenter present, QWidget *parent = nullptr);

    static std::optional<QString> askReason(const QString &current, QWidget *screen);
    void setReasonQuestion(ReasonQuestion question) { m_askReason = std::move(question); }

    // What Enter in the reading box does with what was read.
    void read(const QString &typed);
    void markMissing();
    void removeChosen();
    void confirm();
    void loadPending();
    void printChosenSlip();

private:
    void loadSectors();
    void showList();

    Connection &m_unit;
    const SessionState &m_session;
    ReportPresenter m_present;
    ReceiptStore m_receipts;
    ReasonQuestion m_askReason = &TFRM_Recebimento::askReason;
    QVector<Delivery> m_pending;
    QDate m_today;

    LabelReadingBox *m_reading;
    QTableWidget *grdRecebimento;
    QLabel *lblTotal;
    QPushButton *btnNaoRecebido;
    QPushButton *btnRetirar;
    QLineEdit *edtObservacao;
    QPushButton *btnConfirmar;
    QComboBox *cbSetorPendente;
    QTableWidget *grdPendentes;
    QLabel *lblPendentes;
    QPushButton *btnImprimirGuia;
    QPushButton *btnFechar;
};

}  // namespace kalvero
