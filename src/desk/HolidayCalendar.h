#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kalvero {

// A day the law closes the offices on.
struct Holiday {
    QDate date;
    QString description;
    bool optional = false;  // ponto facultativo: the desk closes on it as well
};

// A holiday of the municipality's own laws and decrees.
struct MunicipalHoliday {
    QDate date;
    QString description;
    bool yearly = false;  // on the same day and month every year from date's year on; otherwise that day only
};

// Easter Sunday of the Gregorian calendar (Meeus/Jones/Butcher); a null date
// for a year before 1.
QDate easterSunday(int year);

// The national holidays of the year, Carnival included, in date order.
QList<Holiday> nationalHolidays(int year);

}  // namespace kalvero
