#pragma once

#include <QString>

namespace kalvero {

// The standing statements of the access database's tables, shared by the
// access data module and its register windows.

namespace OperatorStatements {  // OPERACAO
QString standing();    // the operator list, in code order
QString freeQuery();   // what the access module's free query holds by default
QString wholeTable();  // what a save's duplicate check looks through
}  // namespace OperatorStatements

namespace OperatorPasswordStatements {  // OPERACAO's password and failure columns
QString columnsPresent();  // OPERACAO's columns: name, 1 when NOT NULL
QString addColumn();       // "%1" is a column's name and type
QString plainMayBeEmpty(); // SENHA no longer required
QString loginRow();        // SENHA, SENHA_HASH, FALHAS, ULTIMA_FALHA of a user
QString storeHash();       // the hash in, the plain text out, the failures cleared
QString countFailure();    // one more failure, at the given time
QString clearFailures();
QString insertOperator();  // USUARIO, SENHA_HASH, ACESSO, NOME
}  // namespace OperatorPasswordStatements

namespace WorkUnitStatements {  // ACESSO
QString standing();    // the unit list, in code order
QString wholeTable();  // what a save's duplicate check looks through
}  // namespace WorkUnitStatements

}  // namespace kalvero
