#pragma once

#include "HolidayCalendar.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace kalvero {

// The days the desk is open: Monday to Friday, less the national holidays
// (Carnival included) and the municipality's own. Deadlines of protocols are
// counted on it.
//
// Each year is worked out once, on first use, and kept; copies share what
// was worked out, and one calendar may be asked from several threads.
class WorkingCalendar {
public:
    explicit WorkingCalendar(const QList<MunicipalHoliday> &municipal = {});

    bool isWorkingDay(const QDate &date) const;
    // The holidays of the day, " / " between them; empty on a weekday
    // without one and on a weekend.
    QString holidayName(const QDate &date) const;

    // The day the days-th working day after from falls on; from itself never
    // counts. from when days <= 0.
    QDate addWorkingDays(const QDate &from, int days) const;
    // The deadline of what entered on entry: null when days <= 0 (none).
    // Calendar days that end on a day without office hours end on the next
    // working day (Lei 9.784/99, art. 66 §1).
    QDate dueDate(const QDate &entry, int days, bool workingDays) const;
    // The working days after from up to and including to; 0 when to <= from.
    int workingDaysBetween(const QDate &from, const QDate &to) const;

private:
    struct Year;
    struct Shared;

    std::shared_ptr<const Year> year(int number) const;
    // Working days from the start of date's year up to and including date.
    int workingDaysInYearUpTo(const QDate &date) const;

    std::shared_ptr<Shared> m_shared;
};

}  // namespace kalvero
