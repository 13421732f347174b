/*
 * Turns backup log records into tab-separated lines and back, appends them to the shared log file,
 * and reads one unit's records out of it to decide what warning, if any, to show. text() writes
 * the format and parse() reads it, so the seven fields and the drill words must change in both
 * together. Reading is forgiving: a line that fails to parse or names another unit is left out,
 * and an unreadable file yields no lines.
 */
#include "BackupLog.h"

#include "data/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kalvero {

namespace {

const QString Moment = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString Shown = QStringLiteral("dd/MM/yyyy HH:mm");

// NotRun breaks out of the switch, so it shares the final "not verified" word with any other
// value. parse() compares against these same words, so renaming one here changes how existing
// lines are read.
QString drillWord(BackupLogLine::Drill drill) {
    switch (drill) {
    case BackupLogLine::Drill::Passed:
        return QStringLiteral("VERIFICADO");
    case BackupLogLine::Drill::Failed:
        return QStringLiteral("FALHOU");
    case BackupLogLine::Drill::NotRun:
        break;
    }
    return QStringLiteral("NAO VERIFICADO");
}

// Tabs and line ends inside a field would split the line.
QString flat(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A newline becomes " | " rather than a space, so a multi-line result stays readable on one
    // line: "falhou\nsem espaço" is written as "falhou | sem espaço".
    text.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    return text;
}

}  // namespace

QString BackupLogLine::text() const {
    // An empty archive is written as "-" so the field is never blank. The seconds keep one
    // decimal, so 12.345 is written as "12.3".
    return QStringList{when.toString(Moment), flat(unit), flat(archive.isEmpty() ? QStringLiteral("-") : archive),
                       QString::number(bytes), QString::number(seconds, 'f', 1), drillWord(drill), flat(result)}
        .join(QLatin1Char('\t'));
}

std::optional<BackupLogLine> BackupLogLine::parse(const QString &text) {
    const QStringList fields = text.split(QLatin1Char('\t'));
    // Exactly seven fields are required, so a line cut short or holding an extra tab is rejected
    // rather than read with shifted fields.
    if (fields.size() != 7)
        return std::nullopt;
    BackupLogLine line;
    line.when = QDateTime::fromString(fields[0], Moment);
    line.unit = fields[1];
    line.archive = fields[2];
    bool bytesRead = false, secondsRead = false;
    line.bytes = fields[3].toLongLong(&bytesRead);
    line.seconds = fields[4].toDouble(&secondsRead);
    // An unknown drill word rejects the whole line instead of defaulting to NotRun.
    if (fields[5] == drillWord(Drill::Passed))
        line.drill = Drill::Passed;
    else if (fields[5] == drillWord(Drill::Failed))
        line.drill = Drill::Failed;
    else if (fields[5] == drillWord(Drill::NotRun))
        line.drill = Drill::NotRun;
    else
        return std::nullopt;
    line.result = fields[6];
    // The date, the two numbers and the unit are checked only after every field is read; an empty
    // archive or result field is still accepted.
    if (!line.when.isValid() || !bytesRead || !secondsRead || line.unit.isEmpty())
        return std::nullopt;
    return line;
}

QString BackupLogLine::shown() const {
    return QStringLiteral("%1 · %2 · %3").arg(when.toString(Shown), archive, result);
}

namespace BackupLog {

QString pathBesideUnitFolder(const QString &unitBackupFolder) {
    QDir folder(unitBackupFolder);
    // Goes up one level from the unit's folder, so Backup/UN01/ gives Backup/kalvero-backup.log.
    folder.cdUp();
    return folder.filePath(FileName);
}

void append(const QString &logPath, const BackupLogLine &line) {
    // Either a failed open or a failed write throws, with the path and Qt's error text.
    QFile file(logPath);
    // One write of a whole line in append mode: two runs never interleave
    // within a line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write((line.text() + QLatin1Char('\n')).toUtf8()) < 0)
        throw FileError(QStringLiteral("O registro das cópias de segurança não pôde ser gravado (%1): %2")
                            .arg(logPath, file.errorString()));
}

QVector<BackupLogLine> linesOf(const QString &logPath, const QString &unitCode) {
    QVector<BackupLogLine> lines;
    QFile file(logPath);
    // A missing or unreadable log is not an error here: the caller gets an empty list, which
    // warning() reports as no verified backup.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        QString text = QString::fromUtf8(file.readLine());
        // Text mode already turns CRLF into LF, but any trailing CR is stripped as well, so
        // parse() never sees it at the end of the result field.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (const auto line = BackupLogLine::parse(text); line && line->unit == unitCode)
            lines << *line;
    }
    return lines;
}

std::optional<QString> warning(const QVector<BackupLogLine> &unitLines, const QDateTime &now) {
    // The checks run in order: no lines, then a failed last run, then the age of the newest
    // verified line.
    if (unitLines.isEmpty())
        return QStringLiteral("Nenhuma cópia de segurança verificada desta unidade.");
    const BackupLogLine &last = unitLines.constLast();
    if (last.drill == BackupLogLine::Drill::Failed)
        return QStringLiteral("A última cópia de segurança falhou: ") + last.shown();
    // Walks back from the newest line, so only the most recent verified backup counts. For
    // example, a backup verified yesterday at 08:00 and checked today at 09:00 is 90000 seconds
    // old, which is over 86400, so the age warning is returned.
    for (auto it = unitLines.crbegin(); it != unitLines.crend(); ++it) {
        if (!it->verified())
            continue;
        if (it->when.secsTo(now) <= 24 * 60 * 60)
            return std::nullopt;
        return QStringLiteral("A última cópia de segurança verificada tem mais de um dia: ") + it->shown();
    }
    // Reached when lines exist but none passed its drill; the newest line is shown whatever its
    // verdict.
    return QStringLiteral("Nenhuma cópia de segurança verificada desta unidade. Última: ") + last.shown();
}

}  // namespace BackupLog

}  // namespace kalvero
