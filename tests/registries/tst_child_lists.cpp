/*
 * Drives the subject and sector register windows through their child lists against a UnitFixture
 * database. The child lists are the required documents of a subject and the responsible persons of
 * a sector. A Children value holds the table, column and message names for one kind, and pick()
 * chooses it from the data tag. open() then builds the matching window and points parents and
 * childSet at its record sets. Rows written with f->execute stand for another workstation, while
 * the window itself is driven by clicks and typing. Answers for confirmation dialogs are set with
 * f->answer before the click that asks.
 */
#include "RegistryScreens.h"
#include "data/records/RecordSet.h"
#include "registries/ChildListController.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QPushButton>
#include <QLabel>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;

// The required documents of a subject and the responsible persons of a
// sector: entered, numbered and written at once on the parent's edit tab.
class ChildListsTest : public QObject {
    Q_OBJECT

    struct Children {
        QString parentTable, parentCode, parentName;
        QString table, code, parent, name;
        QString noChildren, deleteFailure;
        // True for documents, whose codes restart within each subject; false for persons, whose
        // codes run over all sectors together.
        bool numberedPerParent;
    };
    // Aggregate initialisation, so the values must follow the field order of Children exactly.
    static Children documents() {
        return {QStringLiteral("TBASSUNTO"), QStringLiteral("IDASSUNTO"), QStringLiteral("DESCRICAO"),
                QStringLiteral("TBASSUNTO_DOCUMENTOS"), QStringLiteral("IDASSUNTO_DOCUMENTO"), QStringLiteral("IDASSUNTO"),
                QStringLiteral("NOMEDOCUMENTO"), QStringLiteral("Não há documentos cadastrados!"),
                QStringLiteral("Não foi possível EXCLUIR este registro, pois já existe referência para ele!"), true};
    }
    static Children persons() {
        return {QStringLiteral("TBSETOR"), QStringLiteral("IDSETOR"), QStringLiteral("NOME"),
                QStringLiteral("TBRESPONSAVEISPORSETOR"), QStringLiteral("IDRESPONSAVEL"), QStringLiteral("SETOR"),
                QStringLiteral("NOME"), QStringLiteral("Não há responsáveis cadastrados!"),
                QStringLiteral("Não foi possível DELETAR este registro, pois existe referência para ele!"), false};
    }

    std::unique_ptr<UnitFixture> f;
    std::unique_ptr<QDialog> screen;
    Children c;
    // Both pointers point into the fixture's data module: they are valid only while f lives, and
    // open() sets them again.
    RecordSet *parents = nullptr;
    RecordSet *childSet = nullptr;

    // The default type is QPushButton, so widget("btnX") gives a button without naming the type.
    template <typename Widget = QPushButton>
    Widget *widget(const char *name) const {
        return named<Widget>(screen.get(), QLatin1String(name));
    }
    QGroupBox *entry() const { return widget<QGroupBox>("grpEntrada"); }
    QLineEdit *childName() const { return widget<QLineEdit>("edtNomeFilho"); }
    RecordGrid *childGrid() const { return widget<RecordGrid>("DBGrid2"); }

    void open() {
        // Destroys any earlier window before a new one is built on the same data module.
        screen.reset();
        TUDMCadastro &data = *f->registries;
        if (c.table == QLatin1String("TBASSUNTO_DOCUMENTOS")) {
            screen = std::make_unique<TCAD_Assuntos>(data, f->session);
            parents = &data.cdsTBAssunto;
            childSet = &data.cdsTBAssunto_Documentos;
        } else {
            screen = std::make_unique<TCAD_Setores>(data, f->session);
            parents = &data.cdsTBSetor;
            childSet = &data.cdsTBResponsavelPorSetor;
        }
    }
    // The parent gets the name "PAI n".
    void addParent(int code) {
        f->execute(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(c.parentTable, c.parentCode, c.parentName),
                   {code, QStringLiteral("PAI %1").arg(code)});
    }
    void addChild(int parent, int code) {
        // The child's column order is code, parent, name, so the values are bound as code first
        // even though the parameter order is (parent, code).
        f->execute(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)").arg(c.table, c.code, c.parent, c.name),
                   {code, parent, QStringLiteral("FILHO %1").arg(code)});
    }
    void alterarParent(int code) {
        // Alterar acts on the current parent record, so the record set is moved there first. A
        // failed QVERIFY returns only from this helper.
        QVERIFY(parents->locate(c.parentCode, code));
        widget("btnAlterar")->click();
    }
    // Enters a child through the entry group; gives the code it got.
    int enterChild(const QString &name) {
        widget("btnIncluirFilho")->click();
        typeInto(childName(), name);
        widget("btnGravarFilho")->click();
        // Reads the code back by the exact name, so callers pass upper-case names (the window
        // stores names in upper case, as aChildIsChangedInPlace shows). A missing row makes
        // toInt() give 0.
        return int(f->scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(c.code, c.table, c.name), {name}).toInt());
    }
    void deleteChild(int code) {
        QVERIFY(childSet->locate(c.code, code));
        // Yes is set before the click so that the delete confirmation is accepted.
        f->answer({Answer::Yes});
        widget("btnExcluirFilho")->click();
    }
    // Counts the whole child table, not only the children of one parent.
    int childCount() { return f->scalar(QStringLiteral("select count(*) from %1").arg(c.table)).toInt(); }
    void both() {
        // The "subject" column is never read; pick() goes by the row's tag instead.
        QTest::addColumn<bool>("subject");
        QTest::newRow("documents") << true;
        QTest::newRow("persons") << false;
    }
    void pick() { c = QTest::currentDataTag() == QLatin1String("documents") ? documents() : persons(); }

private slots:
    void init() { f = std::make_unique<UnitFixture>(); }
    // The window goes before the fixture, because it works on the fixture's data module and
    // session.
    void cleanup() {
        screen.reset();
        f.reset();
    }

    // The subject's expected time is written with the subject, in its
    // transaction, shown again by Alterar, and removed by 0 ("sem prazo").
    void aSubjectsDeadlineIsSavedWithIt() {
        c = documents();
        open();
        widget("btnIncluir")->click();
        // Incluir starts a subject with a deadline of 0.
        QCOMPARE(widget<QSpinBox>("edtPrazo")->value(), 0);
        typeInto(widget<QLineEdit>("edtDescricao"), QStringLiteral("ALVARA"));
        widget<QSpinBox>("edtPrazo")->setValue(15);
        // Index 1 is "Dias corridos", which is stored as DIAS_UTEIS 0; index 0 later stores 1.
        widget<QComboBox>("cbTipoPrazo")->setCurrentIndex(1);
        f->answer({Answer::Yes});
        widget("btnGravar")->click();
        const auto deadline = [&] {
            // Joins both columns, so 15 calendar days reads "15/0".
            return f->scalar(QStringLiteral("select DIAS || '/' || DIAS_UTEIS from TBASSUNTO_PRAZO where IDASSUNTO = 1"))
                .toString();
        };
        QCOMPARE(deadline(), QStringLiteral("15/0"));

        // Subject 1 is the one just saved, the first in an empty table.
        alterarParent(1);
        QCOMPARE(widget<QSpinBox>("edtPrazo")->value(), 15);
        QCOMPARE(widget<QComboBox>("cbTipoPrazo")->currentText(), QStringLiteral("Dias corridos"));
        widget<QComboBox>("cbTipoPrazo")->setCurrentIndex(0);
        f->answer({Answer::Yes});
        widget("btnGravar")->click();
        QCOMPARE(deadline(), QStringLiteral("15/1"));

        alterarParent(1);
        widget<QSpinBox>("edtPrazo")->setValue(0);
        f->answer({Answer::Yes});
        widget("btnGravar")->click();
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBASSUNTO_PRAZO")).toInt(), 0);
        // A new subject starts without one, whatever was shown before.
        alterarParent(1);
        widget<QSpinBox>("edtPrazo")->setValue(9);
        // Cancelar drops the unsaved 9, so the next Incluir must not carry it over.
        widget("btnCancelar")->click();
        widget("btnIncluir")->click();
        QCOMPARE(widget<QSpinBox>("edtPrazo")->value(), 0);
    }

    // Another desk writes the child code that this one read, in the instant
    // before the write: the child is saved under the next code, without a message.
    void aChildCodeTakenMeanwhileGivesTheNext_data() { both(); }
    void aChildCodeTakenMeanwhileGivesTheNext() {
        pick();
        addParent(1);
        addChild(1, 1);
        open();
        alterarParent(1);
        bool raced = false;
        // Fires once, the first time the child set is back in Browse with changes pending: the new
        // child is already posted locally but not yet written. Code 2, which the window read as
        // the next free one, is taken at that moment, so the save must move on to 3.
        const QMetaObject::Connection race = QObject::connect(childSet, &RecordSet::stateChanged, screen.get(), [&] {
            if (!raced && childSet->state() == RecordSet::State::Browse && childSet->changeCount() > 0) {
                raced = true;
                addChild(1, 2);
            }
        });
        const int code = enterChild(QStringLiteral("NOVO"));
        // Disconnects before the lambda's captured locals go out of scope.
        QObject::disconnect(race);
        QCOMPARE(code, 3);
        QVERIFY(raced);
        QVERIFY(f->messages().isEmpty());
        QVERIFY(!entry()->isVisibleTo(screen.get()));
        // Children 1 and 2 come from this desk's rows, and 3 is the one this desk saved.
        QCOMPARE(childCount(), 3);
    }

    void aNewParentTakesChildrenOnlyOnceSaved_data() { both(); }
    void aNewParentTakesChildrenOnlyOnceSaved() {
        pick();
        open();
        // An unsaved parent has no code yet, so every child control must stay disabled.
        widget("btnIncluir")->click();
        QVERIFY(!entry()->isVisibleTo(screen.get()));
        for (QWidget *w : {widget<QWidget>("btnIncluirFilho"), widget<QWidget>("btnAlterarFilho"),
                           widget<QWidget>("btnExcluirFilho"), static_cast<QWidget *>(childGrid())})
            QVERIFY(!w->isEnabled());
        widget("btnCancelar")->click();
        addParent(1);
        open();
        alterarParent(1);
        QVERIFY(widget("btnIncluirFilho")->isEnabled());
        QVERIFY(childGrid()->isEnabled());
        widget("btnIncluirFilho")->click();
        QVERIFY(entry()->isVisibleTo(screen.get()));
        // The entry group opens in New mode, and the list and the Incluir button are locked while
        // it is open.
        QCOMPARE(screen->findChild<ChildListController *>()->ChildEntryMode(), ChildListController::Mode::New);
        QVERIFY(!widget("btnIncluirFilho")->isEnabled());
        QVERIFY(!childGrid()->isEnabled());
        widget("btnGravarFilho")->click();  // an empty name does nothing
        QVERIFY(entry()->isVisibleTo(screen.get()));
        QCOMPARE(childCount(), 0);
        widget("btnVoltarFilho")->click();
        QVERIFY(!entry()->isVisibleTo(screen.get()));
        QVERIFY(widget("btnIncluirFilho")->isEnabled());
        // Voltar leaves nothing behind in the record set.
        QVERIFY(childSet->isEmpty());
        QVERIFY(f->messages().isEmpty());
    }

    void emptyChildListMessages_data() { both(); }
    void emptyChildListMessages() {
        pick();
        addParent(1);
        open();
        alterarParent(1);
        // With no children, Alterar gives only the noChildren message, as an error, and keeps the
        // entry group closed.
        widget("btnAlterarFilho")->click();
        QCOMPARE(f->messageTexts(), QStringList{c.noChildren});
        QCOMPARE(f->messages().first().icon, MessageService::Icon::Error);
        QVERIFY(!entry()->isVisibleTo(screen.get()));
        f->answer({Answer::Yes});
        widget("btnExcluirFilho")->click();
        // Excluir on an empty list ends with the same text that a refused delete shows.
        QCOMPARE(f->messageTexts().last(), c.deleteFailure);
        for (const MessageService::Message &m : f->messages())
            QCOMPARE(m.caption, QStringLiteral("Kalvero"));
    }

    void cancelarOfTheParentKeepsItsChildren_data() { both(); }
    // Children are written as soon as they are entered, so Cancelar of the parent cannot undo
    // them; both stay in the table under parent 1.
    void cancelarOfTheParentKeepsItsChildren() {
        pick();
        addParent(1);
        open();
        alterarParent(1);
        enterChild(QStringLiteral("PRIMEIRO"));
        enterChild(QStringLiteral("SEGUNDO"));
        QCOMPARE(childSet->recordCount(), 2);
        widget("btnCancelar")->click();
        QCOMPARE(childCount(), 2);
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from %1 where %2 = 1").arg(c.table, c.parent)).toInt(), 2);
    }

    void aChildIsChangedInPlace_data() { both(); }
    void aChildIsChangedInPlace() {
        pick();
        addParent(1);
        addChild(1, 1);
        open();
        alterarParent(1);
        widget("btnAlterarFilho")->click();
        QCOMPARE(screen->findChild<ChildListController *>()->ChildEntryMode(), ChildListController::Mode::Change);
        QCOMPARE(childName()->text(), QStringLiteral("FILHO 1"));
        // Typed in lower case but stored in upper case.
        typeInto(childName(), QStringLiteral("renomeado"));
        widget("btnGravarFilho")->click();
        QCOMPARE(f->scalar(QStringLiteral("select %1 from %2 where %3 = 1").arg(c.name, c.table, c.code)).toString(),
                 QStringLiteral("RENOMEADO"));
        QCOMPARE(childCount(), 1);
        // Only a saved person sets LastSavedResponsibleCode (to 1 here); documents leave it at 0.
        QCOMPARE(f->session.LastSavedResponsibleCode, c.numberedPerParent ? 0 : 1);

        // Changed at another desk meanwhile: refused, then taken again with
        // this desk's typing kept, and saved.
        widget("btnAlterarFilho")->click();
        typeInto(childName(), QStringLiteral("desta mesa"));
        // The other desk's change lands after this desk took the record, so the next save finds it
        // changed.
        f->execute(QStringLiteral("update %1 set %2 = 'OUTRA MESA' where %3 = 1").arg(c.table, c.name, c.code));
        // Clears earlier messages so that the counts below cover only this save.
        f->clearMessages();
        // Yes answers the question of bringing the record back onto the screen.
        f->answer({Answer::Yes});
        widget("btnGravarFilho")->click();
        QCOMPARE(f->messageTexts().size(), 2);
        QVERIFY(f->messageTexts().at(0).contains(QStringLiteral("outra estação de trabalho")));
        QVERIFY(f->messageTexts().at(1).startsWith(QStringLiteral("Deseja trazer para a tela o registro")));
        QVERIFY(entry()->isVisibleTo(screen.get()));
        QCOMPARE(childName()->text().toUpper(), QStringLiteral("DESTA MESA"));
        // Changed at both desks: the other name shows beside the box, and
        // the save asks before replacing it; No keeps the entry.
        auto *other = screen->findChild<QLabel *>(QStringLiteral("lblOutraEstacao_edtNomeFilho"));
        QVERIFY(other && other->isVisibleTo(screen.get()));
        QCOMPARE(other->text(), QStringLiteral("Na outra estação:\nOUTRA MESA"));
        f->clearMessages();
        // No answer is set, so the replace question is not accepted.
        widget("btnGravarFilho")->click();
        QCOMPARE(f->messageTexts().size(), 1);
        QVERIFY(f->messageTexts().at(0).contains(QStringLiteral("Deseja substituí-lo")));
        QVERIFY(entry()->isVisibleTo(screen.get()));
        QCOMPARE(f->scalar(QStringLiteral("select %1 from %2 where %3 = 1").arg(c.name, c.table, c.code)).toString(),
                 QStringLiteral("OUTRA MESA"));
        // Yes now accepts the replacement, which closes the entry and hides the other desk's name.
        f->answer({Answer::Yes});
        widget("btnGravarFilho")->click();
        QVERIFY(!entry()->isVisibleTo(screen.get()));
        QVERIFY(!other->isVisibleTo(screen.get()));
        QCOMPARE(f->scalar(QStringLiteral("select %1 from %2 where %3 = 1").arg(c.name, c.table, c.code)).toString(),
                 QStringLiteral("DESTA MESA"));
    }

    // Subject 2 gets document 1 even though subject 1 already holds 1 to 3, and the grid shows it
    // padded as "001". In subject 1, deleting 3 and entering again gives 3, which is max+1. After
    // 2 is deleted, the next is 4, not the gap at 2. That leaves 1, 3 and 4.
    void documentsAreNumberedWithinTheirSubject() {
        c = documents();
        addParent(1);
        addParent(2);
        for (int d = 1; d <= 3; ++d)
            addChild(1, d);
        open();
        alterarParent(2);
        QCOMPARE(enterChild(QStringLiteral("RG")), 1);
        QCOMPARE(childGrid()->model()->index(0, 0).data().toString(), QStringLiteral("001"));
        widget("btnCancelar")->click();

        alterarParent(1);
        deleteChild(3);
        QCOMPARE(enterChild(QStringLiteral("CPF")), 3);
        deleteChild(2);
        QCOMPARE(enterChild(QStringLiteral("COMPROVANTE")), 4);
        QCOMPARE(childSet->recordCount(), 3);
        // Documents never set the responsible hand-off code.
        QCOMPARE(f->session.LastSavedResponsibleCode, 0);
    }

    // Person codes come from the highest over all sectors: 1 and 2 are in sector 1, so the new
    // person in sector 2 gets 3. The delete is written at once, so after Cancelar code 3 is free
    // again and sector 1's next person gets 3 too.
    void personsAreNumberedOverAllSectors() {
        c = persons();
        addParent(1);
        addParent(2);
        addChild(1, 1);
        addChild(1, 2);
        open();
        alterarParent(2);
        QCOMPARE(enterChild(QStringLiteral("MARIA")), 3);
        QCOMPARE(f->scalar(QStringLiteral("select SETOR from TBRESPONSAVEISPORSETOR where IDRESPONSAVEL = 3")).toInt(), 2);
        QCOMPARE(f->session.LastSavedResponsibleCode, 3);
        deleteChild(3);
        widget("btnCancelar")->click();
        alterarParent(1);
        QCOMPARE(enterChild(QStringLiteral("JOSE")), 3);
        QCOMPARE(childSet->recordCount(), 3);
    }

    void aSectorWithPersonsCannotBeDeleted() {
        c = persons();
        addParent(1);
        addChild(1, 1);
        open();
        // Without alterarParent, Excluir acts on the current parent, which is the only sector; Yes
        // accepts the confirmation.
        f->answer({Answer::Yes});
        widget("btnExcluir")->click();
        QCOMPARE(f->messageTexts().last(),
                 QStringLiteral("Não foi possível DELETAR este registro, pois existe referência para ele!"));
        QCOMPARE(childCount(), 1);
        // Both the person and the sector are still there after the refusal.
        QCOMPARE(parents->recordCount(), 1);
    }
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(ChildListsTest)
#include "tst_child_lists.moc"
