/*
 * Makes and checks a protocol's verification code. of joins the unit code, number and year, takes
 * an HMAC-SHA-256 of that text with the secret, and writes part of the result as 8 characters of
 * Alphabet. normalized turns what was typed into the same form, and matches compares two codes.
 */
#include "VerificationCode.h"

#include <QMessageAuthenticationCode>

namespace kalvero::VerificationCode {

namespace {
// Longer input is refused before any character is looked at.
constexpr int TypedLimit = 32;
}

QString of(const QByteArray &secret, const QString &unitCode, const QString &number, const QString &year) {
    if (secret.isEmpty())
        return {};
    // Each part is trimmed before the parts are joined with "|", so surrounding spaces never
    // change the code.
    const QByteArray message = (unitCode.trimmed() + QLatin1Char('|') + number.trimmed() + QLatin1Char('|') +
                                year.trimmed()).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256);
    // 64 bits of the hash written in base 31: the 8 digits' bias is below
    // one part in a million.
    quint64 value = 0;
    // The first 8 bytes of the hash, read as a big-endian 64-bit number.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(mac.at(i));
    QString code;
    // The lowest base-31 digit is written first; Alphabet has 31 characters.
    for (int i = 0; i < Length; ++i) {
        code += QLatin1Char(Alphabet[qsizetype(value % Alphabet.size())]);
        value /= Alphabet.size();
    }
    return code;
}

QString normalized(const QString &typed) {
    if (typed.size() > TypedLimit)
        return {};
    QString code;
    for (const QChar c : typed) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            continue;
        const QChar upper = c.toUpper();
        if (!Alphabet.contains(upper))
            return {};
        code += upper;
    }
    // Wrong length gives empty, like a bad character.
    return code.size() == Length ? code : QString();
}

bool matches(const QString &expected, const QString &given) {
    if (expected.size() != Length || given.size() != Length)
        return false;
    // Any differing character leaves a bit set, and no early exit is taken.
    ushort difference = 0;
    for (int i = 0; i < Length; ++i)
        difference |= expected.at(i).unicode() ^ given.at(i).unicode();
    return difference == 0;
}

}  // namespace kalvero::VerificationCode
