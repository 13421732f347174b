/*
 * Builds a search screen with a text box and Consultar button, a grid of the requesters found, a
 * message line and preview and leave buttons. search classifies the text through
 * ConsultationInput, asks RequesterDataStore::find for matches and keeps them in m_found, whose
 * order is the order of the grid rows. issue reads the full record for the current row's code and
 * hands a RequesterDataLayout to the ReportPresenter. chosenChanged keeps Visualizar enabled only
 * while a row is chosen.
 */
#include "RequesterDataScreen.h"
#include "ui/ListScreenParts.h"

#include "data/Clock.h"
#include "desk/ConsultationInput.h"
#include "reports/layouts/RequesterDataLayout.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ScreenCentre.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Shown at start and whenever the text is neither refused nor read as a CPF, CNPJ or name.
const QString Hint = QStringLiteral("Digite o CPF, o CNPJ ou ao menos três letras do nome do solicitante.");

}  // namespace

RequesterDataScreen::RequesterDataScreen(Connection &unit, const SessionState &session, ReportPresenter present,
                                         QWidget *parent)
    : QDialog(parent), m_unit(unit), m_session(session), m_present(std::move(present)) {
    setObjectName(QStringLiteral("DadosSolicitante"));
    setWindowTitle(QStringLiteral("Dados do Solicitante"));
    resize(760, 460);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Tudo o que o cadastro desta unidade guarda sobre um solicitante "
                                            "(dados pessoais, protocolos, documentos e movimentações), "
                                            "para o pedido de acesso do titular (LGPD)."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *searchLine = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Nome, CPF ou CNPJ:"), this);
    edtBusca = new QLineEdit(this);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setMaxLength(100);
    caption->setBuddy(edtBusca);
    btnConsultar = new QPushButton(QStringLiteral("&Consultar"), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    // Not auto-default, so Enter in the box reaches only returnPressed and is not also taken as a
    // click on this button.
    btnConsultar->setAutoDefault(false);
    searchLine->addWidget(caption);
    searchLine->addWidget(edtBusca, 1);
    searchLine->addWidget(btnConsultar);
    layout->addLayout(searchLine);

    grdSolicitantes = ListScreenParts::readOnlyGrid(
        this, QStringLiteral("grdSolicitantes"),
        {QStringLiteral("Código"), QStringLiteral("CPF / CNPJ"), QStringLiteral("Nome")});
    // Code and document fit their contents; the name takes the rest of the width.
    grdSolicitantes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdSolicitantes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdSolicitantes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(grdSolicitantes, 1);

    lblMensagem = ListScreenParts::messageLine(this, Hint);
    layout->addWidget(lblMensagem);

    const ListScreenParts::PreviewRow ending = ListScreenParts::previewRow(this);
    btnVisualizar = ending.preview;
    btnSair = ending.leave;
    layout->addLayout(ending.row);

    // Enter searches from the box and issues from the list; it never
    // closes the window.
    connect(edtBusca, &QLineEdit::returnPressed, this, &RequesterDataScreen::search);
    connect(btnConsultar, &QPushButton::clicked, this, &RequesterDataScreen::search);
    connect(grdSolicitantes, &QTableWidget::itemSelectionChanged, this, &RequesterDataScreen::chosenChanged);
    // A double click or Enter on a line.
    connect(grdSolicitantes, &QTableWidget::cellActivated, this, [this] { issue(); });
    connect(btnVisualizar, &QPushButton::clicked, this, &RequesterDataScreen::issue);
    CentreOnScreenWhenShown::install(this);
}

void RequesterDataScreen::showMessage(const QString &text) { lblMensagem->setText(text); }

void RequesterDataScreen::search() {
    const ConsultationInput input = ConsultationInput::read(edtBusca->text());
    // The list, m_found and Visualizar are cleared first, so a refused or failing search never
    // leaves an earlier result on screen.
    grdSolicitantes->setRowCount(0);
    m_found.clear();
    chosenChanged();
    using Kind = ConsultationInput::Kind;
    if (input.kind == Kind::Refused) {
        showMessage(input.message);
        return;
    }
    // Any other kind the reader returns gets the hint instead of a search.
    if (input.kind != Kind::Cpf && input.kind != Kind::Cnpj && input.kind != Kind::Name) {
        showMessage(Hint);
        return;
    }
    ErrorBox::guard(this, [&] {
        bool more = false;
        // more is set by the store when it stopped at ListLimit, and then the message asks for
        // more of the name.
        m_found = RequesterDataStore::find(m_unit, input, &more);
        grdSolicitantes->setRowCount(int(m_found.size()));
        for (int row = 0; row < m_found.size(); ++row) {
            const RequesterFound &r = m_found[row];
            // The code is padded to five digits, so 42 shows as 00042; longer codes are shown
            // whole.
            grdSolicitantes->setItem(row, 0, new QTableWidgetItem(QString::number(r.code).rightJustified(5, u'0')));
            grdSolicitantes->setItem(row, 1, new QTableWidgetItem(requesterDocumentText(r.cpf, r.cnpj)));
            grdSolicitantes->setItem(row, 2, new QTableWidgetItem(r.name));
        }
        if (m_found.isEmpty())
            showMessage(QStringLiteral("Nenhum solicitante encontrado."));
        else if (more)
            showMessage(QStringLiteral("Mais de %1 solicitantes: digite mais do nome para achar o que procura.")
                            .arg(RequesterDataStore::ListLimit));
        else
            showMessage(m_found.size() == 1 ? QStringLiteral("1 solicitante encontrado.")
                                            : QStringLiteral("%1 solicitantes encontrados.").arg(m_found.size()));
        // The first row is chosen and focused, so Enter at once issues it through cellActivated.
        if (!m_found.isEmpty()) {
            grdSolicitantes->selectRow(0);
            grdSolicitantes->setFocus();
        }
    });
}

void RequesterDataScreen::chosenChanged() {
    // Both a current row and a selection are required, since a cleared grid can leave one without
    // the other.
    btnVisualizar->setEnabled(grdSolicitantes->currentRow() >= 0 && !grdSolicitantes->selectedItems().isEmpty());
}

void RequesterDataScreen::issue() {
    const int row = grdSolicitantes->currentRow();
    // The row is checked against m_found, which the grid rows mirror.
    if (row < 0 || row >= m_found.size())
        return;
    ErrorBox::guard(this, [&] {
        // None when the code no longer reads a requester; the user is warned and nothing is
        // issued.
        const std::optional<RequesterData> data = RequesterDataStore::read(m_unit, m_found[row].code);
        if (!data) {
            MessageService::inform(this, QStringLiteral("Kalvero"), QStringLiteral("Solicitante não Cadastrado no Sistema!"),
                                   MessageService::Icon::Warning);
            return;
        }
        // The layout is given the session plus the current time and this machine's host name.
        RequesterDataLayout layout(*data, m_session, {Clock::now(), QSysInfo::machineHostName()});
        m_present(layout, this);
    });
}

}  // namespace kalvero
