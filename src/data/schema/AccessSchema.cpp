/*
 * Declares the operators' table OPERACAO and the units' table ACESSO, each built once on first
 * use. They are gathered with the trail's two tables into one catalogue that looks tables up by
 * name, and createTables() makes only the two tables of this file.
 */
#include "AccessSchema.h"
#include "TrailSchema.h"

#include "../firebird/Connection.h"

namespace kalvero::AccessSchema {

const TableDefinition &operatorTable() {
    static const TableDefinition t{QStringLiteral("OPERACAO"),
                             {
                                 {"USUARIO", "VARCHAR(4)", true, "Usuário"},
                                 {"SENHA", "VARCHAR(5)", false, "Senha", "", "", 0, true},
                                 {"ACESSO", "INTEGER", true, "Nível de Acesso", "", "", 11},
                                 {"NOME", "VARCHAR(80)", true, "Nome", "", "", 51},
                                 // The password's hash; SENHA keeps a password typed
                                 // before hashes only until its next login.
                                 {"SENHA_HASH", "VARCHAR(128)", false, "Senha", "", "", 0, true},
                                 // Failed logins in a row, and when the last one was.
                                 {"FALHAS", "INTEGER", false, "Falhas", "", "", 0, true},
                                 {"ULTIMA_FALHA", "TIMESTAMP", false, "Última Falha", "", "", 0, true},
                             },
                             {"USUARIO"}};
    return t;
}

const TableDefinition &unitTable() {
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("ACESSO"),
                    {
                        {"CODIGO", "VARCHAR(2)", true, "Código"},
                        {"PREFEITURA", "VARCHAR(60)", true, "Unidade de Trabalho"},
                        {"CAMINHO", "VARCHAR(40)", true, "Caminho"},
                        {"MUNICIPIO", "VARCHAR(30)", true, "Munícipio"},
                    },
                    {"CODIGO"}};
        return s;
    }();
    return t;
}

const ColumnCatalogue &catalogue() {
    // The catalogue is built on the first call, after each table it holds. The trail's tables are
    // in it for lookups even though createTables() does not create them.
    static const ColumnCatalogue catalogue(
        {&operatorTable(), &unitTable(), &TrailSchema::trailTable(), &TrailSchema::headTable()});
    return catalogue;
}

const TableDefinition *table(const QString &name) { return catalogue().table(name); }

// Only the create-table statements run here, and no constraint statements are issued for these two
// tables.
void createTables(Connection &connection) {
    connection.execute(operatorTable().createStatement());
    connection.execute(unitTable().createStatement());
}

}  // namespace kalvero::AccessSchema
