#pragma once

#include "ConsultationInput.h"
#include "WorkUnitList.h"

#include <QDate>
#include <QTime>
#include <QVariant>
#include <QHash>
#include <QVector>

#include <memory>
#include <mutex>

namespace kalvero {

// One protocol found, with where it is now: the sector and person of its
// latest delivered movement, or the reception when it has none.
struct ProtocolFound {
    QString number;
    QString year;
    QDate entry;
    QString status;  // ProtocolStatus code
    QString requester;
    QString cpf;
    QString cnpj;
    QString subject;
    QDate lastMovement;  // invalid: still at the reception
    QString sector;
    QString person;

    bool atReception() const { return !lastMovement.isValid(); }
    // "OBRAS - PEDRO", or "na recepção".
    QString whereNow() const;
    int daysSinceEntry(const QDate &today) const;
    // -1 without a movement.
    int daysSinceMovement(const QDate &today) const;
};

// What one unit answered: its protocols, or why its database could not be
// searched.
struct UnitAnswer {
    WorkUnit unit;
    QString failure;  // empty when the unit answered
    QVector<ProtocolFound> protocols;
    bool more = false;  // more protocols than a list shows: the search should be narrower
};

struct ConsultationAnswer {
    QString failure;  // the list of units could not be read
    QVector<UnitAnswer> units;
    int protocolCount() const;
};

// A protocol's documents and its whole path, newest delivery first.
struct ProtocolDetail {
    struct Document {
        int code = 0;
        QString name;
        QVariant pages;
    };
    struct Step {
        int code = 0;
        QDate date;
        QTime time;
        QString sector;
        QString person;
        QString situation;  // MovementSituation code
        QString remarks;
        // Its receipt, on a unit that kept receipts when it was written.
        bool receiptKept = false;
        QString receipt;  // ReceiptSituation; empty: not yet
        QDate receivedOn;
        QTime receivedAt;
        QString receivedBy;
        QString receiptRemark;
        int dispatch = 0;  // the dispatch it went on; 0: entered on the movement page
        QString dispatchYear;
        bool cancelled() const;
    };
    QVector<Document> documents;
    QVector<Step> path;
    QDate due;  // null: no deadline (or a unit this version has not opened yet)
    QString verificationCode;  // of the status page; empty when not asked, or the unit has no secret yet

    // The index in the path of the latest delivery (the first one not
    // cancelled); -1 when none.
    int latestDelivery() const;
    // The receipt of the delivery at this index of the path: "recebido por
    // MARIA em 05/06/2014", "não recebido (motivo)", and for the latest
    // delivery "aguardando recebimento" until then; empty for a cancelled
    // one, an older one never confirmed, and where receipts were not kept.
    QString receiptText(int index) const;
    // Where the folder is, as the desk says it: "na recepção", "enviado para
    // OBRAS em 03/06/2014, aguardando recebimento", "enviado para OBRAS em
    // 03/06/2014, recebido por MARIA em 05/06/2014".
    QString whereNowText() const;
    // The days the folder of the delivery at this index of the path spent in
    // its sector: from its receipt to the next delivery, or to the day for
    // the latest; -1 when it was not received.
    int daysInSector(int index, const QDate &today) const;
};

class Connection;

// The connections of one consultation screen to the units' databases, kept
// between searches so that a search does not attach afresh each time. A
// connection serves one search at a time; the thread that holds it may be
// any.
class UnitConnections {
public:
    UnitConnections();
    ~UnitConnections();
    UnitConnections(const UnitConnections &) = delete;
    UnitConnections &operator=(const UnitConnections &) = delete;

    struct Slot {
        std::mutex busy;
        std::unique_ptr<Connection> connection;
    };
    Slot &slotFor(const QString &databaseName);

private:
    std::mutex m_lock;
    QHash<QString, std::shared_ptr<Slot>> m_slots;
};

// The searches of "Consulta de Protocolos", without widgets. Every unit is
// read on a connection of its own with read-only transactions: the
// consultation never writes. Without kept connections, each search attaches
// for itself and lets go afterwards.
namespace ConsultationStore {

// The statement of a search and its values; empty for a form that is not
// searched.
QPair<QString, QVariantList> statementOf(const ConsultationInput &input);

// One unit; a database that cannot be opened or read gives its failure in
// words for the desk instead of protocols (and its kept connection is let
// go, so that the next search attaches afresh).
UnitAnswer searchUnit(const WorkUnit &unit, const ConsultationInput &input, UnitConnections *kept = nullptr);
// The units side by side, one thread and one connection each; the answers
// in the order of the units.
QVector<UnitAnswer> searchUnits(const QVector<WorkUnit> &units, const ConsultationInput &input,
                                UnitConnections *kept = nullptr);
// Every unit of the access database.
ConsultationAnswer searchAll(const QString &serverAddress, const QString &programFolder,
                             const ConsultationInput &input, UnitConnections *kept = nullptr);

// With the unit's code, also the protocol's verification code.
ProtocolDetail detailOf(const QString &unitDatabaseName, const QString &number, const QString &year,
                        const QString &unitCode = QString());
// The same on a connection the caller holds.
ProtocolDetail detailOn(Connection &unit, const QString &number, const QString &year);
// The protocol's due date; null without one, or on a unit database that this
// version has not opened yet (no deadlines there).
QDate dueDateOf(Connection &unit, const QString &number, const QString &year);

}  // namespace ConsultationStore

}  // namespace kalvero
