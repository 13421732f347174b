/*
 * The protocol register dialog: a list tab that loads protocols by status or period and finds one
 * by number and year, and a maintenance tab where a protocol is entered or changed together with
 * its documents. Every data step goes through m_store, and the handler of each button except
 * "Sair" runs inside ErrorBox::guard. changeDueDate, which calls the guard itself, is the one
 * handler connected without this wrapper. m_mode chooses saveFirst for a new protocol and
 * saveLater for a change. m_receiptPending carries the delivery receipt owed after a protocol's
 * first save to the next successful save. The module's record sets are closed when the dialog
 * finishes and again on destruction.
 */
#include "TCAD_Protocolo.h"

#include "CancelWithReasonCommand.h"
#include "DueDateChangeDialog.h"
#include "ProtocolDocumentsPanel.h"
#include "ProtocolMessages.h"
#include "data/Clock.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitStatements.h"
#include "data/session/SessionState.h"
#include "registries/TCAD_Assuntos.h"
#include "registries/TCAD_Solicitantes.h"
#include "ui/CurrentVersionOffer.h"
#include "ui/DialogKeys.h"
#include "ui/EnterAsTab.h"
#include "ui/ErrorBox.h"
#include "ui/FaultMark.h"
#include "ui/LockWaitOffer.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace kalvero {

using Icon = MessageService::Icon;

namespace {

// One message shared by both save paths.
const QString SaveFailed = QStringLiteral("Não foi possível gravar este protocolo!");

// Used by exibirTodos to put the year box back on the current year.
QString currentYear() { return QString::number(Clock::today().year()); }

// Runs a printing command that the printing code has filled in.
void print(const ProtocolPrinting::Command &command, QWidget *screen) {
    // A command left empty in ProtocolPrinting (as in the default-constructed one) is skipped,
    // since calling an empty std::function throws.
    if (command)
        command(screen);
}

}  // namespace

TCAD_Protocolo::TCAD_Protocolo(TUDMCadastro &data, SessionState &session, ProtocolPrinting printing, QWidget *parent)
    : QDialog(parent), m_data(data), m_session(session), m_printing(std::move(printing)), m_store(data) {
    setObjectName(QStringLiteral("CAD_Protocolo"));
    form = ProtocolForm::build(this, data);
    // The panel is built after form, because it needs the widgets that ProtocolForm::build has
    // just made.
    m_documents = new ProtocolDocumentsPanel(this, form, m_store, m_printing);

    // Wraps a member handler so that its exceptions are shown by ErrorBox::guard with this dialog
    // as parent.
    auto command = [this](void (TCAD_Protocolo::*handler)()) {
        return [this, handler] { ErrorBox::guard(this, [&] { (this->*handler)(); }); };
    };
    connect(form.btnNovo, &QPushButton::clicked, this, command(&TCAD_Protocolo::novo));
    connect(form.btnAlterar, &QPushButton::clicked, this, command(&TCAD_Protocolo::alterar));
    connect(form.btnCancelarProtocolo, &QPushButton::clicked, this, command(&TCAD_Protocolo::cancelarProtocolo));
    connect(form.btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(form.cbStatusFiltro, &QComboBox::activated, this, command(&TCAD_Protocolo::chooseStatus));
    connect(form.search.btnFiltrar, &QPushButton::clicked, this, command(&TCAD_Protocolo::filterPeriod));
    connect(form.btnExibirTodos, &QPushButton::clicked, this, command(&TCAD_Protocolo::exibirTodos));
    // Wires the number search, which looks protocols up through the same store as the list.
    form.search.connect(this, m_store);

    connect(form.btnGravar, &QPushButton::clicked, this, command(&TCAD_Protocolo::gravar));
    connect(form.btnSairManutencao, &QPushButton::clicked, this, command(&TCAD_Protocolo::sairManutencao));
    connect(form.btnIncluirSolicitante, &QToolButton::clicked, this, command(&TCAD_Protocolo::incluirSolicitante));
    connect(form.btnIncluirAssunto, &QToolButton::clicked, this, command(&TCAD_Protocolo::incluirAssunto));
    connect(form.dtpEntrada, &QDateEdit::dateChanged, this, command(&TCAD_Protocolo::entryDateChanged));

    // The pointer to member is read at click time, so the click runs whatever command m_printing
    // holds then.
    auto printCommand = [this](ProtocolPrinting::Command ProtocolPrinting::*which) {
        return [this, which] { ErrorBox::guard(this, [&] { print(m_printing.*which, this); }); };
    };
    connect(form.btnComprovante, &QPushButton::clicked, this, printCommand(&ProtocolPrinting::deliveryReceipt));
    connect(form.btnEtiqueta, &QToolButton::clicked, this, printCommand(&ProtocolPrinting::protocolLabel));
    connect(form.btnAlterarPrevisao, &QPushButton::clicked, this, &TCAD_Protocolo::changeDueDate);
    connect(form.btnEtiquetaDocumento, &QToolButton::clicked, this, printCommand(&ProtocolPrinting::documentLabels));
    // The double click is the document-label button's shortcut: it acts
    // only where that button does (not in the read-only view).
    connect(form.DBGrid2, &RecordGrid::listDoubleClicked, this, [this] {
        if (form.btnEtiquetaDocumento->isEnabled() && m_store.documentCount() > 0)
            ErrorBox::guard(this, [&] { print(m_printing.documentLabels, this); });
    });

    // Runs whether the dialog is accepted or rejected.
    connect(this, &QDialog::finished, this, [this] { closeRecordSets(); });
    EnterAsTab::enable(this);
    DialogKeys::ignoreEscape(this);
    // Runs only after every connection has been made.
    openScreen();
}

// Together with the finished handler, a normal close calls closeRecordSets twice.
TCAD_Protocolo::~TCAD_Protocolo() { closeRecordSets(); }

void TCAD_Protocolo::closeRecordSets() {
    // The requester and subject lists are closed as well, since this screen opens them for its
    // lookups.
    for (RecordSet *set : {&m_data.cdsTBSolicitante, &m_data.cdsTBAssunto, &m_data.cdsTBAssunto_Documentos,
                           &m_data.cdsTBDocumentos, &m_data.cdsTBProtocolo})
        set->close();
}

void TCAD_Protocolo::message(const QString &text, MessageService::Icon icon) {
    ProtocolMessages::show(this, text, icon);
}

// ---- Tab "Protocolo" ------------------------------------------------------

void TCAD_Protocolo::openScreen() {
    m_store.openLists();
    showProtocolTotal();
    form.showListTab();
    // Index 0 of the status filter is the active list (STATUS "0").
    form.cbStatusFiltro->setCurrentIndex(0);
    // The period pickers start on the current month.
    form.search.showCurrentYearAndMonth();
    form.btnNovo->setFocus(Qt::OtherFocusReason);
}

void TCAD_Protocolo::showProtocolTotal() {
    form.list.showTotal(m_store.protocols());
}

void TCAD_Protocolo::novo() {
    m_mode = Mode::New;
    m_store.startNew();
    // m_settingDate makes entryDateChanged ignore a date that is being shown rather than chosen.
    m_settingDate = true;
    form.dtpEntrada->setDate(Clock::today());
    m_settingDate = false;
    form.cbStatus->setCurrentIndex(0);
    form.lblPrevisao->clear();
    // A new protocol has no due date until it is saved.
    form.btnAlterarPrevisao->setEnabled(false);
    m_documents->showNone();
    form.showMaintenanceTab();
    // The receipt becomes due only after saveFirst succeeds.
    m_receiptPending = false;
    form.btnEtiqueta->setEnabled(false);
    form.btnEtiquetaDocumento->setEnabled(false);
    setProtocolBoxesEnabled(true);
    form.edtSolicitante->setFocus(Qt::OtherFocusReason);
}

void TCAD_Protocolo::alterar() {
    RecordSet &protocols = m_store.protocols();
    if (!protocols.isActive() || protocols.isEmpty())
        return;
    // STATUS "0" is the only state that may be changed.
    const bool active = protocols.field(QStringLiteral("STATUS")).asString() == QLatin1String("0");
    if (active) {
        m_mode = Mode::Change;
        // Without edit() a cancelled or archived record is never in editing state, so gravar
        // returns at once.
        protocols.edit();
    }
    // Cancelled and archived protocols are only shown.
    showEntryDateAndStatus();
    setProtocolBoxesEnabled(active);
    m_documents->load();
    m_documents->setCommandsEnabled(active);
    form.btnEtiqueta->setEnabled(active);
    // The document labels need at least one document.
    form.btnEtiquetaDocumento->setEnabled(active && m_store.documentCount() > 0);
    m_receiptPending = false;
    form.showMaintenanceTab();
    (active ? static_cast<QWidget *>(form.edtSolicitante) : form.btnSairManutencao)->setFocus(Qt::OtherFocusReason);
}

void TCAD_Protocolo::cancelarProtocolo() {
    RecordSet &protocols = m_store.protocols();
    if (!protocols.isActive() || protocols.isEmpty())
        return;
    // Number and year side by side, as every message of the list writes them.
    const QString protocol =
        protocols.field(QStringLiteral("IDPROTOCOLO")).asString() + protocols.field(QStringLiteral("ANO")).asString();
    const CancelWithReasonCommand command{
        QStringLiteral("O protocolo de Nº") + protocol + QStringLiteral(" já foi cancelado!"),
        QStringLiteral("Deseja CANCELAR o protocolo de Nº") + protocol + QLatin1Char('?'),
        QStringLiteral("Protocolo de Nº") + protocol + QStringLiteral(" cancelado com sucesso!"),
        QStringLiteral("A lista de protocolos não pôde ser lida novamente; o cancelamento aparece na próxima leitura."),
        QStringLiteral("Não foi possível cancelar o protocolo de Nº") + protocol};
    // Any status other than "0", archived included, counts as already cancelled; the reason is
    // offered from the session, and the total is shown again afterwards.
    command.run(this, protocols.field(QStringLiteral("STATUS")).asString() != QLatin1String("0"),
                m_session.CancellationReason, [this](const QString &reason) { m_store.cancelCurrent(reason); },
                [this] { showProtocolTotal(); });
}

void TCAD_Protocolo::chooseStatus() {
    // The filter's index is sent as the status code, so index 2 loads status "2".
    m_store.loadList(ProtocolListQuery::ofStatus(QString::number(form.cbStatusFiltro->currentIndex())));
    showProtocolTotal();
}

bool TCAD_Protocolo::showProtocol(const QString &number, const QString &year) {
    RecordSet &protocols = m_store.protocols();
    // A two-field key; the values below are matched in the same order.
    const QString key = QStringLiteral("IDPROTOCOLO;ANO");
    // The list opens on the active protocols; the others are in the lists
    // of their own status.
    for (int status = 0; status < form.cbStatusFiltro->count(); ++status) {
        // The list already loaded is not read again. For a protocol with status 1 while 0 is
        // shown: pass 0 fails, and pass 1 reloads status 1, finds it and opens it.
        if (status != form.cbStatusFiltro->currentIndex()) {
            form.cbStatusFiltro->setCurrentIndex(status);
            chooseStatus();
        }
        if (protocols.locate(key, {number, year})) {
            alterar();
            return true;
        }
    }
    // When no status holds it, the list goes back to the active protocols instead of staying on
    // the last status tried.
    form.cbStatusFiltro->setCurrentIndex(0);
    chooseStatus();
    return false;
}

void TCAD_Protocolo::filterPeriod() {
    // The period is combined with the status chosen in the filter.
    m_store.loadList(ProtocolListQuery::ofPeriod(QString::number(form.cbStatusFiltro->currentIndex()),
                                                 form.search.dtpDe->date(), form.search.dtpAte->date()));
    showProtocolTotal();
}

void TCAD_Protocolo::exibirTodos() {
    form.search.edtConsultaNumero->clear();
    form.search.edtConsultaAno->setText(currentYear());
    form.cbStatusFiltro->setCurrentIndex(0);
    // Resets the whole search: the number is cleared and the active list is loaded.
    m_store.loadList(ProtocolListQuery::ofStatus(QStringLiteral("0")));
    showProtocolTotal();
}

// ---- Tab "Manutenção" -----------------------------------------------------

void TCAD_Protocolo::setProtocolBoxesEnabled(bool enabled) {
    for (QWidget *w : form.protocolBoxes())
        w->setEnabled(enabled);
}

void TCAD_Protocolo::showEntryDateAndStatus() {
    RecordSet &protocols = m_store.protocols();
    m_settingDate = true;
    // The flag is raised around setDate so that showing a saved date gives no year warning.
    form.dtpEntrada->setDate(protocols.field(QStringLiteral("DATADEENTRADA")).value().toDate());
    m_settingDate = false;
    // The integer status doubles as the combo index, as in the filter.
    form.cbStatus->setCurrentIndex(int(protocols.field(QStringLiteral("STATUS")).asInteger()));
    showDueDate();
}

void TCAD_Protocolo::showDueDate() {
    QDate due;
    // When the deadline cannot be read, due stays an invalid QDate and the label is cleared.
    try {
        due = m_store.deadline().due;
    } catch (const std::exception &) {
        // Shown at the next reading; the protocol itself is on the screen.
    }
    form.lblPrevisao->setText(due.isValid() ? QStringLiteral("Previsão de resposta: ") +
                                                  due.toString(QStringLiteral("dd/MM/yyyy"))
                                            : QString());
    RecordSet &protocols = m_store.protocols();
    const bool active = protocols.isActive() && !protocols.isEmpty() && !protocols.isNewRecord() &&
                        protocols.field(QStringLiteral("STATUS")).asString() == QLatin1String("0");
    // Hidden for non-administrators; enabled only for a saved, active protocol.
    form.btnAlterarPrevisao->setVisible(m_session.operatorIsAdministrator());
    form.btnAlterarPrevisao->setEnabled(active && m_session.operatorIsAdministrator());
}

void TCAD_Protocolo::changeDueDate() {
    RecordSet &protocols = m_store.protocols();
    // The same conditions are checked again at the click, since the button's state may be stale.
    if (!m_session.operatorIsAdministrator() || !protocols.isActive() || protocols.isEmpty() || protocols.isNewRecord())
        return;
    const QString number = protocols.field(QStringLiteral("IDPROTOCOLO")).asString();
    const QString year = protocols.field(QStringLiteral("ANO")).asString();
    ErrorBox::guard(this, [&] {
        DueDateChangeDialog ask(number + QLatin1Char('/') + year,
                                protocols.field(QStringLiteral("DATADEENTRADA")).value().toDate(), m_store.deadline().due,
                                this);
        // Nothing changes unless the dialog is accepted.
        if (ask.exec() != QDialog::Accepted)
            return;
        m_store.deadlines().changeDueDate(number, year, ask.dueDate(), ask.reason());
        showDueDate();
        message(QStringLiteral("Previsão de resposta do protocolo ") + number + QLatin1Char('/') + year +
                    QStringLiteral(" alterada para ") + ask.dueDate().toString(QStringLiteral("dd/MM/yyyy")) +
                    QLatin1Char('.'),
                Icon::Information);
    });
}

void TCAD_Protocolo::entryDateChanged() {
    RecordSet &protocols = m_store.protocols();
    // Acts only when the operator changes the date of a record being edited.
    if (m_settingDate || !protocols.isEditing())
        return;
    const QString year = protocols.field(QStringLiteral("ANO")).asString();
    // The year is padded to four digits before it is compared with ANO. A date in 2023 on a
    // protocol of 2024 gives the error, but the date is kept as chosen.
    if (QString::number(form.dtpEntrada->date().year()).rightJustified(4, QLatin1Char('0')) != year)
        message(QStringLiteral("Data inválida!\n\nInforme uma data no ano de ") + year, Icon::Error);
}

// The first failing box is returned in order requester, subject, description; the description
// needs more than three non-blank characters, so "abc" is refused and "abcd" passes.
QWidget *TCAD_Protocolo::boxAtFault() const {
    // A code that is in no list leaves its lookup box empty.
    return FaultMark::firstAtFault({{form.edtSolicitante, !form.cbSolicitante->currentText().isEmpty()},
                                    {form.edtAssunto, !form.cbAssunto->currentText().isEmpty()},
                                    {form.mmDescricao, form.mmDescricao->toPlainText().trimmed().size() > 3}});
}

void TCAD_Protocolo::gravar() {
    // A document being entered is saved or dropped first.
    if (!m_store.protocols().isEditing() || m_documents->entering())
        return;
    if (QWidget *box = boxAtFault()) {
        // The box found at fault is handed to FaultMark::refuse together with the warning.
        FaultMark::refuse(box, [&] { message(QStringLiteral("Informações Inválidas para Gravação!"), Icon::Warning); });
        return;
    }
    if (!ProtocolMessages::ask(this, QStringLiteral("Confirma a Gravação?")))
        return;
    if (m_mode == Mode::New)
        saveFirst();
    else
        saveLater();
}

void TCAD_Protocolo::saveFirst() {
    // The required documents are offered before the write, so that the
    // protocol and the documents chosen are written together.
    QStringList documents;
    try {
        // The subject code is read from the record, not from the combo.
        const int subject = int(m_store.protocols().field(QStringLiteral("ASSUNTO")).asInteger());
        const QStringList required = m_store.requiredDocumentNames(subject);
        // The operator is asked only when the subject has required documents; declining leaves the
        // list empty.
        if (!required.isEmpty() &&
            ProtocolMessages::ask(this, QStringLiteral("Deseja incluir os documentos necessários do ") +
                                            form.cbAssunto->currentText() + QLatin1Char('?')))
            documents = required;
        // Another desk holding the year's numbers past the wait: asked again.
        if (!LockWaitOffer::writeOrRetry(this, ProtocolMessages::Caption, [&] {
                // The date and status are taken from the form at the moment of the write, so a
                // retry uses what is shown then.
                m_store.saveFirst(form.dtpEntrada->date(), form.cbStatus->currentIndex(), documents);
            }))
            return;
    } catch (const std::exception &failure) {
        // Nothing was written (or it is looked for at the next press); the
        // typing stays for another try.
        ProtocolMessages::showFailure(this, SaveFailed, failure);
        return;
    }
    // Reached only after a successful write; the screen now shows the saved protocol.
    showProtocolTotal();
    showDueDate();
    form.btnEtiqueta->setEnabled(true);
    // The next "Gravar" goes through saveLater, which is where the pending receipt is shown.
    m_mode = Mode::Change;
    m_documents->setCommandsEnabled(true);
    m_documents->showTotals();
    // The document labels are enabled only when documents were written with the protocol.
    if (!documents.isEmpty())
        form.btnEtiquetaDocumento->setEnabled(true);
    m_receiptPending = true;
    form.btnIncluirDocumento->setFocus(Qt::OtherFocusReason);
}

void TCAD_Protocolo::saveLater() {
    // Another workstation changed this protocol since it was opened: the
    // operator may take its version, with what they changed kept.
    try {
        // A false return means the write did not go through; the maintenance tab stays as it is.
        if (!CurrentVersionOffer::writeOrOffer(
                this, ProtocolMessages::Caption, m_store.protocols(),
                [this] { m_store.saveChanges(form.dtpEntrada->date(), form.cbStatus->currentIndex()); },
                [this] { showEntryDateAndStatus(); }, QStringLiteral("Sair")))
            return;
    } catch (const std::exception &failure) {
        // The changes stay on the screen for another try.
        ProtocolMessages::showFailure(this, SaveFailed, failure);
        return;
    }
    if (m_receiptPending) {
        // The receipt stays due until it has been shown: after a failure the
        // protocol is open again, and the next "&Gravar" shows it.
        try {
            // The receipt is printed only after the changes have been written.
            print(m_printing.savedReceipt, this);
        } catch (...) {
            // Reopening the record keeps it in editing state, so gravar's check lets the next
            // press try again; the exception then goes on to ErrorBox.
            m_store.protocols().edit();
            throw;
        }
        m_receiptPending = false;
    }
    form.showListTab();
    form.btnAlterar->setFocus(Qt::OtherFocusReason);
    // The list is read again so that it shows what was just saved.
    m_store.refreshList();
    showProtocolTotal();
}

void TCAD_Protocolo::sairManutencao() {
    // A document being entered is dropped before the protocol's own edit is cancelled.
    m_documents->abandonEntry();
    if (m_store.protocols().isEditing())
        m_store.protocols().cancel();
    form.showListTab();
    form.btnNovo->setFocus(Qt::OtherFocusReason);
}

void TCAD_Protocolo::registerOnTheWay(const std::function<void()> &runRegistry, int SessionState::*handoff,
                                      RecordSet &list, const QString &statement, const QString &field) {
    // The handoff is cleared first, so a code left from an earlier registry run is not taken as
    // just saved.
    m_session.*handoff = 0;
    runRegistry();
    // The registry may have left the list closed or reordered.
    list.openWith(statement);
    // What the registry saved is chosen at once.
    if (m_session.*handoff != 0 && m_store.protocols().isEditing())
        m_store.protocols().field(field).setValue(m_session.*handoff);
}

void TCAD_Protocolo::incluirSolicitante() {
    // The requester registry hands over its last saved code, which goes into SOLICITANTE.
    registerOnTheWay([this] { TCAD_Solicitantes(m_data, m_session, this).exec(); }, &SessionState::LastSavedRequesterCode,
                     m_data.cdsTBSolicitante, RequesterStatements::orderedByName(), QStringLiteral("SOLICITANTE"));
}

void TCAD_Protocolo::incluirAssunto() {
    // The subject registry hands over its last saved code, which goes into ASSUNTO.
    registerOnTheWay([this] { TCAD_Assuntos(m_data, m_session, this).exec(); }, &SessionState::LastSavedSubjectCode,
                     m_data.cdsTBAssunto, SubjectStatements::orderedByDescription(), QStringLiteral("ASSUNTO"));
}

}  // namespace kalvero
