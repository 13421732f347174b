/*
 * Helpers for writing systemd units: quoting the words of an ExecStart line, writing a unit only
 * when its text changed, and running systemctl with a time limit. Any systemctl failure becomes an
 * InstallError that carries systemctl's output.
 */
#include "SystemdUnitFile.h"

#include "InstallFolderBuilder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace kalvero::SystemdUnitFile {

QString word(QString word) {
    // % is doubled before any other test, so 50% becomes 50%% whether or not the word is quoted.
    word.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // A word with no blank, quote, backslash or semicolon comes back bare; an empty word is quoted
    // as "" so it still counts as an argument.
    if (!word.contains(QRegularExpression(QStringLiteral("[\\s\"'\\\\;]"))) && !word.isEmpty())
        return word;
    // Backslashes are doubled before the quotes are escaped, so the backslash added before each
    // quote is not itself doubled: /opt/my dir becomes "/opt/my dir".
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    word.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + word + QLatin1Char('"');
}

QString command(const QStringList &words) {
    QStringList safe;
    for (const QString &w : words)
        safe << word(w);
    return safe.join(QLatin1Char(' '));
}

bool writeIfChanged(const QString &path, const QString &text) {
    QFile file(path);
    // A missing or unreadable file fails to open and is written; the same text read back returns
    // false with the file untouched.
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == text)
        return false;
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush())
        throw InstallError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    // Mode 0644 is set after the text is on disk.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

void systemctl(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most 60 seconds. Because the channels are merged, the error text carries both
    // stdout and stderr; a crash or a nonzero exit code counts as failure too.
    if (!process.waitForStarted() || !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw InstallError(QStringLiteral("systemctl %1 failed: %2")
                               .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()).trimmed()));
}

}  // namespace kalvero::SystemdUnitFile
