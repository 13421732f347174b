#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero::PasswordHash {

// A salted, deliberately slow hash of a password (Argon2id), in the
// self-describing text form that carries its own salt and costs, so that
// stronger costs later still verify the hashes stored today.
QString make(const QString &password);
// Whether the password is the one the stored hash was made from. A hash that
// is empty or not in that form matches nothing.
bool matches(const QString &hash, const QString &password);

// Random bytes from the system's source, for secrets.
QByteArray randomBytes(int count);

}  // namespace kalvero::PasswordHash
