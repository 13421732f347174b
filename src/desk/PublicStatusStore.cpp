/*
 * Answers the status page's lookups. find takes the units and their secrets from units(), which
 * reads them through m_listing and keeps them for a minute under m_unitsLock. It then works out
 * each unit's verification code for the number and year. On a match it borrows a connection set
 * from takeConnections, searches that unit and reads the protocol's detail. It builds a
 * PublicStatus with only the public fields. The set goes back through a guard on every return,
 * thrown exceptions included.
 */
#include "PublicStatusStore.h"

#include "data/schema/DispatchSchema.h"

#include "VerificationCode.h"

#include "data/firebird/Connection.h"
#include "data/modules/UnitStatements.h"
#include "data/publicpage/PublicPageSecret.h"

#include <algorithm>

namespace kalvero {

namespace {

// The receipt as the citizen may see it: never who confirmed it, nor a reason.
QString publicState(const ProtocolDetail &detail, int index) {
    // When the receipt text is empty or the step has no receipt, the text is passed through.
    // Otherwise only Missing is told apart, and any other receipt is shown as "recebido".
    const ProtocolDetail::Step &step = detail.path.at(index);
    const QString said = detail.receiptText(index);
    if (said.isEmpty() || step.receipt.isEmpty())
        return said;  // "aguardando recebimento", or nothing
    return step.receipt == ReceiptSituation::Missing ? QStringLiteral("não recebido") : QStringLiteral("recebido");
}
// 60 × 1000 ms: one minute of freshness for the unit list.
constexpr qint64 UnitsKeptMs = 60 * 1000;
}

// A deadline of zero is already expired, so the first units() call reads the list.
PublicStatusStore::PublicStatusStore(QString serverAddress, QString programFolder)
    : m_serverAddress(std::move(serverAddress)), m_programFolder(std::move(programFolder)),
      m_unitsFresh(QDeadlineTimer(0)) {}

QString PublicStatusStore::codeOn(Connection &unit, const QString &unitCode, const QString &number,
                                  const QString &year) {
    return VerificationCode::of(PublicPageSecret::read(unit), unitCode, number, year);
}

// The slot's mutex is moved into the caller's lock, so the slot stays held until that lock is
// released or destroyed. The read-only flag is set again on every call.
Connection &PublicStatusStore::readOnly(UnitConnections &connections, const QString &databaseName,
                                        std::unique_lock<std::mutex> &busy) {
    UnitConnections::Slot &slot = connections.slotFor(databaseName);
    busy = std::unique_lock(slot.busy);
    slot.connection->setReadOnly(true);
    return *slot.connection;
}

QVector<PublicStatusStore::UnitSecret> PublicStatusStore::units() {
    // The whole refresh runs under this lock, so callers arriving together wait for one read
    // instead of each reading.
    std::lock_guard guard(m_unitsLock);
    if (!m_unitsFresh.hasExpired())
        return m_units;
    QVector<UnitSecret> read;
    {
        // This scope releases the access database's slot before the units' secrets are read.
        std::unique_lock<std::mutex> busy;
        Connection &access =
            readOnly(m_listing, WorkUnitList::accessDatabaseName(m_serverAddress, m_programFolder), busy);
        try {
            access.reviveIfLost();
            for (const WorkUnit &unit : WorkUnitList::read(m_serverAddress, m_programFolder, &access))
                read << UnitSecret{unit, {}};
        } catch (const std::exception &) {
            // The timer is not restarted on this path, so the next call tries the read again.
            access.dropAttachment();
            if (m_units.isEmpty())
                throw;
            return m_units;  // the list of a minute ago still stands
        }
    }
    // A unit whose secret cannot be read still stays in the list, with an empty secret.
    for (UnitSecret &u : read) {
        std::unique_lock<std::mutex> busy;
        Connection &unit = readOnly(m_listing, u.unit.databaseName, busy);
        try {
            unit.reviveIfLost();
            u.secret = PublicPageSecret::read(unit);
        } catch (const std::exception &) {
            unit.dropAttachment();  // this unit answers nothing until it is read again
        }
    }
    m_units = read;
    m_unitsFresh.setRemainingTime(UnitsKeptMs);
    return m_units;
}

PublicStatusStore::Answer PublicStatusStore::find(const QString &number, const QString &year, const QString &code) {
    Answer answer;
    QVector<UnitSecret> known;
    try {
        known = units();
    } catch (const std::exception &) {
        answer.outcome = Outcome::Unavailable;
        return answer;
    }
    // Every unit's code is worked out, whichever matches: the time of an
    // answer does not tell a unit from another.
    const UnitSecret *matched = nullptr;
    // The loop never breaks early, and only the first unit that matches is kept.
    for (const UnitSecret &u : known)
        if (VerificationCode::matches(VerificationCode::of(u.secret, u.unit.code, number, year), code) && !matched)
            matched = &u;
    // No matching code gives NotFound, the same answer as a missing protocol.
    if (!matched)
        return answer;

    ConsultationInput input;
    input.kind = ConsultationInput::Kind::Key;
    input.number = number;
    input.year = year;
    // This may block until one of the ConnectionSets (16) sets is idle or can still be created.
    UnitConnections *connections = takeConnections();
    struct GiveBack {
        PublicStatusStore *store;
        UnitConnections *connections;
        ~GiveBack() { store->giveBack(connections); }
    } giveBack{this, connections};
    std::unique_lock<std::mutex> busy;
    Connection &unit = readOnly(*connections, matched->unit.databaseName, busy);
    // The call above only marks the connection read-only. The lock is taken again before detailOn.
    busy.unlock();  // searchUnit takes the slot itself
    const UnitAnswer found = ConsultationStore::searchUnit(matched->unit, input, connections);
    if (!found.failure.isEmpty()) {
        answer.outcome = Outcome::Unavailable;
        return answer;
    }
    if (found.protocols.isEmpty())
        return answer;
    const ProtocolFound &p = found.protocols.constFirst();
    ProtocolDetail detail;
    try {
        busy.lock();
        detail = ConsultationStore::detailOn(unit, number, year);
    } catch (const std::exception &) {
        unit.dropAttachment();
        answer.outcome = Outcome::Unavailable;
        return answer;
    }
    PublicStatus &s = answer.status;
    s.unitName = matched->unit.name;
    s.number = p.number;
    s.year = p.year;
    s.subject = p.subject;
    s.entry = p.entry;
    s.status = p.status.trimmed();
    s.due = detail.due;
    // The path is copied from its last entry to its first, which reverses detail.path's order.
    // Cancelled movements are skipped.
    for (int i = int(detail.path.size()) - 1; i >= 0; --i)
        if (!detail.path.at(i).cancelled())
            s.path << PublicStatus::Step{detail.path.at(i).sector, detail.path.at(i).date, publicState(detail, i)};
    answer.outcome = Outcome::Found;
    return answer;
}

UnitConnections *PublicStatusStore::takeConnections() {
    std::unique_lock lock(m_setsLock);
    // Sets are made lazily and at most 16 exist. A 17th request made at the same time waits here
    // until giveBack.
    m_setFree.wait(lock, [this] { return !m_idleSets.empty() || int(m_sets.size()) < ConnectionSets; });
    if (m_idleSets.empty()) {
        m_sets.push_back(std::make_unique<UnitConnections>());
        return m_sets.back().get();
    }
    // The set given back last is reused first.
    UnitConnections *taken = m_idleSets.back();
    m_idleSets.pop_back();
    return taken;
}

void PublicStatusStore::giveBack(UnitConnections *connections) {
    {
        std::lock_guard lock(m_setsLock);
        m_idleSets.push_back(connections);
    }
    // The notify happens after the lock is released, so the woken waiter can take the lock at
    // once.
    m_setFree.notify_one();
}

}  // namespace kalvero
