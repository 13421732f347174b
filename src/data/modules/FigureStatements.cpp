#include "FigureStatements.h"

namespace kalvero::FigureStatements {

QString enteredByMonth() {
    return QStringLiteral(
        "select t.ANO_ENTRADA, t.MES_ENTRADA, count(*) as ENTRADOS, "
        "sum(case t.STATUS when '2' then 1 else 0 end) as ARQUIVADOS, "
        "sum(case t.STATUS when '1' then 1 else 0 end) as CANCELADOS, "
        "sum(case t.STATUS when '0' then 1 else 0 end) as ABERTOS "
        "from (select extract(year from p.DATADEENTRADA) as ANO_ENTRADA, "
        "extract(month from p.DATADEENTRADA) as MES_ENTRADA, p.STATUS "
        "from TBPROTOCOLO p where p.DATADEENTRADA >= ? and p.DATADEENTRADA < ?) t "
        "group by t.ANO_ENTRADA, t.MES_ENTRADA");
}

namespace {

// The archived protocols of the period with their days to archiving; a day
// kept before the entry (a date typed wrong) counts as not known.
const char *const ArchivedWithDays =
    "select extract(year from p.DATADEENTRADA) as ANO_ENTRADA, extract(month from p.DATADEENTRADA) as MES_ENTRADA, "
    "p.ASSUNTO, case when z.ARQUIVAMENTO >= p.DATADEENTRADA then z.ARQUIVAMENTO - p.DATADEENTRADA end as DIAS "
    "from TBPROTOCOLO p "
    "left join TBPROTOCOLO_PRAZO z on z.IDPROTOCOLO = p.IDPROTOCOLO and z.ANO = p.ANO "
    "where p.STATUS = '2' and p.DATADEENTRADA >= ? and p.DATADEENTRADA < ?";

}  // namespace

QString archiveDaysByMonth() {
    return QStringLiteral("select t.ANO_ENTRADA, t.MES_ENTRADA, t.DIAS, count(*) as QTD from (%1) t "
                          "group by t.ANO_ENTRADA, t.MES_ENTRADA, t.DIAS")
        .arg(QLatin1String(ArchivedWithDays));
}

QString archiveDaysBySubject() {
    // Grouped before the descriptions join: the sort then carries no text.
    return QStringLiteral("select g.ASSUNTO, a.DESCRICAO, g.DIAS, g.QTD from "
                          "(select t.ASSUNTO, t.DIAS, count(*) as QTD from (%1) t group by t.ASSUNTO, t.DIAS) g "
                          "left join TBASSUNTO a on a.IDASSUNTO = g.ASSUNTO")
        .arg(QLatin1String(ArchivedWithDays));
}

QString sectorStays() {
    // The next delivery is looked for among all of the protocol's
    // deliveries, also those after the period; only the stays begun in it
    // are counted. Deliveries of one day follow their hour, then their
    // number. The archiving day is read only for the last stay of an
    // archived protocol, and the names join the grouped rows.
    return QStringLiteral(
        "select g.SETOR, s.NOME, g.DIAS, g.QTD from ("
        "select e.SETOR, e.DIAS, count(*) as QTD from ("
        " select d.SETOR, case"
        "  when d.PROXIMA is not null then d.PROXIMA - d.DATA"
        "  when d.STATUS = '2' then (select z.ARQUIVAMENTO from TBPROTOCOLO_PRAZO z"
        "   where z.IDPROTOCOLO = d.IDPROTOCOLO and z.ANO = d.ANO) - d.DATA"
        "  when d.STATUS = '0' then cast(? as date) - d.DATA"
        " end as DIAS"
        " from (select m.IDPROTOCOLO, m.ANO, m.SETOR, m.DATA, p.STATUS,"
        "  lead(m.DATA) over (partition by m.IDPROTOCOLO, m.ANO order by m.DATA, m.HORA, m.IDMOVIMENTACAO) as PROXIMA"
        "  from TBPROTOCOLO p"
        "  join TBMOVIMENTACAO m on m.IDPROTOCOLO = p.IDPROTOCOLO and m.ANO = p.ANO and m.SITUACAO = '0'"
        "  where p.DATADEENTRADA >= ? and p.DATADEENTRADA < ?) d"
        " where d.DATA < ?) e "
        "group by e.SETOR, e.DIAS) g "
        "join TBSETOR s on s.IDSETOR = g.SETOR");
}

}  // namespace kalvero::FigureStatements
