/*
 * Runs the movement register. The list tab shows protocols of status "0" through the protocol
 * store, and Movimentar copies the chosen one into the maintenance tab. There the movement store
 * lists its movements, starts, saves or abandons a new one, and cancels a saved one. Button
 * handlers run inside ErrorBox::guard. Incluir switches to the entry layout and disables browsing
 * until gravar or cancelarEntrada returns to browse. Finishing or destroying the dialog abandons
 * any new movement and closes the registry module's record sets.
 */
#include "TCAD_Movimentacao.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/modules/TUDMCadastro.h"
#include "data/records/RecordSet.h"
#include "data/session/SessionState.h"
#include "protocols/CancelWithReasonCommand.h"
#include "protocols/ProtocolMessages.h"
#include "registries/TCAD_Setores.h"
#include "ui/BoxExit.h"
#include "ui/DialogKeys.h"
#include "ui/EnterAsTab.h"
#include "ui/ErrorBox.h"
#include "ui/FaultMark.h"
#include "ui/LockWaitOffer.h"
#include "ui/MaskedDigitsEdit.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace kalvero {

using Icon = MessageService::Icon;
using Order = ProtocolListQuery::Order;

// Examples: "0930" and " 930" both give 09:30, because the hours are trimmed. "  30" has empty
// hours and gives nothing.
std::optional<QTime> TCAD_Movimentacao::timeOfDay(const QString &digits) {
    // The box gives its four positions: a blank first hour digit is allowed
    // (" 9:30"), any other blank position leaves the time incomplete.
    if (digits.size() != 4)
        return std::nullopt;
    const QString hours = digits.left(2).trimmed();
    const QString minutes = digits.mid(2);
    bool hoursOk = false;
    bool minutesOk = false;
    const int h = hours.toInt(&hoursOk);
    const int m = minutes.toInt(&minutesOk);
    // A minutes part holding a blank, such as " 5", is refused here whatever toInt makes of it.
    if (hours.isEmpty() || !hoursOk || !minutesOk || minutes.contains(QLatin1Char(' ')))
        return std::nullopt;
    // QTime rejects hours above 23 and minutes above 59, so "2460" gives no time.
    const QTime time(h, m);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

TCAD_Movimentacao::TCAD_Movimentacao(TUDMCadastro &data, SessionState &session, HistoryPrint printHistory,
                                     QWidget *parent)
    : QDialog(parent), m_data(data), m_session(session), m_printHistory(std::move(printHistory)), m_protocols(data),
      m_movements(data) {
    setObjectName(QStringLiteral("CAD_Movimentacao"));
    form = MovementForm::build(this, data);

    // Wraps a member handler so that each button runs it under ErrorBox::guard, with this dialog
    // as the parent of any message.
    auto command = [this](void (TCAD_Movimentacao::*handler)()) {
        return [this, handler] { ErrorBox::guard(this, [&] { (this->*handler)(); }); };
    };
    connect(form.btnMovimentar, &QPushButton::clicked, this, command(&TCAD_Movimentacao::movimentar));
    connect(form.btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(form.search.btnFiltrar, &QPushButton::clicked, this, command(&TCAD_Movimentacao::filterPeriod));
    connect(form.btnExibirTodos, &QPushButton::clicked, this, command(&TCAD_Movimentacao::exibirTodos));
    form.search.connect(this, m_protocols);

    connect(form.btnIncluir, &QPushButton::clicked, this, command(&TCAD_Movimentacao::incluir));
    connect(form.btnCancelar, &QPushButton::clicked, this, command(&TCAD_Movimentacao::cancelarMovimentacao));
    connect(form.btnImprimir, &QPushButton::clicked, this, command(&TCAD_Movimentacao::imprimir));
    connect(form.btnIncluirSetor, &QToolButton::clicked, this, command(&TCAD_Movimentacao::incluirSetor));
    connect(form.btnIncluirResponsavel, &QToolButton::clicked, this,
            command(&TCAD_Movimentacao::incluirResponsavel));
    connect(form.dtpData, &QDateEdit::dateChanged, this, command(&TCAD_Movimentacao::deliveryDateChanged));
    connect(form.btnGravar, &QPushButton::clicked, this, command(&TCAD_Movimentacao::gravar));
    connect(form.btnCancelarEntrada, &QPushButton::clicked, this, command(&TCAD_Movimentacao::cancelarEntrada));
    connect(form.btnSairManutencao, &QPushButton::clicked, this, command(&TCAD_Movimentacao::sairManutencao));
    // The sector box is watched for being left, not for a signal. Leaving it reloads the persons
    // of the sector now in the entry.
    new BoxExitWatch(form.cbSetor, [this] { ErrorBox::guard(this, [this] { sectorLeft(); }); });

    // Closing the sets on finished frees them as soon as the dialog ends, not only when it is
    // destroyed.
    connect(this, &QDialog::finished, this, [this] { closeRecordSets(); });
    EnterAsTab::enable(this);
    DialogKeys::ignoreEscape(this);
    // openScreen runs guarded, so a failing first query is reported instead of escaping the
    // constructor.
    ErrorBox::guard(this, [this] { openScreen(); });
}

TCAD_Movimentacao::~TCAD_Movimentacao() { closeRecordSets(); }

void TCAD_Movimentacao::closeRecordSets() {
    // The pending new movement is dropped while the movement set is still open.
    m_movements.abandonNew();
    // The six registry-module sets used here are closed, the protocol set last.
    for (RecordSet *set : {&m_data.cdsTBSolicitante, &m_data.cdsTBAssunto, &m_data.cdsTBSetor,
                           &m_data.cdsTBResponsavelPorSetor, &m_data.cdsTBMovimentacao, &m_data.cdsTBProtocolo})
        set->close();
}

void TCAD_Movimentacao::message(const QString &text, MessageService::Icon icon) {
    ProtocolMessages::show(this, text, icon);
}

// ---- Tab "Protocolo" ------------------------------------------------------

void TCAD_Movimentacao::openScreen() {
    form.showListTab();
    form.search.showCurrentYearAndMonth();
    // The screen starts on status "0" protocols, newest number first, before any period filter.
    m_protocols.openLists(ProtocolListQuery::ofStatus(QStringLiteral("0"), Order::NewestNumber));
    showProtocolTotal();
    form.btnMovimentar->setFocus(Qt::OtherFocusReason);
}

void TCAD_Movimentacao::showProtocolTotal() {
    form.list.showTotal(m_protocols.protocols());
}

void TCAD_Movimentacao::filterPeriod() {
    // The status stays "0"; only the period between the two dates narrows the list.
    m_protocols.loadList(ProtocolListQuery::ofPeriod(QStringLiteral("0"), form.search.dtpDe->date(), form.search.dtpAte->date(),
                                                     Order::NewestNumber));
    showProtocolTotal();
}

void TCAD_Movimentacao::exibirTodos() {
    // The number search is cleared and the dates reset to the current year and month, and the list
    // is reloaded without a period.
    form.search.edtConsultaNumero->clear();
    form.search.showCurrentYearAndMonth();
    m_protocols.loadList(ProtocolListQuery::ofStatus(QStringLiteral("0"), Order::NewestNumber));
    showProtocolTotal();
}

void TCAD_Movimentacao::movimentar() {
    RecordSet &protocols = m_protocols.protocols();
    // With no open or non-empty list there is no protocol to move.
    if (!protocols.isActive() || protocols.isEmpty())
        return;
    const QString number = protocols.field(QStringLiteral("IDPROTOCOLO")).asString();
    const QString year = protocols.field(QStringLiteral("ANO")).asString();
    form.edtNumero->setText(number);
    form.edtAno->setText(year);
    form.edtDataEntrada->setText(DateText::fromDate(protocols.field(QStringLiteral("DATADEENTRADA")).value().toDate()));
    form.edtSolicitante->setText(protocols.field(QStringLiteral("SOLICITANTENOME")).asString());
    form.edtAssunto->setText(protocols.field(QStringLiteral("ASSUNTONOME")).asString());

    // The movements are opened before the tab switches, so the grid and total show them at once.
    m_movements.openProtocol(number, year);
    showMovementTotal();
    form.showMaintenanceTab();
    browse();
}

// ---- Tab "Manutenção" -----------------------------------------------------

void TCAD_Movimentacao::showMovementTotal() {
    form.edtTotalMovimentacoes->setText(QString::number(m_movements.movementCount()));
}

void TCAD_Movimentacao::browse() {
    form.showBrowseLayout();
    // These three are enabled again, undoing what incluir disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{form.btnIncluir, form.btnCancelar, form.DBGrid2})
        w->setEnabled(true);
    form.btnIncluir->setFocus(Qt::OtherFocusReason);
}

void TCAD_Movimentacao::incluir() {
    m_movements.startNew();
    form.showEntryLayout();
    for (QWidget *w : std::initializer_list<QWidget *>{form.btnIncluir, form.btnCancelar, form.DBGrid2})
        w->setEnabled(false);
    form.cbSituacao->setCurrentIndex(0);
    // m_settingDate hides this date from deliveryDateChanged, which would otherwise warn whenever
    // today falls outside the protocol's year.
    m_settingDate = true;
    form.dtpData->setDate(Clock::today());
    m_settingDate = false;
    form.edtHora->clear();
    // The person box waits for a sector; sectorLeft or a registry reload enables it.
    form.cbResponsavel->setEnabled(false);
    form.edtSetor->setFocus(Qt::OtherFocusReason);
}

void TCAD_Movimentacao::sectorLeft() {
    RecordSet &m = m_movements.movements();
    // The box watch fires even when no movement set is open; then there is nothing to do.
    if (!m.isActive())
        return;
    const QVariant sector = m.field(QStringLiteral("SETOR")).value();
    // A null sector keeps the person list as it was, but the box's enabled state is still
    // recomputed.
    if (!sector.isNull())
        m_movements.loadResponsiblesOf(sector.toInt());
    enableResponsibleBox();
}

void TCAD_Movimentacao::enableResponsibleBox() {
    // Enabled only when the per-sector person set is open and holds at least one row.
    form.cbResponsavel->setEnabled(m_data.cdsTBResponsavelPorSetor.isActive() &&
                                   !m_data.cdsTBResponsavelPorSetor.isEmpty());
}

void TCAD_Movimentacao::registerOnTheWay(int SessionState::*handoff, const QString &field,
                                         const std::function<void()> &reload) {
    // The handoff is zeroed first, so a registry closed without saving leaves 0 and nothing is
    // copied. Example: incluirSetor passes LastSavedSectorCode, and a sector saved as 12 ends up
    // as SETOR = 12 on the entry being typed.
    m_session.*handoff = 0;
    TCAD_Setores(m_data, m_session, this).exec();
    // The registry works on the same sector and person lists.
    reload();
    RecordSet &m = m_movements.movements();
    // The code is copied only into an entry under edit; otherwise it just appears in the reloaded
    // lists.
    if (m_session.*handoff != 0 && m.isActive() && m.isEditing())
        m.field(field).setValue(m_session.*handoff);
}

void TCAD_Movimentacao::showResponsiblesOfTheSector() {
    // Without a sector chosen there is no person to list.
    const QVariant sector = m_movements.movements().field(QStringLiteral("SETOR")).value();
    // A null SETOR is passed on as -1 rather than as the 0 that toInt would give.
    m_movements.loadResponsiblesOf(sector.isNull() ? -1 : sector.toInt());
    enableResponsibleBox();
}

void TCAD_Movimentacao::incluirSetor() {
    // The sector list is reloaded because the registry may have added a sector.
    registerOnTheWay(&SessionState::LastSavedSectorCode, QStringLiteral("SETOR"), [this] { m_movements.loadSectors(); });
    // The persons listed are those of the sector now in the box, the one
    // just registered included.
    if (m_movements.movements().isActive() && m_movements.movements().isEditing())
        showResponsiblesOfTheSector();
}

void TCAD_Movimentacao::incluirResponsavel() {
    // Both the sector and person lists are reloaded, since the same registry screen serves persons
    // too, and the person list follows the entry's sector.
    registerOnTheWay(&SessionState::LastSavedResponsibleCode, QStringLiteral("RESPONSAVEL"), [this] {
        m_movements.loadSectors();
        showResponsiblesOfTheSector();
    });
}

void TCAD_Movimentacao::deliveryDateChanged() {
    if (m_settingDate || !m_movements.movements().isActive() || !m_movements.movements().isEditing())
        return;
    const QString year = m_movements.year();
    // The chosen year, zero-padded to four digits, is compared as text with the protocol's year. A
    // mismatch only warns: the date stays as chosen, and boxAtFault does not check it.
    if (QString::number(form.dtpData->date().year()).rightJustified(4, QLatin1Char('0')) != year)
        message(QStringLiteral("Data inválida!\n\nInforme uma data no ano de ") + year, Icon::Error);
}

QWidget *TCAD_Movimentacao::boxAtFault() const {
    // A code that is in no list leaves its lookup box empty.
    const bool sector = !form.cbSetor->currentText().isEmpty() && form.cbResponsavel->isEnabled();
    // Each pair holds a box and whether its value is acceptable; the first unacceptable box in the
    // listed order is returned. The sector counts only when its lookup box shows a name and the
    // person box is enabled, meaning the sector has persons.
    return FaultMark::firstAtFault({{form.cbSituacao, form.cbSituacao->currentIndex() == 0},
                                    {form.edtSetor, sector},
                                    {form.edtHora, timeOfDay(form.edtHora->digits()).has_value()},
                                    {form.cbResponsavel, !form.cbResponsavel->currentText().isEmpty()}});
}

void TCAD_Movimentacao::gravar() {
    RecordSet &m = m_movements.movements();
    // Only a new, unsaved entry is written; pressing Gravar while browsing does nothing.
    if (!m.isActive() || !m.isNewRecord())
        return;
    // A faulty box is marked and the warning shown, and nothing is asked or written.
    if (QWidget *box = boxAtFault()) {
        FaultMark::refuse(box, [&] { message(QStringLiteral("Informações Inválidas para Gravação!"), Icon::Warning); });
        return;
    }
    if (!ProtocolMessages::ask(this, QStringLiteral("Confirma a Gravação?")))
        return;
    try {
        // Another desk holding the protocol's movements past the wait: asked again.
        if (!LockWaitOffer::writeOrRetry(this, ProtocolMessages::Caption, [this] {
                // The time has a value here, because boxAtFault checked the same digits.
                m_movements.save(form.dtpData->date(), *timeOfDay(form.edtHora->digits()), m_session.OperatorCode);
            }))
            return;
    } catch (const std::exception &failure) {
        // Nothing was written (or it is looked for at the next press); the
        // entry stays as typed for another try.
        ProtocolMessages::showFailure(this, QStringLiteral("Não foi possível gravar esta movimentação!"), failure);
        return;
    }
    // After a save the screen returns to browsing and the person list is reloaded through
    // loadAllResponsibles, replacing the one narrowed by sector.
    showMovementTotal();
    browse();
    m_movements.loadAllResponsibles();
}

void TCAD_Movimentacao::cancelarEntrada() {
    // The same return to browsing and person reload as after a save, with the typed entry
    // discarded.
    m_movements.abandonNew();
    browse();
    m_movements.loadAllResponsibles();
}

void TCAD_Movimentacao::cancelarMovimentacao() {
    RecordSet &m = m_movements.movements();
    // Only a saved movement under the cursor can be cancelled, never while an entry is being
    // typed.
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    const QString date = m_movements.currentDateText();
    // The five texts, in order, are: already cancelled, confirmation, success, history reread
    // failed, cancellation failed. The movement's date fills all of them except the fourth.
    const CancelWithReasonCommand command{
        QStringLiteral("A movimentação do dia ") + date + QStringLiteral(" já foi cancelada!"),
        QStringLiteral("Deseja CANCELAR a movimentação do dia ") + date + QLatin1Char('?'),
        QStringLiteral("Movimentação do dia ") + date + QStringLiteral(" cancelada com sucesso!"),
        QStringLiteral("O histórico de movimentações não pôde ser lido novamente; o cancelamento aparece na próxima "
                       "leitura."),
        QStringLiteral("Não foi possível cancelar a movimentação do dia ") + date};
    // The command gets whether the current movement is already cancelled, the session's
    // CancellationReason, the cancel step and the total refresh.
    command.run(this, m_movements.currentIsCancelled(), m_session.CancellationReason,
                [this](const QString &reason) { m_movements.cancelCurrent(reason); }, [this] { showMovementTotal(); });
}

void TCAD_Movimentacao::imprimir() {
    // A movement being entered is not in the history yet.
    if (m_movements.savedMovementCount() == 0) {
        message(QStringLiteral("Protocolo sem movimentação!"), Icon::Warning);
        return;
    }
    // An empty HistoryPrint, which is the constructor's default, makes printing do nothing after
    // the count check.
    if (m_printHistory)
        m_printHistory(m_movements.number(), m_movements.year(), this);
}

void TCAD_Movimentacao::sairManutencao() {
    // The protocol's movements are closed before returning to the list; the protocol list itself
    // is not reloaded.
    m_movements.closeProtocol();
    form.showListTab();
    form.btnMovimentar->setFocus(Qt::OtherFocusReason);
}

}  // namespace kalvero
