/*
 * Runs the consultation's searches and reads a protocol's detail. statementOf turns a read input
 * into a statement and its values; searchUnit runs it on one unit's database; searchUnits spreads
 * the units over a shared thread pool and waits on a latch; searchAll first reads the unit list
 * from the access database. Connections come either from a UnitConnections, whose per-database
 * Slot mutex lets one search at a time use each, or are attached and closed for each search.
 * detailOn reads documents, path, receipts and due date, and the ProtocolFound and ProtocolDetail
 * methods derive where a folder is and how many days it spent there.
 */
#include "ConsultationStore.h"

#include "DeadlineStore.h"
#include "VerificationCode.h"

#include "data/DateText.h"
#include "data/firebird/Connection.h"
#include "data/firebird/FailureWords.h"
#include "data/firebird/FirebirdError.h"
#include "data/modules/DispatchStatements.h"
#include "data/modules/UnitStatements.h"
#include "data/publicpage/PublicPageSecret.h"
#include "data/records/RecordSet.h"
#include "data/schema/DispatchSchema.h"
#include "data/schema/UnitSchema.h"

#include <QThreadPool>

#include <algorithm>

#include <latch>

namespace kalvero {

namespace {

using Kind = ConsultationInput::Kind;

}  // namespace

// Key searches by protocol; Cpf, Cnpj and Name share the requester statement and differ only in
// the condition and its value.
QPair<QString, QVariantList> ConsultationStore::statementOf(const ConsultationInput &input) {
    using namespace ConsultationStatements;
    auto byRequester = [](const QString &condition) { return selectByRequester() + condition + newestFirst(); };
    switch (input.kind) {
    case Kind::Key: return {selectByProtocol() + numberAndYear() + newestFirst(), {input.number, input.year}};
    case Kind::Cpf: return {byRequester(cpfIs()), {input.digits}};
    case Kind::Cnpj: return {byRequester(cnpjIs()), {input.digits}};
    case Kind::Name: return {byRequester(nameContaining()), {input.nameSearched()}};
    // Empty, Incomplete and Refused give an empty statement, which searchUnit answers with no
    // protocols and no failure.
    default: return {};
    }
}

namespace {

// The threads that search the units, kept between searches. Each unit has
// one of its own, however many cores there are: a unit whose server does
// not answer must not hold up the others.
QThreadPool &searchThreads() {
    // Created once, on first use, and not deleted in this code; threads idle for 60 seconds end
    // and are started again when needed.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(64);
        p->setExpiryTimeout(60000);
        return p;
    }();
    return *pool;
}

QString text(RecordSet &set, const QString &field) { return set.field(field).asString(); }

ProtocolFound readProtocol(RecordSet &set) {
    ProtocolFound p;
    p.number = text(set, QStringLiteral("IDPROTOCOLO"));
    p.year = text(set, QStringLiteral("ANO"));
    p.entry = set.field(QStringLiteral("DATADEENTRADA")).value().toDate();
    p.status = text(set, QStringLiteral("STATUS"));
    p.requester = text(set, QStringLiteral("SOLICITANTE"));
    p.cpf = text(set, QStringLiteral("CPF"));
    p.cnpj = text(set, QStringLiteral("CNPJ"));
    p.subject = text(set, QStringLiteral("ASSUNTO"));
    p.lastMovement = set.field(QStringLiteral("DATAMOV")).value().toDate();
    p.sector = text(set, QStringLiteral("SETOR"));
    p.person = text(set, QStringLiteral("RESPONSAVEL"));
    return p;
}

}  // namespace

QString ProtocolFound::whereNow() const {
    if (atReception())
        return QStringLiteral("na recepção");
    // Example: sector "OBRAS" and person "PEDRO" give "OBRAS - PEDRO"; with no person, just
    // "OBRAS".
    return person.isEmpty() ? sector : sector + QStringLiteral(" - ") + person;
}

int ProtocolFound::daysSinceEntry(const QDate &today) const {
    // -1 when the entry date is null.
    return entry.isValid() ? int(entry.daysTo(today)) : -1;
}

int ProtocolFound::daysSinceMovement(const QDate &today) const {
    return atReception() ? -1 : int(lastMovement.daysTo(today));
}

int ConsultationAnswer::protocolCount() const {
    int count = 0;
    for (const UnitAnswer &u : units)
        count += u.protocols.size();
    return count;
}

bool ProtocolDetail::Step::cancelled() const { return situation != MovementSituation::Delivered; }

QString ProtocolDetail::receiptText(int index) const {
    if (index < 0 || index >= path.size())
        return {};
    const Step &s = path.at(index);
    if (s.cancelled() || !s.receiptKept)
        return {};
    if (s.receipt.isEmpty())
        return index == latestDelivery() ? QStringLiteral("aguardando recebimento") : QString();
    return ReceiptSituation::text(s.receipt, s.receivedOn, s.receivedBy, s.receiptRemark);
}

// The path is newest first, so the first step not cancelled is the latest delivery.
int ProtocolDetail::latestDelivery() const {
    for (int i = 0; i < path.size(); ++i)
        if (!path.at(i).cancelled())
            return i;
    return -1;
}

QString ProtocolDetail::whereNowText() const {
    const int latest = latestDelivery();
    if (latest < 0)
        return QStringLiteral("na recepção");
    const Step &s = path.at(latest);
    const QString text = QStringLiteral("enviado para %1 em %2").arg(s.sector, DateText::fromDate(s.date));
    const QString receipt = receiptText(latest);
    return receipt.isEmpty() ? text : text + QStringLiteral(", ") + receipt;
}

// Example: a step received on 05/06 whose next newer delivery is dated 10/06 gives 5; for the
// latest delivery the count runs to today. max keeps a receipt dated after the next delivery from
// giving a negative count.
int ProtocolDetail::daysInSector(int index, const QDate &today) const {
    if (index < 0 || index >= path.size())
        return -1;
    const Step &s = path.at(index);
    if (s.cancelled() || s.receipt != ReceiptSituation::Received || !s.receivedOn.isValid())
        return -1;
    // The path is newest first: the next delivery is the nearest one before.
    QDate left = today;
    for (int i = index - 1; i >= 0; --i)
        if (!path.at(i).cancelled()) {
            left = path.at(i).date;
            break;
        }
    return std::max(0, int(s.receivedOn.daysTo(left)));
}

UnitConnections::UnitConnections() = default;

// Each kept connection is closed; a failure to close is swallowed so that the rest still close.
UnitConnections::~UnitConnections() {
    for (const std::shared_ptr<Slot> &slot : std::as_const(m_slots)) {
        try {
            if (slot->connection)
                slot->connection->close();
        } catch (const std::exception &) {
            // A server gone meanwhile: nothing to let go of.
        }
    }
}

// m_lock guards only the hash. A slot is made on first request with its database name set, and the
// returned reference stays valid after the hash grows, because the Slot lives behind its
// shared_ptr.
UnitConnections::Slot &UnitConnections::slotFor(const QString &databaseName) {
    std::lock_guard guard(m_lock);
    std::shared_ptr<Slot> &slot = m_slots[databaseName];
    if (!slot) {
        slot = std::make_shared<Slot>();
        slot->connection = std::make_unique<Connection>();
        slot->connection->setDatabaseName(databaseName);
    }
    return *slot;
}

namespace ConsultationStore {

UnitAnswer searchUnit(const WorkUnit &unit, const ConsultationInput &input, UnitConnections *kept) {
    UnitAnswer answer;
    answer.unit = unit;
    const auto [statement, values] = statementOf(input);
    if (statement.isEmpty())
        return answer;
    Connection own;
    // Held for the whole search and released on return, so two searches on the same kept
    // connection take turns.
    std::unique_lock<std::mutex> busy;
    Connection *connection = &own;
    if (kept) {
        UnitConnections::Slot &slot = kept->slotFor(unit.databaseName);
        busy = std::unique_lock(slot.busy);
        connection = slot.connection.get();
    } else {
        own.setDatabaseName(unit.databaseName);
    }
    try {
        RecordSet found(QStringLiteral("SQLConsulta"));
        found.setConnection(connection);
        connection->reviveIfLost();
        found.openWith(statement, values);
        for (found.first(); !found.eof(); found.next()) {
            // Reading one row beyond SearchLimit is how more learns that there were others.
            if (answer.protocols.size() == ConsultationStatements::SearchLimit) {
                answer.more = true;
                break;
            }
            answer.protocols << readProtocol(found);
        }
        found.close();
        // A kept connection stays attached for the next search; only an own connection is closed.
        if (!kept)
            own.close();
    } catch (const std::exception &failure) {
        // Rows read before the failure are dropped, so a unit gives either protocols or a failure,
        // never part of a list; the connection is let go so the next search attaches afresh.
        answer.protocols.clear();
        answer.failure = FailureWords::of(failure).text;
        connection->dropAttachment();
    }
    return answer;
}

QVector<UnitAnswer> searchUnits(const QVector<WorkUnit> &units, const ConsultationInput &input,
                                UnitConnections *kept) {
    // Sized up front so that each task writes only its own index and needs no lock; a single unit
    // is searched on the calling thread.
    QVector<UnitAnswer> answers(units.size());
    if (units.size() == 1) {
        answers[0] = searchUnit(units.at(0), input, kept);
        return answers;
    }
    // The latch counts one per unit, and wait returns only when every task has counted down, which
    // keeps answers, units, input and kept alive for the tasks that captured them by reference.
    std::latch done(units.size());
    for (qsizetype i = 0; i < units.size(); ++i)
        searchThreads().start([&, i] {
            answers[i] = searchUnit(units.at(i), input, kept);
            done.count_down();
        });
    done.wait();
    return answers;
}

ConsultationAnswer searchAll(const QString &serverAddress, const QString &programFolder,
                             const ConsultationInput &input, UnitConnections *kept) {
    ConsultationAnswer answer;
    QVector<WorkUnit> units;
    // The access database's slot is locked only while the unit list is read, and released before
    // the units are searched.
    UnitConnections::Slot *access =
        kept ? &kept->slotFor(WorkUnitList::accessDatabaseName(serverAddress, programFolder)) : nullptr;
    try {
        std::unique_lock<std::mutex> busy;
        if (access)
            busy = std::unique_lock(access->busy);
        units = WorkUnitList::read(serverAddress, programFolder, access ? access->connection.get() : nullptr);
    } catch (const std::exception &failure) {
        // Let go so that the next searchAll attaches to the access database afresh.
        if (access)
            access->connection->dropAttachment();
        answer.failure = QStringLiteral("Não foi possível ler as unidades de trabalho: ") + FailureWords::of(failure).text;
        return answer;
    }
    answer.units = searchUnits(units, input, kept);
    return answer;
}


namespace {

// The receipts of the path's deliveries; none on a unit whose database this
// version has not opened yet.
void readReceipts(Connection &unit, const QString &number, const QString &year, ProtocolDetail &detail) {
    // A database error on opening means a unit without receipts; its steps keep receiptKept false
    // and an empty receipt.
    RecordSet receipts(QStringLiteral("SQLRecebimentos"));
    receipts.setConnection(&unit);
    try {
        receipts.openWith(DispatchStatements::receiptsOf(), {number, year});
    } catch (const DatabaseError &) {
        return;
    }
    for (receipts.first(); !receipts.eof(); receipts.next()) {
        const int code = receipts.field(QStringLiteral("IDMOVIMENTACAO")).value().toInt();
        // Each receipt row is matched to the steps by movement code.
        for (ProtocolDetail::Step &step : detail.path) {
            if (step.code != code)
                continue;
            step.receiptKept = receipts.field(QStringLiteral("RECEBIMENTO_MANTIDO")).value().toInt() == 1;
            step.receipt = text(receipts, QStringLiteral("SITUACAO_RECEBIMENTO"));
            step.receivedOn = receipts.field(QStringLiteral("DATA_RECEBIMENTO")).value().toDate();
            step.receivedAt = receipts.field(QStringLiteral("HORA_RECEBIMENTO")).value().toTime();
            step.receivedBy = text(receipts, QStringLiteral("OPERADOR_RECEBIMENTO"));
            step.receiptRemark = text(receipts, QStringLiteral("OBSERVACAO_RECEBIMENTO"));
            step.dispatch = receipts.field(QStringLiteral("IDREMESSA")).value().toInt();
            step.dispatchYear = text(receipts, QStringLiteral("ANO_REMESSA"));
            // A receipt kept before its day moved (a restored copy) still counts.
            step.receiptKept = step.receiptKept || !step.receipt.isEmpty();
        }
    }
}

}  // namespace

// Failures reading documents or path reach the caller; only receipts and the due date are allowed
// to be missing.
ProtocolDetail detailOn(Connection &unit, const QString &number, const QString &year) {
    ProtocolDetail detail;
    RecordSet documents(QStringLiteral("SQLDocumentos"));
    documents.setConnection(&unit);
    documents.openWith(DocumentStatements::ofProtocol(), {number, year});
    for (documents.first(); !documents.eof(); documents.next())
        detail.documents << ProtocolDetail::Document{documents.field(QStringLiteral("IDDOCUMENTO")).value().toInt(),
                                                     text(documents, QStringLiteral("NOMEDOCUMENTO")),
                                                     documents.field(QStringLiteral("PAGINA")).value()};
    RecordSet path(QStringLiteral("SQLCaminho"));
    path.setConnection(&unit);
    path.openWith(ConsultationStatements::pathOf(), {number, year});
    for (path.first(); !path.eof(); path.next()) {
        ProtocolDetail::Step step;
        step.code = path.field(QStringLiteral("IDMOVIMENTACAO")).value().toInt();
        step.date = path.field(QStringLiteral("DATA")).value().toDate();
        step.time = path.field(QStringLiteral("HORA")).value().toTime();
        step.sector = text(path, QStringLiteral("SETOR"));
        step.person = text(path, QStringLiteral("RESPONSAVEL"));
        step.situation = text(path, QStringLiteral("SITUACAO"));
        step.remarks = text(path, QStringLiteral("OBSERVACAO"));
        detail.path << step;
    }
    readReceipts(unit, number, year, detail);
    detail.due = dueDateOf(unit, number, year);
    return detail;
}

QDate dueDateOf(Connection &unit, const QString &number, const QString &year) {
    try {
        // A database error here means a unit without deadlines and gives a null date; other
        // failures reach the caller.
        return DeadlineStore(unit).ofProtocol(number, year).due;
    } catch (const DatabaseError &) {
        return {};  // a unit whose database has no deadlines yet
    }
}

ProtocolDetail detailOf(const QString &unitDatabaseName, const QString &number, const QString &year,
                        const QString &unitCode) {
    Connection connection;
    connection.setDatabaseName(unitDatabaseName);
    ProtocolDetail detail = detailOn(connection, number, year);
    // The verification code needs the unit's code and the public page secret read on the same
    // connection.
    if (!unitCode.isEmpty())
        detail.verificationCode = VerificationCode::of(PublicPageSecret::read(connection), unitCode, number, year);
    connection.close();
    return detail;
}

}  // namespace ConsultationStore

}  // namespace kalvero
