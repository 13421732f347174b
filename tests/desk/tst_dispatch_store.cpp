/*
 * Exercises the dispatch and receipt steps of the desk against a movement fixture. Folders are
 * read by label or typed number into a DispatchStore and saved as one numbered dispatch. They are
 * then read back by slip or by folder in a ReceiptStore and confirmed. Each test starts from
 * protocols 00003 to 00040 of 2014, added on top of the fixture, with the clock fixed at
 * 03/06/2014 09:00 so that dates and waiting days are predictable. Both stores share one
 * workstation connection. Other desks are modelled by a second Workstation on the same database,
 * in threads where the race itself is tested.
 */
#include "MovementFixture.h"

#include "data/Clock.h"
#include "data/DispatchBarcodeText.h"
#include "data/Failure.h"
#include "data/ProtocolBarcodeText.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/records/RecordSet.h"
#include "desk/ConsultationStore.h"
#include "desk/DispatchStore.h"
#include "desk/ReceiptStore.h"

#include <QtTest>

#include <barrier>
#include <mutex>
#include <thread>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Pads to five digits, so 7 becomes "00007", the form protocol numbers take in every query and
// message below.
QString number(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }
// Gives what a clerk types, e.g. "00007/2014"; the scans test shows the store also takes an
// unpadded "5/2014".
QString typed(int n) { return number(n) + QStringLiteral("/2014"); }

// The thirteen digits a reader gives for a folder's label.
QString label(int n) {
    // The protocol text is left-padded with zeros to twelve digits, the body of an EAN-13 code,
    // before its check digit is added.
    const QString body = ProtocolBarcodeText::make(number(n), QStringLiteral("2014")).rightJustified(12, u'0');
    // The computed check digit becomes the thirteenth digit; the scans test changes only this
    // digit to make a misread label.
    return body + QString::number(ProtocolBarcodeText::ean13CheckDigit(body));
}

}  // namespace

// A dispatch of folders to a sector and their receipt there, on one unit
// with 40 active protocols of 2014, 00039 cancelled and 00040 archived.
class DispatchStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MovementBase> f;
    // Each test gets a fresh workstation over the fixture's database, and both stores below are
    // built on its one connection, so a receipt sees what the dispatch wrote without another desk.
    std::unique_ptr<Workstation> desk;
    std::unique_ptr<DispatchStore> dispatch;
    std::unique_ptr<ReceiptStore> receipt;

    qint64 count(const char *sql) { return f->count(QLatin1String(sql)); }

    // Reads every folder by its label and then saves; a folder that is not added stops the whole
    // run with qFatal, since later counts would be wrong.
    DispatchStore::Saved dispatchFolders(const QList<int> &folders, int sector = 2) {
        for (int n : folders)
            if (dispatch->scan(label(n)).result != DispatchStore::Scan::Result::Added)
                qFatal("folder %d not added", n);
        // The 0 in the second place is written as a null RESPONSAVEL, as the thirty-folders check
        // shows; "URGENTE" becomes the remarks, by operator 0001, JOANA.
        return dispatch->save({sector, 0, QStringLiteral("URGENTE")}, {QStringLiteral("0001"), QStringLiteral("JOANA")});
    }

private slots:
    void init() {
        Clock::setNow(QDateTime(QDate(2014, 6, 3), QTime(9, 0)));
        f = std::make_unique<MovementBase>();
        // Protocols 00001 and 00002 come from the fixture; these add 00003 to 00040, with 00039 in
        // status 1 and 00040 in status 2, which scans reject as cancelled and archived.
        for (int n = 3; n <= 40; ++n)
            f->other.execute(QStringLiteral("insert into TBPROTOCOLO values (?, '2014', 1, 1, ?, ?, 'PEDIDO')"),
                             {number(n), QDate(2014, 5, 20), n == 39 ? "1" : n == 40 ? "2" : "0"});
        desk = std::make_unique<Workstation>(f->database);
        dispatch = std::make_unique<DispatchStore>(desk->connection());
        receipt = std::make_unique<ReceiptStore>(desk->connection());
    }
    // Released in the reverse of creation: the stores were built on desk's connection and desk on
    // the fixture's database.
    void cleanup() {
        receipt.reset();
        dispatch.reset();
        desk.reset();
        f.reset();
        Clock::setNow({});
    }

    // A unit of an older release gets the tables when it is opened, once,
    // and receipts count from that day.
    void upgradeMakesTheTablesOnce() {
        ScratchFolder folder;
        Connection unit;
        unit.setDatabaseName(createTemplateDatabase(folder));
        // The first call returns 5 and the second 0, so opening an upgraded unit again creates
        // nothing.
        QCOMPARE(EnsureDispatchTables(unit, QDate(2014, 6, 3)), 5);
        QCOMPARE(EnsureDispatchTables(unit, QDate(2014, 7, 1)), 0);
        // There is exactly one start row, and it keeps the first call's date, 03/06, not the later
        // 01/07.
        QCOMPARE(RecordSet::firstValue(unit, QStringLiteral("select count(*) from TBRECEBIMENTO_INICIO")).toInt(), 1);
        QCOMPARE(RecordSet::firstValue(unit, QStringLiteral("select DATA from TBRECEBIMENTO_INICIO")).toDate(),
                 QDate(2014, 6, 3));
        unit.close();
    }

    // Thirty folders make one dispatch: numbered in its year, each folder a
    // delivered movement numbered after its protocol's own, in scan order.
    void thirtyFoldersInOneDispatch() {
        // 00001 already has movements 1 and 2, the second cancelled, so its dispatched movement
        // must be number 3.
        f->addMovement("00001", 1, QDate(2014, 6, 1), QTime(8, 0));
        f->addMovement("00001", 2, QDate(2014, 6, 2), QTime(8, 0), "1");
        QList<int> folders;
        // Read from 30 down to 1, so ORDEM follows the reading order, not the protocol number:
        // 00030 is 1 and 00001 is 30.
        for (int n = 30; n >= 1; --n)
            folders << n;
        const DispatchStore::Saved saved = dispatchFolders(folders);
        QCOMPARE(saved.number, 1);
        QCOMPARE(saved.year, "2014");
        QVERIFY(dispatch->folders().isEmpty());

        QCOMPARE(count("select count(*) from TBREMESSA where SETOR = 2 and SOPERADOR = '0001' "
                       "and NOMEOPERADOR = 'JOANA' and OBSERVACAO = 'URGENTE'"),
                 1);
        // Each of the 30 folders gets a movement to sector 2 in state 0, dated today, with no
        // person responsible.
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO where SETOR = 2 and SITUACAO = '0' and "
                       "RESPONSAVEL is null and DATA = '2014-06-03' and SOPERADOR = '0001'"),
                 30);
        QCOMPARE(f->scalar("select IDMOVIMENTACAO from TBREMESSA_ITEM where IDPROTOCOLO = '00001'").toInt(), 3);
        QCOMPARE(f->scalar("select ORDEM from TBREMESSA_ITEM where IDPROTOCOLO = '00030'").toInt(), 1);
        QCOMPARE(f->scalar("select ORDEM from TBREMESSA_ITEM where IDPROTOCOLO = '00001'").toInt(), 30);
        // All 30 stay recorded as being on an open dispatch until they are received.
        QCOMPARE(count("select count(*) from TBPROTOCOLO_EM_REMESSA"), 30);

        // The next dispatch of the year takes the next number.
        QCOMPARE(dispatchFolders({31}, 1).number, 2);
    }

    // A folder cancelled by another desk after it was read refuses the whole
    // dispatch: nothing is written and the list stays for the clerk.
    void aRefusedFolderSavesNothing() {
        for (int n = 1; n <= 30; ++n)
            dispatch->scan(typed(n));
        // Another connection cancels 00017 after it was read, so the save has to check each folder
        // again.
        f->other.execute(QStringLiteral("update TBPROTOCOLO set STATUS = '1' where IDPROTOCOLO = '00017'"));
        try {
            dispatch->save({2, 3, {}}, {QStringLiteral("0001"), QStringLiteral("JOANA")});
            QFAIL("saved");
        } catch (const Failure &e) {
            QVERIFY2(e.text().contains("00017/2014 está cancelado"), qPrintable(e.text()));
        }
        QCOMPARE(count("select count(*) from TBREMESSA"), 0);
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO"), 0);
        QCOMPARE(count("select count(*) from TBREMESSA_ITEM"), 0);
        // The list is kept so the clerk can take out the refused folder and save again.
        QCOMPARE(dispatch->folders().size(), 30);

        // Index 16 is the seventeenth folder read, 00017, since they were read in order from
        // 00001.
        dispatch->remove(16);
        // The refused attempt used no number, so this save is still 1, and its 29 movements carry
        // responsible person 3.
        QCOMPARE(dispatch->save({2, 3, {}}, {QStringLiteral("0001"), QStringLiteral("JOANA")}).number, 1);
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO where RESPONSAVEL = 3"), 29);
    }

    void scans_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        // Results are kept as ints so they fit a data column without registering the enum as a
        // metatype.
        const int added = int(DispatchStore::Scan::Result::Added);
        const int repeated = int(DispatchStore::Scan::Result::Repeated);
        const int refused = int(DispatchStore::Scan::Result::Refused);
        QTest::newRow("label") << label(5) << added << "";
        QTest::newRow("typed") << "5/2014" << added << "";
        QTest::newRow("read twice") << label(4) << repeated << "00004/2014 já está na lista";
        QTest::newRow("cancelled") << label(39) << refused << "00039/2014 está cancelado";
        QTest::newRow("archived") << typed(40) << refused << "00040/2014 está arquivado";
        QTest::newRow("missing") << typed(41) << refused << "Protocolo 00041/2014 não encontrado";
        // 00002 is put on dispatch 1/2014 by the test body before this input is read.
        QTest::newRow("on a dispatch") << typed(2) << refused << "00002/2014 já está na remessa 1/2014";
        // Adds one to the last digit modulo 10, so a check digit 9 becomes 0, while the other
        // twelve digits are kept.
        const QString misread = label(5).left(12) + QString::number((label(5).right(1).toInt() + 1) % 10);
        QTest::newRow("bad check digit") << misread << refused << "dígito";
        QTest::newRow("not a protocol") << "MARIA" << refused << "etiqueta";
    }
    void scans() {
        QFETCH(QString, input);
        QFETCH(int, result);
        QFETCH(QString, message);
        // Puts 00002 on dispatch 1, then 00004 on the list, so one folder is listed before the
        // input: two if it is added, one otherwise.
        dispatchFolders({2});
        QCOMPARE(int(dispatch->scan(label(4)).result), int(DispatchStore::Scan::Result::Added));
        const DispatchStore::Scan scan = dispatch->scan(input);
        QCOMPARE(int(scan.result), result);
        // Matched case-insensitively as a substring; the empty message of the added rows matches
        // any text.
        QVERIFY2(scan.message.contains(message, Qt::CaseInsensitive), qPrintable(scan.message));
        QCOMPARE(dispatch->folders().size(), result == int(DispatchStore::Scan::Result::Added) ? 2 : 1);
        if (result == int(DispatchStore::Scan::Result::Added))
            QCOMPARE(scan.folder.requester, "ANA DE SOUSA");
    }

    // Two desks dispatch the same folder at the same moment: one dispatch
    // holds it, the other is told and writes nothing.
    void twoDesksDispatchingOneFolder() {
        // The barrier holds both threads until each has read its folders, so the two saves run
        // together.
        std::barrier together(2);
        QList<int> numbers;
        QStringList failures;
        std::mutex lock;
        // Each thread opens its own Workstation, as a separate desk would, and reads the shared
        // 00007 plus one folder of its own, 00011 or 00012.
        auto deskRun = [&](int sector) {
            try {
                Workstation w(f->database);
                DispatchStore s(w.connection());
                s.scan(typed(7));
                s.scan(typed(10 + sector));
                together.arrive_and_wait();
                const int n = s.save({sector, 0, {}}, {QStringLiteral("0001"), QStringLiteral("JOANA")}).number;
                // The lists are shared between the threads, so each append is made under the
                // mutex.
                std::lock_guard guard(lock);
                numbers << n;
            } catch (const Failure &e) {
                std::lock_guard guard(lock);
                failures << e.text();
            }
        };
        std::thread first(deskRun, 1), second(deskRun, 2);
        first.join();
        second.join();

        QCOMPARE(numbers, QList<int>{1});
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains("00007/2014 já está na remessa 1/2014"), qPrintable(failures.first()));
        // Two movements and two items: only the winner's folders, and nothing from the loser's own
        // folder.
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO"), 2);
        QCOMPARE(count("select count(*) from TBREMESSA_ITEM"), 2);
    }

    // The receiving sector reads the slip: every folder comes onto the list;
    // one did not come and is marked with its reason. The dispatch is then
    // complete and its folders may travel again.
    void receiptBySlipWithAMissingFolder() {
        const DispatchStore::Saved saved = dispatchFolders({1, 2, 3});
        // Received two days later, so the received rows are dated 05/06/2014.
        Clock::setNow(QDateTime(QDate(2014, 6, 5), QTime(14, 0)));
        const ReceiptStore::Scan scan = receipt->scan(DispatchBarcodeText::make(saved.number, saved.year));
        QCOMPARE(int(scan.result), int(ReceiptStore::Scan::Result::Added));
        QCOMPARE(scan.added, 3);
        // A folder already on the list from the slip is reported as repeated, not added twice.
        QCOMPARE(int(receipt->scan(typed(2)).result), int(ReceiptStore::Scan::Result::Repeated));
        // Index 1 is 00002, the second folder of the slip.
        receipt->markMissing(1, QStringLiteral("PASTA NAO VEIO"));
        // The count includes the missing folder: 3 rows, two received as 'R' and one not received
        // as 'N'.
        QCOMPARE(receipt->confirm({"0002", "MARIA"}, QStringLiteral("CONFERIDO")), 3);

        QCOMPARE(count("select count(*) from TBRECEBIMENTO where SITUACAO = 'R' and OBSERVACAO = 'CONFERIDO' "
                       "and SOPERADOR = '0002' and DATA = '2014-06-05'"),
                 2);
        QCOMPARE(f->scalar("select OBSERVACAO from TBRECEBIMENTO where SITUACAO = 'N'").toString(), "PASTA NAO VEIO");
        const DispatchSummary summary = receipt->dispatch(saved.number, saved.year);
        // Every folder has an answer, received or not, so the dispatch is complete and its folders
        // leave the open-dispatch table.
        QVERIFY(summary.complete());
        QCOMPARE(summary.sectorName, "OBRAS");
        QCOMPARE(summary.items.at(1).receipt, "N");
        QCOMPARE(summary.items.at(0).receivedBy, "MARIA");
        QCOMPARE(count("select count(*) from TBPROTOCOLO_EM_REMESSA"), 0);

        const ReceiptStore::Scan again = receipt->scan(DispatchBarcodeText::make(saved.number, saved.year));
        QVERIFY2(again.message.contains("recebida por inteiro"), qPrintable(again.message));
        QCOMPARE(int(dispatch->scan(typed(2)).result), int(DispatchStore::Scan::Result::Added));
    }

    // A folder read by its label: a delivery entered on the movement page is
    // received the same way; one already received is refused.
    void receiptByFolder() {
        // A delivery of 00005 to sector 3, entered directly as a movement with no dispatch behind
        // it.
        f->addMovement("00005", 1, QDate(2014, 6, 2), QTime(10, 0), "0", {}, 3);
        dispatchFolders({6});
        QCOMPARE(receipt->scan(label(5)).added, 1);
        QCOMPARE(receipt->scan(typed(6)).added, 1);
        // Deliveries keep reading order: 00005 first, to ARQUIVO, then 00006, which came on
        // dispatch 1.
        QCOMPARE(receipt->deliveries().at(0).sectorName, "ARQUIVO");
        QCOMPARE(receipt->deliveries().at(1).dispatch, 1);
        QCOMPARE(receipt->confirm({"0002", "MARIA"}, {}), 2);

        // It was received under the unchanged clock, so the refusal names 03/06/2014.
        const ReceiptStore::Scan scan = receipt->scan(label(5));
        QCOMPARE(int(scan.result), int(ReceiptStore::Scan::Result::Refused));
        QVERIFY2(scan.message.contains("já foi recebido em 03/06/2014"), qPrintable(scan.message));
        // 00008 was never moved, so it has no delivery to receive.
        QVERIFY(receipt->scan(typed(8)).message.contains("não tem entrega a receber"));
    }

    // Two desks confirm the same delivery: the second writes nothing and the
    // delivery leaves its list.
    void aDeliveryIsReceivedOnce() {
        dispatchFolders({1, 2});
        Workstation otherDesk(f->database);
        ReceiptStore other(otherDesk.connection());
        other.scan(typed(1));
        receipt->scan(typed(1));
        receipt->scan(typed(2));
        // The other desk confirms 00001 first, which leaves this desk's list stale for that
        // folder.
        QCOMPARE(other.confirm({"0003", "JOSE"}, {}), 1);
        try {
            // This fails naming 00001 and writes neither folder, yet it drops 00001 from the list:
            // the next confirmation receives only 00002.
            receipt->confirm({"0002", "MARIA"}, {});
            QFAIL("confirmed twice");
        } catch (const Failure &e) {
            QVERIFY2(e.text().contains("00001/2014"), qPrintable(e.text()));
        }
        QCOMPARE(receipt->deliveries().size(), 1);
        QCOMPARE(receipt->confirm({"0002", "MARIA"}, {}), 1);
        QCOMPARE(count("select count(*) from TBRECEBIMENTO"), 2);
    }

    // What is waiting: each protocol's latest delivery not yet received,
    // oldest first, with its days; older and cancelled deliveries, received
    // ones and those from before receipts began are left out.
    void pendingList() {
        // Receipts are made to start on 01/05, so the April movement of 00004 counts as older and
        // is left out.
        f->other.execute(QStringLiteral("update TBRECEBIMENTO_INICIO set DATA = '2014-05-01'"));
        f->addMovement("00001", 1, QDate(2014, 5, 28), QTime(9, 0), "0", {}, 2, 3);
        f->addMovement("00002", 1, QDate(2014, 5, 20), QTime(9, 0), "0", {}, 2, 3);
        f->addMovement("00002", 2, QDate(2014, 5, 30), QTime(9, 0), "0", {}, 1, 1);  // the latest: GABINETE
        f->addMovement("00003", 1, QDate(2014, 5, 25), QTime(9, 0), "0", {}, 2, 3);
        // The cancelled movement is not taken as the latest, so 00003's delivery of 25/05 to
        // sector 2 still waits.
        f->addMovement("00003", 2, QDate(2014, 5, 26), QTime(9, 0), "1", {}, 1, 1);  // cancelled
        f->addMovement("00004", 1, QDate(2014, 4, 10), QTime(9, 0), "0", {}, 2, 3);  // before receipts began
        f->addMovement("00009", 1, QDate(2014, 5, 29), QTime(9, 0), "0", {}, 2, 3);
        // 00009 is received here, so it leaves the pending list.
        receipt->scan(typed(9));
        receipt->confirm({"0002", "MARIA"}, {});
        dispatchFolders({6});  // today, 03/06

        // Oldest first, counted from today, 03/06: 00003 since 25/05 is 9 days, 00001 since 28/05
        // is 6, and 00006 from today is 0.
        const QVector<Delivery> obras = receipt->pending(2);
        QStringList keys;
        QList<int> days;
        for (const Delivery &d : obras) {
            keys << d.key();
            days << d.daysWaiting(Clock::today());
        }
        QCOMPARE(keys, (QStringList{"00003/2014", "00001/2014", "00006/2014"}));
        QCOMPARE(days, (QList<int>{9, 6, 0}));
        QCOMPARE(obras.last().dispatch, 1);
        // Sector 0 takes every sector: the three above plus 00002 at GABINETE make 4.
        QCOMPARE(receipt->pending(0).size(), 4);
        QCOMPARE(receipt->pending(1).first().key(), "00002/2014");
    }

    // Where the folder is, as the consultation says it, before and after its
    // receipt, and the days it spent in a sector.
    void whereNowAndDaysInSector() {
        // Receipts start on 01/06, after the movement of 20/05 below, so that movement has an
        // empty receipt text.
        f->other.execute(QStringLiteral("update TBRECEBIMENTO_INICIO set DATA = '2014-06-01'"));
        f->addMovement("00001", 1, QDate(2014, 5, 20), QTime(9, 0));  // before receipts were kept
        const auto detail = [&] { return ConsultationStore::detailOn(desk->connection(), "00001", "2014"); };
        QCOMPARE(detail().whereNowText(), "enviado para GABINETE em 20/05/2014");
        QCOMPARE(detail().receiptText(0), "");

        dispatchFolders({1});
        QCOMPARE(detail().whereNowText(), "enviado para OBRAS em 03/06/2014, aguardando recebimento");
        // While the folder is not yet received, its days in the sector are -1.
        QCOMPARE(detail().daysInSector(0, QDate(2014, 6, 4)), -1);

        Clock::setNow(QDateTime(QDate(2014, 6, 5), QTime(8, 0)));
        receipt->scan(typed(1));
        receipt->confirm({"0002", "MARIA"}, {});
        QCOMPARE(detail().whereNowText(), "enviado para OBRAS em 03/06/2014, recebido por MARIA em 05/06/2014");
        // Counted from the receipt on 05/06 to the day asked, 10/06: 5 days.
        QCOMPARE(detail().daysInSector(0, QDate(2014, 6, 10)), 5);

        Clock::setNow(QDateTime(QDate(2014, 6, 12), QTime(8, 0)));
        dispatchFolders({1}, 3);
        // After the new dispatch, index 0 is the ARQUIVO movement and index 1 the OBRAS one, so
        // the movements run newest first.
        const ProtocolDetail later = detail();
        QCOMPARE(later.whereNowText(), "enviado para ARQUIVO em 12/06/2014, aguardando recebimento");
        QCOMPARE(later.receiptText(1), "recebido por MARIA em 05/06/2014");
        // The OBRAS stay ends at the next dispatch on 12/06, so 05/06 to 12/06 gives 7 days,
        // whatever later day is asked.
        QCOMPARE(later.daysInSector(1, QDate(2014, 6, 20)), 7);

        receipt->scan(typed(1));
        receipt->markMissing(0, QStringLiteral("PASTA NAO VEIO"));
        receipt->confirm({"0002", "MARIA"}, {});
        QCOMPARE(detail().whereNowText(), "enviado para ARQUIVO em 12/06/2014, não recebido (PASTA NAO VEIO)");
    }
};

QTEST_GUILESS_MAIN(DispatchStoreTest)
#include "tst_dispatch_store.moc"
