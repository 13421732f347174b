#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <map>
#include <optional>

namespace kalvero {

class Connection;

// Counts of days (from entry to archiving, or spent in a sector), kept as
// how many times each number of days occurs.
class DayCounts {
public:
    void add(int days, qint64 times = 1);
    void add(const DayCounts &other);
    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Nearest rank: with the n counts in ascending order, the one at
    // position ceil(percent * n / 100), never before the first. So the
    // median (50) of 4 counts is the 2nd, the 90th percentile of 10 the
    // 9th, of 11 the 10th. Nothing when there is no count.
    std::optional<int> percentile(int percent) const;
    std::optional<int> median() const { return percentile(50); }

private:
    std::map<int, qint64> m_times;
    qint64 m_count = 0;
};

// Whole months, from the first to the last, both included.
struct FigurePeriod {
    static constexpr int MaxMonths = 60;

    QDate firstMonth;  // any day of the month
    QDate lastMonth;

    // The last months up to the one of the day given, that one included.
    static FigurePeriod lastMonths(const QDate &today, int months = 12);

    QDate firstDay() const;
    QDate lastDay() const;
    int months() const;
    // What keeps the period from being computed, in the words the screen
    // shows; empty when nothing does.
    QString fault(const QDate &today) const;
};

// How the screen and the printout write the figures: a month "jan/2026",
// a count "1.234", days "12" or "-" when there is none.
QString monthText(const QDate &month);
QString countText(qint64 count);
QString daysText(const std::optional<int> &days);

struct MonthFigures {
    QDate month;  // its first day; null on the period's total
    qint64 entered = 0;
    qint64 archived = 0;
    qint64 cancelled = 0;
    qint64 open = 0;  // still active
    // Of the archived ones whose archiving day is known (not those archived
    // before the days were kept).
    DayCounts toArchive;
};

struct SubjectFigures {
    int subject = 0;
    QString description;
    qint64 archived = 0;
    DayCounts toArchive;
};

struct SectorFigures {
    int sector = 0;
    QString name;
    qint64 deliveries = 0;
    // Of the stays whose end is known: not the last stay of a cancelled
    // protocol, nor of one archived without a known day.
    DayCounts stays;
};

// How the office worked on the protocols entered in a period of months, on
// one unit's database: per month of entry what became of them and how long
// they took to be archived; the same time per subject; and the days the
// protocols stayed in each sector, from each delivery (not the cancelled
// ones) to the protocol's next delivery, to its archiving day or, for the
// last sector of a protocol still open, to openUntil.
struct ProtocolFigures {
    FigurePeriod period;
    QDate openUntil;  // the period's last day, or today while the period lasts
    bool openUntilToday = false;
    QVector<MonthFigures> months;  // each month of the period, also those without protocols
    MonthFigures total;
    QVector<SubjectFigures> subjects;  // with archived protocols, the most archived first
    QVector<SectorFigures> sectors;    // with deliveries, the most delivered first

    // Where the last stay of an open protocol ends, in words: "até o fim do
    // período (31/12/2025)" or "até hoje (11/12/2026)".
    QString openStaysText() const;

    // Four grouped statements; the percentiles are taken here from their
    // counts of days. The period must be free of fault().
    static ProtocolFigures compute(Connection &unit, const FigurePeriod &period, const QDate &today);
};

}  // namespace kalvero
