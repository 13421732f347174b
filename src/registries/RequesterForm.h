#pragma once

#include "RegistryForm.h"

class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kalvero {

class MaskedDigitsEdit;
class TUDMCadastro;

// The widgets of the requester window: the register window's two tabs, the
// searches by code, name, CPF and CNPJ, and the requester's boxes bound to
// the registry module's requesters. The window gives them their behaviour.
struct RequesterForm : RegistryForm {
    static RequesterForm build(QDialog *window, TUDMCadastro &data);

    QLineEdit *edtConsultaCodigo = nullptr;
    QToolButton *btnLocalizar = nullptr;
    QLineEdit *edtConsultaNome = nullptr;
    MaskedDigitsEdit *edtConsultaCpf = nullptr;
    MaskedDigitsEdit *edtConsultaCnpj = nullptr;

    QLineEdit *edtCodigo = nullptr;
    QGroupBox *rgTipoSolicitante = nullptr;
    QRadioButton *rbPessoaFisica = nullptr;
    QRadioButton *rbPessoaJuridica = nullptr;
    MaskedDigitsEdit *edtCpf = nullptr;
    MaskedDigitsEdit *edtCnpj = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtMunicipio = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtTelefone = nullptr;
};

}  // namespace kalvero
