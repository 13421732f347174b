#pragma once

#include <QString>

namespace kalvero {

class Connection;

// What a receipt prints for the status page: the protocol's verification
// code and the link its QR code carries. The code comes from the unit's own
// secret; the link from the office's page address in the access database.
// Without a secret there is no code; without an address (or an access
// database that cannot be read just now) there is no link, and the code is
// printed alone, for the desk to tell by phone.
struct ReceiptVerification {
    QString code;
    QString link;

    static ReceiptVerification of(Connection &unit, const QString &unitCode, const QString &serverAddress,
                                  const QString &programFolder, const QString &number, const QString &year);
};

}  // namespace kalvero
