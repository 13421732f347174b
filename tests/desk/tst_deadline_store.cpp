#include "ProtocolFixture.h"

#include "data/Clock.h"
#include "data/firebird/FirebirdError.h"
#include "data/records/RecordSet.h"
#include "desk/DeadlineStore.h"

#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

Q_DECLARE_METATYPE(kalvero::SubjectDeadline)

// Due dates set at entry, kept when the subject changes, the archiving day,
// and the counts of the main window, on a unit database.
class DeadlineStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProtocolFixture> f;

    DeadlineStore &deadlines() { return f->store->deadlines(); }

    void setSubject(int subject, SubjectDeadline d) {
        DeadlineStore store(f->desk->dm.MDatabasePrincipal);
        store.stageSubject(subject, d);
        store.subjectRows().applyUpdates();
    }
    QString enter(const QDate &entry, int subject = 1) {
        f->typeNew(QStringLiteral("PEDIDO"), subject);
        return f->store->saveFirst(entry, 0, {}).number;
    }
    QVariant dueOf(const QString &number) {
        return f->scalar("select PREVISAO from TBPROTOCOLO_PRAZO where IDPROTOCOLO = ? and ANO = '2026'", {number});
    }

private slots:
    void init() {
        Clock::setNow(QDateTime(QDate(2026, 11, 16), QTime(9, 0)));
        f = std::make_unique<ProtocolFixture>();
        // The municipality's anniversary, every year, and a one-off closing.
        f->other.execute("insert into TBFERIADO values (1, '2020-11-23', 'ANIVERSARIO DO MUNICIPIO', 'S')");
        f->other.execute("insert into TBFERIADO values (2, '2026-12-24', 'PONTO FACULTATIVO', 'N')");
    }
    void cleanup() {
        f.reset();
        Clock::setNow(QDateTime());
    }

    // The subject's deadline is staged as a row inserted, changed, or removed.
    void aSubjectsDeadlineIsKeptApart() {
        QCOMPARE(deadlines().ofSubject(1), SubjectDeadline{});
        setSubject(1, {10, true});
        QCOMPARE(deadlines().ofSubject(1), (SubjectDeadline{10, true}));
        setSubject(1, {30, false});
        QCOMPARE(deadlines().ofSubject(1), (SubjectDeadline{30, false}));
        setSubject(1, {0, true});
        QCOMPARE(f->count("select count(*) from TBASSUNTO_PRAZO"), 0);
        // A deleted subject takes its deadline along: a subject numbered
        // again after it does not inherit it.
        setSubject(2, {5, true});
        f->other.execute("delete from TBASSUNTO where IDASSUNTO = 2");
        QCOMPARE(f->count("select count(*) from TBASSUNTO_PRAZO"), 0);
    }

    void aNewProtocolTakesItsDueDate_data() {
        QTest::addColumn<SubjectDeadline>("deadline");
        QTest::addColumn<QDate>("entry");
        QTest::addColumn<QVariant>("due");
        // Friday 13/11/2026: 15/11 (Sunday), 20/11 (Friday) and the
        // municipality's 23/11 (Monday) are skipped.
        QTest::newRow("working days") << SubjectDeadline{5, true} << QDate(2026, 11, 13) << QVariant(QDate(2026, 11, 24));
        QTest::newRow("calendar days") << SubjectDeadline{5, false} << QDate(2026, 11, 13) << QVariant(QDate(2026, 11, 18));
        // 10 calendar days from 10/11 land on Friday 20/11, a holiday, then
        // the weekend and the municipality's day: Tuesday 24/11.
        QTest::newRow("calendar days ending on a holiday")
            << SubjectDeadline{10, false} << QDate(2026, 11, 10) << QVariant(QDate(2026, 11, 24));
        // Over Christmas: 24/12 once only, 25/12, the weekend.
        QTest::newRow("over the year's end") << SubjectDeadline{3, true} << QDate(2026, 12, 22) << QVariant(QDate(2026, 12, 29));
        QTest::newRow("no deadline") << SubjectDeadline{} << QDate(2026, 11, 13) << QVariant();
    }
    void aNewProtocolTakesItsDueDate() {
        QFETCH(SubjectDeadline, deadline);
        QFETCH(QDate, entry);
        QFETCH(QVariant, due);
        setSubject(1, deadline);
        const QString number = enter(entry);
        QCOMPARE(dueOf(number).toDate(), due.toDate());
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO_PRAZO"), due.isNull() ? 0 : 1);
        QCOMPARE(f->store->deadline().due, due.toDate());
    }

    void aChangedSubjectDoesNotMoveDueDates() {
        setSubject(1, {5, true});
        const QString first = enter(QDate(2026, 11, 16));
        setSubject(1, {20, false});
        const QString second = enter(QDate(2026, 11, 16));
        QCOMPARE(dueOf(first).toDate(), QDate(2026, 11, 25));
        QCOMPARE(dueOf(second).toDate(), QDate(2026, 12, 7));  // 06/12 is a Sunday
    }

    // The protocol and its due date are one write: a refused protocol leaves
    // no due date behind, and the next save writes both.
    void aRefusedProtocolLeavesNoDueDate() {
        setSubject(1, {5, true});
        f->typeNew();
        f->protocols().field("SOLICITANTE").setAsInteger(99);  // a requester that does not exist
        try {
            f->store->saveFirst(QDate(2026, 11, 16), 0, {});
            QFAIL("a description too long was written");
        } catch (const std::exception &) {
        }
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO_PRAZO"), 0);
        f->protocols().field("SOLICITANTE").setAsInteger(1);
        QCOMPARE(f->store->saveFirst(QDate(2026, 11, 16), 0, {}).number, "00001");
        QCOMPARE(dueOf("00001").toDate(), QDate(2026, 11, 25));
    }

    // A database that no workstation of this version has opened keeps no
    // deadlines: a protocol is saved there all the same, without one.
    void aDatabaseWithoutDeadlinesStillSaves() {
        f->other.execute("drop table TBPROTOCOLO_PRAZO");
        f->other.execute("drop table TBASSUNTO_PRAZO");
        f->other.close();
        QCOMPARE(enter(QDate(2026, 11, 16)), "00001");
        f->store->saveChanges(QDate(2026, 11, 16), 2);  // archived, with no day to keep
        QCOMPARE(f->count("select count(*) from TBPROTOCOLO where STATUS = '2'"), 1);
    }

    // The first archiving day counts; taking it out of the archive drops it.
    void archivingKeepsItsDay() {
        const QString number = enter(QDate(2026, 11, 16));
        const auto archivedOn = [&] {
            return f->scalar("select ARQUIVAMENTO from TBPROTOCOLO_PRAZO where IDPROTOCOLO = ?", {number});
        };
        Clock::setNow(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
        f->store->saveChanges(QDate(2026, 11, 16), 2);
        QCOMPARE(archivedOn().toDate(), QDate(2026, 11, 20));
        Clock::setNow(QDateTime(QDate(2026, 11, 25), QTime(10, 0)));
        f->store->saveChanges(QDate(2026, 11, 16), 2);
        QCOMPARE(archivedOn().toDate(), QDate(2026, 11, 20));
        f->store->saveChanges(QDate(2026, 11, 16), 0);
        QVERIFY(archivedOn().isNull());
        // A protocol without a row (no deadline, or entered before deadlines
        // were kept) gets one then.
        f->addProtocol("00050", "2026", QDate(2026, 1, 5));
        f->store->refreshList();
        QVERIFY(f->store->findInList("00050", "2026"));
        f->store->saveChanges(QDate(2026, 1, 5), 2);
        QCOMPARE(f->scalar("select ARQUIVAMENTO from TBPROTOCOLO_PRAZO where IDPROTOCOLO = '00050'").toDate(),
                 QDate(2026, 11, 25));
    }

    void aDueDateChangedByHandKeepsItsReason() {
        setSubject(1, {5, true});
        const QString number = enter(QDate(2026, 11, 16));
        deadlines().changeDueDate(number, "2026", QDate(2026, 12, 10), "  AGUARDANDO PARECER  ");
        const ProtocolDeadline d = deadlines().ofProtocol(number, "2026");
        QCOMPARE(d.due, QDate(2026, 12, 10));
        QCOMPARE(d.reason, "AGUARDANDO PARECER");
        // And the trail has the change, before and after.
        QCOMPARE(f->count("select count(*) from TBTRILHA where TABELA = 'TBPROTOCOLO_PRAZO' and ACAO = 'ALTERAÇÃO' "
                          "and VALORES containing '25/11/2026' and VALORES containing '10/12/2026'"),
                 1);
    }

    // Overdue: due before today; due soon: from today up to the third
    // working day ahead. Cancelled and archived protocols do not count.
    void theMainWindowsCounts() {
        const auto due = [&](const QString &number, const QDate &day, const QString &status = "0") {
            f->addProtocol(number, "2026", QDate(2026, 10, 1), status);
            f->other.execute("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values (?, '2026', ?)",
                             {number, day});
        };
        due("00001", QDate(2026, 11, 10));
        due("00002", QDate(2026, 11, 18));
        // From Wednesday 18/11 the third working day is 25/11: 20/11 and
        // the municipality's 23/11 are skipped.
        due("00003", QDate(2026, 11, 19));
        due("00004", QDate(2026, 11, 25));
        due("00005", QDate(2026, 11, 26));
        due("00006", QDate(2026, 11, 2), "1");
        due("00007", QDate(2026, 11, 2), "2");
        f->addProtocol("00008", "2026", QDate(2026, 10, 1));  // no deadline at all
        QCOMPARE(deadlines().dueCounts(QDate(2026, 11, 18), 3), (DueCounts{1, 3}));
        QCOMPARE(deadlines().dueCounts(QDate(2026, 12, 1), 3), (DueCounts{5, 0}));
    }
};

QTEST_GUILESS_MAIN(DeadlineStoreTest)
#include "tst_deadline_store.moc"
