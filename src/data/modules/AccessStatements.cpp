/*
 * Returns fixed SQL text for the access database's OPERACAO and ACESSO tables. Callers bind each
 * "?" in the order it appears, and fill "%1" with arg before the text is run.
 */
#include "AccessStatements.h"

namespace kalvero {

namespace OperatorStatements {
QString standing() { return QStringLiteral("select * from OPERACAO order by usuario"); }
QString freeQuery() { return QStringLiteral("select * from operacao"); }
QString wholeTable() { return QStringLiteral("SELECT * FROM operacao"); }
}  // namespace OperatorStatements

namespace OperatorPasswordStatements {
// RDB$FIELD_NAME is padded, so it is trimmed. A null RDB$NULL_FLAG reads as 0, meaning the column
// allows null.
QString columnsPresent() {
    return QStringLiteral("select trim(RDB$FIELD_NAME), coalesce(RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS "
                          "where RDB$RELATION_NAME = 'OPERACAO'");
}
// For example, arg("FALHAS integer") gives "alter table OPERACAO add FALHAS integer".
QString addColumn() { return QStringLiteral("alter table OPERACAO add %1"); }
QString plainMayBeEmpty() { return QStringLiteral("alter table OPERACAO alter SENHA drop not null"); }
QString loginRow() {
    return QStringLiteral("select SENHA, SENHA_HASH, FALHAS, ULTIMA_FALHA from OPERACAO where USUARIO = ?");
}
QString storeHash() {
    return QStringLiteral(
        "update OPERACAO set SENHA_HASH = ?, SENHA = null, FALHAS = 0, ULTIMA_FALHA = null where USUARIO = ?");
}
// coalesce matters because null plus 1 stays null. With it, a row whose FALHAS is null stores 1 on
// its first failure.
QString countFailure() {
    return QStringLiteral("update OPERACAO set FALHAS = coalesce(FALHAS, 0) + 1, ULTIMA_FALHA = ? where USUARIO = ?");
}
// Rows with FALHAS 0 are left untouched, and so are rows with FALHAS null, since null <> 0 is not
// true. A user with no failures writes nothing.
QString clearFailures() {
    return QStringLiteral("update OPERACAO set FALHAS = 0, ULTIMA_FALHA = null where USUARIO = ? and FALHAS <> 0");
}
QString insertOperator() {
    return QStringLiteral("insert into OPERACAO (USUARIO, SENHA_HASH, ACESSO, NOME) values (?, ?, ?, ?)");
}
}  // namespace OperatorPasswordStatements

namespace WorkUnitStatements {
QString standing() { return QStringLiteral("select * from ACESSO order by codigo"); }
QString wholeTable() { return QStringLiteral("SELECT * FROM acesso"); }
}  // namespace WorkUnitStatements

}  // namespace kalvero
