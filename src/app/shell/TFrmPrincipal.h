#pragma once

#include "UpdateCheck.h"

#include <QMainWindow>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <array>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kalvero {

class Tdm2;
class TUDMCadastro;
class TUDMRelatorio;
struct SessionState;

// The main window: runs the login when first shown, brings the unit's schema
// up to date, loads the entity's wording for the reports, and offers the
// commands, each opening one screen modally.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    enum class Command {
        Protocolo,
        Movimentacao,
        Remessa,
        Recebimento,
        Solicitante,
        Setor,
        Relatorios,
        Estatisticas,
        Entidade,
        SuporteNorvale,
        Backup,
        Consulta,
        Impressao,
        DadosSolicitante,
        TrilhaAuditoria,
        Prazos,
        Feriados
    };
    // Makes the screen of a command; the main window shows it modally and
    // destroys it. A command without its screen stays disabled.
    using ScreenFactory = std::function<QDialog *(QWidget *owner)>;
    // The screen of a command that prints: the main window makes the report
    // module when the command starts, gives it to the screen and lets it go
    // when the screen is closed.
    using PrintingScreenFactory = std::function<QDialog *(QWidget *owner, TUDMRelatorio &reports)>;

    // The login works on the access module; the unit chosen there is opened
    // on the registry module's connection.
    TFrmPrincipal(Tdm2 &access, TUDMCadastro &registries, SessionState &session, QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    void setScreen(Command command, ScreenFactory factory);
    void setPrintingScreen(Command command, PrintingScreenFactory factory);
    QToolButton *commandButton(Command command) const { return m_buttons.value(command); }
    // Commands that only an operator of level 1 ("Administrador") may run:
    // their buttons are enabled after the login of one.
    static bool administratorOnly(Command command) {
        return command == Command::DadosSolicitante || command == Command::TrilhaAuditoria ||
               command == Command::Feriados;
    }

    // Run when the login window shows; the standard update check by default,
    // which asks the site of these settings (the maker's unless changed) and
    // takes the program folder and version from the session.
    std::function<void()> loginUpdateCheck;
    UpdateCheck::Settings updateCheckSettings = UpdateCheck::standardSettings();

    // The unit's active protocols overdue and due in the next working days,
    // counted once the window shows and again after each screen closes; the
    // notice under the unit's name opens "Prazos". Unset: no notice.
    // The count runs off the window's thread, on a connection of its own to
    // the unit database named, so that a large register never holds the
    // window; the notice changes when it is done.
    struct DeadlineCounts {
        int overdue = 0;
        int dueSoon = 0;
    };
    std::function<DeadlineCounts(const QString &unitDatabase)> deadlineCounts;
    void showDeadlineNotice();

    // For an operator of level 1: what is wrong with the unit's backups (none
    // verified within a day, or the last one failed), read off the backup log
    // beside the unit's Backup folder; nothing when all is well. Read off the
    // window's thread with the deadlines, since the folder may be a server's.
    // The notice opens the backup screen. Unset: no notice.
    std::function<std::optional<QString>(const QString &unitBackupFolder, const QString &unitCode)> backupWarning;
    void showBackupNotice();

    // The start-up sequence of the first showing; false when the program ends.
    bool runStartup();
    bool startupDone() const { return m_startupDone; }

    // Brought to the front when the program is started a second time.
    void bringToFront();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRibbon();
    QWidget *buildCommandPage(const QList<QPair<QString, QList<Command>>> &groups);
    void runCommand(Command command);
    // A notice under the unit's name, hidden until there is something to say;
    // a click runs the command that deals with it.
    QToolButton *noticeButton(const QString &objectName, int pointSize, Command command);
    void placeCentreItems();
    void enableCommand(Command command);

    QLabel *RibbonCaption;
    QTabWidget *Ribbon;
    QToolButton *btnMenuAplicacao;
    QMenu *MenuAplicacao;
    QLabel *lblPrefeitura;
    QLabel *imgKalvero;
    QToolButton *btnAvisoPrazos;
    QToolButton *btnAvisoCopias;
    // StatusPanel0 to StatusPanel4.
    std::array<QLabel *, 5> StatusPanels{};

    Tdm2 &m_access;
    TUDMCadastro &m_registries;
    SessionState &m_session;
    QWidget *m_centre = nullptr;
    QHash<Command, QToolButton *> m_buttons;
    // Each command's screen; the module is given to the printing ones only.
    QHash<Command, std::function<QDialog *(QWidget *owner, TUDMRelatorio *reports)>> m_screens;
    QSet<Command> m_printing;
    QThreadPool m_countPool;  // the deadlines' count, one at a time
    bool m_counting = false;
    bool m_countAgain = false;
    void showDeadlineCounts(const std::optional<DeadlineCounts> &counts);
    bool m_startupStarted = false;
    bool m_startupDone = false;
};

}  // namespace kalvero
