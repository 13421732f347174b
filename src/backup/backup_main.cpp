// kalvero-backup: the scheduled backups of an install's units, with the
// drill that proves each archive restores.
#include "BackupDrill.h"
#include "ScheduledBackup.h"

#include "data/Failure.h"
#include "data/ProgramPaths.h"
#include "data/session/ProgramIdentity.h"
#include "data/session/ServerAddress.h"
#include "desk/WorkUnitList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace kalvero;

// Options are read and checked first, then the install's units, and after that either one archive
// is proved (--check) or the scheduled backup runs. Exit status 2 means bad options or an unknown
// unit, 1 means a failure, and 0 means success.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvero-backup"));
    QCoreApplication::setApplicationVersion(ProgramIdentity::Version);
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Backs up the units of a Kalvero install into Backup/UNxx/ under the names the backup screen gives, "
        "keeps the newest archives and the first of each month, and appends one line per unit to "
        "Backup/kalvero-backup.log. With --drill each new archive is restored into a scratch database beside "
        "the unit's, validated by the engine and its protocols counted against the live database. "
        "The exit status is 0 only when everything succeeded."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The program folder (default: this program's)."),
                                    QStringLiteral("path"));
    const QCommandLineOption unit(QStringLiteral("unit"), QStringLiteral("Back up only this unit (its code, as 01)."),
                                  QStringLiteral("code"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Back up every unit of the install (the default)."));
    const QCommandLineOption drill(QStringLiteral("drill"), QStringLiteral("Prove each new archive by restoring it."));
    // Both numeric options have defaults, so their value is text even when not given, and the
    // checks below always run.
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("The newest archives kept per unit (default 30)."),
                                  QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption months(QStringLiteral("months"),
                                    QStringLiteral("The first archive of each of the last m months is kept too (default 12)."),
                                    QStringLiteral("m"), QStringLiteral("12"));
    const QCommandLineOption copy(QStringLiteral("copy-to"),
                                  QStringLiteral("A second folder (a NAS or USB disk) that receives each verified archive."),
                                  QStringLiteral("path"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Only prove an existing archive of the unit given with --unit: restore "
                                                  "it into a scratch database, validate it and count its protocols."),
                                   QStringLiteral("archive"));
    parser.addOptions({folder, unit, all, drill, keep, months, copy, check});
    parser.process(app);

    // toInt yields 0 on text that is not a number, so these flags tell "--keep abc" apart from
    // "--keep 0".
    bool keepRead = false, monthsRead = false;
    ScheduledBackup::Settings settings;
    settings.programFolder = parser.isSet(folder) ? parser.value(folder) : ProgramPaths::programFolder();
    // Gives the folder one trailing slash whether it came as C:/Kalvero or C:/Kalvero/.
    if (!settings.programFolder.endsWith(QLatin1Char('/')))
        settings.programFolder += QLatin1Char('/');
    settings.policy.keep = parser.value(keep).toInt(&keepRead);
    settings.policy.months = parser.value(months).toInt(&monthsRead);
    settings.drill = parser.isSet(drill);
    settings.copyFolder = parser.value(copy);
    // For example, "--keep 0" or "--months -1" ends with status 2, while "--months 0" is accepted.
    if (!keepRead || settings.policy.keep < 1 || !monthsRead || settings.policy.months < 0) {
        err << "kalvero-backup: --keep takes a number of at least 1 and --months a number of at least 0\n";
        return 2;
    }
    // --all filters nothing, since every unit is kept unless --unit is set; it is checked here
    // only to refuse the two together.
    if (parser.isSet(unit) && parser.isSet(all)) {
        err << "kalvero-backup: give --unit or --all, not both\n";
        return 2;
    }

    QVector<WorkUnit> units;
    // The server address and the unit list may throw a Failure, reported here with status 1.
    try {
        const QString server = ReadServerAddress(settings.programFolder);
        units = WorkUnitList::read(server, settings.programFolder);
    } catch (const Failure &failure) {
        err << "kalvero-backup: the install's units could not be read: " << failure.text() << "\n";
        return 1;
    }
    if (parser.isSet(unit)) {
        const QString code = parser.value(unit);
        // Codes are compared as exact text, so "--unit 1" does not match a unit coded 01 and ends
        // with status 2.
        units.removeIf([&](const WorkUnit &u) { return u.code != code; });
        if (units.isEmpty()) {
            err << "kalvero-backup: the install has no unit " << code << "\n";
            return 2;
        }
    }
    // Reached only after the unit filter, so units holds just the units with the given code, and
    // the first of them names the database to prove the archive against; no backup is made.
    if (parser.isSet(check)) {
        if (!parser.isSet(unit)) {
            err << "kalvero-backup: --check needs the archive's unit (--unit)\n";
            return 2;
        }
        const DrillResult result = BackupDrill(units.constFirst().databaseName).run(parser.value(check));
        // Prints the archive's path, VERIFICADO or FALHOU, and the drill's own text on one line.
        out << parser.value(check) << ": " << (result.passed ? "VERIFICADO: " : "FALHOU: ") << result.text << "\n";
        return result.passed ? 0 : 1;
    }
    const bool succeeded =
        ScheduledBackup(settings, [&out](const QString &line) { out << line << "\n" << Qt::flush; }).run(units);
    return succeeded ? 0 : 1;
}
