/*
 * Manages the movements of one protocol in the shared data module's cdsTBMovimentacao, together
 * with its sector and responsible lists. openProtocol must come first: it stores number and year,
 * which refresh, save and the numbering scope reuse. startNew appends one row for the screen to
 * fill. save completes that row, numbers it per protocol through NumberedSave, then rereads the
 * list and returns to it. cancelCurrent marks the current movement cancelled through the shared
 * CancelWithReason setup.
 */
#include "MovementStore.h"

#include "CancelWithReason.h"
#include "CancellationTrailer.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/Failure.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitNumbering.h"
#include "data/modules/UnitStatements.h"
#include "data/records/RecordSet.h"

namespace kalvero {

namespace {

const QString IdMovimentacao = QStringLiteral("IDMOVIMENTACAO");
const QString Situacao = QStringLiteral("SITUACAO");
const QString Observacao = QStringLiteral("OBSERVACAO");

// Remarks column and its length, the trailer text, and the situation column with the value written
// on cancelling.
const CancelWithReason Cancellation{Observacao, MovementStore::RemarksLength, CancellationTrailer::MovementCancelled,
                                   Situacao, MovementStore::Cancelled};

}  // namespace

MovementStore::MovementStore(TUDMCadastro &data) : m_data(data) {}

RecordSet &MovementStore::movements() const { return m_data.cdsTBMovimentacao; }

// A closed set counts as no movements.
int MovementStore::movementCount() const { return movements().isActive() ? movements().recordCount() : 0; }

// Five rows including a new one give 4.
int MovementStore::savedMovementCount() const {
    // At most one movement is new: starting one drops any other.
    return movementCount() - (movements().isActive() && movements().isNewRecord() ? 1 : 0);
}

// Cancels any edit in progress before the set is reopened on the new protocol.
void MovementStore::openProtocol(const QString &number, const QString &year) {
    m_number = number;
    m_year = year;
    movements().cancel();
    movements().openWith(MovementStatements::ofProtocol(), {number, year});
    loadSectors();
    loadAllResponsibles();
}

// Drops a pending new movement before closing. The sector and per-sector responsible lists are
// left open.
void MovementStore::closeProtocol() {
    if (movements().isActive())
        movements().cancelUpdates();
    movements().close();
    m_data.cdsResponsaveisDoHistorico.close();
}

// Uses the number and year stored by openProtocol, so it reads nothing useful before that.
void MovementStore::refresh() { movements().openWith(MovementStatements::ofProtocol(), {m_number, m_year}); }

void MovementStore::loadSectors() { m_data.cdsTBSetor.openWith(SectorStatements::orderedByName()); }

void MovementStore::loadAllResponsibles() {
    m_data.cdsTBResponsavelPorSetor.openWith(ResponsibleStatements::orderedByCode());
    // The history's names, apart: they stay whole while the entry's list
    // holds one sector's persons.
    m_data.cdsResponsaveisDoHistorico.openWith(ResponsibleStatements::orderedByCode());
}

// Narrows only the entry's responsible list. The history's list keeps every name.
void MovementStore::loadResponsiblesOf(int sectorCode) {
    m_data.cdsTBResponsavelPorSetor.openWith(ResponsibleStatements::ofSector(), {sectorCode});
}

// Throws when no protocol is open. cancelUpdates drops an earlier unsaved row, so at most one new
// row exists.
void MovementStore::startNew() {
    RecordSet &m = movements();
    if (!m.isActive())
        throw Failure(QStringLiteral("Nenhum protocolo foi escolhido para a movimentação."));
    m.cancelUpdates();
    m.append();
}

void MovementStore::abandonNew() {
    if (movements().isActive())
        movements().cancelUpdates();
}

// Needs the new row from startNew; otherwise it throws. Protocol, situation Delivered, date, time,
// operator and the day of the change are filled before the row is numbered within the protocol.
MovementStore::Saved MovementStore::save(const QDate &date, const QTime &time, const QString &operatorCode) {
    RecordSet &m = movements();
    if (!m.isActive() || !m.isNewRecord())
        throw Failure(QStringLiteral("Não há movimentação nova para gravar."));
    if (!m.isEditing())
        m.edit();  // still pending from a save that lost its connection
    m.field(QStringLiteral("IDPROTOCOLO")).setAsString(m_number);
    m.field(QStringLiteral("ANO")).setAsString(m_year);
    m.field(Situacao).setAsString(Delivered);
    m.field(QStringLiteral("DATA")).setValue(date);
    m.field(QStringLiteral("HORA")).setValue(time);
    m.field(QStringLiteral("SOPERADOR")).setAsString(operatorCode);
    m.field(QStringLiteral("SDATAMOV")).setValue(Clock::today());
    // Two desks moving the same protocol at once take turns: the second
    // gets the next number instead of losing what was typed.
    Saved saved;
    saved.number = m_newMovementSave
                       .save({&m, UnitNumbering::movementsOf(m_number, m_year), {}, {},
                              QStringLiteral("Gravando a movimentação")})
                       .number.toInt();

    // The movement is written: a list that cannot be read now is read again
    // when the page is next opened.
    try {
        refresh();
        // The reread moves the cursor, so it returns to the new movement by its number.
        m.locate(IdMovimentacao, saved.number);
    } catch (const Failure &) {
    }
    return saved;
}

QString MovementStore::withCancellationTrailer(const QString &remarks, const QString &reason, const QDate &today) {
    return Cancellation.trailed(remarks, reason, today);
}

// Any situation other than Delivered counts as cancelled.
bool MovementStore::currentIsCancelled() const {
    return movements().field(Situacao).asString() != Delivered;
}

QString MovementStore::currentDateText() const {
    return DateText::fromDate(movements().field(QStringLiteral("DATA")).value().toDate());
}

// Does nothing without a current movement, and refuses one already cancelled, naming its date.
void MovementStore::cancelCurrent(const QString &reason) {
    RecordSet &m = movements();
    if (!m.isActive() || m.isEmpty())
        return;
    if (currentIsCancelled())
        throw Failure(QStringLiteral("A movimentação do dia ") + currentDateText() + QStringLiteral(" já foi cancelada!"));
    // Kept before apply, whose refresh reloads the set, so the cursor can return to the same
    // movement afterwards.
    const QVariant number = m.field(IdMovimentacao).value();
    Cancellation.apply(m, reason, [this] { refresh(); });
    m.locate(IdMovimentacao, number);
}

}  // namespace kalvero
