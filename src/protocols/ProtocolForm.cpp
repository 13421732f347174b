/*
 * Builds every widget of the protocol window in one pass and hands back their pointers in a
 * ProtocolForm. The window is split into two tabs: the list tab is filled first, then the
 * maintenance tab, from the protocol fields down to the documents and the save bar. Widgets belong
 * to their Qt parents, and the struct only points at them. Maintenance boxes are bound to the
 * registry module's protocol and documents record sets as they are made. The list tab's navigator
 * and grid read the same protocol set, so both tabs follow one current protocol.
 */
#include "ProtocolForm.h"

#include "ProtocolSearch.h"

#include "data/modules/TUDMCadastro.h"
#include "ui/EnterAsTab.h"
#include "ui/ConflictMark.h"
#include "ui/FieldBinding.h"
#include "ui/FormParts.h"
#include "ui/LookupBinding.h"
#include "ui/RecordGrid.h"
#include "ui/OneVisibleTab.h"
#include "ui/RecordNavigator.h"
#include "ui/TextCase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

using namespace FormParts;

namespace {

// The position of each name is the status value: the conflict mark below turns a stored 1 into
// "CANCELADO", so the order carries meaning.
const QStringList StatusNames = {QStringLiteral("ATIVO"), QStringLiteral("CANCELADO"), QStringLiteral("ARQUIVADO")};

// The filter and the field box both use this one list, so an index means the same status in each.
QComboBox *statusList(QWidget *parent, const char *name) {
    auto *list = named(new QComboBox(parent), name);
    list->addItems(StatusNames);
    return list;
}

void buildListTab(ProtocolForm &f, TUDMCadastro &data) {
    QWidget *tab = f.tabProtocolo;
    auto *column = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;

    auto *operations = new QGroupBox(QStringLiteral("Operações"), tab);
    auto *ops = new QGridLayout(operations);
    f.btnNovo = button(operations, "btnNovo", QStringLiteral("Novo"), QStyle::SP_FileIcon);
    f.btnAlterar = button(operations, "btnAlterar", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView);
    f.btnCancelarProtocolo =
        button(operations, "btnCancelarProtocolo", QStringLiteral("Cancelar Protocolo"), QStyle::SP_DialogDiscardButton);
    f.btnSair = button(operations, "btnSair", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton);
    ops->addWidget(f.btnNovo, 0, 0);
    ops->addWidget(f.btnAlterar, 0, 1);
    ops->addWidget(f.btnCancelarProtocolo, 1, 0);
    ops->addWidget(f.btnSair, 1, 1);
    top->addWidget(operations);

    // ProtocolSearch::build makes the search group. This tab then adds a status row at grid row 2
    // of it, and a stretch pushes the period row's widgets to the left.
    f.search = ProtocolSearch::build(tab);
    QWidget *queries = f.search.group;
    f.search.periodRow->addStretch();
    f.cbStatusFiltro = statusList(queries, "cbStatusFiltro");
    f.btnExibirTodos = button(queries, "btnExibirTodos", QStringLiteral("Exibir &Todos"), QStyle::SP_BrowserReload);
    f.search.grid->addWidget(label(QStringLiteral("Status"), f.cbStatusFiltro, queries), 2, 0);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(f.cbStatusFiltro);
    statusRow->addWidget(f.btnExibirTodos);
    statusRow->addStretch();
    f.search.grid->addLayout(statusRow, 2, 1);
    // Stretch factor 1 gives the search group the width left over beside the operations box.
    top->addWidget(queries, 1);
    column->addLayout(top);

    auto *navigation = new QHBoxLayout;
    // The navigator moves the current row of cdsTBProtocolo, the same set the maintenance boxes
    // are bound to.
    f.navigator = new RecordNavigator(&data.cdsTBProtocolo, tab);
    navigation->addWidget(f.navigator, 1);
    f.btnComprovante = button(tab, "btnComprovante", QStringLiteral("Comprovante de Entrega"), QStyle::SP_FileDialogInfoView);
    navigation->addWidget(f.btnComprovante);
    column->addLayout(navigation);

    // Added last, so the list sits under the navigation row.
    f.list = ProtocolListView::build(tab, column, data.cdsTBProtocolo);
}

void buildProtocolFields(ProtocolForm &f, TUDMCadastro &data, QVBoxLayout *column) {
    QWidget *tab = f.tabManutencao;
    RecordSet *protocol = &data.cdsTBProtocolo;
    auto *fields = new QGroupBox(tab);
    auto *g = new QGridLayout(fields);

    f.edtIdProtocolo = named(new QLineEdit(fields), "edtIdProtocolo");
    FieldBinding::bind(f.edtIdProtocolo, protocol, QStringLiteral("IDPROTOCOLO"), TextCase::AsTyped);
    f.edtAno = named(new QLineEdit(fields), "edtAno");
    FieldBinding::bind(f.edtAno, protocol, QStringLiteral("ANO"), TextCase::AsTyped);
    // Number and year are for display only: both boxes are disabled, so they follow the current
    // row but never change by typing.
    for (QLineEdit *box : {f.edtIdProtocolo, f.edtAno}) {
        box->setEnabled(false);
        box->setMaximumWidth(70);
    }
    f.dtpEntrada = datePicker(fields, "dtpEntrada");
    f.cbStatus = statusList(fields, "cbStatus");
    // The screen writes these two at the save; another workstation's value
    // is marked beside them all the same.
    ConflictMark::attach(f.dtpEntrada, protocol, QStringLiteral("DATADEENTRADA"));
    // The formatter shows a conflicting status by its name. A value with no item, such as 7, gets
    // an empty item text and is shown as it came.
    ConflictMark::attach(f.cbStatus, protocol, QStringLiteral("STATUS"), [box = f.cbStatus](const QVariant &value) {
        const QString text = box->itemText(value.toInt());
        return text.isEmpty() ? value.toString() : text;
    });

    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(f.edtIdProtocolo);
    keyRow->addWidget(label(QStringLiteral("Ano*"), f.edtAno, fields));
    keyRow->addWidget(f.edtAno);
    keyRow->addSpacing(12);
    keyRow->addWidget(label(QStringLiteral("Data de Entrada*"), f.dtpEntrada, fields));
    keyRow->addWidget(f.dtpEntrada);
    keyRow->addSpacing(12);
    keyRow->addWidget(label(QStringLiteral("Status*"), f.cbStatus, fields));
    keyRow->addWidget(f.cbStatus);
    keyRow->addSpacing(12);
    f.lblPrevisao = named(new QLabel(fields), "lblPrevisao");
    keyRow->addWidget(f.lblPrevisao);
    // Starts disabled until the window turns it on. Auto-default is off so Enter in a box on this
    // tab does not press it.
    f.btnAlterarPrevisao = named(new QPushButton(QStringLiteral("Alterar Previsão"), fields), "btnAlterarPrevisao");
    f.btnAlterarPrevisao->setAutoDefault(false);
    f.btnAlterarPrevisao->setEnabled(false);
    keyRow->addWidget(f.btnAlterarPrevisao);
    keyRow->addStretch();
    g->addWidget(label(QStringLiteral("Número*"), f.edtIdProtocolo, fields), 0, 0);
    g->addLayout(keyRow, 0, 1);

    // Makes one grid row: a code box and a combo bound to the same protocol field, so typing a
    // code and choosing a name set one value, followed by an Incluir button.
    auto lookupRow = [&](int row, const QString &caption, QLineEdit *&code, const char *codeName, QComboBox *&lookup,
                         const char *lookupName, QToolButton *&add, const char *addName, const QString &field,
                         const LookupBinding::Choices &choices) {
        code = codeBox(fields, codeName, protocol, field);
        lookup = named(new QComboBox(fields), lookupName);
        LookupBinding::bind(lookup, protocol, field, choices);
        add = imageButton(fields, addName, QStringLiteral("Incluir"), QStyle::SP_FileDialogNewFolder);
        // Filling the protocol with Enter never opens a registry.
        EnterAsTab::passBy(add);
        auto *line = new QHBoxLayout;
        line->addWidget(code);
        line->addWidget(lookup, 1);
        line->addWidget(add);
        g->addWidget(label(caption, code, fields), row, 0);
        g->addLayout(line, row, 1);
    };
    // These choices come from cdsTBSolicitante with IDSOLICITANTE and NOME; the Assunto row below
    // has the same shape, with cdsTBAssunto, IDASSUNTO and DESCRICAO.
    lookupRow(1, QStringLiteral("Solicitante*"), f.edtSolicitante, "edtSolicitante", f.cbSolicitante, "cbSolicitante",
              f.btnIncluirSolicitante, "btnIncluirSolicitante", QStringLiteral("SOLICITANTE"),
              {&data.cdsTBSolicitante, QStringLiteral("IDSOLICITANTE"), QStringLiteral("NOME"),
               {QStringLiteral("IDSOLICITANTE"), QStringLiteral("NOME")}});
    lookupRow(2, QStringLiteral("Assunto*"), f.edtAssunto, "edtAssunto", f.cbAssunto, "cbAssunto", f.btnIncluirAssunto,
              "btnIncluirAssunto", QStringLiteral("ASSUNTO"),
              {&data.cdsTBAssunto, QStringLiteral("IDASSUNTO"), QStringLiteral("DESCRICAO"),
               {QStringLiteral("IDASSUNTO"), QStringLiteral("DESCRICAO")}});
    column->addWidget(fields);

    auto *description = new QGroupBox(QStringLiteral(" Descrição* "), tab);
    auto *d = new QHBoxLayout(description);
    f.mmDescricao = named(new QPlainTextEdit(description), "mmDescricao");
    FieldBinding::bind(f.mmDescricao, protocol, QStringLiteral("DESCRICAO"));
    f.mmDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f.mmDescricao->setTabChangesFocus(true);  // Enter moves on too, as everywhere on this window
    f.mmDescricao->setFixedHeight(70);
    d->addWidget(f.mmDescricao, 1);
    // The protocol label button sits on the description group. While a document entry is open, it
    // is held disabled along with the protocol boxes.
    f.btnEtiqueta = imageButton(description, "btnEtiqueta", QStringLiteral("Imprimir Etiqueta"), QStyle::SP_FileIcon);
    f.btnEtiqueta->setIconSize(QSize(32, 32));
    d->addWidget(f.btnEtiqueta, 0, Qt::AlignTop);
    column->addWidget(description);
}

void buildDocuments(ProtocolForm &f, TUDMCadastro &data, QVBoxLayout *column) {
    QWidget *tab = f.tabManutencao;
    RecordSet *documents = &data.cdsTBDocumentos;
    // The documents part is one row: the command column on the left, and on the right the entry
    // box, the attached list and the totals, stacked.
    auto *row = new QHBoxLayout;

    auto *commands = new QGroupBox(QStringLiteral(" Documentos "), tab);
    auto *c = new QVBoxLayout(commands);
    f.btnIncluirDocumento = button(commands, "btnIncluirDocumento", QStringLiteral("Incluir"), QStyle::SP_FileIcon);
    f.btnAlterarDocumento =
        button(commands, "btnAlterarDocumento", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView);
    f.btnExcluirDocumento = button(commands, "btnExcluirDocumento", QStringLiteral("Excluir"), QStyle::SP_TrashIcon);
    for (QPushButton *b : {f.btnIncluirDocumento, f.btnAlterarDocumento, f.btnExcluirDocumento})
        c->addWidget(b);
    c->addStretch();
    row->addWidget(commands);

    auto *right = new QVBoxLayout;
    // The entry box starts hidden and appears only while a document is being added or changed.
    f.grpManutencaoDocumentos = named(new QGroupBox(QStringLiteral(" Manutenção dos Documentos "), tab),
                                     "grpManutencaoDocumentos");
    auto *e = new QHBoxLayout(f.grpManutencaoDocumentos);
    f.edtNomeDocumento = named(new QLineEdit(f.grpManutencaoDocumentos), "edtNomeDocumento");
    // The document name is bound in upper case, while the page count is kept as typed.
    FieldBinding::bind(f.edtNomeDocumento, documents, QStringLiteral("NOMEDOCUMENTO"), TextCase::Upper);
    f.edtPaginas = named(new QLineEdit(f.grpManutencaoDocumentos), "edtPaginas");
    FieldBinding::bind(f.edtPaginas, documents, QStringLiteral("PAGINA"), TextCase::AsTyped);
    // Digits only, at most five, so the box holds anything from empty up to 99999; empty and zero
    // are refused at the save.
    acceptDigitsOnly(f.edtPaginas, 5);
    f.edtPaginas->setMaximumWidth(60);
    f.btnGravarDocumento = button(f.grpManutencaoDocumentos, "btnGravarDocumento", QStringLiteral("Gravar"),
                                  QStyle::SP_DialogSaveButton);
    f.btnVoltarDocumento = button(f.grpManutencaoDocumentos, "btnVoltarDocumento", QStringLiteral("Voltar"),
                                  QStyle::SP_ArrowBack);
    e->addWidget(label(QStringLiteral("Descrição*"), f.edtNomeDocumento, f.grpManutencaoDocumentos));
    e->addWidget(f.edtNomeDocumento, 1);
    e->addWidget(label(QStringLiteral("Qtd de Páginas*"), f.edtPaginas, f.grpManutencaoDocumentos));
    e->addWidget(f.edtPaginas);
    e->addWidget(f.btnGravarDocumento);
    e->addWidget(f.btnVoltarDocumento);
    f.grpManutencaoDocumentos->hide();
    right->addWidget(f.grpManutencaoDocumentos);

    auto *attached = new QGroupBox(QStringLiteral(" Documentos Anexados ao Protocolo "), tab);
    auto *a = new QHBoxLayout(attached);
    // Zebra-coloured grid over cdsTBDocumentos, the same set the entry boxes are bound to, so its
    // current row is the one they edit.
    f.DBGrid2 = named(new RecordGrid(documents, RecordGrid::Colours::Zebra, attached), "DBGrid2");
    // Columns appear in this order, with the protocol number and year on each document row.
    f.DBGrid2->setFieldNames({QStringLiteral("IDDOCUMENTO"), QStringLiteral("IDPROTOCOLO"), QStringLiteral("ANO"),
                              QStringLiteral("NOMEDOCUMENTO"), QStringLiteral("PAGINA")});
    a->addWidget(f.DBGrid2, 1);
    f.btnEtiquetaDocumento = imageButton(attached, "btnEtiquetaDocumento", QStringLiteral("Imprimir Etiqueta Documento"),
                                         QStyle::SP_FileLinkIcon);
    f.btnEtiquetaDocumento->setIconSize(QSize(32, 32));
    a->addWidget(f.btnEtiquetaDocumento, 0, Qt::AlignTop);
    right->addWidget(attached, 1);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    // The totals are not bound to a field; the documents panel writes the count and the page sum
    // into them.
    f.edtTotalDocumentos = totalBox(tab, "edtTotalDocumentos");
    f.edtTotalPaginas = totalBox(tab, "edtTotalPaginas");
    totals->addWidget(label(QStringLiteral("Total de Documentos:"), f.edtTotalDocumentos, tab));
    totals->addWidget(f.edtTotalDocumentos);
    totals->addSpacing(12);
    totals->addWidget(label(QStringLiteral("Total de Páginas:"), f.edtTotalPaginas, tab));
    totals->addWidget(f.edtTotalPaginas);
    right->addLayout(totals);
    row->addLayout(right, 1);
    column->addLayout(row, 1);
}

// Protocol fields first, then documents, then the bar with Gravar and Sair, top to bottom in one
// column.
void buildMaintenanceTab(ProtocolForm &f, TUDMCadastro &data) {
    auto *column = new QVBoxLayout(f.tabManutencao);
    buildProtocolFields(f, data, column);
    buildDocuments(f, data, column);

    auto *bottom = new QGroupBox(f.tabManutencao);
    auto *b = new QHBoxLayout(bottom);
    b->addWidget(new QLabel(QStringLiteral("* Informações Obrigatórias"), bottom));
    b->addStretch();
    // btnGravar is one of protocolBoxes, so an open document entry holds it disabled.
    f.btnGravar = button(bottom, "btnGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton);
    f.btnSairManutencao = button(bottom, "btnSairManutencao", QStringLiteral("&Sair"), QStyle::SP_ArrowBack);
    b->addWidget(f.btnGravar);
    b->addWidget(f.btnSairManutencao);
    column->addWidget(bottom);
}

}  // namespace

// The tabs must exist before either builder runs, because both parent their widgets on
// f.tabProtocolo or f.tabManutencao.
ProtocolForm ProtocolForm::build(QDialog *window, TUDMCadastro &data) {
    ProtocolForm f;
    const TwoPages pages = twoPageWindow(window, QStringLiteral("Cadastro de Protocolos"), QSize(707, 648),
                                         "tabProtocolo", QStringLiteral("Protocolo"), "tabManutencao",
                                         QStringLiteral("Manutenção"));
    f.PageControl = pages.tabs;
    f.tabProtocolo = pages.first;
    f.tabManutencao = pages.second;
    buildListTab(f, data);
    buildMaintenanceTab(f, data);
    return f;
}

// Passes the tab to show first and the one to hide second; the helper below swaps the two.
void ProtocolForm::showListTab() const { showOnlyTab(PageControl, tabProtocolo, tabManutencao); }

void ProtocolForm::showMaintenanceTab() const { showOnlyTab(PageControl, tabManutencao, tabProtocolo); }

// Holding these keeps the protocol from being edited or saved while a document entry is open; the
// documents panel adds both label buttons to them. Number and year are left out because they are
// disabled from the start.
QList<QWidget *> ProtocolForm::protocolBoxes() const {
    return {dtpEntrada, edtSolicitante, edtAssunto, cbSolicitante, cbAssunto, mmDescricao, btnIncluirSolicitante,
            btnIncluirAssunto, btnGravar, cbStatus};
}

}  // namespace kalvero
