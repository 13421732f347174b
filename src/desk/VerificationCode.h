#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero {

// The verification code of a protocol, printed on its receipt and asked by
// the status page: 8 characters of an alphabet without look-alikes (no 0/O,
// 1/I/L), made by a keyed hash (HMAC-SHA-256) of the unit and the protocol's
// key with the unit's secret, so that the code of one protocol tells nothing
// of another's and cannot be worked out from the number.
namespace VerificationCode {
inline constexpr int Length = 8;
inline constexpr QLatin1String Alphabet("23456789ABCDEFGHJKMNPQRSTUVWXYZ");

// Empty when the secret is empty (a unit that has none yet).
QString of(const QByteArray &secret, const QString &unitCode, const QString &number, const QString &year);
// What the citizen typed, as a code: upper case, spaces and hyphens left
// out; empty when it is not one (wrong length, a character outside the
// alphabet, more than a few dozen characters).
QString normalized(const QString &typed);
// Compared in constant time: the time of a refusal does not tell how much
// of a code was right.
bool matches(const QString &expected, const QString &given);
}  // namespace VerificationCode

}  // namespace kalvero
