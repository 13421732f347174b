/*
 * Builds the consultation window's widgets in code and hands back pointers to them in a
 * ConsultationForm. The search group, the message line, the protocol list, a lower row with
 * documents beside the protocol's path, and a row of commands go top to bottom into one vertical
 * layout on the window. Every widget is created with the window or one of its group boxes as
 * parent, so Qt deletes them with the window; the returned struct only holds the pointers. The
 * builder sets no behaviour beyond looks and the print button's disabled start.
 */
#include "ConsultationForm.h"

#include "ui/ProgramFonts.h"
#include "ui/ZebraRowDelegate.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace kalvero {

namespace {

// Every grid is read-only and selects one whole row at a time, hides the row numbers and keeps
// rows 20 pixels high; the zebra delegate is parented to the grid, so it goes with it.
QTableWidget *grid(QWidget *parent, const QString &name, const QStringList &headers) {
    auto *g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setColumnCount(int(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setHighlightSections(false);
    g->setItemDelegate(new ZebraRowDelegate(g));
    return g;
}

// Columns that hold short values take what their title or values need, so no
// title is cut at any scale; the named ones share the rest of the width.
void fitColumns(QTableWidget *g, std::initializer_list<int> sharing) {
    QHeaderView *header = g->horizontalHeader();
    // Without this the last column would also take spare width, even when it is not one of the
    // sharing columns.
    header->setStretchLastSection(false);
    for (int c = 0; c < g->columnCount(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Runs after the first loop, so for the named columns Stretch overrides ResizeToContents;
    // columns not named keep fitting their title or values.
    for (const int c : sharing)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Keeps these buttons from becoming the dialog's default when focused, so Enter pressed
    // elsewhere does not click them implicitly.
    b->setAutoDefault(false);
    return b;
}

void buildSearch(ConsultationForm &f, QDialog *window, QVBoxLayout *layout) {
    auto *searchGroup = new QGroupBox(QStringLiteral(" Onde está meu protocolo? "), window);
    auto *searchLine = new QHBoxLayout(searchGroup);
    auto *prompt = new QLabel(QStringLiteral("Etiqueta, número/ano, CPF, CNPJ ou nome do solicitante:"), searchGroup);
    f.edtConsulta = new QLineEdit(searchGroup);
    f.edtConsulta->setObjectName(QStringLiteral("edtConsulta"));
    f.edtConsulta->setFont(ProgramFonts::tahoma(12, true));
    f.edtConsulta->setMaxLength(80);
    f.edtConsulta->setClearButtonEnabled(true);
    f.btnConsultar = button(searchGroup, QStringLiteral("btnConsultar"), QStringLiteral("Consultar"));
    searchLine->addWidget(prompt);
    // The stretch factor 1 gives the search box all the row's spare width, and the prompt and
    // button keep their natural size.
    searchLine->addWidget(f.edtConsulta, 1);
    searchLine->addWidget(f.btnConsultar);
    layout->addWidget(searchGroup);

    f.lblMensagem = new QLabel(window);
    f.lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    // Wraps long messages onto more lines instead of widening the window.
    f.lblMensagem->setWordWrap(true);
    layout->addWidget(f.lblMensagem);
}

void buildProtocolList(ConsultationForm &f, QDialog *window, QVBoxLayout *layout) {
    f.grdProtocolos = grid(window, QStringLiteral("grdProtocolos"),
                           {QStringLiteral("Unidade"), QStringLiteral("Protocolo"), QStringLiteral("Entrada"),
                            QStringLiteral("Solicitante"), QStringLiteral("Assunto"), QStringLiteral("Status"),
                            QStringLiteral("Onde está agora"), QStringLiteral("Dias desde a entrada"),
                            QStringLiteral("Dias desde a últ. movimentação")});
    // One width per header, nine in all; the loop bound must change with the header list. These
    // are starting widths: with the last section stretching, the last column also absorbs whatever
    // width is left over.
    const int widths[] = {170, 80, 80, 200, 150, 85, 200, 70, 90};
    for (int i = 0; i < 9; ++i)
        f.grdProtocolos->setColumnWidth(i, widths[i]);
    f.grdProtocolos->horizontalHeader()->setStretchLastSection(true);
    // With the lower row added at factor 2, this list takes three fifths of the spare height and
    // the documents and path take two fifths.
    layout->addWidget(f.grdProtocolos, 3);
}

void buildDetail(ConsultationForm &f, QDialog *window, QVBoxLayout *layout) {
    auto *lower = new QHBoxLayout;
    auto *documentsGroup = new QGroupBox(QStringLiteral(" Documentos "), window);
    auto *documentsBox = new QVBoxLayout(documentsGroup);
    f.grdDocumentos = grid(documentsGroup, QStringLiteral("grdDocumentos"),
                           {QStringLiteral("Código"), QStringLiteral("Documento"), QStringLiteral("Qtd de Páginas")});
    fitColumns(f.grdDocumentos, {1});
    documentsBox->addWidget(f.grdDocumentos);
    lower->addWidget(documentsGroup, 2);  // the path, with its receipts, takes the larger part

    auto *pathGroup = new QGroupBox(QStringLiteral(" Caminho do Protocolo "), window);
    auto *pathBox = new QVBoxLayout(pathGroup);
    f.lblPrevisao = new QLabel(pathGroup);
    f.lblPrevisao->setObjectName(QStringLiteral("lblPrevisao"));
    f.lblPrevisao->setFont(ProgramFonts::tahoma(8, true));
    f.lblCodigo = new QLabel(pathGroup);
    f.lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    f.lblCodigo->setFont(ProgramFonts::tahoma(8, true));
    // Lets the user select and copy the code with the mouse; the label stays uneditable.
    f.lblCodigo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *above = new QHBoxLayout;
    above->addWidget(f.lblPrevisao, 1);
    // The forecast takes the row's spare width, and the code stays pinned to the right edge.
    above->addWidget(f.lblCodigo, 0, Qt::AlignRight);
    pathBox->addLayout(above);
    f.lblOndeEsta = new QLabel(pathGroup);
    f.lblOndeEsta->setObjectName(QStringLiteral("lblOndeEsta"));
    f.lblOndeEsta->setFont(ProgramFonts::tahoma(8, true));
    pathBox->addWidget(f.lblOndeEsta);
    f.grdCaminho = grid(pathGroup, QStringLiteral("grdCaminho"),
                        {QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Hora"),
                         QStringLiteral("Setor"), QStringLiteral("Responsável"), QStringLiteral("Situação"),
                         QStringLiteral("Recebimento"), QStringLiteral("Dias no Setor")});
    // Sector, person responsible and receipt share the spare width; date, time, code, status and
    // days fit their contents.
    fitColumns(f.grdCaminho, {3, 4, 6});
    pathBox->addWidget(f.grdCaminho);
    f.lblLegenda = new QLabel(QStringLiteral("As movimentações marcadas em vermelho estão canceladas"), pathGroup);
    f.lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    f.lblLegenda->setFont(ProgramFonts::tahoma(8, true));
    // The label's palette is copied, its text colour set to pure red, and the palette set back, so
    // only this label is red.
    QPalette red = f.lblLegenda->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    f.lblLegenda->setPalette(red);
    pathBox->addWidget(f.lblLegenda);
    lower->addWidget(pathGroup, 5);
    layout->addLayout(lower, 2);
}

void buildCommands(ConsultationForm &f, QDialog *window, QVBoxLayout *layout) {
    auto *bottom = new QHBoxLayout;
    auto *keys =
        new QLabel(QStringLiteral("F3: nova consulta    Enter na linha: abre o protocolo da unidade atual"), window);
    bottom->addWidget(keys, 1);
    f.btnImprimir = button(window, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    // Starts disabled; nothing in this builder enables it.
    f.btnImprimir->setEnabled(false);
    // The ampersand makes Alt+S a keyboard shortcut for the button.
    f.btnSair = button(window, QStringLiteral("btnSair"), QStringLiteral("&Sair"));
    bottom->addWidget(f.btnImprimir);
    bottom->addWidget(f.btnSair);
    layout->addLayout(bottom);
}

}  // namespace

ConsultationForm ConsultationForm::build(QDialog *window) {
    window->setWindowTitle(QStringLiteral("Consulta de Protocolos"));
    // Starting size; the layouts share this space by the stretch factors above.
    window->resize(1000, 640);
    ConsultationForm f;
    auto *layout = new QVBoxLayout(window);
    buildSearch(f, window, layout);
    buildProtocolList(f, window, layout);
    buildDetail(f, window, layout);
    buildCommands(f, window, layout);
    return f;
}

}  // namespace kalvero
