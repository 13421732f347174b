/*
 * Builds the text of the unit tables' statements; nothing here runs them. Most are fixed strings.
 * containing and the SearchTables helpers build searches, and firstRowOnly rewrites a key query so
 * it reads only one row. ConsultationStatements and ProtocolListStatements are built in pieces
 * that the caller joins: a select, then conditions that each begin with a space, then an order.
 * PrintStatements gives complete statements keyed by the protocol's number and year.
 */
#include "UnitStatements.h"

#include "../records/LikePattern.h"
#include "../schema/SearchTables.h"

namespace kalvero {

namespace {

// "select * from <table> where <column like ?> order by <order>", searching
// at most maxTyped typed characters; the trailing text is kept as given.
QString containing(const char *table, const char *column, int maxTyped, const char *orderBy) {
    // For example, containing("TBSOLICITANTE", "CPF", 11, "NOME") gives "select * from
    // TBSOLICITANTE where " + the CPF pattern condition + " order by NOME".
    return QStringLiteral("select * from %1 where %2 order by %3")
        .arg(QLatin1String(table), LikePattern::condition(QLatin1String(column), maxTyped), QLatin1String(orderBy));
}

}  // namespace

QString firstRowOnly(const QString &statement) {
    // left(7) of "select IDSETOR from ..." is "select ", and mid(7) is the rest.
    const QString keyword = statement.left(7);  // "select " in the statement's own case
    // Only the exact text "SELECT " gets uppercase; a mixed case such as "Select " gets "first 1
    // ".
    const bool upper = keyword == QLatin1String("SELECT ");
    Q_ASSERT(keyword.compare(QLatin1String("select "), Qt::CaseInsensitive) == 0);
    // For example, "SELECT * FROM T ORDER BY K DESC" becomes "SELECT FIRST 1 * FROM T ORDER BY K
    // DESC". Q_ASSERT checks only in debug builds.
    return keyword + (upper ? QStringLiteral("FIRST 1 ") : QStringLiteral("first 1 ")) + statement.mid(7);
}

namespace RequesterStatements {
QString standing() { return QStringLiteral("select * from TBSOLICITANTE"); }
QString orderedByName() { return QStringLiteral("select * from TBSOLICITANTE order by NOME"); }
QString orderedByCode() { return QStringLiteral("select * from TBSOLICITANTE order by IDSOLICITANTE"); }
QString wholeTable() { return QStringLiteral("SELECT * FROM TBSOLICITANTE"); }
// Descending order puts the highest code in the first row, the only row firstRowOnly keeps.
QString highestCode() { return QStringLiteral("select IDSOLICITANTE from TBSOLICITANTE order by IDSOLICITANTE  DESC"); }
QString nameContaining() { return SearchTables::containingStatement(SearchTables::of("TBSOLICITANTE"), QStringLiteral("NOME")); }
// Searches take at most the CPF's 11 digits and the CNPJ's 14 characters; both lists come back
// ordered by name.
QString cpfContaining() { return containing("TBSOLICITANTE", "CPF", 11, "NOME"); }
QString cnpjContaining() { return containing("TBSOLICITANTE", "CNPJ", 14, "NOME"); }
QString ofCode() { return QStringLiteral("select * from TBSOLICITANTE where IDSOLICITANTE = ?"); }
}  // namespace RequesterStatements

namespace SubjectStatements {
QString standing() { return QStringLiteral("select * from TBASSUNTO"); }
QString orderedByDescription() { return QStringLiteral("select * from TBASSUNTO order by DESCRICAO"); }
QString orderedByCode() { return QStringLiteral("select * from TBASSUNTO order by IDASSUNTO"); }
QString wholeTable() { return QStringLiteral("SELECT * FROM TBASSUNTO"); }
QString highestCode() { return QStringLiteral("select IDASSUNTO from TBASSUNTO order by IDASSUNTO DESC"); }
QString descriptionContaining() {
    return SearchTables::containingStatement(SearchTables::of("TBASSUNTO"), QStringLiteral("DESCRICAO"));
}
}  // namespace SubjectStatements

namespace SubjectDocumentStatements {
// Unquoted Firebird identifiers ignore case, so TBAssunto_Documentos is the same table as
// TBASSUNTO_DOCUMENTOS.
QString standing() { return QStringLiteral("select * from TBAssunto_Documentos"); }
QString ofSubject() {
    return QStringLiteral("select * from TBASSUNTO_DOCUMENTOS WHERE IDASSUNTO = ? order by IDASSUNTO_DOCUMENTO");
}
QString highestNumber() {
    return QStringLiteral("select IDASSUNTO_DOCUMENTO from TBASSUNTO_DOCUMENTOS ORDER BY IDASSUNTO_DOCUMENTO DESC");
}
QString highestNumberOfSubject() {
    // UnitNumbering binds the subject code to this placeholder as text.
    return QStringLiteral("select IDASSUNTO_DOCUMENTO from TBASSUNTO_DOCUMENTOS where IDASSUNTO = ? "
                          "ORDER BY IDASSUNTO_DOCUMENTO DESC");
}
}  // namespace SubjectDocumentStatements

namespace SectorStatements {
QString standing() { return QStringLiteral("select * from TBSETOR"); }
QString orderedByName() { return QStringLiteral("select * from TBSETOR order by NOME"); }
QString orderedByCode() { return QStringLiteral("select * from TBSETOR order by IDSETOR"); }
QString wholeTable() { return QStringLiteral("SELECT * FROM TBSETOR"); }
QString highestCode() { return QStringLiteral("select IDSETOR from TBSETOR ORDER BY IDSETOR  DESC"); }
QString nameContaining() { return SearchTables::containingStatement(SearchTables::of("TBSETOR"), QStringLiteral("NOME")); }
}  // namespace SectorStatements

namespace ResponsibleStatements {
QString standing() { return QStringLiteral("select * from TBRESPONSAVEISPORSETOR"); }
QString ofSector() { return QStringLiteral("select * from TBRESPONSAVEISPORSETOR WHERE SETOR = ? order by IDRESPONSAVEL"); }
QString orderedByCode() { return QStringLiteral("select * from TBRESPONSAVEISPORSETOR order by IDRESPONSAVEL"); }
QString highestCode() {
    return QStringLiteral("select IDRESPONSAVEL from TBRESPONSAVEISPORSETOR ORDER BY IDRESPONSAVEL  DESC");
}
// Returns whole rows rather than the key alone. firstRowOnly turns this into "SELECT FIRST 1 *
// ...".
QString highestCodeRows() { return QStringLiteral("SELECT * FROM TBRESPONSAVEISPORSETOR ORDER BY IDRESPONSAVEL DESC"); }
}  // namespace ResponsibleStatements

namespace EntityStatements {
QString standing() { return QStringLiteral("select * from TBEntidade"); }
}  // namespace EntityStatements

namespace ProtocolStatements {
QString standing() { return QStringLiteral("select * from TBProtocolo"); }
QString highestNumber() { return QStringLiteral("select IDPROTOCOLO from TBPROTOCOLO order by IDPROTOCOLO DESC"); }
QString highestNumberOfYear() {
    return QStringLiteral("select IDPROTOCOLO from TBPROTOCOLO where ANO = ? order by IDPROTOCOLO DESC");
}
QString ofStatus() {
    // Ties on entry date fall to year, then number, so rows of one day always come in the same
    // order.
    return QStringLiteral("select * from TBProtocolo where STATUS = ? order by DATADEENTRADA DESC, ANO DESC, IDPROTOCOLO DESC");
}
QString ofStatusInPeriod() {
    // BETWEEN includes both bounds, so the period's last day is listed.
    return QStringLiteral("select * from TBProtocolo where STATUS = ? and  ( DATADEENTRADA BETWEEN ? AND ?) "
                          "order by DATADEENTRADA DESC, ANO DESC, IDPROTOCOLO DESC");
}
QString ofStatusByNumber() {
    return QStringLiteral("select * from TBProtocolo where STATUS = ? order by ANO DESC, IDPROTOCOLO DESC");
}
QString ofStatusInPeriodByNumber() {
    return QStringLiteral("select * from TBProtocolo where STATUS = ? and  ( DATADEENTRADA BETWEEN ? AND ?) "
                          "order by ANO DESC, IDPROTOCOLO DESC");
}
QString ofRequester() {
    // The left join keeps a protocol whose subject row is missing, with ASSUNTO null.
    return QStringLiteral(
        "select p.IDPROTOCOLO, p.ANO, p.DATADEENTRADA, p.STATUS, p.DESCRICAO, a.DESCRICAO as ASSUNTO"
        " from TBPROTOCOLO p left join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO"
        " where p.SOLICITANTE = ? order by p.ANO, p.IDPROTOCOLO");
}
}  // namespace ProtocolStatements

namespace DocumentStatements {
QString standing() { return QStringLiteral("select * from TBDocumentos"); }
QString ofProtocol() {
    return QStringLiteral("select * from TBDOCUMENTOS where IDPROTOCOLO = ? and ANO = ? order by IDDOCUMENTO");
}
QString highestNumber() { return QStringLiteral("select IDDOCUMENTO from TBDOCUMENTOS order by IDDOCUMENTO DESC"); }
QString highestNumberOfProtocol() {
    return QStringLiteral("select IDDOCUMENTO from TBDOCUMENTOS where IDPROTOCOLO = ? and ANO = ? order by IDDOCUMENTO DESC");
}
// SUM over no rows gives null rather than zero.
QString pageTotal() { return QStringLiteral("select SUM(PAGINA) as TOTAL from TBDOCUMENTOS"); }
QString pageTotalOfProtocol() {
    return QStringLiteral("select SUM(PAGINA) as TOTAL from TBDOCUMENTOS where IDPROTOCOLO = ? and ANO = ?");
}
}  // namespace DocumentStatements

namespace MovementStatements {
QString standing() { return QStringLiteral("select * from TBMOVIMENTACAO"); }
QString highestNumber() {
    return QStringLiteral("select IDMOVIMENTACAO from TBMOVIMENTACAO ORDER BY  IDMOVIMENTACAO DESC");
}
QString highestNumberOfProtocol() {
    return QStringLiteral("select IDMOVIMENTACAO from TBMOVIMENTACAO where IDPROTOCOLO = ? and ANO = ? "
                          "order by IDMOVIMENTACAO DESC");
}
QString ofProtocol() {
    return QStringLiteral("select * from TBMovimentacao where IDPROTOCOLO = ? and ANO = ? order by DATA DESC, HORA DESC, "
                          "IDMOVIMENTACAO DESC");
}
}  // namespace MovementStatements

namespace LabelScratchStatements {
QString standing() { return QStringLiteral("select * from TBRel_AUX"); }
QString removeOfOperator() { return QStringLiteral("DELETE FROM TBREL_AUX WHERE OPERADOR = ? and TIPOREL = ? "); }
QString ofOperator() {
    return QStringLiteral("select * from TBREL_AUX where OPERADOR = ? and TIPOREL = ? order by PAG_ATUAL ");
}
}  // namespace LabelScratchStatements

namespace ConsultationStatements {
namespace {
// %1 becomes SearchLimit + 1, which is 501. Reading one row past the limit lets the caller tell
// that more exist.
const QString Columns = QStringLiteral(
    "select first %1 p.IDPROTOCOLO, p.ANO, p.DATADEENTRADA, p.STATUS, s.NOME as SOLICITANTE, "
    "s.CPF, s.CNPJ, a.DESCRICAO as ASSUNTO, m.DATA as DATAMOV, st.NOME as SETOR, rs.NOME as RESPONSAVEL");
// The latest delivered movement is the newest by date, time and number, as
// the movement screen lists them; a cancelled one never counts.
const QString WhereNow = QStringLiteral(
    " left join TBASSUNTO a on a.IDASSUNTO = p.ASSUNTO"
    " left join TBMOVIMENTACAO m on m.IDPROTOCOLO = p.IDPROTOCOLO and m.ANO = p.ANO and m.IDMOVIMENTACAO ="
    " (select first 1 l.IDMOVIMENTACAO from TBMOVIMENTACAO l where l.IDPROTOCOLO = p.IDPROTOCOLO"
    " and l.ANO = p.ANO and l.SITUACAO = '0' order by l.DATA desc, l.HORA desc, l.IDMOVIMENTACAO desc)"
    " left join TBSETOR st on st.IDSETOR = m.SETOR"
    " left join TBRESPONSAVEISPORSETOR rs on rs.IDRESPONSAVEL = m.RESPONSAVEL");
}  // namespace
QString selectByProtocol() {
    // The inner join with TBSOLICITANTE drops a protocol whose requester row is missing.
    return Columns.arg(SearchLimit + 1) +
           QStringLiteral(" from TBPROTOCOLO p join TBSOLICITANTE s on s.IDSOLICITANTE = p.SOLICITANTE") + WhereNow;
}
QString selectByRequester() {
    // "+ 0" keeps the requester's key from being looked up per protocol: left
    // to itself the optimizer walks every protocol in the order's index and
    // tests each one's requester (a name part costs seven times as much).
    return Columns.arg(SearchLimit + 1) +
           QStringLiteral(" from TBSOLICITANTE s join TBPROTOCOLO p on p.SOLICITANTE = s.IDSOLICITANTE + 0") +
           WhereNow;
}
// Each condition begins with " where". Exactly one is appended after a select, then newestFirst.
QString numberAndYear() { return QStringLiteral(" where p.IDPROTOCOLO = ? and p.ANO = ?"); }
QString cpfIs() { return QStringLiteral(" where s.CPF = ?"); }
QString cnpjIs() { return QStringLiteral(" where s.CNPJ = ?"); }
QString nameContaining() {
    QString name = QStringLiteral("s.NOME");
    // Each character of NamePunctuation wraps the expression in one more replace. After the first
    // two, it reads replace(replace(s.NOME, '''', ''), '’', '').
    for (QChar c : NamePunctuation) {
        // Inside a SQL literal the apostrophe is doubled, which gives ''''. Every other character
        // is quoted as it is.
        const QString literal = c == QLatin1Char('\'') ? QStringLiteral("''''") : QStringLiteral("'%1'").arg(c);
        name = QStringLiteral("replace(%1, %2, '')").arg(name, literal);
    }
    // The collation makes containing ignore case and accents when the bound part is compared with
    // the stripped name.
    return QStringLiteral(" where ") + name + QStringLiteral(" collate UNICODE_CI_AI containing ?");
}
QString newestFirst() { return QStringLiteral(" order by p.ANO desc, p.IDPROTOCOLO desc"); }
QString pathOf() {
    return QStringLiteral(
        "select m.IDMOVIMENTACAO, m.DATA, m.HORA, st.NOME as SETOR, rs.NOME as RESPONSAVEL, m.SITUACAO, m.OBSERVACAO"
        " from TBMOVIMENTACAO m"
        " left join TBSETOR st on st.IDSETOR = m.SETOR"
        " left join TBRESPONSAVEISPORSETOR rs on rs.IDRESPONSAVEL = m.RESPONSAVEL"
        " where m.IDPROTOCOLO = ? and m.ANO = ? order by m.DATA desc, m.HORA desc, m.IDMOVIMENTACAO desc");
}
}  // namespace ConsultationStatements

namespace PrintStatements {
// The requester's CNPJ comes last: a company's receipt shows it in the
// place of the CPF it does not have.
QString receiptWithDocuments() {
    // The comma joins are inner, so a protocol with no documents returns no rows;
    // receiptWithoutDocuments covers that case.
    return QStringLiteral(
        "select p.idprotocolo, p.ano, p.datadeentrada, p.status, p.descricao, s.nome, s.cpf, s.tel_contato, "
        "a.descricao, d.iddocumento ,d.nomedocumento, d.pagina, s.cnpj"
        " from tbprotocolo p, tbsolicitante s, tbassunto a, tbdocumentos d"
        " where p.idprotocolo = ? and p.ano = ? and p.solicitante = s.idsolicitante and p.assunto = a.idassunto"
        " and d.idprotocolo = p.idprotocolo and d.ano = p.ano"
        " order by d.iddocumento");
}
QString receiptWithoutDocuments() {
    return QStringLiteral(
        "select p.idprotocolo, p.ano, p.datadeentrada, p.status, p.descricao, s.nome, s.cpf, s.tel_contato, "
        "a.descricao, s.cnpj"
        " from tbprotocolo p, tbsolicitante s, tbassunto a"
        " where p.idprotocolo = ? and p.ano = ? and p.solicitante = s.idsolicitante and p.assunto = a.idassunto");
}
QString protocolLabel() {
    // select * over both tables returns the protocol's columns together with the subject's.
    return QStringLiteral(
        "select * from tbprotocolo p, tbassunto a where a.idassunto = p.assunto and  p.idprotocolo = ? and p.ANO = ? ");
}
QString sampleProtocol() {
    // Each "?" is cast so the server knows its type. Ten values are bound: number, year, two
    // dates, description, name, CPF, phone, subject, and document name. CNPJ is always null, and
    // the document is number 1 with 2 pages, shown as page 1 of 2. RDB$DATABASE has exactly one
    // row, so the result has one row.
    return QStringLiteral(
        "select cast(? as varchar(5)) as IDPROTOCOLO, cast(? as varchar(4)) as ANO, cast(? as date) as DATADEENTRADA, "
        "cast(? as date) as DATAENTRADA, cast('0' as char(1)) as STATUS, cast(? as varchar(500)) as DESCRICAO, "
        "cast(? as varchar(80)) as NOME, cast(? as varchar(11)) as CPF, cast(null as varchar(14)) as CNPJ, "
        "cast(? as varchar(20)) as TEL_CONTATO, cast(? as varchar(80)) as DESCRICAO_1, cast(1 as integer) as IDDOCUMENTO, "
        "cast(? as varchar(80)) as NOMEDOCUMENTO, cast(2 as integer) as PAGINA, cast(1 as integer) as PAG_ATUAL, "
        "cast(2 as integer) as PAG_TOTAL from RDB$DATABASE");
}
QString documentLabel() {
    // Three parameters: the protocol's number, its year, and the document's number.
    return QStringLiteral(
        "select * from tbprotocolo p, tbassunto a, tbdocumentos d where a.idassunto = p.assunto and "
        "d.idprotocolo = p.idprotocolo and  p.idprotocolo = ? and p.ANO = ?  and p.ano = d.ano and d.IDDOCUMENTO = ? ");
}
QString groupedPageTotal() {
    // The inner join means a protocol with no documents yields no row, rather than a TOTAL of
    // zero.
    return QStringLiteral(
        "select p.idprotocolo, p.ano, p.datadeentrada, sum (d.pagina) as TOTAL from tbprotocolo p, tbdocumentos d "
        "where d.idprotocolo = p.idprotocolo  and p.ano = d.ano  and p.idprotocolo = ? and p.ANO = ? "
        "group by p.idprotocolo, p.ano, p.datadeentrada");
}
QString movementHistory() {
    // Deliveries of the same moment keep the order in which they were recorded.
    // A delivery to a sector without a person (a dispatch's) stays on the
    // list, and each delivery comes with its receipt.
    return QStringLiteral(
        "select p.idprotocolo, p.ano, p.datadeentrada, p.status, p.descricao, s.nome as solicitante, "
        "a.descricao as assunto, m.idmovimentacao, st.nome, rs.nome, m.data, m.hora, m.situacao, m.observacao, "
        "r.situacao as situacao_recebimento, r.data as data_recebimento, r.nomeoperador as recebido_por, "
        "r.observacao as observacao_recebimento"
        " from tbprotocolo p join tbmovimentacao m on p.idprotocolo = m.idprotocolo and p.ano = m.ano"
        " join tbsolicitante s on p.solicitante = s.idsolicitante join tbassunto a on p.assunto = a.idassunto"
        " join tbsetor st on m.setor = st.idsetor"
        " left join tbresponsaveisporsetor rs on m.responsavel = rs.idresponsavel"
        " left join tbrecebimento r on r.idprotocolo = m.idprotocolo and r.ano = m.ano"
        " and r.idmovimentacao = m.idmovimentacao"
        " where m.idprotocolo = ? and m.ano = ?"
        " order by m.data DESC, m.hora DESC, m.idmovimentacao DESC");
}
}  // namespace PrintStatements

namespace ProtocolListStatements {
QString select() {
    // The trailing spaces and each piece's leading space keep the appended conditions apart from
    // the select.
    return QStringLiteral(
        "select p.idprotocolo, p.ano, p.status, p.datadeentrada, s.nome, a.descricao"
        " from tbprotocolo p, tbsolicitante s, tbassunto a"
        " where p.solicitante = s.idsolicitante and p.assunto = a.idassunto  ");
}
// The cast makes the bound status an integer, so the text column is compared with it as a number.
QString statusOtherThan() { return QStringLiteral(" and p.status <> cast(? as integer)"); }
QString statusEquals() { return QStringLiteral(" and p.status = cast(? as integer)"); }
QString requesterIs() { return QStringLiteral(" and p.SOLICITANTE = ?"); }
QString subjectIs() { return QStringLiteral(" and p.ASSUNTO = ?"); }
// Both days are included, and both are bound as dates.
QString enteredBetween() { return QStringLiteral(" and p.DATADEENTRADA between ? and ?"); }
// Protocols of one day come newest number first, the same on every run.
QString newestFirst() { return QStringLiteral(" order by p.DATADEENTRADA DESC, p.ANO DESC, p.IDPROTOCOLO DESC"); }
}  // namespace ProtocolListStatements

}  // namespace kalvero
