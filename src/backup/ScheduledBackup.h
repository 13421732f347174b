#pragma once

#include "BackupLog.h"
#include "BackupRotation.h"

#include "desk/WorkUnitList.h"

#include <QString>
#include <QVector>

#include <functional>

namespace kalvero {

// A run of the scheduled backups over the units of an install: each unit's
// database into its Backup/UNxx folder under the name the backup screen
// gives, drilled when asked, copied to a second folder once verified, the old
// archives let go by the rotation, and one line per unit in the install's
// backup log. A unit that fails never stops the others, and never costs an
// archive: nothing is removed after a backup or a drill that failed.
class ScheduledBackup {
public:
    struct Settings {
        QString programFolder;       // its Backup folder receives the archives and the log
        BackupRotation::Policy policy;
        bool drill = false;
        QString copyFolder;          // empty: none; else each verified archive goes to <copy>/UNxx/ too
    };
    // Progress in words, one line at a time.
    using Say = std::function<void(const QString &)>;

    ScheduledBackup(Settings settings, Say say);

    // True when every unit's backup (and drill, and copy) succeeded. Only one
    // run at a time per install: a second one says so and does nothing.
    bool run(const QVector<WorkUnit> &units);

    // The trail names the run's backups with this operator code.
    static inline const QString TrailOperator = QStringLiteral("AUTO");

private:
    BackupLogLine backUp(const WorkUnit &unit, bool &succeeded);
    // Copies the archive into the second folder and reads the copy back.
    void copyAway(const QString &archivePath, const QString &unitCode) const;
    void rotate(const QString &folder, const QString &unitCode) const;

    Settings m_settings;
    Say m_say;
};

}  // namespace kalvero
