#pragma once

#include "ConsultationStore.h"
#include "WorkUnitList.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kalvero {

// What the status page may show of a protocol: nothing of a person (no
// names, CPF, CNPJ, address), neither the description nor the remarks.
struct PublicStatus {
    // One delivery of the path, with its receipt: "aguardando recebimento"
    // (the latest only), "recebido", "não recebido"; empty where receipts
    // were not kept.
    struct Step {
        QString sector;
        QDate date;
        QString state;
    };
    QString unitName;
    QString number;  // "00012"
    QString year;
    QString subject;
    QDate entry;
    QString status;  // ProtocolStatus code
    QDate due;       // null: no deadline
    QVector<Step> path;  // oldest first; cancelled movements left out
};

// The status page's reads, through the desk's own consultation: every unit
// database read on a kept connection that refuses to write, with read-only
// transactions. A protocol is found only with its verification code, and a
// wrong code is told apart from a missing protocol by nothing.
class PublicStatusStore {
public:
    PublicStatusStore(QString serverAddress, QString programFolder);

    enum class Outcome { Found, NotFound, Unavailable };
    struct Answer {
        Outcome outcome = Outcome::NotFound;
        PublicStatus status;
    };

    // The number of five digits and the year of four; the code normalized.
    Answer find(const QString &number, const QString &year, const QString &code);

    // The verification code of a protocol of a unit, as its receipt prints it
    // (empty on a unit without a secret).
    static QString codeOn(Connection &unit, const QString &unitCode, const QString &number, const QString &year);

private:
    struct UnitSecret {
        WorkUnit unit;
        QByteArray secret;
    };
    // The units with their secrets, read again each minute (a new unit, a
    // secret made since) and kept while the access database cannot be read.
    QVector<UnitSecret> units();
    static Connection &readOnly(UnitConnections &connections, const QString &databaseName,
                                std::unique_lock<std::mutex> &busy);
    // A set of connections to the units for one request at a time: requests
    // side by side each read on their own, up to ConnectionSets of them.
    UnitConnections *takeConnections();
    void giveBack(UnitConnections *connections);

    QString m_serverAddress;
    QString m_programFolder;
    UnitConnections m_listing;  // the access database's and the secrets' reads
    static constexpr int ConnectionSets = 16;
    std::mutex m_setsLock;
    std::condition_variable m_setFree;
    std::vector<std::unique_ptr<UnitConnections>> m_sets;
    std::vector<UnitConnections *> m_idleSets;
    std::mutex m_unitsLock;
    QVector<UnitSecret> m_units;
    QDeadlineTimer m_unitsFresh;
};

}  // namespace kalvero
