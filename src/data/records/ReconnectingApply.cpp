#include "ReconnectingApply.h"

#include "RecordSet.h"
#include "../audit/AuditTrail.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdClient.h"

#include <QElapsedTimer>

#include <optional>

namespace kalvero {

ReconnectingApply::ReconnectingApply(RecordSet &set)
    : m_set(set), m_connection(*set.connection()), m_writer(set.changeWriter()) {}

void ReconnectingApply::apply() {
    m_connection.reviveIfLost();
    // A save that lost its connection during its commit is never repeated
    // blindly: what it wrote is looked for first.
    if (m_set.saveInDoubt()) {
        settleWritten();
        if (m_set.changeCount() == 0)
            return;
    }
    bool committing = false;
    try {
        write(committing);
        return;
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        // Before the commit nothing was written; during it, perhaps.
        m_set.setSaveInDoubt(committing);
        try {
            m_connection.open();
        } catch (const DatabaseError &) {
            m_connection.dropAttachment();
            throw e.withSave(committing ? DatabaseError::Save::InDoubt : DatabaseError::Save::NotWritten);
        }
    }
    // Attached again: whatever reached the database is taken as written, the
    // rest is written once more.
    settleWritten();
    if (m_set.changeCount() == 0)
        return;
    try {
        write(committing);
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        m_set.setSaveInDoubt(committing);
        throw e.withSave(committing ? DatabaseError::Save::InDoubt : DatabaseError::Save::NotWritten);
    }
}

void ReconnectingApply::takeWritten() {
    m_connection.reviveIfLost();
    settleWritten();
}

void ReconnectingApply::write(bool &committing) {
    QSet<quint32> refused;
    std::optional<DatabaseError> firstError;
    // A lost connection ends the apply with every change still pending; the
    // caller finds out what of it was written.
    committing = false;
    m_connection.requireWritable();
    // A write may wait on a row another workstation holds: the wait runs
    // where the connection's ServerWait puts it, and the rows stay untouched
    // until it is over.
    m_connection.runWaiting([&] {
        m_connection.guardAttachment([&] {
            fb::Transaction transaction(m_connection.attachment(), fb::Transaction::Mode::ReadWrite,
                                        m_connection.lockWaitSeconds());
            QVector<TrailEntry> trail;
            for (const CachedRows::Change &change : m_set.pendingChanges()) {
                QElapsedTimer waited;
                waited.start();
                try {
                    m_writer.write(m_connection, transaction, change);
                    if (std::optional<TrailEntry> entry = m_writer.trailEntry(m_connection, change))
                        trail.push_back(std::move(*entry));
                } catch (const DatabaseError &e) {
                    if (e.isConnectionLost())
                        throw;
                    if (!firstError)
                        firstError = m_connection.afterWaiting(e, waited.elapsed());
                    refused.insert(change.id);
                }
            }
            // Only the changes written go on the trail; its head is taken last.
            AuditTrail::append(m_connection, transaction, trail);
            committing = true;
            transaction.commit();
        });
    });
    m_set.setSaveInDoubt(false);
    m_set.settleChanges(refused);
    if (firstError)
        throw *firstError;
}

void ReconnectingApply::settleWritten() {
    QSet<quint32> written;
    m_connection.guardAttachment([&] {
        fb::Transaction transaction(m_connection.attachment(), fb::Transaction::Mode::ReadOnly);
        for (const CachedRows::Change &change : m_set.pendingChanges())
            if (m_writer.isWritten(m_connection, transaction, change))
                written.insert(change.id);
        transaction.commit();
    });
    m_set.setSaveInDoubt(false);
    m_set.acceptWrittenChanges(written);
}

}  // namespace kalvero
