#pragma once

class QButtonGroup;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalvero {

class RecordSet;

// The widgets of the entity window: the CNPJ (not bound: the window checks it
// before the field gets it), the entity's other boxes bound to its row, the
// label sequence and the commands. The window gives them their behaviour.
struct EntityForm {
    static EntityForm build(QDialog *window, RecordSet &entity);

    QGroupBox *grpEntidade = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtFone = nullptr;
    QGroupBox *grpResponsaveis = nullptr;
    QLineEdit *edtPrefeito = nullptr;
    QLineEdit *edtTesoureiro = nullptr;
    QGroupBox *grpEndereco = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtCidade = nullptr;
    QComboBox *cbEstado = nullptr;
    QGroupBox *grpRelatorios = nullptr;
    QLineEdit *edtResponsavel1 = nullptr;
    QLineEdit *edtResponsavel2 = nullptr;
    QGroupBox *grpConfiguracoes = nullptr;
    QGroupBox *rgSequenciaImpressao = nullptr;
    QRadioButton *rbSeparados = nullptr;
    QRadioButton *rbAgrupados = nullptr;
    QButtonGroup *sequence = nullptr;  // CONFIG_SEQ_IMP: 0 separated, 1 grouped
    QLabel *lblObrigatorias = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnSair = nullptr;
};

}  // namespace kalvero
