#pragma once

#include <QByteArray>

namespace kalvero {

class Connection;

// The unit's secret from which the verification codes of its protocols are
// made. It lives in the unit database itself, so that every workstation that
// prints the unit's receipts (on a server or alone on the embedded engine)
// and the status page read the same one, and a unit restored from a backup
// keeps the codes of the receipts already handed out. It is made once, at
// random, and never changed.
namespace PublicPageSecret {
// Makes the table and the secret where missing; gives whether it made the
// secret. Two workstations opening the unit in the same moment keep the
// first one's.
bool ensure(Connection &unit);
// The secret (32 bytes); empty on a unit that has none yet.
QByteArray read(Connection &unit);
}  // namespace PublicPageSecret

}  // namespace kalvero
