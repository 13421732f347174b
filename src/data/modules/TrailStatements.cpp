/*
 * Holds the audit trail's SQL texts as plain strings; nothing runs here. Columns lists TBTRILHA's
 * twelve columns once, and addRow, rowsFrom, listing and ofRequester all reuse it, so addRow's
 * placeholders must stay one per column. The head row is always the one with IDCABECA = 1.
 */
#include "TrailStatements.h"

namespace kalvero::TrailStatements {

namespace {
const QString Columns = QStringLiteral(
    "IDTRILHA, DATAHORA, OPERADOR, ESTACAO, TABELA, CHAVE, ACAO, PROTOCOLO, SOLICITANTE, VALORES, HASH_ANTERIOR, HASH");
}

QString present() { return QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'TBTRILHA'"); }

// Setting IDTRILHA to itself changes no value, but the update still takes the row's write lock
// until the transaction ends.
QString takeHead() { return QStringLiteral("update TBTRILHA_CABECA set IDTRILHA = IDTRILHA where IDCABECA = 1"); }

QString readHead() { return QStringLiteral("select IDTRILHA, HASH from TBTRILHA_CABECA where IDCABECA = 1"); }

QString startHead() { return QStringLiteral("insert into TBTRILHA_CABECA (IDCABECA, IDTRILHA, HASH) values (1, ?, ?)"); }

QString lastRow() { return QStringLiteral("select first 1 IDTRILHA, HASH from TBTRILHA order by IDTRILHA desc"); }

QString addRow() {
    // Twelve placeholders, one for each name in Columns, bound in that order.
    return QStringLiteral("insert into TBTRILHA (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(Columns);
}

QString moveHead() { return QStringLiteral("update TBTRILHA_CABECA set IDTRILHA = ?, HASH = ? where IDCABECA = 1"); }

QString rowsFrom() { return QStringLiteral("select %1 from TBTRILHA where IDTRILHA > ? order by IDTRILHA").arg(Columns); }

QString listing(bool byOperator, bool byProtocol, bool byAction) {
    // The range is half-open: the first instant is included and the second is not.
    QString sql = QStringLiteral("select %1 from TBTRILHA where DATAHORA >= ? and DATAHORA < ?").arg(Columns);
    // Conditions are appended in a fixed order, so parameters follow it. For example,
    // listing(false, true, true) binds from, to, protocol, then action.
    if (byOperator)
        sql += QStringLiteral(" and OPERADOR = ?");
    if (byProtocol)
        sql += QStringLiteral(" and PROTOCOLO = ?");
    if (byAction)
        sql += QStringLiteral(" and ACAO = ?");
    return sql + QStringLiteral(" order by IDTRILHA desc");
}

QString ofRequester() {
    // A protocol's key is built here as its number, a slash and its year, and compared with
    // PROTOCOLO. The same requester code is bound to both placeholders.
    return QStringLiteral("select %1 from TBTRILHA where SOLICITANTE = ? or PROTOCOLO in "
                          "(select IDPROTOCOLO || '/' || ANO from TBPROTOCOLO where SOLICITANTE = ?) order by IDTRILHA")
        .arg(Columns);
}

}  // namespace kalvero::TrailStatements
