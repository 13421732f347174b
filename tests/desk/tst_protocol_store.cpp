/*
 * Runs ProtocolStore against a live Firebird database through ProtocolFixture: yearly protocol
 * numbering, the first save with its documents, recovery from refused or cut-off saves, two desks
 * saving at once, document numbering, list filters and cancellation with its trailer. Before each
 * test, init pins Clock to 5 June 2014, 10:00 and builds a new fixture, and cleanup drops both, so
 * no test sees another's rows. Other desks are acted out through f->other, which creates triggers,
 * tables and rows, sometimes committing from inside the store's own insert through an autonomous
 * transaction. The results are read back with f->count and f->scalar and compared with the store's
 * record sets.
 */
#include "ProtocolFixture.h"

#include "data/modules/SchemaUpgrade.h"
#include "data/modules/UnitNumbering.h"
#include "data/records/NumberedSave.h"
#include "data/Clock.h"
#include "data/firebird/FirebirdError.h"
#include "data/records/WriteTransaction.h"

#include <QtTest>

#include <barrier>
#include <thread>

using namespace kalvero;
using test::ProtocolFixture;

namespace {

// The time defaults to 10:00, so rows that only care about the day all share one fixed time.
QDateTime at(int day, int month, int year, int hour = 10, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Makes the database act as a second desk that writes the given key between
// our read of the highest number and our write: an autonomous transaction
// commits it from inside our own insert, so the insert is refused.
void otherDeskTakesProtocolNumber(ProtocolFixture &f, const QString &number) {
    // The trigger skips rows described 'OUTRA MESA' so that its own insert does not fire it again.
    // The autonomous transaction commits on its own, so the outer insert meets a row already
    // written under the same number. The number is put into the SQL text with arg, so only plain
    // digits belong here.
    f.other.execute(QStringLiteral(
                        "create trigger TR_OTRA_MESA for TBPROTOCOLO before insert as begin "
                        "if (new.DESCRICAO <> 'OUTRA MESA' and new.IDPROTOCOLO = '%1') then "
                        "in autonomous transaction do "
                        "insert into TBPROTOCOLO values ('%1', new.ANO, 1, 1, new.DATADEENTRADA, '0', 'OUTRA MESA'); end")
                        .arg(number));
}

// Walks the set from first to eof and leaves the cursor past the last row, so callers that then
// read the current row must move it back. The values come out through asString, so IDDOCUMENTO
// reads "1" and not the "001" that displayText gives.
QStringList column(RecordSet &set, const QString &field) {
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.field(field).asString();
    return values;
}

// Makes the commit of every transaction that wrote a protocol wait for a row
// that the caller's transaction holds, until it lets go.
void gateProtocolCommits(ProtocolFixture &f) {
    // PORTAO has one row, and that row is the lock that both the gate and the commits contend for.
    f.other.execute(QStringLiteral("create table PORTAO (X integer)"));
    f.other.execute(QStringLiteral("insert into PORTAO values (1)"));
    // The mark is kept in USER_TRANSACTION context, so it lasts only as long as the transaction
    // that inserted the protocol.
    f.other.execute(QStringLiteral("create trigger TR_MARCA for TBPROTOCOLO after insert as begin "
                                   "rdb$set_context('USER_TRANSACTION', 'PROTOCOLO', '1'); end"));
    // Only marked transactions run the update at commit. "X = X" changes nothing, but it needs the
    // row lock, so their commit blocks while another transaction holds an uncommitted update of
    // PORTAO. Commits of transactions that wrote no protocol pass through.
    f.other.execute(QStringLiteral("create trigger TR_PORTAO on transaction commit as begin "
                                   "if (rdb$get_context('USER_TRANSACTION', 'PROTOCOLO') = '1') then "
                                   "update PORTAO set X = X; end"));
}

}  // namespace

// The data steps of the protocol register: numbering, the first save with its
// documents, documents, the list, and cancellation.
class ProtocolStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProtocolFixture> f;

private slots:
    void init() {
        // Every test starts on 5 June 2014, the year new protocols expect and the date that the
        // cancellation trailer shows.
        Clock::setNow(at(5, 6, 2014));
        f = std::make_unique<ProtocolFixture>();
    }
    void cleanup() {
        // The fixture goes first, and then the pinned time is handed an empty QDateTime so it does
        // not carry over to the next test.
        f.reset();
        Clock::setNow(QDateTime());
    }

    void numbersRestartEachYearAndFollowTheYearOfNovo_data() {
        // Each key is split with left(5) and right(4): "00057/2013" gives number 00057 and year
        // 2013.
        QTest::addColumn<QStringList>("existing");  // number/year
        QTest::addColumn<QDateTime>("novoAt");
        QTest::addColumn<QDateTime>("savedAt");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("number");
        // Numbers from other years are ignored, however high: 99999/2012 and 00057/2013 still give
        // 00001 for 2014.
        QTest::newRow("first of a year, the last one ended high")
            << QStringList{"00057/2013", "99999/2012"} << at(5, 6, 2014) << at(5, 6, 2014) << "2014" << "00001";
        QTest::newRow("second of the year") << QStringList{"00057/2013", "00001/2014"} << at(5, 6, 2014)
                                            << at(5, 6, 2014) << "2014" << "00002";
        // 00010 must beat 00009, so the highest is found by value: 00010 + 1 = 00011.
        QTest::newRow("ordered as numbers") << QStringList{"00009/2014", "00010/2014"} << at(5, 6, 2014)
                                            << at(5, 6, 2014) << "2014" << "00011";
        // The year is fixed when Novo is pressed (2014), not at the save, so 00003/2015 is ignored
        // and 00009/2014 gives 00010. The stored entry date is still the save day, 1 January 2015.
        QTest::newRow("Novo on 31 December, saved after midnight")
            << QStringList{"00009/2014", "00003/2015"} << at(31, 12, 2014, 23, 59) << at(1, 1, 2015, 0, 1) << "2014"
            << "00010";
    }
    void numbersRestartEachYearAndFollowTheYearOfNovo() {
        QFETCH(QStringList, existing);
        QFETCH(QDateTime, novoAt);
        QFETCH(QDateTime, savedAt);
        QFETCH(QString, year);
        QFETCH(QString, number);
        for (const QString &key : existing)
            f->addProtocol(key.left(5), key.right(4), QDate(key.right(4).toInt(), 1, 2));

        // The clock moves between typeNew and saveFirst, so the year taken at Novo and the date
        // taken at the save can differ.
        Clock::setNow(novoAt);
        f->typeNew();
        Clock::setNow(savedAt);
        const ProtocolStore::FirstSave saved = f->store->saveFirst(savedAt.date(), 0, {});

        QCOMPARE(saved.number, number);
        // No other desk writes here, so the first number read must be written with no retry.
        QCOMPARE(saved.retries, 0);
        QCOMPARE(f->protocols().field("ANO").asString(), year);
        // The number, year and entry date are checked together on one stored row.
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO where IDPROTOCOLO = ? and ANO = ? and DATADEENTRADA = ?",
                          {number, year, savedAt.date()}),
                 1);
    }

    // The documents are written with the protocol or not at all.
    void firstSaveWritesTheGivenDocuments_data() {
        // Subject 1 requires RG, CPF and PLANTA, and subject 2 requires nothing, as the check
        // after requiredDocumentNames confirms.
        QTest::addColumn<int>("subject");
        QTest::addColumn<bool>("accepted");  // the operator's answer to the question
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three required, accepted") << 1 << true << QStringList{"RG", "CPF", "PLANTA"};
        QTest::newRow("three required, declined") << 1 << false << QStringList{};
        QTest::newRow("none required") << 2 << true << QStringList{};
    }
    void firstSaveWritesTheGivenDocuments() {
        QFETCH(int, subject);
        QFETCH(bool, accepted);
        QFETCH(QStringList, names);
        f->typeNew(QStringLiteral("PEDIDO"), subject);
        const QStringList required = f->store->requiredDocumentNames(subject);
        QCOMPARE(required.isEmpty(), subject == 2);

        // A declined question passes an empty list, so the protocol is saved with no documents at
        // all.
        const ProtocolStore::FirstSave saved =
            f->store->saveFirst(QDate(2014, 6, 5), 0, accepted ? required : QStringList{});

        QCOMPARE(saved.number, "00001");
        // After the first save the row stays open in Edit with no pending change, ready for
        // saveChanges.
        QCOMPARE(f->protocols().state(), RecordSet::State::Edit);
        QCOMPARE(f->protocols().changeCount(), 0);
        QCOMPARE(column(f->documents(), "NOMEDOCUMENTO"), names);
        QStringList numbers;
        // Documents are numbered 1, 2, 3 in the order their names were given.
        for (int i = 1; i <= names.size(); ++i)
            numbers << QString::number(i);
        QCOMPARE(column(f->documents(), "IDDOCUMENTO"), numbers);
        QCOMPARE(f->store->documentCount(), names.size());
        // Each document written by the first save has one page, so the page total equals the
        // document count.
        QCOMPARE(f->store->pageTotal(), names.size());
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS where IDPROTOCOLO = '00001' and ANO = '2014' and PAGINA = 1"),
                 names.size());
    }

    // A refused first save leaves nothing behind, the row as typed and still
    // new; pressing "&Gravar" again once the cause is gone writes it.
    void failedFirstSaveWritesNothingAndCanBeRepeated_data() {
        // With no refusal statement, the failure has to come from the data itself.
        QTest::addColumn<QString>("refusal");  // statement that makes the save fail, or empty
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("document name longer than its column")
            << QString() << QStringList{"RG", QString(81, QLatin1Char('X'))};
        QTest::newRow("documents refused by the database")
            << QStringLiteral("create trigger TR_RECUSA for TBDOCUMENTOS before insert as begin "
                              "if (new.NOMEDOCUMENTO = 'CPF' and exists(select 1 from RECUSA)) then "
                              "exception E_RECUSA; end")
            << QStringList{"RG", "CPF"};
        QTest::newRow("protocol refused by the database")
            << QStringLiteral("create trigger TR_RECUSA for TBPROTOCOLO before insert as begin "
                              "if (exists(select 1 from RECUSA)) then exception E_RECUSA; end")
            << QStringList{"RG"};
    }
    void failedFirstSaveWritesNothingAndCanBeRepeated() {
        QFETCH(QString, refusal);
        QFETCH(QStringList, documents);
        // The refusal holds while the table RECUSA has a row.
        if (!refusal.isEmpty()) {
            // The refusal lasts while RECUSA has a row, so it can be lifted later without dropping
            // the trigger.
            f->other.execute(QStringLiteral("create exception E_RECUSA 'recusado'"));
            f->other.execute(QStringLiteral("create table RECUSA (X integer)"));
            f->other.execute(QStringLiteral("insert into RECUSA values (1)"));
            f->other.execute(refusal);
        }
        // The quote in the description must survive both the failed save and the retry.
        f->typeNew(QStringLiteral("PEDIDO DE O'BRIEN"));

        QVERIFY_THROWS_EXCEPTION(Failure, f->store->saveFirst(QDate(2014, 6, 3), 2, documents));

        // Nothing is committed: the protocol and any document written before the refusal are gone.
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO"), 0);
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS"), 0);
        RecordSet &p = f->protocols();
        QCOMPARE(p.state(), RecordSet::State::Insert);
        // The number that was tried is cleared, while the fields the operator typed stay as they
        // were.
        QVERIFY(p.field("IDPROTOCOLO").isNull());
        QCOMPARE(p.field("ANO").asString(), "2014");
        QCOMPARE(p.field("SOLICITANTE").asInteger(), 1);
        QCOMPARE(p.field("DESCRICAO").asString(), "PEDIDO DE O'BRIEN");
        QCOMPARE(f->documents().recordCount(), 0);

        // The long-name row needs no cleanup here, because the retry passes a different document
        // list.
        if (!refusal.isEmpty())
            f->other.execute(QStringLiteral("delete from RECUSA"));
        // The failed attempt left no row, so the retry takes 00001 again.
        const ProtocolStore::FirstSave saved = f->store->saveFirst(QDate(2014, 6, 3), 0, {"RG", "CPF"});
        QCOMPARE(saved.number, "00001");
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO where DESCRICAO = ?", {"PEDIDO DE O'BRIEN"}), 1);
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS"), 2);
    }

    // The connection goes while the commit of a first save is under way, so
    // the desk cannot know whether the protocol was written. Pressing
    // "&Gravar" again writes it when it is not there, and takes it as saved
    // when it is, never as a second protocol.
    void aFirstSaveCutOffDuringItsCommit_data() {
        QTest::addColumn<bool>("landed");
        QTest::newRow("the commit did not land") << false;
        QTest::newRow("the commit landed") << true;
    }
    void aFirstSaveCutOffDuringItsCommit() {
        QFETCH(bool, landed);
        // 00001 exists already, so the save in doubt takes 00002.
        f->addProtocol("00001", "2014", QDate(2014, 6, 1));
        // The year's turn is there already, as for any desk that saved before,
        // so that the commit is the save's only wait.
        EnsureNumberingTable(f->other);
        f->other.execute(QStringLiteral("insert into TBNUMERACAO (IDNUMERACAO, GRAVACOES) values (?, 0)"),
                         {NumberedSave::slotOf(UnitNumbering::protocolsOfYear(QStringLiteral("2014")))});
        gateProtocolCommits(*f);
        f->desk->connection().close();  // an attachment reads the database's triggers once
        // The commit waits at the gate until the attachment is ended, however
        // busy the machine: longer than a desk's usual bound.
        f->desk->connection().setLockWaitSeconds(60);
        // The holder's transaction updates PORTAO and leaves it open, so the desk's commit stops
        // at the gate.
        Connection holder;
        holder.setDatabaseName(f->database);
        auto gate = std::make_unique<WriteTransaction>(holder);
        gate->execute(QStringLiteral("update PORTAO set X = X"));
        f->typeNew(QStringLiteral("PEDIDO EM DUVIDA"));
        // Once the desk waits in its commit (the only attachment at work),
        // its attachment is ended.
        std::thread cut([&] {
            Connection admin;
            admin.setDatabaseName(f->database);
            // MON$STATE = 1 marks an attachment running a statement, and CURRENT_CONNECTION leaves
            // out the admin's own attachment.
            const QString waiting = QStringLiteral(
                "from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$STATE = 1");
            // At work for half a second on end: waiting in its commit, not
            // running one of its quick statements before it.
            for (int i = 0, seen = 0; i < 400 && seen < 10; ++i) {
                seen = test::scalarOn(f->database, "select count(*) " + waiting).toInt() > 0 ? seen + 1 : 0;
                QThread::msleep(50);
            }
            // Deleting rows of MON$ATTACHMENTS ends those attachments. If the loop ran out of
            // polls, whatever is active at that moment is still ended.
            admin.execute("delete " + waiting);
        });
        // Each path joins the thread before it leaves: QFAIL returns from the test, and a
        // std::thread destroyed while still joinable calls std::terminate.
        try {
            f->store->saveFirst(QDate(2014, 6, 5), 0, {"RG", "CPF"});
            cut.join();
            QFAIL("saved through an attachment that was ended");
        } catch (const DatabaseError &e) {
            cut.join();
            QVERIFY2(e.isConnectionLost(), qPrintable(e.text()));
            // Losing the connection during the commit must be reported as InDoubt, not as a plain
            // failure.
            QCOMPARE(e.save(), DatabaseError::Save::InDoubt);
        }
        // The gate is released before the retry, which would otherwise wait at PORTAO again.
        gate.reset();
        // The commit did not land: the desk's row is still new and only 00001 exists.
        QCOMPARE(f->protocols().state(), RecordSet::State::Insert);
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO"), 1);
        // To act out a commit that landed, the rows it would have written are added by hand: 00002
        // with the same description and documents 1 RG and 2 CPF.
        if (landed) {
            // What the commit would have left had its answer been lost.
            f->addProtocol("00002", "2014", QDate(2014, 6, 5), "0", QStringLiteral("PEDIDO EM DUVIDA"));
            // addDocument creates document 1, and the update that follows renames it to RG.
            f->addDocument(1, "00002", "2014", 1);
            f->other.execute(QStringLiteral("update TBDOCUMENTOS set NOMEDOCUMENTO = 'RG' where IDPROTOCOLO = '00002'"));
            f->other.execute(QStringLiteral("insert into TBDOCUMENTOS values (2, '00002', '2014', 'CPF', 1)"));
        }

        // The same call in both cases must end with exactly one 00002, never with a 00003 copy of
        // it.
        const ProtocolStore::FirstSave saved = f->store->saveFirst(QDate(2014, 6, 5), 0, {"RG", "CPF"});

        QCOMPARE(saved.number, "00002");
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO where DESCRICAO = 'PEDIDO EM DUVIDA'"), 1);
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO"), 2);
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS where IDPROTOCOLO = '00002'"), 2);
        QCOMPARE(f->protocols().field("IDPROTOCOLO").asString(), "00002");
        QCOMPARE(f->protocols().changeCount(), 0);
        QCOMPARE(column(f->documents(), "NOMEDOCUMENTO"), (QStringList{"RG", "CPF"}));
        // And the next protocol follows it.
        f->typeNew(QStringLiteral("OUTRO"));
        // Numbering carries on past the protocol in doubt.
        QCOMPARE(f->store->saveFirst(QDate(2014, 6, 5), 0, {}).number, "00003");
    }

    // Another desk writes the number we read before our write reaches the
    // database: the next number is taken within the same save.
    void aNumberTakenMeanwhileTakesTheNext() {
        // The clash is set up on 00001, the first number of 2014, which this save reads as free.
        otherDeskTakesProtocolNumber(*f, QStringLiteral("00001"));
        f->typeNew();
        const ProtocolStore::FirstSave saved = f->store->saveFirst(QDate(2014, 6, 5), 0, {"RG", "CPF"});

        // One clash means one retry: 00002. The two documents follow the new number.
        QCOMPARE(saved.number, "00002");
        QCOMPARE(saved.retries, 1);
        QCOMPARE(f->protocols().field("IDPROTOCOLO").asString(), "00002");
        QCOMPARE(column(f->documents(), "IDPROTOCOLO"), (QStringList{"00002", "00002"}));
        // The other desk's 00001 has no documents, so both counted documents belong to our 00002.
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO"), 2);
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS"), 2);
    }

    // Two desks press "&Gravar" for the first protocol of a year together.
    void twoDesksSavingAtTheSameMoment() {
        // The barrier lets neither thread go until both have arrived, so both saves start
        // together.
        std::barrier together(2);
        // Each thread writes only its own slot of numbers, so only failures, which both threads
        // share, needs the mutex.
        QStringList numbers(2);
        QStringList failures;
        std::mutex lock;
        auto desk = [&](int i) {
            try {
                // Each desk gets its own Workstation on the same database file. It is built inside
                // the try, so setup errors are collected too.
                test::Workstation w(f->database);
                ProtocolStore store(w.cadastro);
                store.openLists();
                store.startNew();
                w.cadastro.cdsTBProtocolo.field("SOLICITANTE").setAsInteger(1);
                w.cadastro.cdsTBProtocolo.field("ASSUNTO").setAsInteger(1);
                w.cadastro.cdsTBProtocolo.field("DESCRICAO").setAsString(QStringLiteral("MESA %1").arg(i));
                together.arrive_and_wait();
                numbers[i] = store.saveFirst(QDate(2014, 6, 5), 0, {"RG"}).number;
            } catch (const Failure &e) {
                std::lock_guard guard(lock);
                failures << e.text();
            }
        };
        std::thread first(desk, 0), second(desk, 1);
        first.join();
        second.join();

        // Failures are compared first, so any error text shows before the numbers do.
        QCOMPARE(failures, QStringList{});
        // Which desk finishes first is not fixed, so the numbers are sorted before the comparison.
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"00001", "00002"}));
        QCOMPARE(f->count("select count(*) from TBDOCUMENTOS"), 2);
    }

    // Quotes, LIKE wildcards and other scripts are stored as typed; a text
    // longer than the column is refused as it is typed, with nothing written.
    void descriptionsAreStoredAsTyped_data() {
        QTest::addColumn<QString>("description");
        QTest::newRow("quotes") << QStringLiteral("D'AVILA \"ALVARÁ\" '' ;--");
        QTest::newRow("wildcards") << QStringLiteral("100% _PAGO_ %");
        QTest::newRow("other scripts") << QStringLiteral("Заявление 申請書 طلب 🏠 ação");
        // 250 'ç' and 250 house emoji make 500 characters but 750 UTF-16 units. It must still fit,
        // because the column limit counts characters.
        QTest::newRow("500 characters, half outside the basic plane")
            << QString(250, QChar(0x00E7)) + QString::fromUcs4(std::u32string(250, U'🏠').c_str());
    }
    void descriptionsAreStoredAsTyped() {
        QFETCH(QString, description);
        f->typeNew(description);
        f->store->saveFirst(QDate(2014, 6, 5), 0, {});
        QCOMPARE(f->scalar("select DESCRICAO from TBPROTOCOLO").toString(), description);
    }

    void aDescriptionLongerThanTheColumnIsRefused() {
        f->typeNew(QStringLiteral("PEDIDO"));
        try {
            // The refusal comes from setAsString itself, before any save, and its message gives
            // the limit.
            f->protocols().field("DESCRICAO").setAsString(QString(10000, QLatin1Char('A')));
            QFAIL("a text longer than the column was taken");
        } catch (const Failure &e) {
            QCOMPARE(e.text(), "O texto de 'Descrição' excede 500 caracteres.");
        }
        // The refused text is not stored even in part, and the row can still be saved normally.
        QCOMPARE(f->protocols().field("DESCRICAO").asString(), "PEDIDO");
        QCOMPARE(f->store->saveFirst(QDate(2014, 6, 5), 0, {}).number, "00001");
    }

    void laterSaveWritesDateAndStatus() {
        f->typeNew();
        f->store->saveFirst(QDate(2014, 6, 5), 0, {});
        f->protocols().field("DESCRICAO").setAsString("PEDIDO CORRIGIDO");
        // saveChanges writes the new entry date and status 2 with the edited description. All
        // three are read back in one concatenated scalar.
        f->store->saveChanges(QDate(2014, 6, 2), 2);
        QCOMPARE(f->scalar("select DESCRICAO || STATUS || DATADEENTRADA from TBPROTOCOLO").toString(),
                 "PEDIDO CORRIGIDO22014-06-02");
    }

    // Numbers within the protocol: the highest plus one, so only the highest
    // is reused; another year's protocol of the same number is apart.
    void documentsAreNumberedWithinTheirProtocol() {
        // 00001/2015 has documents 1 to 4 with 9 pages each (36 in all). They must not touch the
        // numbering or page total of 00001/2014.
        f->addProtocol("00001", "2014", QDate(2014, 3, 1));
        f->addProtocol("00001", "2015", QDate(2015, 1, 2));
        for (int id = 1; id <= 4; ++id)
            f->addDocument(id, "00001", "2015", 9);
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        QVERIFY(f->store->findInList("00001", "2014"));
        f->store->loadDocuments();
        QCOMPARE(f->store->documentCount(), 0);
        QCOMPARE(f->store->pageTotal(), 0);

        // The helper returns displayText, which shows the number with three digits.
        auto add = [&](const QVariant &pages) {
            f->store->startDocument();
            f->documents().field("NOMEDOCUMENTO").setAsString("DOC");
            f->documents().field("PAGINA").setValue(pages);
            f->store->saveDocument();
            return f->documents().field("IDDOCUMENTO").displayText();
        };
        QCOMPARE(add(3), "001");
        QCOMPARE(f->store->pageTotal(), 3);
        QCOMPARE(add(5), "002");
        // A document with no page count adds nothing to the total: 3 + 5 = 8.
        QCOMPARE(add(QVariant()), "003");
        QCOMPARE(f->store->documentCount(), 3);
        QCOMPARE(f->store->pageTotal(), 8);

        // "Voltar" after "Incluir" leaves nothing and keeps the numbering.
        f->store->startDocument();
        f->store->cancelDocument();
        QCOMPARE(f->store->documentCount(), 3);

        // Removing document 2 leaves 1 and 3, so the next is 3 + 1 = 4. Removing 4, the highest,
        // makes 4 free again.
        QVERIFY(f->documents().locate("IDDOCUMENTO", 2));
        f->store->removeCurrentDocument();
        QCOMPARE(column(f->documents(), "IDDOCUMENTO"), (QStringList{"1", "3"}));
        QCOMPARE(add(1), "004");
        QVERIFY(f->documents().locate("IDDOCUMENTO", 4));
        f->store->removeCurrentDocument();
        QCOMPARE(add(1), "004");

        QVERIFY(f->documents().locate("IDDOCUMENTO", 3));
        f->store->editDocument();
        f->documents().field("PAGINA").setAsInteger(7);
        f->store->saveDocument();
        // Document 1 has 3 pages, document 3 now has 7 and document 4 has 1.
        QCOMPARE(f->store->pageTotal(), 3 + 7 + 1);
        QCOMPARE(f->count("select sum(PAGINA) from TBDOCUMENTOS where ANO = '2015'"), 36);
    }

    void aDocumentNumberTakenMeanwhileTakesTheNext() {
        f->addProtocol("00001", "2014", QDate(2014, 3, 1));
        // The other desk's document 1 has 2 pages and is committed during our insert of 1, so we
        // move on to 2.
        f->other.execute(QStringLiteral(
            "create trigger TR_OTRA_MESA for TBDOCUMENTOS before insert as begin "
            "if (new.NOMEDOCUMENTO <> 'OUTRA MESA' and new.IDDOCUMENTO = 1) then "
            "in autonomous transaction do "
            "insert into TBDOCUMENTOS values (1, new.IDPROTOCOLO, new.ANO, 'OUTRA MESA', 2); end"));
        // The list holds only 00001/2014, so it is the current row without a call to findInList.
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        f->store->loadDocuments();
        f->store->startDocument();
        f->documents().field("NOMEDOCUMENTO").setAsString("RG");
        f->documents().field("PAGINA").setAsInteger(1);
        f->store->saveDocument();
        QCOMPARE(f->documents().field("IDDOCUMENTO").asInteger(), 2);
        // The total includes the other desk's document: 2 + 1 = 3.
        QCOMPARE(f->store->pageTotal(), 3);
    }

    void listsFilterByStatusAndPeriod_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("keys");
        // Active rows come newest entry date first, and the higher number first on the same date:
        // 00005 before 00004 on 1 April.
        QTest::newRow("active") << "0" << QDate() << QDate()
                                << QStringList{"00005/2014", "00004/2014", "00003/2014", "00009/2014", "00002/2014",
                                               "00001/2014"};
        QTest::newRow("cancelled") << "1" << QDate() << QDate() << QStringList{"00007/2014"};
        QTest::newRow("archived") << "2" << QDate() << QDate() << QStringList{"00008/2014"};
        // Both end days count: 1 March (00002) and 31 March (00003) are included.
        QTest::newRow("March 2014, both end days")
            << "0" << QDate(2014, 3, 1) << QDate(2014, 3, 31) << QStringList{"00003/2014", "00009/2014", "00002/2014"};
        QTest::newRow("first date after the last") << "0" << QDate(2014, 3, 31) << QDate(2014, 3, 1) << QStringList{};
    }
    void listsFilterByStatusAndPeriod() {
        QFETCH(QString, status);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, keys);
        const struct {
            const char *number;
            QDate entry;
            const char *status;
        } rows[] = {{"00001", {2014, 2, 28}, "0"}, {"00002", {2014, 3, 1}, "0"},  {"00009", {2014, 3, 15}, "0"},
                    {"00003", {2014, 3, 31}, "0"}, {"00004", {2014, 4, 1}, "0"},  {"00005", {2014, 4, 1}, "0"},
                    {"00007", {2014, 3, 10}, "1"}, {"00008", {2014, 3, 11}, "2"}};
        for (const auto &r : rows)
            f->addProtocol(r.number, "2014", r.entry, r.status);

        f->store->loadList(from.isValid() ? ProtocolListQuery::ofPeriod(status, from, to)
                                          : ProtocolListQuery::ofStatus(status));
        QStringList shown;
        for (f->protocols().first(); !f->protocols().eof(); f->protocols().next())
            shown << f->protocols().field("IDPROTOCOLO").asString() + "/" + f->protocols().field("ANO").asString();
        QCOMPARE(shown, keys);

        // A refresh runs the same query again.
        f->addProtocol("00010", "2014", QDate(2014, 3, 20), status);
        f->store->refreshList();
        QCOMPARE(f->protocols().recordCount(), keys.size() + (from.isValid() && from > to ? 0 : 1));
    }

    // Only the rows loaded are searched.
    void findLooksAmongTheLoadedRows() {
        f->addProtocol("00001", "2014", QDate(2014, 3, 1));
        f->addProtocol("00002", "2014", QDate(2014, 3, 2), "1");
        f->store->loadList(ProtocolListQuery::ofStatus("1"));
        // 00001 is active, so it is not among the cancelled rows, and the current row stays on
        // 00002.
        QVERIFY(!f->store->findInList("00001", "2014"));
        QCOMPARE(f->protocols().field("IDPROTOCOLO").asString(), "00002");
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        QVERIFY(f->store->findInList("00001", "2014"));
        QVERIFY(!f->store->findInList("00001", "2015"));
    }

    void cancellationAppendsTheTrailerAndLeavesTheActiveList() {
        f->addProtocol("00011", "2014", QDate(2014, 3, 1));
        f->addProtocol("00012", "2014", QDate(2014, 3, 2), "0", "PEDIDO DE ALVARA");
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        QVERIFY(f->store->findInList("00012", "2014"));

        // The trailer date comes from the pinned clock, 05/06/2014.
        f->store->cancelCurrent(QStringLiteral("DESISTÊNCIA DO REQUERENTE"));

        QCOMPARE(f->scalar("select DESCRICAO from TBPROTOCOLO where IDPROTOCOLO = '00012'").toString(),
                 "PEDIDO DE ALVARA / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: "
                 "DESISTÊNCIA DO REQUERENTE / DATA DO CANCELAMENTO: 05/06/2014");
        QCOMPARE(f->scalar("select STATUS from TBPROTOCOLO where IDPROTOCOLO = '00012'").toString(), "1");
        // Cancelled protocols get status 1 and drop out of the loaded active list.
        QCOMPARE(column(f->protocols(), "IDPROTOCOLO"), QStringList{"00011"});
    }

    // The description gives way to the trailer, never the other way round.
    void trailerFitsTheColumn_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("kept");  // the start of the result before the trailer
        const QString trailer = " / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: "
                                " / DATA DO CANCELAMENTO: 05/06/2014";
        // room is what is left of the 500 characters once the trailer without a reason is in
        // place. Each row's expected description is cut to room minus the reason's length (4 for
        // "ERRO").
        const int room = 500 - int(trailer.size());
        QTest::newRow("short") << "PEDIDO" << "ERRO" << "PEDIDO";
        QTest::newRow("description fills the column")
            << QString(500, 'D') << "ERRO" << QString(room - 4, 'D');
        QTest::newRow("exactly fits") << QString(room - 4, 'D') << "ERRO" << QString(room - 4, 'D');
        // A 600-character reason leaves no room for the description, so nothing of it is kept and
        // the reason itself is cut.
        QTest::newRow("reason fills the column") << "PEDIDO" << QString(600, 'R') << QString();
        // A character outside the basic plane counts one and is not split.
        QTest::newRow("outside the basic plane")
            << QString::fromUcs4(std::u32string(500, U'🏠').c_str()) << "ERRO"
            << QString::fromUcs4(std::u32string(room - 4, U'🏠').c_str());
    }
    void trailerFitsTheColumn() {
        QFETCH(QString, description);
        QFETCH(QString, reason);
        QFETCH(QString, kept);
        const QString text = ProtocolStore::withCancellationTrailer(description, reason, QDate(2014, 6, 5));
        const qsizetype trailer = QString(" / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: "
                                          " / DATA DO CANCELAMENTO: 05/06/2014").size();
        // Length is counted in code points: 500 at most, otherwise description + reason + trailer.
        // For "short" that is 6 + 4 + the trailer's length.
        QCOMPARE(text.toUcs4().size(), qMin<qsizetype>(500, description.toUcs4().size() + reason.size() + trailer));
        QVERIFY(text.startsWith(kept + " / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: "));
        QVERIFY(text.endsWith(" / DATA DO CANCELAMENTO: 05/06/2014"));
        // A reason of 400 or more characters is cut, so only shorter ones are checked whole.
        if (reason.size() < 400)
            QVERIFY(text.contains("MOTIVO: " + reason + " / DATA"));
    }

    // A long description is cancelled with the whole trailer in the column.
    void longDescriptionIsCancelledWithTheWholeTrailer() {
        f->addProtocol("00012", "2014", QDate(2014, 3, 2), "0", QString(500, 'D'));
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        f->store->cancelCurrent("ERRO");
        const QString stored = f->scalar("select DESCRICAO from TBPROTOCOLO").toString();
        // The stored text is plain ASCII, so its 500 UTF-16 units are also 500 characters.
        QCOMPARE(stored.size(), 500);
        QVERIFY(stored.endsWith("MOTIVO: ERRO / DATA DO CANCELAMENTO: 05/06/2014"));
    }

    // Refused because another desk changed the protocol since it was read.
    void failedCancellationLeavesTheProtocol() {
        f->addProtocol("00012", "2014", QDate(2014, 3, 2), "0", "PEDIDO");
        f->store->loadList(ProtocolListQuery::ofStatus("0"));
        // The other desk changes the row after it was loaded, so the cancellation meets a changed
        // row.
        f->other.execute("update TBPROTOCOLO set DESCRICAO = 'PEDIDO ALTERADO'");

        QVERIFY_THROWS_EXCEPTION(Failure, f->store->cancelCurrent("ERRO"));

        // The other desk's change stays, and the cancellation trailer and status are not written.
        QCOMPARE(f->scalar("select DESCRICAO || STATUS from TBPROTOCOLO").toString(), "PEDIDO ALTERADO0");
        QCOMPARE(f->protocols().state(), RecordSet::State::Browse);
        QCOMPARE(f->protocols().changeCount(), 0);
        // The record set goes back to Browse with the values as loaded, not the other desk's new
        // text.
        QCOMPARE(f->protocols().field("DESCRICAO").asString(), "PEDIDO");
        QCOMPARE(f->protocols().field("STATUS").asString(), "0");
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included here.
QTEST_GUILESS_MAIN(ProtocolStoreTest)
#include "tst_protocol_store.moc"
