// The audit trail: every kind of write the desk makes leaves its row in the
// same transaction, with who, where and the values before and after; the
// chain finds a row changed or removed behind the program's back; desks
// writing at once keep one chain; backups record the head and a restore says
// whether its trail continues it; the screen lists, checks and prints; and no
// statement outside the save path writes a desk table.
#include "BackupFixture.h"
#include "PagePlaces.h"
#include "ProtocolFixture.h"
#include "ScriptedAnswers.h"
#include "WindowDriving.h"

#include "audit/AuditTrailScreen.h"
#include "backup/BackupPlace.h"
#include "backup/UnitRestore.h"
#include "data/Clock.h"
#include "data/access/OperatorPasswords.h"
#include "data/audit/TrailCheck.h"
#include "data/modules/TrailStatements.h"
#include "data/records/RecordSet.h"
#include "data/schema/AccessSchema.h"
#include "data/schema/UnitSchema.h"
#include "data/session/SessionState.h"
#include "desk/MovementStore.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <thread>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The moment the clock is fixed to before each test; backups and restores below are named and
// stamped with it.
const QDateTime When(QDate(2026, 12, 11), QTime(10, 0));

// Every trail row of the connection, from sequence 0 on, in the order TrailCheck returns them.
QVector<TrailRow> trailOf(Connection &connection) {
    return TrailCheck::rows(connection, TrailStatements::rowsFrom(), {qint64(0)});
}

// A row as a test expects it: table, action, protocol and a part of its values.
struct Expected {
    QString table;
    QString action;
    QString protocol;
    // Matched as a part of the row's values, so a test names only the one field change it cares
    // about.
    QString values;
};

// Reads the rows added since the last call and compares them with what the
// step should have written, in order.
class TrailWatch {
public:
    // Keeps a reference, so the connection must outlive the watch.
    explicit TrailWatch(Connection &connection) : m_connection(connection) {}
    // m_seen is how many rows earlier calls consumed; each call compares only the rows after it
    // and then moves it to the end. For example, after the first save m_seen is 2, and a later
    // save adding one row yields exactly that row from mid(2). An empty expected list therefore
    // asserts the step wrote nothing.
    void expect(const char *step, const QList<Expected> &expected, const QString &operatorCode = "0001") {
        const QVector<TrailRow> all = trailOf(m_connection);
        const QVector<TrailRow> added = all.mid(m_seen);
        m_seen = all.size();
        // The counts are compared first, and QVERIFY2 returns from expect on failure, so added[i]
        // below stays in range.
        QVERIFY2(added.size() == expected.size(),
                 qPrintable(QStringLiteral("%1: %2 rows, %3 expected").arg(step).arg(added.size()).arg(expected.size())));
        for (int i = 0; i < expected.size(); ++i) {
            const TrailRow &row = added[i];
            const Expected &e = expected[i];
            const QString where = QStringLiteral("%1, row %2: %3 %4 %5 [%6]")
                                      .arg(step)
                                      .arg(i)
                                      .arg(row.entry.table, row.entry.action, row.entry.protocol, row.entry.values);
            QVERIFY2(row.entry.table == e.table && row.entry.action == e.action && row.entry.protocol == e.protocol &&
                         row.entry.values.contains(e.values),
                     qPrintable(where));
            // Every row must carry the operator set on the connection ("0001" unless given) and
            // this machine's workstation name.
            QCOMPARE(row.operatorName, operatorCode);
            QCOMPARE(row.workstation, AuditTrail::workstation());
        }
    }
    // Re-reads the trail on each call and returns a reference to the member, so first() and last()
    // always see the latest rows.
    const QVector<TrailRow> &all() { return m_all = trailOf(m_connection); }

private:
    Connection &m_connection;
    qsizetype m_seen = 0;
    QVector<TrailRow> m_all;
};

// A register's row written as its window writes it: through a record set.
void insertRow(Connection &connection, const QString &table, const QVariantMap &values) {
    // The record set's name is "cds" plus the table. A where clause matching no row loads only the
    // columns, and the write reaches the database at applyUpdates, the same path a register window
    // takes.
    RecordSet set(QStringLiteral("cds") + table);
    set.setConnection(&connection);
    set.openWith(QStringLiteral("select * from %1 where 1 = 0").arg(table));
    set.append();
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        set.field(v.key()).setValue(v.value());
    set.post();
    set.applyUpdates();
}

// The query must select at least one row; the current row is then edited with the given values or,
// when remove is set, deleted.
void changeRow(Connection &connection, const QString &sql, const QVariantMap &values, bool remove = false) {
    RecordSet set(QStringLiteral("cdsAlteracao"));
    set.setConnection(&connection);
    set.openWith(sql);
    // QVERIFY returns from this helper only; the calling test goes on and fails at its next
    // expect.
    QVERIFY(!set.isEmpty());
    if (remove) {
        set.deleteRecord();
    } else {
        set.edit();
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            set.field(v.key()).setValue(v.value());
        set.post();
    }
    set.applyUpdates();
}

// Creates the access database file in the folder with its tables and returns its name; the
// connection is closed so callers open their own.
QString accessDatabase(const ScratchFolder &folder) {
    const QString name = createEmptyDatabase(folder, QStringLiteral("DBACESSO.FDB"));
    Connection access;
    access.setDatabaseName(name);
    AccessSchema::createTables(access);
    access.close();
    return name;
}

// Five sectors written one save each: five rows on the trail.
void fiveWrites(Connection &connection, int first = 11) {
    for (int i = first; i < first + 5; ++i)
        insertRow(connection, QStringLiteral("TBSETOR"), {{"IDSETOR", i}, {"NOME", QStringLiteral("SETOR %1").arg(i)}});
}

}  // namespace

class AuditTrailTest : public QObject {
    Q_OBJECT

private slots:
    // Every test sees the same fixed now; cleanup clears it so it does not carry over.
    void init() { Clock::setNow(When); }
    void cleanup() { Clock::setNow(QDateTime()); }

    // The desk's steps on a unit, one after the other, each with the rows it
    // must leave: protocols and documents, a later save, movements,
    // cancellations, the registers and the entity, and a backup.
    void everyWriteOfTheUnitIsOnTheTrail() {
        ProtocolFixture f;
        // Setup rows are written through the fixture's other connection; the empty expect below
        // proves they left no trail rows.
        f.other.execute(QStringLiteral("insert into TBSETOR values (1, 'GABINETE')"));
        f.other.execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (1, 'JOAO', 1)"));
        f.other.execute(QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO) values ('1', 'ANTONIO', 'B')"));
        Connection &desk = f.desk->connection();
        // Rows written after this carry operator "0001", the default TrailWatch expects.
        desk.setTrailOperator(QStringLiteral("0001"));
        TrailWatch trail(desk);
        trail.expect("the fixture's own statements", {});

        f.typeNew(QStringLiteral("PEDIDO DE ALVARA"), 1);
        f.store->saveFirst(QDate(2014, 6, 5), 0, {QStringLiteral("RG")});
        // A first save writes the protocol and then its document, both tagged with the protocol as
        // five-digit number and year.
        trail.expect("first save", {{"TBPROTOCOLO", TrailAction::Insert, "00001/2026", "DESCRICAO: PEDIDO DE ALVARA"},
                                    {"TBDOCUMENTOS", TrailAction::Insert, "00001/2026", "NOMEDOCUMENTO: RG"}});
        // The key lists the primary key columns as name=value joined by "; ".
        QCOMPARE(trail.all().first().entry.key, QStringLiteral("IDPROTOCOLO=00001; ANO=2026"));
        QCOMPARE(trail.all().first().entry.requester.toInt(), 1);

        f.protocols().field(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("PEDIDO CORRIGIDO"));
        f.store->saveChanges(QDate(2014, 6, 5), 0);
        // An update records each changed field as "old → new".
        trail.expect("later save", {{"TBPROTOCOLO", TrailAction::Update, "00001/2026",
                                     "DESCRICAO: PEDIDO DE ALVARA → PEDIDO CORRIGIDO"}});
        QVERIFY(!trail.all().last().entry.values.contains(QStringLiteral("STATUS")));  // only what changed

        f.store->loadDocuments();
        QVERIFY(f.documents().locate(QStringLiteral("IDDOCUMENTO"), 1));
        f.store->removeCurrentDocument();
        trail.expect("document removed", {{"TBDOCUMENTOS", TrailAction::Delete, "00001/2026", "NOMEDOCUMENTO: RG"}});

        // Movements are saved through a store of their own on the desk's register, and each save
        // is trailed under the same protocol.
        MovementStore movements(f.desk->cadastro);
        movements.openProtocol(QStringLiteral("00001"), QStringLiteral("2026"));
        movements.startNew();
        movements.movements().field(QStringLiteral("SETOR")).setAsInteger(1);
        movements.movements().field(QStringLiteral("RESPONSAVEL")).setAsInteger(1);
        movements.save(QDate(2014, 6, 6), QTime(9, 0), QStringLiteral("0001"));
        trail.expect("movement", {{"TBMOVIMENTACAO", TrailAction::Insert, "00001/2026", "SETOR: 1"}});
        movements.cancelCurrent(QStringLiteral("SETOR ERRADO"));
        // Cancelling is its own action, not an update, and is recorded with the status field going
        // from 0 to 1.
        trail.expect("movement cancelled", {{"TBMOVIMENTACAO", TrailAction::Cancel, "00001/2026", "SITUACAO: 0 → 1"}});
        movements.closeProtocol();

        // The protocol list is loaded with status "0" so that the saved protocol can be found and
        // cancelled.
        f.store->loadList(ProtocolListQuery::ofStatus(QStringLiteral("0")));
        QVERIFY(f.store->findInList(QStringLiteral("00001"), QStringLiteral("2026")));
        f.store->cancelCurrent(QStringLiteral("DESISTÊNCIA"));
        trail.expect("protocol cancelled", {{"TBPROTOCOLO", TrailAction::Cancel, "00001/2026", "STATUS: 0 → 1"}});
        QVERIFY(trail.all().last().entry.values.contains(QStringLiteral("MOTIVO: DESISTÊNCIA")));

        insertRow(desk, QStringLiteral("TBSOLICITANTE"),
                  {{"IDSOLICITANTE", 2}, {"NOME", QStringLiteral("BEATRIZ")}, {"CPF", QStringLiteral("52998224725")}});
        // Register rows belong to no protocol, so the protocol column is empty; the requester
        // column holds the new requester's ID.
        trail.expect("requester", {{"TBSOLICITANTE", TrailAction::Insert, "", "CPF: 52998224725"}});
        QCOMPARE(trail.all().last().entry.requester.toInt(), 2);
        changeRow(desk, QStringLiteral("select * from TBASSUNTO where IDASSUNTO = 2"),
                  {{"DESCRICAO", QStringLiteral("CERTIDÃO NEGATIVA")}});
        trail.expect("subject", {{"TBASSUNTO", TrailAction::Update, "", "DESCRICAO: CERTIDAO → CERTIDÃO NEGATIVA"}});
        insertRow(desk, QStringLiteral("TBSETOR"), {{"IDSETOR", 3}, {"NOME", QStringLiteral("OBRAS")}});
        // Inserting and then deleting the same sector leaves two rows, one for each write.
        changeRow(desk, QStringLiteral("select * from TBSETOR where IDSETOR = 3"), {}, true);
        trail.expect("sector in and out", {{"TBSETOR", TrailAction::Insert, "", "NOME: OBRAS"},
                                           {"TBSETOR", TrailAction::Delete, "", "IDSETOR: 3"}});
        changeRow(desk, QStringLiteral("select * from TBENTIDADE"), {{"PREFEITO", QStringLiteral("BENEDITO")}});
        trail.expect("entity", {{"TBENTIDADE", TrailAction::Update, "", "PREFEITO: ANTONIO → BENEDITO"}});

        // A refused write leaves no row.
        try {
            // Sector 1 was inserted at setup, so this key is a duplicate and the database refuses
            // it. The expect that follows shows no trail row survives the refused write.
            insertRow(desk, QStringLiteral("TBSETOR"), {{"IDSETOR", 1}, {"NOME", QStringLiteral("REPETIDO")}});
            QFAIL("a repeated key was written");
        } catch (const DatabaseError &) {
        }
        trail.expect("refused", {});

        ScratchFolder backups;
        UnitBackup backup(f.database);
        backup.setTrailOperator(QStringLiteral("0001"));
        // The head is taken before the backup; the archive must record this head, and the backup
        // row's text names its sequence.
        const AuditTrail::Head before = AuditTrail::head(desk);
        backup.writeTo(backups.file(QStringLiteral("BackupUN01.rar")), When);
        trail.expect("backup", {{"DBPROTOCOLO", TrailAction::Backup, "",
                                 QStringLiteral("Trilha até o registro %1").arg(before.sequence)}});
        QCOMPARE(UnitBackup::recordedTrailHead(backups.file(QStringLiteral("BackupUN01.rar"))), before);

        // The whole chain checks out, every row written by the steps was checked, and the recorded
        // head is the last row.
        const TrailVerdict verdict = TrailCheck::verify(desk);
        QVERIFY2(verdict.intact, qPrintable(verdict.text()));
        QCOMPARE(verdict.rows, trail.all().size());
        QCOMPARE(verdict.head, verdict.last);
    }

    // Operators and units are on the access database's trail; no password
    // nor its hash is ever on it.
    void operatorsAndUnitsAreOnTheAccessTrail() {
        ScratchFolder folder;
        Connection access;
        access.setDatabaseName(accessDatabase(folder));
        // The access schema's catalogue is given to the connection, as the unit's is elsewhere,
        // before any write is watched.
        access.setCatalogue(&AccessSchema::catalogue());
        access.setTrailOperator(QStringLiteral("0001"));
        TrailWatch trail(access);

        OperatorPasswords passwords(access);
        passwords.addOperator(QStringLiteral("0002"), QStringLiteral("12345"), 2, QStringLiteral("ANA"));
        // The new hash is not written to the trail; the column shows only that it was changed.
        trail.expect("operator added", {{"OPERACAO", TrailAction::Insert, "", "SENHA_HASH: (alterada)"}});
        // A password kept readable by an older version goes into a hash at login.
        access.execute(QStringLiteral("insert into OPERACAO (USUARIO, SENHA, ACESSO, NOME) values ('0003', '54321', 3, 'BIA')"));
        QVERIFY(passwords.check(QStringLiteral("0003"), QStringLiteral("54321")).accepted);
        // The check accepts the readable password and turns it into a hash; the trail marks the
        // old column as changed without its value.
        trail.expect("password hashed", {{"OPERACAO", TrailAction::Update, "", "SENHA: (alterada)"}});
        changeRow(access, QStringLiteral("select * from OPERACAO where USUARIO = '0002'"),
                  {{"NOME", QStringLiteral("ANA MARIA")}, {"SENHA_HASH", QStringLiteral("$argon2id$outro")}});
        // The hash is changed along with the name, and only the name's change is checked here; the
        // scan below shows the new hash value is absent.
        trail.expect("operator changed", {{"OPERACAO", TrailAction::Update, "", "NOME: ANA → ANA MARIA"}});
        insertRow(access, QStringLiteral("ACESSO"),
                  {{"CODIGO", QStringLiteral("01")}, {"PREFEITURA", QStringLiteral("PREFEITURA DE PATOS")},
                   {"CAMINHO", QStringLiteral("UN01")}, {"MUNICIPIO", QStringLiteral("PATOS")}});
        trail.expect("unit", {{"ACESSO", TrailAction::Insert, "", "PREFEITURA: PREFEITURA DE PATOS"}});

        // No trail row may contain either password, the hash scheme's name, or the hash's tail.
        for (const TrailRow &row : trail.all())
            for (const char *secret : {"12345", "54321", "argon2", "$outro"})
                QVERIFY2(!row.entry.values.contains(QLatin1String(secret)), qPrintable(row.entry.values));
        QVERIFY(TrailCheck::verify(access).intact);
        access.close();
    }

    // What the chain finds when the trail is touched behind the program's
    // back, by another attachment as any database tool would.
    void theChainFindsTheFirstRowTouched_data() {
        // firstBroken 0 means an intact trail. reason is compared as the start of the verdict's
        // reason.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("rehash");
        QTest::addColumn<qint64>("firstBroken");
        QTest::addColumn<QString>("reason");
        QTest::newRow("untouched") << QString() << false << qint64(0) << QString();
        QTest::newRow("values changed") << "update TBTRILHA set VALORES = 'NOME: OUTRO' where IDTRILHA = 2" << false
                                        << qint64(2) << "O conteúdo do registro 2";
        QTest::newRow("operator changed") << "update TBTRILHA set OPERADOR = '0009' where IDTRILHA = 4" << false
                                          << qint64(4) << "O conteúdo do registro 4";
        // Row 2 is changed and then its hash is recomputed, so row 2 checks out by itself. The
        // break shows at row 3, whose link back to row 2 no longer matches.
        QTest::newRow("changed and hashed again") << "update TBTRILHA set VALORES = 'NOME: OUTRO' where IDTRILHA = 2"
                                                  << true << qint64(3) << "O registro 3 não continua";
        QTest::newRow("a row removed") << "delete from TBTRILHA where IDTRILHA = 3" << false << qint64(3)
                                       << "O registro 3 foi removido";
        QTest::newRow("two rows removed") << "delete from TBTRILHA where IDTRILHA in (2, 3)" << false << qint64(2)
                                          << "Os registros 2 a 3 foram removidos";
        QTest::newRow("the last rows removed") << "delete from TBTRILHA where IDTRILHA >= 4" << false << qint64(4)
                                               << "Os últimos registros da trilha (4 a 5)";
    }
    void theChainFindsTheFirstRowTouched() {
        QFETCH(QString, sql);
        QFETCH(bool, rehash);
        QFETCH(qint64, firstBroken);
        QFETCH(QString, reason);
        ScratchFolder folder;
        const QString database = createUnitDatabase(folder);
        Workstation desk(database);
        // Five writes give trail rows 1 to 5.
        fiveWrites(desk.connection());
        if (!sql.isEmpty())
            executeOn(database, sql);
        if (rehash) {
            // Index 1 is the row with IDTRILHA 2, already changed. Its own hash is stored again so
            // the row agrees with its new content.
            TrailRow row = trailOf(desk.connection()).at(1);
            executeOn(database, QStringLiteral("update TBTRILHA set HASH = ? where IDTRILHA = 2"), {row.computedHash()});
        }
        const TrailVerdict verdict = TrailCheck::verify(desk.connection());
        QCOMPARE(verdict.intact, firstBroken == 0);
        QCOMPARE(verdict.firstBroken, firstBroken);
        QVERIFY2(verdict.reason.startsWith(reason), qPrintable(verdict.reason));
        if (firstBroken)
            QVERIFY(verdict.text().contains(QStringLiteral("Primeiro registro com problema: %1.").arg(firstBroken)));
        // The program goes on adding to a broken trail; the break stays found.
        fiveWrites(desk.connection(), 21);
        QCOMPARE(TrailCheck::verify(desk.connection()).firstBroken, firstBroken);
    }

    // Desks saving at the same moment take the trail's head in turn: one
    // chain, every save on it once.
    void desksSavingAtOnceKeepOneChain() {
        ProtocolFixture f;
        // Three desks saving eight protocols each gives 24 saves.
        constexpr int Desks = 3, Saves = 8;
        std::vector<std::thread> threads;
        // Exceptions are caught inside each thread and counted. An uncaught one would end the
        // process through std::terminate.
        std::atomic<int> failures = 0;
        for (int d = 0; d < Desks; ++d)
            threads.emplace_back([&, d] {
                try {
                    // Each thread has its own workstation and connection, with operators "0001" to
                    // "0003".
                    Workstation desk(f.database);
                    desk.connection().setTrailOperator(QStringLiteral("000%1").arg(d + 1));
                    ProtocolStore store(desk.cadastro);
                    store.openLists();
                    for (int i = 0; i < Saves; ++i) {
                        store.startNew();
                        desk.cadastro.cdsTBProtocolo.field(QStringLiteral("SOLICITANTE")).setAsInteger(1);
                        desk.cadastro.cdsTBProtocolo.field(QStringLiteral("ASSUNTO")).setAsInteger(2);
                        desk.cadastro.cdsTBProtocolo.field(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("PEDIDO"));
                        store.saveFirst(QDate(2014, 6, 5), 0, {});
                    }
                } catch (...) {
                    ++failures;
                }
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(failures.load(), 0);
        // The check runs on the fixture's other connection. It must find 24 intact rows, each for
        // a different protocol, so no save was lost or numbered twice.
        const TrailVerdict verdict = TrailCheck::verify(f.other);
        QVERIFY2(verdict.intact, qPrintable(verdict.text()));
        QCOMPARE(verdict.rows, qint64(Desks * Saves));
        QCOMPARE(f.count("select count(distinct PROTOCOLO) from TBTRILHA"), qint64(Desks * Saves));
    }

    // A backup records the head; restoring an older one says its trail
    // continues that head and where the replaced database had got to; one
    // whose trail was touched before the backup does not continue it.
    void aRestoreSaysWhetherItsTrailContinuesTheBackup() {
        BackupFixture f;
        Connection desk;
        desk.setDatabaseName(f.databaseName);
        desk.setCatalogue(&UnitSchema::catalogue());
        // Five writes put the head at sequence 5, which the archive must record.
        fiveWrites(desk);
        const QString older = f.archive(BackupPlace::archiveName(QStringLiteral("01"), When));
        UnitBackup(f.databaseName).writeTo(older, When);
        const std::optional<AuditTrail::Head> recorded = UnitBackup::recordedTrailHead(older);
        QVERIFY(recorded);
        QCOMPARE(recorded->sequence, qint64(5));
        // A sixth row, written after the backup, becomes the head of the database the restore
        // replaces.
        insertRow(desk, QStringLiteral("TBSETOR"), {{"IDSETOR", 40}, {"NOME", QStringLiteral("DEPOIS")}});
        const AuditTrail::Head replaced = AuditTrail::head(desk);
        desk.close();

        UnitRestore restore(f.databaseName);
        restore.setTrailOperator(QStringLiteral("0001"));
        const QString safety = f.archive(QStringLiteral("seguranca.rar"));
        // The replaced database goes to the safety archive, whose name the restore's text must
        // mention.
        const RestoredTrail trail = restore.restoreFrom(older, safety, When);
        QVERIFY(trail.continues);
        QCOMPARE(*trail.recorded, *recorded);
        QCOMPARE(trail.replaced, replaced);
        QVERIFY2(trail.text().startsWith(QStringLiteral(
                     "A trilha de auditoria restaurada continua a registrada no backup (até o registro 5).")),
                 qPrintable(trail.text()));
        QVERIFY(trail.text().contains(QStringLiteral("estão na cópia de segurança seguranca.rar")));
        // After reopening, the last row is the restore itself, by the operator set on the restore,
        // and the chain still checks out.
        desk.open();
        const QVector<TrailRow> after = trailOf(desk);
        QCOMPARE(after.last().entry.action, TrailAction::Restore);
        QCOMPARE(after.last().operatorName, QStringLiteral("0001"));
        QVERIFY(after.last().entry.values.contains(QStringLiteral("até o registro 5, continuada")));
        QVERIFY(TrailCheck::verify(desk).intact);

        // Touched before the backup: the restored trail does not continue it.
        executeOn(f.databaseName, QStringLiteral("update TBTRILHA set VALORES = 'X' where IDTRILHA = 1"));
        desk.close();
        // One day later than the first archive, so the two archive names differ.
        const QString touched = f.archive(BackupPlace::archiveName(QStringLiteral("01"), When.addDays(1)));
        UnitBackup(f.databaseName).writeTo(touched, When);
        const RestoredTrail broken =
            UnitRestore(f.databaseName).restoreFrom(touched, f.archive(QStringLiteral("seguranca2.rar")), When);
        QVERIFY(!broken.continues);
        QCOMPARE(broken.verdict.firstBroken, qint64(1));
        QVERIFY2(broken.text().contains(QStringLiteral("NÃO continua")), qPrintable(broken.text()));
    }

    // The screen: filters, the list, "Verificar" before and after a row is
    // touched, and the printout.
    void theScreenListsChecksAndPrints() {
        ProtocolFixture f;
        Connection &desk = f.desk->connection();
        desk.setTrailOperator(QStringLiteral("0001"));
        // Two protocols saved by "0001" leave three rows: the first with its document, the second
        // alone. The sector added by "0002" makes four in all.
        f.typeNew();
        f.store->saveFirst(QDate(2014, 6, 5), 0, {QStringLiteral("RG")});
        f.typeNew(QStringLiteral("OUTRO PEDIDO"), 2);
        f.store->saveFirst(QDate(2014, 6, 5), 0, {});
        desk.setTrailOperator(QStringLiteral("0002"));
        insertRow(desk, QStringLiteral("TBSETOR"), {{"IDSETOR", 7}, {"NOME", QStringLiteral("ARQUIVO")}});
        ScratchFolder folder;
        Connection access;
        access.setDatabaseName(accessDatabase(folder));
        access.setCatalogue(&AccessSchema::catalogue());

        const ScriptedAnswers answers;
        SessionState session;
        session.OperatorCode = QStringLiteral("0001");
        session.OperatorLevel = 1;
        session.UnitLabel = QStringLiteral("01-PREFEITURA DE PATOS");
        QStringList printed;
        // The print callback keeps the report's texts instead of printing them.
        AuditTrailScreen screen(desk, access, session,
                                [&](ReportLayout &layout, QWidget *) { printed = test::allTexts(layout.run()); });
        screen.show();
        auto *operatorBox = test::named<QLineEdit>(&screen, QStringLiteral("edtOperador"));
        auto *protocolBox = test::named<QLineEdit>(&screen, QStringLiteral("edtProtocolo"));
        auto *action = test::named<QComboBox>(&screen, QStringLiteral("cbAcao"));
        auto *from = test::named<QDateEdit>(&screen, QStringLiteral("dtInicio"));
        auto *search = test::named<QPushButton>(&screen, QStringLiteral("btnConsultar"));
        auto *list = test::named<QTableWidget>(&screen, QStringLiteral("grdTrilha"));
        auto *message = test::named<QLabel>(&screen, QStringLiteral("lblMensagem"));
        // The start date begins at the first day of the clock's month.
        QCOMPARE(from->date(), QDate(2026, 12, 1));

        // Each search sets the operator, protocol and action boxes, and names the row count and
        // message it must give.
        const struct {
            const char *operatorCode;
            const char *protocol;
            int action;  // index in the box; 0 is "Todas"
            int rows;
            const char *message;
        } searches[] = {
            {"", "", 0, 4, "4 registros encontrados."},
            {"0002", "", 0, 1, "1 registro encontrado."},
            {"", "1/2026", 0, 2, "2 registros encontrados."},
            {"", "2/2026", 1, 1, "1 registro encontrado."},
            {"", "", 3, 0, "Nenhum registro da trilha com estes filtros."},
        };
        for (const auto &s : searches) {
            operatorBox->setText(QString::fromUtf8(s.operatorCode));
            protocolBox->setText(QString::fromUtf8(s.protocol));
            action->setCurrentIndex(s.action);
            search->click();
            QCOMPARE(list->rowCount(), s.rows);
            QCOMPARE(message->text(), QString::fromUtf8(s.message));
        }
        // The protocol as typed is shown as the trail keeps it.
        protocolBox->setText(QStringLiteral(" 2 / 2026"));
        search->click();
        QCOMPARE(protocolBox->text(), QStringLiteral("00002/2026"));

        // A protocol that is not number/year is refused with the way to type it.
        MessageService::clearShown();
        protocolBox->setText(QStringLiteral("abc"));
        search->click();
        QCOMPARE(MessageService::shown().size(), 1);
        QCOMPARE(MessageService::shown().first().text, QStringLiteral("Digite o protocolo como número/ano, por exemplo 12/2026."));

        // With the filters cleared, all four rows are listed again, newest first. The top row is
        // the sector written by "0002", shown with its key.
        protocolBox->clear();
        action->setCurrentIndex(0);
        search->click();
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("4"));  // newest first
        QCOMPARE(list->item(0, 4)->text(), TrailAction::Insert);
        QCOMPARE(list->item(0, 5)->text(), QStringLiteral("TBSETOR (IDSETOR=7)"));

        MessageService::clearShown();
        test::named<QPushButton>(&screen, QStringLiteral("btnVerificar"))->click();
        QCOMPARE(MessageService::shown().last().text, QStringLiteral("A trilha está íntegra: 4 registros conferidos, do 1 ao 4."));
        // Row 2 is changed outside the screen. The next check must name it as the first broken row
        // and warn.
        f.other.execute(QStringLiteral("update TBTRILHA set VALORES = 'NOME: OUTRO' where IDTRILHA = 2"));
        test::named<QPushButton>(&screen, QStringLiteral("btnVerificar"))->click();
        QVERIFY2(MessageService::shown().last().text.startsWith(
                     QStringLiteral("A trilha foi alterada fora do programa. Primeiro registro com problema: 2.")),
                 qPrintable(MessageService::shown().last().text));
        QCOMPARE(MessageService::shown().last().icon, MessageService::Icon::Warning);

        // The printout carries the last check's result along with the listed rows.
        test::named<QPushButton>(&screen, QStringLiteral("btnVisualizar"))->click();
        const QString text = printed.join(u'\n');
        for (const QString &expected : {QStringLiteral("TRILHA DE AUDITORIA"), QStringLiteral("PEDIDO DE ALVARA"),
                                        QStringLiteral("IDSETOR=7"), QStringLiteral("Registros listados: 4."),
                                        QStringLiteral("Primeiro registro com problema: 2.")})
            QVERIFY2(text.contains(expected), qPrintable(expected));

        // The access database's trail is the other choice.
        test::named<QComboBox>(&screen, QStringLiteral("cbTrilha"))->setCurrentIndex(1);
        QCOMPARE(list->rowCount(), 0);
        search->click();
        QCOMPARE(message->text(), QStringLiteral("Nenhum registro da trilha com estes filtros."));
        access.close();
    }

    // The trail is never written by hand: no statement of the program but
    // the record sets' own writer (and the install tool seeding a database
    // nobody has used yet) inserts, updates or deletes rows of a desk table.
    void noStatementOutsideTheSavePathWritesADeskTable() {
        QStringList deskTables;
        for (const TableDefinition &t : UnitSchema::templateTables())
            deskTables << t.name;
        deskTables << AccessSchema::operatorTable().name << AccessSchema::unitTable().name;
        // The pattern matches a write verb followed by a desk table's name as a whole word,
        // case-insensitively. "UPDATE TBSETOR set" matches, while a table whose name only starts
        // with TBSETOR does not.
        const QRegularExpression write(
            QStringLiteral("\\b(insert\\s+into|update\\s+or\\s+insert\\s+into|update|delete\\s+from|merge\\s+into)\\s+(%1)\\b")
                .arg(deskTables.join(u'|')),
            QRegularExpression::CaseInsensitiveOption);
        // Each with its reason: these write in a transaction of the save path
        // with their trail rows, or before the database has a desk.
        const QStringList allowed{
            QStringLiteral("src/data/modules/AccessStatements.cpp"),  // the login's hash and counters, trailed by OperatorPasswords
            QStringLiteral("src/data/schema/UnitSchema.cpp"),         // the schema's own upgrade of a new column
            QStringLiteral("src/app/install/DemoDataSeeder.cpp"),     // a new demo database
            QStringLiteral("src/app/install/InstallFolderBuilder.cpp"),  // a new install's first unit
        };
        // The source folder comes from a compile-time macro; paths are made relative to it so they
        // compare with the allowed list.
        const QString root = QStringLiteral(KALVERO_SOURCE_DIR "/");
        QStringList found;
        QDirIterator files(root + QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = path.mid(root.size());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++scanned;
            const QString text = QString::fromUtf8(file.readAll());
            // Every match in a file outside the allowed list is recorded with the text matched, so
            // a failure shows the statement.
            for (auto match = write.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                if (!allowed.contains(relative))
                    found << relative + QStringLiteral(": ") + m.captured(0);
            }
        }
        // Requiring more than 100 files keeps a wrong source folder from passing with nothing
        // scanned.
        QVERIFY(scanned > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

// A full application is used since the screen test shows widgets.
QTEST_MAIN(AuditTrailTest)
#include "tst_audit_trail.moc"
