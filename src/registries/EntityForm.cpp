/*
 * Builds the modal, fixed-size entity information dialog and returns an EntityForm holding
 * pointers to every widget it made. The helpers run in a set order: a CNPJ and telephone row, then
 * groups for the administration's heads, the address, the report signers and the label sequence,
 * all inside one outer group, with the Gravar and Sair row below it. Each helper writes the
 * widgets it creates into the EntityForm it is given. Most boxes are bound to a field of the
 * entity record set, but the CNPJ box is left unbound. The last step chains the tab order through
 * every input and command.
 */
#include "EntityForm.h"

#include "data/records/RecordSet.h"
#include "data/session/StateNames.h"
#include "ui/ChoiceBinding.h"
#include "ui/FieldBinding.h"
#include "ui/ScreenCentre.h"
#include "ui/TextCase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// What the CNPJ box takes: the 14 characters, or a number typed with its
// dots, slash and hyphen, which the check then refuses.
constexpr int CnpjTyped = 18;

// Makes a titled group with a grid in which column 1, where the boxes go, takes all spare width
// and the captions in column 0 keep their natural width. dataBox casts this layout back to
// QGridLayout, so every group it is given must come from here.
QGroupBox *group(const char *name, const QString &title, QWidget *parent) {
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(g);
    grid->setColumnStretch(1, 1);
    return g;
}

// A caption and its box in the next row of a group's grid.
QLineEdit *dataBox(RecordSet &entity, QGroupBox *group, const char *name, const QString &label, const QString &field,
                   TextCase textCase) {
    auto *grid = static_cast<QGridLayout *>(group->layout());
    // An empty QGridLayout still reports one row, so the count check makes the first pair land on
    // row 0. After that, rowCount is the next free row: once two boxes are in, rowCount is 2 and
    // the third pair goes to row 2.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto *box = new QLineEdit(group);
    box->setObjectName(QLatin1String(name));
    // The box shows and edits the named field of the entity's current row, cased as asked.
    FieldBinding::bind(box, &entity, field, textCase);
    auto *caption = new QLabel(label, group);
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

// CNPJ and telephone on top, then the administration's heads.
void buildEntity(EntityForm &f, RecordSet &entity, QVBoxLayout *body) {
    // The CNPJ box is not bound: it takes more than the column holds, and
    // the field gets its text once it is valid.
    auto *top = new QGridLayout;
    // The CNPJ box and its caption are parented to grpEntidade, so build must create that group
    // before it calls this function.
    f.edtCnpj = new QLineEdit(f.grpEntidade);
    f.edtCnpj->setObjectName(QStringLiteral("edtCnpj"));
    // 18 is the 14 characters plus two dots, one slash and one hyphen, so a punctuated number can
    // be typed in full before it is checked.
    f.edtCnpj->setMaxLength(CnpjTyped);
    // The alphanumeric CNPJ of new companies is written in capitals.
    applyTextCase(f.edtCnpj, TextCase::Upper);
    f.edtFone = new QLineEdit(f.grpEntidade);
    f.edtFone->setObjectName(QStringLiteral("edtFone"));
    // The telephone is bound with no case change, so it keeps whatever is typed.
    FieldBinding::bind(f.edtFone, &entity, QStringLiteral("FONE"), TextCase::AsTyped);
    auto *cnpjCaption = new QLabel(QStringLiteral("CNPJ*"), f.grpEntidade);
    cnpjCaption->setBuddy(f.edtCnpj);
    auto *foneCaption = new QLabel(QStringLiteral("Telefone"), f.grpEntidade);
    foneCaption->setBuddy(f.edtFone);
    // Caption, box, caption, box in one row: CNPJ on the left, telephone on the right.
    top->addWidget(cnpjCaption, 0, 0);
    top->addWidget(f.edtCnpj, 0, 1);
    top->addWidget(foneCaption, 0, 2);
    top->addWidget(f.edtFone, 0, 3);
    // This row is a plain layout rather than a group, so it sits above the framed groups with no
    // title.
    body->addLayout(top);

    // Gestor and Tesoureiro fill rows 0 and 1 of this group, and both are forced to upper case.
    f.grpResponsaveis = group("grpResponsaveis", QStringLiteral(" Responsáveis pela Entidade "), f.grpEntidade);
    f.edtPrefeito = dataBox(entity, f.grpResponsaveis, "edtPrefeito", QStringLiteral("Gestor*"),
                            QStringLiteral("PREFEITO"), TextCase::Upper);
    f.edtTesoureiro = dataBox(entity, f.grpResponsaveis, "edtTesoureiro", QStringLiteral("Tesoureiro*"),
                              QStringLiteral("TESOUREIRO"), TextCase::Upper);
    body->addWidget(f.grpResponsaveis);
}

void buildAddress(EntityForm &f, RecordSet &entity, QVBoxLayout *body) {
    f.grpEndereco = group("grpEndereco", QStringLiteral(" Endereço "), f.grpEntidade);
    f.edtEndereco = dataBox(entity, f.grpEndereco, "edtEndereco", QStringLiteral("Rua/Av"),
                            QStringLiteral("ENDERECO"), TextCase::Upper);
    f.edtNumero =
        dataBox(entity, f.grpEndereco, "edtNumero", QStringLiteral("Nº"), QStringLiteral("NUMERO"), TextCase::Upper);
    f.edtComplemento = dataBox(entity, f.grpEndereco, "edtComplemento", QStringLiteral("Complemento"),
                               QStringLiteral("COMPLEMENTO"), TextCase::Upper);
    f.edtBairro =
        dataBox(entity, f.grpEndereco, "edtBairro", QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), TextCase::Upper);
    // The box takes what the column holds (9 characters, as "58000-000").
    f.edtCep =
        dataBox(entity, f.grpEndereco, "edtCep", QStringLiteral("CEP"), QStringLiteral("CEP"), TextCase::AsTyped);
    f.edtCidade = dataBox(entity, f.grpEndereco, "edtCidade", QStringLiteral("Cidade*"), QStringLiteral("CIDADE"),
                          TextCase::Upper);
    // The state is a combo box rather than a line edit, so it is placed by hand instead of through
    // dataBox. The two captions above it also make Cidade and Estado the required address fields.
    f.cbEstado = new QComboBox(f.grpEndereco);
    f.cbEstado->setObjectName(QStringLiteral("cbEstado"));
    f.cbEstado->addItems(StateNames());
    // Showing as many items as there are states lets the drop-down list them all without a scroll
    // bar.
    f.cbEstado->setMaxVisibleItems(StateNames().size());
    ChoiceBinding::bind(f.cbEstado, &entity, QStringLiteral("ESTADO"));
    auto *grid = static_cast<QGridLayout *>(f.grpEndereco->layout());
    auto *caption = new QLabel(QStringLiteral("Estado*"), f.grpEndereco);
    caption->setBuddy(f.cbEstado);
    // Six dataBox rows (0 to 5) come before this, so rowCount is 6 and Estado goes directly under
    // Cidade.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(f.cbEstado, row, 1);
    // Número and CEP hold short values, so these two boxes are capped at 110 pixels while the
    // others stretch.
    for (QLineEdit *shortBox : {f.edtNumero, f.edtCep})
        shortBox->setMaximumWidth(110);
    body->addWidget(f.grpEndereco);
}

// Who signs the reports, and how the document labels are printed.
void buildReportSettings(EntityForm &f, RecordSet &entity, QDialog *window, QVBoxLayout *body) {
    f.grpRelatorios = group("grpRelatorios", QStringLiteral(" Responsáveis pelos Relatórios  "), f.grpEntidade);
    f.edtResponsavel1 = dataBox(entity, f.grpRelatorios, "edtResponsavel1", QStringLiteral("Resp 1"),
                                QStringLiteral("RESPONSAVEL_RELATORIO_1"), TextCase::AsTyped);
    f.edtResponsavel2 = dataBox(entity, f.grpRelatorios, "edtResponsavel2", QStringLiteral("Resp 2"),
                                QStringLiteral("RESPONSAVEL_RELATORIO_2"), TextCase::AsTyped);
    auto *grid = static_cast<QGridLayout *>(f.grpRelatorios->layout());
    // A minimum width of 280 keeps column 1 wide enough for a name and a role, such as the
    // examples placed beside the boxes.
    for (QLineEdit *signer : {f.edtResponsavel1, f.edtResponsavel2})
        signer->setMinimumWidth(280);
    // The example captions go in column 2 of rows 0 and 1, beside Resp 1 and Resp 2.
    grid->addWidget(new QLabel(QStringLiteral("Ex: Funcionário Emitente / Tesoureiro(a)"), f.grpRelatorios), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ex: Tesoureiro(a) / Prefeito(a)"), f.grpRelatorios), 1, 2);
    body->addWidget(f.grpRelatorios);

    f.grpConfiguracoes = new QGroupBox(QStringLiteral(" Configurações "), f.grpEntidade);
    f.grpConfiguracoes->setObjectName(QStringLiteral("grpConfiguracoes"));
    auto *settings = new QVBoxLayout(f.grpConfiguracoes);
    f.rgSequenciaImpressao =
        new QGroupBox(QStringLiteral(" Sequência de Impressão de Etiquetas dos Documentos "), f.grpConfiguracoes);
    f.rgSequenciaImpressao->setObjectName(QStringLiteral("rgSequenciaImpressao"));
    // The two radio buttons get equal stretch, so each takes half the row.
    auto *columns = new QHBoxLayout(f.rgSequenciaImpressao);
    f.rbSeparados = new QRadioButton(QStringLiteral("Separados por Documentos"), f.rgSequenciaImpressao);
    f.rbSeparados->setObjectName(QStringLiteral("rbSeparados"));
    f.rbAgrupados = new QRadioButton(QStringLiteral("Agrupados por Protocolo"), f.rgSequenciaImpressao);
    f.rbAgrupados->setObjectName(QStringLiteral("rbAgrupados"));
    columns->addWidget(f.rbSeparados, 1);
    columns->addWidget(f.rbAgrupados, 1);
    // QButtonGroup is not a widget, so the dialog owns it. Ids 0 and 1 match the CONFIG_SEQ_IMP
    // values noted on the sequence member, and the binding works through these ids.
    f.sequence = new QButtonGroup(window);
    f.sequence->addButton(f.rbSeparados, 0);
    f.sequence->addButton(f.rbAgrupados, 1);
    ChoiceBinding::bind(f.sequence, &entity, QStringLiteral("CONFIG_SEQ_IMP"));
    settings->addWidget(f.rgSequenciaImpressao);
    body->addWidget(f.grpConfiguracoes);
}

// The command row is added to the outer layout, not to body, so it sits below grpEntidade rather
// than inside it.
void buildCommands(EntityForm &f, QDialog *window, QVBoxLayout *outer) {
    auto *bottom = new QGroupBox(window);
    auto *bottomRow = new QHBoxLayout(bottom);
    f.lblObrigatorias = new QLabel(QStringLiteral("* Informações Obrigatórias"), bottom);
    f.lblObrigatorias->setObjectName(QStringLiteral("lblObrigatorias"));
    bottomRow->addWidget(f.lblObrigatorias);
    // The stretch keeps the required-fields note on the left and pushes both buttons to the right.
    bottomRow->addStretch();
    // The save and close icons come from the window's current style, so they follow the platform
    // look.
    const QStyle *style = window->style();
    f.btnGravar =
        new QPushButton(style->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gravar"), bottom);
    f.btnGravar->setObjectName(QStringLiteral("btnGravar"));
    f.btnSair = new QPushButton(style->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Sair"), bottom);
    f.btnSair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton *b : {f.btnGravar, f.btnSair}) {
        b->setMinimumHeight(34);
        bottomRow->addWidget(b);
    }
    outer->addWidget(bottom);
}

}  // namespace

// Called once on a newly created dialog: it sets the title, flags and modality, builds every
// widget, and returns pointers that the dialog's object tree owns.
EntityForm EntityForm::build(QDialog *window, RecordSet &entity) {
    window->setWindowTitle(QStringLiteral("Informações da Entidade"));
    // A fixed border and only the close box in the title bar.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // The window is modal, so it blocks input to the others while it is open.
    window->setModal(true);
    CentreOnScreenWhenShown::install(window);

    EntityForm f;
    auto *outer = new QVBoxLayout(window);
    // With SetFixedSize the dialog always takes its layout's size hint, which keeps the fixed
    // border set in the flags above.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    f.grpEntidade = new QGroupBox(window);
    f.grpEntidade->setObjectName(QStringLiteral("grpEntidade"));
    auto *body = new QVBoxLayout(f.grpEntidade);
    outer->addWidget(f.grpEntidade);
    // The call order is the top-to-bottom order inside grpEntidade. It must also stay ahead of the
    // tab-order list below, which reads the pointers these calls fill.
    buildEntity(f, entity, body);
    buildAddress(f, entity, body);
    buildReportSettings(f, entity, window, body);
    buildCommands(f, window, outer);

    // Tab goes through the fields in screen order and ends on the two commands.
    QWidget *order[] = {f.edtCnpj,   f.edtFone,   f.edtPrefeito,     f.edtTesoureiro,   f.edtEndereco,
                        f.edtNumero, f.edtComplemento, f.edtBairro,  f.edtCep,          f.edtCidade,
                        f.cbEstado,  f.edtResponsavel1, f.edtResponsavel2, f.rbSeparados, f.rbAgrupados,
                        f.btnGravar, f.btnSair};
    // Each call links one widget to the next. Starting at 1 keeps order[i - 1] in range: 17
    // widgets give 16 links.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Returning by value copies only pointers; the widgets stay with their Qt parents.
    return f;
}

}  // namespace kalvero
