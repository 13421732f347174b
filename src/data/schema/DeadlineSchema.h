#pragma once

#include "TableDefinition.h"

namespace kalvero {

// The deadlines' tables, beside the template's (whose columns keep their
// meaning): a subject's expected time, each protocol's due date as it was set
// at entry (a later change of the subject does not move it) and the date it
// was archived, and the municipality's own holidays.
namespace DeadlineSchema {
const TableDefinition &subjectDeadlineTable();   // TBASSUNTO_PRAZO
const TableDefinition &protocolDeadlineTable();  // TBPROTOCOLO_PRAZO
const TableDefinition &holidayTable();           // TBFERIADO
QVector<const TableDefinition *> tables();
// The tables, then their keys to the template's tables and their indexes.
QStringList createStatements();
}  // namespace DeadlineSchema

}  // namespace kalvero
