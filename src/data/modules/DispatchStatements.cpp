/*
 * Returns SQL text for batches of deliveries (TBREMESSA), their items, the receipts of movements,
 * and where a protocol is now. NoLaterDelivery is spliced with arg into both latestDeliveryOf and
 * pending, so the two agree on which movement is a protocol's current one.
 */
#include "DispatchStatements.h"

namespace kalvero::DispatchStatements {

namespace {

// Each protocol's latest delivery, in the order "where is it now" reads it.
const QLatin1String NoLaterDelivery(
    "not exists (select 1 from TBMOVIMENTACAO l where l.IDPROTOCOLO = m.IDPROTOCOLO and l.ANO = m.ANO "
    "and l.SITUACAO = '0' and (l.DATA > m.DATA or (l.DATA = m.DATA and (l.HORA > m.HORA or "
    "(l.HORA = m.HORA and l.IDMOVIMENTACAO > m.IDMOVIMENTACAO)))))");

}  // namespace

// "1 = 0" matches no row, so the result is empty but carries the table's columns. The table name
// goes into the text as given.
QString noRowOf(const QString &table) { return QStringLiteral("select * from %1 where 1 = 0").arg(table); }

// Descending, so the first row read holds the year's highest IDREMESSA. A year with no rows gives
// no row.
QString highestNumberOfYear() {
    return QStringLiteral("select IDREMESSA from TBREMESSA where ANO = ? order by IDREMESSA desc");
}

// The left joins keep the protocol when its requester, subject or folder row is missing; those
// columns then come back null. A protocol linked in several TBPROTOCOLO_EM_REMESSA rows gives one
// row per link.
QString folder() {
    return QStringLiteral(
        "select p.STATUS, s.NOME as SOLICITANTE, a.DESCRICAO as ASSUNTO, r.IDREMESSA, r.ANO_REMESSA "
        "from TBPROTOCOLO p "
        "left join TBSOLICITANTE s on s.IDSOLICITANTE = p.SOLICITANTE "
        "left join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO "
        "left join TBPROTOCOLO_EM_REMESSA r on r.IDPROTOCOLO = p.IDPROTOCOLO and r.ANO = p.ANO "
        "where p.IDPROTOCOLO = ? and p.ANO = ?");
}

// The same lookup by IDPROTOCOLO and ANO, without the requester and subject names.
QString folderInSave() {
    return QStringLiteral(
        "select p.STATUS, r.IDREMESSA, r.ANO_REMESSA from TBPROTOCOLO p "
        "left join TBPROTOCOLO_EM_REMESSA r on r.IDPROTOCOLO = p.IDPROTOCOLO and r.ANO = p.ANO "
        "where p.IDPROTOCOLO = ? and p.ANO = ?");
}

// The inner join on TBSETOR drops a batch whose sector row is missing. The responsible person's
// name is a left join, so it is null when absent.
QString dispatch() {
    return QStringLiteral(
        "select d.*, st.NOME as SETORNOME, rp.NOME as RESPONSAVELNOME from TBREMESSA d "
        "join TBSETOR st on st.IDSETOR = d.SETOR "
        "left join TBRESPONSAVEISPORSETOR rp on rp.IDRESPONSAVEL = d.RESPONSAVEL "
        "where d.IDREMESSA = ? and d.ANO = ?");
}

// Items come in ORDEM order. Each carries the receipt of its own movement, if there is one;
// otherwise the receipt columns are null.
QString itemsOf() {
    return QStringLiteral(
        "select i.IDPROTOCOLO, i.ANO, i.IDMOVIMENTACAO, i.ORDEM, s.NOME as SOLICITANTE, a.DESCRICAO as ASSUNTO, "
        "r.SITUACAO as SITUACAO_RECEBIMENTO, r.DATA as DATA_RECEBIMENTO, r.HORA as HORA_RECEBIMENTO, "
        "r.NOMEOPERADOR as OPERADOR_RECEBIMENTO, r.OBSERVACAO as OBSERVACAO_RECEBIMENTO "
        "from TBREMESSA_ITEM i "
        "join TBPROTOCOLO p on p.IDPROTOCOLO = i.IDPROTOCOLO and p.ANO = i.ANO "
        "left join TBSOLICITANTE s on s.IDSOLICITANTE = p.SOLICITANTE "
        "left join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO "
        "left join TBRECEBIMENTO r on r.IDPROTOCOLO = i.IDPROTOCOLO and r.ANO = i.ANO "
        "and r.IDMOVIMENTACAO = i.IDMOVIMENTACAO "
        "where i.IDREMESSA = ? and i.ANO_REMESSA = ? order by i.ORDEM");
}

// NoLaterDelivery keeps the SITUACAO '0' movement that no other such movement of the protocol
// follows by DATA, then HORA, then IDMOVIMENTACAO. For example, with two movements on the same day
// and hour numbered 3 and 5, only 5 passes. RECEBIMENTO_DESDE is the earliest TBRECEBIMENTO_INICIO
// date, the same on every row, and null when that table is empty.
QString latestDeliveryOf() {
    return QStringLiteral(
               "select m.IDMOVIMENTACAO, m.SETOR, st.NOME as SETORNOME, m.DATA, m.HORA, m.SDATAMOV, "
               "r.SITUACAO as SITUACAO_RECEBIMENTO, r.DATA as DATA_RECEBIMENTO, r.NOMEOPERADOR as OPERADOR_RECEBIMENTO, "
               "i.IDREMESSA, i.ANO_REMESSA, "
               "(select min(DATA) from TBRECEBIMENTO_INICIO) as RECEBIMENTO_DESDE "
               "from TBMOVIMENTACAO m join TBSETOR st on st.IDSETOR = m.SETOR "
               "left join TBRECEBIMENTO r on r.IDPROTOCOLO = m.IDPROTOCOLO and r.ANO = m.ANO "
               "and r.IDMOVIMENTACAO = m.IDMOVIMENTACAO "
               "left join TBREMESSA_ITEM i on i.IDPROTOCOLO = m.IDPROTOCOLO and i.ANO = m.ANO "
               "and i.IDMOVIMENTACAO = m.IDMOVIMENTACAO "
               "where m.IDPROTOCOLO = ? and m.ANO = ? and m.SITUACAO = '0' and %1")
        .arg(NoLaterDelivery);
}

// Covers every movement of the protocol, whatever its SITUACAO. RECEBIMENTO_MANTIDO is 1 when
// SDATAMOV is on or after the earliest TBRECEBIMENTO_INICIO date. When that table is empty the
// minimum is null, the comparison is not true, and the value is 0.
QString receiptsOf() {
    return QStringLiteral(
        "select m.IDMOVIMENTACAO, r.SITUACAO as SITUACAO_RECEBIMENTO, r.DATA as DATA_RECEBIMENTO, "
        "r.HORA as HORA_RECEBIMENTO, r.NOMEOPERADOR as OPERADOR_RECEBIMENTO, r.OBSERVACAO as OBSERVACAO_RECEBIMENTO, "
        "i.IDREMESSA, i.ANO_REMESSA, "
        "case when m.SDATAMOV >= (select min(DATA) from TBRECEBIMENTO_INICIO) then 1 else 0 end "
        "as RECEBIMENTO_MANTIDO "
        "from TBMOVIMENTACAO m "
        "left join TBRECEBIMENTO r on r.IDPROTOCOLO = m.IDPROTOCOLO and r.ANO = m.ANO "
        "and r.IDMOVIMENTACAO = m.IDMOVIMENTACAO "
        "left join TBREMESSA_ITEM i on i.IDPROTOCOLO = m.IDPROTOCOLO and i.ANO = m.ANO "
        "and i.IDMOVIMENTACAO = m.IDMOVIMENTACAO "
        "where m.IDPROTOCOLO = ? and m.ANO = ?");
}

// The sector is bound twice. A first value of 0 lists every sector; otherwise the second must be
// the sector wanted, and the cast gives the first parameter a type. Rows are current movements
// with no receipt, from the receipt start on. An empty TBRECEBIMENTO_INICIO makes the >= test fail
// for every row.
QString pending() {
    return QStringLiteral(
               "select m.IDPROTOCOLO, m.ANO, m.IDMOVIMENTACAO, m.SETOR, st.NOME as SETORNOME, m.DATA, m.HORA, "
               "i.IDREMESSA, i.ANO_REMESSA, s.NOME as SOLICITANTE, a.DESCRICAO as ASSUNTO "
               "from TBMOVIMENTACAO m "
               "join TBSETOR st on st.IDSETOR = m.SETOR "
               "join TBPROTOCOLO p on p.IDPROTOCOLO = m.IDPROTOCOLO and p.ANO = m.ANO "
               "left join TBSOLICITANTE s on s.IDSOLICITANTE = p.SOLICITANTE "
               "left join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO "
               "left join TBREMESSA_ITEM i on i.IDPROTOCOLO = m.IDPROTOCOLO and i.ANO = m.ANO "
               "and i.IDMOVIMENTACAO = m.IDMOVIMENTACAO "
               "where m.SITUACAO = '0' and (cast(? as integer) = 0 or m.SETOR = ?) "
               "and m.SDATAMOV >= (select min(DATA) from TBRECEBIMENTO_INICIO) "
               "and not exists (select 1 from TBRECEBIMENTO r where r.IDPROTOCOLO = m.IDPROTOCOLO "
               "and r.ANO = m.ANO and r.IDMOVIMENTACAO = m.IDMOVIMENTACAO) and %1 "
               "order by m.DATA, m.HORA, m.ANO, m.IDPROTOCOLO")
        .arg(NoLaterDelivery);
}

// Parameters are IDPROTOCOLO, ANO and IDMOVIMENTACAO. The folder link is deleted only when its
// batch holds an item for this protocol with that movement; otherwise nothing is deleted.
QString releaseFolder() {
    return QStringLiteral(
        "delete from TBPROTOCOLO_EM_REMESSA e where e.IDPROTOCOLO = ? and e.ANO = ? and exists "
        "(select 1 from TBREMESSA_ITEM i where i.IDREMESSA = e.IDREMESSA and i.ANO_REMESSA = e.ANO_REMESSA "
        "and i.IDPROTOCOLO = e.IDPROTOCOLO and i.ANO = e.ANO and i.IDMOVIMENTACAO = ?)");
}

}  // namespace kalvero::DispatchStatements
