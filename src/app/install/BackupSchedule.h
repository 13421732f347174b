#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kalvero {

// What the office server's scheduled backups are to be.
struct BackupScheduleOptions {
    QStringList times;         // "HH:MM" each day, as parseTimes gives them
    int keep = 30;             // the newest archives kept per unit
    int months = 12;           // and the first of each of these months
    QString copyFolder;        // empty: none
    QString programFolder;     // the install whose units are backed up
    QString backupProgram;     // kalvero-backup
    QString unitFolder = QStringLiteral("/etc/systemd/system");
    QString systemctlProgram = QStringLiteral("systemctl");
};

// The systemd timer and service by which the office server runs
// kalvero-backup with its drill at the chosen times of each day; a time
// missed while the machine was off runs when it comes back. Writing the same
// units again changes nothing.
class BackupSchedule {
public:
    using Say = std::function<void(const QString &)>;

    static inline const QString ServiceName = QStringLiteral("kalvero-backup.service");
    static inline const QString TimerName = QStringLiteral("kalvero-backup.timer");

    // "12:30,19:00" into {"12:30", "19:00"}: sorted, each once; throws
    // InstallError naming what is not a time of day.
    static QStringList parseTimes(const QString &text);

    explicit BackupSchedule(BackupScheduleOptions options);
    QString serviceUnit() const;
    QString timerUnit() const;

    // Writes both units, reloads systemd and starts the timer. Throws InstallError.
    void install(const Say &say) const;

private:
    BackupScheduleOptions m_options;
};

}  // namespace kalvero
