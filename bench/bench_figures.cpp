// "Estatísticas" on the benchmark database: the figures of the twelve
// months of 2013 (99,000 protocols) against the raw fetches of the same four
// statements, their rows read and dropped: what the desk adds to the
// database's own work is the percentiles and the tables.
// It works on a copy of its own beside the seeded file (FIGURES.FDB), to
// which it adds once what the seeded data lacks: the deadlines' tables, the
// archiving day of 70 % of the archived protocols and 0 to 3 deliveries per
// protocol of 2013 (one in 25 cancelled).
// Usage: kalvero_bench_figures <seeded database file> [server address]
#include "BenchArguments.h"
#include "BenchTiming.h"
#include "RawFetch.h"
#include "data/DatabaseFileCopy.h"
#include "data/firebird/Connection.h"
#include "data/modules/FigureStatements.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/records/RecordSet.h"
#include "desk/ProtocolFigures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace kalvero;

namespace {

// Opens the statement and gives the first column of its first row as an integer, or 0 when no row
// comes back; each caller uses it for a count.
qint64 scalar(Connection &c, const QString &sql, const QVariantList &params = {}) {
    RecordSet rows(QStringLiteral("SQLBench"));
    rows.setConnection(&c);
    rows.openWith(sql, params);
    return rows.isEmpty() ? 0 : rows.valueAt(0, 0).toLongLong();
}

// Each insert runs only while its own count is still zero, so later runs on the same copy add
// nothing. The deadline tables are made first because the first insert writes into
// TBPROTOCOLO_PRAZO.
void addWhatTheSeedLacks(Connection &c, QTextStream &out) {
    EnsureDeadlineTables(c);
    if (scalar(c, QStringLiteral("select count(*) from TBPROTOCOLO_PRAZO where ARQUIVAMENTO is not null")) == 0) {
        // Takes protocols with STATUS '2' whose number mod 10 is below 7, so 7 numbers in every
        // 10. Their archiving day is entry + 14 + (number × 7 mod 90), between 14 and 103 days
        // after entry; for number 13, 91 mod 90 = 1, so entry + 15. The not-exists check skips
        // protocols that already have a row.
        const quint64 n = c.execute(QStringLiteral(
            "insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, ARQUIVAMENTO) "
            "select p.IDPROTOCOLO, p.ANO, p.DATADEENTRADA + 14 + mod(cast(p.IDPROTOCOLO as integer) * 7, 90) "
            "from TBPROTOCOLO p where p.STATUS = '2' and mod(cast(p.IDPROTOCOLO as integer), 10) < 7 "
            "and not exists (select 1 from TBPROTOCOLO_PRAZO z where z.IDPROTOCOLO = p.IDPROTOCOLO and z.ANO = p.ANO)"));
        out << "Archiving days added: " << n << "\n";
    }
    if (scalar(c, QStringLiteral("select count(*) from TBMOVIMENTACAO where ANO = '2013'")) == 0) {
        // The sector count is the modulus that spreads deliveries over sectors 1 to that count.
        const qint64 sectors = scalar(c, QStringLiteral("select count(*) from TBSETOR"));
        // The cross join gives N = 1, 2, 3, and N ≤ number mod 4 keeps 0 to 3 of them: number 7
        // (mod 4 = 3) gets three, number 8 gets none. The sector is (number + 7N) mod sectors + 1;
        // with 10 sectors, number 7 at N = 1 goes to sector 5. SITUACAO is '1' when (3 × number +
        // N) mod 25 is 0.
        const quint64 n = c.execute(
            QStringLiteral(
                "insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, DATA, HORA, SITUACAO, "
                "OBSERVACAO, SOPERADOR, SDATAMOV) "
                "select n.N, p.IDPROTOCOLO, p.ANO, mod(cast(p.IDPROTOCOLO as integer) + n.N * 7, ?) + 1, "
                "p.DATADEENTRADA + n.N * 4 + mod(cast(p.IDPROTOCOLO as integer), 3), '10:00:00', "
                "case when mod(cast(p.IDPROTOCOLO as integer) * 3 + n.N, 25) = 0 then '1' else '0' end, "
                "'BENCH', 'ADM1', p.DATADEENTRADA + n.N * 4 "
                "from TBPROTOCOLO p cross join (select 1 as N from RDB$DATABASE union all select 2 from RDB$DATABASE "
                "union all select 3 from RDB$DATABASE) n "
                "where p.ANO = '2013' and n.N <= mod(cast(p.IDPROTOCOLO as integer), 4)"),
            {sectors});
        out << "Deliveries added: " << n << "\n";
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const auto arguments =
        BenchArguments::read(argc, argv, "kalvero_bench_figures <seeded database file> [server address]", true);
    if (!arguments)
        return 2;
    // The copy sits beside the seeded file. Any result but Failed goes on with it.
    const QString copy = QFileInfo(arguments->file).absolutePath() + QStringLiteral("/FIGURES.FDB");
    const DatabaseFileCopy made = DatabaseFileCopy::make(arguments->file, copy);
    if (made.result == DatabaseFileCopy::Result::Failed) {
        out << "cannot copy " << arguments->file << ": " << made.reason << "\n";
        return 2;
    }
    Connection unit;
    // Connects to the copy, never to the file that was passed.
    unit.setDatabaseName(DatabaseTarget::databaseName(arguments->server, copy));
    out << "Engine: " << arguments->engine() << "\n";
    addWhatTheSeedLacks(unit, out);

    const FigurePeriod year{QDate(2013, 1, 1), QDate(2013, 12, 1)};
    const QDate today(2026, 12, 11);
    const QDate from = year.firstDay();
    // One day past the period's last day, so days bounds the statements from the first day up to
    // that day.
    const QDate after = year.lastDay().addDays(1);
    const QVariantList days{from, after};
    const QStringList names{QStringLiteral("entered by month"), QStringLiteral("archiving days by month"),
                            QStringLiteral("archiving days by subject"), QStringLiteral("sector stays")};
    std::vector<std::unique_ptr<RawFetch>> raws;
    raws.push_back(std::make_unique<RawFetch>(unit, FigureStatements::enteredByMonth(), days));
    raws.push_back(std::make_unique<RawFetch>(unit, FigureStatements::archiveDaysByMonth(), days));
    raws.push_back(std::make_unique<RawFetch>(unit, FigureStatements::archiveDaysBySubject(), days));
    // sectorStays takes its own four values, in this order.
    raws.push_back(std::make_unique<RawFetch>(unit, FigureStatements::sectorStays(),
                                              QVariantList{year.lastDay(), from, after, after}));

    // Warm the engine's page cache and the prepared statements alike.
    ProtocolFigures f = ProtocolFigures::compute(unit, year, today);
    // Counts only the rows of this warm-up pass; they are printed as "grouped rows".
    qint64 rows = 0;
    for (auto &r : raws)
        rows += r->run();
    // Alternated, so that both see the engine in the same state.
    const int runs = 9;
    std::vector<double> figures, fetches;
    // Each run times one compute and then the four raw fetches together. f keeps the last compute
    // for the figures printed below.
    for (int i = 0; i < runs; ++i) {
        figures.push_back(elapsedMs([&] { f = ProtocolFigures::compute(unit, year, today); }));
        fetches.push_back(elapsedMs([&] {
            for (auto &r : raws)
                r->run();
        }));
    }
    // With 9 runs, the element at index 4 after sorting is the median.
    std::sort(figures.begin(), figures.end());
    std::sort(fetches.begin(), fetches.end());
    // Separate medians of 5 runs for each statement, taken after the alternated runs, show which
    // statement weighs most in the floor.
    for (size_t i = 0; i < raws.size(); ++i)
        out << QStringLiteral("  raw fetch, %1: %2 ms\n").arg(names[int(i)]).arg(medianMs(5, [&] { raws[i]->run(); }), 0, 'f', 1);
    const double figure = figures[figures.size() / 2];
    const double fetch = fetches[fetches.size() / 2];
    qint64 deliveries = 0;
    // Deliveries are counted per sector, so the total is their sum.
    for (const SectorFigures &s : f.sectors)
        deliveries += s.deliveries;
    // A ratio above 1 is the time the figures add to the four fetches; 1.5 means half again as
    // long.
    out << QStringLiteral("Figures of 2013 (%1 protocols, %2 archived, %3 with the day; %4 subjects, %5 deliveries in "
                          "%6 sectors; %7 grouped rows): %8 ms, raw fetch of the four statements %9 ms, ratio %10\n")
               .arg(f.total.entered)
               .arg(f.total.archived)
               .arg(f.total.toArchive.count())
               .arg(f.subjects.size())
               .arg(deliveries)
               .arg(f.sectors.size())
               .arg(rows)
               .arg(figure, 0, 'f', 1)
               .arg(fetch, 0, 'f', 1)
               .arg(figure / fetch, 0, 'f', 2);
    return 0;
}
