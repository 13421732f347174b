#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero::ServerKeyFile {

// Writes the server's key as the file's only line, readable by root and the
// group alone (0640, owner root, the group when it exists and the tool runs
// as root). The file is replaced whole, never left half written. Says what it
// did, also the group when it had to make it; throws InstallError when it
// cannot.
QString write(const QString &path, const QByteArray &key, const QString &group);

}  // namespace kalvero::ServerKeyFile
