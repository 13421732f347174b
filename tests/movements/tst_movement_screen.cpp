/*
 * Drives the movement register screen through its own widgets, the way the desk uses it, and
 * checks the screen, the rows it writes and the history it prints. Each test starts in init, which
 * fixes the clock at 3 June 2014, builds a fresh fixture and seeds three sectors, three persons
 * and protocol 00001/2014. The test then calls open() to build the screen, openPage() to move from
 * the list to a protocol's page, and enterMovement() or the smaller helpers to fill an entry.
 * Answers to confirmations are queued with f->answer and modal dialogs are driven by zero-delay
 * timers, both set up before the click that raises them. Results are read back with
 * movementColumn, the fixture's captured messages, the record sets, and the documents collected in
 * printed.
 */
#include "ExternalTools.h"
#include "PagePlaces.h"
#include "UnitFixture.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/records/RecordSet.h"
#include "movements/MovementHistoryPrint.h"
#include "movements/TCAD_Movimentacao.h"
#include "protocols/TFRM_CancelandoProtocolo.h"
#include "registries/TCAD_Setores.h"
#include "reports/layouts/TRelatorio_Movimentacao.h"
#include "ui/FaultMark.h"
#include "ui/MaskedDigitsEdit.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;

// The movement register as the desk uses it: choosing a protocol, recording
// its deliveries, cancelling a wrong one and printing its path.
class MovementScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    // Built by open(), which replaces any earlier screen. cleanup resets it before the fixture it
    // was constructed from.
    std::unique_ptr<TCAD_Movimentacao> screen;
    // Every document the print callback in open() lays out, in the order printed. init clears it,
    // so an empty list means nothing was printed in this test.
    QList<ReportDocument> printed;
    // Its path becomes the session's ProgramFolder in init. As a member it is created once with
    // the test object and shared by every test function; thePrintedHistory writes historico.pdf
    // into it.
    ScratchFolder programFolder;

    // Finds a child of the screen by object name. The template argument is the class looked up and
    // defaults to QPushButton, so buttons need no type.
    template <typename Widget = QPushButton>
    Widget *w(const char *name) const {
        return named<Widget>(screen.get(), QLatin1String(name));
    }
    // The protocol list's record set. Tests read its current record to see which protocol a search
    // or locate left selected.
    RecordSet &protocols() { return f->registries->cdsTBProtocolo; }
    // The history of the open protocol. recordingADelivery checks that leaving the page closes it.
    RecordSet &movements() { return f->registries->cdsTBMovimentacao; }

    // The print callback checks that the request names the screen as its parent, then runs
    // MovementHistoryPrint with a sink that asserts the layout is a TRelatorio_Movimentacao and
    // keeps layout.run()'s document in printed instead of showing it. A failed QVERIFY inside
    // these lambdas only leaves the lambda, but the test is still marked failed.
    void open() {
        screen.reset();
        auto print = [this](const QString &number, const QString &year, QWidget *from) {
            QCOMPARE(from, static_cast<QWidget *>(screen.get()));
            MovementHistoryPrint(*f->unit, f->session, [this](ReportLayout &layout, QWidget *) {
                QVERIFY(dynamic_cast<TRelatorio_Movimentacao *>(&layout));
                printed << layout.run();
            }).print(number, year, from);
        };
        screen = std::make_unique<TCAD_Movimentacao>(*f->registries, f->session, print);
        // The test stops here if the fixture cannot show the screen as the active window, since
        // the focus and keyboard checks below depend on that.
        QVERIFY(UnitFixture::showActive(screen.get()));
    }
    // The list state: the first tab is the only one shown and is current.
    bool onList() const {
        auto *tabs = w<QTabWidget>("PageControl");
        return tabs->isTabVisible(0) && !tabs->isTabVisible(1) && tabs->currentIndex() == 0;
    }
    // The page state: only the maintenance tab is shown, it is current, and the list tab is
    // disabled too, so the list cannot be reached except through the page's own exit.
    bool onPage() const {
        auto *tabs = w<QTabWidget>("PageControl");
        return !tabs->isTabVisible(0) && tabs->isTabVisible(1) && tabs->currentIndex() == 1 && !tabs->isTabEnabled(0);
    }
    // Positional insert of seven columns. The literal 1s match the id-1 requester and subject that
    // init seeds, which is why the page shows ANA DE SOUSA and ALVARA. Status "0" keeps the
    // protocol listed; "1" and "2" drop it, as theProtocolList shows.
    void addProtocol(const QString &number, const QString &year, const QDate &entry, const QString &status = "0") {
        f->execute(QStringLiteral("insert into TBPROTOCOLO values (?, ?, 1, 1, ?, ?, ?)"),
                   {number, year, entry, status, QStringLiteral("PEDIDO DE ALVARA PARA CONSTRUCAO")});
    }
    // The year is fixed to 2014, the operator column to '0002', and the entry date is written
    // again in the last column. Situation "0" is an active delivery; "1" is a cancelled one, as
    // cancellingADelivery reads back.
    void addMovement(const QString &number, int id, const QDate &date, const QTime &time,
                     const QString &situation = QStringLiteral("0"), int sector = 1, int person = 1,
                     const QString &remarks = QStringLiteral("ENTREGUE EM MAOS")) {
        f->execute(QStringLiteral("insert into TBMOVIMENTACAO values (?, ?, '2014', ?, ?, ?, ?, ?, ?, '0002', ?)"),
                   {id, number, sector, person, date, time, situation, remarks, date});
    }
    // Reads every row the list has loaded, in the list's own order, as "number/year", so ordering
    // and filtering can be compared as plain strings.
    QStringList listed() {
        QStringList keys;
        RecordSet &p = protocols();
        for (int row = 0; row < p.recordCount(); ++row)
            keys << p.valueAt(row, p.fieldIndex(QStringLiteral("IDPROTOCOLO"))).toString() + QLatin1Char('/') +
                        p.valueAt(row, p.fieldIndex(QStringLiteral("ANO"))).toString();
        return keys;
    }
    // The protocol chosen on the list, its page opened.
    void openPage(const QString &number, const QString &year = QStringLiteral("2014")) {
        // Moving the current record is what chooses the protocol; btnMovimentar opens the page for
        // whichever record is current.
        QVERIFY(protocols().locate(QStringLiteral("IDPROTOCOLO;ANO"), {number, year}));
        w("btnMovimentar")->click();
        QVERIFY(onPage());
    }
    // Picks a sector by its code and leaves the sector's boxes, as Tab does.
    void chooseSector(const QString &code) {
        // Focus then passes through cbSetor to dtpData with Tab's reason, so each box gets the
        // focus-out a user's Tab would give. After this the sector's name shows in cbSetor and the
        // person box is enabled when the sector has persons.
        typeInto(w<QLineEdit>("edtSetor"), code);
        w<QComboBox>("cbSetor")->setFocus(Qt::TabFocusReason);
        w<QDateEdit>("dtpData")->setFocus(Qt::TabFocusReason);
    }
    void choosePerson(const QString &name) {
        auto *box = w<QComboBox>("cbResponsavel");
        // The test fails with the name printed when the person is not in the list, which happens
        // when the chosen sector does not own that person.
        const int index = box->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which is the signal a user's choice raises, so
        // it is emitted here by hand.
        emit box->activated(index);
    }
    void typeTime(const QString &digits) {
        auto *box = w<MaskedDigitsEdit>("edtHora");
        box->setFocus(Qt::TabFocusReason);
        // Clearing and going home puts the typed digits at the mask's first place, so "1430" reads
        // as 14:30 and "1" leaves a half-filled time.
        box->clear();
        box->home(false);
        QTest::keyClicks(box, digits);
    }
    // "Incluir", then a whole entry.
    void enterMovement(const QString &sector, const QString &person, const QString &time,
                       const QString &remarks = QStringLiteral("PARA PARECER")) {
        w("btnIncluir")->click();
        chooseSector(sector);
        // An empty person skips the choice, leaving the entry with no person for the refusal
        // tests.
        if (!person.isEmpty())
            choosePerson(person);
        typeTime(time);
        auto *box = w<QPlainTextEdit>("mmObservacao");
        box->setFocus(Qt::TabFocusReason);
        // Selecting all first makes the typed remarks replace the box's text rather than add to
        // it.
        box->selectAll();
        QTest::keyClicks(box, remarks);
    }
    QRect onTab(QWidget *widget) const {
        // The widget's rectangle in tabManutencao's coordinates, so group positions compare the
        // same whatever the window's frame.
        return QRect(widget->mapTo(w<QWidget>("tabManutencao"), QPoint(0, 0)), widget->size());
    }
    QVariant movementColumn(const QString &column, int id, const QString &number = QStringLiteral("00001")) {
        // The column name is formatted into the SQL because a column cannot be a bound parameter;
        // the movement id and protocol number are bound. The protocol defaults to 00001, the only
        // one init creates.
        return f->scalar(QStringLiteral("select %1 from TBMOVIMENTACAO where IDMOVIMENTACAO = ? and IDPROTOCOLO = ?")
                             .arg(column),
                         {id, number});
    }
    // Answers the cancellation dialog with a reason, or abandons it.
    void whenReasonAsked(const QString &reason) {
        // Queued with zero delay, so it must be set before the click that opens the dialog; it
        // then runs once that dialog's modal loop processes events. An empty reason takes the
        // dialog's cancel button instead of OK.
        QTimer::singleShot(0, this, [reason] {
            auto *dialog = qobject_cast<TFRM_CancelandoProtocolo *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (reason.isEmpty()) {
                named<QPushButton>(dialog, QStringLiteral("btnCancelar"))->click();
                return;
            }
            named<QPlainTextEdit>(dialog, QStringLiteral("mmMotivo"))->setPlainText(reason);
            named<QPushButton>(dialog, QStringLiteral("btnOK"))->click();
        });
    }

private slots:
    void init() {
        // 3 June 2014 is the date an entry defaults to and the date written into every
        // cancellation trailer below.
        Clock::setNow(QDateTime(QDate(2014, 6, 3), QTime(10, 0)));
        f = std::make_unique<UnitFixture>();
        f->session.OperatorCode = QStringLiteral("0007");
        f->session.ProgramFolder = programFolder.path();
        f->session.StateText = QStringLiteral("ESTADO DO PIAUÍ");
        f->session.RightsNotice = QStringLiteral("Todos os direitos reservados");
        // Sector 1 GABINETE holds JOAO (1) and MARIA (2), sector 2 OBRAS holds PEDRO (3), and
        // sector 3 ARQUIVO holds nobody; the refusal tests rely on ARQUIVO being empty.
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA DE SOUSA')"));
        f->execute(QStringLiteral("insert into TBASSUNTO values (1, 'ALVARA')"));
        f->execute(QStringLiteral("insert into TBSETOR values (1, 'GABINETE')"));
        f->execute(QStringLiteral("insert into TBSETOR values (2, 'OBRAS')"));
        f->execute(QStringLiteral("insert into TBSETOR values (3, 'ARQUIVO')"));
        f->execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (1, 'JOAO', 1)"));
        f->execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (2, 'MARIA', 1)"));
        f->execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (3, 'PEDRO', 2)"));
        addProtocol("00001", "2014", QDate(2014, 5, 20));
        printed.clear();
    }
    void cleanup() {
        // The screen goes first, then the fixture it was built from, then the fixed clock is
        // replaced by an empty QDateTime.
        screen.reset();
        f.reset();
        Clock::setNow({});
    }

    // The period starts on the current month, leap years included.
    void defaultPeriod_data() {
        // Each row gives the day the clock shows and the first and last day of that month, which
        // the period boxes must start with.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 2016 is a leap year, so February ends on the 29th; the 2015 row ends on the 28th.
        QTest::newRow("February of a leap year") << QDate(2016, 2, 10) << QDate(2016, 2, 1) << QDate(2016, 2, 29);
        QTest::newRow("February") << QDate(2015, 2, 10) << QDate(2015, 2, 1) << QDate(2015, 2, 28);
        QTest::newRow("April") << QDate(2014, 4, 30) << QDate(2014, 4, 1) << QDate(2014, 4, 30);
    }
    void defaultPeriod() {
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Set before open() so the screen reads this day, not init's 3 June, while it is built.
        Clock::setNow(QDateTime(today, QTime(9, 0)));
        open();
        QVERIFY(onList());
        QCOMPARE(w<QDateEdit>("dtpDe")->date(), from);
        QCOMPARE(w<QDateEdit>("dtpAte")->date(), to);
        QCOMPARE(w<QLineEdit>("edtConsultaAno")->text(), QString::number(today.year()));
    }

    // Active protocols only, highest number of the latest year first; the
    // period includes its last day; "Exibir Todos" brings back the whole list.
    void theProtocolList() {
        addProtocol("00002", "2014", QDate(2014, 5, 31));
        addProtocol("00003", "2014", QDate(2014, 6, 1));
        addProtocol("00004", "2014", QDate(2014, 5, 2), "1");
        addProtocol("00005", "2014", QDate(2014, 5, 2), "2");
        addProtocol("00001", "2013", QDate(2013, 12, 30));
        open();
        // The first load ignores the default June period: 00002 and 00001 of May and 00001/2013
        // are listed. 00004 and 00005 are left out by their status, and the order is year
        // descending, then number descending.
        QCOMPARE(listed(), (QStringList{"00003/2014", "00002/2014", "00001/2014", "00001/2013"}));
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), "4");

        w<QDateEdit>("dtpDe")->setDate(QDate(2014, 5, 1));
        w<QDateEdit>("dtpAte")->setDate(QDate(2014, 5, 31));
        w("btnFiltrar")->click();
        // Filtering 1 to 31 May keeps 00002, entered on the 31st, so the last day is included;
        // 00003 of 1 June falls outside.
        QCOMPARE(listed(), (QStringList{"00002/2014", "00001/2014"}));
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), "2");

        typeInto(w<QLineEdit>("edtConsultaNumero"), "7");
        w<QLineEdit>("edtConsultaAno")->setText("2010");
        // Resets what was changed above: the number box empties, the year returns to the clock's
        // 2014 and the period start to 1 June.
        w("btnExibirTodos")->click();
        QCOMPARE(listed().size(), 4);
        QCOMPARE(w<QLineEdit>("edtConsultaNumero")->text(), QString());
        QCOMPARE(w<QLineEdit>("edtConsultaAno")->text(), "2014");
        QCOMPARE(w<QDateEdit>("dtpDe")->date(), QDate(2014, 6, 1));
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), "4");
    }

    // The number box pads on leaving; the search looks only at the rows loaded.
    void findingAProtocol_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("current");
        // Columns: typed number, year, the number box after focus leaves it, the message expected,
        // and the protocol current afterwards. An empty box pads to "00000"; every failed search
        // leaves 00001/2014 current.
        QTest::newRow("12 of 2014") << "12" << "2014" << "00012" << QString() << "00012/2014";
        QTest::newRow("12 of 2013, not loaded") << "12" << "2013" << "00012" << "Protocolo NÃO localizado!"
                                                 << "00001/2014";
        QTest::newRow("empty") << QString() << "2014" << "00000" << "Protocolo NÃO localizado!" << "00001/2014";
        // A three-digit year is refused as invalid before any search, with its own message.
        QTest::newRow("a year of three digits") << "1" << "201" << "00001" << "Código/Ano inválido!" << "00001/2014";
        QTest::newRow("cancelled protocols are not listed") << "4" << "2014" << "00004" << "Protocolo NÃO localizado!"
                                                            << "00001/2014";
    }
    void findingAProtocol() {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        QFETCH(QString, padded);
        QFETCH(QString, message);
        QFETCH(QString, current);
        addProtocol("00012", "2014", QDate(2014, 5, 2));
        addProtocol("00012", "2013", QDate(2013, 5, 2));
        addProtocol("00004", "2014", QDate(2014, 5, 2), "1");
        open();
        // May 2014 only: 00012/2013 is not loaded.
        w<QDateEdit>("dtpDe")->setDate(QDate(2014, 5, 1));
        w<QDateEdit>("dtpAte")->setDate(QDate(2014, 5, 31));
        w("btnFiltrar")->click();
        // Making 00001/2014 current first is what lets a failed search be seen leaving the
        // selection where it was.
        protocols().locate(QStringLiteral("IDPROTOCOLO;ANO"), {"00001", "2014"});
        auto *number = w<QLineEdit>("edtConsultaNumero");
        number->setFocus(Qt::TabFocusReason);
        typeInto(number, typed);
        // Moving focus off the number box is what pads it to five digits.
        w<QLineEdit>("edtConsultaAno")->setFocus(Qt::TabFocusReason);
        QCOMPARE(number->text(), padded);
        w<QLineEdit>("edtConsultaAno")->setText(year);
        f->clearMessages();
        w("btnLocalizar")->click();
        // A successful search says nothing; a failed one says exactly one message.
        QCOMPARE(f->messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(protocols().field("IDPROTOCOLO").asString() + "/" + protocols().field("ANO").asString(), current);
    }

    // The page of a protocol, a delivery recorded from end to end, and the
    // layouts of the tab as the entry opens and closes.
    void recordingADelivery() {
        addMovement("00001", 1, QDate(2014, 5, 21), QTime(9, 0));
        open();
        openPage("00001");
        QCOMPARE(w<QLineEdit>("edtNumero")->text(), "00001");
        QCOMPARE(w<QLineEdit>("edtAno")->text(), "2014");
        QCOMPARE(w<QLineEdit>("edtDataEntrada")->text(), "20/05/2014");
        QCOMPARE(w<QLineEdit>("edtSolicitante")->text(), "ANA DE SOUSA");
        QCOMPARE(w<QLineEdit>("edtAssunto")->text(), "ALVARA");
        QCOMPARE(w<QLineEdit>("edtTotalMovimentacoes")->text(), "1");
        QVERIFY(!w<QGroupBox>("grpManutencao")->isVisible());
        // x and width are taken from the group itself, so only the top of 187 and the height of
        // 310 are checked here.
        QCOMPARE(onTab(w<QGroupBox>("grpHistorico")), QRect(onTab(w<QGroupBox>("grpHistorico")).x(), 187,
                                                             w<QGroupBox>("grpHistorico")->width(), 310));
        QVERIFY(w("btnIncluir")->hasFocus());
        QVERIFY(!w("btnGravarRodape")->isVisible());

        // Opening the entry shows the maintenance group at the history's old top of 187, 218 high,
        // and moves the history to 411 with height 86. 187 + 218 + 6 = 411 and 411 + 86 = 497 =
        // 187 + 310, so the history keeps its bottom edge.
        w("btnIncluir")->click();
        QVERIFY(w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(onTab(w<QGroupBox>("grpManutencao")).top(), 187);
        QCOMPARE(w<QGroupBox>("grpManutencao")->height(), 218);
        QCOMPARE(onTab(w<QGroupBox>("grpHistorico")).top(), 411);
        QCOMPARE(w<QGroupBox>("grpHistorico")->height(), 86);
        for (const char *name : {"btnIncluir", "btnCancelar"})
            QVERIFY(!w(name)->isEnabled());
        // Escape must not close the screen while an entry is open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // no way out but "&Sair"
        QVERIFY(screen->isVisible());
        QVERIFY(!w<RecordGrid>("DBGrid2")->isEnabled());
        QCOMPARE(w<QComboBox>("cbSituacao")->currentText(), "ENTREGUE");
        // The entry's date defaults to the clock's day, not to the protocol's entry date.
        QCOMPARE(w<QDateEdit>("dtpData")->date(), QDate(2014, 6, 3));
        QVERIFY(!w<QComboBox>("cbResponsavel")->isEnabled());
        QVERIFY(w<QLineEdit>("edtSetor")->hasFocus());

        chooseSector("2");
        QCOMPARE(w<QComboBox>("cbSetor")->currentText(), "OBRAS");
        QVERIFY(w<QComboBox>("cbResponsavel")->isEnabled());
        QCOMPARE(w<QComboBox>("cbResponsavel")->count(), 1);  // OBRAS has PEDRO alone
        choosePerson("PEDRO");
        typeTime("1430");
        auto *remarks = w<QPlainTextEdit>("mmObservacao");
        remarks->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(remarks, "PARA PARECER");
        // Return leaves the remarks box without adding a line, as the text and focus checks after
        // it show.
        QTest::keyClick(remarks, Qt::Key_Return);  // moves on, no new line
        QCOMPARE(remarks->toPlainText(), "PARA PARECER");
        QVERIFY(!remarks->hasFocus());

        // Queued before the click: the save asks for confirmation and takes this Yes.
        f->answer({Answer::Yes});
        f->clearMessages();
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Confirma a Gravação?"});
        QCOMPARE(movementColumn("SETOR", 2).toInt(), 2);
        // 3 is PEDRO's id; the operator stored is the session's 0007, not the '0002' addMovement
        // writes.
        QCOMPARE(movementColumn("RESPONSAVEL", 2).toInt(), 3);
        QCOMPARE(movementColumn("HORA", 2).toTime(), QTime(14, 30));
        QCOMPARE(movementColumn("DATA", 2).toDate(), QDate(2014, 6, 3));
        QCOMPARE(movementColumn("SITUACAO", 2).toString(), "0");
        QCOMPARE(movementColumn("OBSERVACAO", 2).toString(), "PARA PARECER");
        QCOMPARE(movementColumn("SOPERADOR", 2).toString(), "0007");
        QCOMPARE(w<QLineEdit>("edtTotalMovimentacoes")->text(), "2");
        QVERIFY(!w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(w<QGroupBox>("grpHistorico")->height(), 310);
        QVERIFY(w<RecordGrid>("DBGrid2")->isEnabled());
        // The person list was narrowed to OBRAS's one person during the entry; after the save it
        // holds all three again.
        QCOMPARE(f->registries->cdsTBResponsavelPorSetor.recordCount(), 3);  // every person again
        // The new delivery heads the history, with its names.
        QCOMPARE(movements().field("IDMOVIMENTACAO").asInteger(), 2);
        QCOMPARE(movements().field("SETORNOME").asString(), "OBRAS");
        QCOMPARE(movements().field("RESPNOME").asString(), "PEDRO");
        // recNo 1 means the new delivery is the first row, as the history lists newest first.
        QCOMPARE(movements().recNo(), 1);

        w("btnSairManutencao")->click();
        QVERIFY(onList());
        // Leaving the page closes the history's record set.
        QVERIFY(!movements().isActive());
    }

    // An incomplete entry is refused at the check and stays as typed.
    void incompleteEntries_data() {
        // Each row is one incomplete entry and the box the refusal should point at first.
        QTest::addColumn<QString>("sector");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("atFault");  // the box the refusal points at
        QTest::newRow("a sector without persons") << "3" << QString() << "1000" << "edtSetor";
        QTest::newRow("no person chosen") << "1" << QString() << "1000" << "cbResponsavel";
        QTest::newRow("no sector") << QString() << QString() << "1000" << "edtSetor";
        QTest::newRow("no time") << "1" << "MARIA" << QString() << "edtHora";
        QTest::newRow("half a time") << "1" << "MARIA" << "1" << "edtHora";
        QTest::newRow("hours without minutes") << "1" << "MARIA" << "10" << "edtHora";
        // 25:70 and 24:00 are full four-digit times that are still refused, so the check is on the
        // value, not only on the digit count.
        QTest::newRow("25:70") << "1" << "MARIA" << "2570" << "edtHora";
        QTest::newRow("24:00") << "1" << "MARIA" << "2400" << "edtHora";
        // With both time and person missing the time box is blamed, so the time is checked ahead
        // of the person.
        QTest::newRow("no time and no person") << "1" << QString() << QString() << "edtHora";
    }
    void incompleteEntries() {
        QFETCH(QString, sector);
        QFETCH(QString, person);
        QFETCH(QString, time);
        QFETCH(QString, atFault);
        open();
        openPage("00001");
        enterMovement(sector, person, time, "INCOMPLETO");
        if (sector == "3")
            QVERIFY(!w<QComboBox>("cbResponsavel")->isEnabled());
        f->answer({Answer::Yes});
        f->clearMessages();
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Informações Inválidas para Gravação!"});
        // The refusal happens before anything is written, and the entry stays in edit with its
        // remarks.
        QCOMPARE(f->scalar("select count(*) from TBMOVIMENTACAO").toInt(), 0);
        QVERIFY(w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(w<QPlainTextEdit>("mmObservacao")->toPlainText(), "INCOMPLETO");
        QVERIFY(movements().isEditing());
        // The focus stands in the first box at fault, marked until the
        // entry is left.
        QCOMPARE(screen->focusWidget(), w<QWidget>(qPrintable(atFault)));
        QVERIFY(FaultMark::isMarked(w<QWidget>(qPrintable(atFault))));
        // Abandoning the entry is what removes the fault mark.
        w("btnCancelarEntrada")->click();
        QVERIFY(!FaultMark::isMarked(w<QWidget>(qPrintable(atFault))));
    }

    // No keeps the entry; a date of another year is told but may be saved;
    // a write the database refuses keeps the entry with what was typed.
    void answersAndRefusals() {
        open();
        openPage("00001");
        enterMovement("1", "JOAO", "0905", "RECUSE");
        f->clearMessages();
        // No to the confirmation keeps the entry open with its sector and person as chosen.
        f->answer({Answer::No});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Confirma a Gravação?"});
        QVERIFY(w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(w<QComboBox>("cbSetor")->currentText(), "GABINETE");
        QCOMPARE(w<QComboBox>("cbResponsavel")->currentText(), "JOAO");

        f->clearMessages();
        auto *date = w<QDateEdit>("dtpData");
        date->setFocus(Qt::TabFocusReason);
        // A date outside the clock's year gives an error message at once but the date is kept.
        date->setDate(QDate(2015, 1, 2));
        QCOMPARE(f->messageTexts(), QStringList{"Data inválida!\n\nInforme uma data no ano de 2014"});
        QCOMPARE(f->messages().first().icon, MessageService::Icon::Error);
        QCOMPARE(date->date(), QDate(2015, 1, 2));

        // This trigger makes the database refuse only the remarks 'RECUSE', so the save fails on
        // the server, after the screen's own checks pass.
        f->execute(QStringLiteral("create exception RECUSADA 'recusada'"));
        f->execute(QStringLiteral("create trigger TR_RECUSA for TBMOVIMENTACAO before insert as begin "
                                  "if (new.OBSERVACAO = 'RECUSE') then exception RECUSADA; end"));
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // Two messages: the confirmation, then the failure whose text opens with the sentence
        // checked below.
        QCOMPARE(f->messages().size(), 2);
        QVERIFY(f->messageTexts().last().startsWith("Não foi possível gravar esta movimentação!\n\n"));
        QVERIFY(w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(w<QComboBox>("cbResponsavel")->currentText(), "JOAO");
        QCOMPARE(w<QPlainTextEdit>("mmObservacao")->toPlainText(), "RECUSE");

        typeTime("0905");
        auto *remarks = w<QPlainTextEdit>("mmObservacao");
        remarks->setFocus(Qt::TabFocusReason);
        remarks->selectAll();
        QTest::keyClicks(remarks, "ACEITE");
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // The retried save keeps the 2015 date, so the year warning does not block saving.
        QCOMPARE(movementColumn("DATA", 1).toDate(), QDate(2015, 1, 2));
        QCOMPARE(movementColumn("HORA", 1).toTime(), QTime(9, 5));
        QCOMPARE(movementColumn("OBSERVACAO", 1).toString(), "ACEITE");
    }

    // The server goes away under a save and under a cancellation: the
    // message says what failed, why, and the database's words under
    // "Detalhes"; the entry stays, and the next press saves exactly once.
    void aSaveCutOffByTheServerSaysWhyAndSavesOnce() {
        // Checks the last message: it opens with the failed operation and a blank line, mentions
        // the server, carries the database's text as details, and uses the warning icon.
        auto saidWhy = [this](const QString &what) {
            const MessageService::Message &m = f->messages().last();
            QVERIFY2(m.text.startsWith(what + QStringLiteral("\n\n")) && m.text.contains(QStringLiteral("servidor")),
                     qPrintable(m.text));
            QVERIFY(!m.details.isEmpty());
            QCOMPARE(m.icon, MessageService::Icon::Warning);
        };
        open();
        openPage("00001");
        enterMovement("1", "MARIA", "1015", "SEM SERVIDOR");
        f->serverGoesAway();
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        saidWhy("Não foi possível gravar esta movimentação!");
        QVERIFY(w<QGroupBox>("grpManutencao")->isVisible());
        QCOMPARE(w<QComboBox>("cbResponsavel")->currentText(), "MARIA");
        QCOMPARE(w<QPlainTextEdit>("mmObservacao")->toPlainText(), "SEM SERVIDOR");
        QCOMPARE(f->scalar("select count(*) from TBMOVIMENTACAO").toInt(), 0);
        f->serverReturns();
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Confirma a Gravação?"});
        // One row after the retry shows the failed attempt left nothing behind that would be
        // written twice.
        QCOMPARE(f->scalar("select count(*) from TBMOVIMENTACAO").toInt(), 1);
        QCOMPARE(movementColumn("OBSERVACAO", 1).toString(), "SEM SERVIDOR");
        QVERIFY(!w<QGroupBox>("grpManutencao")->isVisible());

        f->serverGoesAway();
        f->clearMessages();
        f->answer({Answer::Yes});
        whenReasonAsked("ENGANO");
        w("btnCancelar")->click();
        // The movement saved above has the clock's date, which the message names.
        saidWhy("Não foi possível cancelar a movimentação do dia 03/06/2014");
        f->serverReturns();
        // The cancellation while the server was away changed nothing: the movement stays active.
        QCOMPARE(movementColumn("SITUACAO", 1).toString(), "0");
    }

    // Remarks take any text; a long paste is cut at the column's size.
    void remarksAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes and wildcards") << "D'AVILA \"X\" 100% _A_ \\ --;" << "D'AVILA \"X\" 100% _A_ \\ --;";
        QTest::newRow("other scripts") << "申請書 🏠 Заявление ação" << "申請書 🏠 Заявление ação";
        // 10,000 characters are stored as the first 500, the size the remarks column accepts.
        QTest::newRow("a paste of 10,000 characters") << QString(10000, 'A') << QString(500, 'A');
    }
    void remarksAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        open();
        openPage("00001");
        enterMovement("1", "MARIA", "0800", QString());
        auto *remarks = w<QPlainTextEdit>("mmObservacao");
        remarks->setFocus(Qt::TabFocusReason);
        // insertPlainText pastes the whole text at once, without key events per character.
        remarks->insertPlainText(typed);
        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Confirma a Gravação?"});
        QCOMPARE(movementColumn("OBSERVACAO", 1).toString(), stored);
    }

    // A sector registered on the way goes into the movement; none when the
    // registry closes without saving. A person registered without a sector
    // chosen lists nobody.
    void registeringOnTheWay() {
        open();
        openPage("00001");
        w("btnIncluir")->click();
        chooseSector("1");
        QTimer::singleShot(0, this, [] {
            auto *registry = QApplication::activeModalWidget();
            QVERIFY(registry);
            QCOMPARE(registry->windowTitle(), QStringLiteral("Cadastro de Setores"));
            named<QPushButton>(registry, QStringLiteral("btnIncluir"))->click();
            typeInto(named<QLineEdit>(registry, QStringLiteral("edtNome")), QStringLiteral("PROTOCOLO GERAL"));
            named<QPushButton>(registry, QStringLiteral("btnGravar"))->click();
            named<QPushButton>(registry, QStringLiteral("btnSair"))->click();
        });
        f->answer({Answer::Yes});
        w<QToolButton>("btnIncluirSetor")->click();
        QCOMPARE(w<QComboBox>("cbSetor")->currentText(), "PROTOCOLO GERAL");
        // The new sector receives code 4, after the three seeded, and the code box shows it in
        // three digits.
        QCOMPARE(w<QLineEdit>("edtSetor")->text(), "004");
        QVERIFY(movements().isEditing());

        QTimer::singleShot(0, this, [] {
            named<QPushButton>(QApplication::activeModalWidget(), QStringLiteral("btnSair"))->click();
        });
        // Opening the registry again and leaving without saving keeps the sector just chosen.
        w<QToolButton>("btnIncluirSetor")->click();
        QCOMPARE(w<QComboBox>("cbSetor")->currentText(), "PROTOCOLO GERAL");

        w("btnCancelarEntrada")->click();
        // Abandoning the entry refills the person list with all three persons.
        QCOMPARE(f->registries->cdsTBResponsavelPorSetor.recordCount(), 3);
        w("btnIncluir")->click();
        QTimer::singleShot(0, this, [] {
            named<QPushButton>(QApplication::activeModalWidget(), QStringLiteral("btnSair"))->click();
        });
        w<QToolButton>("btnIncluirResponsavel")->click();
        // A person registry left with no sector chosen lists nobody and keeps the person box
        // disabled.
        QCOMPARE(f->registries->cdsTBResponsavelPorSetor.recordCount(), 0);
        QVERIFY(!w<QComboBox>("cbResponsavel")->isEnabled());
    }

    // A sector registered on the way while another was chosen: the persons
    // listed are the new sector's, and a person of the other is not saved
    // as its receiver.
    void personsFollowTheSectorRegisteredOnTheWay() {
        open();
        openPage("00001");
        w("btnIncluir")->click();
        chooseSector("1");
        choosePerson("JOAO");
        typeTime("0930");
        QTimer::singleShot(0, this, [] {
            auto *registry = QApplication::activeModalWidget();
            QVERIFY(registry);
            named<QPushButton>(registry, QStringLiteral("btnIncluir"))->click();
            typeInto(named<QLineEdit>(registry, QStringLiteral("edtNome")), QStringLiteral("PROTOCOLO GERAL"));
            named<QPushButton>(registry, QStringLiteral("btnGravar"))->click();
            named<QPushButton>(registry, QStringLiteral("btnSair"))->click();
        });
        f->answer({Answer::Yes});
        w<QToolButton>("btnIncluirSetor")->click();
        QCOMPARE(w<QComboBox>("cbSetor")->currentText(), "PROTOCOLO GERAL");
        // JOAO was chosen under GABINETE, but after the new sector is picked the list is the new
        // sector's, which is empty.
        QCOMPARE(f->registries->cdsTBResponsavelPorSetor.recordCount(), 0);
        QVERIFY(!w<QComboBox>("cbResponsavel")->isEnabled());

        f->clearMessages();
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        // The save is refused, so JOAO is never stored as the receiver of a sector that does not
        // own him.
        QCOMPARE(f->messageTexts(), QStringList{"Informações Inválidas para Gravação!"});
        QCOMPARE(f->scalar("select count(*) from TBMOVIMENTACAO").toInt(), 0);
    }

    // Enter fills the entry box after box and passes the small "Incluir"
    // buttons by; reached with Tab, Space presses one and Enter moves on.
    void enterPassesTheRegistryButtons() {
        open();
        openPage("00001");
        int registries = 0;
        // Polls every 10 ms for a sectors registry, counts it and closes it, so a registry opened
        // by mistake is counted and does not stop the test. Both small buttons reach a count of 1
        // below, so the window each opens casts to TCAD_Setores.
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *registry = qobject_cast<TCAD_Setores *>(QApplication::activeModalWidget())) {
                ++registries;
                named<QPushButton>(registry, QStringLiteral("btnSair"))->click();
            }
        });
        closer.start();

        w("btnIncluir")->click();
        QTest::keyClicks(w<QLineEdit>("edtSetor"), "2");
        // (Enter in the date steps through its day, month and year first.)
        const QList<QStringList> paths = {{"edtSetor", "cbSetor", "dtpData"},
                                          {"edtHora", "cbResponsavel", "mmObservacao"}};
        for (const QStringList &path : paths) {
            w<QWidget>(qPrintable(path.first()))->setFocus(Qt::TabFocusReason);
            for (const QString &next : path.mid(1)) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget()->objectName(), next);
            }
        }
        QCOMPARE(registries, 0);

        for (const char *button : {"btnIncluirSetor", "btnIncluirResponsavel"}) {
            w<QToolButton>(button)->setFocus(Qt::TabFocusReason);
            // Return on a focused registry button moves focus away without opening anything.
            QTest::keyClick(w<QToolButton>(button), Qt::Key_Return);
            QCOMPARE(registries, 0);
            QVERIFY(!w<QToolButton>(button)->hasFocus());
            w<QToolButton>(button)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w<QToolButton>(button), Qt::Key_Space);
            // Space presses the button; QTRY_COMPARE waits for the poller to see and close the
            // registry.
            QTRY_COMPARE(registries, 1);
            registries = 0;
        }
    }

    // A wrong delivery is cancelled with its reason, painted red, and cannot
    // be cancelled twice; an abandoned reason cancels nothing.
    void cancellingADelivery() {
        addMovement("00001", 1, QDate(2014, 5, 21), QTime(9, 0));
        addMovement("00001", 2, QDate(2014, 5, 22), QTime(9, 0), "0", 2, 3, "SEM PARECER");
        open();
        openPage("00001");
        QCOMPARE(w<QLabel>("lblLegenda")->text(), "As movimentações marcadas em vermelho estão canceladas");
        // Movement 2, of 22 May, is the one the test cancels.
        movements().locate("IDMOVIMENTACAO", 2);

        f->answer({Answer::Yes});
        // Yes to the confirmation, then the reason dialog is abandoned, so the situation stays
        // "0".
        whenReasonAsked(QString());
        f->clearMessages();
        w("btnCancelar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"Deseja CANCELAR a movimentação do dia 22/05/2014?"});
        QCOMPARE(movementColumn("SITUACAO", 2).toString(), "0");

        f->answer({Answer::Yes});
        whenReasonAsked("ENTREGUE NO SETOR ERRADO");
        f->clearMessages();
        w("btnCancelar")->click();
        QCOMPARE(f->messageTexts(), (QStringList{"Deseja CANCELAR a movimentação do dia 22/05/2014?",
                                                 "Movimentação do dia 22/05/2014 cancelada com sucesso!"}));
        QCOMPARE(movementColumn("SITUACAO", 2).toString(), "1");
        // The trailer is the old remarks, the cancelled banner, "MOTIVO: " with the reason, and
        // the cancellation date taken from the clock, joined by " / ".
        QCOMPARE(movementColumn("OBSERVACAO", 2).toString(),
                 QStringLiteral("SEM PARECER / ***** M O V I M E N T A Ç Ã O  C A N C E L A D A ***** / MOTIVO: "
                                "ENTREGUE NO SETOR ERRADO / DATA DO CANCELAMENTO: 03/06/2014"));
        QCOMPARE(movements().field("IDMOVIMENTACAO").asInteger(), 2);
        QCOMPARE(w<QLineEdit>("edtTotalMovimentacoes")->text(), "2");

        // The cancelled row is red, the current cell too; the other is not.
        auto *grid = w<RecordGrid>("DBGrid2");
        // Row 0 is movement 2, the newest, so the cancelled row is painted red and movement 1 in
        // row 1 is not.
        QVERIFY(test::paintedRed(grid, 0, 1));
        QVERIFY(!test::paintedRed(grid, 1, 1));

        f->clearMessages();
        // No answer is queued: a second cancellation is refused before any confirmation is asked.
        w("btnCancelar")->click();
        QCOMPARE(f->messageTexts(), QStringList{"A movimentação do dia 22/05/2014 já foi cancelada!"});

        w("btnSairManutencao")->click();
        // The list still counts the protocol, so cancelling a delivery does not cancel the
        // protocol.
        QCOMPARE(w<QLineEdit>("edtTotalProtocolos")->text(), "1");
    }

    // A cancellation written whose history then cannot be read again is
    // told as it happened; the next reading shows it.
    void aCancellationWhoseHistoryIsNotReadAgain() {
        addMovement("00001", 1, QDate(2014, 5, 21), QTime(9, 0));
        // Once a movement has been changed, reading the movements fails.
        f->execute(QStringLiteral("create table LEITURA_FALHA (N integer)"));
        f->execute(QStringLiteral("alter table TBMOVIMENTACAO add LEITURA computed by "
                                  "(case when exists (select 1 from LEITURA_FALHA) then 1 / 0 else 0 end)"));
        f->execute(QStringLiteral("create trigger TR_LEITURA for TBMOVIMENTACAO after update as "
                                  "begin insert into LEITURA_FALHA values (1); end"));
        open();
        openPage("00001");
        f->answer({Answer::Yes});
        whenReasonAsked("ENGANO");
        f->clearMessages();
        w("btnCancelar")->click();
        QCOMPARE(movementColumn("SITUACAO", 1).toString(), "1");
        const MessageService::Message told = f->messages().last();
        // The success is told with the reason the history was not refreshed, as a warning with the
        // database's details.
        QCOMPARE(told.text, QStringLiteral("Movimentação do dia 21/05/2014 cancelada com sucesso!\n\nO histórico de "
                                           "movimentações não pôde ser lido novamente; o cancelamento aparece na "
                                           "próxima leitura."));
        QCOMPARE(told.icon, MessageService::Icon::Warning);
        QVERIFY(!told.details.isEmpty());

        // Emptying the table makes reads work again, so reopening the page shows the cancellation
        // and its red row.
        f->execute(QStringLiteral("delete from LEITURA_FALHA"));
        w("btnSairManutencao")->click();
        openPage("00001");
        QCOMPARE(movements().field("SITUACAO").asString(), "1");
        QVERIFY(test::paintedRed(w<RecordGrid>("DBGrid2"), 0, 1));
    }

    // The history's person column names every row's person while a second
    // movement is entered, whatever sector the new entry's list holds.
    void earlierRowsKeepTheirPersonDuringAnEntry() {
        addMovement("00001", 1, QDate(2014, 5, 20), QTime(9, 0));  // GABINETE, JOAO
        open();
        openPage("00001");
        QAbstractItemModel *grid = w<RecordGrid>("DBGrid2")->model();
        auto persons = [grid] {
            QStringList names;
            for (int row = 0; row < grid->rowCount(); ++row)
                names << grid->index(row, 2).data().toString();
            return names;
        };
        QCOMPARE(persons(), QStringList{"JOAO"});
        enterMovement("2", "PEDRO", "1000");  // OBRAS: only PEDRO in the entry's list
        // The entry's person list holds only PEDRO, yet the earlier row still shows JOAO.
        QVERIFY(persons().contains("JOAO"));
        f->answer({Answer::Yes});
        w("btnGravar")->click();
        QStringList saved = persons();
        saved.sort();
        QCOMPARE(saved, (QStringList{"JOAO", "PEDRO"}));
    }

    // The printed history: both movements newest first, the cancelled one
    // marked, the total counting both, every item in its place.
    void thePrintedHistory() {
        open();
        openPage("00001");
        f->clearMessages();
        // With no movements, printing says so; with an entry open but not saved it says the same,
        // so two messages and nothing printed.
        w("btnImprimir")->click();
        // A movement being entered is not yet a movement.
        w("btnIncluir")->click();
        w("btnImprimir")->click();
        QCOMPARE(f->messageTexts(), QStringList(2, "Protocolo sem movimentação!"));
        QVERIFY(printed.isEmpty());
        w("btnSairManutencao")->click();

        const QString trailer = QStringLiteral(
            "ENTREGUE EM MAOS / ***** M O V I M E N T A Ç Ã O  C A N C E L A D A ***** / MOTIVO: ERRO DE SETOR, "
            "O PROCESSO DEVERIA TER IDO PARA O GABINETE DO PREFEITO / DATA DO CANCELAMENTO: 03/06/2014");
        // Movement 1 is cancelled and carries the long trailer; movement 2 is active and newer, so
        // it prints first.
        addMovement("00001", 1, QDate(2014, 5, 21), QTime(9, 5), "1", 2, 3, trailer);
        addMovement("00001", 2, QDate(2014, 5, 22), QTime(14, 30), "0", 1, 2);
        openPage("00001");
        w("btnIncluir")->click();
        w("btnImprimir")->click();
        QCOMPARE(printed.size(), 1);
        // Printing sets the session's report title, and no TUDMRelatorio is left existing
        // afterwards.
        QCOMPARE(f->session.MovementReportTitle, QStringLiteral("RELAÇÃO DE MOVIMENTAÇÃO"));
        QVERIFY(!TUDMRelatorio::exists());
        const ReportDocument &doc = printed.first();
        QCOMPARE(doc.pages.size(), size_t(1));
        const ReportPage &page = doc.pages[0];
        const QStringList texts = page.texts();
        QVERIFY(texts.indexOf("GABINETE") < texts.indexOf("OBRAS"));  // newest first
        QVERIFY(texts.contains("ENTREGUE") && texts.contains("CANCELADO"));
        QVERIFY(texts.contains("Total de movimentações: 2"));

        // The page's left margin and the heading's top are both 10. The column band starts at 10 +
        // 60.1 = 70.1 and the first detail row at 70.1 + 11.4 = 81.5. Centred texts sit at the
        // middle of their column's edges, so Situação is at 10 + (172.8 + 188.4) / 2 = 190.6.
        const double header = 10;
        const double columns = header + 60.1;
        const double detail = columns + 11.4;
        checkPlaces(page, {{"ESTADO DO PIAUÍ", 10 + 20.4, header + 2.6},
                           {"RELAÇÃO DE MOVIMENTAÇÃO", 10 + 20.4, header + 14.8},
                           {"Página : 1", 10 + 188.4, header + 13.8, Right},
                           {"Data : 03/06/2014", 10 + 188.4, header + 4.5, Right},
                           {"Dados do Protocolo", 10 + 1.3, header + 22.5},
                           {"Número:", 10 + 1.3, header + 29.6},
                           {"00001", 10 + 14.8, header + 29.6},
                           {"Status:", 10 + 40.7, header + 29.6},
                           {"ATIVO", 10 + 51.9, header + 29.6},
                           {"20/05/2014", 10 + 93.7, header + 29.6},
                           {"ANA DE SOUSA", 10 + 18.3, header + 35.2},
                           {"ALVARA", 10 + 16.4, header + 40.7},
                           {"PEDIDO DE ALVARA PARA CONSTRUCAO", 10 + 1.3, header + 51.9},
                           {"Histórico de Movimentação", 10 + 1.3, columns + 0.5},
                           {"Cód", 10 + 1.3, columns + 5.8},
                           {"Setor", 10 + (11.4 + 82.3) / 2, columns + 5.8, Centre},
                           {"Situação", 10 + (172.8 + 188.4) / 2, columns + 5.8, Centre},
                           {"002", 10 + 1.9, detail + 1.6},
                           {"GABINETE", 10 + 9.5, detail + 1.6},
                           {"22/05/2014", 10 + (84.7 + 96.9) / 2, detail + 1.6, Centre},
                           {"14:30", 10 + (98.4 + 110.8) / 2, detail + 1.6, Centre},
                           {"MARIA", 10 + 112.2, detail + 1.6},
                           {"ENTREGUE", 10 + (172.8 + 188.4) / 2, detail + 1.6, Centre},
                           {"Observações:", 10 + (1.9 + 16.5) / 2, detail + 5.3, Centre},
                           {"ENTREGUE EM MAOS", 10 + 17.2, detail + 5.3}});
        // The summary follows the second entry, which the trailer made taller.
        const TextItem *total = page.findText(QStringLiteral("Total de movimentações: 2"));
        QVERIFY(total);
        // The total is right-aligned at 198.3.
        QVERIFY(qAbs(total->frame.right() - (10 + 188.3)) < 0.1);
        // 81.5 + 2 × 9.8 + 1.6 = 102.7: the total lies below two rows of 9.8, because the second
        // entry grows with its trailer.
        QVERIFY(total->frame.top() > detail + 2 * 9.8 + 1.6);

        // The PDF's text must hold the cancelled movement's time and trailer, not only the
        // laid-out page.
        const QString text = pdfText(pdfOf(doc, programFolder, "historico.pdf"));
        for (const char *expected : {"RELAÇÃO DE MOVIMENTAÇÃO", "Total de movimentações: 2", "CANCELADO", "09:05",
                                     "DATA DO CANCELAMENTO: 03/06/2014"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    // A delivery to a sector without a person (as a dispatch makes) stays in
    // the printed history, and each delivery shows its receipt.
    void theHistoryShowsReceipts() {
        open();
        addMovement("00001", 1, QDate(2014, 5, 21), QTime(9, 5), "0", 2, 3);
        // Inserted directly because addMovement cannot pass nulls: movement 2 has no person and no
        // remarks, like a dispatch's delivery.
        f->execute(QStringLiteral("insert into TBMOVIMENTACAO values (2, '00001', '2014', 1, null, '2014-05-22', "
                                  "'14:30', '0', null, '0002', '2014-05-22')"));
        // A receipt of situation 'R' for movement 1, which the history prints under that delivery.
        f->execute(QStringLiteral("insert into TBRECEBIMENTO (IDPROTOCOLO, ANO, IDMOVIMENTACAO, SITUACAO, DATA, HORA, "
                                  "SOPERADOR, NOMEOPERADOR) values ('00001', '2014', 1, 'R', '2014-05-23', '08:00', "
                                  "'0003', 'CARLA')"));
        // The rows were inserted after open(); opening the page reads them afresh.
        openPage("00001");
        w("btnImprimir")->click();
        QCOMPARE(printed.size(), 1);
        const QStringList texts = printed.first().pages[0].texts();
        QVERIFY(texts.contains("Total de movimentações: 2"));
        QVERIFY(texts.indexOf("GABINETE") < texts.indexOf("OBRAS"));
        QVERIFY2(texts.contains("Recebimento: recebido por CARLA em 23/05/2014"), qPrintable(texts.join('|')));
    }

    // A history over two pages repeats the heading and the column captions;
    // the total counts the movements of both pages.
    void aHistoryOverTwoPages() {
        // Thirty movements, dated 2 to 31 May, each with numbered remarks so rows can be counted
        // across pages.
        for (int id = 1; id <= 30; ++id)
            addMovement("00001", id, QDate(2014, 5, 1).addDays(id), QTime(9, 0), "0", 1, 1,
                        QStringLiteral("OBSERVACAO %1").arg(id));
        open();
        openPage("00001");
        w("btnImprimir")->click();
        QCOMPARE(printed.size(), 1);
        const ReportDocument &doc = printed.first();
        QCOMPARE(doc.pages.size(), size_t(2));
        for (const ReportPage &page : doc.pages) {
            const QStringList texts = page.texts();
            for (const char *expected : {"RELAÇÃO DE MOVIMENTAÇÃO", "Dados do Protocolo", "PEDIDO DE ALVARA PARA CONSTRUCAO",
                                         "Histórico de Movimentação", "Responsável", "Todos os direitos reservados"})
                QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY(doc.pages[1].texts().contains("Página : 2"));
        QVERIFY(doc.pages[1].texts().contains("Total de movimentações: 30"));
        // Each remark appears once over both pages, so no row is lost or repeated at the page
        // break.
        QCOMPARE(allTexts(doc).filter("OBSERVACAO ").size(), 30);
    }
};

// Creates the application object the widgets need before running the test functions.
QTEST_MAIN(MovementScreenTest)
#include "tst_movement_screen.moc"
