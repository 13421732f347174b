/*
 * Checks WorkingCalendar and the national holiday functions: moving holidays from Easter, the
 * fixed national list of each year, the name shown for a day, due dates counted in working or
 * calendar days, and the count of working days between two dates. municipality() adds a yearly
 * local holiday, a one-off local holiday and a local 20 November, so each case runs with local
 * rules as well. Each test builds its own calendar, and the last one cross-checks addWorkingDays
 * against workingDaysBetween from many start days.
 */
#include "desk/HolidayCalendar.h"
#include "desk/WorkingCalendar.h"

#include <QtTest>

#include <algorithm>

using namespace kalvero;

namespace {

// An unparsable string gives an invalid QDate, and the calendar functions take that as "no date".
QDate day(const char *iso) { return QDate::fromString(QLatin1String(iso), Qt::ISODate); }

// A municipality with its anniversary, a decree that closed one Monday, and
// a local law for 20 November older than the national one.
WorkingCalendar municipality() {
    // The third field decides repetition. The rows below show that true repeats every year from
    // the given date on, and false holds only on that one day.
    return WorkingCalendar({
        {day("2010-07-15"), QStringLiteral("Aniversário do Município"), true},
        {day("2025-10-27"), QStringLiteral("Dia do Servidor Público (decreto)"), false},
        {day("2010-11-20"), QStringLiteral("Consciência Negra (lei municipal)"), true},
    });
}

// The pointer is into holidays and is only valid while that list lives. When several holidays
// share a date, the first one is returned.
const Holiday *holidayOn(const QList<Holiday> &holidays, const QDate &date) {
    const auto found =
        std::find_if(holidays.cbegin(), holidays.cend(), [&](const Holiday &holiday) { return holiday.date == date; });
    return found == holidays.cend() ? nullptr : &*found;
}

}  // namespace

class WorkingCalendarTest : public QObject {
    Q_OBJECT

private slots:
    // The published calendars; the far years are Easter's earliest and latest.
    void movingHolidays_data() {
        QTest::addColumn<QDate>("easter");
        QTest::addColumn<QDate>("carnivalMonday");
        QTest::addColumn<QDate>("goodFriday");
        QTest::addColumn<QDate>("corpusChristi");
        QTest::newRow("2025") << day("2025-04-20") << day("2025-03-03") << day("2025-04-18") << day("2025-06-19");
        QTest::newRow("2026") << day("2026-04-05") << day("2026-02-16") << day("2026-04-03") << day("2026-06-04");
        QTest::newRow("2027") << day("2027-03-28") << day("2027-02-08") << day("2027-03-26") << day("2027-05-27");
        QTest::newRow("2028, leap") << day("2028-04-16") << day("2028-02-28") << day("2028-04-14") << day("2028-06-15");
        QTest::newRow("2285, earliest") << day("2285-03-22") << day("2285-02-02") << day("2285-03-20")
                                        << day("2285-05-21");
        QTest::newRow("2038, latest") << day("2038-04-25") << day("2038-03-08") << day("2038-04-23")
                                      << day("2038-06-24");
    }
    void movingHolidays() {
        QFETCH(QDate, easter);
        QFETCH(QDate, carnivalMonday);
        QFETCH(QDate, goodFriday);
        QFETCH(QDate, corpusChristi);
        // The year comes from the Easter column, so each row sets its own year.
        const int year = easter.year();
        QCOMPARE(easterSunday(year), easter);

        const QList<Holiday> holidays = nationalHolidays(year);
        struct Expected {
            QDate date;
            QString description;
            bool optional;
        };
        // The two Carnival days are optional and the other two are not, yet the desk is closed on
        // all four.
        const Expected expected[] = {
            {carnivalMonday, QStringLiteral("Carnaval"), true},
            {carnivalMonday.addDays(1), QStringLiteral("Carnaval"), true},
            {goodFriday, QStringLiteral("Paixão de Cristo"), false},
            {corpusChristi, QStringLiteral("Corpus Christi"), false},
        };
        // A default calendar has no local holidays, so only national ones close it.
        const WorkingCalendar calendar;
        for (const Expected &e : expected) {
            const Holiday *holiday = holidayOn(holidays, e.date);
            QVERIFY2(holiday, qPrintable(e.date.toString(Qt::ISODate)));
            QCOMPARE(holiday->description, e.description);
            QCOMPARE(holiday->optional, e.optional);
            QVERIFY(!calendar.isWorkingDay(e.date));  // optional or not, the desk is closed
        }
        // Ash Wednesday opens the desk again.
        QVERIFY(calendar.isWorkingDay(carnivalMonday.addDays(2)));
    }

    void yearList_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("consciousnessDay");
        QTest::newRow("2023, before Lei 14.759") << 2023 << false;
        QTest::newRow("2024, the first year") << 2024 << true;
        QTest::newRow("2000, Good Friday on Tiradentes") << 2000 << false;
        QTest::newRow("2011, Good Friday after Tiradentes") << 2011 << false;
    }
    void yearList() {
        QFETCH(int, year);
        QFETCH(bool, consciousnessDay);
        const QList<Holiday> holidays = nationalHolidays(year);
        // 2000 has Good Friday on Tiradentes (21 April) and still lists 12, so two holidays on one
        // day stay as two entries.
        QCOMPARE(holidays.size(), consciousnessDay ? 13 : 12);
        QVERIFY(std::is_sorted(holidays.cbegin(), holidays.cend(),
                               [](const Holiday &a, const Holiday &b) { return a.date < b.date; }));

        const struct {
            int month, day;
            const char *description;
        } fixed[] = {
            {1, 1, "Confraternização Universal"}, {4, 21, "Tiradentes"},
            {5, 1, "Dia do Trabalho"},            {9, 7, "Independência do Brasil"},
            {10, 12, "Nossa Senhora Aparecida"},  {11, 2, "Finados"},
            {11, 15, "Proclamação da República"}, {12, 25, "Natal"},
        };
        for (const auto &f : fixed) {
            const bool listed = std::any_of(holidays.cbegin(), holidays.cend(), [&](const Holiday &h) {
                return h.date == QDate(year, f.month, f.day) && h.description == QString::fromUtf8(f.description) &&
                       !h.optional;
            });
            QVERIFY2(listed, f.description);
        }

        const QDate november20(year, 11, 20);
        const Holiday *zumbi = holidayOn(holidays, november20);
        QCOMPARE(zumbi != nullptr, consciousnessDay);
        if (zumbi)
            QCOMPARE(zumbi->description, QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra"));
        // Only weekdays are checked, because a weekend day is closed whether or not it is a
        // holiday.
        if (november20.dayOfWeek() < Qt::Saturday)
            QCOMPARE(WorkingCalendar().isWorkingDay(november20), !consciousnessDay);
    }

    void namesAndOpenDays_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("working");
        QTest::newRow("ordinary Tuesday") << day("2025-06-10") << QString() << true;
        QTest::newRow("Saturday, no holiday name") << day("2025-06-07") << QString() << false;
        QTest::newRow("Carnival Tuesday") << day("2025-03-04") << QStringLiteral("Carnaval") << false;
        QTest::newRow("yearly municipal") << day("2025-07-15") << QStringLiteral("Aniversário do Município") << false;
        // The yearly holiday starts in 2010, so 15 July 2009 is an ordinary working day.
        QTest::newRow("yearly municipal, before its first year") << day("2009-07-15") << QString() << true;
        QTest::newRow("one-off municipal") << day("2025-10-27") << QStringLiteral("Dia do Servidor Público (decreto)")
                                           << false;
        QTest::newRow("one-off municipal, next year") << day("2026-10-26") << QString() << true;
        QTest::newRow("municipal 20/11 while not national")
            << day("2023-11-20") << QStringLiteral("Consciência Negra (lei municipal)") << false;
        // When days coincide, the names are joined with " / ", the national one before the
        // municipal.
        QTest::newRow("national and municipal on one day")
            << day("2024-11-20")
            << QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra / Consciência Negra (lei municipal)")
            << false;
        QTest::newRow("two national on one day") << day("2000-04-21") << QStringLiteral("Paixão de Cristo / Tiradentes")
                                                 << false;
        // An invalid date has no name and is not a working day.
        QTest::newRow("invalid date") << QDate() << QString() << false;
    }
    void namesAndOpenDays() {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(bool, working);
        const WorkingCalendar calendar = municipality();
        QCOMPARE(calendar.holidayName(date), name);
        QCOMPARE(calendar.isWorkingDay(date), working);
    }

    void dueDate_data() {
        QTest::addColumn<QDate>("entry");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("workingDays");
        QTest::addColumn<QDate>("due");
        // Zero or negative days, or no entry date, give an invalid QDate instead of a due date.
        QTest::newRow("no deadline") << day("2025-06-06") << 0 << true << QDate();
        QTest::newRow("no deadline, calendar days") << day("2025-06-06") << 0 << false << QDate();
        QTest::newRow("negative days") << day("2025-06-06") << -3 << true << QDate();
        QTest::newRow("no entry") << QDate() << 5 << true << QDate();

        // Working days are counted from the day after entry. Friday 6 June + 1 skips the weekend
        // and lands on Monday the 9th.
        QTest::newRow("working, over a weekend") << day("2025-06-06") << 1 << true << day("2025-06-09");
        QTest::newRow("working, entry on a Saturday") << day("2025-06-07") << 1 << true << day("2025-06-09");
        QTest::newRow("working, over Corpus Christi") << day("2025-06-18") << 1 << true << day("2025-06-20");
        // 28 February + 1: the 1st and 2nd are the weekend and the 3rd and 4th are Carnival, so it
        // lands on Wednesday the 5th.
        QTest::newRow("working, over Carnival") << day("2025-02-28") << 1 << true << day("2025-03-05");
        QTest::newRow("working, over the yearly municipal") << day("2025-07-14") << 1 << true << day("2025-07-16");
        QTest::newRow("working, yearly municipal next year") << day("2026-07-14") << 1 << true << day("2026-07-16");
        QTest::newRow("working, yearly before its first year") << day("2009-07-14") << 1 << true << day("2009-07-15");
        QTest::newRow("working, over the one-off municipal") << day("2025-10-24") << 1 << true << day("2025-10-28");
        QTest::newRow("working, one-off does not repeat") << day("2026-10-23") << 1 << true << day("2026-10-26");
        // 31 Dec (1), 1 Jan is a holiday, 2 Jan (2), then the weekend, and 5 Jan (3).
        QTest::newRow("working, into the next year") << day("2025-12-30") << 3 << true << day("2026-01-05");

        QTest::newRow("calendar, on a working day") << day("2025-06-02") << 3 << false << day("2025-06-05");
        // Calendar days are added as they are, and a due day that falls on a closed day moves to
        // the next working day: 2 June + 5 is Saturday the 7th, so Monday the 9th.
        QTest::newRow("calendar, on a Saturday") << day("2025-06-02") << 5 << false << day("2025-06-09");
        QTest::newRow("calendar, entry on a Saturday") << day("2025-06-07") << 2 << false << day("2025-06-09");
        QTest::newRow("calendar, on Tiradentes") << day("2025-04-11") << 10 << false << day("2025-04-22");
        // 8 April + 10 is Good Friday the 18th. The weekend and Tiradentes on Monday the 21st
        // follow, so it lands on the 22nd.
        QTest::newRow("calendar, Good Friday to Tiradentes") << day("2025-04-08") << 10 << false << day("2025-04-22");
        QTest::newRow("calendar, on Carnival Monday") << day("2025-02-21") << 10 << false << day("2025-03-05");
        QTest::newRow("calendar, on the yearly municipal") << day("2025-07-05") << 10 << false << day("2025-07-16");
        QTest::newRow("calendar, on the one-off municipal") << day("2025-10-17") << 10 << false << day("2025-10-28");
        QTest::newRow("calendar, one-off does not repeat") << day("2026-10-16") << 10 << false << day("2026-10-26");
    }
    void dueDate() {
        QFETCH(QDate, entry);
        QFETCH(int, days);
        QFETCH(bool, workingDays);
        QFETCH(QDate, due);
        QCOMPARE(municipality().dueDate(entry, days, workingDays), due);
    }

    void workingDaysBetween_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count");
        // The start day is left out and the end day counted: Friday to Monday is 1.
        QTest::newRow("same day") << day("2025-06-10") << day("2025-06-10") << 0;
        QTest::newRow("backwards") << day("2025-06-10") << day("2025-06-02") << 0;
        QTest::newRow("a weekend only") << day("2025-06-07") << day("2025-06-08") << 0;
        QTest::newRow("Friday to Monday") << day("2025-06-06") << day("2025-06-09") << 1;
        // 28 Feb to 7 Mar: the 3rd and 4th are Carnival, which leaves the 5th, 6th and 7th.
        QTest::newRow("Carnival week") << day("2025-02-28") << day("2025-03-07") << 3;
        QTest::newRow("over the new year") << day("2025-12-30") << day("2026-01-05") << 3;
        // Starting on 31 December 2024 makes the range cover every day of 2025.
        QTest::newRow("all of 2025") << day("2024-12-31") << day("2025-12-31") << 250;
        QTest::newRow("2023 to 2028") << day("2023-01-01") << day("2028-12-31") << 1496;
    }
    void workingDaysBetween() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        QCOMPARE(municipality().workingDaysBetween(from, to), count);
    }

    // Adding and counting are worked out from the same per-year tables by
    // different paths; they must agree from every day, across year ends.
    void addingAndCountingAgree() {
        const WorkingCalendar calendar = municipality();
        for (QDate from = day("2024-11-01"); from <= day("2026-02-28"); from = from.addDays(1)) {
            // Up to 600 working days reaches more than two years ahead, so several year ends are
            // crossed from each start.
            for (int days : {1, 7, 30, 260, 600}) {
                const QDate due = calendar.addWorkingDays(from, days);
                const QString where = from.toString(Qt::ISODate) + QStringLiteral(" + %1").arg(days);
                QVERIFY2(calendar.isWorkingDay(due), qPrintable(where));
                QVERIFY2(calendar.workingDaysBetween(from, due) == days, qPrintable(where));
                // One day earlier gives one less, so the due date is the first day that reaches
                // the count and not a later one.
                QVERIFY2(calendar.workingDaysBetween(from, due.addDays(-1)) == days - 1, qPrintable(where));
            }
        }
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included here.
QTEST_GUILESS_MAIN(WorkingCalendarTest)
#include "tst_working_calendar.moc"
