/*
 * Tests that the cadastro module's key functions return the highest existing value plus one within
 * their own scope, that their statements read a descending index instead of sorting, and that each
 * schema upgrade does its work once and then nothing. Before each slot, init makes a fresh scratch
 * folder. A slot opens a unit or template database through openUnit, which builds a TDM and a
 * TUDMCadastro on it. seed writes raw rows through the main connection before the module is asked.
 * Afterwards, cleanup deletes the module, the TDM and the folder, in that order.
 */
#include "TestDatabase.h"

#include "data/audit/AuditTrail.h"
#include "data/firebird/FirebirdError.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/modules/UnitStatements.h"
#include "data/records/SearchText.h"
#include "data/schema/SearchTables.h"
#include "data/schema/UnitSchema.h"

#include <QtTest>

using namespace kalvero;

class KeysAndSchemaTest : public QObject {
    Q_OBJECT

    test::ScratchFolder *m_folder = nullptr;
    // Owns the main connection that db() returns; it is created anew by each openUnit call.
    TDM *m_dm = nullptr;
    // Built on *m_dm and keeps a reference to it, so it must be deleted before m_dm.
    TUDMCadastro *m_cadastro = nullptr;

    Connection &db() { return m_dm->MDatabasePrincipal; }

    // The TDM is made and pointed at the file first, because the TUDMCadastro takes it by
    // reference in its constructor.
    void openUnit(const QString &database) {
        m_dm = new TDM;
        m_dm->MDatabasePrincipal.setDatabaseName(database);
        m_cadastro = new TUDMCadastro(*m_dm);
    }

    // The statements run one by one in list order on the main connection.
    void seed(const QStringList &statements) {
        for (const QString &s : statements)
            db().execute(s);
    }

private slots:
    void init() { m_folder = new test::ScratchFolder; }
    // The pointers are reset so that a slot which never calls openUnit deletes only null. Without
    // the reset, the next cleanup would delete the previous slot's objects a second time.
    void cleanup() {
        delete m_cadastro;
        delete m_dm;
        delete m_folder;
        m_cadastro = nullptr;
        m_dm = nullptr;
    }

    void keysAreHighestPlusOneInTheirScope() {
        openUnit(test::createUnitDatabase(*m_folder));
        // On empty tables the first code is 1 and the first protocol number of a year is "00001".
        QCOMPARE(m_cadastro->NextRequesterCode(), 1);
        QCOMPARE(m_cadastro->NextProtocolNumber(QStringLiteral("2014")), QStringLiteral("00001"));
        seed({
            "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'A')",
            "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (7, 'B')",  // codes 2-6 freed
            "insert into TBASSUNTO values (3, 'ALVARA')",
            "insert into TBASSUNTO_DOCUMENTOS values (4, 'RG', 3)",
            "insert into TBSETOR values (2, 'OBRAS')",
            "insert into TBRESPONSAVEISPORSETOR values (9, 'JOAO', 2)",
            "insert into TBPROTOCOLO values ('00009', '2013', 1, 3, '2013-12-30', '0', 'X')",
            "insert into TBPROTOCOLO values ('00010', '2013', 1, 3, '2013-12-31', '0', 'X')",
            "insert into TBPROTOCOLO values ('00001', '2014', 1, 3, '2014-01-02', '0', 'X')",
            "insert into TBDOCUMENTOS values (1, '00009', '2013', 'RG', 2)",
            "insert into TBDOCUMENTOS values (2, '00009', '2013', 'CPF', 3)",
            "insert into TBMOVIMENTACAO values (1, '00009', '2013', 2, 9, '2013-12-30', '10:00', '0', null, 'ADM1', '2013-12-30')",
        });
        // Only codes 1 and 7 exist, so the result is 7 + 1 = 8; counting rows would give 3.
        QCOMPARE(m_cadastro->NextRequesterCode(), 8);  // not the count of rows
        QCOMPARE(m_cadastro->NextSubjectCode(), 4);
        QCOMPARE(m_cadastro->NextSectorCode(), 3);
        QCOMPARE(m_cadastro->NextResponsibleCode(), 10);
        // Subject 3 has one required document, numbered 4, so the next is 5. Subject 4 has none,
        // so its count starts again at 1.
        QCOMPARE(m_cadastro->NextSubjectDocumentNumber(3), 5);
        QCOMPARE(m_cadastro->NextSubjectDocumentNumber(4), 1);
        // "00010" sorts after "00009" as text, and each year counts alone.
        QCOMPARE(m_cadastro->NextProtocolNumber(QStringLiteral("2013")), QStringLiteral("00011"));
        // In 2014 only "00001" exists, so the next is "00002"; 2015 has no protocol and starts at
        // "00001".
        QCOMPARE(m_cadastro->NextProtocolNumber(QStringLiteral("2014")), QStringLiteral("00002"));
        QCOMPARE(m_cadastro->NextProtocolNumber(QStringLiteral("2015")), QStringLiteral("00001"));
        // Protocol 00009/2013 holds documents 1 and 2, which gives 3. The same number in 2014 is
        // another protocol and starts at 1.
        QCOMPARE(m_cadastro->NextDocumentNumber(QStringLiteral("00009"), QStringLiteral("2013")), 3);
        QCOMPARE(m_cadastro->NextDocumentNumber(QStringLiteral("00010"), QStringLiteral("2013")), 1);
        QCOMPARE(m_cadastro->NextDocumentNumber(QStringLiteral("00009"), QStringLiteral("2014")), 1);
        // Protocol 00009/2013 has movement 1, so the next is 2; protocol 00001/2014 has no
        // movement and gets 1.
        QCOMPARE(m_cadastro->NextMovementNumber(QStringLiteral("00009"), QStringLiteral("2013")), 2);
        QCOMPARE(m_cadastro->NextMovementNumber(QStringLiteral("00001"), QStringLiteral("2014")), 1);
        // The total adds the last column of the protocol's documents: 2 + 3 = 5. A protocol with
        // no documents gives 0, not null.
        QCOMPARE(m_cadastro->ProtocolPageTotal(QStringLiteral("00009"), QStringLiteral("2013")), 5);
        QCOMPARE(m_cadastro->ProtocolPageTotal(QStringLiteral("00010"), QStringLiteral("2013")), 0);
    }

    // A year's numbers have five digits; when "99999" is taken, the next number would not fit, and
    // the call throws DatabaseError instead.
    void fullYearHasNoNextNumber() {
        openUnit(test::createUnitDatabase(*m_folder));
        seed({"insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'A')",
              "insert into TBASSUNTO values (1, 'ALVARA')",
              "insert into TBPROTOCOLO values ('99999', '2014', 1, 1, '2014-12-31', '0', 'X')"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_cadastro->NextProtocolNumber(QStringLiteral("2014")));
    }

    // Each row pairs a key statement, cut to its first row by firstRowOnly, with the descending
    // index its plan must name.
    void keyQueriesReadOneIndexEntry_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        // The statements the key functions run.
        QTest::newRow("protocol") << firstRowOnly(ProtocolStatements::highestNumberOfYear())
                                  << "IX_TBPROTOCOLO_ANO_ID_DESC";
        QTest::newRow("document") << firstRowOnly(DocumentStatements::highestNumberOfProtocol())
                                  << "IX_TBDOCUMENTOS_ID_DESC";
        QTest::newRow("movement") << firstRowOnly(MovementStatements::highestNumberOfProtocol())
                                  << "IX_TBMOVIMENTACAO_ID_DESC";
        QTest::newRow("required document") << firstRowOnly(SubjectDocumentStatements::highestNumberOfSubject())
                                           << "IX_TBASSUNTO_DOC_DESC";
        QTest::newRow("requester") << firstRowOnly(RequesterStatements::highestCode()) << "IX_TBSOLICITANTE_ID_DESC";
        QTest::newRow("responsible") << firstRowOnly(ResponsibleStatements::highestCodeRows())
                                     << "IX_TBRESPONSAVEIS_ID_DESC";
    }

    void keyQueriesReadOneIndexEntry() {
        // Walking the descending index means the first row is the answer,
        // however many rows the scope holds; a sort would read them all.
        QFETCH(QString, statement);
        QFETCH(QString, index);
        openUnit(test::createUnitDatabase(*m_folder));
        // The statement is only prepared on an empty unit database; the plan is read without
        // running it.
        const QString plan = db().prepare(statement)->plan();
        QVERIFY2(plan.contains(QStringLiteral("ORDER ") + index), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("SORT")), qPrintable(plan));
    }

    // RDB$SYSTEM_FLAG = 0 leaves out the engine's own tables, and a null RDB$VIEW_BLR leaves out
    // views, so the count is user tables only.
    void templateHoldsNineTablesAndUpgradesAreIdle() {
        openUnit(test::createTemplateDatabase(*m_folder));
        m_cadastro->sCONSULTA.setCommandText(QStringLiteral(
            "select count(*) as N from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null"));
        m_cadastro->sCONSULTA.open();
        QCOMPARE(m_cadastro->sCONSULTA.field(QStringLiteral("N")).asInteger(), 9);
        m_cadastro->sCONSULTA.close();
        // Each Ensure call returns true when it changed the schema and false when there was
        // nothing to do, so a second call returning false shows it does no work twice.
        QVERIFY(EnsureLabelScratchTable(*m_dm));  // the template lacks the scratch table
        QVERIFY(!EnsureLabelScratchTable(*m_dm));
        QVERIFY(AuditTrail::ensureTables(db()));  // and the audit trail's tables
        QVERIFY(!AuditTrail::ensureTables(db()));
        // A newly made audit trail has a head equal to a default-constructed Head.
        QCOMPARE(AuditTrail::head(db()), AuditTrail::Head{});
        // The template already carries the sequence column, so this upgrade has nothing to do.
        QVERIFY(!EnsureLabelSequenceColumn(*m_dm, *m_cadastro));
        QVERIFY(!TUDMRelatorio::exists());  // the probe's own module is gone again
    }

    // The stored copies are folded by the database, the typed text by the
    // program: every Latin-1 letter must come out the same on both sides.
    void searchTextFoldsAsTheDatabaseDoes() {
        openUnit(test::createTemplateDatabase(*m_folder));
        QString text = QStringLiteral("abc xyz ABC 0123 %_' ");
        // Covers U+00A0 through U+017F, added after plain letters, digits and the characters %, _
        // and '.
        for (char16_t c = 0xA0; c <= 0x17F; ++c)  // Latin-1 and Latin Extended-A
            text += QChar(c);
        // The parameter is cast to varchar(400) so the fold expression gets a typed text. The
        // database's result is then compared with SearchText::fold on the same text.
        const QString sql = QStringLiteral("select %1 as F from RDB$DATABASE")
                                .arg(SearchText::foldExpression(QStringLiteral("cast(? as varchar(400))")));
        m_cadastro->sCONSULTA.setCommandText(sql, {text});
        m_cadastro->sCONSULTA.open();
        const QString folded = m_cadastro->sCONSULTA.field(QStringLiteral("F")).asString();
        m_cadastro->sCONSULTA.close();
        QCOMPARE(folded, SearchText::fold(text));
        // Letters lose their accents and are upper-cased; ÿ becomes Y, and the apostrophe and
        // spaces stay.
        QCOMPARE(SearchText::fold(QStringLiteral("João Conceição d'Ávila ÑÜÿ")),
                 QStringLiteral("JOAO CONCEICAO D'AVILA NUY"));
    }

    // A unit from before the search tables gets them at its next opening,
    // filled from the registers; from then on the triggers keep them.
    void searchTablesFollowTheirRegisters() {
        openUnit(test::createTemplateDatabase(*m_folder));
        seed({"insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'JOÃO DA SILVA')",
              "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (2, 'maria')",
              "insert into TBSETOR values (4, 'FINANÇAS')"});
        // Two requesters and one sector make 3 copies on the first call; the second call finds
        // them all present and returns 0.
        QCOMPARE(EnsureSearchTables(db()), 3);
        QCOMPARE(EnsureSearchTables(db()), 0);
        // Lists a register's side-table rows as "key=TEXTO", ordered by key, using the key column
        // and table name that SearchTables gives for the register.
        auto copies = [this](const char *table) {
            const SearchTables::Searched &s = SearchTables::of(table);
            m_cadastro->sCONSULTA.setCommandText(
                QStringLiteral("select %1, TEXTO from %2 order by 1").arg(QLatin1String(s.key), s.sideTable()));
            m_cadastro->sCONSULTA.open();
            QStringList rows;
            for (; !m_cadastro->sCONSULTA.eof(); m_cadastro->sCONSULTA.next())
                rows << m_cadastro->sCONSULTA.field(0).asString() + QLatin1Char('=') +
                            m_cadastro->sCONSULTA.field(1).asString();
            m_cadastro->sCONSULTA.close();
            return rows;
        };
        QCOMPARE(copies("TBSOLICITANTE"), (QStringList{"1=JOAO DA SILVA", "2=MARIA"}));
        QCOMPARE(copies("TBSETOR"), QStringList{"4=FINANCAS"});
        // Each kind of change is covered: an update refolds the text, a delete removes the copy,
        // and an insert adds one. A changed key moves the copy to the new key.
        seed({"update TBSOLICITANTE set NOME = 'Zé' where IDSOLICITANTE = 1",
              "delete from TBSOLICITANTE where IDSOLICITANTE = 2",
              "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (3, 'Inês')",
              "insert into TBASSUNTO values (5, 'Certidão')",
              "update TBSETOR set IDSETOR = 6 where IDSETOR = 4"});
        QCOMPARE(copies("TBSOLICITANTE"), (QStringList{"1=ZE", "3=INES"}));
        QCOMPARE(copies("TBASSUNTO"), QStringList{"5=CERTIDAO"});
        QCOMPARE(copies("TBSETOR"), QStringList{"6=FINANCAS"});
        // A copy lost (a workstation stopped halfway, a hand at the database)
        // is made again at the next opening.
        seed({"delete from TBSOLICITANTE_BUSCA where IDSOLICITANTE = 3"});
        // Only the one deleted copy is missing, so the call makes exactly 1 row and leaves the
        // others as they are.
        QCOMPARE(EnsureSearchTables(db()), 1);
        QCOMPARE(copies("TBSOLICITANTE"), (QStringList{"1=ZE", "3=INES"}));
    }

    // The database is made empty, and TBENTIDADE is created by hand in its older form, with one
    // row in it.
    void olderDatabaseIsBroughtUpToDate() {
        // A unit database from an older template: no TBREL_AUX, no CONFIG_SEQ_IMP.
        const QString name = test::createEmptyDatabase(*m_folder, QStringLiteral("OLD.FDB"));
        openUnit(name);
        seed({"create table TBENTIDADE (CNPJ varchar(14) not null, PREFEITO varchar(40) not null, "
              "TESOUREIRO varchar(40) not null, ENDERECO varchar(40), NUMERO varchar(6), BAIRRO varchar(20), "
              "CIDADE varchar(20), CEP varchar(9), FONE varchar(20), RESPONSAVEL_RELATORIO_1 varchar(50), "
              "RESPONSAVEL_RELATORIO_2 varchar(50), COMPLEMENTO varchar(15), ESTADO varchar(30))",
              "insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, CIDADE) values ('06553564000146', 'A', 'B', 'TERESINA')"});
        QVERIFY(EnsureLabelScratchTable(*m_dm));
        // Adding CONFIG_SEQ_IMP must also fill the existing row: the checks below expect 0 there,
        // not null.
        QVERIFY(EnsureLabelSequenceColumn(*m_dm, *m_cadastro));
        m_cadastro->cdsTBEntidade.open();
        QCOMPARE(m_cadastro->cdsTBEntidade.recordCount(), 1);
        QVERIFY(!m_cadastro->cdsTBEntidade.field(QStringLiteral("CONFIG_SEQ_IMP")).isNull());
        QCOMPARE(m_cadastro->cdsTBEntidade.field(QStringLiteral("CONFIG_SEQ_IMP")).asInteger(), 0);
        m_cadastro->cdsTBEntidade.close();

        // A second start, on a fresh connection, executes nothing.
        delete m_cadastro;
        delete m_dm;
        // The module is deleted before the TDM it refers to; then both are built again on the same
        // file with a new connection.
        openUnit(name);
        QVERIFY(!EnsureLabelScratchTable(*m_dm));
        QVERIFY(!EnsureLabelSequenceColumn(*m_dm, *m_cadastro));

        // TUDMRelatorio::exists() is true while an instance lives; constructing a second one
        // throws DatabaseError.
        TUDMRelatorio reports(*m_dm);
        QVERIFY(TUDMRelatorio::exists());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TUDMRelatorio{*m_dm});  // at most one
        reports.cdsTBRel_AUX.open();
        reports.cdsTBRel_AUX.append();
        reports.cdsTBRel_AUX.field(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("ADM1"));
        reports.cdsTBRel_AUX.field(QStringLiteral("PAG_ATUAL")).setAsInteger(1);
        reports.cdsTBRel_AUX.post();
        // applyUpdates writes the posted row to the TBREL_AUX made by the upgrade. refresh reads
        // it back, so the count shows the row reached the table.
        reports.cdsTBRel_AUX.applyUpdates();
        reports.cdsTBRel_AUX.refresh();
        QCOMPARE(reports.cdsTBRel_AUX.recordCount(), 1);
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(KeysAndSchemaTest)
#include "tst_keys_and_schema.moc"
