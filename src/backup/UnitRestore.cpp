/*
 * Replaces a unit's database with the one in an archive without losing the current one.
 * restoreFrom refuses when the safety copy path is taken or other workstations are attached, saves
 * the current database to a safety copy with UnitBackup, then restores the archive into a side
 * file and checks it has the unit's tables. On a local host the side file is swapped in by
 * renaming during a shutdown; otherwise it is dropped and the server restores the archive over the
 * database itself, putting the safety copy back if that fails. checkTrail then verifies the
 * restored audit trail and records the restore on it.
 */
#include "UnitRestore.h"

#include "BackupPlace.h"
#include "FirebirdService.h"
#include "RestoreStream.h"

#include "data/firebird/FirebirdError.h"
#include "data/modules/BackupStatements.h"
#include "data/records/RecordSet.h"
#include "data/schema/UnitSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalvero {

namespace {

// Inserts the suffix before the extension: /dados/UNIDADE.FDB with -anterior becomes
// /dados/UNIDADE-anterior.FDB.
QString withSuffix(const QString &path, const QString &suffix) {
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix + QLatin1Char('.') + info.suffix();
}

// Must be called right after the failing call, before anything else can change errno.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The engine's restore reads the stream through this, and the progress follows it.
FirebirdService::Source streamFeeder(RestoreStream &stream, const std::function<void(double)> &progress) {
    // Captures the stream by reference, so the returned function may be used only while the stream
    // lives; makeRestored and restoreInPlace create both inside the same lambda.
    return [&stream, progress](char *data, std::size_t capacity) {
        const std::size_t got = stream.read(data, capacity);
        if (progress)
            progress(stream.fractionRead());
        return got;
    };
}

// Returns true on success; after a failure, systemReason reads the reason from errno.
bool renameFile(const QString &from, const QString &to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The unit tables a database lacks.
QStringList missingTables(const QString &databaseName) {
    Connection connection;
    connection.setDatabaseName(databaseName);
    QStringList missing;
    for (const TableDefinition &table : UnitSchema::templateTables()) {
        RecordSet query(QStringLiteral("SQLTabela"));
        query.setConnection(&connection);
        // One query per template table against the engine's list of relations; an empty result
        // means that table is missing.
        query.setCommandText(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"), {table.name});
        query.open();
        if (query.isEmpty())
            missing << table.name;
        query.close();
    }
    connection.close();
    return missing;
}

}  // namespace

// The message chooses singular or plural wording from count, and the count is kept as well.
AttachedElsewhere::AttachedElsewhere(int count)
    : Failure(count == 1 ? QStringLiteral("Há 1 conexão de outra estação com o banco de dados da unidade. "
                                          "Feche o sistema nessa estação e tente novamente.")
                         : QStringLiteral("Há %1 conexões de outras estações com o banco de dados da unidade. "
                                          "Feche o sistema nessas estações e tente novamente.")
                               .arg(count)),
      m_count(count) {}

UnitRestore::UnitRestore(const QString &databaseName)
    : m_databaseName(databaseName), m_target(DatabaseTarget::parse(databaseName)) {}

// Side file in the database's own folder that receives the restored copy.
QString UnitRestore::restoredPath() const { return withSuffix(m_target.path, QStringLiteral("-restaurado")); }

// Name the current database takes while a swap is in progress.
QString UnitRestore::previousPath() const { return withSuffix(m_target.path, QStringLiteral("-anterior")); }

// Opens its own connection for the count statement and returns its first value as an int.
int UnitRestore::otherAttachments() const {
    Connection connection;
    connection.setDatabaseName(m_databaseName);
    const QVariant count = RecordSet::firstValue(connection, BackupStatements::otherAttachments());
    connection.close();
    return count.toInt();
}

// Files are renamed only when the database's host counts as local; otherwise the server does the
// replacing.
bool UnitRestore::swapsFiles() const { return BackupPlace::isLocalServer(m_target.host); }

RestoredTrail UnitRestore::restoreFrom(const QString &archivePath, const QString &safetyCopyPath,
                                       const QDateTime &when, const BackupProgress &progress) const {
    // A percentage is passed on only when a progress function was given.
    const auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    // A stage of the work between two percentages, fed with its own fraction done.
    const auto stage = [&](int from, int to) {
        // With from 20 and to 90, half done reports 55; fractions outside 0..1 are clamped first.
        return [=](double done) { report(from + static_cast<int>(std::clamp(done, 0.0, 1.0) * (to - from))); };
    };
    report(0);
    // A safety copy never replaces another file (the chosen archive least of all).
    if (QFileInfo::exists(safetyCopyPath) || QFileInfo(safetyCopyPath) == QFileInfo(archivePath))
        throw Failure(QStringLiteral("A cópia de segurança não pode ser gravada sobre um arquivo que já existe (%1); "
                                     "nada foi restaurado.")
                          .arg(safetyCopyPath));
    // Checked before any work, so a refusal leaves nothing created.
    if (const int others = otherAttachments())
        throw AttachedElsewhere(others);
    const bool files = swapsFiles();
    // Read before anything changes; a damaged trail entry throws here, also before any work.
    const std::optional<AuditTrail::Head> recorded = UnitBackup::recordedTrailHead(archivePath);
    AuditTrail::Head replaced;
    try {
        UnitBackup safety(m_databaseName);
        safety.setTrailOperator(m_trailOperator);
        {
            Connection current;
            current.setDatabaseName(m_databaseName);
            // The replaced database's trail head, taken before the safety copy; the inner block
            // ends this connection before the backup opens its own.
            replaced = AuditTrail::head(current);
        }
        // The safety copy's own 0..100 is scaled down to 0..SafetyCopyEnd.
        safety.writeTo(safetyCopyPath, when, [&](int p) { report(p * SafetyCopyEnd / 100); });
    } catch (const Failure &failure) {
        throw Failure(QStringLiteral("A cópia de segurança do banco de dados atual não pôde ser feita, "
                                     "e nada foi restaurado: ") +
                      failure.text());
    }
    // The side restore runs up to 90 when swapping, or up to two below ServerReplaceStart when the
    // server will replace in place.
    makeRestored(archivePath, stage(SafetyCopyEnd, files ? 90 : ServerReplaceStart - 2));
    // Throws, after dropping the side file, when it does not open or lacks unit tables; the
    // current database is still untouched at this point.
    checkRestored();
    if (files) {
        report(95);
        swapIn();
    } else {
        // The copy beside has proved the archive; the server now makes the
        // same database in place of the current one.
        dropRestored();
        report(ServerReplaceStart);
        replaceOnServer(archivePath, safetyCopyPath, stage(ServerReplaceStart, 99));
    }
    // Runs on whatever database now sits in place, whichever way it got there.
    RestoredTrail trail = checkTrail(archivePath, recorded, replaced, safetyCopyPath);
    report(100);
    return trail;
}

RestoredTrail UnitRestore::checkTrail(const QString &archivePath, const std::optional<AuditTrail::Head> &recorded,
                                      const AuditTrail::Head &replaced, const QString &safetyCopyPath) const {
    RestoredTrail trail;
    trail.recorded = recorded;
    trail.replaced = replaced;
    trail.safetyCopy = QFileInfo(safetyCopyPath).fileName();
    Connection restored;
    restored.setDatabaseName(m_databaseName);
    restored.setTrailOperator(m_trailOperator);
    // Verification runs before the restore entry is appended, so the verdict covers only the trail
    // as restored.
    trail.verdict = TrailCheck::verify(restored);
    // Needs a recorded head; an archive from before the trail never counts as continued.
    trail.continues = recorded && TrailCheck::continues(restored, trail.verdict, *recorded);
    // The restore itself goes on the restored trail, after what it found.
    TrailEntry entry;
    entry.table = QStringLiteral("DBPROTOCOLO");
    entry.key = QFileInfo(archivePath).fileName();
    entry.action = TrailAction::Restore;
    entry.values = QStringLiteral("Arquivo: %1\nCópia de segurança do banco substituído: %2\n"
                                  "Trilha registrada no arquivo: %3\nTrilha restaurada: %4\n"
                                  "Trilha do banco substituído até o registro %5")
                       .arg(archivePath, safetyCopyPath,
                            recorded ? QStringLiteral("até o registro %1, %2")
                                           .arg(recorded->sequence)
                                           .arg(trail.continues ? QStringLiteral("continuada")
                                                                : QStringLiteral("NÃO continuada"))
                                     : QStringLiteral("nenhuma (arquivo anterior à trilha)"),
                            trail.verdict.intact ? QStringLiteral("íntegra") : trail.verdict.text())
                       .arg(replaced.sequence);
    AuditTrail::appendAlone(restored, entry);
    restored.close();
    return trail;
}

// Three cases: no recorded head, continued, or not continued, with the verdict's text added unless
// the trail continued. When the replaced database's trail reached further, say 120 against a
// restored 100, it adds that records after 100 are in the safety copy.
QString RestoredTrail::text() const {
    QString text;
    if (!recorded)
        text = QStringLiteral("O arquivo restaurado é de antes da trilha de auditoria e não registra onde ela estava.\n") +
               verdict.text();
    else if (continues)
        text = QStringLiteral("A trilha de auditoria restaurada continua a registrada no backup (até o registro %1).")
                   .arg(recorded->sequence);
    else
        text = QStringLiteral("A trilha de auditoria restaurada NÃO continua a registrada no backup (até o registro %1).\n")
                   .arg(recorded->sequence) +
               verdict.text();
    const qint64 restoredUpTo = verdict.last.sequence;
    if (replaced.sequence > restoredUpTo)
        text += QStringLiteral("\nO banco substituído tinha a trilha até o registro %1; os registros depois do %2 "
                               "estão na cópia de segurança %3.")
                    .arg(replaced.sequence)
                    .arg(restoredUpTo)
                    .arg(safetyCopy);
    return text;
}

// Replace mode overwrites a side file left behind earlier; any failure drops the side file and is
// rethrown with the restore prefix.
void UnitRestore::makeRestored(const QString &archivePath, const std::function<void(double)> &progress) const {
    try {
        // Replace: a file left by an interrupted restore is overwritten.
        FirebirdService::whenFileReleased([&] {
            RestoreStream stream(archivePath);
            FirebirdService(m_target.host).restore(restoredPath(), streamFeeder(stream, progress),
                                                   FirebirdService::RestoreMode::Replace);
        });
    } catch (const Failure &failure) {
        dropRestored();
        throw Failure(QStringLiteral("O banco de dados do arquivo não pôde ser restaurado: ") + failure.text());
    }
}

// Asks the engine to drop the side database; when that fails and the host is local, the file is
// deleted directly.
void UnitRestore::dropRestored() const {
    try {
        Connection::dropDatabase(DatabaseTarget::databaseName(m_target.host, restoredPath()));
    } catch (const Failure &) {
        // Only a broken restore leaves a file no engine opens; only here can
        // it be removed (on a remote server the next restore overwrites it).
        if (swapsFiles())
            QFile::remove(restoredPath());
    }
}

// A failure to open and missing tables both drop the side file before throwing.
void UnitRestore::checkRestored() const {
    const QString restoredName = DatabaseTarget::databaseName(m_target.host, restoredPath());
    QStringList missing;
    try {
        missing = missingTables(restoredName);
    } catch (const Failure &failure) {
        dropRestored();
        throw Failure(QStringLiteral("O banco de dados restaurado não abre: ") + failure.text());
    }
    if (!missing.isEmpty()) {
        dropRestored();
        throw Failure(QStringLiteral("O arquivo escolhido não contém o banco de dados de uma unidade (faltam as tabelas %1).")
                          .arg(missing.join(QStringLiteral(", "))));
    }
}

// A failed shutdown stops here, before anything is overwritten. After the in-place restore and the
// table check, any reason puts the safety copy back over the database and throws whether or not
// that worked; a failed rollback first tries to bring the database online in case it was never
// touched.
void UnitRestore::replaceOnServer(const QString &archivePath, const QString &safetyCopyPath,
                                  const std::function<void(double)> &progress) const {
    // Full shutdown is refused while anybody is attached, and lets nobody in
    // afterwards: the server replaces a file that no engine has open.
    try {
        FirebirdService::whenFileReleased([&] { FirebirdService(m_target.host).shutDown(m_target.path); });
    } catch (const Failure &failure) {
        throw Failure(QStringLiteral("O banco de dados atual não pôde ser fechado para a troca: ") + failure.text());
    }
    QString reason;
    try {
        restoreInPlace(archivePath, progress);
        const QStringList missing = missingTables(m_databaseName);
        if (!missing.isEmpty())
            reason = QStringLiteral("faltam as tabelas ") + missing.join(QStringLiteral(", "));
    } catch (const Failure &failure) {
        reason = failure.text();
    }
    if (reason.isEmpty())
        return;

    // The current database may be overwritten already: it comes back from the
    // safety copy, which holds it as it was when the restore began.
    try {
        // No progress is reported, so the bar stays where the failed restore left it.
        restoreInPlace(safetyCopyPath, {});
    } catch (const Failure &failure) {
        try {
            FirebirdService(m_target.host).bringOnline(m_target.path);  // if it was never touched
        } catch (const Failure &) {
        }
        throw Failure(QStringLiteral("O banco de dados restaurado não pôde substituir o atual (%1), e o atual não "
                                     "pôde ser reposto a partir da cópia de segurança %2: %3")
                          .arg(reason, safetyCopyPath, failure.text()));
    }
    // Even after a successful rollback the restore has failed, and the caller is told so.
    throw Failure(QStringLiteral("O banco de dados restaurado não pôde substituir o atual, que foi reposto a partir "
                                 "da cópia de segurança: ") +
                  reason);
}

// Restores an archive over the database file itself, in replace mode.
void UnitRestore::restoreInPlace(const QString &archivePath, const std::function<void(double)> &progress) const {
    FirebirdService::whenFileReleased([&] {
        RestoreStream stream(archivePath);
        FirebirdService(m_target.host).restore(m_target.path, streamFeeder(stream, progress),
                                               FirebirdService::RestoreMode::Replace);
    });
}

// While the database is shut down, the current file is renamed to its -anterior name and the side
// file to the database's name; each failing step undoes the renames done so far and brings the
// database online before throwing.
void UnitRestore::swapIn() const {
    FirebirdService service(m_target.host);
    // Shut down only when nobody is attached: a workstation that attached
    // since the count makes the shutdown fail, and nothing has changed.
    try {
        FirebirdService::whenFileReleased([&] { service.shutDown(m_target.path); });
    } catch (const Failure &failure) {
        dropRestored();
        throw Failure(QStringLiteral("O banco de dados atual não pôde ser fechado para a troca: ") + failure.text());
    }
    const auto giveBack = [&](const QString &reason) {
        service.bringOnline(m_target.path);
        throw Failure(reason);
    };
    if (!renameFile(m_target.path, previousPath()))
        giveBack(QStringLiteral("O banco de dados atual não pôde ser renomeado: ") + systemReason());
    if (!renameFile(restoredPath(), m_target.path)) {
        // Saved before the rename back, which can change errno.
        const QString reason = systemReason();
        renameFile(previousPath(), m_target.path);
        giveBack(QStringLiteral("O banco de dados restaurado não pôde ser posto no lugar do atual: ") + reason);
    }
    QString reason;
    try {
        // The swapped-in file is checked under the database's own name.
        const QStringList missing = missingTables(m_databaseName);
        if (!missing.isEmpty())
            reason = QStringLiteral("faltam as tabelas ") + missing.join(QStringLiteral(", "));
    } catch (const Failure &failure) {
        reason = failure.text();
    }
    if (!reason.isEmpty()) {
        // Undone in reverse order: the restored file goes back to its side name, then the previous
        // file back into place.
        renameFile(m_target.path, restoredPath());
        renameFile(previousPath(), m_target.path);
        giveBack(QStringLiteral("O banco de dados restaurado não abriu no lugar do atual: ") + reason);
    }
    // Shut down and detached: no engine has the previous file open.
    QFile::remove(previousPath());
}

}  // namespace kalvero
