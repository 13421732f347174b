/*
 * Defines the dispatch tables as TableDefinitions built once on first use: a dispatch keyed by
 * number and year, its items, the receipt of each movement, the folders still travelling, and the
 * one-column start date. Foreign keys tie the items, receipts and travelling folders to their
 * dispatch or movement with cascading deletes. The dispatch's own keys to sector and responsible
 * name no delete rule. ReceiptSituation::text() turns a receipt's stored fields into the line
 * shown for it.
 */
#include "DispatchSchema.h"

#include "../DateText.h"

namespace kalvero::DispatchSchema {

const TableDefinition &dispatchTable() {
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("TBREMESSA"),
                          {
                              {"IDREMESSA", "INTEGER", true, "Remessa", "000"},
                              {"ANO", "VARCHAR(4)", true, "Ano"},
                              {"SETOR", "INTEGER", true, "Setor", "000"},
                              {"RESPONSAVEL", "INTEGER", false, "Responsável"},
                              {"DATA", "DATE", true, "Data"},
                              {"HORA", "TIME", true, "Hora"},
                              {"SOPERADOR", "VARCHAR(4)", true, "Operador"},
                              {"NOMEOPERADOR", "VARCHAR(80)", true, "Remetido por"},
                              {"OBSERVACAO", "VARCHAR(500)", false, "Observação"},
                          },
                          {"IDREMESSA", "ANO"}};
        s.foreignKeys = {{"FK_TBREMESSA_SETOR", {"SETOR"}, "TBSETOR", {"IDSETOR"}},
                         {"FK_TBREMESSA_RESPONSAVEL", {"RESPONSAVEL"}, "TBRESPONSAVEISPORSETOR", {"IDRESPONSAVEL"}}};
        // The next number of a year reads one entry of this index, backwards.
        s.indexes = {{"IX_TBREMESSA_ANO_ID_DESC", {"ANO", "IDREMESSA"}, true}};
        return s;
    }();
    return t;
}

const TableDefinition &itemTable() {
    static const TableDefinition t = [] {
        // The key is the dispatch with the folder, not the movement, so a folder is listed at most
        // once per dispatch. ANO_REMESSA holds the dispatch's year and ANO the folder's, each in
        // its own column.
        TableDefinition s{QStringLiteral("TBREMESSA_ITEM"),
                          {
                              {"IDREMESSA", "INTEGER", true, "Remessa"},
                              {"ANO_REMESSA", "VARCHAR(4)", true, "Ano da Remessa"},
                              {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo"},
                              {"ANO", "VARCHAR(4)", true, "Ano"},
                              {"IDMOVIMENTACAO", "INTEGER", true, "Movimentação"},
                              {"ORDEM", "INTEGER", true, "Ordem"},  // as scanned, from 1
                          },
                          {"IDREMESSA", "ANO_REMESSA", "IDPROTOCOLO", "ANO"}};
        // Deleting a dispatch deletes its items, and deleting a movement deletes the item that
        // wrote it.
        s.foreignKeys = {
            {"FK_TBREMESSA_ITEM_REMESSA", {"IDREMESSA", "ANO_REMESSA"}, "TBREMESSA", {"IDREMESSA", "ANO"}, "CASCADE"},
            {"FK_TBREMESSA_ITEM_MOV", {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}, "TBMOVIMENTACAO",
             {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}, "CASCADE"}};
        return s;
    }();
    return t;
}

const TableDefinition &receiptTable() {
    static const TableDefinition t = [] {
        TableDefinition s{QStringLiteral("TBRECEBIMENTO"),
                          {
                              {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo"},
                              {"ANO", "VARCHAR(4)", true, "Ano"},
                              {"IDMOVIMENTACAO", "INTEGER", true, "Movimentação"},
                              {"SITUACAO", "VARCHAR(1)", true, "Situação"},
                              {"DATA", "DATE", true, "Data"},
                              {"HORA", "TIME", true, "Hora"},
                              {"SOPERADOR", "VARCHAR(4)", true, "Operador"},
                              // as it was when the operator confirmed, as a signature is
                              {"NOMEOPERADOR", "VARCHAR(80)", true, "Recebido por"},
                              {"OBSERVACAO", "VARCHAR(200)", false, "Observação"},
                          },
                          // One receipt per delivery: the second desk to confirm it is told.
                          {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}};
        // A receipt is deleted along with its movement.
        s.foreignKeys = {{"FK_TBRECEBIMENTO_MOV", {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}, "TBMOVIMENTACAO",
                          {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}, "CASCADE"}};
        return s;
    }();
    return t;
}

const TableDefinition &travellingTable() {
    static const TableDefinition t = [] {
        // The table is keyed by folder alone. Deleting the dispatch deletes its rows, so the
        // folders it held are no longer marked as travelling.
        TableDefinition s{QStringLiteral("TBPROTOCOLO_EM_REMESSA"),
                          {
                              {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo"},
                              {"ANO", "VARCHAR(4)", true, "Ano"},
                              {"IDREMESSA", "INTEGER", true, "Remessa"},
                              {"ANO_REMESSA", "VARCHAR(4)", true, "Ano da Remessa"},
                          },
                          {"IDPROTOCOLO", "ANO"}};
        s.foreignKeys = {{"FK_TBPROTOCOLO_EM_REMESSA", {"IDREMESSA", "ANO_REMESSA"}, "TBREMESSA",
                          {"IDREMESSA", "ANO"}, "CASCADE"}};
        return s;
    }();
    return t;
}

const TableDefinition &receiptsSinceTable() {
    // The table has one DATE column and an empty key list, and startStatement() fills it with one
    // bound value.
    static const TableDefinition t{QStringLiteral("TBRECEBIMENTO_INICIO"), {{"DATA", "DATE", true, "Desde"}}, {}};
    return t;
}

QVector<const TableDefinition *> tables() {
    return {&dispatchTable(), &itemTable(), &receiptTable(), &travellingTable(), &receiptsSinceTable()};
}

QString startStatement() { return QStringLiteral("insert into TBRECEBIMENTO_INICIO (DATA) values (?)"); }

}  // namespace kalvero::DispatchSchema

namespace kalvero::ReceiptSituation {

// Only the two known codes give text; any other code, the empty one included, gives an empty
// string. For Missing only the remark counts, e.g. "N" with remark "PASTA NÃO VEIO" gives "não
// recebido (PASTA NÃO VEIO)". For Received only the name and the date count, the date formatted by
// DateText::fromDate.
QString text(const QString &situation, const QDate &on, const QString &by, const QString &remark) {
    if (situation == Missing)
        return remark.isEmpty() ? QStringLiteral("não recebido") : QStringLiteral("não recebido (%1)").arg(remark);
    if (situation == Received)
        return QStringLiteral("recebido por %1 em %2").arg(by, DateText::fromDate(on));
    return {};
}

}  // namespace kalvero::ReceiptSituation
