/*
 * Drives the program's main window end to end on a shell fixture that supplies the access and unit
 * databases, the session and a recorder of the message boxes shown. Every test has to act on modal
 * windows. It does this by scheduling the action first, with a polling timer for the login or a
 * zero-delay single shot for a screen, and then making the call that blocks in that window's modal
 * loop. Afterwards it checks what the action recorded. The tests cover startup repair and failure,
 * the login update check, the commands and the screens they open, access levels, the deadline and
 * backup notices, and the confirmation on closing.
 */
#include "LoginWidgets.h"
#include "ShellFixture.h"
#include "UpdateServer.h"
#include "WindowDriving.h"

#include "access/TFrmSenha.h"
#include "access/Tdm2.h"
#include "backup/BackupPlace.h"
#include "data/Clock.h"
#include "data/ProgramPaths.h"
#include "app/shell/ScreenCatalog.h"
#include "app/shell/TFrmPrincipal.h"
#include "data/firebird/Connection.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/session/ProgramIdentity.h"
#include "data/session/SessionState.h"
#include "movements/TCAD_Movimentacao.h"
#include "protocols/TCAD_Protocolo.h"
#include "registries/TCAD_Setores.h"
#include "reports/screen/TRelatorios.h"
#include "registries/TCAD_Solicitantes.h"
#include "registries/TCad_EntidadeNovo.h"
#include "backup/TFrmBakcup.h"
#include "consultation/TCON_Protocolos.h"
#include "ui/ProgramExit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using Command = TFrmPrincipal::Command;
using Answer = MessageService::Answer;

class MainWindowTest : public QObject {
    Q_OBJECT

    // Acts on the login window as soon as it shows (and ready() holds).
    static QPointer<QTimer> whenLoginShows(std::function<void(TFrmSenha *)> act, std::function<bool()> ready = nullptr) {
        // Polls every 10 ms because the login is modal and appears while startUp is still running.
        // deleteLater runs before act, so the action happens once even if act spins an event loop.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [=] {
            // Only the login window counts; another modal widget, or a ready() that is still
            // false, waits for the next tick.
            auto *login = qobject_cast<TFrmSenha *>(QApplication::activeModalWidget());
            if (!login || (ready && !ready()))
                return;
            poll->deleteLater();
            act(login);
        });
        poll->start();
        // The returned QPointer becomes null once the timer deletes itself, so a caller can safely
        // delete a timer that never fired.
        return poll;
    }

    // Logs in as the operator at the desk would.
    static void logInWhenAsked(const QString &user, const QString &password, std::function<bool()> ready = nullptr) {
        // Fills in the user and password, logs in, then takes the first unit in the list and
        // confirms it, in that order.
        whenLoginShows(
            [=](TFrmSenha *login) {
                const test::LoginWidgets ui(login);
                ui.edtUsuario->setText(user);
                ui.edtSenha->setText(password);
                login->login();
                ui.cbUnidade->setCurrentIndex(0);
                login->unitPicked();
                login->defineUnit();
            },
            ready);
    }

    // Opens its own connection for each call and closes it, so the read sees what the program has
    // committed without using the program's connections. An empty result gives an invalid
    // QVariant.
    static QVariant scalar(const QString &databaseName, const QString &sql) {
        Connection c;
        c.setDatabaseName(databaseName);
        RecordSet q(QStringLiteral("probe"));
        q.setConnection(&c);
        q.setCommandText(sql);
        q.open();
        const QVariant v = q.isEmpty() ? QVariant() : q.field(0).value();
        q.close();
        c.close();
        return v;
    }

    // Starts the program's window; its login runs no update check unless
    // the check is pointed at a site of the test's own.
    static bool startUp(TFrmPrincipal &window, const test::UpdateServer *site = nullptr,
                        QList<QUrl> *opened = nullptr) {
        // With a test site, the check is pointed at it and any URL the program would open is
        // collected instead. Without a site, the check is removed so no network request is made.
        if (site) {
            window.updateCheckSettings.webSite = site->site();
            window.updateCheckSettings.updateFile = site->updateFile();
            window.updateCheckSettings.openWebSite = [opened](const QUrl &url) { *opened << url; };
        } else {
            window.loginUpdateCheck = nullptr;
        }
        window.show();
        // Waits up to 20 seconds for either a finished startup or a requested exit; it returns
        // false only when neither happens.
        return QTest::qWaitFor([&] { return window.startupDone() || ProgramExit::requested(); }, 20000);
    }

private slots:
    void startupRepairsTheSchemaAndReadsTheEntity() {
        test::ShellFixture f;
        const QString unitDb = f.unitDatabaseName();
        // The entity row is given a sequence value of 1, so after the column is dropped and
        // recreated, 0 shows that the repair made a new column.
        f.execute(unitDb, QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, CIDADE, ESTADO, CONFIG_SEQ_IMP) "
                                         "values ('00000000000191', 'A', 'B', 'TERESINA', 'PIAUÍ', 1)"));
        // A database of an older release: no label scratch table, no sequence column.
        if (scalar(unitDb, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBREL_AUX'"))
                .toInt())
            f.execute(unitDb, QStringLiteral("drop table TBREL_AUX"));
        f.execute(unitDb, QStringLiteral("alter table TBENTIDADE drop CONFIG_SEQ_IMP"));

        TFrmPrincipal window(*f.access, *f.registries, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));
        QVERIFY(window.startupDone());
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messageTexts().join('|')));
        QVERIFY(!ProgramExit::requested());

        // Startup recreated the scratch table empty and the sequence column with 0.
        QCOMPARE(scalar(unitDb, QStringLiteral("select count(*) from TBREL_AUX")).toInt(), 0);
        QCOMPARE(scalar(unitDb, QStringLiteral("select CONFIG_SEQ_IMP from TBENTIDADE")).toInt(), 0);
        // No report module is left behind once startup is done.
        QVERIFY(!TUDMRelatorio::exists());
        QCOMPARE(f.session.ProgramVersion, QStringLiteral("1.02.000"));
        QVERIFY(f.session.RightsNotice.contains(QString::number(QDate::currentDate().year())));
        QCOMPARE(f.session.EntityCity, QStringLiteral("TERESINA"));
        QCOMPARE(f.session.StateText, QStringLiteral("ESTADO DO PIAUÍ"));
        QCOMPARE(f.session.LabelSequence, 0);
        QVERIFY(f.unit->MDatabasePrincipal.isConnected());

        // The status bar panels are named StatusPanel0 to StatusPanel4, and their widths are
        // checked against the list below in that order.
        const auto panel = [&](int i) { return test::named<QLabel>(&window, QStringLiteral("StatusPanel%1").arg(i)); };
        auto *prefeitura = test::named<QLabel>(&window, QStringLiteral("lblPrefeitura"));
        auto *picture = test::named<QLabel>(&window, QStringLiteral("imgKalvero"));
        auto *ribbon = test::named<QTabWidget>(&window, QStringLiteral("Ribbon"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kalvero - Sistema de Gerenciamento Eletrônico de Protocolos"));
        QCOMPARE(test::named<QLabel>(&window, QStringLiteral("RibbonCaption"))->text(),
                 QStringLiteral("Kalvero - Sistema de Gerenciamento Eletrônico de Protocolos (V1.02.000)"));
        QCOMPARE(prefeitura->text(), f.session.UnitLabel);
        QCOMPARE(ribbon->currentIndex(), 0);
        QCOMPARE(ribbon->tabText(0), QStringLiteral("Principal"));
        QCOMPARE(ribbon->tabText(1), QStringLiteral("Manutenção do Sistema"));
        QCOMPARE(panel(0)->text(), QStringLiteral("01-PREFEITURA MUNICIPAL DE EXEMPLO"));
        QCOMPARE(panel(4)->text(), QStringLiteral("Kalvero - V 1.02.000"));
        const int widths[] = {500, 250, 200, 170, 100};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(panel(i)->width(), widths[i]);

        // The resize rule keeps the title and the picture centred.
        window.resize(1000, 700);
        const QWidget *centre = prefeitura->parentWidget();
        // Retried because the resize is handled on a later event; a centre 980 wide, for example,
        // gives x = (980 - 480) / 2 = 250.
        QTRY_COMPARE(picture->x(), (centre->width() - 480) / 2);
        QCOMPARE(prefeitura->x(), (centre->width() - prefeitura->width()) / 2);
        QCOMPARE(picture->y(), (centre->height() - 315) / 2 + 30);

        // A second start finds everything in place and repairs nothing.
        const QString sentinel = QStringLiteral("select 1 from RDB$DATABASE");
        // SQLExec is given a harmless command; if the second start ran any repair through it, the
        // command text would no longer match.
        f.unit->SQLExec.close();
        f.unit->SQLExec.setCommandText(sentinel);
        TFrmPrincipal second(*f.access, *f.registries, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(second));
        QVERIFY(second.startupDone());
        QCOMPARE(f.unit->SQLExec.commandText(), sentinel);
    }

    void aFailingStartupSaysWhyAndEnds() {
        test::ShellFixture f;
        // A unit database the program cannot work with.
        f.execute(f.unitDatabaseName(), QStringLiteral("drop table TBENTIDADE"));
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));
        QVERIFY(!window.startupDone());
        QVERIFY(ProgramExit::requested());
        // Exactly one error box is shown, and the exit is requested instead of the window going
        // on.
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().first().caption, QStringLiteral("Kalvero"));
        QCOMPARE(f.messages().first().icon, MessageService::Icon::Error);
        // Said in the desk's words; the database's own text, for the support line, under the details.
        QCOMPARE(f.messages().first().text, QStringLiteral("O banco de dados recusou a operação."));
        QVERIFY2(f.messages().first().details.contains(QStringLiteral("TBENTIDADE")), qPrintable(f.messages().first().details));
    }

    void aFailedLoginEndsWithoutTouchingTheUnit() {
        test::ShellFixture f;
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        // Closes the login instead of logging in.
        whenLoginShows([](TFrmSenha *login) { test::LoginWidgets(login).btnFechar->click(); });
        QVERIFY(startUp(window));
        QVERIFY(!window.startupDone());
        // A failed login never connects the unit database and shows no message.
        QVERIFY(!f.unit->MDatabasePrincipal.isConnected());
        QVERIFY(f.messages().isEmpty());
    }

    // The update check as the login runs it: an update accepted there ends
    // the program before anybody logs in.
    void anUpdateAcceptedAtTheLoginEndsTheProgram() {
        test::ShellFixture f;
        test::UpdateServer site;
        // The site reports a version the program is to treat as newer.
        site.body = "1.03.000\r\n";
        // The one question the check asks is answered Yes.
        f.answer({Answer::Yes});
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        QList<QUrl> opened;
        // A login window still open once the end is asked for would wait for
        // an operator: it is closed here and the test fails.
        bool loginOutlivedTheAnswer = false;
        // Fires only once the exit is requested and a login window is still modal; that state is
        // flagged and the login closed so the test cannot hang.
        const QPointer<QTimer> watch = whenLoginShows(
            [&](TFrmSenha *login) {
                loginOutlivedTheAnswer = true;
                test::LoginWidgets(login).btnFechar->click();
            },
            [] { return ProgramExit::requested(); });
        QVERIFY(startUp(window, &site, &opened));
        QVERIFY(ProgramExit::requested());
        QVERIFY(!window.startupDone());
        // Waits until no modal window is left before the watch is removed.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Deleting the QPointer does nothing if the watch has already deleted itself.
        delete watch;
        QVERIFY(!loginOutlivedTheAnswer);
        // Accepting the update opens the site exactly once.
        QCOMPARE(opened, QList<QUrl>{site.site()});
        QCOMPARE(f.messageTexts().size(), 1);
        QVERIFY(f.messageTexts().first().startsWith(QStringLiteral("Atualize a versão do Kalvero acessando 127.0.0.1")));
        QVERIFY(f.messageTexts().first().contains(QStringLiteral("Versão Disponível: 1.03.000")));
        // The program ends with no operator set, the unit database unconnected and no update file
        // left in the folder.
        QVERIFY(f.session.OperatorCode.isEmpty());
        QVERIFY(!f.unit->MDatabasePrincipal.isConnected());
        QVERIFY(!QFile::exists(ProgramPaths::updateFile(f.folder())));
    }

    // A site that takes the connection and never answers holds the login no
    // longer than the check's bound, and says nothing.
    void aSiteThatNeverAnswersLeavesTheLoginUsable() {
        test::ShellFixture f;
        test::UpdateServer site;
        // The site accepts the connection and never answers.
        site.silent = true;
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        QList<QUrl> opened;
        // The operator logs in once the check has given up on the site.
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"), [&] { return site.abandoned > 0; });
        QVERIFY(startUp(window, &site, &opened));
        QVERIFY(window.startupDone());
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messageTexts().join('|')));
        QVERIFY(!ProgramExit::requested());
        QVERIFY(opened.isEmpty());
        // The check made exactly one request, for the update file's path.
        QCOMPARE(site.requests.size(), 1);
        QVERIFY(site.requests.first().startsWith("GET /atualizacoes/kalvero.txt "));
        QCOMPARE(f.session.OperatorCode, QStringLiteral("ADM1"));
        QVERIFY(!QFile::exists(ProgramPaths::updateFile(f.folder())));
    }

    void commandsOpenTheirScreensModally() {
        test::ShellFixture f;
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));

        // Only the commands whose screens exist are offered.
        for (Command c : {Command::Protocolo, Command::Movimentacao, Command::Solicitante, Command::Setor,
                          Command::Relatorios, Command::Entidade, Command::Backup, Command::Consulta})
            QVERIFY(!window.commandButton(c)->isEnabled());
        // The support command needs no screen set for it and is enabled anyway.
        QVERIFY(window.commandButton(Command::SuporteNorvale)->isEnabled());

        // What a fake screen observed while it was shown.
        struct Seen {
            bool modal = false;
            bool reportModule = false;
        };
        // A QPointer, so it is null once the dialog is destroyed; used to check that the window
        // deletes each screen when it returns.
        QPointer<QDialog> last;
        // Builds a screen factory. Its dialog, on the first event-loop turn after it opens,
        // records whether it is the active modal widget and whether a report module exists, then
        // accepts. The single shot uses the dialog as its context, so it is dropped with it.
        auto screen = [&](Seen &seen) {
            return [&](QWidget *owner) {
                auto *d = new QDialog(owner);
                last = d;
                QTimer::singleShot(0, d, [&, d] {
                    seen.modal = QApplication::activeModalWidget() == d;
                    seen.reportModule = TUDMRelatorio::exists();
                    d->accept();
                });
                return d;
            };
        };
        Seen protocol, sector;
        // A printing screen is made with the report module of its command.
        window.setPrintingScreen(Command::Protocolo, [&, open = screen(protocol)](QWidget *owner, TUDMRelatorio &) {
            return open(owner);
        });
        window.setScreen(Command::Setor, screen(sector));
        QVERIFY(window.commandButton(Command::Protocolo)->isEnabled());

        window.commandButton(Command::Protocolo)->click();
        // The protocol screen is modal and has a module during its life, and the module is gone
        // once it returns.
        QVERIFY(protocol.modal && protocol.reportModule);
        QVERIFY(!last);  // destroyed on return
        QVERIFY(!TUDMRelatorio::exists());
        window.commandButton(Command::Setor)->click();
        // A plain screen is also modal but gets no report module.
        QVERIFY(sector.modal && !sector.reportModule);
        QVERIFY(!last);

        // A screen that fails is reported and the window goes on.
        window.setScreen(Command::Entidade, [](QWidget *) -> QDialog * { throw std::runtime_error("tela com defeito"); });
        window.commandButton(Command::Entidade)->click();
        QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("tela com defeito")});
        QVERIFY(window.isVisible());
    }

    void registryScreensOpenFromTheirCommands() {
        test::ShellFixture f;
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        // Installs the program's real screens, which enables their commands.
        installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));
        QVERIFY(window.commandButton(Command::Solicitante)->isEnabled());
        QVERIFY(window.commandButton(Command::Setor)->isEnabled());
        QVERIFY(window.commandButton(Command::Entidade)->isEnabled());

        QString title;
        bool listed = false;
        // The pointer carries only a type. The single shot is set up before the click, because the
        // click blocks in the screen's modal loop. It records the title and whether DBGrid1 lists
        // any rows, then leaves by btnSair.
        auto leaveWhenShown = [&](auto *typed) {
            QTimer::singleShot(0, &window, [&, typed] {
                using Screen = std::remove_pointer_t<decltype(typed)>;
                auto *screen = qobject_cast<Screen *>(QApplication::activeModalWidget());
                QVERIFY(screen);
                title = screen->windowTitle();
                listed = test::named<QAbstractItemView>(screen, QStringLiteral("DBGrid1"))->model()->rowCount() > 0;
                test::named<QPushButton>(screen, QStringLiteral("btnSair"))->click();
            });
        };
        leaveWhenShown(static_cast<TCAD_Solicitantes *>(nullptr));
        window.commandButton(Command::Solicitante)->click();
        QCOMPARE(title, QStringLiteral("Cadastro dos Solicitantes"));
        // Leaving the screen closes the dataset it opened.
        QVERIFY(!f.registries->cdsTBSolicitante.isActive());

        // The protocol register opens on the list and closes its lists.
        QVERIFY(window.commandButton(Command::Protocolo)->isEnabled());
        leaveWhenShown(static_cast<TCAD_Protocolo *>(nullptr));
        window.commandButton(Command::Protocolo)->click();
        QCOMPARE(title, QStringLiteral("Cadastro de Protocolos"));
        QVERIFY(!f.registries->cdsTBProtocolo.isActive());
        QVERIFY(!f.registries->cdsTBSolicitante.isActive());

        // The movement register too, without the report module (its print makes its own).
        QVERIFY(window.commandButton(Command::Movimentacao)->isEnabled());
        leaveWhenShown(static_cast<TCAD_Movimentacao *>(nullptr));
        window.commandButton(Command::Movimentacao)->click();
        QCOMPARE(title, QStringLiteral("Cadastro da Movimentação dos Protocolos"));
        QVERIFY(!f.registries->cdsTBProtocolo.isActive());
        QVERIFY(!f.registries->cdsTBMovimentacao.isActive());

        // One sector is inserted so that the sector list has a row to show.
        f.execute(f.unitDatabaseName(), QStringLiteral("insert into TBSETOR (IDSETOR, NOME) values (1, 'PROTOCOLO GERAL')"));
        leaveWhenShown(static_cast<TCAD_Setores *>(nullptr));
        window.commandButton(Command::Setor)->click();
        QCOMPARE(title, QStringLiteral("Cadastro de Setores"));
        QVERIFY(listed);
        QVERIFY(!f.registries->cdsTBSetor.isActive());

        // The entity screen opens on the entity's row.
        f.execute(f.unitDatabaseName(), QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, CIDADE) "
                                                       "values ('00000000000191', 'JOSE', 'ANA', 'PATOS')"));
        QString city;
        QTimer::singleShot(0, &window, [&] {
            auto *screen = qobject_cast<TCad_EntidadeNovo *>(QApplication::activeModalWidget());
            QVERIFY(screen);
            title = screen->windowTitle();
            city = test::named<QLineEdit>(screen, QStringLiteral("edtCidade"))->text();
            test::named<QPushButton>(screen, QStringLiteral("btnSair"))->click();
        });
        window.commandButton(Command::Entidade)->click();
        QCOMPARE(title, QStringLiteral("Informações da Entidade"));
        // The screen's city field comes from the entity row just inserted.
        QCOMPARE(city, QStringLiteral("PATOS"));
        QVERIFY(!f.registries->cdsTBEntidade.isActive());

        // The report screen opens with the report module, loads its two
        // lists and lets go of both when it closes.
        QVERIFY(window.commandButton(Command::Relatorios)->isEnabled());
        bool reportModule = false;
        QTimer::singleShot(0, &window, [&] {
            auto *screen = qobject_cast<TRelatorios *>(QApplication::activeModalWidget());
            QVERIFY(screen);
            title = screen->windowTitle();
            reportModule = TUDMRelatorio::exists() && f.registries->cdsTBSolicitante.isActive() &&
                           f.registries->cdsTBAssunto.isActive();
            // BitBtn3 is the report screen's way out.
            test::named<QPushButton>(screen, QStringLiteral("BitBtn3"))->click();
        });
        window.commandButton(Command::Relatorios)->click();
        QCOMPARE(title, QStringLiteral("Relatórios"));
        QVERIFY(reportModule);
        QVERIFY(!TUDMRelatorio::exists());
        QVERIFY(!f.registries->cdsTBSolicitante.isActive());
        QVERIFY(!f.registries->cdsTBAssunto.isActive());

        // The backup screen lets go of the unit database while it is open.
        bool unitClosed = false;
        QTimer::singleShot(0, &window, [&] {
            auto *screen = qobject_cast<TFrmBakcup *>(QApplication::activeModalWidget());
            QVERIFY(screen);
            title = screen->windowTitle();
            unitClosed = !f.unit->MDatabasePrincipal.isConnected();
            test::named<QPushButton>(screen, QStringLiteral("btnFechar"))->click();
        });
        window.commandButton(Command::Backup)->click();
        QCOMPARE(title, QStringLiteral("Backup ou Restauração"));
        QVERIFY(unitClosed);
        // The unit database is connected again once the backup screen closes.
        QVERIFY(f.unit->MDatabasePrincipal.isConnected());

        // The consultation opens from its button and from F3 anywhere in the window.
        int consulted = 0;
        auto leaveConsultation = [&] {
            QTimer::singleShot(0, &window, [&] {
                auto *screen = qobject_cast<TCON_Protocolos *>(QApplication::activeModalWidget());
                QVERIFY(screen);
                title = screen->windowTitle();
                ++consulted;
                test::named<QPushButton>(screen, QStringLiteral("btnSair"))->click();
            });
        };
        leaveConsultation();
        window.commandButton(Command::Consulta)->click();
        // Waits for the main window to be shown and active again, so the F3 key goes to it and not
        // to a closing screen.
        QVERIFY(test::showActive(&window));
        leaveConsultation();
        QTest::keyClick(test::named<QTabWidget>(&window, QStringLiteral("Ribbon")), Qt::Key_F3);
        // One opening from the button and one from F3.
        QCOMPARE(consulted, 2);
        QCOMPARE(title, QStringLiteral("Consulta de Protocolos"));
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messageTexts().join('|')));
    }

    // A protocol of the unit, found in the consultation, opens on the protocol
    // screen with a report module for as long as that screen is open.
    void theConsultationOpensAProtocolWithItsReportModule() {
        test::ShellFixture f;
        // Seeds a subject, a requester and protocol 00012 of 2014, so the consultation has exactly
        // one match.
        for (const char *sql : {"insert into TBASSUNTO values (1, 'ALVARA')",
                                "insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'JOSÉ DA CONCEIÇÃO')",
                                "insert into TBPROTOCOLO values ('00012', '2014', 1, 1, '2014-05-20', '0', 'PEDIDO')"})
            f.execute(f.unitDatabaseName(), QString::fromUtf8(sql));
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));

        QString opened;
        bool reportModule = false;
        QTimer::singleShot(0, &window, [&] {
            auto *consultation = qobject_cast<TCON_Protocolos *>(QApplication::activeModalWidget());
            QVERIFY(consultation);
            // Closes the consultation however the lambda ends, including an early return from a
            // failed QVERIFY, so the click below returns and the test cannot hang.
            const auto leave = qScopeGuard([consultation] { consultation->close(); });
            test::named<QLineEdit>(consultation, QStringLiteral("edtConsulta"))->setText(QStringLiteral("12/2014"));
            consultation->searchNow();
            // The search runs in the background; waits up to 10 seconds for it to finish.
            QVERIFY(QTest::qWaitFor([&] { return !consultation->searching(); }, 10000));
            QCOMPARE(consultation->answer().protocolCount(), 1);
            // Set up before Return, because Return opens the protocol screen modally and blocks
            // until it closes.
            QTimer::singleShot(0, &window, [&] {
                auto *protocol = qobject_cast<TCAD_Protocolo *>(QApplication::activeModalWidget());
                QVERIFY(protocol);
                opened = test::named<QLineEdit>(protocol, QStringLiteral("edtIdProtocolo"))->text();
                reportModule = TUDMRelatorio::exists();
                protocol->close();
            });
            QTest::keyClick(test::named<QTableWidget>(consultation, QStringLiteral("grdProtocolos")), Qt::Key_Return);
        });
        window.commandButton(Command::Consulta)->click();
        // The protocol screen shows the number with its leading zeros.
        QCOMPARE(opened, QStringLiteral("00012"));
        QVERIFY(reportModule);
        QVERIFY(!TUDMRelatorio::exists());
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messageTexts().join('|')));
    }

    // "Dados do Solicitante" is for administrators: the button is enabled
    // for an operator of level 1 only, and opens its screen.
    void theRequesterDataCommandIsForAdministrators_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Administrador") << QStringLiteral("ADM1") << true;
        QTest::newRow("Avançado") << QStringLiteral("AVAN") << false;
        QTest::newRow("Básico") << QStringLiteral("BASI") << false;
    }
    void theRequesterDataCommandIsForAdministrators() {
        QFETCH(QString, user);
        QFETCH(bool, offered);
        test::ShellFixture f;
        // Adds operators of levels 2 and 3 next to the fixture's level-1 administrator.
        f.addOperator(QStringLiteral("AVAN"), QStringLiteral("22222"), 2, QStringLiteral("Avançado"));
        f.addOperator(QStringLiteral("BASI"), QStringLiteral("33333"), 3, QStringLiteral("Básico"));
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
        // The command is disabled until an operator of level 1 logs in.
        QVERIFY(!window.commandButton(Command::DadosSolicitante)->isEnabled());  // before anyone logs in
        const QString password = user == QLatin1String("ADM1") ? QStringLiteral("12345")
                                 : user == QLatin1String("AVAN") ? QStringLiteral("22222")
                                                                 : QStringLiteral("33333");
        logInWhenAsked(user, password);
        QVERIFY(startUp(window));
        QCOMPARE(window.commandButton(Command::DadosSolicitante)->isEnabled(), offered);
        QVERIFY(window.commandButton(Command::Solicitante)->isEnabled());
        // For other levels the button stays disabled and its tooltip says why; the screen is not
        // opened.
        if (!offered) {
            QCOMPARE(window.commandButton(Command::DadosSolicitante)->toolTip(),
                     QStringLiteral("Somente para operadores de nível Administrador."));
            return;
        }
        QString title;
        QTimer::singleShot(0, &window, [&] {
            // Any modal widget is taken, since the screen's type is not named here.
            QWidget *screen = QApplication::activeModalWidget();
            QVERIFY(screen);
            title = screen->windowTitle();
            test::named<QPushButton>(screen, QStringLiteral("btnSair"))->click();
        });
        window.commandButton(Command::DadosSolicitante)->click();
        QCOMPARE(title, QStringLiteral("Dados do Solicitante"));
    }

    // Once the window shows, it says how many active protocols are late and
    // due soon; the notice opens the list, and is counted again when a
    // screen closes.
    void theDeadlineNoticeCountsAndOpensTheList() {
        Clock::setNow(QDateTime(QDate(2026, 11, 18), QTime(9, 0)));
        // Puts the real clock back on any exit from the test, including a failed check.
        const struct ClockBack {
            ~ClockBack() { Clock::setNow(QDateTime()); }
        } clockBack;
        test::ShellFixture f;
        const QString unitDb = f.unitDatabaseName();
        f.execute(unitDb, QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')"));
        f.execute(unitDb, QStringLiteral("insert into TBASSUNTO values (1, 'ALVARA')"));
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));
        auto *notice = test::named<QToolButton>(&window, QStringLiteral("btnAvisoPrazos"));
        // With no protocols yet the notice says none is late.
        QTRY_COMPARE(notice->text(), QStringLiteral("Nenhum protocolo em atraso."));
        // The unit's opening made the deadlines' tables.
        const QList<std::pair<const char *, QDate>> due{
            {"00001", QDate(2026, 11, 10)}, {"00002", QDate(2026, 11, 17)}, {"00003", QDate(2026, 11, 19)}};
        // Protocols due 8 days before, 1 day before and 1 day after the fixed day give 2 late and
        // 1 due within 3 working days.
        for (const auto &[number, day] : due) {
            f.execute(unitDb, QStringLiteral("insert into TBPROTOCOLO values (?, '2026', 1, 1, '2026-10-01', '0', 'P')"),
                      {QString::fromLatin1(number)});
            f.execute(unitDb, QStringLiteral("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values (?, '2026', ?)"),
                      {QString::fromLatin1(number), day});
        }
        // Asks the window to count again now that the protocols exist.
        window.showDeadlineNotice();
        QTRY_COMPARE(notice->text(), QStringLiteral("2 protocolos em atraso · 1 protocolo a vencer nos próximos 3 dias úteis"));
        QVERIFY(notice->isVisible());

        QString title;
        QTimer::singleShot(0, &window, [&] {
            QWidget *screen = QApplication::activeModalWidget();
            QVERIFY(screen);
            title = screen->windowTitle();
            // Archived meanwhile: no longer late.
            f.execute(unitDb, QStringLiteral("update TBPROTOCOLO set STATUS = '2' where IDPROTOCOLO = '00001'"));
            test::named<QPushButton>(screen, QStringLiteral("btnSair"))->click();
        });
        // Clicking the notice opens the deadlines list modally.
        notice->click();
        QCOMPARE(title, QStringLiteral("Prazos dos Protocolos"));
        // Counted again after the list closes: with 00001 archived, only one protocol is late.
        QTRY_COMPARE(notice->text(), QStringLiteral("1 protocolo em atraso · 1 protocolo a vencer nos próximos 3 dias úteis"));
    }

    // A level-1 operator is told when the unit has no verified backup of
    // the last day, or its last one failed; the notice opens the backup
    // screen. Other levels are never told.
    void theBackupNoticeIsForLevelOne() {
        Clock::setNow(QDateTime(QDate(2026, 12, 10), QTime(11, 0)));
        // Puts the real clock back on any exit from the test, including a failed check.
        const struct ClockBack {
            ~ClockBack() { Clock::setNow(QDateTime()); }
        } clockBack;
        test::ShellFixture f;
        f.addOperator(QStringLiteral("BASI"), QStringLiteral("33333"), 3, QStringLiteral("Básico"));
        {
            TFrmPrincipal window(*f.access, *f.registries, f.session);
            installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
            logInWhenAsked(QStringLiteral("BASI"), QStringLiteral("33333"));
            QVERIFY(startUp(window));
            // Gives the notice time to appear; it must still be hidden for a level-3 operator.
            QTest::qWait(200);
            QVERIFY(test::named<QToolButton>(&window, QStringLiteral("btnAvisoCopias"))->isHidden());
        }
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));
        auto *notice = test::named<QToolButton>(&window, QStringLiteral("btnAvisoCopias"));
        // With no backup log entry for the unit, the administrator is told of it.
        QTRY_COMPARE(notice->text(), QStringLiteral("Nenhuma cópia de segurança verificada desta unidade."));
        QVERIFY(notice->isVisible());
        if (!BackupPlace::isLocalServer(f.session.ServerAddress))
            QSKIP("a remote server's log is read through the network root; the embedded suite reads it here");

        // Lines are appended to the backup log in the program folder as tab-separated entries.
        const QString log = ProgramPaths::programFolder() + QStringLiteral("Backup/kalvero-backup.log");
        const auto write = [&](const QString &line) {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            file.write((line + QLatin1Char('\n')).toUtf8());
        };
        // A verified backup earlier on the same day hides the notice.
        write(QStringLiteral("2026-12-10 07:00:00\t01\tUN01-a.rar\t100\t2.0\tVERIFICADO\trestaurado e validado, 0 protocolos"));
        window.showBackupNotice();
        QTRY_VERIFY(notice->isHidden());
        // A failed entry later on the same day brings the notice back with its time, file and
        // reason.
        write(QStringLiteral("2026-12-10 10:00:00\t01\tUN01-b.rar\t100\t2.0\tFALHOU\to ensaio de restauração falhou: x"));
        window.showBackupNotice();
        QTRY_COMPARE(notice->text(), QStringLiteral("A última cópia de segurança falhou: 10/12/2026 10:00 · UN01-b.rar · "
                                                    "o ensaio de restauração falhou: x"));
        QString title;
        QTimer::singleShot(0, &window, [&] {
            QWidget *screen = QApplication::activeModalWidget();
            QVERIFY(screen);
            title = screen->windowTitle();
            test::named<QPushButton>(screen, QStringLiteral("btnFechar"))->click();
        });
        // The notice opens the backup screen, which is closed by btnFechar.
        notice->click();
        QCOMPARE(title, QStringLiteral("Backup ou Restauração"));
    }

    void closingAsksFirst() {
        test::ShellFixture f;
        TFrmPrincipal window(*f.access, *f.registries, f.session);
        logInWhenAsked(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(startUp(window));

        // The one question on closing is answered No, so the window stays open and no exit is
        // requested.
        f.answer({Answer::No});
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(!ProgramExit::requested());
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().first().caption, QStringLiteral("Kalvero"));
        QCOMPARE(f.messages().first().text, QStringLiteral("Deseja sair do sistema?"));
        QCOMPARE(f.messages().first().icon, MessageService::Icon::Question);
        QCOMPARE(f.messages().first().buttons, MessageService::Buttons::YesNo);

        f.answer({Answer::Yes});
        // The first action of the application menu closes the window too; answered Yes, the window
        // hides and the exit is requested.
        test::named<QMenu>(&window, QStringLiteral("MenuAplicacao"))->actions().first()->trigger();
        QVERIFY(!window.isVisible());
        QVERIFY(ProgramExit::requested());
    }
};

// The window and its screens are widgets, so a full application object is needed.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
