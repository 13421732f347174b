/*
 * Defines the audit trail's two tables once, on first use, and the statements that make them. The
 * trail table has three indexes and no foreign keys, followed by the head table and the head's
 * single starting row.
 */
#include "TrailSchema.h"

namespace kalvero::TrailSchema {

const TableDefinition &trailTable() {
    // Built inside a lambda because the indexes are assigned after aggregate initialisation. The
    // static builds it only once per process.
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("TBTRILHA"),
                          {
                              {"IDTRILHA", "BIGINT", true, "Registro", "", "", 8},
                              {"DATAHORA", "TIMESTAMP", true, "Data e Hora", "", "", 19},
                              {"OPERADOR", "VARCHAR(40)", false, "Operador", "", "", 8},
                              {"ESTACAO", "VARCHAR(80)", false, "Estação", "", "", 16},
                              {"TABELA", "VARCHAR(31)", true, "Tabela", "", "", 16},
                              {"CHAVE", "VARCHAR(200)", false, "Chave", "", "", 24},
                              {"ACAO", "VARCHAR(20)", true, "Ação", "", "", 13},
                              {"PROTOCOLO", "VARCHAR(10)", false, "Protocolo", "", "", 10},
                              {"SOLICITANTE", "INTEGER", false, "Solicitante", "", "", 0, true},
                              {"VALORES", "VARCHAR(4000)", false, "Valores", "", "", 60},
                              {"HASH_ANTERIOR", "CHAR(64)", true, "Hash Anterior", "", "", 0, true},
                              {"HASH", "CHAR(64)", true, "Hash", "", "", 0, true},
                          },
                          {"IDTRILHA"}};
        s.indexes = {{"IX_TBTRILHA_DATAHORA", {"DATAHORA"}, false},
                     {"IX_TBTRILHA_PROTOCOLO", {"PROTOCOLO"}, false},
                     {"IX_TBTRILHA_SOLICITANTE", {"SOLICITANTE"}, false}};
        return s;
    }();
    return t;
}

const TableDefinition &headTable() {
    static const TableDefinition t{QStringLiteral("TBTRILHA_CABECA"),
                                   {
                                       {"IDCABECA", "INTEGER", true},
                                       {"IDTRILHA", "BIGINT", true},
                                       {"HASH", "CHAR(64)", true},
                                   },
                                   {"IDCABECA"}};
    return t;
}

QStringList createStatements() {
    // The order matters: the indexes need TBTRILHA to exist, and the seed row needs
    // TBTRILHA_CABECA.
    QStringList out{trailTable().createStatement()};
    out << trailTable().constraintStatements();
    out << headTable().createStatement();
    // The head starts with IDCABECA 1, trail number 0 and a hash of 64 '0' characters, which fills
    // the CHAR(64) column exactly.
    out << QStringLiteral("insert into TBTRILHA_CABECA (IDCABECA, IDTRILHA, HASH) values (1, 0, '%1')")
               .arg(QString(64, QLatin1Char('0')));
    return out;
}

bool isTrailTable(const QString &table) {
    // Compares ignoring case, so a lower-case "tbtrilha" also counts as a trail table.
    return table.compare(trailTable().name, Qt::CaseInsensitive) == 0 ||
           table.compare(headTable().name, Qt::CaseInsensitive) == 0;
}

}  // namespace kalvero::TrailSchema
