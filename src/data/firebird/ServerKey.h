#pragma once

#include "FirebirdError.h"

#include <QByteArray>
#include <QString>

namespace kalvero {

// The office's own key to its database server: the password of the user the
// program connects as, made at random when the server is set up and kept on
// each workstation in a file that only root and the kalvero group may read.
// The embedded engine needs none.
namespace ServerKey {

inline const QString Group = QStringLiteral("kalvero");

// Where the workstation keeps it; KALVERO_SERVER_KEY_FILE names another file
// (the test and benchmark scripts' own server).
QString defaultPath();
QString filePath();

// The key: the file's first line, without its line end (lines after it are
// remarks). Throws ServerKeyError with the desk's words when it is missing,
// unreadable or not a key.
QByteArray read();
QByteArray read(const QString &path);
// Whether the file holds the legacy password that the package upgrade kept
// for an office set up before the office's own key (a remark line
// "# legacy..." after it): a server set up again replaces it.
bool isLegacy(const QString &path);

// A new key: 160 random bits as 40 hexadecimal digits.
QByteArray generate();
// Letters, digits, '-' and '_', 8 to 128 of them: what a key may be (a key
// goes into the server's own statement, so nothing else is let through).
bool isWellFormed(const QByteArray &key);

}  // namespace ServerKey

// The workstation cannot give the server its key.
class ServerKeyError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

}  // namespace kalvero
