/*
 * Builds the statements for two single-row settings tables: creating each one, checking that it
 * exists, and reading or writing its row. Every read and write targets the row with ID 1.
 */
#include "PublicPageStatements.h"

namespace kalvero::PublicPageStatements {

namespace {
// Counts the system relations whose name equals the given text exactly. The name is put into the
// text as a literal, so it must be the stored upper-case name.
QString relationExists(const char *table) {
    return QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'").arg(QLatin1String(table));
}
}  // namespace

QString createSecretTable() {
    return QStringLiteral("create table TBCONSULTA_CHAVE (ID integer not null primary key, SEGREDO varchar(64) not null)");
}
QString secretTableExists() { return relationExists("TBCONSULTA_CHAVE"); }
QString selectSecret() { return QStringLiteral("select SEGREDO from TBCONSULTA_CHAVE where ID = 1"); }
// ID is fixed at 1 and is the primary key, so a second insert fails while the row exists.
QString insertSecret() { return QStringLiteral("insert into TBCONSULTA_CHAVE (ID, SEGREDO) values (1, ?)"); }

QString createAddressTable() {
    return QStringLiteral(
        "create table TBCONSULTA_ENDERECO (ID integer not null primary key, ENDERECO varchar(200) not null)");
}
QString addressTableExists() { return relationExists("TBCONSULTA_ENDERECO"); }
QString selectAddress() { return QStringLiteral("select ENDERECO from TBCONSULTA_ENDERECO where ID = 1"); }
// The delete clears row 1, so that the insert of a new address does not collide with the old one.
QString deleteAddress() { return QStringLiteral("delete from TBCONSULTA_ENDERECO where ID = 1"); }
QString insertAddress() { return QStringLiteral("insert into TBCONSULTA_ENDERECO (ID, ENDERECO) values (1, ?)"); }

}  // namespace kalvero::PublicPageStatements
