/*
 * Works out each year's working days once and keeps them for later queries. year() builds a Year
 * with a running count of working days per day of the year, plus the holiday names, and caches it
 * in Shared under a mutex. Copies of a calendar share that Shared object. Every public query goes
 * through year(). addWorkingDays first skips whole years by their totals and then searches inside
 * one year; workingDaysBetween adds up year totals and differences of the running counts.
 */
#include "WorkingCalendar.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace kalvero {

// upTo has daysInYear + 1 entries, and upTo[0] is 0, so any day n from 1 to daysInYear can be
// looked up along with the day before it.
struct WorkingCalendar::Year {
    QDate first;
    // upTo[n]: the working days among the year's first n days, so that a
    // count over any span is two look-ups and a subtraction.
    QList<int> upTo;
    QHash<int, QString> names;  // by day of the year

    int total() const { return upTo.last(); }
    // A day is working exactly when the count rises from the day before.
    bool working(int dayOfYear) const { return upTo[dayOfYear] > upTo[dayOfYear - 1]; }
};

// The municipal holidays and the cache of years, with the mutex that guards the cache.
struct WorkingCalendar::Shared {
    QList<MunicipalHoliday> municipal;
    std::mutex lock;
    QHash<int, std::shared_ptr<const WorkingCalendar::Year>> years;
};

namespace {

// QDate has no year 0: 1 BC is followed by AD 1.
int yearAfter(int year) { return year == -1 ? 1 : year + 1; }

}  // namespace

WorkingCalendar::WorkingCalendar(const QList<MunicipalHoliday> &municipal) : m_shared(std::make_shared<Shared>()) {
    m_shared->municipal = municipal;
}

std::shared_ptr<const WorkingCalendar::Year> WorkingCalendar::year(int number) const {
    // The lock is held through the whole build, so two threads asking for the same new year build
    // it only once. The shared_ptr keeps a Year usable after the lock is released.
    std::lock_guard guard(m_shared->lock);
    if (const auto found = m_shared->years.constFind(number); found != m_shared->years.cend())
        return found.value();

    QHash<int, QStringList> names;
    // A description already given for the day is skipped, so the same name from two sources is
    // shown once.
    auto add = [&names](const QDate &date, const QString &description) {
        QStringList &day = names[date.dayOfYear()];
        if (!day.contains(description))
            day.append(description);
    };
    for (const Holiday &holiday : nationalHolidays(number))
        add(holiday.date, holiday.description);
    for (const MunicipalHoliday &holiday : m_shared->municipal) {
        if (!holiday.date.isValid())
            continue;
        // A one-off holiday counts only in its own year; a yearly one counts from its first year
        // onwards.
        if (!holiday.yearly) {
            if (holiday.date.year() == number)
                add(holiday.date, holiday.description);
        } else if (number >= holiday.date.year()) {
            // One set on 29 February falls in leap years only.
            const QDate date(number, holiday.date.month(), holiday.date.day());
            if (date.isValid())
                add(date, holiday.description);
        }
    }

    auto year = std::make_shared<Year>();
    year->first = QDate(number, 1, 1);
    const int days = year->first.daysInYear();
    year->upTo.resize(days + 1);
    year->upTo[0] = 0;
    for (int n = 1; n <= days; ++n) {
        // Saturday is 6 and Sunday is 7 in dayOfWeek.
        const bool weekend = year->first.addDays(n - 1).dayOfWeek() >= Qt::Saturday;
        // For example, a Monday 1 January that is a holiday gives upTo[1] = 0, and a working
        // Tuesday the 2nd gives upTo[2] = 1.
        year->upTo[n] = year->upTo[n - 1] + (weekend || names.contains(n) ? 0 : 1);
    }
    for (auto day = names.cbegin(); day != names.cend(); ++day)
        year->names.insert(day.key(), day.value().join(QStringLiteral(" / ")));

    m_shared->years.insert(number, year);
    return year;
}

int WorkingCalendar::workingDaysInYearUpTo(const QDate &date) const {
    // The date must be valid, since its day of the year indexes upTo directly.
    return year(date.year())->upTo[date.dayOfYear()];
}

bool WorkingCalendar::isWorkingDay(const QDate &date) const {
    return date.isValid() && year(date.year())->working(date.dayOfYear());
}

QString WorkingCalendar::holidayName(const QDate &date) const {
    return date.isValid() ? year(date.year())->names.value(date.dayOfYear()) : QString();
}

QDate WorkingCalendar::addWorkingDays(const QDate &from, int days) const {
    if (!from.isValid() || days <= 0)
        return from;
    int number = from.year();
    std::shared_ptr<const Year> current = year(number);
    // Counted from the start of the current year; wide enough for any int.
    qint64 target = qint64(current->upTo[from.dayOfYear()]) + days;
    // Whole years are skipped by subtracting their totals until the target falls within the
    // current year.
    while (target > current->total()) {
        target -= current->total();
        number = yearAfter(number);
        current = year(number);
    }
    // The first day whose count reaches the target is the working day sought.
    const auto reached = std::lower_bound(current->upTo.cbegin(), current->upTo.cend(), target);
    // The entry at index n stands for day n, which is first plus n - 1 days.
    return current->first.addDays(int(reached - current->upTo.cbegin()) - 1);
}

QDate WorkingCalendar::dueDate(const QDate &entry, int days, bool workingDays) const {
    if (!entry.isValid() || days <= 0)
        return QDate();
    if (workingDays)
        return addWorkingDays(entry, days);
    // Calendar days are added first, and the result is then moved forward to the next working day.
    QDate due = entry.addDays(days);
    while (!isWorkingDay(due))
        due = due.addDays(1);
    return due;
}

int WorkingCalendar::workingDaysBetween(const QDate &from, const QDate &to) const {
    if (!from.isValid() || !to.isValid() || to <= from)
        return 0;
    int count = 0;
    // Example: from 29 December to 3 January of the next year gives the earlier year's total plus
    // upTo at 3 January minus upTo at 29 December. That is the working days after the 29th through
    // the 31st, plus those from the 1st to the 3rd.
    for (int number = from.year(); number != to.year(); number = yearAfter(number))
        count += year(number)->total();
    return count + workingDaysInYearUpTo(to) - workingDaysInYearUpTo(from);
}

}  // namespace kalvero
