/*
 * Makes and reads the unit database's random secret. ensure creates the table when the existence
 * query counts none. It then inserts a hex-encoded random value only when read finds nothing. read
 * decodes the stored hex back to bytes and treats a missing table as no secret. Two workstations
 * racing are settled by ignoring a failed table creation and a duplicate-key insert.
 */
#include "PublicPageSecret.h"

#include "../access/PasswordHash.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../modules/PublicPageStatements.h"
#include "../records/RecordSet.h"

namespace kalvero::PublicPageSecret {

namespace {

// Random bytes per secret, stored as 64 hex characters.
constexpr int SecretBytes = 32;

}  // namespace

bool ensure(Connection &unit) {
    if (RecordSet::firstValue(unit, PublicPageStatements::secretTableExists()).toInt() == 0) {
        // A failed creation is ignored because a simultaneous creation elsewhere makes it fail.
        // Any other cause still shows at the insert below, since the table is then missing.
        try {
            unit.execute(PublicPageStatements::createSecretTable());
        } catch (const DatabaseError &) {
            // Another workstation opening the unit in the same moment made it.
        }
    }
    if (!read(unit).isEmpty())
        return false;
    // Storing hex text keeps the raw bytes in a text column; read reverses it with fromHex.
    try {
        unit.execute(PublicPageStatements::insertSecret(),
                     {QString::fromLatin1(PasswordHash::randomBytes(SecretBytes).toHex())});
        return true;
    } catch (const DatabaseError &e) {
        if (!e.isDuplicateKey())
            throw;
        return false;  // the other workstation's secret stands
    }
}

QByteArray read(Connection &unit) {
    try {
        return QByteArray::fromHex(RecordSet::firstValue(unit, PublicPageStatements::selectSecret()).toString().toLatin1());
    } catch (const DatabaseError &e) {
        // No table yet reads as no secret, the same as an empty table.
        if (e.hasCode(FbCode::TableUnknown))
            return {};
        throw;
    }
}

}  // namespace kalvero::PublicPageSecret
