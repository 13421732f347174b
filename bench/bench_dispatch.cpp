// Reading folders into a dispatch on the benchmark database (100,000
// protocols), on a copy of its own: 200 labels read one after another into
// one dispatch, each answer (the folder checked and put on the list) against
// a raw fetch of the same check. The clerk reads the next label at once, so
// each answer should come within one frame (16.7 ms). The dispatch of the
// 200 is saved at the end, once, and taken apart again so that the copy can
// serve the next run.
// Usage: kalvero_bench_dispatch <copy of the seeded database> [server address]
#include "BenchArguments.h"
#include "BenchTiming.h"
#include "RawFetch.h"
#include "data/Clock.h"
#include "data/ProtocolBarcodeText.h"
#include "data/firebird/Connection.h"
#include "data/modules/DispatchStatements.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/records/RecordSet.h"
#include "desk/DispatchStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

using namespace kalvero;

namespace {

QString labelOf(const QString &number, const QString &year) {
    const QString body = ProtocolBarcodeText::make(number, year).rightJustified(12, QLatin1Char('0'));
    return body + QString::number(ProtocolBarcodeText::ean13CheckDigit(body));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const auto arguments = BenchArguments::read(
        argc, argv, "kalvero_bench_dispatch <copy of the seeded database> [server address]", true);
    if (!arguments)
        return 2;
    Connection unit;
    unit.setDatabaseName(arguments->databaseName());
    out << "Engine: " << arguments->engine() << "\n";
    EnsureNumberingTable(unit);
    EnsureDispatchTables(unit, QDate(2000, 1, 1));
    const int folders = 200;
    RecordSet active(QStringLiteral("SQLAtivos"));
    active.setConnection(&unit);
    active.openWith(QStringLiteral("select first %1 IDPROTOCOLO, ANO from TBPROTOCOLO where STATUS = '0' "
                                   "order by ANO desc, IDPROTOCOLO desc")
                        .arg(folders));
    QStringList labels;
    QVector<QVariantList> keys;
    for (int row = 0; row < active.recordCount(); ++row) {
        const QString number = active.valueAt(row, 0).toString(), year = active.valueAt(row, 1).toString();
        labels << labelOf(number, year);
        keys << QVariantList{number, year};
    }
    active.close();
    if (labels.size() < folders) {
        out << "The database has fewer than " << folders << " active protocols.\n";
        return 1;
    }

    {
        // Warm the engine's page cache and the prepared statements alike.
        RawFetch raw(unit, DispatchStatements::folder(), keys.first());
        raw.run();
        DispatchStore warm(unit);
        warm.scan(labels.first());
    }
    const int rounds = 5;
    std::vector<double> scans, fetches, slowest;
    for (int round = 0; round < rounds; ++round) {
        DispatchStore store(unit);
        double worst = 0;
        for (int i = 0; i < folders; ++i) {
            const double ms = elapsedMs([&] {
                if (store.scan(labels.at(i)).result != DispatchStore::Scan::Result::Added)
                    qFatal("folder %d refused", i);
            });
            scans.push_back(ms);
            worst = std::max(worst, ms);
            RawFetch fetch(unit, DispatchStatements::folder(), keys.at(i));
            fetches.push_back(elapsedMs([&] { fetch.run(); }));
        }
        slowest.push_back(worst);
        if (round == rounds - 1) {
            Clock::setNow(QDateTime(QDate(2099, 1, 2), QTime(10, 0)));
            const double saveMs = elapsedMs([&] { store.save({1, 0, QStringLiteral("BENCH")}, {QStringLiteral("0001"), QStringLiteral("BENCH")}); });
            out << QStringLiteral("Save a dispatch of %1 folders: %2 ms\n").arg(folders).arg(saveMs, 0, 'f', 1);
            // Taken apart again: the copy serves the next run.
            unit.execute(QStringLiteral("delete from TBREMESSA where ANO = '2099'"));
            unit.execute(QStringLiteral("delete from TBMOVIMENTACAO where DATA = '2099-01-02'"));
        }
    }
    const double m = median(scans), f = median(fetches);
    out << QStringLiteral("Read a label into a dispatch of %1: median %2 ms, slowest of a round %3 ms, "
                          "raw indexed fetch %4 ms, ratio %5\n")
               .arg(folders)
               .arg(m, 0, 'f', 2)
               .arg(median(slowest), 0, 'f', 2)
               .arg(f, 0, 'f', 2)
               .arg(m / f, 0, 'f', 2);
    unit.close();
    return 0;
}
