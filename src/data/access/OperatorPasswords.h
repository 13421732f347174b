#pragma once

#include <QString>

namespace kalvero {

class Connection;
class RecordSet;

// The operators' passwords in the access database: kept as salted hashes,
// checked at the login, and a user's failed logins in a row counted so that
// after five of them each further attempt must wait, longer each time. The
// count lives in the access database, so it holds across workstations and
// restarts.
//
// An access database from before the hashes keeps working: a password still
// in the plain column is checked as it is, and at that operator's first
// successful login it is turned into its hash and the plain column emptied.
class OperatorPasswords {
public:
    static constexpr int FailuresBeforeWait = 5;

    struct Outcome {
        bool accepted = false;
        int waitSeconds = 0;  // > 0: not checked, the user must wait this long
    };

    explicit OperatorPasswords(Connection &access) : m_access(access) {}

    // Adds the hash and failure columns to an access database that lacks
    // them; true when it added any.
    bool ensureColumns();
    // The login's check of a user code and a password, exact in letter case.
    Outcome check(const QString &user, const QString &password);
    // A new operator with the password's hash, as the install makes the first.
    void addOperator(const QString &user, const QString &password, int level, const QString &name);

    // How long the attempt after this many failures in a row waits: nothing
    // before the fifth, then 30 s doubling up to 15 min.
    static int waitAfter(int failures);
    // What the login says while a user must wait.
    static QString waitMessage(int seconds);

    // The operator registry's row before it is written: a password typed into
    // SENHA goes into SENHA_HASH as its hash, SENHA is left empty and the
    // failures are cleared. Gives the typed password back, empty when none
    // was typed (the row keeps its hash).
    static QString hashTyped(RecordSet &operators);

private:
    Connection &m_access;
};

}  // namespace kalvero
