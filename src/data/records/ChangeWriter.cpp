/*
 * Turns one cached change of a record set into SQL against a single table, and supports checking
 * an uncertain commit and auditing. The constructor settles the table and builds two parallel
 * lists, m_fieldIndexes and m_columnNames. Every method then reads packed-row values through
 * m_format at those indexes. write issues INSERT, UPDATE or DELETE with positional parameters, and
 * isWritten counts rows matching the change to tell whether it landed. reread fetches the table's
 * columns by key, and trailEntry describes the change for the audit trail without touching the
 * database.
 */
#include "ChangeWriter.h"

#include "FieldCoercion.h"
#include "../audit/TrailValues.h"
#include "../firebird/Connection.h"
#include "../schema/ColumnCatalogue.h"
#include "../schema/TrailSchema.h"
#include "../schema/UnitSchema.h"

namespace kalvero {

ChangeWriter::ChangeWriter(const QString &setName, const QString &declaredTable, const QVector<FieldDef> &fields,
                           const PackedRowFormat &format)
    : m_table(declaredTable), m_fields(fields), m_format(format) {
    // With no declared table, it is inferred from the fields' relations; fields with an empty
    // relation are skipped. Fields all from TBPROTOCOLO give TBPROTOCOLO, while one more from
    // TBSOLICITANTE throws.
    if (m_table.isEmpty()) {
        // Both loops index fields up to format.count(), so fields must hold at least that many
        // entries.
        for (int i = 0; i < format.count(); ++i) {
            const QString &rel = fields.at(i).relation;
            if (rel.isEmpty())
                continue;
            if (m_table.isEmpty())
                m_table = rel;
            else if (m_table != rel)
                throw DatabaseError(
                    QStringLiteral("%1: o conjunto reúne mais de uma tabela e não pode ser gravado.").arg(setName));
        }
    }
    for (int i = 0; i < format.count(); ++i) {
        const FieldDef &f = fields.at(i);
        // Only fields with an origin column whose relation matches the table, ignoring case,
        // become columns. The others stay in the row but are never written or used in WHERE terms.
        if (!f.origin.isEmpty() && f.relation.compare(m_table, Qt::CaseInsensitive) == 0) {
            m_fieldIndexes << i;
            m_columnNames << f.origin;
        }
    }
    // A declared table that none of the fields come from also ends here.
    if (m_table.isEmpty() || m_fieldIndexes.isEmpty())
        throw DatabaseError(QStringLiteral("%1: o conjunto não pode ser gravado.").arg(setName));
}

// Appends one term per column, with its value pushed to params in the same order. A null gets "IS
// NULL" only with withNulls, because "= ?" never matches a null. Columns A=1 and B=null give "A =
// ?" plus, with nulls, "B IS NULL", and params [1]. Appending keeps the caller's earlier params in
// front.
void ChangeWriter::whereValues(const QByteArray &values, bool withNulls, QStringList &terms,
                               QVariantList &params) const {
    for (int k = 0; k < m_fieldIndexes.size(); ++k) {
        const QVariant v = m_format.value(values, m_fieldIndexes.at(k));
        if (v.isNull()) {
            if (withNulls)
                terms << m_columnNames.at(k) + QStringLiteral(" IS NULL");
        } else {
            terms << m_columnNames.at(k) + QStringLiteral(" = ?");
            params << v;
        }
    }
}

void ChangeWriter::whereAsRead(const QByteArray &original, QStringList &terms, QVariantList &params) const {
    whereValues(original, true, terms, params);
}

bool ChangeWriter::isWritten(Connection &connection, fb::Transaction &transaction,
                             const CachedRows::Change &change) const {
    QStringList terms;
    QVariantList params;
    switch (change.kind) {
    case CachedRows::Kind::Insert:
        // Columns left empty may have been given a default by the database.
        whereValues(*change.values, false, terms, params);
        break;
    case CachedRows::Kind::Update:
        whereValues(*change.values, true, terms, params);
        break;
    case CachedRows::Kind::Delete:
        whereValues(*change.original, true, terms, params);
        break;
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_table, terms.join(QStringLiteral(" AND ")));
    std::shared_ptr<fb::Statement> statement = connection.prepare(sql);
    fb::Statement::Cursor cursor(*statement, transaction, params);
    // Any positive count means the values are present. For a delete the result is inverted below:
    // it is written when no row with the values as read remains.
    const bool found = cursor.fetch() && fb::readValue(statement->columns().at(0), cursor.row()).toLongLong() > 0;
    cursor.close();
    return change.kind == CachedRows::Kind::Delete ? !found : found;
}

// keyColumns must match m_columnNames exactly, since indexOf here is case-sensitive. Key values
// come from row. The fetched columns then replace their fields, coerced to each field's
// definition, while other fields keep row's values.
QByteArray ChangeWriter::reread(Connection &connection, fb::Transaction &transaction, const QStringList &keyColumns,
                                const QByteArray &row) const {
    QStringList terms;
    QVariantList params;
    QVariantList values = m_format.values(row);
    for (const QString &key : keyColumns) {
        const qsizetype k = m_columnNames.indexOf(key, 0);
        if (k < 0)
            throw DatabaseError(QStringLiteral("%1: a chave '%2' não está entre as colunas.").arg(m_table, key));
        terms << key + QStringLiteral(" = ?");
        params << values.at(m_fieldIndexes.at(k));
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(m_columnNames.join(QStringLiteral(", ")), m_table, terms.join(QStringLiteral(" AND ")));
    std::shared_ptr<fb::Statement> statement = connection.prepare(sql);
    fb::Statement::Cursor cursor(*statement, transaction, params);
    // No row means it was deleted meanwhile; the caller gets an empty array.
    if (!cursor.fetch())
        return {};
    for (int k = 0; k < m_fieldIndexes.size(); ++k) {
        const int index = m_fieldIndexes.at(k);
        // The SELECT lists columns in m_columnNames order, so result column k belongs to field
        // m_fieldIndexes[k].
        values[index] = coerceFieldValue(m_fields.at(index), fb::readValue(statement->columns().at(k), cursor.row()));
    }
    cursor.close();
    return m_format.fromValues(values);
}

void ChangeWriter::write(Connection &connection, fb::Transaction &transaction, const CachedRows::Change &change) const {
    const QString joinAnd = QStringLiteral(" AND ");
    QString sql;
    QVariantList params;
    // UPDATE and DELETE must hit a row, or the row read is gone or changed; an INSERT has nothing
    // to find.
    bool findsRow = true;
    switch (change.kind) {
    case CachedRows::Kind::Delete: {
        QStringList terms;
        // The delete matches every column as read, nulls included, so any concurrent change leaves
        // zero rows affected and throws below.
        whereAsRead(*change.original, terms, params);
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, terms.join(joinAnd));
        break;
    }
    case CachedRows::Kind::Insert: {
        QStringList names, marks;
        for (int k = 0; k < m_fieldIndexes.size(); ++k) {
            const QVariant v = m_format.value(*change.values, m_fieldIndexes.at(k));
            // Null columns are omitted, so the database may fill its defaults; isWritten therefore
            // ignores nulls when looking up an insert.
            if (v.isNull())
                continue;
            names << m_columnNames.at(k);
            marks << QStringLiteral("?");
            params << v;
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        findsRow = false;
        break;
    }
    case CachedRows::Kind::Update: {
        QStringList sets, terms;
        for (int k = 0; k < m_fieldIndexes.size(); ++k) {
            const QVariant now = m_format.value(*change.values, m_fieldIndexes.at(k));
            const QVariant before = m_format.value(*change.original, m_fieldIndexes.at(k));
            // A column counts as unchanged only if both values agree on null and compare equal.
            if (now.isNull() == before.isNull() && now == before)
                continue;
            sets << m_columnNames.at(k) + QStringLiteral(" = ?");
            // SET parameters are appended before whereAsRead adds the WHERE ones, matching the
            // order of the "?" marks in the statement.
            params << now;
        }
        // When no column changed, nothing is executed and no conflict check happens.
        if (sets.isEmpty())
            return;
        whereAsRead(*change.original, terms, params);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QStringLiteral(", ")), terms.join(joinAnd));
        break;
    }
    }
    // Zero affected rows on an UPDATE or DELETE is reported as rowChangedElsewhere rather than
    // succeeding silently.
    const quint64 affected = connection.prepare(sql)->execute(transaction, params);
    if (findsRow && affected == 0)
        throw DatabaseError::rowChangedElsewhere();
}

std::optional<TrailEntry> ChangeWriter::trailEntry(const Connection &connection,
                                                   const CachedRows::Change &change) const {
    const ColumnCatalogue *catalogue = connection.catalogue();
    const TableDefinition *definition = catalogue ? catalogue->table(m_table) : nullptr;
    // A missing catalogue, an unknown table, the trail tables and the label scratch table all
    // yield no entry.
    if (!definition || TrailSchema::isTrailTable(m_table) ||
        m_table.compare(UnitSchema::labelScratchTable().name, Qt::CaseInsensitive) == 0)
        return std::nullopt;

    TrailEntry entry;
    // The catalogue's spelling of the name is used, and the exact comparisons with TBPROTOCOLO and
    // TBSOLICITANTE below rely on it.
    entry.table = definition->name;
    // A delete is described by the row as read; inserts and updates use the new values.
    const QByteArray &row = change.kind == CachedRows::Kind::Delete ? *change.original : *change.values;
    // valueOf does a case-insensitive lookup and returns null for a column this writer does not
    // hold.
    const auto valueOf = [&](const QString &column) -> QVariant {
        for (qsizetype i = 0; i < m_columnNames.size(); ++i)
            if (m_columnNames.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return m_format.value(row, m_fieldIndexes.at(i));
        return {};
    };
    const auto shown = [](const QString &column, const QVariant &value) {
        return TrailValues::isSecret(column) ? QStringLiteral("(alterada)") : TrailValues::text(value);
    };

    QStringList key;
    for (const QString &column : definition->primaryKey)
        key << column + QLatin1Char('=') + TrailValues::text(valueOf(column));
    entry.key = key.join(QStringLiteral("; "));
    const QVariant number = valueOf(QStringLiteral("IDPROTOCOLO"));
    const QVariant year = valueOf(QStringLiteral("ANO"));
    // The protocol is set only when both parts are present: 12 and 2026 give "12/2026".
    if (!number.isNull() && !year.isNull())
        entry.protocol = number.toString() + QLatin1Char('/') + year.toString();
    // The requester comes from SOLICITANTE on protocols and IDSOLICITANTE on requesters; other
    // tables leave it unset.
    if (entry.table == QLatin1String("TBPROTOCOLO"))
        entry.requester = valueOf(QStringLiteral("SOLICITANTE"));
    else if (entry.table == QLatin1String("TBSOLICITANTE"))
        entry.requester = valueOf(QStringLiteral("IDSOLICITANTE"));

    QStringList lines;
    switch (change.kind) {
    case CachedRows::Kind::Insert:
    case CachedRows::Kind::Delete:
        entry.action = change.kind == CachedRows::Kind::Insert ? TrailAction::Insert : TrailAction::Delete;
        for (int k = 0; k < m_fieldIndexes.size(); ++k) {
            const QVariant v = m_format.value(row, m_fieldIndexes.at(k));
            if (!v.isNull())
                lines << m_columnNames.at(k) + QStringLiteral(": ") + shown(m_columnNames.at(k), v);
        }
        break;
    case CachedRows::Kind::Update:
        entry.action = TrailAction::Update;
        for (int k = 0; k < m_fieldIndexes.size(); ++k) {
            const QVariant now = m_format.value(*change.values, m_fieldIndexes.at(k));
            const QVariant before = m_format.value(*change.original, m_fieldIndexes.at(k));
            if (now.isNull() == before.isNull() && now == before)
                continue;
            const QString &column = m_columnNames.at(k);
            // One changed column that TrailValues::cancels recognises turns the action into
            // Cancel. Every changed column is still listed.
            if (TrailValues::cancels(entry.table, column, now))
                entry.action = TrailAction::Cancel;
            // Each line reads "COLUMN: before → after"; a secret column hides both values.
            lines << (TrailValues::isSecret(column)
                          ? column + QStringLiteral(": (alterada)")
                          : column + QStringLiteral(": ") + TrailValues::text(before) + QStringLiteral(" → ") +
                                TrailValues::text(now));
        }
        if (lines.isEmpty())
            return std::nullopt;
        break;
    }
    // Entries have one line per column, joined by newlines.
    entry.values = lines.join(QLatin1Char('\n'));
    return entry;
}

}  // namespace kalvero
