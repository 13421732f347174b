/*
 * Returns fixed SQL text for the deadline and holiday tables. Parameters are bound by position, in
 * the order their "?" appear.
 */
#include "DeadlineStatements.h"

namespace kalvero::DeadlineStatements {

QString ofSubject() { return QStringLiteral("select * from TBASSUNTO_PRAZO where IDASSUNTO = ?"); }

QString ofProtocol() { return QStringLiteral("select * from TBPROTOCOLO_PRAZO where IDPROTOCOLO = ? and ANO = ?"); }

QString holidays() { return QStringLiteral("select * from TBFERIADO order by DATA, IDFERIADO"); }

QString holidaysByCode() { return QStringLiteral("select * from TBFERIADO order by IDFERIADO"); }

// The description is upper-cased before like is applied, so a pattern with lower-case letters
// never matches them.
QString holidaysContaining() {
    return QStringLiteral("select * from TBFERIADO where upper(DESCRICAO) like ? order by DATA, IDFERIADO");
}

QString holidaysWholeTable() { return QStringLiteral("select * from TBFERIADO"); }

// Ordered descending, so the first row read holds the highest IDFERIADO. An empty table gives no
// row.
QString highestHoliday() { return QStringLiteral("select IDFERIADO from TBFERIADO order by IDFERIADO desc"); }

// The first parameter is a strict bound and the second an inclusive one. With the 10th and the
// 12th, a protocol due the 9th counts in both sums, one due the 10th only in ATE_O_DIA, and one
// due the 13th in neither. With no matching rows, both sums are null.
QString activeDueCounts() {
    return QStringLiteral(
        "select sum(case when z.PREVISAO < ? then 1 else 0 end) as ATRASADOS, "
        "sum(case when z.PREVISAO <= ? then 1 else 0 end) as ATE_O_DIA "
        "from TBPROTOCOLO_PRAZO z "
        "join TBPROTOCOLO p on p.IDPROTOCOLO = z.IDPROTOCOLO and p.ANO = z.ANO "
        "where p.STATUS = '0' and z.PREVISAO is not null");
}

// SETOR comes from the highest-numbered movement with SITUACAO '0', or is null when there is none.
// The inner joins drop a protocol whose requester or subject row is missing.
QString activeDueUpTo() {
    return QStringLiteral(
        "select p.IDPROTOCOLO, p.ANO, s.NOME as SOLICITANTE, a.DESCRICAO as ASSUNTO, z.PREVISAO, "
        "(select first 1 t.NOME from TBMOVIMENTACAO m join TBSETOR t on t.IDSETOR = m.SETOR "
        " where m.IDPROTOCOLO = p.IDPROTOCOLO and m.ANO = p.ANO and m.SITUACAO = '0' "
        " order by m.IDMOVIMENTACAO desc) as SETOR "
        "from TBPROTOCOLO_PRAZO z "
        "join TBPROTOCOLO p on p.IDPROTOCOLO = z.IDPROTOCOLO and p.ANO = z.ANO "
        "join TBSOLICITANTE s on s.IDSOLICITANTE = p.SOLICITANTE "
        "join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO "
        "where p.STATUS = '0' and z.PREVISAO <= ? "
        "order by z.PREVISAO, p.ANO, p.IDPROTOCOLO");
}

}  // namespace kalvero::DeadlineStatements
