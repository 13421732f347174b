#pragma once

#include "data/firebird/Connection.h"

#include <QString>

namespace kalvero {

// What a drill found of an archive.
struct DrillResult {
    bool passed = false;
    qint64 protocols = -1;  // counted in the restored database; -1 when it never opened
    QString text;           // in words, for the log and the screens
};

// The proof that an archive restores: its database is made anew from it in a
// scratch file beside the unit's database, by the engine that holds the unit
// (so a server drills on its own disk), checked with the engine's full
// validation, its protocols counted against what the live database held
// while the backup ran, and the scratch dropped again whatever happened.
class BackupDrill {
public:
    explicit BackupDrill(const QString &unitDatabaseName);

    // The scratch database, as its engine sees it.
    QString scratchPath() const;

    // The protocols the live database holds now.
    qint64 liveProtocols() const;

    // Protocols are never deleted: the backup's copy holds at least what was
    // counted before it began and at most what was counted after it ended.
    // Without counts (negative) the restore and the validation decide alone:
    // an older archive checked later.
    DrillResult run(const QString &archivePath, qint64 protocolsBefore = -1, qint64 protocolsAfter = -1) const;

private:
    void dropScratch() const;

    DatabaseTarget m_target;
};

}  // namespace kalvero
