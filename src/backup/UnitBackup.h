#pragma once

#include "data/audit/AuditTrail.h"
#include "data/firebird/Connection.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace kalvero {

// Percent done, 0 to 100, called from the thread doing the work.
using BackupProgress = std::function<void(int percent)>;

// A unit's database copied into an archive through Firebird's own backup,
// streamed from the engine that holds the file (the embedded one or the
// server), so the copy is consistent while other workstations go on writing.
// The archive holds the engine's backup stream and, beside it, the audit
// trail's head as it stood when the backup began; it takes its name only once
// it has been read back whole and matches what was written. Each backup goes
// on the unit's trail.
class UnitBackup {
public:
    // The name of the backup inside the archive.
    static inline const QString EntryName = QStringLiteral("DBPROTOCOLO.FBK");
    // The trail's head, "IDTRILHA=n" and "HASH=h" lines (archives made before
    // the trail have none).
    static inline const QString TrailEntryName = QStringLiteral("TRILHA.TXT");

    explicit UnitBackup(const QString &databaseName) : m_target(DatabaseTarget::parse(databaseName)), m_databaseName(databaseName) {}

    // Throws Failure with the reason; the archive path then holds what it held before.
    void writeTo(const QString &archivePath, const QDateTime &when, const BackupProgress &progress = {}) const;

    // The operator the trail names for the backup.
    void setTrailOperator(const QString &code) { m_trailOperator = code; }

    // The trail's head an archive records; nullopt for an archive from before
    // the trail. Throws Failure when the archive cannot be read.
    static std::optional<AuditTrail::Head> recordedTrailHead(const QString &archivePath);

private:
    qint64 databaseBytes() const;

    DatabaseTarget m_target;
    QString m_databaseName;
    QString m_trailOperator;
};

}  // namespace kalvero
