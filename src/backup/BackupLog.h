#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace kalvero {

// One line of the install's backup log: a unit's archive, made by the
// scheduled run or from the backup screen, and what its drill found.
struct BackupLogLine {
    enum class Drill { Passed, Failed, NotRun };

    QDateTime when;   // when the backup began
    QString unit;     // the unit's code
    QString archive;  // the archive's file name; "-" when none was made
    qint64 bytes = 0;
    double seconds = 0;
    Drill drill = Drill::NotRun;
    QString result;   // what the backup and its drill found, in words

    bool verified() const { return drill == Drill::Passed; }

    // Tab-separated, one line: when, unit, archive, bytes, seconds, the
    // drill's word (VERIFICADO, FALHOU, NAO VERIFICADO), the result.
    QString text() const;
    static std::optional<BackupLogLine> parse(const QString &line);
    // As the screens show it.
    QString shown() const;
};

// The log sits in the Backup folder beside the units' folders, where every
// workstation that reaches the archives reaches it too. Lines are only ever
// appended; a line that cannot be read is passed over.
namespace BackupLog {

inline const QString FileName = QStringLiteral("kalvero-backup.log");

// The log of the Backup folder that holds a unit's folder (Backup/UN01/).
QString pathBesideUnitFolder(const QString &unitBackupFolder);

// Throws FileError when the line cannot be written.
void append(const QString &logPath, const BackupLogLine &line);
// The unit's lines, oldest first; none when the log cannot be read.
QVector<BackupLogLine> linesOf(const QString &logPath, const QString &unitCode);

// What a level-1 operator is told about the unit's backups: nothing while its
// last backup was verified less than a day ago; otherwise what went wrong or
// how old the last verified one is, with its log line.
std::optional<QString> warning(const QVector<BackupLogLine> &unitLines, const QDateTime &now);

}  // namespace BackupLog

}  // namespace kalvero
