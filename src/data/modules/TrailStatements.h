#pragma once

#include <QString>

namespace kalvero {

// The audit trail's statements, the same in a unit database and in the access
// database (TBTRILHA, TBTRILHA_CABECA).
namespace TrailStatements {
QString present();    // 1 when TBTRILHA exists
QString takeHead();   // locks the head's row until the commit
QString readHead();   // IDTRILHA, HASH of the head
QString startHead();  // the head made again from the last row: IDTRILHA, HASH
QString lastRow();    // IDTRILHA, HASH of the highest row
QString addRow();     // every column of TBTRILHA, in order
QString moveHead();   // IDTRILHA, HASH
QString rowsFrom();   // every column, IDTRILHA > ?, in order
// The trail's rows for the screen, newest first, between two instants (the
// second excluded), narrowed by the filters asked for in this order:
// operator, protocol, action.
QString listing(bool byOperator, bool byProtocol, bool byAction);
// The rows that name a requester: theirs, and those of their protocols.
QString ofRequester();  // IDSOLICITANTE twice
}  // namespace TrailStatements

}  // namespace kalvero
