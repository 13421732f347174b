/*
 * Two counts: the protocol rows, and the user attachments in Firebird's monitoring table other
 * than the current one. System attachments are excluded.
 */
#include "BackupStatements.h"

namespace kalvero::BackupStatements {

QString protocolCount() { return QStringLiteral("select count(*) from TBPROTOCOLO"); }

QString otherAttachments() {
    return QStringLiteral("select count(*) from MON$ATTACHMENTS "
                          "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0");
}

}  // namespace kalvero::BackupStatements
