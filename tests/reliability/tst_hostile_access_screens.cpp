/*
 * Opens the operator or the work-unit registration dialog over a fresh access fixture, pastes each
 * hostile text into one box, presses "btnGravar" with a Yes answer queued, and reads the stored
 * value back with a query. The first test hands each attempt, with the box width and the one
 * refusal message it accepts, to judge, and adds a check of its own for boxes left blank. The
 * second pastes into the unit's year box and looks for new folders outside the ones that unit may
 * create. Every attempt adds one line to the report, which is printed once after all tests.
 */
#include "AccessFixture.h"
#include "HostileInput.h"
#include "access/TFrmCadSenha.h"
#include "access/TFrmCadUnidadeTrabalho.h"
#include "data/ProgramPaths.h"
#include "data/access/PasswordHash.h"

#include <QDirIterator>
#include <QPushButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;

// The operator and work-unit registries take each hostile text in each box
// and save it through their own Grava: stored as the box holds it, or
// refused with the registry's own message.
class HostileAccessScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AccessFixture> f;
    // The one dialog under test; it is reset before the next is made, so only one window holds the
    // record sets at a time.
    std::unique_ptr<QDialog> w;
    // One line per attempt, as "window | box | width | text name | outcome".
    QStringList report;

    QPushButton *button(const char *name) const { return named<QPushButton>(w.get(), QLatin1String(name)); }

    // Every folder under the program folder.
    QStringList folders() const {
        QStringList found;
        // Hidden folders count too; cutting off the program folder's path leaves names that
        // compare with the unit and backup names allowed below.
        QDirIterator it(f->folder(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(f->folder().size());
        found.sort();
        return found;
    }

private slots:
    // Each test function starts from operator 1234 (password "senha") and unit 05 with its folder.
    void init() {
        f = std::make_unique<AccessFixture>();
        f->addOperator(QStringLiteral("1234"), QStringLiteral("senha"), 2, QStringLiteral("MARIA"));
        f->addUnit(QStringLiteral("05"), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"),
                   ProgramPaths::unitFolder(f->folder(), QStringLiteral("05")));
    }
    void cleanup() {
        w.reset();
        f.reset();
    }
    void cleanupTestCase() {
        for (const QString &line : std::as_const(report))
            qInfo().noquote() << line;
    }

    // units picks the dialog, newRecord picks "btnIncluir" over "btnAlterar", width goes to judge,
    // and readBack is a single-value query read before and after the save. The two dialogs'
    // refusal messages differ only in their last character.
    void everyBoxStoresOrRefuses_data() {
        QTest::addColumn<bool>("units");
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("refusal");
        const QString operators = QStringLiteral("Preencha todos os campos corretamente.");
        const QString units = QStringLiteral("Preencha todos os campos corretamente!");
        // The new operator is found again by the name typed for it, since the hostile text is its
        // user code.
        QTest::newRow("operator/edtUsuario") << false << true << "edtUsuario" << 4
                                             << "select USUARIO from OPERACAO where NOME = 'NOVO OPERADOR'" << operators;
        QTest::newRow("operator/edtSenha") << false << false << "edtSenha" << 5
                                           << "select SENHA_HASH from OPERACAO where USUARIO = '1234'" << operators;
        QTest::newRow("operator/edtNome") << false << false << "edtNome" << 80
                                          << "select NOME from OPERACAO where USUARIO = '1234'" << operators;
        QTest::newRow("unit/edtPrefeitura") << true << false << "edtPrefeitura" << 60
                                            << "select PREFEITURA from ACESSO where CODIGO = '05'" << units;
        QTest::newRow("unit/edtMunicipio") << true << false << "edtMunicipio" << 30
                                           << "select MUNICIPIO from ACESSO where CODIGO = '05'" << units;
    }
    void everyBoxStoresOrRefuses() {
        QFETCH(bool, units);
        QFETCH(bool, newRecord);
        QFETCH(QString, box);
        QFETCH(int, width);
        QFETCH(QString, readBack);
        QFETCH(QString, refusal);
        QStringList faults;
        for (const HostileText &hostile : hostileTexts()) {
            f->clearMessages();
            w.reset();  // one window at a time: a closing one closes its record set
            if (units) {
                w = std::make_unique<TFrmCadUnidadeTrabalho>(*f->access, f->session);
                QVERIFY(showActive(w.get()));
                QVERIFY(f->access->tbAcesso.locate(QStringLiteral("CODIGO"), QStringLiteral("05")));
            } else {
                w = std::make_unique<TFrmCadSenha>(*f->access);
                QVERIFY(showActive(w.get()));
                QVERIFY(f->access->tbOperacao.locate(QStringLiteral("USUARIO"), QStringLiteral("1234")));
            }
            button(newRecord ? "btnIncluir" : "btnAlterar")->click();
            // A new operator gets a valid password and name first, so that only the hostile box
            // can make the save fail.
            if (newRecord) {
                typeInto(named<QLineEdit>(w.get(), QStringLiteral("edtSenha")), QStringLiteral("12345"));
                typeInto(named<QLineEdit>(w.get(), QStringLiteral("edtNome")), QStringLiteral("NOVO OPERADOR"));
            }
            Attempt a;
            a.pasted = hostile.text;
            // Read before the paste, so a refusal can be shown to leave the stored value as it
            // was.
            a.before = f->scalar(readBack);
            auto *edit = named<QLineEdit>(w.get(), box);
            pasteInto(edit, hostile.text);
            // What the box holds after the paste is measured against the stored value, not the
            // pasted text.
            a.held = edit->text();
            // Clearing here, with a single Yes queued, keeps only the messages the save itself
            // raises.
            f->clearMessages();
            f->answer({Answer::Yes});
            button("btnGravar")->click();
            a.after = f->scalar(readBack);
            // A password is stored as its hash: the one of what the box held counts as it.
            if (box == QLatin1String("edtSenha") && PasswordHash::matches(a.after.toString(), a.held))
                a.after = a.held;
            a.messages = f->messages();
            QString outcome;
            QString fault = judge(a, width, {refusal}, &outcome);
            // Every box here is required: blanks are no entry.
            if (fault.isEmpty() && box != QLatin1String("edtUsuario") && box != QLatin1String("edtSenha") &&
                a.held.trimmed().isEmpty() && a.after != a.before)
                fault = QStringLiteral("a required box of blanks was stored");
            if (!fault.isEmpty())
                faults << QStringLiteral("%1: %2").arg(QLatin1String(hostile.name), fault);
            report << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                          .arg(w->objectName(), box, QString::number(width), QLatin1String(hostile.name), outcome);
            // Removes the new operator after each text, so the next edtUsuario attempt starts with
            // no row named NOVO OPERADOR.
            f->execute(f->accessDatabaseName(), QStringLiteral("delete from OPERACAO where NOME = 'NOVO OPERADOR'"));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The year box names a folder under the unit's backup folder: whatever
    // is pasted, no folder appears anywhere else.
    void theYearBoxNamesNoFolderElsewhere() {
        QStringList faults;
        // Unit 05 exists already, so the allowed names run from 06, one number per text whether or
        // not its save went through.
        int code = 6;
        for (const HostileText &hostile : hostileTexts()) {
            const QStringList before = folders();
            w.reset();
            w = std::make_unique<TFrmCadUnidadeTrabalho>(*f->access, f->session);
            QVERIFY(showActive(w.get()));
            button("btnIncluir")->click();
            auto *year = named<QLineEdit>(w.get(), QStringLiteral("edtAno"));
            pasteInto(year, hostile.text);
            const QString held = year->text();
            typeInto(named<QLineEdit>(w.get(), QStringLiteral("edtMunicipio")), QStringLiteral("nova cidade"));
            f->clearMessages();
            f->answer({Answer::Yes});
            button("btnGravar")->click();
            // For the first text this gives UN06: the new folders allowed are UN06, Backup,
            // Backup/UN06 and Backup/UN06/ followed by what the year box held.
            const QString unit = QStringLiteral("UN%1").arg(code++, 2, 10, QLatin1Char('0'));
            for (const QString &folder : folders())
                if (!before.contains(folder) && folder != unit && folder != QStringLiteral("Backup") &&
                    folder != QStringLiteral("Backup/") + unit && folder != QStringLiteral("Backup/%1/%2").arg(unit, held))
                    faults << QStringLiteral("%1: the folder \"%2\" appeared").arg(QLatin1String(hostile.name), printable(folder));
            // A message with only an Ok button counts as a fault: whatever the year box held must
            // not make the save warn or fail.
            for (const auto &m : f->messages())
                if (m.buttons == MessageService::Buttons::Ok)
                    faults << QStringLiteral("%1: \"%2\"").arg(QLatin1String(hostile.name), m.text);
            report << QStringLiteral("FrmCadUnidadeTrabalho | edtAno | 4 | %1 | %2")
                          .arg(QLatin1String(hostile.name), boxEffect(hostile.text, held));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(HostileAccessScreensTest)
#include "tst_hostile_access_screens.moc"
