#pragma once

#include "WorkingCalendar.h"

#include "data/records/RecordSet.h"

#include <QDate>
#include <QString>

namespace kalvero {

class Connection;

// A subject's expected time for an answer; no deadline when days is 0.
struct SubjectDeadline {
    int days = 0;
    bool workingDays = true;  // otherwise calendar days
    bool operator==(const SubjectDeadline &) const = default;
};

// What a protocol keeps of its deadline.
struct ProtocolDeadline {
    QDate due;       // null: no deadline
    QDate archived;  // null: not archived, or archived before dates were kept
    QString reason;  // of the last change of the due date by hand
};

// The active protocols due by a day, as the main window counts them.
struct DueCounts {
    int overdue = 0;  // due before today
    int dueSoon = 0;  // due from today up to the day counted to
    bool operator==(const DueCounts &) const = default;
};

// How a due date stands on a day: "8 dias" late, "vence hoje", "vence em 2 dias".
QString lateText(int daysLate);
// "Previsão de resposta: 25/11/2026", and for an active protocol how it
// stands: " (8 dias em atraso)", " (vence hoje)", " (vence em 2 dias)".
// Empty without a due date.
QString dueDateLine(const QDate &due, const QDate &today, bool active);

// An active protocol with its due date, as the list of what is late shows it.
struct DueProtocol {
    QString number;  // "00012"
    QString year;
    QString requester;
    QString subject;
    QDate due;
    QString sector;  // of its last delivery; empty while still at the desk
    // Where it is now, as the consultation says it.
    QString whereNow() const { return sector.isEmpty() ? QStringLiteral("na recepção") : sector; }
    // Calendar days past the due date on the day (negative: days left).
    int daysLate(const QDate &today) const { return int(due.daysTo(today)); }
};

// The deadlines of one unit: a subject's expected time, each protocol's due
// date (set at entry from its subject and the working-day calendar, and kept:
// a later change of the subject does not move it), the date it was archived.
// Rows to be written with a subject or a protocol are staged in the sets
// below, which the save writes in the same transaction as the row.
class DeadlineStore {
public:
    explicit DeadlineStore(Connection &unit);

    SubjectDeadline ofSubject(int subject);
    // Stages the subject's deadline in subjectRows(): a row inserted, changed,
    // or removed when the deadline goes back to none.
    void stageSubject(int subject, const SubjectDeadline &deadline);
    RecordSet &subjectRows() { return m_subjects; }

    // The national holidays and the municipality's own (TBFERIADO).
    WorkingCalendar calendar();
    // The due date of a protocol of the subject entered on the day; null
    // when the subject has no deadline.
    QDate dueDate(int subject, const QDate &entry);

    ProtocolDeadline ofProtocol(const QString &number, const QString &year);
    // Stages the row of a protocol being written for the first time, when
    // it has a due date.
    void stageNewProtocol(const QString &number, const QString &year, const QDate &due);
    // Stages the day a protocol was archived, unless a day is kept already;
    // a null day (taken out of the archive) drops the kept one.
    void stageArchived(const QString &number, const QString &year, const QDate &day);
    RecordSet &protocolRows() { return m_protocols; }
    // A level-1 operator's change of one protocol's due date, with its
    // reason (which the audit trail keeps with the values); written at once.
    void changeDueDate(const QString &number, const QString &year, const QDate &due, const QString &reason);

    DueCounts dueCounts(const QDate &today, int workingDaysAhead);
    // The active protocols due up to the working day so many ahead of today
    // (0: the overdue ones and today's), the longest overdue first.
    QVector<DueProtocol> dueUpTo(const QDate &today, int workingDaysAhead);

private:
    void openProtocol(const QString &number, const QString &year);

    Connection &m_unit;
    RecordSet m_subjects;
    RecordSet m_protocols;
};

}  // namespace kalvero
