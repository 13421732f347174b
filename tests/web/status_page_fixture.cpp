// The load run's office: a demo install made in a folder (on the server
// given, or the embedded engine), its unit's secret made as a workstation
// makes it, and one request line per protocol with its code printed, for the
// load tool to cycle through.
//   status_page_fixture FOLDER [SERVER]
#include "app/install/InstallFolderBuilder.h"
#include "data/ProgramPaths.h"
#include "data/firebird/Connection.h"
#include "data/publicpage/PublicPageSecret.h"
#include "data/records/RecordSet.h"
#include "desk/PublicStatusStore.h"
#include "desk/WorkUnitList.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace kalvero;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    if (argc < 2) {
        err << "usage: status_page_fixture FOLDER [SERVER]\n";
        return 2;
    }
    InstallOptions options;
    options.folder = QString::fromLocal8Bit(argv[1]);
    options.serverAddress = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    options.operatorCode = QStringLiteral("ADM1");
    options.password = QStringLiteral("12345");
    options.operatorName = QStringLiteral("ADMINISTRADOR");
    options.demo = true;
    try {
        InstallFolderBuilder(options).build();
        const QVector<WorkUnit> units = WorkUnitList::read(options.serverAddress, QDir(options.folder).absolutePath() + QLatin1Char('/'));
        for (const WorkUnit &u : units) {
            Connection unit;
            unit.setDatabaseName(u.databaseName);
            PublicPageSecret::ensure(unit);
            RecordSet protocols(QStringLiteral("protocols"));
            protocols.setConnection(&unit);
            protocols.openWith(QStringLiteral("select IDPROTOCOLO, ANO from TBPROTOCOLO order by ANO, IDPROTOCOLO"));
            for (protocols.first(); !protocols.eof(); protocols.next()) {
                const QString number = protocols.field(0).asString(), year = protocols.field(1).asString();
                out << "/consulta?protocolo=" << number << "%2F" << year
                    << "&codigo=" << PublicStatusStore::codeOn(unit, u.code, number, year) << "\n";
            }
            protocols.close();
            unit.close();
        }
    } catch (const std::exception &e) {
        err << "status_page_fixture: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
