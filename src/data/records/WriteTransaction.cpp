/*
 * Holds one read-write Firebird transaction on a Connection so that statements and record-set
 * writes made through it commit or fail together. Every step goes through run(), which marks the
 * transaction failed on any DatabaseError and, when the connection is lost, discards the
 * transaction and drops the attachment. write() enlists each set with its revision. commit()
 * refuses after any failure or a changed set, appends the trail, commits and only then settles the
 * sets. rollback() forgets the sets and the trail and rolls back any open transaction.
 */
#include "WriteTransaction.h"

#include "ChangeWriter.h"
#include "RecordSet.h"
#include "../audit/AuditTrail.h"
#include "../firebird/Connection.h"

namespace kalvero {

WriteTransaction::WriteTransaction(Connection &connection) : m_connection(connection) {
    m_connection.requireWritable();
    m_connection.reviveIfLost();
    m_connection.guardAttachment([&] {
        m_transaction = std::make_unique<fb::Transaction>(m_connection.attachment(), fb::Transaction::Mode::ReadWrite,
                                                          m_connection.lockWaitSeconds());
    });
}

// Nothing settles the enlisted sets here, so their pending changes stay when the transaction is
// dropped without a commit.
WriteTransaction::~WriteTransaction() = default;  // fb::Transaction rolls back what was not committed

void WriteTransaction::requireActive() const {
    if (!m_transaction)
        throw DatabaseError(QStringLiteral("A transação já foi encerrada."));
}

// Every DatabaseError sets m_failed, so commit() refuses even if the caller catches the error and
// goes on. Only a lost connection also ends the transaction, which makes isActive() false.
void WriteTransaction::run(const std::function<void(fb::Transaction &)> &step, bool committing) {
    requireActive();
    try {
        m_connection.runWaiting([&] { step(*m_transaction); });
    } catch (const DatabaseError &e) {
        m_failed = true;
        if (!e.isConnectionLost())
            throw;
        m_transaction.reset();
        m_connection.dropAttachment();
        // Before the commit the server drops what the transaction did; during it, who knows.
        throw e.withSave(committing ? DatabaseError::Save::InDoubt : DatabaseError::Save::NotWritten);
    }
}

quint64 WriteTransaction::execute(const QString &sql, const QVariantList &params) {
    // Preparing runs outside run(), so a statement that fails to prepare does not mark the
    // transaction failed.
    const std::shared_ptr<fb::Statement> statement = m_connection.guardAttachment([&] { return m_connection.prepare(sql); });
    quint64 affected = 0;
    run([&](fb::Transaction &transaction) { affected = statement->execute(transaction, params); });
    return affected;
}

QVariant WriteTransaction::firstValue(const QString &sql, const QVariantList &params, const QString &column) {
    const std::shared_ptr<fb::Statement> statement = m_connection.guardAttachment([&] { return m_connection.prepare(sql); });
    const QVector<fb::ColumnInfo> &columns = statement->columns();
    // With no name the first column is read. A name is matched case-insensitively, e.g. "nome"
    // among (ID, NOME) gives index 1. A missing name, or a query with no columns at all, throws
    // before anything runs.
    qsizetype at = 0;
    if (!column.isEmpty()) {
        at = -1;
        for (qsizetype i = 0; i < columns.size() && at < 0; ++i)
            if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
                at = i;
    }
    if (at < 0 || at >= columns.size())
        throw DatabaseError(QStringLiteral("A consulta não dá a coluna %1.").arg(column));
    QVariant value;
    run([&](fb::Transaction &transaction) {
        fb::Statement::Cursor cursor(*statement, transaction, params);
        if (cursor.fetch())
            value = fb::readValue(columns.at(at), cursor.row());
        cursor.close();
    });
    return value;
}

QVariantList WriteTransaction::firstRow(const QString &sql, const QVariantList &params) {
    const std::shared_ptr<fb::Statement> statement = m_connection.guardAttachment([&] { return m_connection.prepare(sql); });
    QVariantList row;
    run([&](fb::Transaction &transaction) {
        fb::Statement::Cursor cursor(*statement, transaction, params);
        if (cursor.fetch())
            for (const fb::ColumnInfo &column : statement->columns())
                row << fb::readValue(column, cursor.row());
        cursor.close();
    });
    return row;
}

void WriteTransaction::write(RecordSet &set) {
    // A set of another attachment (another unit's database, perhaps) is never
    // written through this one.
    if (set.connection() != &m_connection)
        throw DatabaseError(QStringLiteral("%1: a transação é de outra conexão.").arg(set.name()));
    const ChangeWriter writer = set.changeWriter();
    // Entries join m_trail only once every change was written, so a failed write adds none of
    // them.
    QVector<TrailEntry> trail;
    run([&](fb::Transaction &transaction) {
        for (const CachedRows::Change &change : set.pendingChanges()) {
            writer.write(m_connection, transaction, change);
            if (std::optional<TrailEntry> entry = writer.trailEntry(m_connection, change))
                trail.push_back(std::move(*entry));
        }
    });
    m_trail += trail;
    enlist(set, set.revision());
}

void WriteTransaction::enlist(RecordSet &set, quint64 revision) {
    for (const Applied &a : m_applied)
        if (a.set == &set)
            throw DatabaseError(QStringLiteral("%1: as alterações já foram enviadas nesta transação.").arg(set.name()));
    m_applied.push_back({&set, revision});
}

void WriteTransaction::commit() {
    requireActive();
    if (m_failed)
        throw DatabaseError(QStringLiteral("A gravação falhou e foi desfeita; nada foi gravado."));
    // A set changed after it applied would take as written what never was.
    for (const Applied &a : m_applied)
        if (!a.set || a.set->revision() != a.revision || a.set->isEditing())
            throw DatabaseError(QStringLiteral("%1: o conjunto mudou depois de enviar suas alterações; nada foi gravado.")
                                    .arg(a.set ? a.set->name() : QString()));
    // The trail's head is taken last, so a save holds it only for its commit.
    run([&](fb::Transaction &transaction) { AuditTrail::append(m_connection, transaction, m_trail); });
    // Only here is committing true, so a connection lost during the commit is reported as in doubt
    // rather than not written.
    run([](fb::Transaction &transaction) { transaction.commit(); }, true);
    m_transaction.reset();
    m_trail.clear();
    // If the trail or the commit throws, m_applied is kept and no set takes its changes as
    // written.
    for (const Applied &a : m_applied)
        a.set->settleChanges();
    m_applied.clear();
}

void WriteTransaction::rollback() {
    m_applied.clear();
    m_trail.clear();
    if (!m_transaction)
        return;
    // The transaction is moved out first, so isActive() is false even if the rollback throws, and
    // the object is destroyed on return.
    std::unique_ptr<fb::Transaction> transaction = std::move(m_transaction);
    m_connection.guardAttachment([&] { transaction->rollback(); });
}

}  // namespace kalvero
