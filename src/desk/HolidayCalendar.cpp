/*
 * Computes Easter Sunday arithmetically and builds the year's national holidays. The fixed
 * holidays are set by month and day. Carnival Monday and Tuesday (48 and 47 days before Easter,
 * marked optional), Good Friday (2 before) and Corpus Christi (60 after) follow Easter. The list
 * is then sorted by date.
 */
#include "HolidayCalendar.h"

#include <algorithm>

namespace kalvero {

// A year before 1 gives a null date. Otherwise the steps give a combined value that holds month
// and day.
QDate easterSunday(int year) {
    if (year < 1)
        return QDate();
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monthAndDay = h + l - 7 * m + 114;
    // The value splits by 31: 123 gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31, that is
    // March 31.
    return QDate(year, monthAndDay / 31, monthAndDay % 31 + 1);
}

QList<Holiday> nationalHolidays(int year) {
    const QDate easter = easterSunday(year);
    // Without Easter no list is built, so a year before 1 has no fixed holidays either.
    if (!easter.isValid())
        return {};
    auto fixed = [year](int month, int day, const char *description) {
        return Holiday{QDate(year, month, day), QString::fromUtf8(description)};
    };
    QList<Holiday> holidays = {
        fixed(1, 1, "Confraternização Universal"),
        Holiday{easter.addDays(-48), QStringLiteral("Carnaval"), true},
        Holiday{easter.addDays(-47), QStringLiteral("Carnaval"), true},
        Holiday{easter.addDays(-2), QStringLiteral("Paixão de Cristo")},
        fixed(4, 21, "Tiradentes"),
        fixed(5, 1, "Dia do Trabalho"),
        Holiday{easter.addDays(60), QStringLiteral("Corpus Christi")},
        fixed(9, 7, "Independência do Brasil"),
        fixed(10, 12, "Nossa Senhora Aparecida"),
        fixed(11, 2, "Finados"),
        fixed(11, 15, "Proclamação da República"),
        fixed(12, 25, "Natal"),
    };
    // Lei 14.759/2023 made it national from 2024 on.
    if (year >= 2024)
        holidays.append(fixed(11, 20, "Dia Nacional de Zumbi e da Consciência Negra"));
    // Good Friday follows Tiradentes when Easter is late (2011, 2038) and
    // falls on it in 2000; a stable sort keeps the listed order on a tie.
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
    return holidays;
}

}  // namespace kalvero
