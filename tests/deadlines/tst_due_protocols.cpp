/*
 * Drives the due-protocols screen and the holiday register through their widgets, on a fixture
 * whose clock is pinned before it is built and released after it is dropped. The `due` helper
 * writes a protocol with its deadline row straight into the database, so each test builds only the
 * rows it needs. The screen reads those rows when it is constructed, and the tests then read back
 * its grid, its message label and the texts of its printed report. The holiday test saves days
 * through the register screen and then checks them in the working calendar that the deadline store
 * builds.
 */
#include "PagePlaces.h"
#include "ScriptedAnswers.h"
#include "UnitFixture.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/modules/TDM.h"
#include "deadlines/DueProtocolsScreen.h"
#include "desk/DeadlineStore.h"
#include "registries/TCAD_Feriados.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;
using Answer = MessageService::Answer;

// The list of what is late and the holidays that working days skip, on a
// unit database with a fixed "today": Wednesday 18/11/2026.
class DueProtocolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;

    // Every protocol goes in under requester 1, subject 1 and an entry date of 01/10/2026, with
    // its deadline on `day`. Only the name "ANA" keeps requester 1; any other name, such as
    // "BRUNO", switches the protocol to requester 2.
    void due(const QString &number, const QDate &day, const QString &requester, const QString &status = "0") {
        f->execute("insert into TBPROTOCOLO values (?, '2026', 1, 1, '2026-10-01', ?, 'PEDIDO')", {number, status});
        f->execute("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values (?, '2026', ?)", {number, day});
        if (requester != QLatin1String("ANA"))
            f->execute("update TBPROTOCOLO set SOLICITANTE = 2 where IDPROTOCOLO = ?", {number});
    }
    // Reads the cells in the grid's current row order, so after a sort it gives the sorted order.
    QStringList column(QTableWidget *grid, int c) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }

private slots:
    void init() {
        // Set before the fixture and the screens exist, so every "today" they measure from is
        // Wednesday 18/11/2026 at 09:00.
        Clock::setNow(QDateTime(QDate(2026, 11, 18), QTime(9, 0)));
        f = std::make_unique<UnitFixture>();
        // Requester 2 is the one `due` switches to, subject 1 is the one its insert names, and
        // sector 7 is where the movement below sends 00001.
        f->execute("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')");
        f->execute("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (2, 'BRUNO')");
        f->execute("insert into TBASSUNTO values (1, 'ALVARA')");
        f->execute("insert into TBSETOR values (7, 'OBRAS')");
    }
    void cleanup() {
        // The fixture goes first; then a null QDateTime lifts the pinned time so it does not carry
        // into the next test.
        f.reset();
        Clock::setNow(QDateTime());
    }

    void theListShowsWhatIsLateAndWhere() {
        due("00001", QDate(2026, 11, 10), "ANA");
        due("00002", QDate(2026, 11, 16), "BRUNO");
        due("00003", QDate(2026, 11, 18), "ANA");
        // From Wednesday 18/11: Thursday 19 is the first working day, Friday 20 is skipped, the
        // weekend follows, Monday 23 is the second and Tuesday 24 the third.
        due("00004", QDate(2026, 11, 24), "ANA");  // the third working day: 20/11 is a holiday
        due("00005", QDate(2026, 11, 25), "ANA");  // past it
        // Late since 02/11, yet its status "2" keeps it off the list, which ends at 00004.
        due("00006", QDate(2026, 11, 2), "ANA", "2");
        // Only 00001 has a movement, to sector 7, so it shows OBRAS and the others show "na
        // recepção".
        f->execute("insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, DATA, HORA, SITUACAO, "
                   "SOPERADOR, SDATAMOV) values (1, '00001', '2026', 7, '2026-11-11', '10:00', '0', '0001', '2026-11-11')");

        QStringList printed;
        // The screen hands its report layout to this callback, which runs it and keeps the texts
        // instead of showing a preview.
        DueProtocolsScreen screen(f->unit->MDatabasePrincipal, f->session,
                                  [&](ReportLayout &layout, QWidget *) { printed = allTexts(layout.run()); });
        auto *grid = named<QTableWidget>(&screen, "grdPrazos");
        auto *message = named<QLabel>(&screen, "lblMensagem");
        QCOMPARE(column(grid, 0), QStringList({"00001/2026", "00002/2026", "00003/2026", "00004/2026"}));
        // The wording counts calendar days: 18 less 10 gives "8 dias" late, and 24 less 18 gives
        // "vence em 6 dias", though the window itself is counted in working days.
        QCOMPARE(column(grid, 4), QStringList({"8 dias", "2 dias", "vence hoje", "vence em 6 dias"}));
        QCOMPARE(column(grid, 5), QStringList({"OBRAS", "na recepção", "na recepção", "na recepção"}));
        QCOMPARE(message->text(), "2 em atraso; 2 a vencer nos próximos 3 dias úteis.");

        // Sorted by requester, then printed in that order.
        grid->sortItems(1, Qt::DescendingOrder);
        // In descending order BRUNO comes before ANA, so the one protocol of requester 2 moves to
        // the top.
        QCOMPARE(column(grid, 0).first(), "00002/2026");
        named<QPushButton>(&screen, "btnVisualizar")->click();
        const QString text = printed.join('\n');
        QVERIFY2(text.contains("PRAZOS DOS PROTOCOLOS") && text.contains("Protocolos listados: 4."), qPrintable(text));
        QVERIFY(text.indexOf("00002/2026") < text.indexOf("00001/2026"));

        // Index 0 narrows the list to the two late protocols, and the message drops its second
        // part.
        named<QComboBox>(&screen, "cbMostrar")->setCurrentIndex(0);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(message->text(), "2 em atraso.");
    }

    // 30/12 lies far beyond three working days from 18/11, so the grid stays empty and there is
    // nothing to print.
    void nothingLateSaysSo() {
        due("00001", QDate(2026, 12, 30), "ANA");
        DueProtocolsScreen screen(f->unit->MDatabasePrincipal, f->session, [](ReportLayout &, QWidget *) {});
        QCOMPARE(named<QTableWidget>(&screen, "grdPrazos")->rowCount(), 0);
        QCOMPARE(named<QLabel>(&screen, "lblMensagem")->text(), "Nenhum protocolo em atraso ou a vencer.");
        QVERIFY(!named<QPushButton>(&screen, "btnVisualizar")->isEnabled());
    }

    // A yearly holiday and a one-off: entered, refused on a day taken, and
    // counted by the deadlines from then on.
    void theHolidayRegister() {
        TCAD_Feriados screen(f->unit->MDatabasePrincipal, f->unit->SQLConsulta, f->session);
        // The confirmation answer is queued before "Gravar" is clicked because the question is
        // asked during the save.
        const auto save = [&](const QDate &day, const QString &description, bool yearly) {
            named<QPushButton>(&screen, "btnIncluir")->click();
            named<QDateEdit>(&screen, "dtData")->setDate(day);
            typeInto(named<QLineEdit>(&screen, "edtDescricao"), description);
            named<QCheckBox>(&screen, "chkAnual")->setChecked(yearly);
            f->answer({Answer::Yes});
            named<QPushButton>(&screen, "btnGravar")->click();
        };
        // Saved in 2020 but yearly, so it must also fall on 23/11 of later years.
        save(QDate(2020, 11, 23), "ANIVERSARIO DO MUNICIPIO", true);
        save(QDate(2026, 12, 24), "PONTO FACULTATIVO", false);
        const auto holiday = [&](int code) {
            // The yearly flag is stored as "S" or "N"; codes 1 and 2 follow the order of entry.
            return f->scalar("select DATA || ' ' || ANUAL || ' ' || DESCRICAO from TBFERIADO where IDFERIADO = ?", {code})
                .toString();
        };
        QCOMPARE(holiday(1), "2020-11-23 S ANIVERSARIO DO MUNICIPIO");
        QCOMPARE(holiday(2), "2026-12-24 N PONTO FACULTATIVO");
        // The anniversary again in another year: the day is taken.
        f->clearMessages();
        // A one-off day that falls on the yearly day and month is still refused, and the count
        // stays at 2.
        save(QDate(2027, 11, 23), "OUTRO", false);
        QCOMPARE(f->messageTexts().last(), "Já existe um feriado cadastrado nesta data: ANIVERSARIO DO MUNICIPIO");
        QCOMPARE(f->scalar("select count(*) from TBFERIADO").toInt(), 2);
        named<QPushButton>(&screen, "btnCancelar")->click();

        // A fresh store reads the holidays as saved, not as the register screen holds them.
        const WorkingCalendar calendar = DeadlineStore(f->unit->MDatabasePrincipal).calendar();
        QVERIFY(!calendar.isWorkingDay(QDate(2027, 11, 23)));  // a Tuesday, yearly
        QVERIFY(!calendar.isWorkingDay(QDate(2026, 12, 24)));
        // A Friday, so only the 2026 one-off could have made it a day off.
        QVERIFY(calendar.isWorkingDay(QDate(2027, 12, 24)));  // once only
    }
};

// The screens are widgets and need an application object, which this macro creates.
QTEST_MAIN(DueProtocolsTest)
#include "tst_due_protocols.moc"
