/*
 * Searches the unit's requesters and reads everything held on one of them. find turns the
 * consultation input into a statement and a LIKE pattern, then reads the matching rows inside
 * readAgainIfLost so that a lost connection is attached again and the search repeated. read does
 * the same with readOnce, which reads the person's row, then the protocols in their name, then
 * each protocol's detail; the audit trail rows are added afterwards, outside the retry. Every read
 * opens its own RecordSet on the connection the caller passes.
 */
#include "RequesterData.h"

#include "AuditTrailQuery.h"

#include "data/firebird/Connection.h"
#include "data/modules/UnitStatements.h"
#include "data/records/LikePattern.h"
#include "data/records/FieldFormat.h"
#include "data/records/RecordSet.h"
#include "data/records/SearchText.h"
#include "data/schema/UnitSchema.h"

namespace kalvero {

namespace {

QString text(RecordSet &set, const QString &field) { return set.field(field).asString(); }

}  // namespace

// A non-empty CPF wins; otherwise the CNPJ is formatted, even when it is empty too. The edit mask
// comes from the registry's own column definition, so the text is punctuated as the registry shows
// that column.
QString requesterDocumentText(const QString &cpf, const QString &cnpj) {
    const bool person = !cpf.isEmpty();
    const TableDefinition *requesters = UnitSchema::table(QStringLiteral("TBSOLICITANTE"));
    const ColumnDefinition *column = requesters->column(person ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    return FieldFormat::applyEditMask(column->editMask, person ? cpf : cnpj);
}

namespace RequesterDataStore {

QVector<RequesterFound> find(Connection &unit, const ConsultationInput &input, bool *more) {
    // Cleared before anything else, so an input kind that returns early still leaves it false.
    if (more)
        *more = false;
    QString statement;
    QString pattern;
    switch (input.kind) {
    case ConsultationInput::Kind::Cpf:
        statement = RequesterStatements::cpfContaining();
        pattern = LikePattern::containing(input.digits);
        break;
    case ConsultationInput::Kind::Cnpj:
        statement = RequesterStatements::cnpjContaining();
        pattern = LikePattern::containing(input.digits);
        break;
    case ConsultationInput::Kind::Name:
        statement = RequesterStatements::nameContaining();
        pattern = LikePattern::containing(SearchText::fold(input.namePart));
        break;
    // Any other kind gets an empty list without touching the database.
    default:
        return {};
    }
    // A search only reads: a connection found lost on the way is attached
    // again and the search repeated.
    return unit.readAgainIfLost([&] {
        // Built inside the lambda, so that a repeated attempt after a lost connection starts again
        // from an empty list instead of adding to rows from the failed one.
        QVector<RequesterFound> found;
        RecordSet rows(QStringLiteral("SQLSolicitantes"));
        rows.setConnection(&unit);
        rows.openWith(statement, {pattern});
        for (rows.first(); !rows.eof(); rows.next()) {
            // Checked before a row is appended, so the list holds at most ListLimit rows and more
            // is set only when one further row exists. With 200 matches the loop ends at eof and
            // more stays false; with 201 the 201st row finds 200 already held, sets more and
            // stops.
            if (found.size() == ListLimit) {
                if (more)
                    *more = true;
                break;
            }
            found << RequesterFound{int(rows.field(QStringLiteral("IDSOLICITANTE")).asInteger()),
                                    text(rows, QStringLiteral("CPF")), text(rows, QStringLiteral("CNPJ")),
                                    text(rows, QStringLiteral("NOME"))};
        }
        return found;
    });
}

namespace {

// Nothing when the code has no requester row, and in that case no protocol is read.
std::optional<RequesterData> readOnce(Connection &unit, int requesterCode) {
    RecordSet person(QStringLiteral("SQLSolicitante"));
    person.setConnection(&unit);
    person.openWith(RequesterStatements::ofCode(), {requesterCode});
    if (person.eof())
        return std::nullopt;
    RequesterData d;
    d.code = requesterCode;
    d.cpf = text(person, QStringLiteral("CPF"));
    d.cnpj = text(person, QStringLiteral("CNPJ"));
    d.name = text(person, QStringLiteral("NOME"));
    d.street = text(person, QStringLiteral("ENDERECO"));
    d.houseNumber = text(person, QStringLiteral("NUMERO"));
    d.complement = text(person, QStringLiteral("COMPLEMENTO"));
    d.district = text(person, QStringLiteral("BAIRRO"));
    d.postalCode = text(person, QStringLiteral("CEP"));
    d.city = text(person, QStringLiteral("MUNICIPIO"));
    d.state = text(person, QStringLiteral("UF"));
    d.email = text(person, QStringLiteral("EMAIL"));
    d.telephone = text(person, QStringLiteral("TEL_CONTATO"));

    RecordSet protocols(QStringLiteral("SQLProtocolos"));
    protocols.setConnection(&unit);
    protocols.openWith(ProtocolStatements::ofRequester(), {requesterCode});
    for (protocols.first(); !protocols.eof(); protocols.next()) {
        RequesterData::Protocol p;
        p.number = text(protocols, QStringLiteral("IDPROTOCOLO"));
        p.year = text(protocols, QStringLiteral("ANO"));
        // The entry date is converted through QVariant, so a value that is not a date gives a null
        // QDate.
        p.entry = protocols.field(QStringLiteral("DATADEENTRADA")).value().toDate();
        p.status = text(protocols, QStringLiteral("STATUS"));
        p.subject = text(protocols, QStringLiteral("ASSUNTO"));
        p.description = text(protocols, QStringLiteral("DESCRICAO"));
        d.protocols << p;
    }
    // Each protocol's detail is read in a second pass, once the protocol rows have all been
    // walked.
    for (RequesterData::Protocol &p : d.protocols)
        p.detail = ConsultationStore::detailOn(unit, p.number, p.year);
    return d;
}

}  // namespace

std::optional<RequesterData> read(Connection &unit, int requesterCode) {
    // The whole of readOnce is repeated after a lost connection, so the result never mixes rows
    // from two attempts. The trail is read once, and only when the requester exists.
    std::optional<RequesterData> data = unit.readAgainIfLost([&] { return readOnce(unit, requesterCode); });
    if (data)
        data->trail = AuditTrailQuery::ofRequester(unit, requesterCode);
    return data;
}

}  // namespace RequesterDataStore

}  // namespace kalvero
