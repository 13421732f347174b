#pragma once

#include "ChangeWriter.h"

namespace kalvero {

class Connection;
class RecordSet;

// Writes a record set's pending changes in a transaction of its own, on a
// connection that may go at any moment (RecordSet::applyUpdates without a
// transaction of the caller's).
//
// The changes the database accepts are written; the refused ones are dropped
// and the first refusal is thrown. When the connection is lost, the set
// attaches again, takes what reached the database as written and writes the
// rest once more; when the server cannot be reached, every change stays
// pending. A save whose commit was cut off is in doubt: it is never repeated
// blindly, the next one first looks for what it wrote.
class ReconnectingApply {
public:
    // The set is open, on a connection, with its record posted.
    explicit ReconnectingApply(RecordSet &set);

    void apply();
    // After a save whose commit was cut off: takes the pending changes that
    // the database holds, value for value, as written.
    void takeWritten();

private:
    // One transaction over every pending change. committing tells, when the
    // connection is lost, whether the commit had been sent.
    void write(bool &committing);
    void settleWritten();

    RecordSet &m_set;
    Connection &m_connection;
    const ChangeWriter m_writer;
};

}  // namespace kalvero
