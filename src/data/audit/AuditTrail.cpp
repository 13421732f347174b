#include "AuditTrail.h"

#include "../Clock.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../firebird/Transaction.h"
#include "../modules/TrailStatements.h"
#include "../schema/TrailSchema.h"

#include <QElapsedTimer>
#include <QSysInfo>

namespace kalvero::AuditTrail {

namespace {

// The columns' widths: a longer text is cut, and the hash covers what is kept.
QString fitted(const QString &text, const char *column) {
    const ColumnDefinition *c = TrailSchema::trailTable().column(QLatin1String(column));
    const int open = c->sqlType.indexOf(QLatin1Char('('));
    const int width = c->sqlType.mid(open + 1, c->sqlType.size() - open - 2).toInt();
    return text.size() <= width ? text : text.left(width);
}

QVariantList rowsOf(Connection &connection, fb::Transaction &transaction, const QString &sql,
                    const QVariantList &params = {}) {
    const std::shared_ptr<fb::Statement> statement = connection.prepare(sql);
    fb::Statement::Cursor cursor(*statement, transaction, params);
    QVariantList values;
    if (cursor.fetch())
        for (const fb::ColumnInfo &column : statement->columns())
            values << fb::readValue(column, cursor.row());
    cursor.close();
    return values;
}

Head headOf(const QVariantList &values) {
    Head head;
    if (values.size() == 2) {
        head.sequence = values.at(0).toLongLong();
        head.hash = values.at(1).toString().trimmed();
    }
    return head;
}

// Takes the head's row for this transaction: waits for a save that holds it,
// reads again after one that moved it, makes the tables or the row where
// they are missing.
void takeHead(Connection &connection, fb::Transaction &transaction) {
    QElapsedTimer waited;
    waited.start();
    const qint64 budgetMs = qint64(connection.lockWaitSeconds()) * 1000;
    bool madeTables = false;
    for (;;) {
        try {
            if (connection.prepare(TrailStatements::takeHead())->execute(transaction, {}) > 0)
                return;
            // The head's row is gone: made again from the last row, so the
            // chain goes on from where it stands (a removed row still shows).
            const Head last = headOf(rowsOf(connection, transaction, TrailStatements::lastRow()));
            connection.prepare(TrailStatements::startHead())->execute(transaction, {last.sequence, last.hash});
        } catch (const DatabaseError &e) {
            if (e.hasCode(FbCode::TableUnknown) && !madeTables) {
                ensureTables(connection);
                madeTables = true;
                continue;
            }
            // In read committed, the statement after a conflict sees the
            // other save's head.
            if ((e.isUpdateConflict() || e.isDuplicateKey()) && !e.isLockWaitOver() && waited.elapsed() < budgetMs)
                continue;
            throw;
        }
    }
}

}  // namespace

QString workstation() {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("(sem nome)") : name;
}

void append(Connection &connection, fb::Transaction &transaction, const QVector<TrailEntry> &entries) {
    if (entries.isEmpty())
        return;
    takeHead(connection, transaction);
    Head head = headOf(rowsOf(connection, transaction, TrailStatements::readHead()));
    const QDateTime now = Clock::now();
    const QDateTime when(now.date(), QTime::fromMSecsSinceStartOfDay(now.time().msecsSinceStartOfDay()));
    const std::shared_ptr<fb::Statement> add = connection.prepare(TrailStatements::addRow());
    for (const TrailEntry &entry : entries) {
        TrailRow row;
        row.sequence = head.sequence + 1;
        row.when = when;
        row.operatorName = fitted(connection.trailOperator(), "OPERADOR");
        row.workstation = fitted(workstation(), "ESTACAO");
        row.entry = entry;
        row.entry.key = fitted(entry.key, "CHAVE");
        row.entry.action = fitted(entry.action, "ACAO");
        row.entry.protocol = fitted(entry.protocol, "PROTOCOLO");
        row.entry.values = fitted(entry.values, "VALORES");
        row.previousHash = head.hash;
        row.hash = row.computedHash();
        add->execute(transaction, {row.sequence, row.when, row.operatorName, row.workstation, row.entry.table,
                                   row.entry.key, row.entry.action, row.entry.protocol, row.entry.requester,
                                   row.entry.values, row.previousHash, row.hash});
        head = {row.sequence, row.hash};
    }
    connection.prepare(TrailStatements::moveHead())->execute(transaction, {head.sequence, head.hash});
}

void appendAlone(Connection &connection, const TrailEntry &entry) {
    connection.reviveIfLost();
    connection.runWaiting([&] {
        connection.guardAttachment([&] {
            fb::Transaction transaction(connection.attachment(), fb::Transaction::Mode::ReadWrite,
                                        connection.lockWaitSeconds());
            append(connection, transaction, {entry});
            transaction.commit();
        });
    });
}

bool ensureTables(Connection &connection) {
    bool present = false;
    connection.guardAttachment([&] {
        fb::Transaction transaction(connection.attachment(), fb::Transaction::Mode::ReadOnly);
        present = !rowsOf(connection, transaction, TrailStatements::present()).isEmpty();
        transaction.commit();
    });
    if (present)
        return false;
    try {
        for (const QString &statement : TrailSchema::createStatements())
            connection.execute(statement);
    } catch (const DatabaseError &) {
        // Another workstation making them in the same moment wins; a database
        // that refuses them shows it at the first write.
        connection.clearStatementCache();
        return false;
    }
    connection.clearStatementCache();
    return true;
}

Head head(Connection &connection) {
    Head head;
    try {
        connection.readAgainIfLost([&] {
            connection.guardAttachment([&] {
                fb::Transaction transaction(connection.attachment(), fb::Transaction::Mode::ReadOnly);
                head = headOf(rowsOf(connection, transaction, TrailStatements::readHead()));
                transaction.commit();
            });
        });
    } catch (const DatabaseError &e) {
        // A database from before the trail: nothing recorded yet.
        if (!e.hasCode(FbCode::TableUnknown))
            throw;
    }
    return head;
}

}  // namespace kalvero::AuditTrail
