#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero::WorkstationKey {

// Keeps the office server's key on this workstation: checked against the
// server first, then written to the key file for root and the group. A key
// the server refuses, or a server that does not answer, is an InstallError
// and nothing is written; a file that already holds the key is left alone.
QString install(const QString &server, const QByteArray &key, const QString &keyFile, const QString &group,
                const QString &securityDatabase);

}  // namespace kalvero::WorkstationKey
