/*
 * Builds the "Trilha de Auditoria" dialog (a filter grid, a read-only results grid, a message
 * line, and a row of Verificar, preview and leave buttons) and wires each button to one of three
 * actions. search checks the filters, reads the chosen trail into m_rows, fills the grid and
 * writes a summary of the filters into m_filtersText. verify checks the whole chain of the chosen
 * trail and keeps its verdict, stamped with the time, in m_lastCheck. preview passes m_rows, the
 * trail's name, m_filtersText and m_lastCheck to the report layout, so it does something only
 * after a search has listed rows. Changing the trail clears the rows and the last check, because
 * both belong to the trail chosen before.
 */
#include "AuditTrailScreen.h"
#include "ui/BusyCursor.h"
#include "ui/ListScreenParts.h"

#include "data/Clock.h"
#include "data/audit/AuditTrail.h"
#include "data/audit/TrailCheck.h"
#include "data/firebird/Connection.h"
#include "data/session/SessionState.h"
#include "reports/layouts/AuditTrailLayout.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ScreenCentre.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

const QString Caption = QStringLiteral("Trilha de Auditoria");
const QString AllActions = QStringLiteral("Todas");

// Makes one end of the period: a date box shown as day/month/year, with a calendar popup for
// picking the date.
QDateEdit *dateBox(QWidget *parent, const QString &name, const QDate &date) {
    auto *box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

// A busy cursor while a long read runs.

}  // namespace

AuditTrailScreen::AuditTrailScreen(Connection &unit, Connection &access, const SessionState &session,
                                   ReportPresenter present, QWidget *parent)
    : QDialog(parent), m_unit(unit), m_access(access), m_session(session), m_present(std::move(present)) {
    setObjectName(QStringLiteral("TrilhaAuditoria"));
    setWindowTitle(Caption);
    resize(900, 540);

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    // Today is read once so that both defaults come from the same day: the period starts on the
    // first of the current month and ends today, so on the 17th it spans days 1 to 17.
    const QDate today = Clock::today();
    // Puts a label in the filter grid and makes the field its buddy, so the label's & shortcut
    // moves focus to that field.
    auto label = [&](const QString &text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        filters->addWidget(l, row, column);
    };

    cbTrilha = new QComboBox(this);
    cbTrilha->setObjectName(QStringLiteral("cbTrilha"));
    // The order of these items matters: chosenTrail and chosenTrailName treat index 1 as the
    // access database and any other index as the unit's.
    cbTrilha->addItems({QStringLiteral("Da unidade de trabalho (protocolos e cadastros)"),
                        QStringLiteral("Do acesso (operadores e unidades de trabalho)")});
    label(QStringLiteral("&Trilha:"), cbTrilha, 0, 0);
    filters->addWidget(cbTrilha, 0, 1, 1, 3);

    dtInicio = dateBox(this, QStringLiteral("dtInicio"), QDate(today.year(), today.month(), 1));
    dtFim = dateBox(this, QStringLiteral("dtFim"), today);
    label(QStringLiteral("&Período de:"), dtInicio, 1, 0);
    filters->addWidget(dtInicio, 1, 1);
    label(QStringLiteral("até:"), dtFim, 1, 2);
    filters->addWidget(dtFim, 1, 3);

    edtOperador = new QLineEdit(this);
    edtOperador->setObjectName(QStringLiteral("edtOperador"));
    edtOperador->setMaxLength(4);
    label(QStringLiteral("&Operador:"), edtOperador, 2, 0);
    filters->addWidget(edtOperador, 2, 1);
    edtProtocolo = new QLineEdit(this);
    edtProtocolo->setObjectName(QStringLiteral("edtProtocolo"));
    edtProtocolo->setMaxLength(10);
    edtProtocolo->setPlaceholderText(QStringLiteral("número/ano"));
    label(QStringLiteral("P&rotocolo:"), edtProtocolo, 2, 2);
    filters->addWidget(edtProtocolo, 2, 3);

    cbAcao = new QComboBox(this);
    cbAcao->setObjectName(QStringLiteral("cbAcao"));
    // "Todas" sits at index 0 and means no action filter; search sets an action only for an index
    // above 0, so the real actions start at index 1.
    cbAcao->addItem(AllActions);
    cbAcao->addItems(AuditTrailQuery::actions());
    label(QStringLiteral("&Ação:"), cbAcao, 3, 0);
    filters->addWidget(cbAcao, 3, 1);
    btnConsultar = new QPushButton(QStringLiteral("&Consultar"), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    // With autoDefault off, this button does not become the dialog's default button and take the
    // Enter key, which the line edits use to start a search.
    btnConsultar->setAutoDefault(false);
    filters->addWidget(btnConsultar, 3, 3, Qt::AlignRight);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    layout->addLayout(filters);

    grdTrilha = ListScreenParts::readOnlyGrid(
        this, QStringLiteral("grdTrilha"),
        {QStringLiteral("Registro"), QStringLiteral("Data e Hora"), QStringLiteral("Operador"), QStringLiteral("Estação"),
         QStringLiteral("Ação"), QStringLiteral("Tabela / Chave"), QStringLiteral("Valores (antes → depois)")});
    // Columns 0 to 5 fit their content, and column 6, which holds the values, stretches to fill
    // the rest of the width.
    for (int c = 0; c < 6; ++c)
        grdTrilha->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grdTrilha->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    layout->addWidget(grdTrilha, 1);

    lblMensagem = ListScreenParts::messageLine(this, QStringLiteral("Escolha a trilha e os filtros e clique em Consultar."));
    layout->addWidget(lblMensagem);

    btnVerificar = new QPushButton(QStringLiteral("V&erificar"), this);
    btnVerificar->setObjectName(QStringLiteral("btnVerificar"));
    btnVerificar->setToolTip(QStringLiteral("Confere a cadeia de toda a trilha escolhida e aponta o primeiro "
                                            "registro alterado ou removido fora do programa."));
    btnVerificar->setAutoDefault(false);
    // previewRow supplies the preview and leave buttons in a row; Verificar is inserted at
    // position 0 so it comes before them.
    const ListScreenParts::PreviewRow ending = ListScreenParts::previewRow(this);
    btnVisualizar = ending.preview;
    btnSair = ending.leave;
    ending.row->insertWidget(0, btnVerificar);
    layout->addLayout(ending.row);

    connect(btnConsultar, &QPushButton::clicked, this, &AuditTrailScreen::search);
    connect(edtOperador, &QLineEdit::returnPressed, this, &AuditTrailScreen::search);
    connect(edtProtocolo, &QLineEdit::returnPressed, this, &AuditTrailScreen::search);
    connect(btnVerificar, &QPushButton::clicked, this, &AuditTrailScreen::verify);
    connect(btnVisualizar, &QPushButton::clicked, this, &AuditTrailScreen::preview);
    // Another trail: what is listed and checked belongs to the one before.
    connect(cbTrilha, &QComboBox::currentIndexChanged, this, [this] {
        m_rows.clear();
        m_lastCheck.clear();
        grdTrilha->setRowCount(0);
        // Preview stays disabled until the next search lists rows.
        btnVisualizar->setEnabled(false);
        showMessage(QStringLiteral("Escolha os filtros e clique em Consultar."));
    });
    CentreOnScreenWhenShown::install(this);
}

// Index 1 gives the access connection; every other index, including the default 0, gives the
// unit's connection.
Connection &AuditTrailScreen::chosenTrail() const { return cbTrilha->currentIndex() == 1 ? m_access : m_unit; }

QString AuditTrailScreen::chosenTrailName() const {
    // The unit's trail is named with the session's UnitLabel; this name becomes the title of the
    // preview.
    return cbTrilha->currentIndex() == 1 ? QStringLiteral("Trilha do acesso (operadores e unidades de trabalho)")
                                         : QStringLiteral("Trilha da unidade de trabalho ") + m_session.UnitLabel;
}

void AuditTrailScreen::showMessage(const QString &text) { lblMensagem->setText(text); }

void AuditTrailScreen::search() {
    TrailFilter filter;
    filter.from = dtInicio->date();
    filter.to = dtFim->date();
    // A period of a single day is allowed. If the end comes before the start, nothing is read and
    // focus moves to the end box.
    if (filter.to < filter.from) {
        MessageService::inform(this, Caption, QStringLiteral("A data final do período é anterior à inicial."),
                               MessageService::Icon::Warning);
        dtFim->setFocus();
        return;
    }
    filter.operatorCode = edtOperador->text().trimmed();
    // The protocol is checked only when the field isn't blank. The field is then replaced with the
    // key protocolKey returns, so it shows exactly what was searched, for example 12/2026.
    if (!edtProtocolo->text().trimmed().isEmpty()) {
        const std::optional<QString> key = AuditTrailQuery::protocolKey(edtProtocolo->text());
        if (!key) {
            MessageService::inform(this, Caption,
                                   QStringLiteral("Digite o protocolo como número/ano, por exemplo 12/2026."),
                                   MessageService::Icon::Warning);
            edtProtocolo->setFocus();
            return;
        }
        filter.protocol = *key;
        edtProtocolo->setText(*key);
    }
    // Index 0 ("Todas") leaves action empty, which applies no action filter.
    if (cbAcao->currentIndex() > 0)
        filter.action = cbAcao->currentText();

    ErrorBox::guard(this, [&] {
        // find sets this when the list was cut off at AuditTrailQuery::ListLimit rows.
        bool more = false;
        {
            // The busy cursor lasts only while the tables are made and the rows are read; it ends
            // before the grid is filled.
            const BusyCursor busy;
            // A database where nothing has been written since this version
            // came has no trail yet: it is made, empty.
            AuditTrail::ensureTables(chosenTrail());
            m_rows = AuditTrailQuery::find(chosenTrail(), filter, &more);
        }
        // Setting the row count to the new list's size removes the rows of any earlier search.
        grdTrilha->setRowCount(int(m_rows.size()));
        for (int row = 0; row < m_rows.size(); ++row) {
            const TrailRow &r = m_rows[row];
            // Table T with key K shows as "T (K)"; a table without a key shows as T alone.
            QString where = r.entry.table;
            if (!r.entry.key.isEmpty())
                where += QStringLiteral(" (") + r.entry.key + QLatin1Char(')');
            const QStringList cells{QString::number(r.sequence),
                                    r.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                    r.operatorName,
                                    r.workstation,
                                    r.entry.action,
                                    where,
                                    AuditTrailQuery::valuesInOneLine(r)};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                // Column 6 shows the values on one line, and its tooltip carries the full values
                // text.
                if (c == 6)
                    item->setToolTip(r.entry.values);
                grdTrilha->setItem(row, c, item);
            }
        }
        // Builds the filter summary for the preview's heading, such as "Período de A a B, operador
        // X." Only the filters actually used are listed.
        QStringList said{QStringLiteral("Período de %1 a %2")
                             .arg(filter.from.toString(QStringLiteral("dd/MM/yyyy")),
                                  filter.to.toString(QStringLiteral("dd/MM/yyyy")))};
        if (!filter.operatorCode.isEmpty())
            said << QStringLiteral("operador ") + filter.operatorCode;
        if (!filter.protocol.isEmpty())
            said << QStringLiteral("protocolo ") + filter.protocol;
        if (!filter.action.isEmpty())
            said << QStringLiteral("ação ") + filter.action;
        m_filtersText = said.join(QStringLiteral(", ")) + QLatin1Char('.');
        // The message reports, in this order of checks: no rows found, the list cut off at the
        // limit, or the number of rows found.
        if (m_rows.isEmpty())
            showMessage(QStringLiteral("Nenhum registro da trilha com estes filtros."));
        else if (more)
            showMessage(QStringLiteral("Mais de %1 registros: os %1 mais recentes estão listados; estreite o período "
                                       "ou os filtros para ver os outros.")
                            .arg(AuditTrailQuery::ListLimit));
        else
            showMessage(m_rows.size() == 1 ? QStringLiteral("1 registro encontrado.")
                                           : QStringLiteral("%1 registros encontrados.").arg(m_rows.size()));
        // Preview is enabled only when rows were found, and the first row is then selected.
        btnVisualizar->setEnabled(!m_rows.isEmpty());
        if (!m_rows.isEmpty())
            grdTrilha->selectRow(0);
    });
}

void AuditTrailScreen::verify() {
    ErrorBox::guard(this, [&] {
        TrailVerdict verdict;
        {
            const BusyCursor busy;
            // As in search, the tables are made first so that a trail that was never written
            // checks as an empty chain.
            AuditTrail::ensureTables(chosenTrail());
            verdict = TrailCheck::verify(chosenTrail());
        }
        // The verdict, stamped with the time, goes into every preview's heading until a new check
        // runs or the trail changes.
        m_lastCheck = QStringLiteral("Verificação em %1: %2")
                          .arg(Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")), verdict.text());
        showMessage(verdict.text());
        // The warning icon is shown when the chain is not intact.
        MessageService::inform(this, Caption, verdict.text(),
                               verdict.intact ? MessageService::Icon::Information : MessageService::Icon::Warning);
    });
}

void AuditTrailScreen::preview() {
    // With nothing listed there is nothing to preview; the button is disabled in that state
    // anyway.
    if (m_rows.isEmpty())
        return;
    ErrorBox::guard(this, [&] {
        // The filter summary comes from the last search. If the filter fields were edited
        // afterwards, it still describes the rows listed, not what the fields now show.
        AuditTrailLayout layout(m_rows, m_session, {chosenTrailName(), m_filtersText, m_lastCheck, Clock::now()});
        m_present(layout, this);
    });
}

}  // namespace kalvero
