/*
 * Keeps, for each of three registers, a side table named after it with _BUSCA, holding each row's
 * key and its text folded by SearchText::foldExpression. That is the same folding fold() applies
 * to typed text. A trigger keeps each copy in step with its row, and refill statements bring a
 * whole side table back into line. A count gap shows missing or extra copies, and the containing
 * query matches a LIKE condition on the copies and joins back to the register.
 */
#include "SearchTables.h"

#include "../records/LikePattern.h"
#include "../records/SearchText.h"

#include <QStringList>

namespace kalvero::SearchTables {

// E.g. TBSETOR gives TBSETOR_BUSCA, and its trigger is TBSETOR_BUSCA_T.
QString Searched::sideTable() const { return QLatin1String(table) + QStringLiteral("_BUSCA"); }

QString Searched::triggerName() const { return sideTable() + QStringLiteral("_T"); }

const QVector<Searched> &all() {
    static const QVector<Searched> list = {
        {"TBSOLICITANTE", "IDSOLICITANTE", "NOME", 80},
        {"TBASSUNTO", "IDASSUNTO", "DESCRICAO", 80},
        {"TBSETOR", "IDSETOR", "NOME", 45},
    };
    return list;
}

// A table not in the list fails the assertion in debug builds; otherwise the first entry,
// TBSOLICITANTE, is returned.
const Searched &of(const char *table) {
    for (const Searched &s : all())
        if (qstrcmp(s.table, table) == 0)
            return s;
    Q_ASSERT_X(false, "SearchTables::of", table);
    return all().front();
}

// E.g. TBSETOR gives create table TBSETOR_BUSCA (IDSETOR integer not null primary key, TEXTO
// varchar(45)).
QString createTableStatement(const Searched &s) {
    return QStringLiteral("create table %1 (%2 integer not null primary key, TEXTO varchar(%3))")
        .arg(s.sideTable(), QLatin1String(s.key))
        .arg(s.length);
}

QString createTriggerStatement(const Searched &s) {
    // A changed key (never done by the screens) moves the row as well.
    return QStringLiteral(
               "create trigger %1 for %2 active after insert or update or delete position 0 as\n"
               "begin\n"
               "  if (deleting or (updating and new.%3 is distinct from old.%3)) then\n"
               "    delete from %4 where %3 = old.%3;\n"
               "  if (not deleting) then\n"
               "    update or insert into %4 (%3, TEXTO) values (new.%3, %5) matching (%3);\n"
               "end")
        .arg(s.triggerName(), QLatin1String(s.table), QLatin1String(s.key), s.sideTable(),
             SearchText::foldExpression(QStringLiteral("new.") + QLatin1String(s.column)));
}

QStringList refillStatements(const Searched &s) {
    const QString folded = SearchText::foldExpression(QStringLiteral("r.") + QLatin1String(s.column));
    // Orphan copies are deleted first. The merge then rewrites only the copies whose text differs
    // and adds the ones that are missing.
    return {
        QStringLiteral("delete from %1 b where not exists (select 1 from %2 r where r.%3 = b.%3)")
            .arg(s.sideTable(), QLatin1String(s.table), QLatin1String(s.key)),
        QStringLiteral("merge into %1 b using %2 r on b.%3 = r.%3"
                       " when matched and b.TEXTO is distinct from %4 then update set TEXTO = %4"
                       " when not matched then insert (%3, TEXTO) values (r.%3, %4)")
            .arg(s.sideTable(), QLatin1String(s.table), QLatin1String(s.key), folded),
    };
}

QString rowCountGapStatement(const Searched &s) {
    // The result is zero when the counts agree. A side table with orphans can offset a missing
    // copy, so zero does not prove that every row has one.
    return QStringLiteral("select (select count(*) from %1) - (select count(*) from %2) from RDB$DATABASE")
        .arg(QLatin1String(s.table), s.sideTable());
}

QString containingStatement(const Searched &s, const QString &orderBy) {
    // The folded copies are read whole and the register's rows found by key;
    // "|| ''" keeps the optimizer from walking the register in its name
    // index and looking up each row's copy, which is five times as slow.
    return QStringLiteral("select r.* from %1 b join %2 r on r.%3 = b.%3 where %4 order by r.%5 || ''")
        .arg(s.sideTable(), QLatin1String(s.table), QLatin1String(s.key),
             LikePattern::condition(QStringLiteral("b.TEXTO"), s.length), orderBy);
}

}  // namespace kalvero::SearchTables
