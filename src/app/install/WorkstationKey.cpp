/*
 * Installs the office server's key on a workstation. The key's form is checked first, then the
 * server is asked whether it takes the key as SYSDBA's password. Only then is the key file
 * touched: it is left alone when it already holds the same key, and is otherwise rewritten through
 * ServerKeyFile::write.
 */
#include "WorkstationKey.h"

#include "InstallFolderBuilder.h"
#include "OfficeServerSetup.h"
#include "ServerKeyFile.h"
#include "data/firebird/ServerKey.h"

namespace kalvero::WorkstationKey {

QString install(const QString &server, const QByteArray &key, const QString &keyFile, const QString &group,
                const QString &securityDatabase) {
    if (!ServerKey::isWellFormed(key))
        throw InstallError(QStringLiteral("That is not a server key: give the key that kalvero-setup --office-server "
                                          "printed (letters and digits, without spaces)."));
    // The server is asked before the file is read or written, so a key the server refuses never
    // replaces one already in the file.
    if (!OfficeServerSetup::serverAcceptsKey(server, securityDatabase, key))
        throw InstallError(QStringLiteral("The server %1 refused this key; nothing was written. Give the key that "
                                          "kalvero-setup --office-server printed last (on the server: sudo cat %2).")
                               .arg(server, ServerKey::defaultPath()));
    try {
        // A missing or unreadable file makes ServerKey::read throw ServerKeyError; it is
        // swallowed, and the key is written below.
        if (ServerKey::read(keyFile) == key)
            return QStringLiteral("%1 already holds the key, which the server %2 takes; nothing changed.").arg(keyFile, server);
    } catch (const ServerKeyError &) {
        // None yet, or another: written below.
    }
    // Reached for a missing file or one holding another key; write's own sentence is followed by
    // the server's acceptance.
    return ServerKeyFile::write(keyFile, key, group) + QStringLiteral(" The server %1 takes it.").arg(server);
}

}  // namespace kalvero::WorkstationKey
