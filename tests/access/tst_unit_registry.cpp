/*
 * Tests the work-unit registry window: proposing codes, saving units into the ACESSO table, and
 * the folder, backup folder and database copy a new unit gets under the program folder. The
 * fixture starts with unit 01 and a template database, and addUnits registers more units without
 * making their folders. ZeroPad is checked directly, because proposed codes depend on it. The last
 * tests log in through the login window to reach both the new unit and the registries.
 */
#include "AccessFixture.h"
#include "LoginWidgets.h"

#include "access/TFrmCadUnidadeTrabalho.h"
#include "access/TFrmSenha.h"
#include "data/ProgramPaths.h"
#include "data/records/RecordSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;
using Icon = MessageService::Icon;

// The work-unit registry, and the folders and database a new unit gets.
class UnitRegistryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AccessFixture> f;
    std::unique_ptr<TFrmCadUnidadeTrabalho> w;
    template <typename Widget>
    Widget *widget(const char *name) const {
        return named<Widget>(w.get(), QLatin1String(name));
    }

    // This warning ends with an exclamation mark, unlike the operator registry's.
    const QString fillIn = QStringLiteral("Preencha todos os campos corretamente!");

    void openActive() {
        // Unlike the operator registry, this window also receives the session.
        w = std::make_unique<TFrmCadUnidadeTrabalho>(*f->access, f->session);
        QVERIFY(showActive(w.get()));
    }
    bool editing() const { return widget<QTabWidget>("PageGeral")->currentWidget() == widget<QWidget>("tabManutencao"); }
    bool browsing() const { return widget<QTabWidget>("PageGeral")->currentWidget() == widget<QWidget>("tabConsulta"); }
    // Registers units in ACESSO with their folder paths only. No folder is created, which the
    // Alterar test relies on.
    void addUnits(std::initializer_list<const char *> codes) {
        for (const char *code : codes)
            f->addUnit(QLatin1String(code), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"),
                       ProgramPaths::unitFolder(f->folder(), QLatin1String(code)));
    }
    QString current(const char *field) { return f->access->tbAcesso.field(QLatin1String(field)).asString(); }
    QString unitFolder(const QString &code) const { return ProgramPaths::unitFolder(f->folder(), code); }
    QString unitDatabase(const QString &code) const { return ProgramPaths::unitDatabase(unitFolder(code)); }
    // Incluir, the municipality typed, Grava answered Yes.
    void saveNewUnit(const QString &year = {}) {
        widget<QPushButton>("btnIncluir")->click();
        typeInto(widget<QLineEdit>("edtAno"), year);
        typeInto(widget<QLineEdit>("edtMunicipio"), QStringLiteral("nova cidade"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
    }

private slots:
    // A fresh fixture per test, holding only unit 01, so a first new unit is proposed as 02.
    void init() { f = std::make_unique<AccessFixture>(); }
    void cleanup() {
        w.reset();
        f.reset();
    }

    // ZeroPad keeps the last width digits: 100 in width 2 gives 00, and 5 in width 4 gives 0005.
    void zeroPadKeepsTheLastDigits_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        QTest::newRow("7") << 7 << 2 << "07";
        QTest::newRow("42") << 42 << 2 << "42";
        QTest::newRow("100") << 100 << 2 << "00";
        QTest::newRow("0") << 0 << 2 << "00";
        QTest::newRow("5 in 4") << 5 << 4 << "0005";
    }
    void zeroPadKeepsTheLastDigits() {
        QFETCH(int, number);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(ZeroPad(number, width), padded);
    }

    // With units 01, 02 and 03, Incluir proposes 04, one past the highest. The prefecture box is
    // prefilled with a trailing space, and the path box is read-only.
    void incluirProposesTheNextCodeNameAndFolder() {
        addUnits({"02", "03"});
        openActive();
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Unidade De Trabalho"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(widget<QPushButton>("btnGravar")->text(), QStringLiteral("&Grava"));
        widget<QPushButton>("btnIncluir")->click();
        QVERIFY(editing());
        QCOMPARE(widget<QLineEdit>("edtCodigo")->text(), QStringLiteral("04"));
        QCOMPARE(widget<QLineEdit>("edtPrefeitura")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE "));
        QCOMPARE(widget<QLineEdit>("edtCaminho")->text(), f->folder() + QStringLiteral("UN04/"));
        QVERIFY(!widget<QLineEdit>("edtCaminho")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtPrefeitura"));

        // Leaving the code box points the unit at its folder in the program folder.
        widget<QLineEdit>("edtCodigo")->setFocus(Qt::MouseFocusReason);
        typeInto(widget<QLineEdit>("edtCodigo"), QStringLiteral("05"));
        QTest::keyClick(widget<QLineEdit>("edtCodigo"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtAno"));
        QCOMPARE(widget<QLineEdit>("edtCaminho")->text(), f->folder() + QStringLiteral("UN05/"));
    }

    // Code 99 plus one is 100, and ZeroPad keeps its last two digits, so the proposal is 00.
    void afterUnit99TheProposedCodeIs00() {
        addUnits({"99"});
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        QCOMPARE(widget<QLineEdit>("edtCodigo")->text(), QStringLiteral("00"));
    }

    // The backup folder is Backup/UN02/ and, when a year is typed, a subfolder named after it.
    void aNewUnitGetsItsFoldersAndDatabase_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("backup");
        QTest::newRow("no year") << "" << "Backup/UN02/";
        QTest::newRow("year 2015") << "2015" << "Backup/UN02/2015";
    }
    // The municipality is stored in upper case (nova cidade becomes NOVA CIDADE). The path stored
    // is the unit folder.
    void aNewUnitGetsItsFoldersAndDatabase() {
        QFETCH(QString, year);
        QFETCH(QString, backup);
        openActive();
        saveNewUnit(year);
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação Desta UNIDADE DE TRABALHO?")});
        QVERIFY(browsing());
        QCOMPARE(QApplication::focusWidget(), widget<QPushButton>("btnIncluir"));
        QCOMPARE(f->units(), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        QCOMPARE(f->scalar(QStringLiteral("select PREFEITURA || '|' || CAMINHO || '|' || MUNICIPIO from ACESSO "
                                          "where CODIGO = '02'")),
                 QVariant(QStringLiteral("PREFEITURA MUNICIPAL DE |%1|NOVA CIDADE").arg(unitFolder("02"))));
        QVERIFY(QFileInfo(f->folder() + backup).isDir());
        // The new unit's database is a copy of the template, checked by equal file size.
        QCOMPARE(QFileInfo(unitDatabase("02")).size(),
                 QFileInfo(ProgramPaths::templateDatabase(f->folder())).size());
        // The year box keeps its text until the window closes.
        QCOMPARE(widget<QLineEdit>("edtAno")->text(), year);
    }

    // Logged into at once: the new unit's database opens and is the template's.
    void theNewUnitCanBeLoggedInto() {
        openActive();
        saveNewUnit();
        w.reset();
        TFrmSenha login(*f->access, *f->unit, f->session);
        const test::LoginWidgets ui(&login);
        QVERIFY(showActive(&login));
        ui.edtUsuario->setText(QStringLiteral("ADM1"));
        ui.edtSenha->setText(QStringLiteral("12345"));
        ui.btnOK->click();
        ui.cbUnidade->setCurrentIndex(ui.cbUnidade->findText(QStringLiteral("02-"), Qt::MatchStartsWith));
        // unitPicked is called directly, because setting the index alone does not run it here.
        login.unitPicked();
        ui.btnDefinirUnidade->click();
        QVERIFY(login.UnitChosen);
        QCOMPARE(f->session.UnitCode, QStringLiteral("02"));
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from ACESSO")).toInt(), 2);
        QCOMPARE(scalarOn(f->unitDatabaseName(QStringLiteral("02")),
                                      QStringLiteral("select count(*) from TBSOLICITANTE")).toInt(), 0);
    }

    // A unit deleted from the list and added again finds its register where it left it.
    void anExistingDatabaseIsKept() {
        // Prepares unit 02's folder with a copy of unit 01's database and one sector row, before
        // the unit is registered.
        QDir().mkpath(unitFolder("02"));
        QVERIFY(QFile::copy(ProgramPaths::unitDatabase(unitFolder("01")), unitDatabase("02")));
        executeOn(f->unitDatabaseName(QStringLiteral("02")),
                              QStringLiteral("insert into TBSETOR (IDSETOR, NOME) values (1, 'PROTOCOLO')"));
        openActive();
        saveNewUnit();
        // Two messages: the confirmation and an informational note that names the kept database.
        // The sector row survives, so the file was not overwritten.
        QCOMPARE(f->messages().size(), 2);
        QCOMPARE(f->messages().last().icon, Icon::Information);
        QVERIFY(f->messages().last().text.contains(unitDatabase("02")));
        QCOMPARE(f->units().size(), 2);
        QCOMPARE(scalarOn(f->unitDatabaseName(QStringLiteral("02")),
                                      QStringLiteral("select NOME from TBSETOR")),
                 QVariant(QStringLiteral("PROTOCOLO")));
    }

    void aFailedCopyOrFolderIsReported() {
        const QString templatePath = ProgramPaths::templateDatabase(f->folder());
        // The template is moved away so that copying it fails. The test expects the error to name
        // both paths and include the system's reason.
        QVERIFY(QFile::rename(templatePath, templatePath + QStringLiteral(".away")));
        openActive();
        saveNewUnit();
        QCOMPARE(f->messages().size(), 2);
        const MessageService::Message &copy = f->messages().last();
        QCOMPARE(copy.caption, QStringLiteral("Kalvero"));
        QCOMPARE(copy.icon, Icon::Error);
        QVERIFY(copy.text.contains(templatePath));
        QVERIFY(copy.text.contains(unitDatabase("02")));
        QVERIFY2(copy.text.contains(QStringLiteral("No such file")), qPrintable(copy.text));
        QVERIFY(!QFile::exists(unitDatabase("02")));
        // The unit is registered even though its database copy failed.
        QCOMPARE(f->units().size(), 2);  // registered all the same

        // A unit folder that cannot be made: a file stands in its place.
        QFile blocker(f->folder() + QStringLiteral("UN03"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f->answer({Answer::Yes});
        saveNewUnit();
        const MessageService::Message &folder = f->messages().last();
        QCOMPARE(folder.icon, Icon::Error);
        QVERIFY2(folder.text.startsWith(QStringLiteral("Não foi possível criar a pasta %1").arg(unitFolder("03"))),
                 qPrintable(folder.text));
    }

    void refusedEntriesWriteAndMakeNothing() {
        openActive();
        // A one-character code.
        widget<QPushButton>("btnIncluir")->click();
        // The code box is reached by mouse and left with the single digit 7, which refuses the
        // save with a warning and sends focus to the prefecture box.
        widget<QLineEdit>("edtCodigo")->setFocus(Qt::MouseFocusReason);
        typeInto(widget<QLineEdit>("edtCodigo"), QStringLiteral("7"));
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{fillIn});
        QCOMPARE(f->messages().first().icon, Icon::Warning);
        QVERIFY(editing());
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtPrefeitura"));
        widget<QPushButton>("btnCancelar")->click();
        QVERIFY(browsing());

        // No at the question.
        f->clearMessages();
        widget<QPushButton>("btnIncluir")->click();
        typeInto(widget<QLineEdit>("edtMunicipio"), QStringLiteral("CIDADE"));
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messages().size(), 1);
        QVERIFY(browsing());

        // A code that exists: that unit is shown.
        widget<QPushButton>("btnIncluir")->click();
        widget<QLineEdit>("edtCodigo")->setFocus(Qt::MouseFocusReason);
        typeInto(widget<QLineEdit>("edtCodigo"), QStringLiteral("01"));
        typeInto(widget<QLineEdit>("edtMunicipio"), QStringLiteral("CIDADE"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messageTexts().last(), QStringLiteral("Código da Unidade de Trabalho já cadastrada no Sistema..."));
        QCOMPARE(f->messages().last().icon, Icon::Error);
        QVERIFY(browsing());
        QCOMPARE(current("CODIGO"), QStringLiteral("01"));
        QCOMPARE(f->access->tbAcesso.recordCount(), 1);

        QCOMPARE(f->units(), QStringList{QStringLiteral("01")});
        // Neither the declined 02 nor the refused 7 (padded to 07) left a folder behind.
        QVERIFY(!QFileInfo::exists(unitFolder("02")));
        QVERIFY(!QFileInfo::exists(unitFolder("07")));
    }

    // Alterar stores the prefecture in upper case and creates no folder for the edited unit.
    void alterarWritesWithoutTouchingTheDisk() {
        addUnits({"05"});
        openActive();
        QVERIFY(f->access->tbAcesso.locate(QStringLiteral("CODIGO"), QStringLiteral("05")));
        widget<QPushButton>("btnAlterar")->click();
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtPrefeitura"));
        typeInto(widget<QLineEdit>("edtPrefeitura"), QStringLiteral("camara municipal"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QVERIFY(browsing());
        QCOMPARE(f->scalar(QStringLiteral("select PREFEITURA from ACESSO where CODIGO = '05'")),
                 QVariant(QStringLiteral("CAMARA MUNICIPAL")));
        QVERIFY(!QFileInfo::exists(unitFolder("05")));
    }

    void excluirLeavesTheFilesAndLocalizarFindsByTwoDigits() {
        addUnits({"05"});
        openActive();
        // A single digit does not search and shows no message, so the window stays on the first
        // unit, 01.
        typeInto(widget<QLineEdit>("edtConsultaCodigo"), QStringLiteral("5"));
        widget<QToolButton>("btnLocalizar")->click();
        QVERIFY(f->messages().isEmpty());
        QCOMPARE(current("CODIGO"), QStringLiteral("01"));
        typeInto(widget<QLineEdit>("edtConsultaCodigo"), QStringLiteral("09"));
        widget<QToolButton>("btnLocalizar")->click();
        // An unknown two-digit code shows a warning.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("UNIDADE DE TRABALHO não Cadastrada no Sistema!")});
        QCOMPARE(f->messages().first().icon, Icon::Warning);

        typeInto(widget<QLineEdit>("edtConsultaCodigo"), QStringLiteral("01"));
        widget<QToolButton>("btnLocalizar")->click();
        QCOMPARE(current("CODIGO"), QStringLiteral("01"));
        f->answer({Answer::Yes});
        // Deleting unit 01 removes only its ACESSO row; its database file stays on disk.
        widget<QPushButton>("btnExcluir")->click();
        QCOMPARE(f->messages().last().text, QStringLiteral("Confirma a Deleção Desta UNIDADE DE TRABALHO?"));
        QCOMPARE(f->messages().last().icon, Icon::Question);
        QCOMPARE(f->units(), QStringList{QStringLiteral("05")});
        QVERIFY(QFile::exists(unitDatabase("01")));
    }

    // The login's registry buttons open these windows; back from one, the
    // login waits for a new operator.
    void theLoginOpensBothRegistries() {
        TFrmSenha login(*f->access, *f->unit, f->session);
        const test::LoginWidgets ui(&login);
        QVERIFY(showActive(&login));
        QStringList titles;
        // Returning from a registry rejects the login and disables both buttons, so each round
        // logs in again first.
        for (QPushButton *button : {ui.btnCadastroSenha, ui.btnCadastroUnidade}) {
            ui.edtUsuario->setText(QStringLiteral("ADM1"));
            ui.edtSenha->setText(QStringLiteral("12345"));
            ui.btnOK->click();
            QVERIFY(button->isEnabled());
            // The registry opens modally and click blocks, so this zero-delay timer runs inside
            // its event loop. It records the title and presses Sair; with no modal window it
            // records an empty title.
            QTimer::singleShot(0, [&] {
                QWidget *registry = QApplication::activeModalWidget();
                titles << (registry ? registry->windowTitle() : QString());
                if (auto *sair = registry ? registry->findChild<QPushButton *>(QStringLiteral("btnSair")) : nullptr)
                    sair->click();
            });
            button->click();
            QVERIFY(!login.LoginAccepted);
            QVERIFY(!ui.btnCadastroSenha->isEnabled() && !ui.btnCadastroUnidade->isEnabled());
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("Cadastro de Senha"), QStringLiteral("Cadastro de Unidade De Trabalho")}));
    }
};

QTEST_MAIN(UnitRegistryTest)
#include "tst_unit_registry.moc"
