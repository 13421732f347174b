/*
 * Registers the screen that each command of the main window opens. Each screen is supplied as a
 * factory that the window calls every time its command runs, so every run builds a fresh screen.
 * Screens that print are registered with setPrintingScreen and receive the report module that the
 * window opens for them, while the others receive only the connection or registry module they work
 * on. Two notice functions are also installed here, and the window runs them on its worker thread.
 * Each one opens or reads its own source rather than sharing the window's connections.
 */
#include "ScreenCatalog.h"

#include "TFrmPrincipal.h"
#include "audit/AuditTrailScreen.h"
#include "backup/BackupLog.h"
#include "backup/TFrmBakcup.h"
#include "consultation/TCON_Protocolos.h"
#include "figures/FiguresScreen.h"
#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "deadlines/DueProtocolsScreen.h"
#include "desk/DeadlineStore.h"
#include "data/modules/ReportModuleScope.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "movements/MovementHistoryPrint.h"
#include "movements/TCAD_Movimentacao.h"
#include "movements/TFRM_Recebimento.h"
#include "movements/TFRM_Remessa.h"
#include "privacy/RequesterDataScreen.h"
#include "reports/ReportPresenter.h"
#include "protocols/ProtocolPrintCommands.h"
#include "protocols/TCAD_Protocolo.h"
#include "reports/screen/TFrmImpressao.h"
#include "reports/screen/TRelatorios.h"
#include "registries/TCAD_Feriados.h"
#include "registries/TCAD_Setores.h"
#include "registries/TCAD_Solicitantes.h"
#include "registries/TCad_EntidadeNovo.h"

namespace kalvero {

// The [&] lambdas keep data, session and access by reference and are called long after this
// returns, so these objects must outlive the main window, which is why main destroys the window
// before the modules.
void installScreens(TFrmPrincipal &mainWindow, TUDMCadastro &data, Connection &access, SessionState &session) {
    using Command = TFrmPrincipal::Command;
    // The main window keeps the report module alive while the protocol
    // screen or the report screen is open.
    mainWindow.setPrintingScreen(Command::Protocolo, [&](QWidget *owner, TUDMRelatorio &reports) {
        // The print commands are built on the report module passed in for this opening, so they
        // are valid only while the screen made here is open.
        return new TCAD_Protocolo(data, session, ProtocolPrintCommands::commands(data, reports, session), owner);
    });
    mainWindow.setScreen(Command::Movimentacao, [&](QWidget *owner) {
        // Each print builds a fresh MovementHistoryPrint on the connection module and the session,
        // so no print state carries over from one print to the next.
        auto printHistory = [&](const QString &number, const QString &year, QWidget *screen) {
            MovementHistoryPrint(data.connectionModule(), session).print(number, year, screen);
        };
        return new TCAD_Movimentacao(data, session, printHistory, owner);
    });
    // The folders sent to a sector in one dispatch, and their receipt there.
    mainWindow.setScreen(Command::Remessa, [&](QWidget *owner) {
        // Dispatch screens get only the main database connection and a preview function, not the
        // whole registry module.
        return new TFRM_Remessa(data.connectionModule().MDatabasePrincipal, session, ReportPresenters::preview, owner);
    });
    mainWindow.setScreen(Command::Recebimento, [&](QWidget *owner) {
        return new TFRM_Recebimento(data.connectionModule().MDatabasePrincipal, session, ReportPresenters::preview,
                                    owner);
    });
    mainWindow.setPrintingScreen(Command::Relatorios, [&](QWidget *owner, TUDMRelatorio &reports) {
        return new TRelatorios(data, reports, session, owner);
    });
    mainWindow.setScreen(Command::Estatisticas, [&](QWidget *owner) {
        return new FiguresScreen(data.connectionModule().MDatabasePrincipal, session, ReportPresenters::preview,
                                 owner);
    });
    // The registry screens work on the whole registry module.
    mainWindow.setScreen(Command::Solicitante,
                         [&](QWidget *owner) { return new TCAD_Solicitantes(data, session, owner); });
    mainWindow.setScreen(Command::Setor, [&](QWidget *owner) { return new TCAD_Setores(data, session, owner); });
    mainWindow.setScreen(Command::Entidade,
                         [&](QWidget *owner) { return new TCad_EntidadeNovo(data, session, owner); });
    mainWindow.setScreen(Command::Consulta, [&](QWidget *owner) {
        TCON_Protocolos::Commands commands;
        // A protocol of the logged-in unit opens on the protocol screen, over
        // the consultation, with the report module it prints through.
        commands.openProtocol = [&](const QString &number, const QString &year, QWidget *screen) {
            const ReportModuleScope reports(data.connectionModule());
            TCAD_Protocolo protocolScreen(data, session,
                                          ProtocolPrintCommands::commands(data, reports.module(), session), screen);
            protocolScreen.showProtocol(number, year);
            protocolScreen.exec();
        };
        // The commands are moved into the consultation screen, which keeps them for as long as it
        // is open.
        return new TCON_Protocolos(session, std::move(commands), owner);
    });
    mainWindow.setScreen(Command::Backup,
                         [&](QWidget *owner) { return new TFrmBakcup(data, session, owner); });
    mainWindow.setScreen(Command::Impressao, [&](QWidget *owner) {
        // Print settings are read from and written to the file that belongs to this workstation.
        return new TFrmImpressao(data.connectionModule(), session, PrintSettings::workstationFile(), owner);
    });
    mainWindow.setScreen(Command::DadosSolicitante, [&](QWidget *owner) {
        return new RequesterDataScreen(data.connectionModule().MDatabasePrincipal, session,
                                       ReportPresenters::preview, owner);
    });
    mainWindow.setScreen(Command::Prazos, [&](QWidget *owner) {
        return new DueProtocolsScreen(data.connectionModule().MDatabasePrincipal, session, ReportPresenters::preview,
                                      owner);
    });
    mainWindow.setScreen(Command::Feriados, [&](QWidget *owner) {
        // Holidays are given both the main database and the module's query object.
        return new TCAD_Feriados(data.connectionModule().MDatabasePrincipal, data.connectionModule().SQLConsulta,
                                 session, owner);
    });
    // This lambda runs on the window's worker thread, so it opens its own connection to the unit
    // database by name instead of sharing the main one. It counts protocols that are overdue, and
    // those due within DueProtocolsScreen::WorkingDaysAhead working days, as of today.
    mainWindow.deadlineCounts = [](const QString &unitDatabase) {
        Connection unit;
        unit.setDatabaseName(unitDatabase);
        const DueCounts counts = DeadlineStore(unit).dueCounts(Clock::today(), DueProtocolsScreen::WorkingDaysAhead);
        unit.close();
        return TFrmPrincipal::DeadlineCounts{counts.overdue, counts.dueSoon};
    };
    // This lambda reads the backup log kept beside the unit's backup folder, taking only the lines
    // for this unit, and judges them against the current time. It captures nothing, so it can run
    // on the worker thread.
    mainWindow.backupWarning = [](const QString &unitBackupFolder, const QString &unitCode) {
        return BackupLog::warning(BackupLog::linesOf(BackupLog::pathBesideUnitFolder(unitBackupFolder), unitCode),
                                  Clock::now());
    };
    // The audit trail reads both the unit database and the access connection that main passes in.
    mainWindow.setScreen(Command::TrilhaAuditoria, [&](QWidget *owner) {
        return new AuditTrailScreen(data.connectionModule().MDatabasePrincipal, access, session,
                                    ReportPresenters::preview, owner);
    });
}

}  // namespace kalvero
