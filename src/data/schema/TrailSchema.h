#pragma once

#include "TableDefinition.h"

namespace kalvero {

// The audit trail's two tables, the same in a unit database and in the access
// database: TBTRILHA holds one row per write, chained by hashes, and
// TBTRILHA_CABECA its one row with the chain's head (the last row's number
// and hash), which every save that adds to the trail takes in turn.
namespace TrailSchema {
const TableDefinition &trailTable();  // TBTRILHA
const TableDefinition &headTable();   // TBTRILHA_CABECA
// Both tables with their indexes, and the head's first row, in order.
QStringList createStatements();
// Whether a table of the trail itself (never trailed).
bool isTrailTable(const QString &table);
}  // namespace TrailSchema

}  // namespace kalvero
