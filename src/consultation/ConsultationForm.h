#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

// The widgets of the consultation window: the search box, the message line,
// the list of protocols found, the chosen one's documents and path, and the
// commands. The window fills the lists and gives the widgets their behaviour.
struct ConsultationForm {
    static ConsultationForm build(QDialog *window);

    QLineEdit *edtConsulta = nullptr;
    QPushButton *btnConsultar = nullptr;
    QLabel *lblMensagem = nullptr;
    QTableWidget *grdProtocolos = nullptr;
    QTableWidget *grdDocumentos = nullptr;
    QLabel *lblPrevisao = nullptr;  // the chosen protocol's due date and how it stands
    QLabel *lblCodigo = nullptr;    // its verification code, for the desk to tell by phone
    QLabel *lblOndeEsta = nullptr;  // where its folder is: sent, waiting for its receipt, received
    QTableWidget *grdCaminho = nullptr;
    QLabel *lblLegenda = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
};

}  // namespace kalvero
