#pragma once

#include <QString>

namespace kalvero {

// The statements of the backup and the restore.
namespace BackupStatements {
// The protocols a unit database holds: the drill's count of a copy against
// the live one.
QString protocolCount();
// The attachments other than this one's: a restore waits until nobody else
// works on the unit.
QString otherAttachments();
}  // namespace BackupStatements

}  // namespace kalvero
