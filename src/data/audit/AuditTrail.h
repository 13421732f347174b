#pragma once

#include "TrailEntry.h"

#include <QVector>

namespace kalvero {

class Connection;
namespace fb {
class Transaction;
}

// The audit trail of one database. Rows are only ever added, by the save path
// (the record sets' writes and the few steps named in the architecture notes),
// in the transaction of the write they describe: a refused or rolled-back
// write leaves no row, a committed one always has its rows.
namespace AuditTrail {

struct Head {
    qint64 sequence = 0;  // the last row's number; 0 for an empty trail
    QString hash = TrailStartHash;
    bool operator==(const Head &) const = default;
};

// Adds the entries after the chain's head, inside the transaction. The head's
// row is taken in turn: a save of another workstation that holds it is waited
// for (bounded by the connection's lock wait), and one that moved it
// meanwhile is read again. Must be the last step before the commit, so that
// the head is held only for the commit itself. Makes the tables on a database
// that lacks them.
void append(Connection &connection, fb::Transaction &transaction, const QVector<TrailEntry> &entries);

// The same in a transaction of its own, for a step that writes nothing else
// to this database (a backup, a restore).
void appendAlone(Connection &connection, const TrailEntry &entry);

// Makes the trail's tables where missing; gives whether it made them.
bool ensureTables(Connection &connection);

// The head as committed now.
Head head(Connection &connection);

// This workstation's name as the trail keeps it.
QString workstation();

}  // namespace AuditTrail

}  // namespace kalvero
