/*
 * Produces the systemd service and timer that run the backup program at chosen times of day, and
 * installs them. parseTimes turns the user's list into sorted "HH:mm" strings for the options.
 * install checks its prerequisites first, writes each unit only if its text changed, reloads
 * systemd only after a write, and then enables and starts the timer.
 */
#include "BackupSchedule.h"

#include "InstallFolderBuilder.h"
#include "SystemdUnitFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace kalvero {

namespace {

using SystemdUnitFile::writeIfChanged;
// Puts one command word into the form the unit file's ExecStart line needs.
QString unitWord(const QString &word) { return SystemdUnitFile::word(word); }

}  // namespace

// Trace: " 9:05, 19:00,09:05," splits into "9:05", "19:00" and "09:05" (the trailing empty part is
// skipped). These become "09:05", "19:00" and "09:05", and sorting with de-duplication gives
// {"09:05", "19:00"}. "24:00", "9:5" or a part of only spaces throws.
QStringList BackupSchedule::parseTimes(const QString &text) {
    QStringList times;
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = clock.match(part.trimmed());
        const int hour = match.hasMatch() ? match.captured(1).toInt() : -1;
        const int minute = match.hasMatch() ? match.captured(2).toInt() : -1;
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
            throw InstallError(QStringLiteral("\"%1\" is not a time of day (HH:MM, as 12:30).").arg(part.trimmed()));
        // Padding through QTime makes string order equal time order, and lets unique merge "9:05"
        // with "09:05".
        times << QTime(hour, minute).toString(QStringLiteral("HH:mm"));
    }
    if (times.isEmpty())
        throw InstallError(QStringLiteral("Give the backups' times of day, as --backups \"12:30,19:00\"."));
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

BackupSchedule::BackupSchedule(BackupScheduleOptions options) : m_options(std::move(options)) {}

// Builds the command line word by word, each word quoted for systemd; --copy-to is added only when
// a copy folder is given.
QString BackupSchedule::serviceUnit() const {
    QStringList command{m_options.backupProgram,        QStringLiteral("--folder"), m_options.programFolder,
                        QStringLiteral("--all"),         QStringLiteral("--drill"),  QStringLiteral("--keep"),
                        QString::number(m_options.keep), QStringLiteral("--months"), QString::number(m_options.months)};
    if (!m_options.copyFolder.isEmpty())
        command << QStringLiteral("--copy-to") << m_options.copyFolder;
    QStringList words;
    for (const QString &word : command)
        words << unitWord(word);
    return QStringLiteral("# Made by kalvero-setup --office-server --backups; run it again to change.\n"
                          "[Unit]\n"
                          "Description=Kalvero: verified backups of the install's units\n"
                          "Wants=network-online.target\n"
                          "After=network-online.target firebird3.0.service\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=%1\n"
                          "Nice=10\n"
                          "IOSchedulingClass=idle\n"
                          "PrivateTmp=true\n"
                          "NoNewPrivileges=true\n"
                          "ProtectSystem=full\n"
                          // A run that hangs (a server that stopped answering) is ended.
                          "TimeoutStartSec=6h\n")
        .arg(words.join(QLatin1Char(' ')));
}

// Writes one OnCalendar line per time, with seconds at zero; for example "12:30" gives
// "OnCalendar=*-*-* 12:30:00".
QString BackupSchedule::timerUnit() const {
    QString calendar;
    for (const QString &time : m_options.times)
        calendar += QStringLiteral("OnCalendar=*-*-* %1:00\n").arg(time);
    return QStringLiteral("# Made by kalvero-setup --office-server --backups; run it again to change.\n"
                          "[Unit]\n"
                          "Description=Kalvero: the times of the verified backups\n"
                          "\n"
                          "[Timer]\n"
                          "%1"
                          "Persistent=true\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(calendar);
}

// Both checks throw before anything is written, so a failed check leaves the existing units
// untouched.
void BackupSchedule::install(const Say &say) const {
    if (!QFile::exists(m_options.backupProgram))
        throw InstallError(QStringLiteral("%1 is missing; install the kalvero package again.").arg(m_options.backupProgram));
    if (!m_options.copyFolder.isEmpty() && !QDir(m_options.copyFolder).exists())
        throw InstallError(QStringLiteral("The second backup folder %1 does not exist; mount it first.")
                               .arg(m_options.copyFolder));
    const bool service = writeIfChanged(QDir(m_options.unitFolder).filePath(ServiceName), serviceUnit());
    const bool timer = writeIfChanged(QDir(m_options.unitFolder).filePath(TimerName), timerUnit());
    const auto systemctl = [&](const QStringList &arguments) {
        SystemdUnitFile::systemctl(m_options.systemctlProgram, arguments);
    };
    // systemd is reloaded only when at least one unit file changed on disk.
    if (service || timer) {
        systemctl({QStringLiteral("daemon-reload")});
        say(QStringLiteral("Wrote %1 and %2: backups with their drill at %3 each day, the newest %4 kept per unit and "
                           "the first of each of %5 months%6.")
                .arg(ServiceName, TimerName, m_options.times.join(QStringLiteral(", ")))
                .arg(m_options.keep)
                .arg(m_options.months)
                .arg(m_options.copyFolder.isEmpty() ? QString()
                                                    : QStringLiteral(", each verified archive copied to ") +
                                                          m_options.copyFolder));
    } else {
        say(QStringLiteral("%1 and %2 are as asked; unchanged.").arg(ServiceName, TimerName));
    }
    // Runs on every install, including an unchanged one, so a timer that was stopped or disabled
    // is enabled and started again.
    systemctl({QStringLiteral("enable"), QStringLiteral("--now"), TimerName});
    say(QStringLiteral("The %1 is enabled and running; the log is %2Backup/kalvero-backup.log.")
            .arg(TimerName, m_options.programFolder));
}

}  // namespace kalvero
