/*
 * Gives what a receipt prints for the status page. The code comes from PublicStatusStore::codeOn.
 * The link is made only when a well-formed page address can be read from the access database, over
 * a fresh read-only connection.
 */
#include "ReceiptVerification.h"

#include "PublicStatusStore.h"
#include "WorkUnitList.h"

#include "data/firebird/Connection.h"
#include "data/publicpage/PublicPageAddress.h"

namespace kalvero {

ReceiptVerification ReceiptVerification::of(Connection &unit, const QString &unitCode, const QString &serverAddress,
                                            const QString &programFolder, const QString &number,
                                            const QString &year) {
    ReceiptVerification v;
    v.code = PublicStatusStore::codeOn(unit, unitCode, number, year);
    // Without a code the access database is not opened.
    if (v.code.isEmpty())
        return v;
    try {
        Connection access;
        access.setDatabaseName(WorkUnitList::accessDatabaseName(serverAddress, programFolder));
        access.setReadOnly(true);
        const QString address = PublicPageAddress::read(access);
        access.close();
        if (PublicPageAddress::isWellFormed(address))
            v.link = PublicPageAddress::linkOf(address, number, year, v.code);
    } catch (const std::exception &) {
        // The receipt still prints, with its code and without the QR code.
    }
    return v;
}

}  // namespace kalvero
