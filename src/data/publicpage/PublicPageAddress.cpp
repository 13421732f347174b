/*
 * Reads, stores, checks and formats the office's status-page address in the access database. read
 * and write run PublicPageStatements queries on the given connection. write makes the table on
 * first use, so read treats a missing table as no address. isWellFormed checks an entered address
 * before it is stored, and linkOf builds a receipt link from a stored address and one protocol's
 * parts.
 */
#include "PublicPageAddress.h"

#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../modules/PublicPageStatements.h"
#include "../records/RecordSet.h"

#include <QUrl>

namespace kalvero::PublicPageAddress {

namespace {

// This is the longest accepted address, in UTF-16 code units as QString::size counts them.
constexpr int AddressLimit = 200;

}  // namespace

QString read(Connection &access) {
    try {
        return RecordSet::firstValue(access, PublicPageStatements::selectAddress()).toString().trimmed();
    } catch (const DatabaseError &e) {
        // A database where write has never run lacks the table, and that reads as no address
        // rather than an error; any other failure propagates.
        if (e.hasCode(FbCode::TableUnknown))
            return {};
        throw;
    }
}

void write(Connection &access, const QString &address) {
    if (RecordSet::firstValue(access, PublicPageStatements::addressTableExists()).toInt() == 0)
        access.execute(PublicPageStatements::createAddressTable());
    // Deleting before inserting makes write a replacement; with an empty address the deletion
    // alone is the removal.
    access.execute(PublicPageStatements::deleteAddress());
    if (!address.isEmpty())
        access.execute(PublicPageStatements::insertAddress(), {address});
}

bool isWellFormed(const QString &address) {
    if (address.isEmpty() || address.size() > AddressLimit)
        return false;
    // StrictMode makes QUrl report malformed input as invalid instead of tolerating it.
    const QUrl url(address, QUrl::StrictMode);
    // Query and fragment are refused because linkOf appends its own path and query after the
    // address.
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QString linkOf(const QString &address, const QString &number, const QString &year, const QString &code) {
    QString base = address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // "%2F" is the encoded slash between number and year: number "00012", year "2026" and code
    // "AB" give ".../consulta?protocolo=00012%2F2026&codigo=AB". The parts themselves are appended
    // without encoding.
    return base + QStringLiteral("/consulta?protocolo=") + number + QStringLiteral("%2F") + year +
           QStringLiteral("&codigo=") + code;
}

}  // namespace kalvero::PublicPageAddress
