/*
 * Locates, reads, checks and makes the server key. read() takes the path from the environment
 * variable or the default. Each way the file can fail becomes a ServerKeyError whose text says
 * what the desk should ask for. isWellFormed is the one rule for what a key may be, and it applies
 * to every key that is read.
 */
#include "ServerKey.h"

#include "../ProgramPaths.h"
#include "../access/PasswordHash.h"

#include <QFile>
#include <QFileInfo>

namespace kalvero::ServerKey {

namespace {

// The angle-bracket placeholders are left as they are, for the reader to fill in. The install
// folder is put directly before the program name.
QString setupCommand() {
    return QStringLiteral("sudo %1kalvero-setup --workstation <endereço do servidor> --key <chave do servidor>")
        .arg(ProgramPaths::InstallFolder);
}

// Falls back to a phrase for the current session when USER is unset or empty, so the sentence
// still reads whole.
QString currentUser() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("desta sessão") : user;
}

}  // namespace

QString defaultPath() { return QStringLiteral("/etc/kalvero/server.key"); }

QString filePath() {
    const QString set = qEnvironmentVariable("KALVERO_SERVER_KEY_FILE");
    return set.isEmpty() ? defaultPath() : set;
}

QByteArray read() { return read(filePath()); }

QByteArray read(const QString &path) {
    QFile file(path);
    // Existence is tested apart from opening, so a missing file and an unreadable one get
    // different advice.
    if (!QFileInfo::exists(path))
        throw ServerKeyError(QStringLiteral(
            "A chave do servidor não está instalada nesta estação, e sem ela o sistema não abre os bancos de dados "
            "do servidor.\nPeça ao responsável pela instalação que execute nesta estação, como administrador:\n%1")
                                 .arg(setupCommand()));
    if (!file.open(QIODevice::ReadOnly))
        throw ServerKeyError(QStringLiteral(
            "A chave do servidor está instalada nesta estação (%1), mas o usuário %2 não pode lê-la.\nPeça ao "
            "responsável pela instalação que inclua o usuário no grupo %3 (sudo adduser %2 %3); depois, saia da "
            "sessão e entre de novo.")
                                 .arg(path, currentUser(), Group));
    // Only the first line is read, with a bounded length, and trimmed of surrounding whitespace
    // and its line end. Lines after it are remarks.
    const QByteArray key = file.readLine(4096).trimmed();
    if (!isWellFormed(key))
        throw ServerKeyError(QStringLiteral("O arquivo da chave do servidor nesta estação (%1) não contém uma chave "
                                            "válida.\nPeça ao responsável pela instalação que execute de novo, como "
                                            "administrador:\n%2")
                                 .arg(path, setupCommand()));
    return key;
}

bool isLegacy(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first line is the key and is skipped, so only later lines can mark it legacy. A file
    // that cannot be opened counts as not legacy.
    file.readLine(4096);
    while (!file.atEnd())
        if (file.readLine(4096).trimmed().startsWith("# legacy"))
            return true;
    return false;
}

// 20 random bytes in hex make 40 characters of digits and a to f, which always pass isWellFormed.
QByteArray generate() { return PasswordHash::randomBytes(20).toHex(); }

bool isWellFormed(const QByteArray &key) {
    if (key.size() < 8 || key.size() > 128)
        return false;
    // For example, "abc12345" passes, "abc 1234" fails at the space, and a 7-character key fails
    // on length before any character is looked at.
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace kalvero::ServerKey
