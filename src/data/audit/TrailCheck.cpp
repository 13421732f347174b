/*
 * Reads the audit trail back and checks its hash chain. eachRow runs a statement in a read-only
 * transaction, turns each fetched message into a TrailRow through rowOf and stops as soon as the
 * callback answers false. rows collects those rows up to a limit. verify walks the whole trail
 * from the first number, keeps only the first fault it meets, then compares the head's table with
 * the last row read. continues takes such a verdict plus a single row lookup to tell whether a
 * head recorded earlier is still inside the chain.
 */
#include "TrailCheck.h"

#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../firebird/Transaction.h"
#include "../modules/TrailStatements.h"

namespace kalvero {

namespace {

// Positions 0 to 11 must follow the column order of the TrailStatements select. Both hashes are
// trimmed, as AuditTrail's headOf does, so padding in a stored hash never breaks a comparison.
TrailRow rowOf(const fb::Statement &statement, const unsigned char *message) {
    const QVector<fb::ColumnInfo> &c = statement.columns();
    const auto at = [&](int i) { return fb::readValue(c.at(i), message); };
    TrailRow row;
    row.sequence = at(0).toLongLong();
    row.when = at(1).toDateTime();
    row.operatorName = at(2).toString();
    row.workstation = at(3).toString();
    row.entry.table = at(4).toString();
    row.entry.key = at(5).toString();
    row.entry.action = at(6).toString();
    row.entry.protocol = at(7).toString();
    // Kept as a QVariant so that a null requester stays null, which content() hashes as empty
    // text.
    row.entry.requester = at(8);
    row.entry.values = at(9).toString();
    row.previousHash = at(10).toString().trimmed();
    row.hash = at(11).toString().trimmed();
    return row;
}

// Runs a statement of TrailStatements in a read-only transaction and hands
// each row over as it comes.
void eachRow(Connection &connection, const QString &sql, const QVariantList &params,
             const std::function<bool(const TrailRow &)> &take) {
    connection.readAgainIfLost([&] {
        connection.guardAttachment([&] {
            fb::Transaction transaction(connection.attachment(), fb::Transaction::Mode::ReadOnly);
            const std::shared_ptr<fb::Statement> statement = connection.prepare(sql);
            fb::Statement::Cursor cursor(*statement, transaction, params);
            // When take answers false the fetch stops early, but the cursor is still closed and
            // the transaction committed.
            while (cursor.fetch())
                if (!take(rowOf(*statement, cursor.row())))
                    break;
            cursor.close();
            transaction.commit();
        });
    });
}

}  // namespace

QString TrailVerdict::text() const {
    if (intact)
        return rows == 0 ? QStringLiteral("A trilha está íntegra: ainda não há registros.")
                         : QStringLiteral("A trilha está íntegra: %1 registros conferidos, do 1 ao %2.")
                               .arg(rows)
                               .arg(last.sequence);
    return QStringLiteral("A trilha foi alterada fora do programa. Primeiro registro com problema: %1.\n%2")
        .arg(firstBroken)
        .arg(reason);
}

namespace TrailCheck {

QVector<TrailRow> rows(Connection &connection, const QString &sql, const QVariantList &params, qsizetype limit) {
    QVector<TrailRow> out;
    eachRow(connection, sql, params, [&](const TrailRow &row) {
        out.push_back(row);
        // The size is checked after the push, so a negative limit reads everything and a limit of
        // 1 stops right after the first row.
        return limit < 0 || out.size() < limit;
    });
    return out;
}

TrailVerdict verify(Connection &connection, const std::function<void(qint64)> &progress) {
    TrailVerdict verdict;
    verdict.head = AuditTrail::head(connection);
    // Only the first fault is kept; every later call returns without changing the verdict.
    const auto broken = [&](qint64 row, const QString &reason) {
        if (!verdict.intact)
            return;
        verdict.intact = false;
        verdict.firstBroken = row;
        verdict.reason = reason;
    };
    // The chain starts at number 1, linked to TrailStartHash.
    qint64 expected = 1;
    QString previous = TrailStartHash;
    try {
        eachRow(connection, TrailStatements::rowsFrom(), {qint64(0)}, [&](const TrailRow &row) {
            ++verdict.rows;
            if (progress && verdict.rows % 1000 == 0)
                progress(verdict.rows);
            // Example: with 4 expected, a row numbered 5 reports "registro 4 removido", while a
            // row numbered 7 reports "registros 4 a 6".
            if (row.sequence != expected)
                broken(expected, expected + 1 == row.sequence
                                     ? QStringLiteral("O registro %1 foi removido da trilha.").arg(expected)
                                     : QStringLiteral("Os registros %1 a %2 foram removidos da trilha.")
                                           .arg(expected)
                                           .arg(row.sequence - 1));
            else if (row.previousHash != previous)
                broken(row.sequence, QStringLiteral("O registro %1 não continua o registro anterior da trilha.")
                                         .arg(row.sequence));
            else if (row.computedHash() != row.hash)
                broken(row.sequence, QStringLiteral("O conteúdo do registro %1 (%2, %3 em %4) foi alterado.")
                                         .arg(row.sequence)
                                         .arg(row.entry.action, row.entry.table,
                                              row.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
            // The walk resumes from the row as read, so last always ends as the final row fetched,
            // faulty or not.
            expected = row.sequence + 1;
            previous = row.hash;
            verdict.last = {row.sequence, row.hash};
            return true;
        });
    } catch (const DatabaseError &e) {
        // A database without the trail's tables stays intact with zero rows.
        if (!e.hasCode(FbCode::TableUnknown))
            throw;
    }
    // Example: last row read 10 and head 12 reports rows 11 to 12 as removed; a head at or behind
    // the last row that differs from it means the control row does not match.
    if (verdict.head.sequence > verdict.last.sequence)
        broken(verdict.last.sequence + 1,
               verdict.head.sequence == verdict.last.sequence + 1
                   ? QStringLiteral("O último registro da trilha (%1) foi removido.").arg(verdict.head.sequence)
                   : QStringLiteral("Os últimos registros da trilha (%1 a %2) foram removidos.")
                         .arg(verdict.last.sequence + 1)
                         .arg(verdict.head.sequence));
    else if (!(verdict.head == verdict.last))
        broken(verdict.last.sequence,
               QStringLiteral("O registro de controle da trilha (que aponta o registro %1) não confere com o último registro.")
                   .arg(verdict.head.sequence));
    return verdict;
}

bool continues(Connection &connection, const TrailVerdict &verdict, const AuditTrail::Head &recorded) {
    // A trail that is broken, or shorter than the recorded head, cannot continue it.
    if (!verdict.intact || verdict.last.sequence < recorded.sequence)
        return false;
    // An empty recorded head is continued by any intact trail.
    if (recorded.sequence == 0)
        return true;
    // rowsFrom reads the rows after its parameter (verify passes 0 to start at 1), so a head of 42
    // passes 41 and the first row found must be 42 with the same hash.
    const QVector<TrailRow> found = rows(connection, TrailStatements::rowsFrom(), {recorded.sequence - 1}, 1);
    return !found.isEmpty() && found.first().sequence == recorded.sequence && found.first().hash == recorded.hash;
}

}  // namespace TrailCheck

}  // namespace kalvero
