/*
 * Builds the requester register window on top of the shared RegistryForm. build first fills the
 * base part with the title, the requester record set, four listed columns and a size. It then adds
 * the search boxes and the data boxes through the RegistryWidgets helpers, which place each widget
 * at a given row of the form's grids. Most data boxes are bound to fields of cdsTBSolicitante; CPF
 * and CNPJ are masked digit edits bound separately. The last step chains the tab order from the
 * code box to the two commands.
 */
#include "RequesterForm.h"

#include "RegistryWidgets.h"
#include "data/modules/TUDMCadastro.h"
#include "ui/FieldBinding.h"
#include "ui/MaskedDigitsEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kalvero {

namespace {

using namespace RegistryWidgets;

// The searches take rows 0 to 3, and the find button shares row 0 with the code box it searches
// by.
void buildSearches(RequesterForm &f) {
    f.edtConsultaCodigo = codeSearchBox(f, "edtConsultaCodigo", 0, QStringLiteral("Código:"));
    f.btnLocalizar = findButton(f, 0);
    f.edtConsultaNome = textSearchBox(f, "edtConsultaNome", 1, QStringLiteral("Nome:"), 80);
    f.edtConsultaCpf = maskedSearchBox(f, "edtConsultaCpf", 2, QStringLiteral("CPF:"), MaskedDigitsEdit::cpfPattern());
    f.edtConsultaCnpj =
        maskedSearchBox(f, "edtConsultaCnpj", 3, QStringLiteral("CNPJ:"), MaskedDigitsEdit::cnpjPattern());
}

// The code and the person type on top, then the documents and the address.
void buildDataBoxes(RequesterForm &f, RecordSet *records) {
    auto *grid = f.dataLayout;
    f.edtCodigo = dataBox(f, "edtCodigo", 0, QStringLiteral("Código*"), records, QStringLiteral("IDSOLICITANTE"));
    f.rgTipoSolicitante = new QGroupBox(QStringLiteral("Tipo do Solicitante*"), f.grpDados);
    f.rgTipoSolicitante->setObjectName(QStringLiteral("rgTipoSolicitante"));
    auto *types = new QHBoxLayout(f.rgTipoSolicitante);
    f.rbPessoaFisica = new QRadioButton(QStringLiteral("Pessoa Fisíca"), f.rgTipoSolicitante);
    f.rbPessoaFisica->setObjectName(QStringLiteral("rbPessoaFisica"));
    f.rbPessoaJuridica = new QRadioButton(QStringLiteral("Pessoa Juridica"), f.rgTipoSolicitante);
    f.rbPessoaJuridica->setObjectName(QStringLiteral("rbPessoaJuridica"));
    types->addWidget(f.rbPessoaFisica);
    types->addWidget(f.rbPessoaJuridica);
    // The person-type group sits beside the code, spanning columns 2 and 3 of row 0.
    grid->addWidget(f.rgTipoSolicitante, 0, 2, 1, 2);

    // Used only inside this function, so capturing f and grid by reference is sound. The
    // underscore marks the digit positions still to be typed.
    auto documentBox = [&](const char *name, int row, const QString &label, const QString &pattern,
                           const QString &field) {
        auto *box = new MaskedDigitsEdit(pattern, QLatin1Char('_'), f.grpDados);
        box->setObjectName(QLatin1String(name));
        box->setMaximumWidth(180);
        FieldBinding::bind(box, records, field);
        auto *caption = new QLabel(label, f.grpDados);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    f.edtCpf = documentBox("edtCpf", 1, QStringLiteral("CPF*"), MaskedDigitsEdit::cpfPattern(), QStringLiteral("CPF"));
    f.edtCnpj =
        documentBox("edtCnpj", 2, QStringLiteral("CNPJ*"), MaskedDigitsEdit::cnpjPattern(), QStringLiteral("CNPJ"));
    f.edtNome = dataBox(f, "edtNome", 3, QStringLiteral("Nome*"), records, QStringLiteral("NOME"));
    f.edtEndereco = dataBox(f, "edtEndereco", 4, QStringLiteral("Endereço*"), records, QStringLiteral("ENDERECO"));
    f.edtNumero = dataBox(f, "edtNumero", 5, QStringLiteral("Número"), records, QStringLiteral("NUMERO"));
    // CEP shares row 5 with Número. Nine characters fit a code such as "58000-000": five digits, a
    // hyphen and three digits.
    f.edtCep = dataBox(f, "edtCep", 5, QStringLiteral("CEP"), records, QStringLiteral("CEP"), TextCase::Upper, 1);
    f.edtCep->setMaxLength(9);
    f.edtMunicipio = dataBox(f, "edtMunicipio", 6, QStringLiteral("Municipio"), records, QStringLiteral("MUNICIPIO"));
    f.edtBairro = dataBox(f, "edtBairro", 7, QStringLiteral("Bairro"), records, QStringLiteral("BAIRRO"));
    f.edtComplemento =
        dataBox(f, "edtComplemento", 8, QStringLiteral("Complemento"), records, QStringLiteral("COMPLEMENTO"));
    f.edtUf = dataBox(f, "edtUf", 9, QStringLiteral("UF"), records, QStringLiteral("UF"));
    f.edtUf->setMaximumWidth(50);
    // E-mail addresses are forced to lower case.
    f.edtEmail = dataBox(f, "edtEmail", 10, QStringLiteral("Email"), records, QStringLiteral("EMAIL"), TextCase::Lower);
    f.edtTelefone =
        dataBox(f, "edtTelefone", 11, QStringLiteral("Telefone"), records, QStringLiteral("TEL_CONTATO"));
}

}  // namespace

RequesterForm RequesterForm::build(QDialog *window, TUDMCadastro &data) {
    RecordSet *records = &data.cdsTBSolicitante;
    RequesterForm f;
    // Assigning through the base reference replaces only the RegistryForm part, so the requester
    // members stay null until the builders below fill them.
    static_cast<RegistryForm &>(f) =
        RegistryForm::build(window, {QStringLiteral("Cadastro dos Solicitantes"), QStringLiteral("Solicitantes"),
                                     records,
                                     {QStringLiteral("IDSOLICITANTE"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
                                      QStringLiteral("NOME")},
                                     true, true, QSize(820, 600)});
    buildSearches(f);
    buildDataBoxes(f, records);
    // 17 widgets give 16 links in the loop below, and the radio buttons sit between the code and
    // the documents.
    QWidget *order[] = {f.edtCodigo,   f.rbPessoaFisica, f.rbPessoaJuridica, f.edtCpf,    f.edtCnpj,
                        f.edtNome,     f.edtEndereco,    f.edtNumero,        f.edtCep,    f.edtMunicipio,
                        f.edtBairro,   f.edtComplemento, f.edtUf,            f.edtEmail,  f.edtTelefone,
                        f.btnGravar,   f.btnCancelar};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return f;
}

}  // namespace kalvero
