/*
 * Drives the protocol register screen end to end under QtTest. Each slot gets a fresh UnitFixture
 * database holding two requesters and two subjects, then opens TCAD_Protocolo with printing
 * callbacks that record into `printed`. It clicks and types into widgets found by object name and
 * checks both the widgets and the rows actually written. Message boxes are answered ahead of time
 * through the fixture's queued answers, and modal dialogs are driven by zero-delay timers queued
 * before the click that opens them. Clock::setNow fixes "today", so years, entry dates and due
 * dates come out the same on every run.
 */
#include "UnitFixture.h"
#include "Workstation.h"
#include "WindowDriving.h"
#include "data/Clock.h"
#include "data/Failure.h"
#include "data/firebird/Connection.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitNumbering.h"
#include "data/records/NumberedSave.h"
#include "data/records/RecordSet.h"
#include "data/records/WriteTransaction.h"
#include "protocols/TCAD_Protocolo.h"
#include "protocols/TFRM_CancelandoProtocolo.h"
#include "ui/FaultMark.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;

// The protocol register as the desk uses it: entering and numbering a
// protocol, its documents, the list's filters and search, and cancelling.
class ProtocolScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    // The screen under test. open() destroys it before building another, so a slot may reopen it
    // after changing the session or adding rows straight to the database.
    std::unique_ptr<TCAD_Protocolo> screen;
    // Each entry is the command word, a space and the current protocol's IDPROTOCOLO/ANO as the
    // record set holds them at the moment of the call, for example "recibo 00001/2014".
    QStringList printed;  // the printing commands run, in order
    // savedReceipt counts this down each time it throws, so setting it to 1 makes exactly one
    // receipt fail and lets the next one through.
    int failingReceipts = 0;  // receipts at a save that fail before one is shown

    // Finds a child of the screen by object name, cast to Widget. The default is QPushButton
    // because most lookups in these tests are buttons; other widgets pass their type explicitly.
    template <typename Widget = QPushButton>
    Widget *w(const char *name) const {
        return named<Widget>(screen.get(), QLatin1String(name));
    }
    // The record sets the screen itself shows, so reading them reflects the screen's cursor,
    // filters and pending edits rather than what the database holds; column() and scalar() read
    // the database.
    RecordSet &protocols() { return f->registries->cdsTBProtocolo; }
    RecordSet &documents() { return f->registries->cdsTBDocumentos; }

    // Builds the screen with printing callbacks that record rather than print. Session fields such
    // as OperatorLevel must be set before calling it.
    void open() {
        // The previous screen goes before the new one is made, so only one screen is ever shown
        // and active.
        screen.reset();
        ProtocolPrinting printing;
        // A factory of recording callbacks: given a command word, it returns a callback that
        // checks it was called with the screen as parent and appends the word and the current
        // protocol key to `printed`.
        auto record = [this](const char *what) {
            return [this, what](QWidget *from) {
                // QCOMPARE only returns from this inner lambda on a mismatch; the test is still
                // marked failed, but the entry below is not recorded.
                QCOMPARE(from, static_cast<QWidget *>(screen.get()));
                printed << QLatin1String(what) + QLatin1Char(' ') +
                               protocols().field(QStringLiteral("IDPROTOCOLO")).asString() + QLatin1Char('/') +
                               protocols().field(QStringLiteral("ANO")).asString();
            };
        };
        printing.deliveryReceipt = record("comprovante");
        // Wraps the recording callback. While failingReceipts is positive it decrements it and
        // throws a Failure carrying the printer's refusal instead of recording, which
        // aFailedReceiptStaysDue expects to see as an error message.
        printing.savedReceipt = [this, shown = record("recibo")](QWidget *from) {
            if (failingReceipts > 0) {
                --failingReceipts;
                throw Failure(QStringLiteral("A impressora recusou o comprovante."));
            }
            shown(from);
        };
        printing.protocolLabel = record("etiqueta");
        printing.documentLabels = record("etiquetas");
        // The screen works on the fixture's registries and session, so rows added through
        // f->execute before this call appear in its lists.
        screen = std::make_unique<TCAD_Protocolo>(*f->registries, f->session, printing);
        // Key clicks and focus checks need the screen shown and active. A failure here returns
        // from open() only, but QtTest has already marked the test failed.
        QVERIFY(UnitFixture::showActive(screen.get()));
    }
    // The list is tab 0 and maintenance is tab 1. The screen shows exactly one of them at a time,
    // and these checks require the shown one to be current too.
    bool onList() const {
        auto *tabs = w<QTabWidget>("PageControl");
        return tabs->isTabVisible(0) && !tabs->isTabVisible(1) && tabs->currentIndex() == 0;
    }
    // On maintenance the hidden list tab must also be disabled, so the only way back is the
    // screen's own "Sair" or save path.
    bool onMaintenance() const {
        auto *tabs = w<QTabWidget>("PageControl");
        return !tabs->isTabVisible(0) && tabs->isTabVisible(1) && tabs->currentIndex() == 1 && !tabs->isTabEnabled(0);
    }

    // Inserts straight into the database, bypassing the screen. The code is what enterNew later
    // types into edtSolicitante.
    void addRequester(int code, const QString &name) {
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (?, ?)"), {code, name});
    }
    // The required documents are numbered from 1 within the subject, in the order given. That is
    // the order the first save offers them in and documentNames() lists them in.
    void addSubject(int code, const QString &description, const QStringList &required = {}) {
        f->execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (?, ?)"), {code, description});
        for (int i = 0; i < required.size(); ++i)
            f->execute(QStringLiteral("insert into TBASSUNTO_DOCUMENTOS (IDASSUNTO_DOCUMENTO, IDASSUNTO, NOMEDOCUMENTO) "
                                      "values (?, ?, ?)"),
                       {i + 1, code, required.at(i)});
    }
    // Every row gets requester 1 and subject 1. Status "0" is what the screen shows as ATIVO, "1"
    // as CANCELADO, and "2" is the archived status that leaves the active list; numbers are passed
    // already padded, such as "00041".
    void addProtocol(const QString &number, const QString &year, const QDate &entry, const QString &status = "0",
                     const QString &description = QStringLiteral("PEDIDO")) {
        f->execute(QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, DATADEENTRADA, "
                                  "STATUS, DESCRICAO) values (?, ?, 1, 1, ?, ?, ?)"),
                   {number, year, entry, status, description});
    }
    // pages is a QVariant so callers can pass a plain int, as every caller here does.
    void addDocument(const QString &number, const QString &year, int code, const QString &name, const QVariant &pages) {
        f->execute(QStringLiteral("insert into TBDOCUMENTOS (IDDOCUMENTO, IDPROTOCOLO, ANO, NOMEDOCUMENTO, PAGINA) "
                                  "values (?, ?, ?, ?, ?)"),
                   {code, number, year, name, pages});
    }
    // Reads one column of one protocol straight from the database, so it sees what was written,
    // not what the boxes show. The column name is pasted into the SQL with arg(), so pass only
    // column names written in this file.
    QVariant column(const QString &name, const QString &number, const QString &year) {
        return f->scalar(QStringLiteral("select %1 from TBPROTOCOLO where IDPROTOCOLO = ? and ANO = ?").arg(name),
                         {number, year});
    }
    // Counts every protocol of every year and status, so any stray insert from a refused or
    // repeated save shows up here.
    int protocolCount() { return f->scalar(QStringLiteral("select count(*) from TBPROTOCOLO")).toInt(); }
    // The documents listed on the tab, in their order.
    QStringList documentNames() {
        QStringList names;
        RecordSet &d = documents();
        // The name column is looked up by name on each row, so the order returned is the record
        // set's current row order.
        for (int row = 0; row < d.recordCount(); ++row)
            names << d.valueAt(row, d.fieldIndex(QStringLiteral("NOMEDOCUMENTO"))).toString();
        return names;
    }
    // Returns the keys of the list's rows as "number/year", for example "00013/2014", in the order
    // the screen shows them. Tests use it to check both filtering and sort order.
    QStringList listed() {
        QStringList keys;
        RecordSet &p = protocols();
        for (int row = 0; row < p.recordCount(); ++row)
            keys << p.valueAt(row, p.fieldIndex(QStringLiteral("IDPROTOCOLO"))).toString() + QLatin1Char('/') +
                        p.valueAt(row, p.fieldIndex(QStringLiteral("ANO"))).toString();
        return keys;
    }
    // "Novo", then the requester and subject by code and the description.
    void enterNew(const QString &requester, const QString &subject, const QString &description) {
        // "Novo" comes first: it switches to maintenance in New mode before the code boxes accept
        // typing.
        w("btnNovo")->click();
        typeInto(w<QLineEdit>("edtSolicitante"), requester);
        typeInto(w<QLineEdit>("edtAssunto"), subject);
        // Selecting all before typing makes the description replace whatever the box holds instead
        // of appending to it.
        w<QPlainTextEdit>("mmDescricao")->setFocus();
        w<QPlainTextEdit>("mmDescricao")->selectAll();
        QTest::keyClicks(w<QPlainTextEdit>("mmDescricao"), description);
    }
    // Types at the end of the description, as the clerk adds to it.
    void appendToDescription(const QString &text) {
        w<QPlainTextEdit>("mmDescricao")->setFocus();
        // Moving to the end keeps the existing text, so " URGENTE" after "PEDIDO" gives "PEDIDO
        // URGENTE".
        w<QPlainTextEdit>("mmDescricao")->moveCursor(QTextCursor::End);
        QTest::keyClicks(w<QPlainTextEdit>("mmDescricao"), text);
    }
    // Types any text, characters beyond ASCII too, key by key.
    static void typeText(QWidget *box, const QString &text) {
        // toUcs4 splits the text into code points, so an emoji outside the basic plane goes out as
        // one event carrying both of its UTF-16 halves, not as two broken halves.
        for (const uint c : text.toUcs4()) {
            // Key code 0 with only the text set: the box receives pure character input, which is
            // what its digit filter must reject.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1));
            QApplication::sendEvent(box, &press);
        }
    }
    // Tab-focusing the year box takes focus away from the number box; the number box pads its
    // digits when it loses focus, so "12" becomes "00012".
    void leaveBox() { w<QLineEdit>("edtConsultaAno")->setFocus(Qt::TabFocusReason); }
    // True only if every named widget is enabled; an empty list gives true. disabled() below is
    // the mirror check.
    bool enabled(std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (!w<QWidget>(name)->isEnabled())
                return false;
        return true;
    }
    bool disabled(std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (w<QWidget>(name)->isEnabled())
                return false;
        return true;
    }
    // Answers the cancellation dialog when it opens: each step types a
    // reason (empty: none) and presses its button.
    struct DialogStep {
        QString reason;
        // The object name of the dialog button to press, "btnOK" or "btnCancelar" in these tests.
        const char *button;
    };
    // Must be called before the click that opens the cancellation dialog. The zero timer then
    // fires inside the dialog's own event loop, once the dialog is the active modal widget.
    void whenDialogOpens(QList<DialogStep> steps, QStringList *shownTexts = nullptr) {
        // steps is captured by value because the timer fires after this function has returned.
        QTimer::singleShot(0, this, [steps, shownTexts] {
            auto *dialog = qobject_cast<TFRM_CancelandoProtocolo *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Motivo do Cancelamento do Protocolo"));
            auto *box = named<QPlainTextEdit>(dialog, QStringLiteral("mmMotivo"));
            // Records the reason box as the dialog opened it, before any step types, so tests can
            // check it opens empty.
            if (shownTexts)
                *shownTexts << box->toPlainText();
            for (const DialogStep &step : steps) {
                // setPlainText replaces any earlier step's reason, so each step presses its button
                // with exactly its own text.
                box->setPlainText(step.reason);
                named<QPushButton>(dialog, QLatin1String(step.button))->click();
            }
            // A dialog still open after the steps is rejected, so a refused reason can never leave
            // the test waiting on a modal loop forever.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

private slots:
    void init() {
        // The clock is set before the fixture is built, so everything dated "today" is 5 June 2014
        // and new protocols fall in 2014.
        Clock::setNow(QDateTime(QDate(2014, 6, 5), QTime(10, 0)));
        f = std::make_unique<UnitFixture>();
        printed.clear();
        // Reset per test, since a slot that sets failingReceipts may leave it above zero.
        failingReceipts = 0;
        addRequester(1, QStringLiteral("MARIA DA SILVA"));
        addRequester(2, QStringLiteral("JOSE DE SOUZA"));
        // Subject 1 carries three required documents; subject 2 has none, which tests use whenever
        // they want a save without the documents question.
        addSubject(1, QStringLiteral("ALVARÁ DE FUNCIONAMENTO"),
                   {QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("CONTRATO SOCIAL")});
        addSubject(2, QStringLiteral("CERTIDÃO"));
    }
    void cleanup() {
        // The screen goes before the fixture whose registries and session it was built on, and a
        // null QDateTime hands the clock back.
        screen.reset();
        f.reset();
        Clock::setNow(QDateTime());
    }

    // The first save numbers the protocol in its year and offers the
    // subject's required documents; the screen stays on the protocol, ready
    // for more documents, with the receipt due at the next save.
    void firstSaveNumbersAndOffersRequiredDocuments_data() {
        // The answer to the documents question, and the documents the protocol should then hold.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("yes") << Answer::Yes
                             << QStringList{QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("CONTRATO SOCIAL")};
        QTest::newRow("no") << Answer::No << QStringList{};
    }
    void firstSaveNumbersAndOffersRequiredDocuments() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, documents);
        // An active 2013 protocol numbered 00041 shows that numbering runs per year: the first
        // 2014 protocol still gets 00001.
        addProtocol(QStringLiteral("00041"), QStringLiteral("2013"), QDate(2013, 11, 4));
        open();
        QVERIFY(onList());
        // The total counts the 2013 protocol, so the opening list is not limited to the current
        // year.
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("1"));

        enterNew(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("PEDIDO DE ALVARÁ"));
        QVERIFY(onMaintenance());
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::New);
        QCOMPARE(w<QComboBox>("cbSolicitante")->currentText(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(w<QComboBox>("cbAssunto")->currentText(), QStringLiteral("ALVARÁ DE FUNCIONAMENTO"));
        // The number stays empty until the first save, while the year is taken from the clock at
        // "Novo".
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QString());
        QCOMPARE(w<QLineEdit>("edtAno")->text(), QStringLiteral("2014"));
        QVERIFY(disabled({"btnIncluirDocumento", "btnAlterarDocumento", "btnExcluirDocumento", "btnEtiqueta",
                          "btnEtiquetaDocumento", "edtIdProtocolo", "edtAno"}));
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("0"));

        // Two answers queued in order: Yes to "Confirma a Gravação?", then the row's answer to the
        // required-documents question.
        f->answer({Answer::Yes, answer});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), (QStringList{QStringLiteral("Confirma a Gravação?"),
                                                 QStringLiteral("Deseja incluir os documentos necessários do "
                                                                "ALVARÁ DE FUNCIONAMENTO?")}));
        QCOMPARE(f->messages().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QStringLiteral("00001"));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO DE ALVARÁ"));
        QCOMPARE(column(QStringLiteral("STATUS"), "00001", "2014").toString(), QStringLiteral("0"));
        QCOMPARE(column(QStringLiteral("DATADEENTRADA"), "00001", "2014").toDate(), QDate(2014, 6, 5));
        QCOMPARE(documentNames(), documents);
        // Each offered document is stored with one page, so both totals equal the document count:
        // 3 documents and 3 pages for yes, 0 and 0 for no.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBDOCUMENTOS where IDPROTOCOLO = '00001' and "
                                          "ANO = '2014' and PAGINA = 1")).toInt(),
                 documents.size());
        const QString count = QString::number(documents.size());
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), count);
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), count);

        QVERIFY(onMaintenance());
        // After the first save the protocol is in Change mode with the receipt held back; the
        // receipt is printed at the next save, not this one.
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::Change);
        QVERIFY(screen->receiptPending());
        // The list total rises from 1 to 2: 00041/2013 and the new 00001/2014.
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("2"));
        QVERIFY(enabled({"btnIncluirDocumento", "btnAlterarDocumento", "btnExcluirDocumento", "btnEtiqueta"}));
        QCOMPARE(w<QToolButton>("btnEtiquetaDocumento")->isEnabled(), !documents.isEmpty());
        // Focus lands on the document "Incluir" so the clerk can add documents right away.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w("btnIncluirDocumento")));
        QVERIFY(printed.isEmpty());

        // The next protocol of the year is 00002, a subject without
        // required documents asks nothing.
        w("btnSairManutencao")->click();
        enterNew(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("SEGUNDA VIA"));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // Only the confirmation is asked, because subject 2 has no required documents.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QStringLiteral("00002"));
    }

    // The subject's deadline gives the protocol its due date at the first
    // save; a level-1 operator may change it with a reason, never to a day
    // before the entry, and others do not see the command.
    void theDueDateIsSetAtEntryAndChangedByAnAdministrator() {
        // Gives subject 1 a deadline; the columns are positional, and the 5 matches the five
        // working days counted below.
        f->execute(QStringLiteral("insert into TBASSUNTO_PRAZO values (1, 5, '1')"));
        // Level 1 is set before open() and before the save, and is what the test expects to see
        // the "Alterar previsão" command enabled for.
        f->session.OperatorLevel = 1;
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("PEDIDO DE ALVARÁ"));
        // No due date and no way to change it before the first save.
        QCOMPARE(w<QLabel>("lblPrevisao")->text(), QString());
        QVERIFY(!w("btnAlterarPrevisao")->isEnabled());
        f->answer({Answer::Yes, Answer::No});
        // Yes to the save, No to the required-documents offer. Counting from Thursday 5 June 2014:
        // Friday 6, then Monday 9, Tuesday 10, Wednesday 11 and Thursday 12, skipping the weekend.
        w("btnGravar")->click();
        // Thursday 05/06/2014 and five working days.
        QCOMPARE(w<QLabel>("lblPrevisao")->text(), QStringLiteral("Previsão de resposta: 12/06/2014"));
        QVERIFY(w("btnAlterarPrevisao")->isEnabled());

        f->clearMessages();
        QStringList refusals;
        // The due-date dialog is modal, so it is driven from a zero timer queued before the click.
        // Three confirms follow: 4 June is refused as before the 5 June entry, 30 June without a
        // reason is refused, and 30 June with a reason is accepted.
        QTimer::singleShot(0, screen.get(), [&] {
            auto *ask = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(ask);
            QCOMPARE(ask->objectName(), QStringLiteral("AlterarPrevisao"));
            named<QDateEdit>(ask, QStringLiteral("dtPrevisao"))->setDate(QDate(2014, 6, 4));
            named<QPushButton>(ask, QStringLiteral("btnConfirmar"))->click();
            named<QDateEdit>(ask, QStringLiteral("dtPrevisao"))->setDate(QDate(2014, 6, 30));
            named<QPushButton>(ask, QStringLiteral("btnConfirmar"))->click();
            // Captured before the third confirm, so only the two refusals are in the list.
            refusals = f->messageTexts();
            typeInto(named<QLineEdit>(ask, QStringLiteral("edtMotivo")), QStringLiteral("AGUARDA VISTORIA"));
            named<QPushButton>(ask, QStringLiteral("btnConfirmar"))->click();
        });
        w("btnAlterarPrevisao")->click();
        QCOMPARE(refusals, (QStringList{QStringLiteral("A previsão de resposta não pode ser anterior à data de entrada (05/06/2014)."),
                                        QStringLiteral("Informe o motivo da alteração da previsão!")}));
        QCOMPARE(f->messageTexts().last(),
                 QStringLiteral("Previsão de resposta do protocolo 00001/2014 alterada para 30/06/2014."));
        // The change is stored in TBPROTOCOLO_PRAZO as date and reason; the concatenation shows
        // the date in ISO order.
        QCOMPARE(f->scalar(QStringLiteral("select PREVISAO || ' ' || MOTIVO from TBPROTOCOLO_PRAZO")).toString(),
                 QStringLiteral("2014-06-30 AGUARDA VISTORIA"));
        QCOMPARE(w<QLabel>("lblPrevisao")->text(), QStringLiteral("Previsão de resposta: 30/06/2014"));

        // A level-3 operator reopening the protocol still sees the changed date, but the command
        // is hidden, not merely disabled.
        f->session.OperatorLevel = 3;
        open();
        QVERIFY(protocols().locate(QStringLiteral("IDPROTOCOLO"), QStringLiteral("00001")));
        w("btnAlterar")->click();
        QCOMPARE(w<QLabel>("lblPrevisao")->text(), QStringLiteral("Previsão de resposta: 30/06/2014"));
        QVERIFY(w("btnAlterarPrevisao")->isHidden());
    }

    // The save after the first hands the receipt to the printing code and
    // returns to the list; "&Sair" after a first save prints nothing and
    // keeps the protocol.
    void secondSavePrintsTheReceiptAndReturnsToTheList() {
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("PRIMEIRO"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // The second save of the same protocol finds the receipt pending, prints "recibo" once and
        // goes back to the list.
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(printed, QStringList{QStringLiteral("recibo 00001/2014")});
        QVERIFY(onList());
        // Focus returns to the list's "Alterar".
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w("btnAlterar")));
        QCOMPARE(listed(), QStringList{QStringLiteral("00001/2014")});

        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("SEGUNDO"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // "Sair" right after a first save leaves the protocol written but prints nothing, so
        // `printed` still holds the single earlier receipt.
        w("btnSairManutencao")->click();
        QVERIFY(onList());
        QCOMPARE(printed.size(), 1);
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00002", "2014").toString(), QStringLiteral("SEGUNDO"));

        // An active protocol opened with "Alterar" saves without printing.
        QVERIFY(protocols().locate(QStringLiteral("IDPROTOCOLO"), QStringLiteral("00002")));
        w("btnAlterar")->click();
        // A protocol opened from the list has no receipt pending, so its save returns to the list
        // without printing.
        QVERIFY(!screen->receiptPending());
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QVERIFY(onList());
        QCOMPARE(printed.size(), 1);

        // The list's commands print the protocol under the cursor.
        QVERIFY(protocols().locate(QStringLiteral("IDPROTOCOLO"), QStringLiteral("00001")));
        // "Comprovante" prints the protocol under the cursor, which locate just moved to 00001.
        w("btnComprovante")->click();
        QCOMPARE(printed.last(), QStringLiteral("comprovante 00001/2014"));
    }

    // While a document is being entered, the protocol's "&Gravar", its boxes
    // and the label buttons wait: the entry is saved with its "Gravar" or
    // dropped with "Voltar" first, and the receipt then lists the document.
    void anOpenDocumentEntryHoldsTheProtocol() {
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("PEDIDO COM DOCUMENTO"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QVERIFY(screen->receiptPending());
        // held includes the document-label button; protocolBoxes leaves it out because after a
        // dropped entry, with no documents, that button stays disabled and is checked on its own.
        const auto held = {"btnGravar", "dtpEntrada", "edtSolicitante", "cbSolicitante", "edtAssunto", "cbAssunto",
                           "mmDescricao", "btnIncluirSolicitante", "btnIncluirAssunto", "cbStatus", "btnEtiqueta",
                           "btnEtiquetaDocumento"};
        const auto protocolBoxes = {"btnGravar", "dtpEntrada", "edtSolicitante", "cbSolicitante", "edtAssunto",
                                    "cbAssunto", "mmDescricao", "btnIncluirSolicitante", "btnIncluirAssunto",
                                    "cbStatus", "btnEtiqueta"};

        // Dropped: everything as it was, the document-label button too.
        w("btnIncluirDocumento")->click();
        // Opening a document entry disables the protocol's save, its boxes and both label buttons.
        QVERIFY(disabled(held));
        w("btnVoltarDocumento")->click();
        QVERIFY(enabled(protocolBoxes));
        QVERIFY(disabled({"btnEtiquetaDocumento"}));

        w("btnIncluirDocumento")->click();
        typeInto(w<QLineEdit>("edtNomeDocumento"), QStringLiteral("RG"));
        typeInto(w<QLineEdit>("edtPaginas"), QStringLiteral("2"));
        // Typing into the entry does not release anything; only its own "Gravar" or "Voltar" does.
        QVERIFY(disabled(held));
        f->clearMessages();
        w("btnGravar")->click();  // pressed anyway: nothing happens
        QVERIFY(f->messages().isEmpty());
        QVERIFY(printed.isEmpty());
        QVERIFY(onMaintenance());
        QVERIFY(w<QGroupBox>("grpManutencaoDocumentos")->isVisible());

        f->answer({Answer::Yes});
        // One Yes confirms the document. Once the entry is saved, the protocol's "Gravar" works
        // again and, with the receipt pending, prints and returns.
        w("btnGravarDocumento")->click();
        QVERIFY(enabled(held));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(printed, QStringList{QStringLiteral("recibo 00001/2014")});
        // The document is stored as typed: name RG, 2 pages.
        QCOMPARE(f->scalar(QStringLiteral("select NOMEDOCUMENTO || '/' || PAGINA from TBDOCUMENTOS")).toString(),
                 QStringLiteral("RG/2"));
    }

    // A receipt that fails at the second save stays due: the failure is
    // shown, the protocol stays open, and the next "&Gravar" shows the
    // receipt and returns to the list.
    void aFailedReceiptStaysDue() {
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("PEDIDO"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // Exactly one receipt fails: the thrown Failure's text is shown after the confirmation,
        // with the error icon.
        failingReceipts = 1;
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), (QStringList{QStringLiteral("Confirma a Gravação?"),
                                                 QStringLiteral("A impressora recusou o comprovante.")}));
        QCOMPARE(f->messages().last().icon, MessageService::Icon::Error);
        QVERIFY(printed.isEmpty());
        QVERIFY(onMaintenance());
        // The receipt stays pending and "Gravar" enabled, so the next press tries it again.
        QVERIFY(screen->receiptPending());
        QVERIFY(w("btnGravar")->isEnabled());

        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
        QCOMPARE(printed, QStringList{QStringLiteral("recibo 00001/2014")});
        QVERIFY(onList());
        QVERIFY(!screen->receiptPending());
        // The retry prints and leaves without writing the protocol a second time.
        QCOMPARE(protocolCount(), 1);
    }

    // Only a requester and a subject from the lists and a description of
    // more than three characters are saved.
    void entryIsCheckedBeforeTheQuestion_data() {
        QTest::addColumn<QString>("requester");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("accepted");
        // Empty for accepted rows, which stop after the common checks.
        QTest::addColumn<QString>("atFault");  // the box the refusal points at
        // "ABC" is refused and "ABCD" accepted, so the description needs at least four characters.
        QTest::newRow("three characters") << "1" << "ABC" << false << "mmDescricao";
        QTest::newRow("four characters") << "1" << "ABCD" << true << "";
        QTest::newRow("requester not in the list") << "99" << "PEDIDO" << false << "edtSolicitante";
        QTest::newRow("no requester") << "" << "PEDIDO" << false << "edtSolicitante";
        // With both the requester and the description wrong, the refusal points at the requester
        // box.
        QTest::newRow("no requester, short description") << "" << "AB" << false << "edtSolicitante";
    }
    void entryIsCheckedBeforeTheQuestion() {
        QFETCH(QString, requester);
        QFETCH(QString, description);
        QFETCH(bool, accepted);
        QFETCH(QString, atFault);
        open();
        enterNew(requester, QStringLiteral("1"), description);
        // An unknown code such as 99 leaves the requester combo with no choice.
        if (requester == QLatin1String("99"))
            QCOMPARE(w<QComboBox>("cbSolicitante")->currentText(), QString());
        // No declines the confirmation in the accepted row, so every row ends with nothing written
        // and the screen still New.
        f->answer({Answer::No});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{accepted ? QStringLiteral("Confirma a Gravação?")
                                                         : QStringLiteral("Informações Inválidas para Gravação!")});
        QCOMPARE(f->messages().first().icon, accepted ? MessageService::Icon::Question : MessageService::Icon::Warning);
        QVERIFY(onMaintenance());
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::New);
        QCOMPARE(protocolCount(), 0);
        if (atFault.isEmpty())
            return;
        // The box named by the row must hold focus and carry the fault mark.
        QWidget *box = w<QWidget>(qPrintable(atFault));
        QCOMPARE(screen->focusWidget(), box);
        QVERIFY(FaultMark::isMarked(box));
        // One more character makes the description four long, and code 1 is a listed requester;
        // either change must clear the mark.
        box == w<QWidget>("mmDescricao") ? QTest::keyClicks(box, QStringLiteral("X")) : typeInto(w<QLineEdit>("edtSolicitante"), "1");
        QVERIFY(!FaultMark::isMarked(box));
    }

    // "&Sair" right after "Novo" leaves the list as it was and writes
    // nothing; Enter never breaks the description's line, Esc never closes.
    void leavingANewProtocolWritesNothing() {
        addProtocol(QStringLiteral("00003"), QStringLiteral("2014"), QDate(2014, 5, 2));
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("PEDIDO"));
        // Return in the description adds no line and moves focus on.
        QTest::keyClick(w<QPlainTextEdit>("mmDescricao"), Qt::Key_Return);
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO"));
        QVERIFY(!w<QPlainTextEdit>("mmDescricao")->hasFocus());
        // Escape on whatever holds focus must not close the screen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // no way out
        QVERIFY(screen->isVisible());
        w("btnSairManutencao")->click();
        QVERIFY(onList());
        QCOMPARE(listed(), QStringList{QStringLiteral("00003/2014")});
        // The abandoned insert is dropped: the record set is back in Browse and the list still
        // holds only 00003/2014.
        QCOMPARE(protocols().state(), RecordSet::State::Browse);
        QCOMPARE(protocolCount(), 1);
        QVERIFY(f->messages().isEmpty());
    }

    // Enter fills the protocol box after box and passes the small "Incluir"
    // buttons by: no registry opens on the way.
    void enterPassesTheRegistryButtons() {
        open();
        int registries = 0;
        // Polls every 10 ms and rejects any modal dialog other than the screen, counting it. A
        // registry opened by mistake is thus closed and counted instead of blocking the test.
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *registry = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                registry && registry != screen.get()) {
                ++registries;
                registry->reject();
            }
        });
        closer.start();
        w("btnNovo")->click();
        QTest::keyClicks(w<QLineEdit>("edtSolicitante"), QStringLiteral("1"));
        // Return in the requester code box moves to the requester combo, then to the subject code
        // box.
        for (const char *next : {"cbSolicitante", "edtAssunto"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(next));
        }
        QTest::keyClicks(w<QLineEdit>("edtAssunto"), QStringLiteral("2"));
        // Two Returns from the subject code box pass its combo, and focus must not stop on the
        // subject "Incluir" button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != w<QWidget>("btnIncluirAssunto"));
        // Return on the focused requester "Incluir" button moves on to the subject box without
        // opening the registry, as the count of zero confirms.
        w<QToolButton>("btnIncluirSolicitante")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w<QToolButton>("btnIncluirSolicitante"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtAssunto"));
        QCOMPARE(registries, 0);
        // Subject code 2 typed earlier chose CERTIDÃO.
        QCOMPARE(w<QComboBox>("cbAssunto")->currentText(), QStringLiteral("CERTIDÃO"));
    }

    // An entry date in another year is reported against the protocol's
    // year, which it keeps; the protocol saves with that date. A protocol
    // begun on 31 December and saved after midnight keeps the year of "Novo".
    void entryDateOfAnotherYear() {
        // At 23:59 on 31 December 2014, "Novo" fixes the protocol year at 2014.
        Clock::setNow(QDateTime(QDate(2014, 12, 31), QTime(23, 59)));
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("VIRADA DO ANO"));
        // An entry date in 2015 is reported at once, naming 2014, but the date box keeps 2 January
        // 2015.
        w<QDateEdit>("dtpEntrada")->setDate(QDate(2015, 1, 2));
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Data inválida!\n\nInforme uma data no ano de 2014")});
        QCOMPARE(f->messages().first().icon, MessageService::Icon::Error);
        QCOMPARE(w<QDateEdit>("dtpEntrada")->date(), QDate(2015, 1, 2));

        // The clock passes midnight before the save; the protocol is still numbered in 2014 and
        // stored with its 2015 entry date.
        Clock::setNow(QDateTime(QDate(2015, 1, 1), QTime(0, 1)));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
        QCOMPARE(column(QStringLiteral("DATADEENTRADA"), "00001", "2014").toDate(), QDate(2015, 1, 2));
    }

    // A first save that the database refuses keeps the typing on the tab,
    // still new, and a second try saves it.
    void refusedFirstSaveKeepsTheEntry() {
        open();
        enterNew(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("PEDIDO RECUSADO"));
        // Requester 2 is removed after it was chosen, so the save of a protocol pointing at it is
        // refused by the database.
        f->execute(QStringLiteral("delete from TBSOLICITANTE where IDSOLICITANTE = 2"));  // another workstation
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // The actual text is printed if the prefix check fails.
        QVERIFY2(f->messageTexts().last().startsWith(QStringLiteral("Não foi possível gravar este protocolo!\n\n")),
                 qPrintable(f->messageTexts().last()));
        QCOMPARE(f->messages().last().icon, MessageService::Icon::Warning);
        QVERIFY(onMaintenance());
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::New);
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO RECUSADO"));
        QCOMPARE(protocolCount(), 0);

        // Choosing requester 1 and saving again gives 00001: the refused attempt took no number.
        typeInto(w<QLineEdit>("edtSolicitante"), QStringLiteral("1"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QStringLiteral("00001"));
        QCOMPARE(column(QStringLiteral("SOLICITANTE"), "00001", "2014").toInt(), 1);
    }

    // The server goes away under a save: the message says what failed, why,
    // and the database's words under "Detalhes"; the typing stays, and once
    // the server is back the next press saves exactly once.
    void aSaveCutOffByTheServerSaysWhyAndSavesOnce() {
        // Checks the last message: the action that failed, a blank line, a mention of the server,
        // non-empty details and the "Atenção" caption.
        auto saidWhy = [this](const QString &what) {
            const MessageService::Message &m = f->messages().last();
            QVERIFY2(m.text.startsWith(what + QStringLiteral("\n\n")) && m.text.contains(QStringLiteral("servidor")),
                     qPrintable(f->messageTexts().join('|')));
            QVERIFY(!m.details.isEmpty());
            QCOMPARE(m.caption, QStringLiteral("Atenção"));
        };
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("PEDIDO SEM SERVIDOR"));
        // Between serverGoesAway and serverReturns every database call through the fixture fails.
        f->serverGoesAway();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        saidWhy(QStringLiteral("Não foi possível gravar este protocolo!"));
        QVERIFY(onMaintenance());
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::New);
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO SEM SERVIDOR"));
        f->serverReturns();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QStringLiteral("00001"));
        // Exactly one row: the cut-off attempt wrote nothing and the retry wrote once.
        QCOMPARE(protocolCount(), 1);

        // A change of the protocol, and a document.
        appendToDescription(QStringLiteral(" URGENTE"));
        f->serverGoesAway();
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        saidWhy(QStringLiteral("Não foi possível gravar este protocolo!"));
        QVERIFY(onMaintenance());
        // The failed change keeps the appended text in the box.
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO SEM SERVIDOR URGENTE"));
        f->serverReturns();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // With the receipt pending since the first save, the successful retry returns to the list.
        QVERIFY2(onList(), qPrintable(f->messageTexts().join('|')));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(),
                 QStringLiteral("PEDIDO SEM SERVIDOR URGENTE"));

        w("btnAlterar")->click();
        // A document entry on the reopened protocol fails the same way, and no document row is
        // left behind.
        w("btnIncluirDocumento")->click();
        typeInto(w<QLineEdit>("edtNomeDocumento"), QStringLiteral("RG"));
        typeInto(w<QLineEdit>("edtPaginas"), QStringLiteral("2"));
        f->serverGoesAway();
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravarDocumento")->click();
        saidWhy(QStringLiteral("Não foi possível gravar este protocolo!"));
        f->serverReturns();
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBDOCUMENTOS")).toInt(), 0);
        w("btnSairManutencao")->click();

        // Cancelling it, and a server still away: nothing changes.
        f->serverGoesAway();
        f->clearMessages();
        f->answer({Answer::Yes});
        // The reason and OK are queued for the dialog; the cancellation then fails, and status
        // stays "0".
        whenDialogOpens({{QStringLiteral("ERRO DE DIGITAÇÃO"), "btnOK"}});
        w("btnCancelarProtocolo")->click();
        // The protocol is named by number and year run together: 00001 and 2014 give 000012014.
        saidWhy(QStringLiteral("Não foi possível cancelar o protocolo de Nº000012014"));
        f->serverReturns();
        QCOMPARE(column(QStringLiteral("STATUS"), "00001", "2014").toString(), QStringLiteral("0"));
        QCOMPARE(protocolCount(), 1);
    }

    // Another desk holds the year's numbers past the wait (its network died
    // in the middle of a save): "&Gravar" says so in the desk's words and
    // asks to try again. Não keeps the typing and writes nothing; once the
    // other desk lets go, Sim saves the protocol under the next number.
    void aSaveHeldByAnotherDeskIsOfferedAgain() {
        // A one-second lock wait keeps each blocked attempt short.
        f->unit->MDatabasePrincipal.setLockWaitSeconds(1);
        // A second connection to the same database stands for the other desk.
        Connection other;
        other.setDatabaseName(f->databaseName);
        EnsureNumberingTable(other);
        // The numbering row for 2014 protocols. The other desk creates it and then holds an
        // uncommitted update on it, which blocks this desk's numbered save until holder is reset.
        const int slot = NumberedSave::slotOf(UnitNumbering::protocolsOfYear(QStringLiteral("2014")));
        other.execute(QStringLiteral("insert into TBNUMERACAO (IDNUMERACAO, GRAVACOES) values (?, 0)"), {slot});
        auto holder = std::make_unique<WriteTransaction>(other);
        holder->execute(QStringLiteral("update TBNUMERACAO set GRAVACOES = GRAVACOES + 1 where IDNUMERACAO = ?"), {slot});
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("PEDIDO NA VEZ DE OUTRA MESA"));

        QStringList asked;
        QList<Answer> answers{Answer::Yes, Answer::No};
        // Records every question. The first is answered Yes (the confirmation), the second No (the
        // retry offer), and any later one No.
        MessageService::setResponder([&](const MessageService::Message &m) {
            asked << m.text;
            return answers.isEmpty() ? Answer::No : answers.takeFirst();
        });
        w("btnGravar")->click();
        const QString offer = QStringLiteral("Outra estação de trabalho está gravando o mesmo registro e não o liberou a "
                                             "tempo. Nada foi gravado e o que foi digitado continua na tela: tente de "
                                             "novo.\n\nDeseja tentar de novo agora?");
        // One confirmation and one offer; No leaves the screen New with the typing intact and
        // nothing written.
        QCOMPARE(asked, (QStringList{QStringLiteral("Confirma a Gravação?"), offer}));
        QVERIFY(onMaintenance());
        QCOMPARE(screen->mode(), TCAD_Protocolo::Mode::New);
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO NA VEZ DE OUTRA MESA"));
        QCOMPARE(protocolCount(), 0);

        asked.clear();
        answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        // Yes to confirm, Yes to the first offer, which fails again, then the other desk lets go
        // as the second offer arrives; that Yes saves.
        MessageService::setResponder([&](const MessageService::Message &m) {
            asked << m.text;
            if (asked.size() == 3)
                holder.reset();  // the other desk lets go
            return answers.isEmpty() ? Answer::No : answers.takeFirst();
        });
        w("btnGravar")->click();
        QCOMPARE(asked, (QStringList{QStringLiteral("Confirma a Gravação?"), offer, offer}));
        // Number 00001, because no blocked attempt consumed one.
        QCOMPARE(w<QLineEdit>("edtIdProtocolo")->text(), QStringLiteral("00001"));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(),
                 QStringLiteral("PEDIDO NA VEZ DE OUTRA MESA"));
    }

    // "Alterar" opens an active protocol for change and a cancelled one
    // for viewing only; on an empty list it does nothing.
    void alterarActiveAndCancelled() {
        open();
        // On an empty list "Alterar" stays on the list.
        w("btnAlterar")->click();
        QVERIFY(onList());

        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addProtocol(QStringLiteral("00002"), QStringLiteral("2014"), QDate(2014, 3, 11), QStringLiteral("1"));
        addDocument(QStringLiteral("00002"), QStringLiteral("2014"), 1, QStringLiteral("RG"), 2);
        // Reopened so the list reads the rows just added.
        open();
        w("btnAlterar")->click();
        QVERIFY(onMaintenance());
        // The active protocol opens in Edit with every box enabled; the cancelled one below opens
        // in Browse with all of them disabled.
        QCOMPARE(protocols().state(), RecordSet::State::Edit);
        QCOMPARE(w<QDateEdit>("dtpEntrada")->date(), QDate(2014, 3, 10));
        QCOMPARE(w<QComboBox>("cbStatus")->currentText(), QStringLiteral("ATIVO"));
        QVERIFY(enabled({"dtpEntrada", "edtSolicitante", "cbSolicitante", "edtAssunto", "cbAssunto", "mmDescricao",
                         "btnIncluirSolicitante", "btnIncluirAssunto", "btnGravar", "cbStatus", "btnIncluirDocumento",
                         "btnAlterarDocumento", "btnExcluirDocumento", "btnEtiqueta"}));
        QVERIFY(disabled({"btnEtiquetaDocumento"}));  // no document
        QCOMPARE(QApplication::focusWidget(), w<QWidget>("edtSolicitante"));
        QVERIFY(f->messages().isEmpty());
        appendToDescription(QStringLiteral(" URGENTE"));
        // Index 2 of the status combo stores status "2", which removes the protocol from the
        // active list.
        w<QComboBox>("cbStatus")->setCurrentIndex(2);
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QVERIFY(onList());
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO URGENTE"));
        // Archived, it leaves the list of active protocols.
        QCOMPARE(column(QStringLiteral("STATUS"), "00001", "2014").toString(), QStringLiteral("2"));
        QCOMPARE(listed(), QStringList());
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("0"));

        w<QComboBox>("cbStatusFiltro")->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal the screen reacts to is emitted
        // by hand.
        emit w<QComboBox>("cbStatusFiltro")->activated(1);
        QCOMPARE(listed(), QStringList{QStringLiteral("00002/2014")});
        w("btnAlterar")->click();
        QVERIFY(onMaintenance());
        QCOMPARE(protocols().state(), RecordSet::State::Browse);
        QCOMPARE(w<QComboBox>("cbStatus")->currentText(), QStringLiteral("CANCELADO"));
        QVERIFY(disabled({"dtpEntrada", "edtSolicitante", "cbSolicitante", "edtAssunto", "cbAssunto", "mmDescricao",
                          "btnIncluirSolicitante", "btnIncluirAssunto", "btnGravar", "cbStatus", "btnIncluirDocumento",
                          "btnAlterarDocumento", "btnExcluirDocumento", "btnEtiqueta", "btnEtiquetaDocumento"}));
        // Totals come from the one RG document with 2 pages.
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("1"));
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), w<QWidget>("btnSairManutencao"));
    }

    // Another workstation changed the protocol while this one had it open:
    // the save is refused and nothing is overwritten; taking the stored
    // version keeps what this desk typed and shows what the other changed.
    void aProtocolChangedElsewhereIsTakenWithTheTypingKept() {
        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        open();
        w("btnAlterar")->click();
        appendToDescription(QStringLiteral(" URGENTE"));
        // The direct update stands for another workstation changing the requester and the entry
        // date.
        f->execute(QStringLiteral("update TBPROTOCOLO set SOLICITANTE = 2, DATADEENTRADA = '2014-03-12' "
                                  "where IDPROTOCOLO = '00001' and ANO = '2014'"));

        // Yes to the save, then Yes to taking the stored version after the refusal.
        f->answer({Answer::Yes, Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts().mid(1, 1),
                 QStringList{QStringLiteral("O registro foi alterado ou excluído em outra estação de trabalho; a "
                                            "alteração não foi gravada.")});
        QCOMPARE(f->messages().size(), 3);
        QVERIFY(onMaintenance());
        // The database keeps "PEDIDO"; the screen keeps the typed description and takes requester
        // 002 and 12 March from the stored version.
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO"));
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO URGENTE"));
        QCOMPARE(w<QLineEdit>("edtSolicitante")->text(), QStringLiteral("002"));
        QCOMPARE(w<QDateEdit>("dtpEntrada")->date(), QDate(2014, 3, 12));

        // The next save writes the merged protocol in full.
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QVERIFY2(onList(), qPrintable(f->messageTexts().join('|')));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO URGENTE"));
        QCOMPARE(column(QStringLiteral("SOLICITANTE"), "00001", "2014").toInt(), 2);
        QCOMPARE(column(QStringLiteral("DATADEENTRADA"), "00001", "2014").toDate(), QDate(2014, 3, 12));

        // A document changed elsewhere: its page count is this desk's, its
        // name the other's.
        addDocument(QStringLiteral("00001"), QStringLiteral("2014"), 1, QStringLiteral("RG"), 1);
        w("btnAlterar")->click();
        w("btnAlterarDocumento")->click();
        typeInto(w<QLineEdit>("edtPaginas"), QStringLiteral("4"));
        // The other desk renames the document while this desk has typed 4 pages.
        f->execute(QStringLiteral("update TBDOCUMENTOS set NOMEDOCUMENTO = 'RG E CPF' where IDPROTOCOLO = '00001'"));
        f->clearMessages();
        f->answer({Answer::Yes, Answer::Yes});
        // After the refusal the entry stays open with the stored name and the typed pages; the
        // second "Gravar" writes "RG E CPF/4".
        w("btnGravarDocumento")->click();
        QCOMPARE(f->messages().size(), 3);
        QVERIFY(w<QGroupBox>("grpManutencaoDocumentos")->isVisible());
        QCOMPARE(w<QLineEdit>("edtNomeDocumento")->text(), QStringLiteral("RG E CPF"));
        QCOMPARE(w<QLineEdit>("edtPaginas")->text(), QStringLiteral("4"));
        f->answer({Answer::Yes});
        w("btnGravarDocumento")->click();
        QVERIFY(!w<QGroupBox>("grpManutencaoDocumentos")->isVisible());
        QCOMPARE(f->scalar(QStringLiteral("select NOMEDOCUMENTO || '/' || PAGINA from TBDOCUMENTOS")).toString(),
                 QStringLiteral("RG E CPF/4"));
        w("btnSairManutencao")->click();
        // The documents are cleared so the last part runs without any.
        f->execute(QStringLiteral("delete from TBDOCUMENTOS"));

        // Declined, or removed meanwhile: the typing stays and "&Sair" leaves.
        w("btnAlterar")->click();
        QTest::keyClicks(w<QPlainTextEdit>("mmDescricao"), QStringLiteral("!"));
        // The protocol is deleted while it is open here. The refusal names "Sair" and the screen
        // stays on the protocol with the typing; "Sair" then leaves, writing nothing.
        f->execute(QStringLiteral("delete from TBPROTOCOLO where IDPROTOCOLO = '00001' and ANO = '2014'"));
        f->clearMessages();
        f->answer({Answer::Yes, Answer::Yes});
        w("btnGravar")->click();
        // The way back is the button this screen has.
        QCOMPARE(f->messageTexts().last(), QStringLiteral("Este registro foi excluído em outra estação de trabalho. "
                                                          "Use Sair para voltar à lista."));
        QVERIFY(onMaintenance());
        QVERIFY(w<QPlainTextEdit>("mmDescricao")->toPlainText().contains(QLatin1Char('!')));
        w("btnSairManutencao")->click();
        QVERIFY(onList());
        QCOMPARE(protocolCount(), 0);
    }

    // Two clerks change the same fields of one protocol: the second, having
    // taken the stored version, sees the first one's values beside the boxes
    // and is asked before "&Gravar" replaces them; No writes nothing.
    void aFieldChangedAtBothDesksIsShownAndAskedAbout() {
        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        open();
        w("btnAlterar")->click();
        appendToDescription(QStringLiteral(" URGENTE"));
        w<QDateEdit>("dtpEntrada")->setDate(QDate(2014, 3, 11));

        // The other clerk, at a workstation of their own.
        Workstation other(f->databaseName);
        RecordSet &theirs = other.cadastro.cdsTBProtocolo;
        theirs.open();
        // A composite key is located with semicolon-separated field names and one value per field.
        QVERIFY(theirs.locate(QStringLiteral("IDPROTOCOLO;ANO"), {QStringLiteral("00001"), QStringLiteral("2014")}));
        theirs.edit();
        theirs.field(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("PEDIDO DE ALVARÁ"));
        theirs.field(QStringLiteral("DATADEENTRADA")).setValue(QDate(2014, 3, 12));
        theirs.field(QStringLiteral("SOLICITANTE")).setAsInteger(2);
        theirs.post();
        // post finishes the edit locally; applyUpdates writes it to the database.
        theirs.applyUpdates();

        f->answer({Answer::Yes, Answer::Yes});
        w("btnGravar")->click();
        // The typed description is kept, while the requester changed only at the other desk is
        // taken from there.
        QCOMPARE(f->messages().size(), 3);  // the save, the refusal, the offer
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO URGENTE"));
        QCOMPARE(w<QLineEdit>("edtSolicitante")->text(), QStringLiteral("002"));  // changed there only
        // The description and the date changed at both desks, so each gets a label beside its box
        // with the other desk's value.
        auto *description = w<QLabel>("lblOutraEstacao_mmDescricao");
        QVERIFY(description->isVisible());
        QCOMPARE(description->text(), QStringLiteral("Na outra estação:\nPEDIDO DE ALVARÁ"));
        QVERIFY(description->toolTip().contains(QStringLiteral("PEDIDO DE ALVARÁ")));
        QCOMPARE(w<QLabel>("lblOutraEstacao_dtpEntrada")->text(), QStringLiteral("Na outra estação:\n12/03/2014"));
        // The requester changed only at the other desk, so no label is created for it.
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("lblOutraEstacao_cbSolicitante")));

        f->clearMessages();
        // Yes to the save, No to replacing: nothing is written and the labels stay.
        f->answer({Answer::Yes, Answer::No});
        w("btnGravar")->click();
        // The fields are named in the order of the boxes: "Data de Entrada", then "Descrição".
        QCOMPARE(f->messageTexts().value(1),
                 QStringLiteral("Os campos \"Data de Entrada\" e \"Descrição\" foram alterados também em outra estação "
                                "de trabalho; o valor gravado lá está ao lado de cada caixa.\n\nDeseja substituí-los "
                                "pelo que está na tela?"));
        QCOMPARE(f->messages().size(), 2);
        QVERIFY(onMaintenance());
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), QStringLiteral("PEDIDO URGENTE"));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO DE ALVARÁ"));
        QVERIFY(description->isVisible());

        f->clearMessages();
        // Yes writes this desk's description and date, keeps the other desk's requester and hides
        // the labels.
        f->answer({Answer::Yes, Answer::Yes});
        w("btnGravar")->click();
        QVERIFY2(onList(), qPrintable(f->messageTexts().join('|')));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), QStringLiteral("PEDIDO URGENTE"));
        QCOMPARE(column(QStringLiteral("DATADEENTRADA"), "00001", "2014").toDate(), QDate(2014, 3, 11));
        QCOMPARE(column(QStringLiteral("SOLICITANTE"), "00001", "2014").toInt(), 2);
        QVERIFY(!description->isVisible());

        // Written once, the next change asks nothing.
        w("btnAlterar")->click();
        QVERIFY(!description->isVisible());
        QTest::keyClicks(w<QPlainTextEdit>("mmDescricao"), QStringLiteral("!"));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
    }

    // The documents group: entered, changed and removed at once, numbered
    // per protocol, with the two totals.
    void documentsOfAProtocol() {
        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        // The same number in two years. The 2013 document must neither show under 2014 nor affect
        // its numbering, so 2014's first document is 001.
        addProtocol(QStringLiteral("00001"), QStringLiteral("2013"), QDate(2013, 3, 10));
        addDocument(QStringLiteral("00001"), QStringLiteral("2013"), 1, QStringLiteral("OUTRO ANO"), 50);
        open();
        // Locating by year puts the list cursor on 00001/2014.
        QVERIFY(protocols().locate(QStringLiteral("ANO"), QStringLiteral("2014")));
        w("btnAlterar")->click();
        auto *entry = w<QGroupBox>("grpManutencaoDocumentos");
        QVERIFY(!entry->isVisible());
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("0"));

        // "Alterar" on no document does nothing.
        w("btnAlterarDocumento")->click();
        QVERIFY(!entry->isVisible());
        QVERIFY(f->messages().isEmpty());

        // Opens an entry and checks that the list and its buttons wait and that focus is in the
        // name box, then types and confirms once.
        auto enter = [&](const QString &name, const QString &pages) {
            w("btnIncluirDocumento")->click();
            QVERIFY(entry->isVisible());
            QVERIFY(disabled({"btnIncluirDocumento", "btnAlterarDocumento", "btnExcluirDocumento", "DBGrid2"}));
            QCOMPARE(QApplication::focusWidget(), w<QWidget>("edtNomeDocumento"));
            typeInto(w<QLineEdit>("edtNomeDocumento"), name);
            typeInto(w<QLineEdit>("edtPaginas"), pages);
            f->answer({Answer::Yes});
            w("btnGravarDocumento")->click();
        };
        // Empty pages are refused and the entry stays. After 3 is typed the save goes through,
        // storing "rg" as "RG".
        enter(QStringLiteral("rg"), QString());
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Informações Inválidas para Gravação!")});
        QVERIFY(entry->isVisible());
        typeInto(w<QLineEdit>("edtPaginas"), QStringLiteral("3"));
        f->answer({Answer::Yes});
        w("btnGravarDocumento")->click();
        QVERIFY(!entry->isVisible());
        QVERIFY(enabled({"btnIncluirDocumento", "btnAlterarDocumento", "btnExcluirDocumento", "DBGrid2",
                         "btnEtiquetaDocumento"}));
        // The document number is displayed padded to three digits.
        QCOMPARE(documents().field(QStringLiteral("IDDOCUMENTO")).displayText(), QStringLiteral("001"));
        QCOMPARE(documents().field(QStringLiteral("NOMEDOCUMENTO")).asString(), QStringLiteral("RG"));
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("1"));
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), QStringLiteral("3"));

        enter(QStringLiteral("CPF"), QStringLiteral("5"));
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("2"));
        // Two documents with 3 + 5 = 8 pages.
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), QStringLiteral("8"));

        // "Voltar" leaves nothing behind.
        w("btnIncluirDocumento")->click();
        typeInto(w<QLineEdit>("edtNomeDocumento"), QStringLiteral("ABANDONADO"));
        w("btnVoltarDocumento")->click();
        QVERIFY(!entry->isVisible());
        QCOMPARE(documents().recordCount(), 2);
        // After "Voltar", focus goes back to the documents' "Incluir".
        QCOMPARE(QApplication::focusWidget(), w<QWidget>("btnIncluirDocumento"));

        // Change the first: 3 pages become 4.
        QVERIFY(documents().locate(QStringLiteral("IDDOCUMENTO"), 1));
        w("btnAlterarDocumento")->click();
        QVERIFY(entry->isVisible());
        typeInto(w<QLineEdit>("edtPaginas"), QStringLiteral("4"));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravarDocumento")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
        // Changing document 1 from 3 pages to 4 raises the total from 8 to 9.
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), QStringLiteral("9"));
        QCOMPARE(QApplication::focusWidget(), w<QWidget>("btnAlterarDocumento"));

        // Remove the first; the second keeps its number and the next is 3.
        QVERIFY(documents().locate(QStringLiteral("IDDOCUMENTO"), 1));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnExcluirDocumento")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Deleção?")});
        QCOMPARE(w<QLineEdit>("edtTotalDocumentos")->text(), QStringLiteral("1"));
        // Removing document 1's 4 pages leaves 9 − 4 = 5.
        QCOMPARE(w<QLineEdit>("edtTotalPaginas")->text(), QStringLiteral("5"));
        enter(QStringLiteral("CONTRATO"), QStringLiteral("1"));
        // Both of 2014's documents are numbered 2 and 3.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBDOCUMENTOS where ANO = '2014'")).toInt(), 2);
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBDOCUMENTOS where ANO = '2014' and IDDOCUMENTO in (2, 3)"))
                     .toInt(),
                 2);

        // The document labels: the button and a double click on the list.
        w<QToolButton>("btnEtiquetaDocumento")->click();
        // The grid's double-click signal is emitted directly; it prints the labels the button
        // does.
        emit w<RecordGrid>("DBGrid2")->listDoubleClicked();
        QCOMPARE(printed, (QStringList{QStringLiteral("etiquetas 00001/2014"), QStringLiteral("etiquetas 00001/2014")}));

        // Leaving the protocol keeps the documents written.
        w("btnSairManutencao")->click();
        // Documents are written at their own "Gravar", so leaving the protocol keeps them.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from TBDOCUMENTOS where ANO = '2014'")).toInt(), 2);
    }

    // A document has at least one page, new or changed; the five digits
    // of the box are all taken.
    void documentPageCounts_data() {
        QTest::addColumn<bool>("change");  // an existing document changed, not a new one
        QTest::addColumn<QString>("pages");
        QTest::addColumn<bool>("saved");
        // "0" and "00000" are both refused, so the number is judged and not the text; "99999"
        // fills the five digits and is saved.
        QTest::newRow("novo, 0") << false << "0" << false;
        QTest::newRow("novo, 00000") << false << "00000" << false;
        QTest::newRow("novo, 1") << false << "1" << true;
        QTest::newRow("novo, 99999") << false << "99999" << true;
        QTest::newRow("alterado, 0") << true << "0" << false;
        QTest::newRow("alterado, 7") << true << "7" << true;
    }
    void documentPageCounts() {
        QFETCH(bool, change);
        QFETCH(QString, pages);
        QFETCH(bool, saved);
        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addDocument(QStringLiteral("00001"), QStringLiteral("2014"), 1, QStringLiteral("RG"), 2);
        open();
        w("btnAlterar")->click();
        w(change ? "btnAlterarDocumento" : "btnIncluirDocumento")->click();
        typeInto(w<QLineEdit>("edtNomeDocumento"), QStringLiteral("CERTIDAO"));
        typeInto(w<QLineEdit>("edtPaginas"), pages);
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravarDocumento")->click();
        // Sums pages over every document. A change replaces the existing 2 pages: "alterado, 7"
        // gives 7 and "novo, 1" gives 2 + 1 = 3.
        const int stored = f->scalar(QStringLiteral("select sum(PAGINA) from TBDOCUMENTOS")).toInt();
        if (saved) {
            QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
            QCOMPARE(stored, (change ? 0 : 2) + pages.toInt());
            QVERIFY(!w<QGroupBox>("grpManutencaoDocumentos")->isVisible());
        } else {
            QCOMPARE(f->messageTexts(),
                     QStringList{QStringLiteral("Quantidade de páginas inválida!\n\nInforme ao menos 1 página.")});
            QCOMPARE(stored, 2);
            // The entry stays as typed for a correction.
            QVERIFY(w<QGroupBox>("grpManutencaoDocumentos")->isVisible());
            QCOMPARE(w<QLineEdit>("edtNomeDocumento")->text(), QStringLiteral("CERTIDAO"));
            // Focus goes back to the pages box for the correction.
            QCOMPARE(QApplication::focusWidget(), w<QWidget>("edtPaginas"));
        }
    }

    // The list: filters by status and period, the find boxes and "Exibir
    // &Todos".
    void listFiltersAndFind() {
        addProtocol(QStringLiteral("00012"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addProtocol(QStringLiteral("00013"), QStringLiteral("2014"), QDate(2014, 4, 2));
        addProtocol(QStringLiteral("00014"), QStringLiteral("2014"), QDate(2014, 3, 31), QStringLiteral("1"));
        addProtocol(QStringLiteral("00011"), QStringLiteral("2014"), QDate(2014, 3, 1));
        addProtocol(QStringLiteral("00099"), QStringLiteral("2013"), QDate(2013, 3, 20));
        open();
        // The cancelled 00014 is missing. The 2013 protocol appears though the period boxes show
        // June 2014, so the opening list is not cut by the period.
        QCOMPARE(listed(), (QStringList{"00013/2014", "00012/2014", "00011/2014", "00099/2013"}));
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("4"));
        QCOMPARE(w<QLineEdit>("edtConsultaAno")->text(), QStringLiteral("2014"));
        QCOMPARE(w<QComboBox>("cbStatusFiltro")->currentText(), QStringLiteral("ATIVO"));
        // The period defaults to the current month, 1 to 30 June.
        QCOMPARE(w<QDateEdit>("dtpDe")->date(), QDate(2014, 6, 1));
        QCOMPARE(w<QDateEdit>("dtpAte")->date(), QDate(2014, 6, 30));

        auto *number = w<QLineEdit>("edtConsultaNumero");
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("12"));
        leaveBox();
        // Two typed digits, padded on leaving the box.
        QCOMPARE(number->text(), QStringLiteral("00012"));
        w("btnLocalizar")->click();
        QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00012"));
        QVERIFY(f->messages().isEmpty());

        struct Find {
            QString number, year, message;
        };
        // setText skips the padding on leaving the box. An unpadded number and a two-digit year
        // are refused as invalid, and a well-formed key absent from the list is not found; the
        // cursor stays on 00012 each time.
        const Find finds[] = {
            {QStringLiteral("00012"), QStringLiteral("14"), QStringLiteral("Código/Ano inválido!")},
            {QStringLiteral("12"), QStringLiteral("2014"), QStringLiteral("Código/Ano inválido!")},
            {QStringLiteral("00012"), QStringLiteral("2013"), QStringLiteral("Protocolo NÃO localizado!")},
        };
        for (const Find &find : finds) {
            f->clearMessages();
            number->setText(find.number);
            w<QLineEdit>("edtConsultaAno")->setText(find.year);
            w("btnLocalizar")->click();
            QCOMPARE(f->messageTexts(), QStringList{find.message});
            QCOMPARE(f->messages().first().icon, MessageService::Icon::Warning);
            QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00012"));
        }

        // Enter in the number or the year box finds once both hold
        // something; with one empty it moves on as Tab does.
        f->clearMessages();
        auto *year = w<QLineEdit>("edtConsultaAno");
        year->setText(QStringLiteral("2014"));
        typeInto(number, QStringLiteral("11"));
        // Return in the number box pads it and finds 00011.
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(number->text(), QStringLiteral("00011"));
        QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00011"));
        typeInto(number, QStringLiteral("00013"));
        year->setFocus();
        // Keypad Enter in the year box finds just as Return does.
        QTest::keyClick(year, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00013"));
        QVERIFY(f->messages().isEmpty());
        number->clear();
        number->setFocus();
        // With the number empty, Return moves to the year box and searches nothing.
        QTest::keyClick(number, Qt::Key_Return);
        QVERIFY(f->messages().isEmpty());
        QCOMPARE(screen->focusWidget(), w<QWidget>("edtConsultaAno"));  // moved on, nothing searched
        QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00013"));

        // Cancelled protocols: an active one is not found among them.
        auto *status = w<QComboBox>("cbStatusFiltro");
        status->setCurrentIndex(1);
        emit status->activated(1);
        // Among cancelled protocols only 00014 is listed, so the active 00012 is not found.
        QCOMPARE(listed(), QStringList{QStringLiteral("00014/2014")});
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("1"));
        f->clearMessages();
        number->setText(QStringLiteral("00012"));
        w<QLineEdit>("edtConsultaAno")->setText(QStringLiteral("2014"));
        w("btnLocalizar")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Protocolo NÃO localizado!")});

        // March 2014, both ends included.
        status->setCurrentIndex(0);
        w<QDateEdit>("dtpDe")->setDate(QDate(2014, 3, 1));
        // Status is back to active and the period runs from 1 to 10 March: 00011 (1 March) and
        // 00012 (10 March) are in, 00013 (2 April) is out.
        w<QDateEdit>("dtpAte")->setDate(QDate(2014, 3, 10));
        w("btnFiltrar")->click();
        QCOMPARE(listed(), (QStringList{"00012/2014", "00011/2014"}));
        w<QDateEdit>("dtpDe")->setDate(QDate(2014, 3, 11));
        w("btnFiltrar")->click();
        // A start after the end, 11 to 10 March, lists nothing.
        QCOMPARE(listed(), QStringList());
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("0"));

        // Lists every active protocol again and clears the number box, but keeps the year and the
        // period dates.
        w("btnExibirTodos")->click();
        QCOMPARE(listed(), (QStringList{"00013/2014", "00012/2014", "00011/2014", "00099/2013"}));
        QCOMPARE(number->text(), QString());
        QCOMPARE(w<QLineEdit>("edtConsultaAno")->text(), QStringLiteral("2014"));
        QCOMPARE(status->currentText(), QStringLiteral("ATIVO"));
        QCOMPARE(w<QDateEdit>("dtpDe")->date(), QDate(2014, 3, 11));
    }

    // Cancelling through the dialog: the reason is asked until given, the
    // trailer goes on the description and the protocol leaves the list.
    void cancellingAProtocol() {
        addProtocol(QStringLiteral("00012"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addProtocol(QStringLiteral("00013"), QStringLiteral("2014"), QDate(2014, 3, 9));
        addProtocol(QStringLiteral("00015"), QStringLiteral("2014"), QDate(2014, 3, 8), QStringLiteral("2"));
        open();
        QCOMPARE(protocols().field(QStringLiteral("IDPROTOCOLO")).asString(), QStringLiteral("00012"));

        // No at the question: the dialog does not open.
        f->answer({Answer::No});
        w("btnCancelarProtocolo")->click();
        // The protocol is named by number and year run together.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Deseja CANCELAR o protocolo de Nº000122014?")});

        f->clearMessages();
        f->answer({Answer::Yes});
        QStringList shown;
        // An empty reason with OK is refused and the dialog asks again; the second step's reason
        // is accepted.
        whenDialogOpens({{QString(), "btnOK"}, {QStringLiteral("DESISTÊNCIA DO REQUERENTE"), "btnOK"}}, &shown);
        w("btnCancelarProtocolo")->click();
        QCOMPARE(f->messageTexts(), (QStringList{QStringLiteral("Deseja CANCELAR o protocolo de Nº000122014?"),
                                                 QStringLiteral("Informe o motivo do cancelamento!"),
                                                 QStringLiteral("Protocolo de Nº000122014 cancelado com sucesso!")}));
        QCOMPARE(f->messages().at(1).icon, MessageService::Icon::Error);
        QCOMPARE(f->messages().at(2).icon, MessageService::Icon::Information);
        QCOMPARE(shown, QStringList{QString()});
        QCOMPARE(column(QStringLiteral("STATUS"), "00012", "2014").toString(), QStringLiteral("1"));
        // The trailer goes after the old description with " / ", giving the reason and the clock's
        // date.
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00012", "2014").toString(),
                 QStringLiteral("PEDIDO / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: DESISTÊNCIA DO "
                                "REQUERENTE / DATA DO CANCELAMENTO: 05/06/2014"));
        // The cancelled protocol leaves the list, and the cursor moves to 00013.
        QCOMPARE(listed(), QStringList{QStringLiteral("00013/2014")});
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), QStringLiteral("1"));

        // "Cancelar" changes nothing, though a reason was given before; the
        // dialog opens empty.
        f->clearMessages();
        f->answer({Answer::Yes});
        shown.clear();
        // A reason is typed but "Cancelar" pressed: only the question was shown, the session keeps
        // no reason and the protocol is unchanged.
        whenDialogOpens({{QStringLiteral("ENGANO"), "btnCancelar"}}, &shown);
        w("btnCancelarProtocolo")->click();
        QCOMPARE(shown, QStringList{QString()});
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Deseja CANCELAR o protocolo de Nº000132014?")});
        QCOMPARE(f->session.CancellationReason, QString());
        QCOMPARE(column(QStringLiteral("STATUS"), "00013", "2014").toString(), QStringLiteral("0"));
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00013", "2014").toString(), QStringLiteral("PEDIDO"));

        // An archived protocol is refused as already cancelled.
        auto *status = w<QComboBox>("cbStatusFiltro");
        status->setCurrentIndex(2);
        emit status->activated(2);
        f->clearMessages();
        w("btnCancelarProtocolo")->click();
        // Status "2" is refused as already cancelled.
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("O protocolo de Nº000152014 já foi cancelado!")});
        QCOMPARE(f->messages().first().icon, MessageService::Icon::Error);
        QCOMPARE(column(QStringLiteral("STATUS"), "00015", "2014").toString(), QStringLiteral("2"));
    }

    // A cancellation written whose list then cannot be read again is told
    // as it happened; the next reading of the list shows it.
    void aCancellationWhoseListIsNotReadAgain() {
        addProtocol(QStringLiteral("00012"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addProtocol(QStringLiteral("00013"), QStringLiteral("2014"), QDate(2014, 3, 9));
        // Once a protocol has been changed, reading the protocols fails.
        f->execute(QStringLiteral("create table LEITURA_FALHA (N integer)"));
        // The computed column divides by zero once LEITURA_FALHA has a row, and the trigger adds a
        // row on any protocol update. The cancellation's own update succeeds, and every read of
        // the list after it fails.
        f->execute(QStringLiteral("alter table TBPROTOCOLO add LEITURA computed by "
                                  "(case when exists (select 1 from LEITURA_FALHA) then 1 / 0 else 0 end)"));
        f->execute(QStringLiteral("create trigger TR_LEITURA for TBPROTOCOLO after update as "
                                  "begin insert into LEITURA_FALHA values (1); end"));
        open();
        f->answer({Answer::Yes});
        whenDialogOpens({{QStringLiteral("DESISTÊNCIA"), "btnOK"}});
        w("btnCancelarProtocolo")->click();
        QCOMPARE(column(QStringLiteral("STATUS"), "00012", "2014").toString(), QStringLiteral("1"));
        const MessageService::Message told = f->messages().last();
        QCOMPARE(told.text, QStringLiteral("Protocolo de Nº000122014 cancelado com sucesso!\n\nA lista de protocolos "
                                           "não pôde ser lida novamente; o cancelamento aparece na próxima leitura."));
        QCOMPARE(told.icon, MessageService::Icon::Warning);
        QVERIFY(!told.details.isEmpty());

        f->execute(QStringLiteral("delete from LEITURA_FALHA"));
        w("btnExibirTodos")->click();
        QCOMPARE(listed(), QStringList{QStringLiteral("00013/2014")});
    }

    // Odd rows pale blue, even rows the window's colour.
    void listRowsArePaintedAlternately() {
        addProtocol(QStringLiteral("00001"), QStringLiteral("2014"), QDate(2014, 3, 10));
        addProtocol(QStringLiteral("00002"), QStringLiteral("2014"), QDate(2014, 3, 9));
        open();
        auto *grid = w<RecordGrid>("DBGrid1");
        // Grabs the painted viewport so actual pixel colours can be compared.
        const QImage image = grid->viewport()->grab().toImage();
        auto colourAt = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // Samples near the right edge of the cell, away from the text.
            return QColor(image.pixel(cell.right() - 3, cell.center().y()));
        };
        // The first row is the pale blue one.
        QCOMPARE(colourAt(0), QColor(230, 242, 255));
        QCOMPARE(colourAt(1), grid->palette().color(QPalette::Base));
    }

    // Text that people type or paste: quotes, wildcards, a long paste and
    // characters beyond Latin reach the database as typed, cut at 500.
    void hostileText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Quotes, percent signs, underscores and a comment marker must be stored verbatim.
        const QString quotes = QStringLiteral("D'ÁVILA \"100%\" _X_ ; -- drop table TBPROTOCOLO");
        QTest::newRow("quotes and wildcards") << quotes << quotes;
        const QString wide = QStringLiteral("申请营业执照 😀👍🏽");
        QTest::newRow("chinese and emoji") << wide << wide;
        // Five code points repeated 2000 times give 10,000 characters, 12,000 UTF-16 units. 500 =
        // 83 × 6 + 2, so the cut ends after "'%" and does not split an emoji.
        const QString paste = QString(QStringLiteral("'%_中😀")).repeated(2000);
        QTest::newRow("10,000 characters") << paste << paste.left(500);
    }
    void hostileText() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        open();
        enterNew(QStringLiteral("1"), QStringLiteral("2"), QString());
        // insertPlainText stands for a paste; the box itself cuts the text at 500.
        w<QPlainTextEdit>("mmDescricao")->insertPlainText(text);
        QCOMPARE(w<QPlainTextEdit>("mmDescricao")->toPlainText(), stored);
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{QStringLiteral("Confirma a Gravação?")});
        QCOMPARE(column(QStringLiteral("DESCRICAO"), "00001", "2014").toString(), stored);

        // The find boxes take digits only.
        w("btnSairManutencao")->click();
        auto *number = w<QLineEdit>("edtConsultaNumero");
        number->setFocus();
        // Only the digit 1 gets into the number box and is padded to 00001; the year box rejects
        // everything and keeps 2014, so "Localizar" finds 00001/2014 without a message.
        typeText(number, QStringLiteral("'%_中😀1"));
        typeText(w<QLineEdit>("edtConsultaAno"), QStringLiteral("'%中"));
        leaveBox();
        QCOMPARE(number->text(), QStringLiteral("00001"));
        f->clearMessages();
        w("btnLocalizar")->click();
        QVERIFY2(f->messages().isEmpty(), qPrintable(f->messageTexts().join('|')));
    }

    // A requester and a subject registered on the way are chosen at once.
    void registeringOnTheWay() {
        open();
        w("btnNovo")->click();
        // The subject registry is modal, so it is driven from a zero timer queued before the
        // click: include, describe, save, leave.
        QTimer::singleShot(0, this, [] {
            auto *registry = QApplication::activeModalWidget();
            QVERIFY(registry);
            QCOMPARE(registry->windowTitle(), QStringLiteral("Cadastro de Assuntos"));
            named<QPushButton>(registry, QStringLiteral("btnIncluir"))->click();
            typeInto(named<QLineEdit>(registry, QStringLiteral("edtDescricao")), QStringLiteral("PODA DE ÁRVORE"));
            named<QPushButton>(registry, QStringLiteral("btnGravar"))->click();
            named<QPushButton>(registry, QStringLiteral("btnSair"))->click();
        });
        f->answer({Answer::Yes});
        w<QToolButton>("btnIncluirAssunto")->click();
        QCOMPARE(w<QComboBox>("cbAssunto")->currentText(), QStringLiteral("PODA DE ÁRVORE"));
        // The new subject gets code 3 after 1 and 2, shown padded; the protocol stays in Insert.
        QCOMPARE(w<QLineEdit>("edtAssunto")->text(), QStringLiteral("003"));
        QCOMPARE(protocols().state(), RecordSet::State::Insert);

        // Closed without saving: nothing chosen.
        QTimer::singleShot(0, this, [] {
            // The requester registry is closed without saving: no requester is chosen and the
            // combo still lists the two.
            named<QPushButton>(QApplication::activeModalWidget(), QStringLiteral("btnSair"))->click();
        });
        w<QToolButton>("btnIncluirSolicitante")->click();
        QCOMPARE(w<QComboBox>("cbSolicitante")->currentText(), QString());
        QCOMPARE(w<QComboBox>("cbSolicitante")->count(), 2);
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The moc include is needed because this
// Q_OBJECT class is defined in the .cpp.
QTEST_MAIN(ProtocolScreenTest)
#include "tst_protocol_screen.moc"
