/*
 * Runs the unattended backup of a list of units. For each unit it writes an archive, optionally
 * drills a restore of it, optionally copies it to a second folder, rotates old archives, and
 * appends a line to the shared backup log. A lock file in the Backup folder keeps two runs of one
 * installation from overlapping. A unit's failures are recorded in its log line and in progress
 * messages, and the run moves on to the next unit; run() reports only whether every step of every
 * unit succeeded. The Say callback carries progress and errors to the caller.
 */
#include "ScheduledBackup.h"

#include "BackupDrill.h"
#include "BackupPlace.h"
#include "UnitBackup.h"

#include "data/Clock.h"
#include "data/Failure.h"
#include "data/ProgramPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace kalvero {

namespace {

QByteArray digestOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // Hashes the whole file as SHA-256; a read error throws just as an open error does.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return hash.result();
}

}  // namespace

ScheduledBackup::ScheduledBackup(Settings settings, Say say) : m_settings(std::move(settings)), m_say(std::move(say)) {
    // A missing callback becomes a no-op, so later calls to m_say need no check.
    if (!m_say)
        m_say = [](const QString &) {};
}

bool ScheduledBackup::run(const QVector<WorkUnit> &units) {
    const QString root = QDir(m_settings.programFolder).filePath(QStringLiteral("Backup"));
    // Without the Backup folder there is nowhere to put the lock, so nothing is attempted.
    if (!QDir().mkpath(root)) {
        m_say(QStringLiteral("A pasta %1 não pôde ser criada.").arg(root));
        return false;
    }
    QLockFile lock(QDir(root).filePath(QStringLiteral("kalvero-backup.lock")));
    lock.setStaleLockTime(0);  // a run that died leaves its lock to a process that is gone
    // A zero timeout gives up at once when another process holds the lock, instead of waiting for
    // it.
    if (!lock.tryLock(0)) {
        m_say(QStringLiteral("Outra execução do kalvero-backup está em andamento nesta instalação; nada foi feito."));
        return false;
    }
    bool all = true;
    for (const WorkUnit &unit : units) {
        bool succeeded = false;
        const BackupLogLine line = backUp(unit, succeeded);
        // One unit's failure does not stop the loop; the remaining units are still backed up and
        // logged.
        all = all && succeeded;
        try {
            BackupLog::append(BackupLog::pathBesideUnitFolder(ProgramPaths::backupFolder(m_settings.programFolder, unit.code)),
                              line);
        } catch (const Failure &failure) {
            m_say(failure.text());
            all = false;
        }
        m_say(QStringLiteral("UN%1: %2 %3").arg(unit.code, line.archive, line.result));
    }
    return all;
}

// succeeded starts false and becomes true only once the archive is written and, when drills are
// on, the drill passes. A later copy or rotation failure turns it false again, while the verdict
// in the line is kept.
BackupLogLine ScheduledBackup::backUp(const WorkUnit &unit, bool &succeeded) {
    succeeded = false;
    QElapsedTimer clock;
    clock.start();
    BackupLogLine line;
    // The same moment names the archive and dates the log line, so the two always agree.
    line.when = Clock::now();
    line.unit = unit.code;
    line.archive = QStringLiteral("-");
    const QString folder = ProgramPaths::backupFolder(m_settings.programFolder, unit.code);
    const QString name = BackupPlace::archiveName(unit.code, line.when);
    // The unit's folder is joined to the name by plain concatenation, so it is expected to end in
    // a separator.
    const QString path = folder + name;
    // Every return goes through finish, so the log line always gets a verdict, a result and the
    // elapsed seconds. The archive stays "-" when the write failed.
    const auto finish = [&](BackupLogLine::Drill drill, const QString &result) {
        line.drill = drill;
        line.result = result;
        line.seconds = double(clock.elapsed()) / 1000.0;
        return line;
    };
    BackupDrill drill(unit.databaseName);
    qint64 before = 0;
    try {
        if (!QDir().mkpath(folder))
            throw FileError(QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
        // This count is taken before the archive is written, and the drill receives it together
        // with a count taken afterwards.
        if (m_settings.drill)
            before = drill.liveProtocols();
        UnitBackup backup(unit.databaseName);
        backup.setTrailOperator(TrailOperator);
        backup.writeTo(path, line.when);
        line.archive = name;
        line.bytes = QFileInfo(path).size();
    } catch (const std::exception &failure) {
        // A failed write returns before any drill, copy or rotation, so no old archive is rotated
        // out after a failed backup.
        return finish(BackupLogLine::Drill::Failed, QStringLiteral("o backup falhou: ") + reasonOf(failure));
    }

    BackupLogLine::Drill verdict = BackupLogLine::Drill::NotRun;
    QString result = QStringLiteral("backup gravado e conferido, sem ensaio de restauração");
    if (m_settings.drill) {
        DrillResult drilled;
        try {
            drilled = drill.run(path, before, drill.liveProtocols());
        } catch (const std::exception &failure) {
            // An exception from the drill is recorded only as its reason, which becomes the
            // drill's text.
            drilled.text = reasonOf(failure);
        }
        if (!drilled.passed)
            return finish(BackupLogLine::Drill::Failed, QStringLiteral("o ensaio de restauração falhou: ") + drilled.text);
        verdict = BackupLogLine::Drill::Passed;
        result = drilled.text;
    }
    succeeded = true;
    if (!m_settings.copyFolder.isEmpty()) {
        try {
            copyAway(path, unit.code);
            result += QStringLiteral("; cópia em ") + m_settings.copyFolder;
        } catch (const std::exception &failure) {
            succeeded = false;
            result += QStringLiteral("; a cópia para %1 falhou: %2").arg(m_settings.copyFolder, reasonOf(failure));
        }
    }
    try {
        rotate(folder, unit.code);
        // The copy folder's path gets a trailing slash, matching the form of the unit's own
        // folder.
        if (!m_settings.copyFolder.isEmpty())
            rotate(QDir(m_settings.copyFolder).filePath(QStringLiteral("UN") + unit.code) + QLatin1Char('/'), unit.code);
    } catch (const std::exception &failure) {
        succeeded = false;
        result += QStringLiteral("; a rotação falhou: ") + reasonOf(failure);
    }
    return finish(verdict, result);
}

void ScheduledBackup::copyAway(const QString &archivePath, const QString &unitCode) const {
    const QString folder = QDir(m_settings.copyFolder).filePath(QStringLiteral("UN") + unitCode);
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
    const QString target = QDir(folder).filePath(QFileInfo(archivePath).fileName());
    // The copy takes its name only once it reads back the same.
    const QString partial = target + QStringLiteral(".parcial");
    // QFile::copy refuses an existing target, so a partial file left by an earlier run is removed
    // first.
    QFile::remove(partial);
    QFile source(archivePath);
    if (!source.copy(partial))
        throw FileError(QStringLiteral("%1: %2").arg(partial, source.errorString()));
    // Both files are hashed in full. On a mismatch the partial copy is removed, so no damaged copy
    // ever takes the archive's name.
    if (digestOf(partial) != digestOf(archivePath)) {
        QFile::remove(partial);
        throw FileError(QStringLiteral("a cópia %1 não confere com o arquivo").arg(partial));
    }
    // QFile::rename also refuses an existing target, so an older copy of the same name is removed
    // first and then replaced.
    QFile::remove(target);
    if (!QFile::rename(partial, target))
        throw FileError(QStringLiteral("%1 não pôde ser renomeado para %2").arg(partial, target));
}

void ScheduledBackup::rotate(const QString &folder, const QString &unitCode) const {
    const QStringList gone =
        BackupRotation::toRemove(BackupPlace::archives(folder), unitCode, Clock::now(), m_settings.policy);
    for (const QString &name : gone) {
        // The first file that cannot be removed throws, leaving the later names of the list in
        // place.
        if (!QFile::remove(QDir(folder).filePath(name)))
            throw FileError(QStringLiteral("%1 não pôde ser removido").arg(QDir(folder).filePath(name)));
        m_say(QStringLiteral("UN%1: removido %2 (rotação)").arg(unitCode, name));
    }
}

}  // namespace kalvero
