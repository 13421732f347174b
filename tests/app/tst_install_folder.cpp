/*
 * Checks that the install builder produces a working install folder, and that it refuses to. Each
 * test builds into a fresh scratch folder from options() and then reads the result back through
 * the program's own data modules. The first test covers the files on disk, the access database
 * with its single operator and unit, and a unit database that opens from its stored path. The
 * other tests cover a second build over an existing install, which is refused unless replace is
 * set. They also cover options rejected before anything is written, and demo data whose documents,
 * numbering and statuses hold together.
 */
#include "TestDatabase.h"

#include "access/Tdm2.h"
#include "app/install/DemoDataSeeder.h"
#include "app/install/InstallFolderBuilder.h"
#include "data/ProgramPaths.h"
#include "data/access/PasswordHash.h"
#include "data/firebird/FirebirdError.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "desk/UCpfCnpj.h"

#include <QFile>
#include <QImage>
#include <QtTest>

using namespace kalvero;

class InstallFolderTest : public QObject {
    Q_OBJECT

    static InstallOptions options(const test::ScratchFolder &scratch) {
        // Every field holds a value the builder accepts, so refusesBadOptions can change exactly
        // one of them and know which rule refused the build.
        InstallOptions o;
        o.folder = scratch.file(QStringLiteral("kalvero"));
        o.serverAddress = test::serverAddress();
        o.operatorCode = QStringLiteral("ADM1");
        o.password = QStringLiteral("s3nh4");
        o.operatorName = QStringLiteral("Administrador do Sistema");
        return o;
    }

    // Runs a query whose first column of the first row is an integer and returns it. Closing first
    // lets a set that is already open be reused with new SQL, and closing at the end leaves it
    // ready for the next call.
    static qint64 scalar(RecordSet &query, const QString &sql) {
        query.close();
        query.setCommandText(sql);
        query.open();
        const qint64 n = query.field(0).asInteger();
        query.close();
        return n;
    }

private slots:
    void makesACompleteInstall() {
        test::ScratchFolder scratch;
        const InstallOptions o = options(scratch);
        // The build returns a report of its steps; at least six lines are expected from a complete
        // install.
        const QStringList report = InstallFolderBuilder(o).build();
        // The trailing slash matters: the stored CAMINHO is compared below as this string plus
        // "UN01/".
        const QString folder = o.folder + QLatin1Char('/');
        QVERIFY(report.size() >= 6);

        QFile ini(ProgramPaths::serverAddressFile(folder));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Trimmed because the file may end with a line break after the address.
        QCOMPARE(QString::fromLocal8Bit(ini.readAll()).trimmed(), o.serverAddress);
        // Loading as BMP yields a null image if the emblem is missing or not a readable bitmap.
        QImage emblem(ProgramPaths::emblemFile(folder), "BMP");
        QVERIFY(!emblem.isNull());
        QVERIFY(QFile::exists(ProgramPaths::templateDatabase(folder)));
        QVERIFY(QFileInfo(ProgramPaths::backupFolder(folder, QStringLiteral("01"))).isDir());

        Tdm2 access;
        // The access database name is derived from the server address and folder the same way the
        // program derives it.
        access.MDatabaseSenha.setDatabaseName(Tdm2::databaseNameFor(o.serverAddress, folder));
        access.tbOperacao.open();
        // A fresh install holds exactly one operator, the one named in the options.
        QCOMPARE(access.tbOperacao.recordCount(), 1);
        // The first operator's password is kept as its hash alone.
        QVERIFY(access.tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("ADM1")));
        QVERIFY(access.tbOperacao.field(QStringLiteral("SENHA")).isNull());
        QVERIFY(PasswordHash::matches(access.tbOperacao.field(QStringLiteral("SENHA_HASH")).asString(), QStringLiteral("s3nh4")));
        // Both password columns are checked for the visible flag of their field definitions, here
        // and below for SENHA.
        QVERIFY(!access.tbOperacao.field(QStringLiteral("SENHA_HASH")).def().visible);
        // Level 1 is the level given to the first operator; the name is stored upper-case although
        // the options give it in mixed case.
        QCOMPARE(access.tbOperacao.field(QStringLiteral("ACESSO")).asInteger(), 1);
        QCOMPARE(access.tbOperacao.field(QStringLiteral("NOME")).asString(), QStringLiteral("ADMINISTRADOR DO SISTEMA"));
        QVERIFY(!access.tbOperacao.field(QStringLiteral("SENHA")).def().visible);
        access.tbAcesso.open();
        // The single unit gets code "01" and a folder under the install folder named after that
        // code.
        QCOMPARE(access.tbAcesso.field(QStringLiteral("CODIGO")).asString(), QStringLiteral("01"));
        const QString caminho = access.tbAcesso.field(QStringLiteral("CAMINHO")).asString();
        QCOMPARE(caminho, folder + QStringLiteral("UN01/"));

        // The access tables refuse a second operator or unit of the same code.
        for (RecordSet *set : {&access.tbOperacao, &access.tbAcesso}) {
            // Copies every field of the first row into a new row. post only stores it in the set,
            // so the database is reached at applyUpdates, which must throw.
            set->first();
            const QVariantList row = [&] {
                QVariantList v;
                for (int i = 0; i < set->fieldCount(); ++i)
                    v << set->field(i).value();
                return v;
            }();
            set->append();
            for (int i = 0; i < set->fieldCount(); ++i)
                set->field(i).setValue(row.at(i));
            set->post();
            try {
                set->applyUpdates();
                QFAIL("a duplicate code was written");
            } catch (const DatabaseError &e) {
                // Any other kind of database error fails the check and prints the database's own
                // text.
                QVERIFY2(e.isDuplicateKey(), qPrintable(e.text()));
            }
        }

        // Unit 01 opens by its stored folder, as the login will open it.
        TDM dm;
        // The unit database path is built from the CAMINHO read back, not from the options, so a
        // wrong stored folder would fail here.
        dm.MDatabasePrincipal.setDatabaseName(DatabaseTarget::databaseName(o.serverAddress, ProgramPaths::unitDatabase(caminho)));
        TUDMCadastro cadastro(dm);
        // The schema routines the program's startup runs are applied to the fresh unit; a fresh
        // unit is expected to give true from the first and false from the second.
        QVERIFY(EnsureLabelScratchTable(dm));
        QVERIFY(!EnsureLabelSequenceColumn(dm, cadastro));
        // Without the demo option no protocols are seeded.
        QCOMPARE(scalar(cadastro.sCONSULTA, QStringLiteral("select count(*) from TBPROTOCOLO")), 0);
    }

    void refusesToOverwriteUnlessTold() {
        test::ScratchFolder scratch;
        InstallOptions o = options(scratch);
        InstallFolderBuilder(o).build();
        {
            // The block ends this connection before the second build, so it does not stay open
            // across it.
            Connection unit;
            unit.setDatabaseName(DatabaseTarget::databaseName(
                o.serverAddress, ProgramPaths::unitDatabase(ProgramPaths::unitFolder(o.folder, QStringLiteral("01")))));
            // A row the builder never writes, used to tell a kept unit from a rebuilt one.
            unit.execute(QStringLiteral("insert into TBSETOR values (1, 'OBRAS')"));
        }
        try {
            // Without replace, a second build over the same folder must throw, and its message
            // must point to the --replace option.
            InstallFolderBuilder(o).build();
            QFAIL("an existing install was overwritten");
        } catch (const InstallError &e) {
            QVERIFY(e.text().contains(QStringLiteral("--replace")));
        }
        Connection unit;
        unit.setDatabaseName(DatabaseTarget::databaseName(
            o.serverAddress, ProgramPaths::unitDatabase(ProgramPaths::unitFolder(o.folder, QStringLiteral("01")))));
        RecordSet sectors(QStringLiteral("sectors"));
        sectors.setConnection(&unit);
        QCOMPARE(scalar(sectors, QStringLiteral("select count(*) from TBSETOR")), 1);  // kept
        // Closed before the replacing build; the next scalar call reuses the same set on this
        // connection afterwards.
        unit.close();

        // With replace set the build goes ahead and recreates the unit, so the row inserted above
        // is gone.
        o.replace = true;
        InstallFolderBuilder(o).build();
        QCOMPARE(scalar(sectors, QStringLiteral("select count(*) from TBSETOR")), 0);
    }

    void refusesBadOptions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("short operator code") << "operator" << "ADM";
        QTest::newRow("long password") << "password" << "123456";
        QTest::newRow("short name") << "name" << "AB";
        // A folder path too long to fit the unit's CAMINHO column must be refused up front.
        QTest::newRow("folder too long for CAMINHO") << "folder" << "/tmp/a-folder-whose-name-is-far-too-long-for-a-unit";
    }

    void refusesBadOptions() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::ScratchFolder scratch;
        InstallOptions o = options(scratch);
        // Only the field named by the data row is changed, so each row tests one rule.
        if (field == QLatin1String("operator"))
            o.operatorCode = value;
        else if (field == QLatin1String("password"))
            o.password = value;
        else if (field == QLatin1String("name"))
            o.operatorName = value;
        else
            o.folder = value;
        // Validation happens before any writing: the build throws and no access database is left
        // in the folder.
        QVERIFY_THROWS_EXCEPTION(InstallError, InstallFolderBuilder(o).build());
        QVERIFY(!QFile::exists(ProgramPaths::accessDatabase(o.folder)));
    }

    void demoDataIsConsistent() {
        test::ScratchFolder scratch;
        InstallOptions o = options(scratch);
        // Asks the builder to seed demo data into unit 01.
        o.demo = true;
        InstallFolderBuilder(o).build();
        TDM dm;
        dm.MDatabasePrincipal.setDatabaseName(DatabaseTarget::databaseName(
            o.serverAddress, ProgramPaths::unitDatabase(ProgramPaths::unitFolder(o.folder, QStringLiteral("01")))));
        RecordSet &q = dm.SQLConsulta;
        QCOMPARE(scalar(q, QStringLiteral("select count(*) from TBENTIDADE")), 1);
        // The comparison is true when both are null or both are set, so a count of 0 means each
        // requester has exactly one of CPF or CNPJ.
        QCOMPARE(scalar(q, QStringLiteral("select count(*) from TBSOLICITANTE where (CPF is null) = (CNPJ is null)")), 0);
        // Every document checks; two companies have the alphanumeric CNPJ.
        QStringList alphanumeric;
        q.close();
        q.setCommandText(QStringLiteral("select CPF, CNPJ from TBSOLICITANTE"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString cpf = q.field(QStringLiteral("CPF")).asString();
            const QString cnpj = q.field(QStringLiteral("CNPJ")).asString();
            // An empty CPF marks a company, so its CNPJ is checked instead; the values are printed
            // on failure.
            QVERIFY2(cpf.isEmpty() ? CnpjIsValid(cnpj) : CpfIsValid(cpf), qPrintable(cpf + cnpj));
            // Any upper-case letter marks a CNPJ as alphanumeric.
            if (cnpj.contains(QRegularExpression(QStringLiteral("[A-Z]"))))
                alphanumeric << cnpj;
        }
        q.close();
        QCOMPARE(alphanumeric.size(), 2);
        // At least 200 protocols spread over exactly two years, with both status '1' and status
        // '2' present.
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBPROTOCOLO")) >= 200);
        QVERIFY(scalar(q, QStringLiteral("select count(distinct ANO) from TBPROTOCOLO")) == 2);
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBPROTOCOLO where STATUS = '1'")) > 0);
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBPROTOCOLO where STATUS = '2'")) > 0);
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBMOVIMENTACAO")) > 0);
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBASSUNTO_DOCUMENTOS")) > 0);
        QVERIFY(scalar(q, QStringLiteral("select count(*) from TBRESPONSAVEISPORSETOR")) > 0);
        // Numbers run 00001.. without gaps in each year; documents from 1 in each protocol.
        QCOMPARE(scalar(q, QStringLiteral("select count(*) from (select ANO from TBPROTOCOLO group by ANO "
                                          "having max(cast(IDPROTOCOLO as integer)) <> count(*))")), 0);
        // A protocol with documents 1, 2, 3 gives min 1, max 3 and count 3 and is not counted; 1,
        // 2, 4 gives max 4 against count 3 and is. The year check above works the same way on
        // protocol numbers.
        QCOMPARE(scalar(q, QStringLiteral("select count(*) from (select IDPROTOCOLO, ANO from TBDOCUMENTOS "
                                          "group by IDPROTOCOLO, ANO having min(IDDOCUMENTO) <> 1 or "
                                          "max(IDDOCUMENTO) <> count(*))")), 0);
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(InstallFolderTest)
#include "tst_install_folder.moc"
