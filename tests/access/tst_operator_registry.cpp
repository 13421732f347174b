/*
 * Drives the operator-registry window through its buttons, keys and focus, and checks both what it
 * shows and what reaches the OPERACAO table. Each test gets a fresh AccessFixture, which holds
 * ADM1 plus the level-2 operator 1234 added in init. The fixture queues answers for the window's
 * message boxes and records every message shown. The tests then compare the window's tabs and
 * focus, the record set's current row and direct queries on the database. Several tests simulate
 * another workstation by writing to the database behind the open window.
 */
#include "AccessFixture.h"
#include "data/access/PasswordHash.h"
#include "data/records/RecordSet.h"

#include "access/TFrmCadSenha.h"
#include "ui/RecordGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;
using Icon = MessageService::Icon;

// The operator registry on the access database.
class OperatorRegistryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AccessFixture> f;
    std::unique_ptr<TFrmCadSenha> w;
    // Looks up a child of the open window by object name, so openActive must have run first;
    // before that w is null.
    template <typename Widget>
    Widget *widget(const char *name) const {
        return named<Widget>(w.get(), QLatin1String(name));
    }

    // The validation warning that a refused save shows; tests compare the exact text.
    const QString fillIn = QStringLiteral("Preencha todos os campos corretamente.");
    // The error shown when the user code is already registered, whether the form's own check finds
    // it or the write fails on it.
    const QString taken = QStringLiteral("Usuário já Cadastrado no Sistema...");

    // Builds a new window over the fixture's access database on each call. QVERIFY inside this
    // helper returns only from the helper, so a failed show does not stop the calling test by
    // itself.
    void openActive() {
        w = std::make_unique<TFrmCadSenha>(*f->access);
        QVERIFY(showActive(w.get()));
    }
    bool editing() const { return widget<QTabWidget>("PageGeral")->currentWidget() == widget<QWidget>("tabManutencao"); }
    // The resting state after each save, cancel or refusal: the browse tab is current, the
    // maintenance tab is hidden and Incluir has focus.
    bool browsingWithFocusOnIncluir() const {
        return widget<QTabWidget>("PageGeral")->currentWidget() == widget<QWidget>("tabConsulta") &&
               !widget<QTabWidget>("PageGeral")->isTabVisible(widget<QTabWidget>("PageGeral")->indexOf(widget<QWidget>("tabManutencao"))) &&
               QApplication::focusWidget() == widget<QPushButton>("btnIncluir");
    }
    void enter(const QString &user, const QString &password, const QString &name) {
        typeInto(widget<QLineEdit>("edtUsuario"), user);
        typeInto(widget<QLineEdit>("edtSenha"), password);
        typeInto(widget<QLineEdit>("edtNome"), name);
    }
    // Reads the record set's current row, not the database, so it shows where the window is
    // positioned.
    QString current(const char *field) { return f->access->tbOperacao.field(QLatin1String(field)).asString(); }
    // Reads the operator codes from the database through the fixture; later comparisons show them
    // sorted by code.
    QStringList stored() { return f->operators(); }
    QString storedHash(const char *user) {
        return f->scalar(QStringLiteral("select SENHA_HASH from OPERACAO where USUARIO = ?"), {QLatin1String(user)}).toString();
    }

private slots:
    // Adds operator 1234 at level 2 beside the fixture's ADM1, so the grid starts with two rows.
    void init() {
        f = std::make_unique<AccessFixture>();
        f->addOperator(QStringLiteral("1234"), QStringLiteral("senha"), 2, QStringLiteral("MARIA"));
    }
    // The window holds a reference to the fixture's access database, so it is destroyed before the
    // fixture.
    void cleanup() {
        w.reset();
        f.reset();
    }

    // Checks that the grid has three columns and that no cell holds either plain password, ADM1's
    // 12345 or 1234's senha.
    void listsOperatorsWithoutTheirPasswords() {
        openActive();
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Senha"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(browsingWithFocusOnIncluir());
        QAbstractItemModel *model = widget<RecordGrid>("DBGrid1")->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{QStringLiteral("Usuário"), QStringLiteral("Nível de Acesso"), QStringLiteral("Nome")}));
        QCOMPARE(model->rowCount(), 2);
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                QVERIFY(!QStringList({QStringLiteral("12345"), QStringLiteral("senha")})
                             .contains(model->index(r, c).data().toString()));
    }

    // Incluir opens the maintenance tab with Administrador preselected and focus in the user box.
    // Choosing Básico then stores level 3, as the query below shows.
    void aNewOperatorStartsAsAdministratorAndIsWritten() {
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        QVERIFY(editing());
        QCOMPARE(widget<QTabWidget>("PageGeral")->tabText(widget<QTabWidget>("PageGeral")->currentIndex()), QStringLiteral("Manutenção das Senhas"));
        QVERIFY(widget<QRadioButton>("rbAdministrador")->isChecked());
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtUsuario"));

        enter(QStringLiteral("op01"), QStringLiteral("aB3$e"), QStringLiteral("jose maria"));
        widget<QRadioButton>("rbBasico")->click();
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        // Only the confirmation question is shown; the fixture answers it with the queued Yes.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirmar a Gravação deste Usuário?")});
        QCOMPARE(f->messages().first().caption, QStringLiteral("Kalvero"));
        QCOMPARE(f->messages().first().icon, Icon::Question);
        QVERIFY(browsingWithFocusOnIncluir());
        // The user code as typed, the name in upper case, the password as its hash alone.
        QCOMPARE(f->scalar(QStringLiteral("select ACESSO || '/' || NOME from OPERACAO where USUARIO = 'op01'")),
                 QVariant(QStringLiteral("3/JOSE MARIA")));
        // The plain SENHA column stays null for a new operator; only SENHA_HASH is filled.
        QVERIFY(f->scalar(QStringLiteral("select SENHA from OPERACAO where USUARIO = 'op01'")).isNull());
        QVERIFY(PasswordHash::matches(storedHash("op01"), QStringLiteral("aB3$e")));
        // The hash is case sensitive: the same password with one letter lowered must not match.
        QVERIFY(!PasswordHash::matches(storedHash("op01"), QStringLiteral("ab3$e")));
        // The lookup query used during the save is not left open afterwards.
        QVERIFY(!f->access->qrLocaliza.isActive());
    }

    // A saved password is not shown again: the box of a hashed operator is
    // empty, and left empty the operator keeps it; typed, it is replaced.
    void aHashedPasswordIsKeptOrReplaced() {
        // Turns 1234 into a hashed operator: the plain column is cleared and the hash of senha is
        // stored.
        f->execute(f->accessDatabaseName(), QStringLiteral("update OPERACAO set SENHA = null, SENHA_HASH = ? where USUARIO = '1234'"),
                   {PasswordHash::make(QStringLiteral("senha"))});
        openActive();
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        // The password box starts empty because there is no plain password to show.
        QCOMPARE(widget<QLineEdit>("edtSenha")->text(), QString());
        typeInto(widget<QLineEdit>("edtNome"), QStringLiteral("MARIA JOSE"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QVERIFY(browsingWithFocusOnIncluir());
        // Saving with an empty box leaves the old hash in place, so senha still matches.
        QVERIFY(PasswordHash::matches(storedHash("1234"), QStringLiteral("senha")));

        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        typeInto(widget<QLineEdit>("edtSenha"), QStringLiteral("nova1"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QVERIFY(browsingWithFocusOnIncluir());
        QVERIFY(PasswordHash::matches(storedHash("1234"), QStringLiteral("nova1")));
        QVERIFY(f->scalar(QStringLiteral("select SENHA from OPERACAO where USUARIO = '1234'")).isNull());
        QCOMPARE(f->scalar(QStringLiteral("select NOME from OPERACAO where USUARIO = '1234'")),
                 QVariant(QStringLiteral("MARIA JOSE")));
    }

    // Each row breaks one field. The other two keep lengths like those accepted in the other
    // tests, so the rule on that one field alone is what refuses the save.
    void incompleteDataIsRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        QTest::newRow("user code of 3") << "OP1" << "12345" << "JOSE";
        QTest::newRow("password of 4") << "OP01" << "1234" << "JOSE";
        QTest::newRow("name of 2") << "OP01" << "12345" << "JO";
    }
    void incompleteDataIsRefused() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, name);
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        enter(user, password, name);
        // No answer is queued because the refusal comes before any question, so the warning is the
        // only message.
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{fillIn});
        QCOMPARE(f->messages().first().icon, Icon::Warning);
        QVERIFY(editing());
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtUsuario"));
        // Neither a row nor a partial insert reaches the database.
        QCOMPARE(stored().size(), 2);
    }

    // Inserting the existing code 1234 is refused after the Yes. The window returns to browsing,
    // positioned on the existing operator, and leaves its data untouched.
    void anExistingCodeShowsThatOperator() {
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        enter(QStringLiteral("1234"), QStringLiteral("outra"), QStringLiteral("OUTRO NOME"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messageTexts().last(), taken);
        QCOMPARE(f->messages().last().icon, Icon::Error);
        QVERIFY(browsingWithFocusOnIncluir());
        QCOMPARE(current("NOME"), QStringLiteral("MARIA"));
        // The record set still holds only the two loaded rows, so no insert stays pending in it.
        QCOMPARE(f->access->tbOperacao.recordCount(), 2);
        QCOMPARE(f->scalar(QStringLiteral("select NOME from OPERACAO where USUARIO = '1234'")), QVariant(QStringLiteral("MARIA")));
    }

    // Another workstation registers the same code between the check and the
    // write: the code really is registered, and is said so as by the check.
    void aCodeRegisteredMeanwhileIsSaidRegistered() {
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        enter(QStringLiteral("OP09"), QStringLiteral("12345"), QStringLiteral("DESTA ESTACAO"));
        // The race is simulated from inside the save. On the first change to Browse that still has
        // unsent changes, the form has posted but not yet written, and the lambda inserts OP09
        // directly in the database.
        RecordSet &operators = f->access->tbOperacao;
        bool raced = false;
        // The raced flag makes the insert happen once. The connection is bound to the window and
        // cut right after the click, so later state changes cannot repeat it.
        const QMetaObject::Connection race = QObject::connect(&operators, &RecordSet::stateChanged, w.get(), [&] {
            if (!raced && operators.state() == RecordSet::State::Browse && operators.changeCount() > 0) {
                raced = true;
                f->addOperator(QStringLiteral("OP09"), QStringLiteral("54321"), 3, QStringLiteral("DA OUTRA"));
            }
        });
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QObject::disconnect(race);
        QVERIFY(raced);
        QCOMPARE(f->messageTexts().last(), taken);
        QVERIFY(browsingWithFocusOnIncluir());
        // After the failed write the record set shows the row the other workstation wrote, not the
        // one typed here.
        QCOMPARE(current("NOME"), QStringLiteral("DA OUTRA"));
        QCOMPARE(f->scalar(QStringLiteral("select NOME from OPERACAO where USUARIO = 'OP09'")),
                 QVariant(QStringLiteral("DA OUTRA")));
    }

    // With no answer queued, the confirmation is answered No, so OP01 is discarded. The later OP02
    // save must not carry OP01 with it.
    void noWritesNothingAndALaterSaveOnlyItsOwn() {
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        enter(QStringLiteral("OP01"), QStringLiteral("12345"), QStringLiteral("PRIMEIRO"));
        widget<QPushButton>("btnGravar")->click();  // answered No
        QVERIFY(browsingWithFocusOnIncluir());
        QCOMPARE(f->access->tbOperacao.recordCount(), 2);

        widget<QPushButton>("btnIncluir")->click();
        enter(QStringLiteral("OP02"), QStringLiteral("12345"), QStringLiteral("SEGUNDO"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        // OP01 is absent, so the No left nothing pending that a later save could write.
        QCOMPARE(stored(), (QStringList{QStringLiteral("1234"), QStringLiteral("ADM1"), QStringLiteral("OP02")}));
    }

    // Alterar on 1234 (level 2) shows Avançado checked. Changing the code to 4321 and choosing
    // Administrador then stores level 1, so the query reads 1MARIA.
    void alterarChangesTheCurrentOperatorCodeIncluded() {
        openActive();
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        QVERIFY(editing());
        QVERIFY(widget<QRadioButton>("rbAvancado")->isChecked());
        // The operator from init still has its plain password, so the box holds it, masked as five
        // characters for senha, unlike the hashed case above.
        QCOMPARE(widget<QLineEdit>("edtSenha")->displayText(), QStringLiteral("*****"));
        typeInto(widget<QLineEdit>("edtUsuario"), QStringLiteral("4321"));
        widget<QRadioButton>("rbAdministrador")->click();
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QVERIFY(browsingWithFocusOnIncluir());
        QCOMPARE(f->scalar(QStringLiteral("select ACESSO || NOME from OPERACAO where USUARIO = '4321'")),
                 QVariant(QStringLiteral("1MARIA")));
        // Still two operators, so the existing row was renamed rather than a new one added.
        QCOMPARE(stored().size(), 2);
    }

    // Changed into another operator's code, the database refuses the write:
    // its message is shown and what was typed stays for Cancelar.
    void aRefusedWriteKeepsTheEntry() {
        openActive();
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        // ADM1 already exists, so the database refuses the write of the renamed row.
        typeInto(widget<QLineEdit>("edtUsuario"), QStringLiteral("ADM1"));
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        // Two messages: the confirmation and the database's error.
        QCOMPARE(f->messages().size(), 2);
        QCOMPARE(f->messages().last().icon, Icon::Error);
        QVERIFY(editing());
        QCOMPARE(widget<QLineEdit>("edtUsuario")->text(), QStringLiteral("ADM1"));
        // The lookup query is closed even when the write fails.
        QVERIFY(!f->access->qrLocaliza.isActive());
        widget<QPushButton>("btnCancelar")->click();
        QVERIFY(browsingWithFocusOnIncluir());
        // Cancelar drops the typed change, so both original codes remain.
        QCOMPARE(stored(), (QStringList{QStringLiteral("1234"), QStringLiteral("ADM1")}));
    }

    // Another workstation changed this operator meanwhile: refused, then
    // taken again with the name typed here kept and its level shown.
    void anOperatorChangedElsewhereIsTakenWithTheTypingKept() {
        openActive();
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        typeInto(widget<QLineEdit>("edtNome"), QStringLiteral("MARIA JOSE"));
        // Changes the level of 1234 to 1 behind the open window, after editing began and before
        // saving.
        f->execute(f->accessDatabaseName(), QStringLiteral("update OPERACAO set ACESSO = 1 where USUARIO = '1234'"));
        // Two Yes answers cover the questions among the three messages this save shows.
        f->answer({Answer::Yes, Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QCOMPARE(f->messages().size(), 3);
        QVERIFY(f->messages().at(1).text.contains(QStringLiteral("outra estação de trabalho")));
        QVERIFY(editing());
        QCOMPARE(widget<QLineEdit>("edtNome")->text(), QStringLiteral("MARIA JOSE"));
        // The level reloaded from the database (1, Administrador) replaces Avançado while the
        // typed name stays.
        QVERIFY(widget<QRadioButton>("rbAdministrador")->isChecked());
        f->answer({Answer::Yes});
        widget<QPushButton>("btnGravar")->click();
        QVERIFY(browsingWithFocusOnIncluir());
        // The second save writes the reloaded level 1 together with the name typed here.
        QCOMPARE(f->scalar(QStringLiteral("select ACESSO || NOME from OPERACAO where USUARIO = '1234'")),
                 QVariant(QStringLiteral("1MARIA JOSE")));
    }

    void excluirDeletesAtOnceWithoutReloading() {
        openActive();
        // LATE is added after the list was loaded, so it is in the database but not in the record
        // set.
        f->addOperator(QStringLiteral("LATE"), QStringLiteral("12345"), 3, QStringLiteral("OUTRA ESTAÇÃO"));
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        // With no answer queued the deletion is answered No; the database keeps all three
        // operators.
        widget<QPushButton>("btnExcluir")->click();  // answered No
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Deleção deste Usuário?")});
        QCOMPARE(f->messages().first().icon, Icon::Warning);
        QCOMPARE(stored().size(), 3);

        f->answer({Answer::Yes});
        widget<QPushButton>("btnExcluir")->click();
        // The delete removes only 1234; LATE stays in the database.
        QCOMPARE(stored(), (QStringList{QStringLiteral("ADM1"), QStringLiteral("LATE")}));
        // The list is as it was loaded, less the deleted operator.
        QCOMPARE(f->access->tbOperacao.recordCount(), 1);
    }

    // The search box takes digits only, up to four. A code shorter than four digits does not
    // search and shows no message.
    void localizarNeedsFourDigits() {
        openActive();
        f->access->tbOperacao.first();
        QCOMPARE(current("USUARIO"), QStringLiteral("1234"));
        // The window is moved to the last row, ADM1, so a search that does nothing is visible as
        // the row staying there.
        f->access->tbOperacao.last();
        QTest::keyClicks(widget<QLineEdit>("edtConsultaUsuario"), QStringLiteral("12a3"));
        QCOMPARE(widget<QLineEdit>("edtConsultaUsuario")->text(), QStringLiteral("123"));
        widget<QToolButton>("btnLocalizar")->click();
        QVERIFY(f->messages().isEmpty());
        QCOMPARE(current("USUARIO"), QStringLiteral("ADM1"));

        QTest::keyClicks(widget<QLineEdit>("edtConsultaUsuario"), QStringLiteral("45"));
        // Appending 45 to 123 gives 1234, because the box stops at four characters.
        QCOMPARE(widget<QLineEdit>("edtConsultaUsuario")->text(), QStringLiteral("1234"));
        widget<QToolButton>("btnLocalizar")->click();
        QCOMPARE(current("USUARIO"), QStringLiteral("1234"));

        typeInto(widget<QLineEdit>("edtConsultaUsuario"), QStringLiteral("9999"));
        widget<QToolButton>("btnLocalizar")->click();
        // The not-found message uses the Question icon, unlike the other warnings.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Usuário não cadastrado no Sistema!")});
        QCOMPARE(f->messages().first().icon, Icon::Question);
        QCOMPARE(widget<QToolButton>("btnLocalizar")->text(), QStringLiteral("Localizar"));
    }

    // In the maintenance tab, Return and keypad Enter move focus like Tab, and Escape neither
    // closes the window nor leaves editing.
    void enterMovesOnAndEscDoesNothing() {
        openActive();
        widget<QPushButton>("btnIncluir")->click();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtSenha"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtNome"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(editing());
        // Enter on a button presses it.
        widget<QPushButton>("btnCancelar")->setFocus();
        // Return on a focused button presses it: Cancelar returns to browsing.
        QTest::keyClick(widget<QPushButton>("btnCancelar"), Qt::Key_Return);
        QVERIFY(browsingWithFocusOnIncluir());
        QTest::keyClick(widget<QPushButton>("btnIncluir"), Qt::Key_Escape);
        QVERIFY(w->isVisible());
    }

    // Enter, Tab and Shift+Tab pass the level group in one stop, its choice
    // unchanged; Enter on the level it stops at does not choose it.
    void theKeysPassTheLevelGroup_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    }
    // Runs once for each data row. Every key moves one stop: user, password, name, one radio of
    // the level group, then Gravar.
    void theKeysPassTheLevelGroup() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        openActive();
        QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
        widget<QPushButton>("btnAlterar")->click();
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtUsuario"));
        // The group is identified by the radios' common parent, because the focused radio need not
        // be rbAvancado.
        auto *level = widget<QRadioButton>("rbAvancado")->parentWidget();
        auto press = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        press();
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtSenha"));
        press();
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtNome"));
        press();
        QVERIFY(qobject_cast<QRadioButton *>(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->parentWidget(), level);
        press();
        QCOMPARE(QApplication::focusWidget(), widget<QPushButton>("btnGravar"));
        // Passing through the group with Enter or Tab does not change the checked level.
        QVERIFY(widget<QRadioButton>("rbAvancado")->isChecked());
        // Back from Gravar, Shift+Tab stops once in the group too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->parentWidget(), level);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), widget<QLineEdit>("edtNome"));
        QVERIFY(editing());
        QVERIFY(f->messages().isEmpty());
        // The record set still holds level 2, so moving through the fields changed nothing and
        // showed no message.
        QCOMPARE(f->access->tbOperacao.field(QStringLiteral("ACESSO")).asInteger(), 2);
    }

    // Without a close box the window is left through Sair; closed by other
    // means while an operator is entered, it writes nothing either.
    void closingDiscardsAndClosesTheRecordSet() {
        openActive();
        // Sair hides the window and closes the operator record set.
        widget<QPushButton>("btnSair")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!f->access->tbOperacao.isActive());

        openActive();
        widget<QPushButton>("btnIncluir")->click();
        enter(QStringLiteral("OP01"), QStringLiteral("12345"), QStringLiteral("NOVO"));
        // Closing while an operator is being entered closes the record set and writes nothing; the
        // database keeps two operators.
        w->close();
        QVERIFY(!f->access->tbOperacao.isActive());
        QCOMPARE(stored().size(), 2);
    }
};

QTEST_MAIN(OperatorRegistryTest)
#include "tst_operator_registry.moc"
