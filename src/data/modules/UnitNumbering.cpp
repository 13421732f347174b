/*
 * Builds the NumberScope of each numbered table in a unit database. Every scope goes through
 * scope(), which records the table, the owner the count restarts within, and the key field. It
 * also records the highest-key statement cut to its first row by firstRowOnly, and the values
 * bound to that statement. Table-wide codes get an empty owner and no parameters. Only
 * protocolsOfYear sets a text width and a message for a full year.
 */
#include "UnitNumbering.h"

#include "DeadlineStatements.h"
#include "DispatchStatements.h"
#include "UnitStatements.h"

namespace kalvero::UnitNumbering {

namespace {

// params defaults to empty for the statements that have no "?".
NumberScope scope(const char *table, QString owner, const char *keyField, const QString &highest,
                  QVariantList params = {}) {
    NumberScope s;
    s.table = QLatin1String(table);
    s.owner = std::move(owner);
    s.keyField = QLatin1String(keyField);
    // firstRowOnly needs a statement starting with "select ". Every highest-key statement used
    // here does, in either case.
    s.highestStatement = firstRowOnly(highest);
    s.params = std::move(params);
    return s;
}

// For example, protocol "00003" of a given year gives the owner "00003/" followed by the year.
QString protocolKey(const QString &number, const QString &year) { return number + QLatin1Char('/') + year; }

}  // namespace

NumberScope protocolsOfYear(const QString &year) {
    NumberScope s = scope("TBPROTOCOLO", year, "IDPROTOCOLO", ProtocolStatements::highestNumberOfYear(), {year});
    // A width of five characters puts the largest number at 99999, the limit the message names.
    s.textWidth = 5;
    s.whenFull = QStringLiteral("O ano %1 já tem 99999 protocolos; não há número livre para um novo.").arg(year);
    return s;
}

NumberScope documentsOf(const QString &protocolNumber, const QString &year) {
    return scope("TBDOCUMENTOS", protocolKey(protocolNumber, year), "IDDOCUMENTO",
                 DocumentStatements::highestNumberOfProtocol(), {protocolNumber, year});
}

NumberScope movementsOf(const QString &protocolNumber, const QString &year) {
    return scope("TBMOVIMENTACAO", protocolKey(protocolNumber, year), "IDMOVIMENTACAO",
                 MovementStatements::highestNumberOfProtocol(), {protocolNumber, year});
}

NumberScope requiredDocumentsOf(int subjectCode) {
    // The subject's code goes in as text, as the numbering statement has it.
    const QString code = QString::number(subjectCode);
    return scope("TBASSUNTO_DOCUMENTOS", code, "IDASSUNTO_DOCUMENTO", SubjectDocumentStatements::highestNumberOfSubject(),
                 {code});
}

NumberScope requesters() {
    return scope("TBSOLICITANTE", {}, "IDSOLICITANTE", RequesterStatements::highestCode());
}

NumberScope subjects() { return scope("TBASSUNTO", {}, "IDASSUNTO", SubjectStatements::highestCode()); }

NumberScope sectors() { return scope("TBSETOR", {}, "IDSETOR", SectorStatements::highestCode()); }

NumberScope responsibles() {
    // This is the whole-row statement, not highestCode. Its uppercase "SELECT " makes firstRowOnly
    // insert "FIRST 1 " in uppercase.
    return scope("TBRESPONSAVEISPORSETOR", {}, "IDRESPONSAVEL", ResponsibleStatements::highestCodeRows());
}

NumberScope holidays() { return scope("TBFERIADO", {}, "IDFERIADO", DeadlineStatements::highestHoliday()); }

NumberScope dispatchesOfYear(const QString &year) {
    return scope("TBREMESSA", year, "IDREMESSA", DispatchStatements::highestNumberOfYear(), {year});
}

}  // namespace kalvero::UnitNumbering
