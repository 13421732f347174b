#include "PasswordHash.h"

#include "../Failure.h"

#include <sodium.h>

namespace kalvero::PasswordHash {

namespace {

void ensureLibrary() {
    // Safe to call more than once and from several threads.
    if (sodium_init() < 0)
        throw Failure(QStringLiteral("A biblioteca de criptografia do sistema não pôde ser iniciada."));
}

}  // namespace

QString make(const QString &password) {
    ensureLibrary();
    const QByteArray plain = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The interactive costs keep a login under a second on an old desk
    // computer while each guess still costs 64 MiB and the same time.
    if (crypto_pwhash_str(hash, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Failure(QStringLiteral("Falta memória para proteger a senha; nada foi gravado."));
    return QString::fromLatin1(hash);
}

bool matches(const QString &hash, const QString &password) {
    if (hash.isEmpty())
        return false;
    ensureLibrary();
    const QByteArray stored = hash.toLatin1();
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(), quint64(plain.size())) == 0;
}

QByteArray randomBytes(int count) {
    ensureLibrary();
    QByteArray bytes(count, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(count));
    return bytes;
}

}  // namespace kalvero::PasswordHash
