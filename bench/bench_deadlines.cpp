// The deadlines on the benchmark database (100,000 protocols), on a copy of
// its own in which every protocol is given a due date 15 days after its
// entry (seeded once): the main window's count of what is late and due in the
// next three working days, and the list behind it, against raw fetches of
// their statements. The count runs after the main window shows, so start-up
// does not wait for it; its figure says how long the notice takes to appear.
// Usage: kalvero_bench_deadlines <copy of the seeded database> [server address]
#include "BenchArguments.h"
#include "BenchTiming.h"
#include "RawFetch.h"
#include "data/firebird/Connection.h"
#include "data/modules/DeadlineStatements.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/records/RecordSet.h"
#include "desk/DeadlineStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace kalvero;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const auto arguments = BenchArguments::read(
        argc, argv, "kalvero_bench_deadlines <copy of the seeded database> [server address]", true);
    if (!arguments)
        return 2;
    Connection unit;
    unit.setDatabaseName(arguments->databaseName());
    out << "Engine: " << arguments->engine() << "\n";
    EnsureDeadlineTables(unit);
    RecordSet seeded(QStringLiteral("SQLPrazos"));
    seeded.setConnection(&unit);
    seeded.openWith(QStringLiteral("select count(*) from TBPROTOCOLO_PRAZO"));
    if (seeded.valueAt(0, 0).toLongLong() == 0) {
        unit.execute(QStringLiteral("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) "
                                    "select IDPROTOCOLO, ANO, DATADEENTRADA + 15 from TBPROTOCOLO"));
        out << "Seeded a due date for every protocol.\n";
    }
    const QDate today(2013, 12, 2);
    DeadlineStore store(unit);
    const QDate upTo = store.calendar().addWorkingDays(today, 3);

    struct Step {
        QString name;
        std::function<qsizetype()> run;  // gives what it found
        QString statement;
        QVariantList params;
    };
    const std::vector<Step> steps{
        {QStringLiteral("Count late and due in 3 working days"),
         [&] {
             const DueCounts c = store.dueCounts(today, 3);
             return qsizetype(c.overdue + c.dueSoon);
         },
         DeadlineStatements::activeDueCounts(), {today, upTo}},
        {QStringLiteral("List late and due in 3 working days"),
         [&] { return store.dueUpTo(today, 3).size(); }, DeadlineStatements::activeDueUpTo(), {upTo}},
    };
    const int runs = 9;
    for (const Step &s : steps) {
        RawFetch raw(unit, s.statement, s.params);
        qsizetype found = s.run();  // warm the cache and the statements alike
        raw.run();
        std::vector<double> mine, floor;
        for (int i = 0; i < runs; ++i) {
            mine.push_back(elapsedMs([&] { found = s.run(); }));
            floor.push_back(elapsedMs([&] { raw.run(); }));
        }
        std::sort(mine.begin(), mine.end());
        std::sort(floor.begin(), floor.end());
        const double m = mine[mine.size() / 2], f = floor[floor.size() / 2];
        out << QStringLiteral("%1 (%2 protocols): %3 ms, raw fetch %4 ms, ratio %5\n")
                   .arg(s.name)
                   .arg(found)
                   .arg(m, 0, 'f', 1)
                   .arg(f, 0, 'f', 1)
                   .arg(m / f, 0, 'f', 2);
    }
    unit.close();
    return 0;
}
