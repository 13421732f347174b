/*
 * Describes and builds the tables of a unit database. makeTemplateTables lists the registers, the
 * protocols with their documents and movements, and the entity row, each with its columns, keys,
 * foreign keys and indexes. These are held in function statics so they are built once. catalogue
 * gathers them, the label scratch table, the trail tables and the deadline tables into one
 * ColumnCatalogue for lookup by name. createTemplateTables runs every CREATE TABLE before any
 * constraint, and ProtocolStatus and MovementSituation turn stored codes into the words shown.
 */
#include "UnitSchema.h"
#include "DeadlineSchema.h"
#include "TrailSchema.h"

#include "../firebird/Connection.h"

namespace kalvero {

namespace {

// The order of tables here sets their creation order. Foreign keys don't depend on it, because
// createTemplateTables adds them only after every table exists.
QVector<TableDefinition> makeTemplateTables() {
    QVector<TableDefinition> t;

    TableDefinition solicitante{QStringLiteral("TBSOLICITANTE"),
                          {
                              {"IDSOLICITANTE", "INTEGER", true, "Código", "00000", "", 6},
                              {"CPF", "VARCHAR(11)", false, "", "", "999\\.999\\.999\\-99;0;", 15},
                              {"CNPJ", "VARCHAR(14)", false, "", "", "99\\.999\\.999\\/9999\\-99;0;", 18},
                              {"NOME", "VARCHAR(80)", true, "Nome", "", "", 53},
                              {"ENDERECO", "VARCHAR(80)", false, "", "", "", 0, true},
                              {"NUMERO", "VARCHAR(10)", false, "", "", "", 0, true},
                              {"CEP", "VARCHAR(10)", false, "", "", "", 0, true},
                              {"TEL_CONTATO", "VARCHAR(15)", false, "", "", "", 0, true},
                              {"EMAIL", "VARCHAR(80)", false, "", "", "", 0, true},
                              {"MUNICIPIO", "VARCHAR(80)", false, "", "", "", 0, true},
                              {"UF", "VARCHAR(2)", false, "", "", "", 0, true},
                              {"COMPLEMENTO", "VARCHAR(40)", false, "", "", "", 0, true},
                              {"BAIRRO", "VARCHAR(45)", false, "", "", "", 0, true},
                          },
                          {"IDSOLICITANTE"}};
    // Besides the primary key's own index, IDSOLICITANTE gets a descending index on the same
    // column.
    solicitante.indexes = {{"IX_TBSOLICITANTE_ID_DESC", {"IDSOLICITANTE"}, true},
                           {"IX_TBSOLICITANTE_NOME", {"NOME"}, false},
                           // A requester's protocols found by the number at the desk.
                           {"IX_TBSOLICITANTE_CPF", {"CPF"}, false},
                           {"IX_TBSOLICITANTE_CNPJ", {"CNPJ"}, false}};
    t << solicitante;

    TableDefinition assunto{QStringLiteral("TBASSUNTO"),
                      {
                          {"IDASSUNTO", "INTEGER", true, "Código", "000", "", 7},
                          {"DESCRICAO", "VARCHAR(80)", true, "Descrição", "", "", 90},
                      },
                      {"IDASSUNTO"}};
    assunto.indexes = {{"IX_TBASSUNTO_ID_DESC", {"IDASSUNTO"}, true}};
    t << assunto;

    // The key is composite, subject then document number, so the same document number can appear
    // under different subjects.
    TableDefinition assuntoDocs{QStringLiteral("TBASSUNTO_DOCUMENTOS"),
                          {
                              {"IDASSUNTO_DOCUMENTO", "INTEGER", true, "ID do Documento", "000"},
                              {"NOMEDOCUMENTO", "VARCHAR(80)", true, "Nome do Documento", "", "", 62},
                              {"IDASSUNTO", "INTEGER", true, "Cód. Assunto", "000", "", 8},
                          },
                          {"IDASSUNTO", "IDASSUNTO_DOCUMENTO"}};
    // No onDelete is given, so the constraint is written without an ON DELETE clause.
    assuntoDocs.foreignKeys = {{"FK_ASSUNTODOC_ASSUNTO", {"IDASSUNTO"}, "TBASSUNTO", {"IDASSUNTO"}}};
    assuntoDocs.indexes = {{"IX_TBASSUNTO_DOC_DESC", {"IDASSUNTO", "IDASSUNTO_DOCUMENTO"}, true}};
    t << assuntoDocs;

    TableDefinition setor{QStringLiteral("TBSETOR"),
                    {
                        {"IDSETOR", "INTEGER", true, "Código", "000", "", 6},
                        {"NOME", "VARCHAR(45)", true, "Nome", "", "", 91},
                    },
                    {"IDSETOR"}};
    setor.indexes = {{"IX_TBSETOR_ID_DESC", {"IDSETOR"}, true}};
    t << setor;

    // Each responsible person belongs to one sector through SETOR, which FK_RESPONSAVEL_SETOR ties
    // to TBSETOR.IDSETOR.
    TableDefinition responsaveis{QStringLiteral("TBRESPONSAVEISPORSETOR"),
                           {
                               {"IDRESPONSAVEL", "INTEGER", true, "Código", "000", "", 6},
                               {"NOME", "VARCHAR(45)", true, "Nome", "", "", 69},
                               {"SETOR", "INTEGER", true, "Código do Setor", "000"},
                           },
                           {"IDRESPONSAVEL"}};
    responsaveis.foreignKeys = {{"FK_RESPONSAVEL_SETOR", {"SETOR"}, "TBSETOR", {"IDSETOR"}}};
    responsaveis.indexes = {{"IX_TBRESPONSAVEIS_ID_DESC", {"IDRESPONSAVEL"}, true}};
    t << responsaveis;

    // A protocol is identified by number and year together, both stored as text. Because the key
    // is composite, the same number can appear in different years.
    TableDefinition protocolo{QStringLiteral("TBPROTOCOLO"),
                        {
                            {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo"},
                            {"ANO", "VARCHAR(4)", true, "Ano", "", "", 6},
                            {"SOLICITANTE", "INTEGER", true, "", "000", "", 10, true},
                            {"ASSUNTO", "INTEGER", true, "", "000", "", 0, true},
                            {"DATADEENTRADA", "DATE", true, "Entrada", "", "", 12},
                            {"STATUS", "VARCHAR(1)", true, "Status", "", "", 10, true},
                            {"DESCRICAO", "VARCHAR(500)", true, "Descrição", "", "", 0, true},
                        },
                        {"IDPROTOCOLO", "ANO"}};
    // Both foreign keys point at single-column keys; SOLICITANTE and ASSUNTO are required, so
    // every protocol must name a known requester and subject.
    protocolo.foreignKeys = {
        {"FK_PROTOCOLO_SOLICITANTE", {"SOLICITANTE"}, "TBSOLICITANTE", {"IDSOLICITANTE"}},
        {"FK_PROTOCOLO_ASSUNTO", {"ASSUNTO"}, "TBASSUNTO", {"IDASSUNTO"}},
    };
    // The next number of a year reads one entry of this index, backwards.
    protocolo.indexes = {{"IX_TBPROTOCOLO_ANO_ID_DESC", {"ANO", "IDPROTOCOLO"}, true},
                         {"IX_TBPROTOCOLO_ENTRADA", {"DATADEENTRADA"}, false},
                         {"IX_TBPROTOCOLO_STATUS", {"STATUS"}, false}};
    t << protocolo;

    // Documents and movements are numbered within their protocol. Their keys begin with
    // (IDPROTOCOLO, ANO), and the foreign key lists those two columns in the same order as
    // TBPROTOCOLO's key.
    TableDefinition documentos{QStringLiteral("TBDOCUMENTOS"),
                         {
                             {"IDDOCUMENTO", "INTEGER", true, "Código", "000", "", 6},
                             {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo", "", "", 6},
                             {"ANO", "VARCHAR(4)", true, "Ano", "", "", 5},
                             {"NOMEDOCUMENTO", "VARCHAR(80)", true, "Documento", "", "", 57},
                             {"PAGINA", "INTEGER", false, "Qtd de Páginas"},
                         },
                         {"IDPROTOCOLO", "ANO", "IDDOCUMENTO"}};
    documentos.foreignKeys = {
        {"FK_DOCUMENTOS_PROTOCOLO", {"IDPROTOCOLO", "ANO"}, "TBPROTOCOLO", {"IDPROTOCOLO", "ANO"}}};
    documentos.indexes = {{"IX_TBDOCUMENTOS_ID_DESC", {"IDPROTOCOLO", "ANO", "IDDOCUMENTO"}, true}};
    t << documentos;

    TableDefinition movimentacao{QStringLiteral("TBMOVIMENTACAO"),
                           {
                               {"IDMOVIMENTACAO", "INTEGER", true, "Código", "000", "", 4},
                               {"IDPROTOCOLO", "VARCHAR(5)", true, "Protocolo", "", "", 0, true},
                               {"ANO", "VARCHAR(4)", true, "Ano", "", "", 0, true},
                               {"SETOR", "INTEGER", true, "Setor", "000", "", 0, true},
                               {"RESPONSAVEL", "INTEGER", false, "Responsável", "", "", 20, true},
                               {"DATA", "DATE", true, "Data", "", "", 12},
                               {"HORA", "TIME", true, "Hora", "", "!90:00;1;_"},
                               {"SITUACAO", "VARCHAR(1)", true, "Situação", "", "", 0, true},
                               {"OBSERVACAO", "VARCHAR(500)", false, "", "", "", 0, true},
                               {"SOPERADOR", "VARCHAR(4)", true, "", "", "", 0, true},
                               {"SDATAMOV", "DATE", true, "", "", "", 0, true},
                           },
                           {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}};
    // RESPONSAVEL is the only nullable column among these foreign keys. A null there is not
    // checked against TBRESPONSAVEISPORSETOR, so a movement can be recorded without a responsible
    // person.
    movimentacao.foreignKeys = {
        {"FK_MOVIMENTACAO_PROTOCOLO", {"IDPROTOCOLO", "ANO"}, "TBPROTOCOLO", {"IDPROTOCOLO", "ANO"}},
        {"FK_MOVIMENTACAO_SETOR", {"SETOR"}, "TBSETOR", {"IDSETOR"}},
        {"FK_MOVIMENTACAO_RESPONSAVEL", {"RESPONSAVEL"}, "TBRESPONSAVEISPORSETOR", {"IDRESPONSAVEL"}},
    };
    movimentacao.indexes = {{"IX_TBMOVIMENTACAO_ID_DESC", {"IDPROTOCOLO", "ANO", "IDMOVIMENTACAO"}, true}};
    t << movimentacao;

    // Has no primary key (empty list), so createStatement writes no constraint. Only the first
    // three columns are required; entries given as just name and type take the defaults: optional,
    // labelled by name, width 0 and shown.
    TableDefinition entidade{QStringLiteral("TBENTIDADE"),
                       {
                           {"CNPJ", "VARCHAR(14)", true},
                           {"PREFEITO", "VARCHAR(40)", true},
                           {"TESOUREIRO", "VARCHAR(40)", true},
                           {"ENDERECO", "VARCHAR(40)"},
                           {"NUMERO", "VARCHAR(6)"},
                           {"BAIRRO", "VARCHAR(20)"},
                           {"CIDADE", "VARCHAR(20)"},
                           {"CEP", "VARCHAR(9)"},
                           {"FONE", "VARCHAR(20)"},
                           {"RESPONSAVEL_RELATORIO_1", "VARCHAR(50)"},
                           {"RESPONSAVEL_RELATORIO_2", "VARCHAR(50)"},
                           {"COMPLEMENTO", "VARCHAR(15)"},
                           {"ESTADO", "VARCHAR(30)"},
                           {"CONFIG_SEQ_IMP", "INTEGER"},
                       },
                       {}};
    t << entidade;
    return t;
}

// The label scratch table has no required columns and no key. It is kept out of templateTables, so
// createTemplateTables never creates it.
TableDefinition makeLabelScratchTable() {
    return TableDefinition{QStringLiteral("TBREL_AUX"),
                     {
                         {"OPERADOR", "CHAR(4)"},
                         {"TIPOREL", "INTEGER"},
                         {"IDPROTOCOLO", "VARCHAR(5)"},
                         {"ANO", "VARCHAR(4)"},
                         {"DATAENTRADA", "DATE"},
                         {"NOMEDOCUMENTO", "VARCHAR(80)"},
                         {"PAG_ATUAL", "INTEGER"},
                         {"PAG_TOTAL", "INTEGER"},
                     },
                     {}};
}

}  // namespace

namespace UnitSchema {

const QVector<TableDefinition> &templateTables() {
    // Built on the first call and then reused for the rest of the process. Pointers into this
    // vector therefore stay valid, which catalogue relies on.
    static const QVector<TableDefinition> tables = makeTemplateTables();
    return tables;
}

const TableDefinition &labelScratchTable() {
    static const TableDefinition table = makeLabelScratchTable();
    return table;
}

const ColumnCatalogue &catalogue() {
    // Collects pointers rather than copies. Every table listed here lives in a function static
    // that outlasts the catalogue.
    static const ColumnCatalogue catalogue = [] {
        QVector<const TableDefinition *> tables;
        for (const TableDefinition &t : templateTables())
            tables << &t;
        // The scratch table and the trail tables are not in templateTables. They are added here so
        // lookups by name still find their columns.
        tables << &labelScratchTable() << &TrailSchema::trailTable() << &TrailSchema::headTable();
        tables << DeadlineSchema::tables();
        return ColumnCatalogue(tables);
    }();
    return catalogue;
}

// Returns null when the catalogue knows no table by that name.
const TableDefinition *table(const QString &name) { return catalogue().table(name); }

// Creates the same columns as labelScratchTable, written as fixed text so the table can be made on
// its own.
QString createLabelScratchTableStatement() {
    return QStringLiteral(
        "CREATE TABLE TBREL_AUX (  OPERADOR       CHAR(4), TIPOREL        INTEGER,  IDPROTOCOLO    VARCHAR(5), "
        "ANO            VARCHAR(4),  DATAENTRADA    DATE, NOMEDOCUMENTO  VARCHAR(80),  PAG_ATUAL      INTEGER, "
        "PAG_TOTAL      INTEGER);");
}

// Adds the column to a TBENTIDADE that lacks it. The column is nullable, so existing rows hold
// null until the reset below runs.
QString addLabelSequenceColumnStatement() { return QStringLiteral("ALTER TABLE TBENTIDADE ADD CONFIG_SEQ_IMP INTEGER"); }

// Has no WHERE clause, so it sets the sequence to 0 on every TBENTIDADE row.
QString resetLabelSequenceStatement() { return QStringLiteral("update TBENTIDADE set CONFIG_SEQ_IMP = 0"); }

// Runs in two passes: every CREATE TABLE first, then every foreign key and index. This way
// FK_MOVIMENTACAO_RESPONSAVEL finds TBRESPONSAVEISPORSETOR whatever the order of the list.
void createTemplateTables(Connection &connection) {
    for (const TableDefinition &t : templateTables())
        connection.execute(t.createStatement());
    for (const TableDefinition &t : templateTables())
        for (const QString &statement : t.constraintStatements())
            connection.execute(statement);
}

}  // namespace UnitSchema

// Any other code, including an empty one, gives an empty string.
QString ProtocolStatus::text(const QString &code) {
    if (code == Active)
        return QStringLiteral("ATIVO");
    if (code == Cancelled)
        return QStringLiteral("CANCELADO");
    if (code == Archived)
        return QStringLiteral("ARQUIVADO");
    return QString();
}

// Only the two known codes get a word; any other code gives an empty string.
QString MovementSituation::text(const QString &code) {
    if (code == Delivered)
        return QStringLiteral("ENTREGUE");
    if (code == Cancelled)
        return QStringLiteral("CANCELADO");
    return QString();
}

}  // namespace kalvero
