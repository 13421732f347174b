/*
 * Builds the main window: a ribbon of command buttons, a centre area with the unit's name, two
 * notice buttons and a picture, and a status bar. Each button calls runCommand, which opens the
 * modal screen from the factory registered for that command. A button is enabled only once a
 * factory exists and, for administrator commands, once the operator is an administrator. On the
 * first show, runStartup runs the login, opens the unit database and fills the status bar. After
 * startup and after each screen closes, the deadline and backup notices are worked out on a
 * one-thread pool and posted back to the window.
 */
#include "TFrmPrincipal.h"

#include "ShellArtwork.h"
#include "SupportCommand.h"
#include "UpdateCheck.h"
#include "access/TFrmSenha.h"
#include "access/Tdm2.h"
#include "backup/BackupPlace.h"
#include "data/Clock.h"
#include "data/ProgramPaths.h"
#include "data/firebird/FailureWords.h"
#include "data/modules/ReportModuleScope.h"
#include "data/modules/UnitOpening.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/session/ProgramIdentity.h"
#include "data/session/SessionState.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ProgramExit.h"
#include "ui/ProgramFonts.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace kalvero {

namespace {

// The caption and the standard style icon shown on a command's button.
struct CommandLook {
    QString caption;
    QStyle::StandardPixmap icon;
};

// A command missing from the switch gets an empty caption and a value-initialised icon.
CommandLook lookOf(TFrmPrincipal::Command c) {
    using C = TFrmPrincipal::Command;
    switch (c) {
    case C::Protocolo: return {QStringLiteral("Protocolo"), QStyle::SP_FileDialogDetailedView};
    case C::Movimentacao: return {QStringLiteral("Movimentação"), QStyle::SP_ArrowForward};
    case C::Remessa: return {QStringLiteral("Remessa"), QStyle::SP_MediaSeekForward};
    case C::Recebimento: return {QStringLiteral("Recebimento"), QStyle::SP_DialogApplyButton};
    case C::Solicitante: return {QStringLiteral("Solicitante"), QStyle::SP_DirHomeIcon};
    case C::Setor: return {QStringLiteral("Setor"), QStyle::SP_DirIcon};
    case C::Relatorios: return {QStringLiteral("Relatórios"), QStyle::SP_FileDialogContentsView};
    case C::Estatisticas: return {QStringLiteral("Estatísticas"), QStyle::SP_FileDialogContentsView};
    case C::Entidade: return {QStringLiteral("Entidade"), QStyle::SP_ComputerIcon};
    case C::SuporteNorvale: return {QStringLiteral("Suporte Norvale"), QStyle::SP_DialogHelpButton};
    case C::Backup: return {QStringLiteral("Backup"), QStyle::SP_DriveHDIcon};
    case C::Consulta: return {QStringLiteral("Consulta"), QStyle::SP_FileDialogInfoView};
    case C::Impressao: return {QStringLiteral("Impressão"), QStyle::SP_FileDialogListView};
    case C::DadosSolicitante: return {QStringLiteral("Dados do Solicitante"), QStyle::SP_FileDialogInfoView};
    case C::TrilhaAuditoria: return {QStringLiteral("Trilha de Auditoria"), QStyle::SP_FileDialogContentsView};
    case C::Prazos: return {QStringLiteral("Prazos"), QStyle::SP_MessageBoxWarning};
    case C::Feriados: return {QStringLiteral("Feriados"), QStyle::SP_FileDialogListView};
    }
    return {};
}

// The parent widget owns the button. For example, a caption 90 pixels wide gives a width of 104,
// and a caption 40 pixels wide gives the minimum of 78.
QToolButton *largeButton(const QString &caption, const QIcon &icon, QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Never narrower than its caption: a squeezed ribbon would cut
    // "Movimentação" to "Movi...ação".
    b->setMinimumSize(std::max(78, b->fontMetrics().horizontalAdvance(caption) + 14), 64);
    return b;
}

// The background of the centre area.
const QColor SkyBlue(166, 202, 240);

// Half of a difference, rounded down also when the window is narrower.
int floorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

// The window keeps access, registries and session by reference, so they must outlive it.
TFrmPrincipal::TFrmPrincipal(Tdm2 &access, TUDMCadastro &registries, SessionState &session, QWidget *parent)
    : QMainWindow(parent), m_access(access), m_registries(registries), m_session(session) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(ProgramIdentity::MainCaption);
    // The notices' reads run one at a time, in the order asked.
    m_countPool.setMaxThreadCount(1);
    // The window stays above other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The settings are copied when the check runs, not when this is assigned, so a later change to
    // updateCheckSettings still takes effect. The version it uses is set by runStartup before the
    // login shows, and the dialog parent is the login, as the active modal widget.
    loginUpdateCheck = [this] {
        UpdateCheck::Settings settings = updateCheckSettings;
        settings.programFolder = m_session.ProgramFolder;
        settings.programVersion = m_session.ProgramVersion;
        UpdateCheck(settings, QApplication::activeModalWidget()).run();
    };

    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(buildRibbon());

    // This area has no layout: placeCentreItems positions its children by hand, and the event
    // filter calls it again on every resize.
    m_centre = new QWidget(top);
    m_centre->setAutoFillBackground(true);
    QPalette palette = m_centre->palette();
    palette.setColor(QPalette::Window, SkyBlue);
    m_centre->setPalette(palette);
    m_centre->installEventFilter(this);
    // This placeholder is replaced by the unit's label after login.
    lblPrefeitura = new QLabel(QStringLiteral("Prefeitura"), m_centre);
    lblPrefeitura->setObjectName(QStringLiteral("lblPrefeitura"));
    lblPrefeitura->setFont(ProgramFonts::tahoma(19, true));
    lblPrefeitura->adjustSize();
    // What is late, under the unit's name: a click lists it.
    btnAvisoPrazos = noticeButton(QStringLiteral("btnAvisoPrazos"), 11, Command::Prazos);
    // What is wrong with the backups, for level 1: a click opens the backup screen.
    btnAvisoCopias = noticeButton(QStringLiteral("btnAvisoCopias"), 10, Command::Backup);
    imgKalvero = new QLabel(m_centre);
    imgKalvero->setObjectName(QStringLiteral("imgKalvero"));
    imgKalvero->setPixmap(ShellArtwork::mainPicture());
    imgKalvero->setFixedSize(480, 315);
    topLayout->addWidget(m_centre, 1);
    setCentralWidget(top);

    // Five fixed-width panels, 1220 pixels in total. Only the first, which shows the unit, is
    // left-aligned; the other four are centred.
    const int widths[5] = {500, 250, 200, 170, 100};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFont(ProgramFonts::tahoma(11));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i > 0)
            panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel);
        // runStartup fills these panels by their index, 0 to 4.
        StatusPanels[size_t(i)] = panel;
    }
    statusBar()->setSizeGripEnabled(true);

    // With the window context, F3 works from any widget inside this window.
    auto *consult = new QShortcut(QKeySequence(Qt::Key_F3), this);
    consult->setContext(Qt::WindowShortcut);
    connect(consult, &QShortcut::activated, this, [this] {
        // Not over another screen, and only once a unit is open.
        if (m_buttons.value(Command::Consulta)->isEnabled() && !QApplication::activeModalWidget())
            runCommand(Command::Consulta);
    });
}

// A count still running ends before the window and its modules go.
TFrmPrincipal::~TFrmPrincipal() { m_countPool.waitForDone(); }

// The caption above the tabs gets its text, with the version, in runStartup.
QWidget *TFrmPrincipal::buildRibbon() {
    auto *ribbon = new QWidget(this);
    auto *layout = new QVBoxLayout(ribbon);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->setSpacing(2);
    RibbonCaption = new QLabel(ribbon);
    RibbonCaption->setObjectName(QStringLiteral("RibbonCaption"));
    RibbonCaption->setAlignment(Qt::AlignCenter);
    RibbonCaption->setFont(ProgramFonts::tahoma(13, true));
    layout->addWidget(RibbonCaption);

    Ribbon = new QTabWidget(ribbon);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    Ribbon->setDocumentMode(true);
    using C = Command;
    // Between the two pages, every command that lookOf names gets exactly one button.
    // enableCommand and the F3 handler rely on this, because they use m_buttons.value without
    // checking the result.
    Ribbon->addTab(buildCommandPage({{QStringLiteral("Acesso Rápido"),
                                      {C::Protocolo, C::Movimentacao, C::Remessa, C::Recebimento, C::Solicitante,
                                       C::Setor, C::Relatorios, C::Estatisticas, C::Entidade}},
                                     // "Onde está meu protocolo?", also by F3 anywhere in the window.
                                     {QStringLiteral("Consulta de Protocolos"), {C::Consulta}},
                                     {QStringLiteral("Prazos"), {C::Prazos, C::Feriados}}}),
                   QStringLiteral("Principal"));
    Ribbon->addTab(buildCommandPage({{QStringLiteral("Manutenção"), {C::SuporteNorvale, C::Backup, C::Impressao}},
                                     {QStringLiteral("Segurança"), {C::TrilhaAuditoria}},
                                     {QStringLiteral("LGPD"), {C::DadosSolicitante}}}),
                   QStringLiteral("Manutenção do Sistema"));

    // The application menu, left of the tabs.
    btnMenuAplicacao = new QToolButton(Ribbon);
    btnMenuAplicacao->setObjectName(QStringLiteral("btnMenuAplicacao"));
    btnMenuAplicacao->setText(QStringLiteral("Kalvero"));
    btnMenuAplicacao->setPopupMode(QToolButton::InstantPopup);
    MenuAplicacao = new QMenu(btnMenuAplicacao);
    MenuAplicacao->setObjectName(QStringLiteral("MenuAplicacao"));
    // Sair goes through close(), so closeEvent still asks before the program ends.
    MenuAplicacao->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Sair"), this,
                             &QWidget::close);
    btnMenuAplicacao->setMenu(MenuAplicacao);
    Ribbon->setCornerWidget(btnMenuAplicacao, Qt::TopLeftCorner);
    layout->addWidget(Ribbon);
    return ribbon;
}

// Each group becomes a framed box, with its buttons in a row and its title underneath. A Sair
// group always comes last, and the stretch keeps all groups on the left. The page has no parent
// until addTab takes it.
QWidget *TFrmPrincipal::buildCommandPage(const QList<QPair<QString, QList<Command>>> &groups) {
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 2);
    auto addGroup = [&](const QString &title, const QList<QToolButton *> &buttons) {
        auto *group = new QFrame(page);
        group->setFrameShape(QFrame::StyledPanel);
        auto *box = new QVBoxLayout(group);
        box->setContentsMargins(4, 2, 4, 2);
        auto *line = new QHBoxLayout;
        for (QToolButton *b : buttons)
            line->addWidget(b);
        box->addLayout(line);
        auto *caption = new QLabel(title, group);
        caption->setAlignment(Qt::AlignCenter);
        box->addWidget(caption);
        row->addWidget(group);
    };
    for (const auto &[title, commands] : groups) {
        QList<QToolButton *> buttons;
        for (Command c : commands) {
            const CommandLook look = lookOf(c);
            QToolButton *b = largeButton(look.caption, style()->standardIcon(look.icon), page);
            connect(b, &QToolButton::clicked, this, [this, c] { runCommand(c); });
            // Support needs no screen; the others wait for theirs.
            b->setEnabled(c == Command::SuporteNorvale);
            m_buttons.insert(c, b);
            buttons << b;
        }
        addGroup(title, buttons);
    }
    QToolButton *exit = largeButton(QStringLiteral("Sair"), style()->standardIcon(QStyle::SP_DialogCloseButton), page);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    addGroup(QStringLiteral("Sair"), {exit});
    row->addStretch(1);
    return page;
}

// Wraps a one-argument factory in the two-argument form that runCommand calls, ignoring the report
// module. Taking the command out of m_printing means no report module is opened for it. A null
// factory unregisters the command and disables its button, and calling this again replaces the
// earlier factory.
void TFrmPrincipal::setScreen(Command command, ScreenFactory factory) {
    m_printing.remove(command);
    if (factory)
        m_screens.insert(command, [factory = std::move(factory)](QWidget *owner, TUDMRelatorio *) {
            return factory(owner);
        });
    else
        m_screens.remove(command);
    enableCommand(command);
}

// Marks the command as printing, so runCommand always opens a report module and passes a non-null
// pointer, which the wrapper dereferences.
void TFrmPrincipal::setPrintingScreen(Command command, PrintingScreenFactory factory) {
    m_printing.insert(command);
    if (factory)
        m_screens.insert(command, [factory = std::move(factory)](QWidget *owner, TUDMRelatorio *reports) {
            return factory(owner, *reports);
        });
    else
        m_screens.remove(command);
    enableCommand(command);
}

// The button is enabled only when there is a factory and the operator is allowed. runStartup calls
// this again for administrator commands once the login has set the operator. Only administrator
// commands get a tooltip.
void TFrmPrincipal::enableCommand(Command command) {
    QToolButton *button = m_buttons.value(command);
    const bool allowed = !administratorOnly(command) || m_session.operatorIsAdministrator();
    button->setEnabled(m_screens.contains(command) && allowed);
    if (administratorOnly(command))
        button->setToolTip(allowed ? QString() : QStringLiteral("Somente para operadores de nível Administrador."));
}

// The administrator check is repeated here because F3 and the notice buttons also reach this
// method, not just the enabled ribbon button.
void TFrmPrincipal::runCommand(Command command) {
    if (command == Command::SuporteNorvale) {
        SupportCommand(ProgramPaths::supportProgram(), this).run();
        return;
    }
    const auto factory = m_screens.value(command);
    if (!factory || (administratorOnly(command) && !m_session.operatorIsAdministrator()))
        return;
    ErrorBox::guard(this, [&] {
        // A screen that prints has the report module while it is open; the
        // module outlives the screen.
        std::optional<ReportModuleScope> reports;
        if (m_printing.contains(command))
            reports.emplace(m_registries.connectionModule());
        // The screen is declared after the report scope, so it is destroyed first. The report
        // module therefore outlives the screen.
        std::unique_ptr<QDialog> screen(factory(this, reports ? &reports->module() : nullptr));
        screen->exec();
    });
    // A screen may have entered, archived or moved protocols, or made a backup.
    if (m_startupDone) {
        showDeadlineNotice();
        showBackupNotice();
    }
}

// The button stays hidden until a notice gives it text. It sits in the centre area and is
// positioned by placeCentreItems. A click goes through runCommand and its checks.
QToolButton *TFrmPrincipal::noticeButton(const QString &objectName, int pointSize, Command command) {
    auto *button = new QToolButton(m_centre);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFont(ProgramFonts::tahoma(pointSize, true));
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, command] { runCommand(command); });
    return button;
}

// The notice is hidden when no warning function is installed or when the operator is not an
// administrator.
void TFrmPrincipal::showBackupNotice() {
    if (!backupWarning || !m_session.operatorIsAdministrator()) {
        btnAvisoCopias->hide();
        return;
    }
    const QString folder = BackupPlace::folder(m_session.ProgramFolder, m_session.ServerAddress, m_session.UnitCode);
    const QPointer<TFrmPrincipal> window(this);
    // The folder and the unit code are copied, so the worker never touches the session. A function
    // that throws leaves warning empty, and that hides the notice.
    m_countPool.start([window, warn = backupWarning, folder, unit = m_session.UnitCode] {
        std::optional<QString> warning;
        try {
            warning = warn(folder, unit);
        } catch (const std::exception &) {
            // Read again after the next screen.
        }
        // With the window as the context, the result is handled on the GUI thread. The QPointer
        // check drops it if the window is gone.
        QMetaObject::invokeMethod(
            window,
            [window, warning] {
                if (!window)
                    return;
                if (!warning) {
                    window->btnAvisoCopias->hide();
                    return;
                }
                window->btnAvisoCopias->setText(*warning);
                QPalette palette = window->btnAvisoCopias->palette();
                palette.setColor(QPalette::ButtonText, QColor(0xB0, 0x00, 0x20));
                window->btnAvisoCopias->setPalette(palette);
                window->btnAvisoCopias->adjustSize();
                window->btnAvisoCopias->show();
                window->placeCentreItems();
            },
            Qt::QueuedConnection);
    });
}

// At most one count runs at a time. A request made during a count only sets m_countAgain, and
// showDeadlineCounts then starts a fresh count instead of showing the old result. For example, if
// a screen closes while count A is running, A's result is dropped and count B starts.
void TFrmPrincipal::showDeadlineNotice() {
    if (!deadlineCounts)
        return;
    if (m_counting) {
        m_countAgain = true;  // counted once more when this one is done
        return;
    }
    m_counting = true;
    // The database name is read here, on the GUI thread. The worker uses only this copied name.
    const QString unitDatabase = m_registries.connectionModule().MDatabasePrincipal.databaseName();
    const QPointer<TFrmPrincipal> window(this);
    m_countPool.start([window, count = deadlineCounts, unitDatabase] {
        std::optional<DeadlineCounts> counts;
        try {
            counts = count(unitDatabase);
        } catch (const std::exception &) {
            // No notice this time; counted again after the next screen.
        }
        QMetaObject::invokeMethod(
            window, [window, counts] {
                if (window)
                    window->showDeadlineCounts(counts);
            },
            Qt::QueuedConnection);
    });
}

// A failed count hides the notice. For example, 1 overdue and 4 due soon reads "1 protocolo em
// atraso · 4 protocolos a vencer…" in red, while 0 and 0 gives the all-clear text.
void TFrmPrincipal::showDeadlineCounts(const std::optional<DeadlineCounts> &result) {
    m_counting = false;
    if (m_countAgain) {
        m_countAgain = false;
        showDeadlineNotice();
        return;
    }
    if (!result) {
        btnAvisoPrazos->hide();
        return;
    }
    const DeadlineCounts counts = *result;
    const auto protocols = [](int n) {
        return n == 1 ? QStringLiteral("1 protocolo") : QStringLiteral("%1 protocolos").arg(n);
    };
    QString text;
    if (counts.overdue == 0 && counts.dueSoon == 0)
        text = QStringLiteral("Nenhum protocolo em atraso.");
    else
        text = protocols(counts.overdue) + QStringLiteral(" em atraso · ") + protocols(counts.dueSoon) +
               QStringLiteral(" a vencer nos próximos 3 dias úteis");
    btnAvisoPrazos->setText(text);
    QPalette palette = btnAvisoPrazos->palette();
    // Red when anything is overdue, dark blue otherwise.
    palette.setColor(QPalette::ButtonText, counts.overdue > 0 ? QColor(0xB0, 0x00, 0x20) : QColor(0x20, 0x40, 0x60));
    btnAvisoPrazos->setPalette(palette);
    btnAvisoPrazos->adjustSize();
    btnAvisoPrazos->show();
    placeCentreItems();
}

// The items are re-placed on every show, but startup runs only on the first show. The zero-time
// timer lets the window paint before the login opens over it.
void TFrmPrincipal::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    placeCentreItems();
    if (m_startupStarted)
        return;
    m_startupStarted = true;
    // Once the window is on the screen, from the event loop.
    QTimer::singleShot(0, this, [this] { runStartup(); });
}

// Returns false when the login is declined or startup fails. The version is set before the login
// so that the update check can read it.
bool TFrmPrincipal::runStartup() {
    m_session.ProgramVersion = ProgramIdentity::Version;
    m_session.RightsNotice = ProgramIdentity::rightsNotice(Clock::today().year());
    RibbonCaption->setText(ProgramIdentity::MainCaption + QStringLiteral(" (V") + m_session.ProgramVersion +
                           QLatin1Char(')'));
    try {
        {
            // The login dialog is scoped to this block, so it is gone before the unit database
            // opens.
            TFrmSenha login(m_access, m_registries.connectionModule(), m_session, this);
            login.updateCheck = loginUpdateCheck;
            m_access.MDatabaseSenha.close();
            login.exec();
            if (!(login.LoginAccepted && login.UnitChosen))
                return false;  // the login has asked the program to end
        }
        // The administrator commands are re-enabled now that the login has set the operator's
        // level.
        for (auto c = m_buttons.keyBegin(); c != m_buttons.keyEnd(); ++c)
            if (administratorOnly(*c))
                enableCommand(*c);
        lblPrefeitura->setText(m_session.UnitLabel);
        lblPrefeitura->adjustSize();
        placeCentreItems();
        // A failure while opening the unit database lands in the catch below, which ends the
        // program.
        OpenUnitDatabase(m_registries, m_session);
        StatusPanels[0]->setText(m_session.UnitLabel);
        StatusPanels[1]->setText(ProgramIdentity::SupportTelephones);
        StatusPanels[2]->setText(ProgramIdentity::EMail);
        StatusPanels[3]->setText(ProgramIdentity::webHost());
        StatusPanels[4]->setText(QStringLiteral("Kalvero - V ") + m_session.ProgramVersion);
        Ribbon->setCurrentIndex(0);
    } catch (const std::exception &failure) {
        // The program cannot go on; the operator is told why before it ends.
        const FailureWords words = FailureWords::of(failure);
        MessageService::inform(this, QStringLiteral("Kalvero"), words.text, MessageService::Icon::Error,
                               words.details);
        // Requesting the exit makes closeEvent skip its confirmation.
        ProgramExit::request();
        return false;
    }
    // Set only after a successful start, so runCommand refreshes the notices only once the unit
    // database is open.
    m_startupDone = true;
    // Counted once the window and the unit are on the screen.
    QTimer::singleShot(0, this, [this] {
        showDeadlineNotice();
        showBackupNotice();
    });
    return true;
}

// Items are centred horizontally with floorHalf. For example, a width of 1000 and a label of 300
// put the label at x = 350, and an image of 480 in a width of 400 gives x = -40. The backup notice
// is placed from the deadline button's size hint, so its position holds even while that button is
// hidden. The image sits 30 pixels below the vertical centre.
void TFrmPrincipal::placeCentreItems() {
    const int w = m_centre->width();
    const int h = m_centre->height();
    lblPrefeitura->move(floorHalf(w - lblPrefeitura->width()), 16);
    btnAvisoPrazos->move(floorHalf(w - btnAvisoPrazos->width()), 16 + lblPrefeitura->height() + 6);
    btnAvisoCopias->move(floorHalf(w - btnAvisoCopias->width()),
                         16 + lblPrefeitura->height() + 6 + btnAvisoPrazos->sizeHint().height() + 2);
    imgKalvero->move(floorHalf(w - imgKalvero->width()), floorHalf(h - imgKalvero->height()) + 30);
}

// The event is passed on, so the filter never consumes it.
bool TFrmPrincipal::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_centre && event->type() == QEvent::Resize)
        placeCentreItems();
    return QMainWindow::eventFilter(watched, event);
}

// Every other close asks for confirmation first, and requests the program's exit only when the
// operator agrees.
void TFrmPrincipal::closeEvent(QCloseEvent *event) {
    // Ending already (the login, a failed start): no question.
    if (ProgramExit::requested()) {
        event->accept();
        return;
    }
    if (MessageService::confirm(this, QStringLiteral("Kalvero"), QStringLiteral("Deseja sair do sistema?"))) {
        event->accept();
        ProgramExit::request();
    } else {
        event->ignore();
    }
}

// Connected in main to the request from a second instance. A minimised window comes back
// maximised.
void TFrmPrincipal::bringToFront() {
    if (isMinimized())
        showMaximized();
    show();
    raise();
    activateWindow();
}

}  // namespace kalvero
