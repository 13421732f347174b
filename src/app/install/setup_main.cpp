// kalvero-setup: makes a complete program folder for an office or a demo.
#include "BackupSchedule.h"
#include "InstallFolderBuilder.h"
#include "OfficeServerSetup.h"
#include "PublicPageService.h"
#include "WorkstationAddress.h"
#include "WorkstationKey.h"
#include "data/ProgramPaths.h"
#include "data/session/ProgramIdentity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <optional>

#include <unistd.h>

using namespace kalvero;

// Picks one mode, in this order: --make-template, --workstation, --office-server, else the plain
// install, which needs --folder, --operator, --password and --name. Exits 0 when done, 1 when a
// step throws, and 2 when options are combined wrongly.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvero-setup"));
    QCoreApplication::setApplicationVersion(ProgramIdentity::Version);
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a Kalvero program folder: Config/ipServidor.ini, Config/prefeitura.bmp, the template unit database, "
        "DBACESSO.FDB with the first operator (level 1) and unit 01, UN01/DBPROTOCOLO.FDB and Backup/UN01/.\n"
        "With --server the databases are made by that Firebird server; run the tool on the server machine, "
        "since the files are created at the same path there.\n"
        "With --office-server it sets this machine up as the office's server (Debian's firebird3.0-server: "
        "the wire encrypted, the office's own random key as SYSDBA's password, the listener, the install in the "
        "tool's folder); with --workstation it checks the server's key against the server, keeps it for root and "
        "the kalvero group, and writes the server's address into the tool's folder. Both say what they did and "
        "change nothing when run again."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The program folder to make."),
                                    QStringLiteral("path"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Database server address; leave out for the embedded engine."),
                                    QStringLiteral("address"));
    const QCommandLineOption operatorCode(QStringLiteral("operator"), QStringLiteral("First operator's code (4 characters)."),
                                          QStringLiteral("code"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("First operator's password (5 characters)."),
                                      QStringLiteral("password"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("First operator's name."), QStringLiteral("name"));
    const QCommandLineOption unit(QStringLiteral("unit-name"), QStringLiteral("Name of work unit 01."),
                                  QStringLiteral("name"), QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO"));
    const QCommandLineOption municipality(QStringLiteral("municipality"), QStringLiteral("Municipality of work unit 01."),
                                          QStringLiteral("name"), QStringLiteral("EXEMPLO"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Fill unit 01 with example data."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Replace an existing install (its databases are lost)."));
    const QCommandLineOption officeServer(QStringLiteral("office-server"),
                                          QStringLiteral("Set this machine up as the office's database server (as root)."));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("With --office-server: change firebird.conf without asking."));
    const QCommandLineOption firebirdConf(QStringLiteral("firebird-conf"),
                                          QStringLiteral("With --office-server: the server's firebird.conf."),
                                          QStringLiteral("path"), QStringLiteral("/etc/firebird/3.0/firebird.conf"));
    const QCommandLineOption workstation(QStringLiteral("workstation"),
                                         QStringLiteral("Keep the server's key on this workstation and write the "
                                                        "server's address into Config/ipServidor.ini."),
                                         QStringLiteral("server"));
    const QCommandLineOption key(QStringLiteral("key"),
                                 QStringLiteral("With --workstation: the key --office-server printed (else read from "
                                                "standard input)."),
                                 QStringLiteral("key"));
    const QCommandLineOption newKey(QStringLiteral("new-key"),
                                    QStringLiteral("With --office-server: make a new key even when the server has one "
                                                   "(every workstation must then be set up again)."));
    const QCommandLineOption makeTemplate(QStringLiteral("make-template"),
                                          QStringLiteral("Only make an empty template unit database at this path."),
                                          QStringLiteral("path"));
    const QCommandLineOption backups(QStringLiteral("backups"),
                                     QStringLiteral("With --office-server: run kalvero-backup with its drill at these times "
                                                    "of each day (a systemd timer), as \"12:30,19:00\"."),
                                     QStringLiteral("times"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("With --backups: the newest archives kept per unit (default 30)."),
                                  QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption months(QStringLiteral("months"),
                                    QStringLiteral("With --backups: the first archive of each of the last m months is "
                                                   "kept too (default 12)."),
                                    QStringLiteral("m"), QStringLiteral("12"));
    const QCommandLineOption backupCopy(QStringLiteral("backup-copy"),
                                        QStringLiteral("With --backups: a second folder (a mounted NAS or USB disk) "
                                                       "that receives a copy of each verified archive."),
                                        QStringLiteral("path"));
    const QCommandLineOption publicPage(QStringLiteral("public-page"),
                                        QStringLiteral("With --office-server: run the public status page of the "
                                                       "protocols (kalvero-consulta, a systemd service)."));
    const QCommandLineOption pageListen(QStringLiteral("page-listen"),
                                        QStringLiteral("With --public-page: the address it listens on (default "
                                                       "127.0.0.1, behind the municipality's web server)."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption pagePort(QStringLiteral("page-port"),
                                      QStringLiteral("With --public-page: the port it listens on (default 8080)."),
                                      QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption pageAddress(QStringLiteral("page-address"),
                                         QStringLiteral("With --public-page: the address citizens reach it at, which "
                                                        "the receipts' QR codes carry (https://protocolo.example.gov.br)."),
                                         QStringLiteral("url"));
    parser.addOptions({folder, server, operatorCode, password, name, unit, municipality, demo, replace, officeServer, yes,
                       firebirdConf, workstation, key, newKey, makeTemplate, backups, keep, months, backupCopy,
                       publicPage, pageListen, pagePort, pageAddress});
    // QCommandLineParser::process exits by itself on --help, --version or an unknown option,
    // before anything is done.
    parser.process(app);

    // The office-server and workstation steps work on the tool's own folder.
    const QString toolFolder = parser.isSet(folder) ? parser.value(folder) : ProgramPaths::programFolder();
    try {
        // --make-template wins over every other option, which is then ignored.
        if (parser.isSet(makeTemplate)) {
            InstallFolderBuilder::createTemplateDatabase(parser.value(makeTemplate));
            out << "Made the template unit database " << parser.value(makeTemplate) << "\n";
            return 0;
        }
        if (parser.isSet(workstation)) {
            // Without --key, one line is read from standard input; the prompt goes to stderr and
            // only when stdin is a terminal, so a key piped in prints no prompt.
            QByteArray given = parser.value(key).toLatin1();
            if (!parser.isSet(key)) {
                if (::isatty(STDIN_FILENO))
                    err << "The server's key: " << Qt::flush;
                // trimmed drops the newline and any blanks around a pasted key before it is
                // checked.
                given = QTextStream(stdin).readLine().trimmed().toLatin1();
            }
            // An empty key stops here, before the server is contacted.
            if (given.isEmpty())
                throw InstallError(QStringLiteral("Give the server's key with --key or on standard input."));
            // Default-built only for its defaults: the key file, the key's group
            // (KALVERO_SERVER_KEY_GROUP can change it) and the security database path.
            const OfficeServerOptions server;
            out << WorkstationKey::install(parser.value(workstation), given, server.keyFile, server.keyGroup,
                                           server.securityDatabase)
                << "\n";
            // Reached only when WorkstationKey::install returned, so the server's address is
            // written only after the key was taken by the server.
            out << WorkstationAddress::apply(toolFolder, parser.value(workstation)) << "\n";
            return 0;
        }
        // QCommandLineParser::isSet is true only for options actually given, so the default values
        // of --keep and --months do not trigger this; misuse exits 2 before anything changes.
        if (!parser.isSet(officeServer) &&
            (parser.isSet(backups) || parser.isSet(keep) || parser.isSet(months) || parser.isSet(backupCopy))) {
            err << "kalvero-setup: --backups, --keep, --months and --backup-copy go with --office-server\n";
            return 2;
        }
        if (!parser.isSet(officeServer) &&
            (parser.isSet(publicPage) || parser.isSet(pageListen) || parser.isSet(pagePort) || parser.isSet(pageAddress))) {
            err << "kalvero-setup: --public-page, --page-listen, --page-port and --page-address go with --office-server\n";
            return 2;
        }
        // The schedule and the page options are parsed and checked before OfficeServerSetup runs,
        // so a bad time, count, port or address stops the tool with nothing changed.
        if (parser.isSet(officeServer)) {
            // Checked before anything changes.
            std::optional<BackupScheduleOptions> schedule;
            if (parser.isSet(backups)) {
                bool keepRead = false, monthsRead = false;
                schedule.emplace();
                schedule->times = BackupSchedule::parseTimes(parser.value(backups));
                // --keep defaults to 30 and --months to 12; --keep abc or 0 throws, while --months
                // 0 is accepted.
                schedule->keep = parser.value(keep).toInt(&keepRead);
                schedule->months = parser.value(months).toInt(&monthsRead);
                if (!keepRead || schedule->keep < 1 || !monthsRead || schedule->months < 0)
                    throw InstallError(QStringLiteral("--keep takes a number of at least 1 and --months one of at least 0."));
                schedule->copyFolder = parser.value(backupCopy);
                // absolutePath has no trailing slash, so one is added: folder kal run from /srv
                // gives /srv/kal/.
                schedule->programFolder = QDir(toolFolder).absolutePath() + QLatin1Char('/');
                // kalvero-backup is taken from the folder this tool's own executable is in.
                schedule->backupProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvero-backup");
            } else if (parser.isSet(keep) || parser.isSet(months) || parser.isSet(backupCopy)) {
                err << "kalvero-setup: --keep, --months and --backup-copy go with --backups\n";
                return 2;
            }
            std::optional<PublicPageOptions> page;
            if (parser.isSet(publicPage)) {
                bool portRead = false;
                page.emplace();
                page->listen = parser.value(pageListen);
                page->port = parser.value(pagePort).toInt(&portRead);
                // A port that is not a number becomes 0, which check refuses with the port's
                // message.
                if (!portRead)
                    page->port = 0;  // refused with the others, before anything changes
                page->publicAddress = parser.value(pageAddress);
                page->programFolder = QDir(toolFolder).absolutePath() + QLatin1Char('/');
                page->pageProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvero-consulta");
                // The same key file that OfficeServerOptions uses by default, which the unit hands
                // to the service as a credential.
                page->keyFile = ServerKey::filePath();
                // A temporary PublicPageService checks the options now; install builds another
                // from the same options later.
                PublicPageService(*page).check();
            } else if (parser.isSet(pageListen) || parser.isSet(pagePort) || parser.isSet(pageAddress)) {
                err << "kalvero-setup: --page-listen, --page-port and --page-address go with --public-page\n";
                return 2;
            }
            // No server address is set in the install options, so --server is not used in this
            // mode.
            OfficeServerOptions office;
            office.install.folder = toolFolder;
            office.install.operatorCode = parser.value(operatorCode);
            office.install.password = parser.value(password);
            office.install.operatorName = parser.value(name);
            office.install.unitName = parser.value(unit);
            office.install.municipality = parser.value(municipality);
            office.firebirdConf = parser.value(firebirdConf);
            office.yes = parser.isSet(yes);
            office.newKey = parser.isSet(newKey);
            QTextStream in(stdin);
            // Say flushes after each line so progress shows while long steps run.
            OfficeServerSetup(
                office, [&out](const QString &line) { out << line << "\n" << Qt::flush; },
                [&out, &in](const QString &question) {
                    out << question << " [s/N] " << Qt::flush;
                    const QString answer = in.readLine().trimmed().toLower();
                    // After toLower, s or y (any case) means yes; anything else, including an
                    // empty line or the end of input, means no.
                    return answer == QStringLiteral("s") || answer == QStringLiteral("y");
                })
                .run();
            // Backups and the page are installed only after run returned; a throw from run skips
            // both and exits 1.
            if (schedule)
                BackupSchedule(*schedule).install([&out](const QString &line) { out << line << "\n" << Qt::flush; });
            if (page)
                PublicPageService(*page).install([&out](const QString &line) { out << line << "\n" << Qt::flush; });
            out << "The office server is set up.\n";
            return 0;
        }
    } catch (const Failure &e) {
        // Every Failure from these modes ends here with the tool's name as prefix and exit code 1.
        err << "kalvero-setup: " << e.text() << "\n";
        return 1;
    }

    // Plain install: the required options are checked in this order, and the first one missing is
    // named, with exit code 2.
    for (const QCommandLineOption *required : {&folder, &operatorCode, &password, &name}) {
        if (!parser.isSet(*required)) {
            err << "kalvero-setup: --" << required->names().constFirst() << " is required (see --help)\n";
            return 2;
        }
    }
    InstallOptions options;
    options.folder = parser.value(folder);
    // Empty when --server is not given, which the help text names as the embedded engine.
    options.serverAddress = parser.value(server);
    options.operatorCode = parser.value(operatorCode);
    options.password = parser.value(password);
    options.operatorName = parser.value(name);
    options.unitName = parser.value(unit);
    options.municipality = parser.value(municipality);
    options.demo = parser.isSet(demo);
    options.replace = parser.isSet(replace);

    // Only InstallError is caught for the plain install; on success each line build returns is
    // printed, indented, under the folder.
    try {
        const QStringList made = InstallFolderBuilder(options).build();
        out << "Made the install in " << options.folder << ":\n";
        for (const QString &line : made)
            out << "  " << line << "\n";
        return 0;
    } catch (const InstallError &e) {
        err << "kalvero-setup: " << e.text() << "\n";
        return 1;
    }
}
