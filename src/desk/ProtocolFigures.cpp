/*
 * Computes how the office handled the protocols entered in a period of whole months on one unit's
 * connection, and formats the figures for display. computeOnce fills one ProtocolFigures from four
 * grouped statements, read in turn through a single RecordSet: counts by month of entry, archiving
 * days by month, archiving days by subject, and sector stays. It then sums the month rows into the
 * total and sorts subjects and sectors. DayCounts stores each number of days with how often it
 * occurs, so percentiles are read from the ordered map without keeping every row. compute wraps
 * the whole read so that it is done again when the connection is found lost.
 */
#include "ProtocolFigures.h"

#include "data/DateText.h"
#include "data/firebird/Connection.h"
#include "data/modules/FigureStatements.h"
#include "data/records/RecordSet.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace kalvero {

// Counts of zero or below are ignored, so the map never holds an empty entry and m_count always
// equals the sum of the mapped counts.
void DayCounts::add(int days, qint64 times) {
    if (times <= 0)
        return;
    m_times[days] += times;
    m_count += times;
}

// Merging goes through add, so the other's counts join under the same days and the total grows by
// the other's total.
void DayCounts::add(const DayCounts &other) {
    for (const auto &[days, times] : other.m_times)
        add(days, times);
}

std::optional<int> DayCounts::percentile(int percent) const {
    if (m_count == 0)
        return std::nullopt;
    // Adding 99 before dividing by 100 gives the integer ceiling: the median of 4 counts is (200 +
    // 99) / 100 = 2, and the 90th percentile of 11 is (990 + 99) / 100 = 10. The max puts percent
    // 0 on the first count.
    const qint64 rank = std::max<qint64>(1, (qint64(percent) * m_count + 99) / 100);
    qint64 seen = 0;
    // The map is ordered by days, so the running total walks the counts in ascending order until
    // it reaches the rank.
    for (const auto &[days, times] : m_times) {
        seen += times;
        if (seen >= rank)
            return days;
    }
    // Reached only when the rank is past the total, as with a percent above 100, and then the
    // largest number of days is given; m_count above zero guarantees that the map has an entry.
    return m_times.rbegin()->first;
}

namespace {

// Moves any day to the first of its month, which is the key used by the periods and the month
// index.
QDate monthOf(const QDate &day) { return QDate(day.year(), day.month(), 1); }

}  // namespace

// The month of today is the last one, so 12 months from a day in March run from April of the year
// before through that March.
FigurePeriod FigurePeriod::lastMonths(const QDate &today, int months) {
    const QDate last = monthOf(today);
    return {last.addMonths(-(months - 1)), last};
}

QDate FigurePeriod::firstDay() const { return monthOf(firstMonth); }

// The first day of the following month minus one day gives the last day of the last month,
// whatever its length.
QDate FigurePeriod::lastDay() const { return monthOf(lastMonth).addMonths(1).addDays(-1); }

// Both months are counted: January to December of one year gives 0 * 12 + 12 - 1 + 1 = 12. A last
// month before the first gives 0 or less, which fault reports.
int FigurePeriod::months() const {
    return (lastMonth.year() - firstMonth.year()) * 12 + lastMonth.month() - firstMonth.month() + 1;
}

// The checks run in order, so each message can assume the earlier ones passed. The first day being
// after today means the period starts in a later month than the current one.
QString FigurePeriod::fault(const QDate &today) const {
    if (!firstMonth.isValid() || !lastMonth.isValid())
        return QStringLiteral("Escolha o mês inicial e o mês final do período.");
    if (months() < 1)
        return QStringLiteral("O mês final do período (%1) é anterior ao inicial (%2).")
            .arg(monthText(lastMonth), monthText(firstMonth));
    if (months() > MaxMonths)
        return QStringLiteral("O período pode ter no máximo 5 anos (%1 meses); o escolhido tem %2 meses.")
            .arg(MaxMonths)
            .arg(months());
    if (firstDay() > today)
        return QStringLiteral("O período começa depois do mês atual: ainda não há protocolos nele.");
    return QString();
}

// The names are indexed by month 1 to 12. An invalid date gives an empty text instead of indexing
// the table.
QString monthText(const QDate &month) {
    static const char *const Names[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    if (!month.isValid())
        return QString();
    return QLatin1String(Names[month.month() - 1]) + QLatin1Char('/') + QString::number(month.year());
}

// Brazilian Portuguese grouping writes 1234 as "1.234".
QString countText(qint64 count) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count); }

QString daysText(const std::optional<int> &days) { return days ? QString::number(*days) : QStringLiteral("-"); }

// computeOnce chooses openUntil: today while the period is still running, otherwise the period's
// last day.
QString ProtocolFigures::openStaysText() const {
    return openUntilToday ? QStringLiteral("até hoje (%1)").arg(DateText::fromDate(openUntil))
                          : QStringLiteral("até o fim do período (%1)").arg(DateText::fromDate(openUntil));
}

namespace {

// A null DIAS, or a negative one (dates typed out of order), is a stay or
// an archiving whose days are not known.
std::optional<int> daysOf(RecordSet &rows) {
    const Field days = rows.field(QStringLiteral("DIAS"));
    if (days.isNull() || days.asInteger() < 0)
        return std::nullopt;
    return int(days.asInteger());
}

qint64 integer(RecordSet &rows, const char *field) { return rows.field(QLatin1String(field)).asInteger(); }

ProtocolFigures computeOnce(Connection &unit, const FigurePeriod &period, const QDate &today) {
    ProtocolFigures f;
    f.period = {monthOf(period.firstMonth), monthOf(period.lastMonth)};
    // The comparison is strict, so on the period's last day openUntil is that day and
    // openUntilToday is false.
    f.openUntilToday = today < period.lastDay();
    f.openUntil = f.openUntilToday ? today : period.lastDay();
    const QDate from = period.firstDay();
    const QDate after = period.lastDay().addDays(1);
    // Every statement takes the period's first day and the day after its last day.
    const QVariantList days{from, after};

    // Each month of the period gets a row first, zeroed when no protocol entered in it. monthIndex
    // maps the month's first day to the row's position, so result rows are placed by their year
    // and month.
    QHash<QDate, int> monthIndex;
    for (QDate m = f.period.firstMonth; m <= f.period.lastMonth; m = m.addMonths(1)) {
        monthIndex.insert(m, int(f.months.size()));
        f.months.push_back(MonthFigures{m});
    }
    // A row whose year and month fall outside the period gives null, and the callers skip it.
    auto monthRow = [&](RecordSet &rows) -> MonthFigures * {
        const QDate m(int(integer(rows, "ANO_ENTRADA")), int(integer(rows, "MES_ENTRADA")), 1);
        const auto at = monthIndex.constFind(m);
        return at == monthIndex.cend() ? nullptr : &f.months[*at];
    };

    RecordSet rows(QStringLiteral("SQLEstatisticas"));
    rows.setConnection(&unit);
    rows.openWith(FigureStatements::enteredByMonth(), days);
    for (rows.first(); !rows.eof(); rows.next()) {
        if (MonthFigures *m = monthRow(rows)) {
            m->entered = integer(rows, "ENTRADOS");
            m->archived = integer(rows, "ARQUIVADOS");
            m->cancelled = integer(rows, "CANCELADOS");
            m->open = integer(rows, "ABERTOS");
        }
    }

    // Only rows with known days go into a month's day counts. The month's archived count comes
    // from the first statement.
    rows.openWith(FigureStatements::archiveDaysByMonth(), days);
    for (rows.first(); !rows.eof(); rows.next())
        if (MonthFigures *m = monthRow(rows); m && daysOf(rows))
            m->toArchive.add(*daysOf(rows), integer(rows, "QTD"));

    // Subjects keep the order in which they are first read, and the index maps a code to its
    // position so that several rows of one subject add up. archived counts every row, while
    // toArchive counts only rows whose days are known.
    QHash<int, int> subjectIndex;
    rows.openWith(FigureStatements::archiveDaysBySubject(), days);
    for (rows.first(); !rows.eof(); rows.next()) {
        const int code = int(integer(rows, "ASSUNTO"));
        auto at = subjectIndex.constFind(code);
        if (at == subjectIndex.cend()) {
            at = subjectIndex.insert(code, int(f.subjects.size()));
            f.subjects.push_back({code, rows.field(QStringLiteral("DESCRICAO")).asString()});
        }
        SubjectFigures &s = f.subjects[*at];
        const qint64 n = integer(rows, "QTD");
        s.archived += n;
        if (const auto d = daysOf(rows))
            s.toArchive.add(*d, n);
    }

    QHash<int, int> sectorIndex;
    // The sector statement takes openUntil first, for the stays still open, then the period's
    // bounds. Its rows are folded per sector in the same way as the subjects.
    rows.openWith(FigureStatements::sectorStays(), {f.openUntil, from, after, after});
    for (rows.first(); !rows.eof(); rows.next()) {
        const int code = int(integer(rows, "SETOR"));
        auto at = sectorIndex.constFind(code);
        if (at == sectorIndex.cend()) {
            at = sectorIndex.insert(code, int(f.sectors.size()));
            f.sectors.push_back({code, rows.field(QStringLiteral("NOME")).asString()});
        }
        SectorFigures &s = f.sectors[*at];
        const qint64 n = integer(rows, "QTD");
        s.deliveries += n;
        if (const auto d = daysOf(rows))
            s.stays.add(*d, n);
    }
    rows.close();

    // The total is summed only from the month rows inside the period, and its month stays null.
    for (const MonthFigures &m : f.months) {
        f.total.entered += m.entered;
        f.total.archived += m.archived;
        f.total.cancelled += m.cancelled;
        f.total.open += m.open;
        f.total.toArchive.add(m.toArchive);
    }
    // Most archived first, with ties ordered by description. The stable sort keeps the reading
    // order where both are equal.
    std::stable_sort(f.subjects.begin(), f.subjects.end(), [](const SubjectFigures &a, const SubjectFigures &b) {
        return a.archived != b.archived ? a.archived > b.archived : a.description < b.description;
    });
    std::stable_sort(f.sectors.begin(), f.sectors.end(), [](const SectorFigures &a, const SectorFigures &b) {
        return a.deliveries != b.deliveries ? a.deliveries > b.deliveries : a.name < b.name;
    });
    return f;
}

}  // namespace

ProtocolFigures ProtocolFigures::compute(Connection &unit, const FigurePeriod &period, const QDate &today) {
    // Only reads: a connection found lost on the way is attached again and
    // the figures read once more.
    return unit.readAgainIfLost([&] { return computeOnce(unit, period, today); });
}

}  // namespace kalvero
