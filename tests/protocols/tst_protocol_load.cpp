/*
 * Load test for saving protocols from many desks at once. runDesks seeds a scratch database with
 * one requester, subject 1 and two TBASSUNTO_DOCUMENTOS rows. It then starts one worker process
 * per saving desk and one cancelling worker, and reads each saving desk's standard output once
 * that desk has finished: SAVE lines carry a save's time and turns waited, CANCEL lines carry a
 * cancelled number. Only after every saving desk has exited is the stop file created, which the
 * cancelling worker is given as its last argument; the test then waits for that worker to exit.
 * The database is then checked for the year's numbering, the documents, the cancellations and the
 * audit trail, and the timings are printed with qInfo.
 */
#include "TestDatabase.h"

#include "data/audit/TrailCheck.h"
#include "data/firebird/Connection.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kalvero;

namespace {

// Only a positive integer is taken from the environment; unset, non-numeric, zero and negative
// values all give the fallback, so "0" cannot ask for zero saves.
int fromEnvironment(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Takes the vector by value so sorting does not reorder the caller's times; an empty vector gives
// 0.
double quantile(std::vector<double> sorted, double q) {
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    // The index is q·(n−1) rounded to nearest and clamped to the last element: with 800 times, q =
    // 0.99 gives 791.01 + 0.5 → 791, q = 0.5 gives 400 and q = 1.0 the maximum.
    const size_t at = std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5));
    return sorted[at];
}

// The QProcess sits behind a unique_ptr because a QObject cannot be copied or moved, and a Desk
// must be movable to live in a std::vector.
struct Desk {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    // readAllStandardOutput drains what has been buffered, so this is called once, after the
    // process has finished; a second call would see only newer output.
    QStringList lines() const {
        return QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

}  // namespace

// Eight desks, each a process with its own connection, save protocols of one
// year at the same time while a ninth cancels protocols at random: every save
// succeeds, the year's numbers run without a gap or a repeat, every protocol
// has its documents, and every cancellation stays. The time of each save is
// printed (median, p99, slowest): the figures of the many-desks claim.
//
// KALVERO_LOAD_SAVES (default 100) saves per desk flat out and
// KALVERO_LOAD_PACED_SAVES (default 10) at a clerk's pace (0-2 s between
// saves); scripts/load.sh runs the long form.
class ProtocolLoadTest : public QObject {
    Q_OBJECT

    void runDesks(const char *title, int desks, int eachDesk, const QString &pause) {
        // Each run gets its own scratch folder and database, so the flat-out and paced runs never
        // see each other's protocols.
        test::ScratchFolder folder;
        const QString database = test::createUnitDatabase(folder);
        test::executeOn(database, "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')");
        test::executeOn(database, "insert into TBASSUNTO values (1, 'ALVARA')");
        test::executeOn(database, "insert into TBASSUNTO_DOCUMENTOS values (1, 'RG', 1)");
        test::executeOn(database, "insert into TBASSUNTO_DOCUMENTOS values (2, 'CPF', 1)");
        // The cancelling desk is given this path; the file is only created once every saving desk
        // has exited.
        const QString stopFile = folder.file(QStringLiteral("stop"));

        QElapsedTimer clock;
        clock.start();
        std::vector<Desk> saving(static_cast<size_t>(desks));
        for (int d = 0; d < desks; ++d) {
            // Desk numbers start at 1; the per-desk check further down counts descriptions
            // starting with "MESA d ", the same 1-based numbers.
            QStringList args{database, QString::number(d + 1), QString::number(eachDesk)};
            if (!pause.isEmpty())
                args << QStringLiteral("--pause-ms") << pause;
            saving[size_t(d)].process->start(QStringLiteral(PROTOCOL_LOAD_WORKER), args);
            QVERIFY2(saving[size_t(d)].process->waitForStarted(), qPrintable(saving[size_t(d)].process->errorString()));
        }
        Desk cancelling;
        cancelling.process->start(QStringLiteral(PROTOCOL_LOAD_WORKER),
                                  {database, QStringLiteral("C"), QStringLiteral("--cancel"), stopFile});
        QVERIFY(cancelling.process->waitForStarted());

        // times holds one entry per SAVE line over all desks, in milliseconds; turns sums the
        // fourth field of those lines.
        std::vector<double> times;
        int turns = 0;
        for (Desk &desk : saving) {
            // Each desk may take up to 30 minutes; a desk that fails or exits non-zero stops the
            // run with its standard error as the message.
            QVERIFY2(desk.process->waitForFinished(30 * 60 * 1000), "a desk did not finish");
            QVERIFY2(desk.process->exitCode() == 0, desk.process->readAllStandardError().constData());
            int saved = 0;
            for (const QString &line : desk.lines()) {
                // Fields are space-separated; value() gives an empty string for a missing field,
                // so a short SAVE line counts 0 ms and 0 turns.
                const QStringList f = line.split(QLatin1Char(' '));
                if (f.value(0) == QLatin1String("SAVE")) {
                    times.push_back(f.value(2).toDouble());
                    turns += f.value(3).toInt();
                    ++saved;
                }
            }
            QCOMPARE(saved, eachDesk);
        }
        // Wall time runs from the first start until the last saving desk has been read, before the
        // canceller is stopped.
        const double wall = clock.elapsed() / 1000.0;
        QFile stop(stopFile);
        QVERIFY(stop.open(QIODevice::WriteOnly));
        stop.close();
        QVERIFY(cancelling.process->waitForFinished(60 * 1000));
        QCOMPARE(cancelling.process->exitCode(), 0);
        QStringList cancelled;
        for (const QString &line : cancelling.lines())
            if (line.startsWith(QLatin1String("CANCEL ")))
                cancelled << line.mid(7);

        const int total = desks * eachDesk;
        const QString counts = test::scalarOn(database,
                                              "select count(*) || ' ' || count(distinct IDPROTOCOLO) || ' ' || "
                                              "min(IDPROTOCOLO) || ' ' || max(IDPROTOCOLO) from TBPROTOCOLO where ANO = '2014'")
                                   .toString();
        // With 8 desks × 100 saves the expected text is "800 800 00001 00800": count equal to
        // distinct count means no repeats, and min 00001 with max equal to the count means no
        // gaps.
        QCOMPARE(counts, QStringLiteral("%1 %1 00001 %2").arg(total).arg(total, 5, 10, QLatin1Char('0')));
        for (int d = 1; d <= desks; ++d)
            QCOMPARE(test::scalarOn(database, "select count(*) from TBPROTOCOLO where DESCRICAO starting with ?",
                                    {QStringLiteral("MESA %1 ").arg(d)})
                         .toInt(),
                     eachDesk);
        // Every saved protocol must bring exactly two documents, matching the two
        // TBASSUNTO_DOCUMENTOS rows seeded above.
        QCOMPARE(test::scalarOn(database, "select count(*) from TBDOCUMENTOS").toInt(), 2 * total);
        QCOMPARE(test::scalarOn(database, "select count(*) from TBPROTOCOLO p where (select count(*) from TBDOCUMENTOS d "
                                          "where d.IDPROTOCOLO = p.IDPROTOCOLO and d.ANO = p.ANO) <> 2")
                     .toInt(),
                 0);
        // The number of protocols with status '1' must equal the CANCEL lines, and each reported
        // number must still hold status '1'.
        QCOMPARE(test::scalarOn(database, "select count(*) from TBPROTOCOLO where STATUS = '1'").toInt(),
                 int(cancelled.size()));
        for (const QString &number : cancelled)
            QVERIFY2(test::scalarOn(database, "select STATUS from TBPROTOCOLO where IDPROTOCOLO = ? and ANO = '2014'",
                                    {number})
                             .toString() == QLatin1String("1"),
                     qPrintable(number));
        // One chain through every save and cancellation, written at once by all the desks.
        {
            Connection check;
            check.setDatabaseName(database);
            const TrailVerdict verdict = TrailCheck::verify(check);
            QVERIFY2(verdict.intact, qPrintable(verdict.text()));
            // Three trail rows per save plus one per cancellation: 800 saves and 12 cancellations
            // give 2412 rows.
            QCOMPARE(verdict.rows, qint64(3 * total + cancelled.size()));
        }

        qInfo("%s: %d desks x %d saves (+1 desk cancelling, %d cancelled): wall %.1f s, median %.1f ms, p99 %.1f ms, "
              "slowest %.1f ms; turns waited %d",
              title, desks, eachDesk, int(cancelled.size()), wall, quantile(times, 0.5), quantile(times, 0.99),
              quantile(times, 1.0), turns);
    }

private slots:
    void eightDesksFlatOut() {
        // Passes an empty pause, so no --pause-ms is given to the workers.
        runDesks("flat out", 8, fromEnvironment("KALVERO_LOAD_SAVES", 100), QString());
    }
    void eightDesksAtAClerksPace() {
        // "0-2000" is handed to each worker as its --pause-ms argument.
        runDesks("desk pace", 8, fromEnvironment("KALVERO_LOAD_PACED_SAVES", 10), QStringLiteral("0-2000"));
    }
};

QTEST_GUILESS_MAIN(ProtocolLoadTest)
#include "tst_protocol_load.moc"
