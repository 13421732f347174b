/*
 * Defines three deadline tables as TableDefinitions built once on first use: a subject's deadline
 * in days, a protocol's expected answer and archive dates, and the holidays. tables() lists them
 * in that order, and createStatements() turns them into SQL with every create statement placed
 * before any constraint statement.
 */
#include "DeadlineSchema.h"

namespace kalvero::DeadlineSchema {

const TableDefinition &subjectDeadlineTable() {
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("TBASSUNTO_PRAZO"),
                          {
                              {"IDASSUNTO", "INTEGER", true, "Assunto", "000"},
                              {"DIAS", "INTEGER", true, "Prazo (dias)"},
                              // "1": working days; "0": calendar days
                              {"DIAS_UTEIS", "VARCHAR(1)", true, "Dias Úteis"},
                          },
                          {"IDASSUNTO"}};
        // Goes with its subject, so that a subject numbered again after a
        // deletion does not inherit a stale deadline.
        s.foreignKeys = {{"FK_TBASSUNTO_PRAZO", {"IDASSUNTO"}, "TBASSUNTO", {"IDASSUNTO"}, "CASCADE"}};
        return s;
    }();
    return t;
}

const TableDefinition &protocolDeadlineTable() {
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("TBPROTOCOLO_PRAZO"),
                          {
                              {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo"},
                              {"ANO", "VARCHAR(4)", true, "Ano"},
                              {"PREVISAO", "DATE", false, "Previsão de Resposta"},  // null: no deadline
                              {"ARQUIVAMENTO", "DATE", false, "Arquivamento"},
                              {"MOTIVO", "VARCHAR(200)", false, "Motivo da Alteração"},
                          },
                          {"IDPROTOCOLO", "ANO"}};
        // The key to TBPROTOCOLO pairs the columns in order, IDPROTOCOLO with IDPROTOCOLO and ANO
        // with ANO. Deleting a protocol deletes its deadline row.
        s.foreignKeys = {{"FK_TBPROTOCOLO_PRAZO", {"IDPROTOCOLO", "ANO"}, "TBPROTOCOLO", {"IDPROTOCOLO", "ANO"},
                          "CASCADE"}};
        s.indexes = {{"IX_TBPROTOCOLO_PRAZO_PREVISAO", {"PREVISAO"}, false}};
        return s;
    }();
    return t;
}

const TableDefinition &holidayTable() {
    static const TableDefinition t = [] {
        // No foreign key or index is given, so the holidays stand apart from every other table.
        TableDefinition s{QStringLiteral("TBFERIADO"),
                          {
                              {"IDFERIADO", "INTEGER", true, "Código", "000", "", 6},
                              {"DATA", "DATE", true, "Data", "", "", 12},
                              {"DESCRICAO", "VARCHAR(60)", true, "Descrição", "", "", 50},
                              // "S": every year on that day and month; "N": that date only
                              {"ANUAL", "VARCHAR(1)", true, "Todo Ano", "", "", 8},
                          },
                          {"IDFERIADO"}};
        return s;
    }();
    return t;
}

QVector<const TableDefinition *> tables() {
    return {&subjectDeadlineTable(), &protocolDeadlineTable(), &holidayTable()};
}

QStringList createStatements() {
    QStringList out;
    // All the creates come first, so each key and index is added only after every table of this
    // schema exists. A key to a template table still needs that table to be made already.
    for (const TableDefinition *t : tables())
        out << t->createStatement();
    for (const TableDefinition *t : tables())
        out << t->constraintStatements();
    return out;
}

}  // namespace kalvero::DeadlineSchema
