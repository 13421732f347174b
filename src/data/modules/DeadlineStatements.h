#pragma once

#include <QString>

namespace kalvero {

// The statements of the deadlines' tables (see DeadlineSchema).
namespace DeadlineStatements {
QString ofSubject();   // TBASSUNTO_PRAZO of one subject: IDASSUNTO
QString ofProtocol();  // TBPROTOCOLO_PRAZO of one protocol: IDPROTOCOLO, ANO
QString holidays();    // TBFERIADO, by date
QString holidaysByCode();
QString holidaysContaining();  // a part of the description (the parameter upper case)
QString holidaysWholeTable();  // what a save's duplicate check looks through
QString highestHoliday();
// Active protocols due before a day (the overdue ones: today) and due up to
// a day (the next working days): one count each, parameters: the two days.
QString activeDueCounts();
// The active protocols due up to a day, with requester, subject and the
// sector of their last delivery, the longest overdue first: parameter the day.
QString activeDueUpTo();
}  // namespace DeadlineStatements

}  // namespace kalvero
