/*
 * Writes the key file so that it is never half written or readable by others while it is made.
 * When run as root it hands the file to root and the group, making a system group with groupadd
 * when there is none. Every run then sets mode 0640, and the returned sentence tells who can read
 * the file.
 */
#include "ServerKeyFile.h"

#include "InstallFolderBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero::ServerKeyFile {

QString write(const QString &path, const QByteArray &key, const QString &group) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw InstallError(QStringLiteral("Could not create the folder %1.").arg(folder));
    // Nobody else may read the key even for the moment it is being written.
    const mode_t previousMask = ::umask(0077);
    QSaveFile file(path);
    // The write must return exactly the key's length plus one for the newline; commit then puts
    // the finished file in place of the path, so readers see either the old key or the whole new
    // one.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(key + '\n') == key.size() + 1 && file.commit();
    ::umask(previousMask);
    if (!written)
        throw InstallError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));

    const QByteArray name = QFile::encodeName(path);
    QString owner = QStringLiteral("you alone (not run as root)");
    QString madeGroup;
    // Without root the chown is skipped: the file stays owned by the running user, and the
    // returned sentence says so.
    if (::geteuid() == 0) {
        const QByteArray groupName = group.toLocal8Bit();
        if (!::getgrnam(groupName.constData())) {
            if (QProcess::execute(QStringLiteral("groupadd"), {QStringLiteral("--system"), group}) != 0)
                throw InstallError(QStringLiteral("Could not make the group %1 that lets the desk users read %2.")
                                       .arg(group, path));
            madeGroup = QStringLiteral(" Made the group %1.").arg(group);
        }
        // Looked up again after groupadd, since the first lookup returned null for a group that
        // did not yet exist.
        const struct group *g = ::getgrnam(groupName.constData());
        if (!g)
            throw InstallError(QStringLiteral("There is no group %1 to let the desk users read %2.").arg(group, path));
        // Owner uid 0, group the found gid; run as non-root the chown is never tried.
        if (::chown(name.constData(), 0, g->gr_gid) != 0)
            throw InstallError(QStringLiteral("Could not give %1 to root and the group %2.").arg(path, group));
        owner = QStringLiteral("root and the group %1").arg(group);
    }
    // Runs as root or not: 0640 gives the owner read and write, the group read, and others
    // nothing.
    if (::chmod(name.constData(), 0640) != 0)
        throw InstallError(QStringLiteral("Could not make %1 readable by its group alone.").arg(path));
    return QStringLiteral("Wrote the server's key to %1, readable by %2 only.").arg(path, owner) + madeGroup;
}

}  // namespace kalvero::ServerKeyFile
