#pragma once

#include <QString>
#include <QVector>

namespace kalvero::SearchTables {

// A register's text searched as a person reads it (see SearchText): a side
// table holds each row's text folded, kept by a trigger on the register, so
// that a search compares plain text instead of folding every row on the fly
// under a collation (four times as slow on a large requester register).
struct Searched {
    const char *table;   // the register
    const char *key;     // its integer key
    const char *column;  // the text searched
    int length;          // the column's width
    QString sideTable() const;
    QString triggerName() const;
};

// The requesters' names, the subjects' descriptions and the sectors' names.
const QVector<Searched> &all();

QString createTableStatement(const Searched &s);
QString createTriggerStatement(const Searched &s);
// Statements that bring the side table in line with its register (rows
// missing, stale or left over), for a table just made or found incomplete.
QStringList refillStatements(const Searched &s);
// One value: how many rows the side table lacks or has too many.
QString rowCountGapStatement(const Searched &s);

// "select <register>.* ... where <folded text> like ? order by <orderBy>",
// the parameter being LikePattern::containing(SearchText::fold(typed)).
QString containingStatement(const Searched &s, const QString &orderBy);
const Searched &of(const char *table);

}  // namespace kalvero::SearchTables
