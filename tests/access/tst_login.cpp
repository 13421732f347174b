/*
 * Drives the login dialog TFrmSenha the way an operator would, over a fresh ShellFixture install
 * in each test whose seeded operator ADM1 with password 12345 and unit 01 the tests rely on. Each
 * test builds a Window, types or clicks through its widgets, then checks the dialog's
 * LoginAccepted and UnitChosen flags, the session fields, the messages the fixture collected,
 * which databases are connected, and whether ProgramExit was requested. The lockout tests fix
 * Clock::setNow and advance it by hand to step through the waits. Tests that need a database
 * server read KALVERO_TEST_SERVER and skip or adjust without it.
 */
#include "LoginWidgets.h"
#include "ShellFixture.h"

#include "access/TFrmSenha.h"
#include "access/Tdm2.h"
#include "data/Clock.h"
#include "data/ProgramPaths.h"
#include "data/access/OperatorPasswords.h"
#include "data/access/PasswordHash.h"
#include "data/modules/TDM.h"
#include "data/session/SessionState.h"
#include "ui/ProgramExit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

using namespace kalvero;
using Answer = MessageService::Answer;
using Icon = MessageService::Icon;

// The path label: the unit's folder on the test server, or the folder alone
// on the embedded engine (no leading colon).
static QString shownFolder(const QString &folder) {
    // With a server "srv" and folder "/f/" the label reads "srv:/f/"; without one, "/f/".
    const QString server = qEnvironmentVariable("KALVERO_TEST_SERVER");
    return server.isEmpty() ? folder : server + QLatin1Char(':') + folder;
}

class LoginTest : public QObject {
    Q_OBJECT

    // A shown login window, as the main window opens it.
    struct Window {
        TFrmSenha login;
        test::LoginWidgets ui;
        // The dialog gets the fixture's access and unit modules and its session, and is shown and
        // made active so the keyboard tests reach its widgets.
        explicit Window(test::ShellFixture &f) : login(*f.access, *f.unit, f.session), ui(&login) {
            login.show();
            QApplication::setActiveWindow(&login);
            QVERIFY(QTest::qWaitForWindowActive(&login));
        }
        // Sets the boxes' text directly, without key events, then lets the OK button run the
        // check.
        void logIn(const QString &user, const QString &password) {
            ui.edtUsuario->setText(user);
            ui.edtSenha->setText(password);
            ui.btnOK->click();
        }
        void pick(const QString &itemStart) {
            // Matches by the start of the item, so "01" finds "01-PREFEITURA MUNICIPAL DE
            // EXEMPLO"; a missing item fails the test.
            const int index = ui.cbUnidade->findText(itemStart, Qt::MatchStartsWith);
            QVERIFY(index >= 0);
            ui.cbUnidade->setCurrentIndex(index);
            // unitPicked() is called after the index is set, as the list alone is not relied on
            // here to report the choice.
            login.unitPicked();
        }
    };

    // A failed comparison returns from this helper, not from the calling test.
    static void compareMessage(const MessageService::Message &m, const QString &caption, const QString &text, Icon icon) {
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, icon);
    }

private slots:
    void acceptsTheOperatorAndOpensTheUnit() {
        test::ShellFixture f;
        Window w(f);
        // Before any login the unit list is closed and OK is enabled.
        QCOMPARE(w.login.size(), QSize(464, 300));
        QCOMPARE(w.ui.lblVersao->text(), QStringLiteral("Kalvero - V.") + f.session.ProgramVersion);
        QVERIFY(!w.ui.cbUnidade->isEnabled());
        QVERIFY(w.ui.btnOK->isEnabled());

        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QVERIFY(f.messages().isEmpty());
        QVERIFY(w.login.LoginAccepted);
        QVERIFY(w.ui.cbUnidade->isEnabled() && w.ui.btnDefinirUnidade->isEnabled());
        // After the login the list holds the units but picks none, and the access database is
        // already closed again.
        QCOMPARE(w.ui.cbUnidade->count(), 1);
        QCOMPARE(w.ui.cbUnidade->itemText(0), QStringLiteral("01-PREFEITURA MUNICIPAL DE EXEMPLO"));
        QCOMPARE(w.ui.cbUnidade->currentIndex(), -1);
        QCOMPARE(f.session.OperatorCode, QStringLiteral("ADM1"));
        QCOMPARE(f.session.OperatorName, QStringLiteral("ADMINISTRADOR"));
        QVERIFY(!f.access->MDatabaseSenha.isConnected());

        const QString unitFolder = ProgramPaths::unitFolder(f.folder(), QStringLiteral("01"));
        w.pick(QStringLiteral("01"));
        QCOMPARE(w.ui.lblCaminho->text(), shownFolder(unitFolder));
        QVERIFY(w.login.UnitChosen);
        w.ui.btnDefinirUnidade->click();

        QVERIFY(f.messages().isEmpty());
        QVERIFY(!w.login.isVisible());
        // Choosing a unit accepts the dialog, fills the session with the unit and opens the unit's
        // own database.
        QCOMPARE(w.login.result(), int(QDialog::Accepted));
        QVERIFY(!ProgramExit::requested());
        QCOMPARE(f.session.UnitCode, QStringLiteral("01"));
        QCOMPARE(f.session.UnitLabel, QStringLiteral("01-PREFEITURA MUNICIPAL DE EXEMPLO"));
        QCOMPARE(f.session.UnitFolder, unitFolder);
        QCOMPARE(f.session.ProgramFolder, f.folder());
        QVERIFY(f.unit->MDatabasePrincipal.isConnected());
        QVERIFY(!f.access->MDatabaseSenha.isConnected());
    }

    void refusesAWrongUserOrPassword_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // User names are compared with their letter case, and empty boxes get the same message as
        // a wrong password.
        QTest::newRow("user in other letter case") << "adm1" << "12345";
        QTest::newRow("wrong password") << "ADM1" << "12346";
        QTest::newRow("empty boxes") << "" << "";
    }
    void refusesAWrongUserOrPassword() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        test::ShellFixture f;
        Window w(f);
        w.logIn(user, password);
        QCOMPARE(f.messages().size(), 1);
        compareMessage(f.messages().first(), QStringLiteral("Acesso ao Sistema"),
                       QStringLiteral("Operador e/ou SENHA inválidos !"), Icon::Warning);
        QVERIFY(!w.login.LoginAccepted);
        QVERIFY(!w.ui.cbUnidade->isEnabled());
        // After a refusal the focus goes back to the user box.
        QVERIFY(w.ui.edtUsuario->hasFocus());
        QVERIFY(!f.access->MDatabaseSenha.isConnected());
    }

    void levelOneAloneReachesTheRegistries_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("withRegistries");
        QTest::addColumn<bool>("enabled");
        // Only level 1 enables the two registry buttons, and only when both registry callbacks are
        // set.
        QTest::newRow("level 1") << 1 << true << true;
        QTest::newRow("level 2") << 2 << true << false;
        QTest::newRow("level 3") << 3 << true << false;
        QTest::newRow("level 1, registries not installed") << 1 << false << false;
    }
    void levelOneAloneReachesTheRegistries() {
        QFETCH(int, level);
        QFETCH(bool, withRegistries);
        QFETCH(bool, enabled);
        test::ShellFixture f;
        f.addOperator(QStringLiteral("OPER"), QStringLiteral("ab#de"), level, QStringLiteral("OPERADOR"));
        Window w(f);
        int opened = 0;
        if (withRegistries) {
            // Counting callbacks stand in for the registry windows, so a click is seen without
            // opening one.
            w.login.openOperatorRegistry = [&](QWidget *) { ++opened; };
            w.login.openUnitRegistry = [&](QWidget *) { ++opened; };
        } else {
            // Null callbacks mean the registries are not installed, which disables the buttons
            // even for level 1.
            w.login.openOperatorRegistry = nullptr;
            w.login.openUnitRegistry = nullptr;
        }
        w.logIn(QStringLiteral("OPER"), QStringLiteral("ab#de"));
        QVERIFY(w.login.LoginAccepted);
        QCOMPARE(w.ui.btnCadastroSenha->isEnabled(), enabled);
        QCOMPARE(w.ui.btnCadastroUnidade->isEnabled(), enabled);
        if (!enabled)
            return;

        // Back from a registry the window waits for a new login.
        w.pick(QStringLiteral("01"));
        w.ui.btnCadastroUnidade->click();
        QCOMPARE(opened, 1);
        // Returning from a registry clears both flags, the buttons, the list, the path label and
        // both boxes.
        QVERIFY(!w.login.LoginAccepted && !w.login.UnitChosen);
        QVERIFY(!w.ui.btnCadastroSenha->isEnabled() && !w.ui.btnCadastroUnidade->isEnabled());
        QVERIFY(!w.ui.cbUnidade->isEnabled() && !w.ui.btnDefinirUnidade->isEnabled());
        QCOMPARE(w.ui.cbUnidade->currentIndex(), -1);
        QCOMPARE(w.ui.lblCaminho->text(), QStringLiteral("..."));
        QVERIFY(w.ui.edtUsuario->text().isEmpty() && w.ui.edtSenha->text().isEmpty());
        QVERIFY(w.login.isVisible());
    }

    void aFailedSecondAttemptKeepsTheUnitListButEndsTheProgram() {
        test::ShellFixture f;
        Window w(f);
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        // A wrong password right after a right one does not close the unit list, but choosing a
        // unit then ends the program instead of opening it.
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("xxxxx"));
        QVERIFY(!w.login.LoginAccepted);
        QVERIFY(w.ui.cbUnidade->isEnabled() && w.ui.btnDefinirUnidade->isEnabled());
        QCOMPARE(w.ui.cbUnidade->count(), 1);

        w.pick(QStringLiteral("01"));
        w.ui.btnDefinirUnidade->click();
        QVERIFY(!w.login.isVisible());
        QVERIFY(ProgramExit::requested());
    }

    void aUnitWithoutItsDatabaseAsksForAnother() {
        test::ShellFixture f;
        // The unit's folder exists but holds no database.
        const QString emptyFolder = f.folder() + QStringLiteral("UN02/");
        QVERIFY(QDir().mkpath(emptyFolder));
        f.addUnit(QStringLiteral("02"), QStringLiteral("CAMARA MUNICIPAL"), emptyFolder);
        Window w(f);
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QCOMPARE(w.ui.cbUnidade->count(), 2);

        w.pick(QStringLiteral("02"));
        QCOMPARE(w.ui.lblCaminho->text(), shownFolder(emptyFolder));
        w.ui.btnDefinirUnidade->click();
        // Two warnings in this order: the database is missing, then a unit must be chosen; the
        // choice is cleared and the program goes on.
        QCOMPARE(f.messages().size(), 2);
        compareMessage(f.messages().at(0), QStringLiteral("Aviso"), QStringLiteral("Banco de dados não localizado!"),
                       Icon::Warning);
        compareMessage(f.messages().at(1), QStringLiteral("Acesso ao Sistema"),
                       QStringLiteral("Selecione uma unidade de trabalho!"), Icon::Warning);
        QCOMPARE(w.ui.cbUnidade->currentIndex(), -1);
        QCOMPARE(w.ui.lblCaminho->text(), QStringLiteral("..."));
        QVERIFY(!w.login.UnitChosen);
        QVERIFY(w.login.isVisible());
        QVERIFY(!ProgramExit::requested());

        // Another unit opens as usual.
        w.pick(QStringLiteral("01"));
        w.ui.btnDefinirUnidade->click();
        QVERIFY(!w.login.isVisible());
        QVERIFY(!ProgramExit::requested());
        QCOMPARE(f.session.UnitCode, QStringLiteral("01"));
    }

    void aMissingServerAddressFileIsShownAndTheWindowStays() {
        test::ShellFixture f;
        // Without ipServidor.ini the login shows an error captioned with the application's name
        // and leaves the dialog open.
        QVERIFY(QFile::remove(ProgramPaths::serverAddressFile(f.folder())));
        Window w(f);
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QCOMPARE(f.messages().size(), 1);
        const MessageService::Message &m = f.messages().first();
        QCOMPARE(m.icon, Icon::Error);
        QCOMPARE(m.caption, QCoreApplication::applicationName());
        QVERIFY2(m.text.contains(QStringLiteral("ipServidor.ini")), qPrintable(m.text));
        QVERIFY(w.login.isVisible());
        QVERIFY(!w.login.LoginAccepted);
        QVERIFY(!ProgramExit::requested());
    }

    void theKeyboardWorksAsOnTheDesk() {
        test::ShellFixture f;
        f.addUnit(QStringLiteral("02"), QStringLiteral("CAMARA MUNICIPAL"), f.folder() + QStringLiteral("UN02/"));
        Window w(f);
        // Enter moves on like Tab; leaving the password box enables OK and focuses it.
        QTest::mouseClick(w.ui.edtUsuario, Qt::LeftButton);
        // OK stays disabled until the password box has been left.
        QVERIFY(!w.ui.btnOK->isEnabled());
        QTest::keyClicks(w.ui.edtUsuario, QStringLiteral("ADM1"));
        QTest::keyClick(w.ui.edtUsuario, Qt::Key_Return);
        QVERIFY(w.ui.edtSenha->hasFocus());
        QTest::keyClicks(w.ui.edtSenha, QStringLiteral("123456"));
        // The sixth character is dropped: the box keeps five, and shows them as asterisks.
        QCOMPARE(w.ui.edtSenha->text(), QStringLiteral("12345"));
        QCOMPARE(w.ui.edtSenha->displayText(), QStringLiteral("*****"));
        QTest::keyClick(w.ui.edtSenha, Qt::Key_Return);
        QVERIFY(w.ui.btnOK->isEnabled());
        // The focus move may only happen once pending events run, so it is polled.
        QTRY_VERIFY(w.ui.btnOK->hasFocus());
        QTest::keyClick(w.ui.btnOK, Qt::Key_Return);  // Enter presses the focused button
        QVERIFY(w.login.LoginAccepted);
        QVERIFY(w.ui.cbUnidade->hasFocus());

        // Typing in the unit list picks nothing; the arrows do.
        QTest::keyClicks(w.ui.cbUnidade, QStringLiteral("0C"));
        // Typed letters select no unit and raise no message; Down selects the first and counts as
        // a choice.
        QCOMPARE(w.ui.cbUnidade->currentIndex(), -1);
        QVERIFY(f.messages().isEmpty());
        QTest::keyClick(w.ui.cbUnidade, Qt::Key_Down);
        QCOMPARE(w.ui.cbUnidade->currentIndex(), 0);
        QVERIFY(w.login.UnitChosen);
        QTest::keyClick(w.ui.cbUnidade, Qt::Key_Return);
        // Return in the list moves the focus on to the button that opens the unit.
        QVERIFY(w.ui.btnDefinirUnidade->hasFocus());
    }

    void closingWithoutAUnitEndsTheProgram() {
        test::ShellFixture f;
        Window w(f);
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        // Closing before a unit is chosen asks the program to end.
        w.ui.btnFechar->click();
        QVERIFY(!w.login.isVisible());
        QVERIFY(ProgramExit::requested());
    }
    // A workstation of a server install without the server's key: refused
    // at the login with the command that installs it, nothing opened.
    void withoutTheServerKeyTheLoginSaysWhatToRun() {
        // The embedded engine uses no server key, so this runs only against a test server.
        if (qEnvironmentVariable("KALVERO_TEST_SERVER").isEmpty())
            QSKIP("the embedded engine needs no key: tst_login_server runs this");
        test::ShellFixture f;
        const QByteArray keyFile = qgetenv("KALVERO_SERVER_KEY_FILE");
        // The key file is pointed at a file that does not exist; the guard puts the old value back
        // even when a check below fails.
        qputenv("KALVERO_SERVER_KEY_FILE", QFile::encodeName(f.folder() + QStringLiteral("none.key")));
        const auto restoreKey = qScopeGuard([&] { qputenv("KALVERO_SERVER_KEY_FILE", keyFile); });
        Window w(f);
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().first().text.startsWith(QStringLiteral("A chave do servidor não está instalada nesta estação")),
                 qPrintable(f.messages().first().text));
        QVERIFY(f.messages().first().text.contains(QStringLiteral("kalvero-setup --workstation")));
        QVERIFY(!w.login.LoginAccepted);
        QVERIFY(!w.ui.cbUnidade->isEnabled());
        QVERIFY(!f.access->MDatabaseSenha.isConnected());
    }

    // An access database from before the hashes: the plain column required,
    // no hash nor failure columns. The login adds them, and each operator's
    // password becomes its hash at their own first successful login.
    void aPlainPasswordBecomesItsHashAtTheLogin() {
        test::ShellFixture f;
        const QString access = f.accessDatabaseName();
        // Turns the access database back into its earlier shape: plain passwords set, the hash and
        // failure columns dropped, SENHA required.
        f.execute(access, QStringLiteral("update OPERACAO set SENHA = '12345', SENHA_HASH = null"));
        f.execute(access, QStringLiteral("alter table OPERACAO drop SENHA_HASH, drop FALHAS, drop ULTIMA_FALHA"));
        f.execute(access, QStringLiteral("alter table OPERACAO alter SENHA set not null"));
        f.addOperator(QStringLiteral("OPER"), QStringLiteral("ab#de"), 2, QStringLiteral("OPERADOR"));
        const auto plain = [&](const QString &user) {
            return f.scalar(access, QStringLiteral("select SENHA from OPERACAO where USUARIO = ?"), {user});
        };
        const auto hash = [&](const QString &user) {
            return f.scalar(access, QStringLiteral("select SENHA_HASH from OPERACAO where USUARIO = ?"), {user}).toString();
        };

        Window w(f);
        w.logIn(QStringLiteral("OPER"), QStringLiteral("ab#de"));
        QVERIFY(f.messages().isEmpty());
        QVERIFY(w.login.LoginAccepted);
        QCOMPARE(f.session.OperatorName, QStringLiteral("OPERADOR"));
        // After the first login the plain password is cleared and an argon2id hash that verifies
        // against it is stored.
        QVERIFY(plain(QStringLiteral("OPER")).isNull());
        QVERIFY(hash(QStringLiteral("OPER")).startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(PasswordHash::matches(hash(QStringLiteral("OPER")), QStringLiteral("ab#de")));
        // Another operator's plain password waits for their own login.
        QCOMPARE(plain(QStringLiteral("ADM1")), QVariant(QStringLiteral("12345")));

        // From the hash: the right password in, a wrong one out.
        Window again(f);
        // One letter in another case is enough to be refused against the hash.
        again.logIn(QStringLiteral("OPER"), QStringLiteral("ab#dE"));
        QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("Operador e/ou SENHA inválidos !")});
        again.logIn(QStringLiteral("OPER"), QStringLiteral("ab#de"));
        QVERIFY(again.login.LoginAccepted);
        // Still one message: the later successful login added none.
        QCOMPARE(f.messages().size(), 1);
    }

    // Five failures in a row for one user: the attempts after them wait,
    // longer after each further failure, and the message says how long. The
    // password is not looked at while the wait runs; the right one ends it.
    void failedLoginsInARowMakeTheNextAttemptsWait() {
        test::ShellFixture f;
        f.addOperator(QStringLiteral("OPER"), QStringLiteral("ab#de"), 2, QStringLiteral("OPERADOR"));
        const QDateTime start(QDate(2026, 3, 2), QTime(9, 0));
        // The clock is frozen at a set time so the waits can be stepped through; the guard sets it
        // back to an empty date time afterwards.
        Clock::setNow(start);
        const auto restoreClock = qScopeGuard([] { Clock::setNow(QDateTime()); });
        const QString invalid = QStringLiteral("Operador e/ou SENHA inválidos !");
        Window w(f);
        const auto said = [&](const QString &user, const QString &password) {
            w.logIn(user, password);
            return f.messages().isEmpty() ? QString() : f.messages().last().text;
        };

        for (int i = 0; i < 4; ++i)
            QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("errad")), invalid);
        // Four failures: the right password still gets in and clears them.
        QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("12345")), invalid);
        QVERIFY(w.login.LoginAccepted);

        for (int i = 0; i < 5; ++i)
            QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("errad")), invalid);
        const int shown = f.messages().size();
        // While the wait runs even the right password is refused with the wait message.
        QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("12345")), OperatorPasswords::waitMessage(30));
        QVERIFY(f.messages().last().text.contains(QStringLiteral("Aguarde 30 segundos")));
        QCOMPARE(f.messages().last().icon, Icon::Warning);
        QVERIFY(!w.login.LoginAccepted);
        // Another user is not held up by it.
        QCOMPARE(said(QStringLiteral("OPER"), QStringLiteral("ab#de")), OperatorPasswords::waitMessage(30));
        QVERIFY(w.login.LoginAccepted);
        // OPER's message is still the last one, and no message was added: OPER got in.
        QCOMPARE(f.messages().size(), shown + 1);

        Clock::setNow(start.addSecs(20));
        // Twenty seconds in, ten remain.
        QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("12345")), OperatorPasswords::waitMessage(10));
        // After the wait a sixth failure doubles it.
        Clock::setNow(start.addSecs(31));
        // At 31 seconds the wait is over and the sixth failure in a row doubles it to 60.
        QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("errad")), invalid);
        QCOMPARE(said(QStringLiteral("ADM1"), QStringLiteral("12345")), OperatorPasswords::waitMessage(60));
        QVERIFY(f.messages().last().text.contains(QStringLiteral("Aguarde 1 minuto e")));
        // Once that wait has run out the right password gets in with no message and the failure
        // count returns to 0.
        Clock::setNow(start.addSecs(31 + 60));
        const int before = f.messages().size();
        w.logIn(QStringLiteral("ADM1"), QStringLiteral("12345"));
        QCOMPARE(f.messages().size(), before);
        QVERIFY(w.login.LoginAccepted);
        QCOMPARE(f.scalar(f.accessDatabaseName(), QStringLiteral("select FALHAS from OPERACAO where USUARIO = 'ADM1'")),
                 QVariant(0));
    }

    void theWaitGrowsToABound_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        QTest::newRow("four") << 4 << 0;
        QTest::newRow("five") << 5 << 30;
        QTest::newRow("six") << 6 << 60;
        // The wait starts at 30 seconds for five failures and doubles with each more: nine give 30
        // × 2⁴ = 480; ten would give 960 but are held at the 900-second bound, as a hundred are.
        QTest::newRow("nine") << 9 << 480;
        QTest::newRow("ten") << 10 << 900;
        QTest::newRow("a hundred") << 100 << 900;
    }
    void theWaitGrowsToABound() {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        QCOMPARE(OperatorPasswords::waitAfter(failures), seconds);
        // 90 seconds read as "1 minuto e 30 segundos"; one second and one minute take the
        // singular.
        QVERIFY(OperatorPasswords::waitMessage(90).contains(QStringLiteral("Aguarde 1 minuto e 30 segundos")));
        QVERIFY(OperatorPasswords::waitMessage(900).contains(QStringLiteral("Aguarde 15 minutos e")));
        QVERIFY(OperatorPasswords::waitMessage(1).contains(QStringLiteral("Aguarde 1 segundo e")));
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
