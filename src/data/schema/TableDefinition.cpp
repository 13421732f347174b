/*
 * Turns a table description into SQL text. createStatement gives the CREATE TABLE with its columns
 * and primary key. constraintStatements gives the foreign keys as ALTER TABLE statements and then
 * the indexes as CREATE INDEX statements, meant to run once every table exists.
 */
#include "TableDefinition.h"

namespace kalvero {

// Matches names ignoring case; returns null when no column matches.
const ColumnDefinition *TableDefinition::column(const QString &columnName) const {
    for (const ColumnDefinition &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TableDefinition::createStatement() const {
    QStringList parts;
    for (const ColumnDefinition &c : columns)
        parts << c.name + QLatin1Char(' ') + c.sqlType + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    // An empty key list adds no constraint. For example, key {A, B} on table T gives CONSTRAINT
    // PK_T PRIMARY KEY (A, B).
    if (!primaryKey.isEmpty())
        parts << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(name, primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, parts.join(QStringLiteral(", ")));
}

QStringList TableDefinition::constraintStatements() const {
    QStringList out;
    // An empty onDelete leaves out the ON DELETE clause entirely.
    for (const ForeignKeyDefinition &fk : foreignKeys)
        out << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)%6")
                   .arg(name, fk.name, fk.columns.join(QStringLiteral(", ")), fk.table,
                        fk.referenced.join(QStringLiteral(", ")),
                        fk.onDelete.isEmpty() ? QString() : QStringLiteral(" ON DELETE ") + fk.onDelete);
    for (const IndexDefinition &ix : indexes)
        out << indexStatement(ix);
    return out;
}

QString TableDefinition::indexStatement(const IndexDefinition &ix) const {
    // A descending index puts DESCENDING before INDEX, for example CREATE DESCENDING INDEX IX ON T
    // (A, B).
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.descending ? QStringLiteral("DESCENDING ") : QString(), ix.name, name,
             ix.columns.join(QStringLiteral(", ")));
}

}  // namespace kalvero
