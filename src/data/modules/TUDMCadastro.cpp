/*
 * Sets up the registry module's record sets on the unit connection. Each table chain gets its
 * catalogue definition and standing statement, and protocols and movements get lookup fields that
 * show names taken from other chains. Key queries are limited to fetching one row. The Next
 * methods run a numbering scope's highest-key statement through their query, close it, and let the
 * scope compute the following key; ProtocolPageTotal does the same for a page sum. closeAll closes
 * the sets it lists, and the destructor calls it.
 */
#include "TUDMCadastro.h"

#include "TDM.h"
#include "UnitNumbering.h"
#include "UnitStatements.h"
#include "../firebird/FirebirdError.h"
#include "../schema/UnitSchema.h"

namespace kalvero {

namespace {

// Dereferences the catalogue lookup, so every name passed here must exist in the unit schema's
// catalogue.
const TableDefinition &unitTable(const char *name) { return *UnitSchema::table(QString::fromLatin1(name)); }

}  // namespace

TUDMCadastro::TUDMCadastro(TDM &dm, QObject *parent)
    : QObject(parent),
      cdsTBEntidade(QStringLiteral("cdsTBEntidade")),
      cdsTBProtocolo(QStringLiteral("cdsTBProtocolo")),
      cdsTBDocumentos(QStringLiteral("cdsTBDocumentos")),
      cdsTBSolicitante(QStringLiteral("cdsTBSolicitante")),
      cdsTBAssunto(QStringLiteral("cdsTBAssunto")),
      cdsTBAssunto_Documentos(QStringLiteral("cdsTBAssunto_Documentos")),
      cdsTBSetor(QStringLiteral("cdsTBSetor")),
      cdsTBResponsavelPorSetor(QStringLiteral("cdsTBResponsavelPorSetor")),
      cdsTBMovimentacao(QStringLiteral("cdsTBMovimentacao")),
      cdsResponsaveisDoHistorico(QStringLiteral("cdsResponsaveisDoHistorico")),
      dsTBEntidade(QStringLiteral("dsTBEntidade"), &cdsTBEntidade),
      dsTBProtocolo(QStringLiteral("dsTBProtocolo"), &cdsTBProtocolo),
      dsTBDocumentos(QStringLiteral("dsTBDocumentos"), &cdsTBDocumentos),
      dsTBSolicitante(QStringLiteral("dsTBSolicitante"), &cdsTBSolicitante),
      dsTBAssunto(QStringLiteral("dsTBAssunto"), &cdsTBAssunto),
      dsTBAssunto_Documentos(QStringLiteral("dsTBAssunto_Documentos"), &cdsTBAssunto_Documentos),
      dsTBSetor(QStringLiteral("dsTBSetor"), &cdsTBSetor),
      dsTBResponsavelPorSetor(QStringLiteral("dsTBResponsavelPorSetor"), &cdsTBResponsavelPorSetor),
      dsTBMovimentacao(QStringLiteral("dsTBMovimentacao"), &cdsTBMovimentacao),
      SQLIdProtocolo(QStringLiteral("SQLIdProtocolo")),
      SQLIdDocumentos(QStringLiteral("SQLIdDocumentos")),
      SQLIDMovimentacao(QStringLiteral("SQLIDMovimentacao")),
      SQLIDAssuntoDocumento(QStringLiteral("SQLIDAssuntoDocumento")),
      SQLIdSolicitante(QStringLiteral("SQLIdSolicitante")),
      SQLIdAssunto(QStringLiteral("SQLIdAssunto")),
      SQLIdSetor(QStringLiteral("SQLIdSetor")),
      SQLIDReponsavelPeloSetor(QStringLiteral("SQLIDReponsavelPeloSetor")),
      SQLDocumentos_Paginas(QStringLiteral("SQLDocumentos_Paginas")),
      sCONSULTA(QStringLiteral("sCONSULTA")),
      m_dm(dm) {
    setObjectName(QStringLiteral("UDMCadastro"));

    // Pairs each record set with the catalogue table it is declared on and the statement it reads.
    struct Chain {
        RecordSet *set;
        const char *table;
        QString statement;
    };
    const Chain chains[] = {
        {&cdsTBEntidade, "TBENTIDADE", EntityStatements::standing()},
        {&cdsTBProtocolo, "TBPROTOCOLO", ProtocolStatements::standing()},
        {&cdsTBDocumentos, "TBDOCUMENTOS", DocumentStatements::standing()},
        {&cdsTBSolicitante, "TBSOLICITANTE", RequesterStatements::standing()},
        {&cdsTBAssunto, "TBASSUNTO", SubjectStatements::standing()},
        {&cdsTBAssunto_Documentos, "TBASSUNTO_DOCUMENTOS", SubjectDocumentStatements::standing()},
        {&cdsTBSetor, "TBSETOR", SectorStatements::standing()},
        {&cdsTBResponsavelPorSetor, "TBRESPONSAVEISPORSETOR", ResponsibleStatements::standing()},
        {&cdsTBMovimentacao, "TBMOVIMENTACAO", MovementStatements::standing()},
        {&cdsResponsaveisDoHistorico, "TBRESPONSAVEISPORSETOR", ResponsibleStatements::orderedByCode()},
    };
    // The history list is declared on TBRESPONSAVEISPORSETOR like the sector list but reads its
    // own statement, so the two sets hold their rows independently.
    for (const Chain &c : chains) {
        c.set->setConnection(&dm.MDatabasePrincipal);
        c.set->declareTable(unitTable(c.table));
        c.set->setCommandText(c.statement);
    }

    // ASSUNTONOME resolves the protocol's ASSUNTO against IDASSUNTO in the subject chain and shows
    // its DESCRICAO; SOLICITANTENOME does the same with NOME.
    cdsTBProtocolo.addLookupField(FieldDef::lookupField(
        QStringLiteral("ASSUNTONOME"), QStringLiteral("Assunto"), 45, 80,
        {&cdsTBAssunto, QStringLiteral("ASSUNTO"), QStringLiteral("IDASSUNTO"), QStringLiteral("DESCRICAO")}));
    cdsTBProtocolo.addLookupField(FieldDef::lookupField(
        QStringLiteral("SOLICITANTENOME"), QStringLiteral("Solicitante"), 30, 80,
        {&cdsTBSolicitante, QStringLiteral("SOLICITANTE"), QStringLiteral("IDSOLICITANTE"), QStringLiteral("NOME")}));
    cdsTBMovimentacao.addLookupField(FieldDef::lookupField(
        QStringLiteral("SETORNOME"), QStringLiteral("Setor"), 40, 50,
        {&cdsTBSetor, QStringLiteral("SETOR"), QStringLiteral("IDSETOR"), QStringLiteral("NOME")}));
    // Names come from the history list rather than the sector list, so a responsible person
    // outside the sector currently loaded still resolves.
    cdsTBMovimentacao.addLookupField(FieldDef::lookupField(
        QStringLiteral("RESPNOME"), QStringLiteral("Responsável"), 33, 40,
        {&cdsResponsaveisDoHistorico, QStringLiteral("RESPONSAVEL"), QStringLiteral("IDRESPONSAVEL"),
         QStringLiteral("NOME")}));

    struct Query {
        RecordSet *set;
        QString statement;
    };
    const Query queries[] = {
        {&SQLIdProtocolo, ProtocolStatements::highestNumber()},
        {&SQLIdDocumentos, DocumentStatements::highestNumber()},
        {&SQLIDMovimentacao, MovementStatements::highestNumber()},
        {&SQLIDAssuntoDocumento, SubjectDocumentStatements::highestNumber()},
        {&SQLIdSolicitante, RequesterStatements::highestCode()},
        {&SQLIdAssunto, SubjectStatements::highestCode()},
        {&SQLIdSetor, SectorStatements::highestCode()},
        {&SQLIDReponsavelPeloSetor, ResponsibleStatements::highestCode()},
        {&SQLDocumentos_Paginas, DocumentStatements::pageTotal()},
        {&sCONSULTA, QString()},
    };
    // The key queries get their statement and a one-row fetch limit; sCONSULTA starts with an
    // empty statement.
    for (const Query &q : queries) {
        q.set->setConnection(&dm.MDatabasePrincipal);
        q.set->setCommandText(q.statement);
        q.set->setFetchLimit(1);
    }
    // Replaces the one-row limit the loop just gave sCONSULTA with 0.
    sCONSULTA.setFetchLimit(0);
}

// Closes the listed sets before the members themselves are destroyed.
TUDMCadastro::~TUDMCadastro() {
    closeAll();
}

void TUDMCadastro::closeAll() {
    for (RecordSet *s : {&cdsTBEntidade, &cdsTBProtocolo, &cdsTBDocumentos, &cdsTBSolicitante, &cdsTBAssunto,
                         &cdsTBAssunto_Documentos, &cdsTBSetor, &cdsTBResponsavelPorSetor, &cdsTBMovimentacao,
                         &SQLIdProtocolo, &SQLIdDocumentos, &SQLIDMovimentacao, &SQLIDAssuntoDocumento,
                         &SQLIdSolicitante, &SQLIdAssunto, &SQLIdSetor, &SQLIDReponsavelPeloSetor,
                         &SQLDocumentos_Paginas, &sCONSULTA})
        s->close();
}

// Opens the query on the scope's statement and parameters, not on the text set in the constructor.
// An empty result passes a null QVariant, so nextAfter alone decides the first key; for a year
// with no protocols that gives "00001". Closing the query before returning leaves it ready for the
// next call.
QVariant TUDMCadastro::nextIn(RecordSet &query, const NumberScope &scope) {
    // The scope's own statement and rule, as a save numbers with them.
    query.openWith(scope.highestStatement, scope.params);
    const QVariant highest = query.isEmpty() ? QVariant() : query.field(scope.keyField).value();
    query.close();
    return scope.nextAfter(highest);
}

// Keeps the key as the string the scope produces, so its zero padding survives.
QString TUDMCadastro::NextProtocolNumber(const QString &year) {
    return nextIn(SQLIdProtocolo, UnitNumbering::protocolsOfYear(year)).toString();
}

// Documents and movements are numbered within one protocol's number and year, so only that
// protocol's highest is read.
int TUDMCadastro::NextDocumentNumber(const QString &protocolNumber, const QString &year) {
    return nextIn(SQLIdDocumentos, UnitNumbering::documentsOf(protocolNumber, year)).toInt();
}

int TUDMCadastro::NextMovementNumber(const QString &protocolNumber, const QString &year) {
    return nextIn(SQLIDMovimentacao, UnitNumbering::movementsOf(protocolNumber, year)).toInt();
}

// The required-document scope takes the subject code, so numbering restarts for each subject.
int TUDMCadastro::NextSubjectDocumentNumber(int subjectCode) {
    return nextIn(SQLIDAssuntoDocumento, UnitNumbering::requiredDocumentsOf(subjectCode)).toInt();
}

// The register scopes take no arguments, so the highest is read over the whole register.
int TUDMCadastro::NextRequesterCode() { return nextIn(SQLIdSolicitante, UnitNumbering::requesters()).toInt(); }

int TUDMCadastro::NextSubjectCode() { return nextIn(SQLIdAssunto, UnitNumbering::subjects()).toInt(); }

int TUDMCadastro::NextSectorCode() { return nextIn(SQLIdSetor, UnitNumbering::sectors()).toInt(); }

int TUDMCadastro::NextResponsibleCode() {
    return nextIn(SQLIDReponsavelPeloSetor, UnitNumbering::responsibles()).toInt();
}

// Binds the protocol's number and year to the page-sum statement rather than the pageTotal text
// set in the constructor. It copies TOTAL from the row before closing the query, so the value
// outlives the close.
qint64 TUDMCadastro::ProtocolPageTotal(const QString &protocolNumber, const QString &year) {
    SQLDocumentos_Paginas.openWith(DocumentStatements::pageTotalOfProtocol(), {protocolNumber, year});
    const qint64 total = SQLDocumentos_Paginas.field(QStringLiteral("TOTAL")).asInteger();
    SQLDocumentos_Paginas.close();
    return total;
}

}  // namespace kalvero
