/*
 * Brings an opened unit's schema up to what the program needs. Each function checks for a table,
 * column, index or trigger, either by opening a record set and taking a failure as absence or by
 * reading Firebird's system tables. Only then does it run the statements that add what is missing.
 * Most creations drop database errors and leave the work to the next opening; the label repairs
 * and the dispatch start row let those errors through.
 */
#include "SchemaUpgrade.h"

#include "ReportModuleScope.h"
#include "TDM.h"
#include "TUDMCadastro.h"
#include "TUDMRelatorio.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../records/NumberedSave.h"
#include "../records/RecordSet.h"
#include "../schema/DeadlineSchema.h"
#include "../schema/DispatchSchema.h"
#include "../schema/SearchTables.h"
#include "../schema/UnitSchema.h"

#include <QSet>

namespace kalvero {

namespace {

// Closes the shared free query and empties its text before the new statement, so no earlier
// statement stays open on it; errors from execSql reach the caller.
void executeSchemaStatement(TDM &dm, const QString &sql) {
    dm.SQLExec.close();
    dm.SQLExec.setCommandText(QString());
    dm.SQLExec.setCommandText(sql);
    dm.SQLExec.execSql();
}

}  // namespace

// A successful open means TBREL_AUX exists and nothing runs. Any database error is read as a
// missing table; the create then runs outside any try, so its own failure reaches the caller.
bool EnsureLabelScratchTable(TDM &dm) {
    // The report module is made for the probe alone.
    const ReportModuleScope reports(dm);
    RecordSet &scratch = reports.module().cdsTBRel_AUX;
    try {
        scratch.close();
        scratch.open();
        scratch.close();
        return false;
    } catch (const DatabaseError &) {
        // Whatever the cause, the table is taken as missing.
        scratch.close();
    }
    executeSchemaStatement(dm, UnitSchema::createLabelScratchTableStatement());
    return true;
}

// The entity record set's statement reads every field, so a failing open is taken as a missing
// column. The column is then added, and the reset statement gives it a value in every row.
bool EnsureLabelSequenceColumn(TDM &dm, TUDMCadastro &cadastro) {
    try {
        cadastro.cdsTBEntidade.close();
        cadastro.cdsTBEntidade.open();
        cadastro.cdsTBEntidade.close();
        return false;
    } catch (const DatabaseError &) {
        cadastro.cdsTBEntidade.close();
    }
    executeSchemaStatement(dm, UnitSchema::addLabelSequenceColumnStatement());
    executeSchemaStatement(dm, UnitSchema::resetLabelSequenceStatement());
    // Leaves SQLExec closed and without text after the two schema statements.
    dm.SQLExec.close();
    dm.SQLExec.setCommandText(QString());
    return true;
}

// Reads the index names once, upper-cased so that the comparison ignores case. It then creates
// each declared template index whose name is absent. A refused index is skipped and not counted:
// with three missing and one refused, the result is 2.
int EnsureTemplateIndexes(Connection &unit) {
    QSet<QString> present;
    {
        RecordSet indexes(QStringLiteral("SQLIndices"));
        indexes.setConnection(&unit);
        indexes.openWith(QStringLiteral("select trim(RDB$INDEX_NAME) as NAME from RDB$INDICES"));
        for (int row = 0; row < indexes.recordCount(); ++row)
            present.insert(indexes.valueAt(row, 0).toString().toUpper());
    }
    int made = 0;
    for (const TableDefinition &table : UnitSchema::templateTables())
        for (const IndexDefinition &index : table.indexes) {
            if (present.contains(index.name.toUpper()))
                continue;
            try {
                unit.execute(table.indexStatement(index));
                ++made;
            } catch (const DatabaseError &) {
            }
        }
    return made;
}

// Returns false only when the system tables list TBNUMERACAO. Once the create has been tried it
// returns true, whether or not the create succeeded.
bool EnsureNumberingTable(Connection &unit) {
    {
        RecordSet present(QStringLiteral("SQLNumeracao"));
        present.setConnection(&unit);
        present.openWith(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'TBNUMERACAO'"));
        if (!present.isEmpty())
            return false;
    }
    try {
        unit.execute(NumberedSave::createTableStatement());
    } catch (const DatabaseError &) {
        // Another workstation opening the unit in the same moment made it.
    }
    return true;
}

namespace {

QVariant scalar(Connection &unit, const QString &sql, const QVariantList &params = {}) {
    RecordSet query(QStringLiteral("SQLBusca"));
    query.setConnection(&unit);
    query.openWith(sql, params);
    return query.isEmpty() ? QVariant() : query.valueAt(0, 0);
}

bool exists(Connection &unit, const char *systemTable, const char *nameColumn, const QString &name) {
    return scalar(unit, QStringLiteral("select count(*) from %1 where %2 = ?")
                            .arg(QLatin1String(systemTable), QLatin1String(nameColumn)),
                  {name})
               .toLongLong() > 0;
}

}  // namespace

// For each register, the side table and the trigger are created when absent. The copies are
// refilled when either was just created or when the gap statement gives a nonzero count. Each
// register adds at most one to the result: both objects present with a gap of 3 still refills and
// counts 1. A database error ends only that register's remaining steps.
int EnsureSearchTables(Connection &unit) {
    int repaired = 0;
    for (const SearchTables::Searched &s : SearchTables::all()) {
        bool made = false;
        try {
            if (!exists(unit, "RDB$RELATIONS", "RDB$RELATION_NAME", s.sideTable())) {
                unit.execute(SearchTables::createTableStatement(s));
                made = true;
            }
            if (!exists(unit, "RDB$TRIGGERS", "RDB$TRIGGER_NAME", s.triggerName())) {
                unit.execute(SearchTables::createTriggerStatement(s));
                made = true;
            }
            // With the trigger in place, one pass brings the copies in line.
            if (made || scalar(unit, SearchTables::rowCountGapStatement(s)).toLongLong() != 0) {
                for (const QString &statement : SearchTables::refillStatements(s))
                    unit.execute(statement);
                ++repaired;
            }
        } catch (const DatabaseError &) {
            // Another workstation opening the unit in the same moment, or one
            // holding the register: the next opening finishes the work.
        }
    }
    return repaired;
}

namespace {

// Makes each missing table with its keys; gives the tables it made.
QVector<const TableDefinition *> ensureTables(Connection &unit, const QVector<const TableDefinition *> &tables) {
    // One read of the database's own tables, however many are looked for:
    // it runs each time a unit is opened.
    QSet<QString> present;
    {
        RecordSet names(QStringLiteral("SQLTabelas"));
        names.setConnection(&unit);
        // Reads only user relations (system flag 0), trimmed of Firebird's padding and upper-cased
        // to match the declared names.
        names.openWith(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0"));
        for (int row = 0; row < names.recordCount(); ++row)
            present.insert(names.valueAt(row, 0).toString().toUpper());
    }
    QVector<const TableDefinition *> made;
    for (const TableDefinition *t : tables) {
        if (present.contains(t->name.toUpper()))
            continue;
        // A table counts as made only when its create and every constraint statement succeed.
        try {
            unit.execute(t->createStatement());
            for (const QString &statement : t->constraintStatements())
                unit.execute(statement);
            made << t;
        } catch (const DatabaseError &) {
            // Another workstation opening the unit in the same moment made it.
        }
    }
    return made;
}

}  // namespace

int EnsureDeadlineTables(Connection &unit) { return int(ensureTables(unit, DeadlineSchema::tables()).size()); }

int EnsureDispatchTables(Connection &unit, const QDate &today) {
    const auto made = ensureTables(unit, DispatchSchema::tables());
    // The start statement runs only when the receipts-since table was made in this call, so the
    // start day is written once. The match is by address, and an error from this statement is not
    // caught.
    if (made.contains(&DispatchSchema::receiptsSinceTable()))
        unit.execute(DispatchSchema::startStatement(), {today});
    return int(made.size());
}

}  // namespace kalvero
