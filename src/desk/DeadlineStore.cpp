/*
 * Reads and stages the deadline rows of one unit: a subject's expected answer time in m_subjects
 * and each protocol's due and archiving dates in m_protocols, both bound to the unit's connection.
 * Each reading or staging method first drops what the set still holds unwritten and then reopens
 * it for one subject or protocol. The staging methods only post the row into the set, and the
 * caller writes it through subjectRows() or protocolRows(). changeDueDate instead hands its set to
 * postAndApply. Due dates come from the subject's days counted on a WorkingCalendar rebuilt from
 * the holidays table on each call.
 */
#include "DeadlineStore.h"

#include "RecordWrite.h"

#include "data/firebird/FirebirdError.h"
#include "data/modules/DeadlineStatements.h"
#include "data/records/RecordSet.h"
#include "data/schema/DeadlineSchema.h"

namespace kalvero {

namespace {

// Column names of the deadline tables and the due-date queries, shared by the reading and staging
// methods below.
const QString IdAssunto = QStringLiteral("IDASSUNTO");
const QString Dias = QStringLiteral("DIAS");
const QString DiasUteis = QStringLiteral("DIAS_UTEIS");
const QString IdProtocolo = QStringLiteral("IDPROTOCOLO");
const QString Ano = QStringLiteral("ANO");
const QString Previsao = QStringLiteral("PREVISAO");
const QString Arquivamento = QStringLiteral("ARQUIVAMENTO");
const QString Motivo = QStringLiteral("MOTIVO");

// A null column gives a null QDate, which ProtocolDeadline reads as "no date".
QDate dateOf(const Field &f) { return f.isNull() ? QDate() : f.value().toDate(); }

// An invalid date becomes a null QVariant, so clearing a date stores a null value instead of an
// invalid date.
QVariant dateValue(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Drops what an earlier staging left unwritten, so the set can be read again.
void dropPending(RecordSet &set) {
    // Only an active set can hold pending changes, so a set that was never opened is skipped.
    if (set.isActive())
        set.cancelUpdates();
}

}  // namespace

// Positive is days late and negative is days left: 8 gives "8 dias", 1 gives "1 dia", -2 gives
// "vence em 2 dias", 0 gives "vence hoje".
QString lateText(int daysLate) {
    if (daysLate == 0)
        return QStringLiteral("vence hoje");
    // Singular or plural follows the magnitude, so -1 and 1 both read "1 dia".
    const int n = std::abs(daysLate);
    const QString days = QString::number(n) + (n == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
    return daysLate > 0 ? days : QStringLiteral("vence em ") + days;
}

QString dueDateLine(const QDate &due, const QDate &today, bool active) {
    if (!due.isValid())
        return {};
    QString line = QStringLiteral("Previsão de resposta: ") + due.toString(QStringLiteral("dd/MM/yyyy"));
    if (active) {
        // Positive when today is after the due date: due on the 17th and today the 25th gives 8,
        // so " (8 dias em atraso)"; due on the 27th gives -2, so " (vence em 2 dias)". An inactive
        // protocol shows only the date.
        const int late = int(due.daysTo(today));
        line += QStringLiteral(" (") + lateText(late) + (late > 0 ? QStringLiteral(" em atraso)") : QStringLiteral(")"));
    }
    return line;
}

// Both sets are declared with their table so they can append, edit and post rows, not only read
// them.
DeadlineStore::DeadlineStore(Connection &unit)
    : m_unit(unit), m_subjects(QStringLiteral("cdsTBAssunto_Prazo")), m_protocols(QStringLiteral("cdsTBProtocolo_Prazo")) {
    m_subjects.setConnection(&unit);
    m_subjects.declareTable(DeadlineSchema::subjectDeadlineTable());
    m_protocols.setConnection(&unit);
    m_protocols.declareTable(DeadlineSchema::protocolDeadlineTable());
}

// No row gives the default SubjectDeadline of 0 days, which means no deadline. Any DIAS_UTEIS
// value other than "0" counts as working days.
SubjectDeadline DeadlineStore::ofSubject(int subject) {
    dropPending(m_subjects);
    m_subjects.openWith(DeadlineStatements::ofSubject(), {subject});
    SubjectDeadline d;
    if (!m_subjects.isEmpty()) {
        d.days = int(m_subjects.field(Dias).asInteger());
        d.workingDays = m_subjects.field(DiasUteis).asString() != QLatin1String("0");
    }
    return d;
}

// Reopened on the subject so the current row is its own. No row and no deadline stages nothing. No
// row with a deadline appends one keyed by IDASSUNTO. A row with days <= 0 is deleted. A row with
// a deadline is edited.
void DeadlineStore::stageSubject(int subject, const SubjectDeadline &deadline) {
    dropPending(m_subjects);
    m_subjects.openWith(DeadlineStatements::ofSubject(), {subject});
    const bool none = deadline.days <= 0;
    if (m_subjects.isEmpty()) {
        if (none)
            return;
        m_subjects.append();
        m_subjects.field(IdAssunto).setAsInteger(subject);
    } else if (none) {
        m_subjects.deleteRecord();
        return;
    } else {
        m_subjects.edit();
    }
    m_subjects.field(Dias).setAsInteger(deadline.days);
    m_subjects.field(DiasUteis).setAsString(deadline.workingDays ? QStringLiteral("1") : QStringLiteral("0"));
    m_subjects.post();
}

// Reads every municipal holiday on each call, with ANUAL "S" marking a yearly one, and hands them
// to WorkingCalendar.
WorkingCalendar DeadlineStore::calendar() {
    RecordSet holidays(QStringLiteral("SQLFeriados"));
    holidays.setConnection(&m_unit);
    holidays.openWith(DeadlineStatements::holidays());
    QList<MunicipalHoliday> own;
    for (holidays.first(); !holidays.eof(); holidays.next())
        own.push_back({holidays.field(QStringLiteral("DATA")).value().toDate(),
                       holidays.field(QStringLiteral("DESCRICAO")).asString(),
                       holidays.field(QStringLiteral("ANUAL")).asString() == QLatin1String("S")});
    return WorkingCalendar(own);
}

// A missing deadline table counts as "no deadline" and gives a null date, and any other database
// error is rethrown. A subject with days <= 0 also gives a null date. Otherwise the calendar
// counts d.days from the entry day, in working or calendar days as the subject says.
QDate DeadlineStore::dueDate(int subject, const QDate &entry) {
    SubjectDeadline d;
    try {
        d = ofSubject(subject);
    } catch (const DatabaseError &e) {
        // A database no workstation of this version has opened yet keeps no
        // deadlines: its protocols are saved without one.
        if (!e.hasCode(FbCode::TableUnknown))
            throw;
        return {};
    }
    if (d.days <= 0)
        return {};
    return calendar().dueDate(entry, d.days, d.workingDays);
}

// Dropping pending rows first means any staged protocol row must be written before this runs
// again, or it is lost.
void DeadlineStore::openProtocol(const QString &number, const QString &year) {
    dropPending(m_protocols);
    m_protocols.openWith(DeadlineStatements::ofProtocol(), {number, year});
}

// No row gives null dates and an empty reason.
ProtocolDeadline DeadlineStore::ofProtocol(const QString &number, const QString &year) {
    openProtocol(number, year);
    ProtocolDeadline d;
    if (!m_protocols.isEmpty()) {
        d.due = dateOf(m_protocols.field(Previsao));
        d.archived = dateOf(m_protocols.field(Arquivamento));
        d.reason = m_protocols.field(Motivo).asString();
    }
    return d;
}

void DeadlineStore::stageNewProtocol(const QString &number, const QString &year, const QDate &due) {
    // Called again with another number when the save finds its number taken.
    dropPending(m_protocols);
    // The pending row is already dropped, so a protocol without a due date leaves the set with
    // nothing to write.
    if (!due.isValid())
        return;  // no deadline: a row comes only if it is archived
    // An active set is appended to as it stands. One never opened is first opened with an empty
    // number and year, so there is an open set to append into.
    if (!m_protocols.isActive())
        openProtocol(QString(), QString());
    m_protocols.append();
    m_protocols.field(IdProtocolo).setAsString(number);
    m_protocols.field(Ano).setAsString(year);
    m_protocols.field(Previsao).setValue(due);
    m_protocols.post();
}

// A missing deadline table is ignored like in dueDate. Any other error is rethrown.
void DeadlineStore::stageArchived(const QString &number, const QString &year, const QDate &day) {
    try {
        openProtocol(number, year);
    } catch (const DatabaseError &e) {
        if (!e.hasCode(FbCode::TableUnknown))
            throw;
        return;  // a database without deadlines keeps no archiving day either
    }
    // With no row for the protocol, only a valid day creates one, carrying number, year and
    // archiving day but no due date.
    if (m_protocols.isEmpty()) {
        if (!day.isValid())
            return;
        // Entered before deadlines were kept.
        m_protocols.append();
        m_protocols.field(IdProtocolo).setAsString(number);
        m_protocols.field(Ano).setAsString(year);
    } else if (m_protocols.field(Arquivamento).isNull() == !day.isValid()) {
        return;  // archived already (the first day counts), or not archived
    } else {
        m_protocols.edit();
    }
    m_protocols.field(Arquivamento).setValue(dateValue(day));
    m_protocols.post();
}

// Appends or edits like the staging methods. The due date is null when invalid, and the reason is
// trimmed and cut to 200 characters. The set goes to postAndApply, not left posted for a later
// save.
void DeadlineStore::changeDueDate(const QString &number, const QString &year, const QDate &due, const QString &reason) {
    openProtocol(number, year);
    if (m_protocols.isEmpty()) {
        m_protocols.append();
        m_protocols.field(IdProtocolo).setAsString(number);
        m_protocols.field(Ano).setAsString(year);
    } else {
        m_protocols.edit();
    }
    m_protocols.field(Previsao).setValue(dateValue(due));
    m_protocols.field(Motivo).setAsString(reason.trimmed().left(200));
    postAndApply(m_protocols);
}

// ATE_O_DIA counts everything due up to upTo, overdue included, so the overdue count is taken out:
// 3 overdue and 10 up to the day give dueSoon 7. No row leaves both counts at 0.
DueCounts DeadlineStore::dueCounts(const QDate &today, int workingDaysAhead) {
    const QDate upTo = calendar().addWorkingDays(today, workingDaysAhead);
    RecordSet counts(QStringLiteral("SQLPrazos"));
    counts.setConnection(&m_unit);
    counts.openWith(DeadlineStatements::activeDueCounts(), {today, upTo});
    DueCounts c;
    if (!counts.isEmpty()) {
        c.overdue = int(counts.field(QStringLiteral("ATRASADOS")).asInteger());
        c.dueSoon = int(counts.field(QStringLiteral("ATE_O_DIA")).asInteger()) - c.overdue;
    }
    return c;
}

QVector<DueProtocol> DeadlineStore::dueUpTo(const QDate &today, int workingDaysAhead) {
    // Without days ahead the limit is today, and the holidays are not read.
    const QDate upTo = workingDaysAhead > 0 ? calendar().addWorkingDays(today, workingDaysAhead) : today;
    RecordSet due(QStringLiteral("SQLPrazos"));
    due.setConnection(&m_unit);
    due.openWith(DeadlineStatements::activeDueUpTo(), {upTo});
    QVector<DueProtocol> out;
    // Rows keep the order the statement returns them in.
    out.reserve(due.recordCount());
    for (due.first(); !due.eof(); due.next())
        out.push_back({due.field(IdProtocolo).asString(), due.field(Ano).asString(),
                       due.field(QStringLiteral("SOLICITANTE")).asString(), due.field(QStringLiteral("ASSUNTO")).asString(),
                       due.field(Previsao).value().toDate(), due.field(QStringLiteral("SETOR")).asString()});
    return out;
}

}  // namespace kalvero
