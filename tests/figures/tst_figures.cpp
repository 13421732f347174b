// "Estatísticas": the nearest-rank percentiles; the period's faults; the
// figures of a small register worked out by hand (per month of entry, per
// subject, per sector, with archiving days unknown, cancelled movements,
// deliveries of one day in their hour's order and a delivery after the
// period); tables that run over a page; the screen and its printout.
#include "PagePlaces.h"
#include "ScriptedAnswers.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "data/session/SessionState.h"
#include "desk/ProtocolFigures.h"
#include "figures/FiguresScreen.h"
#include "reports/layouts/FiguresLayout.h"
#include "ui/MessageService.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

const QDate Today(2026, 4, 15);
const FigurePeriod FirstQuarter{QDate(2026, 1, 1), QDate(2026, 3, 1)};

// Three months of a unit, every figure of which the test states by hand.
//   January: 00001 ALVARA archived in 10 days, 00002 ALVARA in 20, 00003
//   CERTIDAO archived before the days were kept, 00004 cancelled, 00005 open.
//   February: 00006 CERTIDAO archived in 4 days, 00007 ALVARA in 30, 00008
//   ALVARA in 1, 00009 HABITE-SE in 54 (after the period), 00010 open, 00015
//   HABITE-SE archived on a day typed before its entry.
//   March: nothing. Outside: 00011/2025 (December) and 00012 (April).
struct Register {
    ScratchFolder folder;
    QString database = createUnitDatabase(folder);
    Connection unit;

    Register() {
        unit.setDatabaseName(database);
        run("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')");
        run("insert into TBASSUNTO values (1, 'ALVARA')");
        run("insert into TBASSUNTO values (2, 'CERTIDAO')");
        run("insert into TBASSUNTO values (3, 'HABITE-SE')");
        run("insert into TBSETOR values (1, 'PROTOCOLO GERAL')");
        run("insert into TBSETOR values (2, 'OBRAS')");
        run("insert into TBSETOR values (3, 'JURIDICO')");
        protocol("00001", "2026", 1, QDate(2026, 1, 5), "2", QDate(2026, 1, 15));
        protocol("00002", "2026", 1, QDate(2026, 1, 10), "2", QDate(2026, 1, 30));
        protocol("00003", "2026", 2, QDate(2026, 1, 12), "2");
        protocol("00004", "2026", 2, QDate(2026, 1, 20), "1");
        protocol("00005", "2026", 1, QDate(2026, 1, 25), "0");
        protocol("00006", "2026", 2, QDate(2026, 2, 2), "2", QDate(2026, 2, 6));
        protocol("00007", "2026", 1, QDate(2026, 2, 3), "2", QDate(2026, 3, 5));
        protocol("00008", "2026", 1, QDate(2026, 2, 10), "2", QDate(2026, 2, 11));
        protocol("00009", "2026", 3, QDate(2026, 2, 15), "2", QDate(2026, 4, 10));
        protocol("00010", "2026", 2, QDate(2026, 2, 20), "0");
        // A due date alone is no archiving.
        run("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values ('00010', '2026', '2026-03-10')");
        protocol("00015", "2026", 3, QDate(2026, 2, 25), "2", QDate(2026, 2, 20));
        protocol("00011", "2025", 1, QDate(2025, 12, 31), "2", QDate(2026, 1, 2));
        protocol("00012", "2026", 1, QDate(2026, 4, 1), "0");

        // Stays, by sector (1 PROTOCOLO GERAL, 2 OBRAS, 3 JURIDICO):
        move("00001", 1, 1, QDate(2026, 1, 5));   // 1: 3 days, to the next delivery
        move("00001", 2, 2, QDate(2026, 1, 8));   // 2: 7, to the archiving
        move("00002", 1, 1, QDate(2026, 1, 10));  // 1: 10, the cancelled delivery passed by
        move("00002", 2, 2, QDate(2026, 1, 12), "1");
        move("00002", 3, 3, QDate(2026, 1, 20));  // 3: 10, to the archiving
        move("00003", 1, 1, QDate(2026, 1, 12));  // 1: 2
        move("00003", 2, 2, QDate(2026, 1, 14));  // 2: not known (archived without the day)
        move("00004", 1, 1, QDate(2026, 1, 20));  // 1: not known (cancelled)
        // Numbered in another order than their hours: 2 at 09:00 comes first.
        move("00005", 1, 1, QDate(2026, 1, 25), "0", QTime(14, 0));  // 1: 65, to the period's end
        move("00005", 2, 2, QDate(2026, 1, 25), "0", QTime(9, 0));   // 2: 0
        move("00007", 1, 2, QDate(2026, 2, 3));   // 2: 7
        move("00007", 2, 3, QDate(2026, 2, 10));  // 3: 23, to the archiving
        move("00010", 1, 2, QDate(2026, 2, 21));  // 2: 43, to the delivery after the period
        move("00010", 2, 3, QDate(2026, 4, 5));   // begun after the period: not counted
        move("00011", 1, 1, QDate(2025, 12, 31), "0", QTime(10, 0), "2025");  // entered before the period
    }

    void run(const char *sql, const QVariantList &params = {}) { unit.execute(QString::fromUtf8(sql), params); }
    void protocol(const char *number, const char *year, int subject, const QDate &entry, const char *status,
                  const QDate &archived = {}) {
        run("insert into TBPROTOCOLO values (?, ?, 1, ?, ?, ?, 'PEDIDO')",
            {QString::fromLatin1(number), QString::fromLatin1(year), subject, entry, QString::fromLatin1(status)});
        if (archived.isValid())
            run("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, ARQUIVAMENTO) values (?, ?, ?)",
                {QString::fromLatin1(number), QString::fromLatin1(year), archived});
    }
    void move(const char *number, int id, int sector, const QDate &day, const char *situation = "0",
              const QTime &hour = QTime(10, 0), const char *year = "2026") {
        run("insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, DATA, HORA, SITUACAO, SOPERADOR, "
            "SDATAMOV) values (?, ?, ?, ?, ?, ?, ?, '0001', ?)",
            {id, QString::fromLatin1(number), QString::fromLatin1(year), sector, day, hour,
             QString::fromLatin1(situation), day});
    }
};

// Counts, median and 90th percentile as "n/median/p90".
QString spread(const DayCounts &d) {
    return QStringLiteral("%1/%2/%3").arg(d.count()).arg(daysText(d.median()), daysText(d.percentile(90)));
}

QString monthLine(const MonthFigures &m) {
    return QStringLiteral("%1 %2 %3 %4 %5 ").arg(monthText(m.month)).arg(m.entered).arg(m.archived).arg(m.cancelled).arg(m.open) +
           spread(m.toArchive);
}

SessionState session() {
    SessionState s;
    s.OperatorCode = QStringLiteral("0001");
    s.UnitLabel = QStringLiteral("01-PREFEITURA DE PATOS");
    s.RightsNotice = QStringLiteral("Kalvero");
    return s;
}

int boxesOn(const ReportPage &page) {
    int n = 0;
    for (const PageItem &item : page.items)
        n += std::holds_alternative<BoxItem>(item);
    return n;
}

}  // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::setNow(QDateTime(Today, QTime(10, 0))); }
    void cleanup() { Clock::setNow({}); }

    void percentilesAreByNearestRank() {
        const struct {
            QList<int> days;
            std::optional<int> median;
            std::optional<int> p90;
        } cases[] = {
            {{}, std::nullopt, std::nullopt},
            {{5}, 5, 5},
            {{4, 1, 3, 2}, 2, 4},                         // even: the lower of the middle two
            {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 9},       // 9 x 10 / 100 = 9: the 9th
            {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6, 10},  // 9.9 rounds up to the 10th
            {{0, 0, 0, 100}, 0, 100},
        };
        for (const auto &c : cases) {
            DayCounts d;
            for (int v : c.days)
                d.add(v);
            QCOMPARE(d.count(), qint64(c.days.size()));
            QCOMPARE(d.median(), c.median);
            QCOMPARE(d.percentile(90), c.p90);
        }
        // Counted in bulk, as the statements give them, and merged.
        DayCounts bulk;
        bulk.add(3, 5);
        bulk.add(9, 5);
        QCOMPARE(bulk.median(), std::optional<int>(3));  // the 5th of ten
        QCOMPARE(bulk.percentile(90), std::optional<int>(9));
        DayCounts merged;
        merged.add(bulk);
        merged.add(1, 10);
        QCOMPARE(merged.count(), qint64(20));
        QCOMPARE(merged.median(), std::optional<int>(1));  // the 10th of twenty
        QCOMPARE(merged.percentile(100), std::optional<int>(9));
        QCOMPARE(merged.percentile(0), std::optional<int>(1));
    }

    void thePeriodIsCheckedBeforeAnythingIsRead() {
        QCOMPARE(FigurePeriod::lastMonths(Today).firstMonth, QDate(2025, 5, 1));
        QCOMPARE(FigurePeriod::lastMonths(Today).lastMonth, QDate(2026, 4, 1));
        const struct {
            QDate first;
            QDate last;
            const char *fault;
        } cases[] = {
            {QDate(2026, 3, 1), QDate(2026, 1, 1), "O mês final do período (jan/2026) é anterior ao inicial (mar/2026)."},
            {QDate(2021, 1, 1), QDate(2025, 12, 31), ""},
            {QDate(2020, 12, 1), QDate(2025, 12, 1),
             "O período pode ter no máximo 5 anos (60 meses); o escolhido tem 61 meses."},
            {QDate(2026, 4, 30), QDate(2026, 4, 1), ""},  // the days within the months do not count
            {QDate(2026, 5, 1), QDate(2026, 6, 1), "O período começa depois do mês atual: ainda não há protocolos nele."},
        };
        for (const auto &c : cases)
            QCOMPARE(FigurePeriod({c.first, c.last}).fault(Today), QString::fromUtf8(c.fault));
        QCOMPARE(FigurePeriod({QDate(2026, 2, 14), QDate(2026, 2, 3)}).lastDay(), QDate(2026, 2, 28));
    }

    void theFiguresOfASmallRegister() {
        Register r;
        const ProtocolFigures f = ProtocolFigures::compute(r.unit, FirstQuarter, Today);

        QStringList months;
        for (const MonthFigures &m : f.months)
            months << monthLine(m);
        QCOMPARE(months, QStringList({"jan/2026 5 3 1 1 2/10/20", "fev/2026 6 5 0 1 4/4/54", "mar/2026 0 0 0 0 0/-/-"}));
        QCOMPARE(monthLine(f.total), QStringLiteral(" 11 8 1 2 6/10/54"));

        QStringList subjects;
        for (const SubjectFigures &s : f.subjects)
            subjects << QStringLiteral("%1 %2 ").arg(s.description).arg(s.archived) + spread(s.toArchive);
        QCOMPARE(subjects, QStringList({"ALVARA 4 4/10/30", "CERTIDAO 2 1/4/4", "HABITE-SE 2 1/54/54"}));

        QStringList sectors;
        for (const SectorFigures &s : f.sectors)
            sectors << QStringLiteral("%1 %2 ").arg(s.name).arg(s.deliveries) + spread(s.stays);
        QCOMPARE(sectors, QStringList({"OBRAS 5 4/7/43", "PROTOCOLO GERAL 5 4/3/65", "JURIDICO 2 2/10/23"}));
        QVERIFY(!f.openUntilToday);
        QCOMPARE(f.openStaysText(), QStringLiteral("até o fim do período (31/03/2026)"));

        // While the period lasts, an open protocol's last sector counts to
        // today: 00005 in PROTOCOLO GERAL from 25/01 to 20/03.
        const ProtocolFigures now = ProtocolFigures::compute(r.unit, FirstQuarter, QDate(2026, 3, 20));
        QVERIFY(now.openUntilToday);
        QCOMPARE(now.openStaysText(), QStringLiteral("até hoje (20/03/2026)"));
        QCOMPARE(now.sectors.at(1).name, QStringLiteral("PROTOCOLO GERAL"));
        QCOMPARE(now.sectors.at(1).stays.percentile(90), std::optional<int>(54));

        // One month alone, and a unit without protocols in the period.
        const ProtocolFigures february =
            ProtocolFigures::compute(r.unit, {QDate(2026, 2, 1), QDate(2026, 2, 1)}, Today);
        QCOMPARE(february.months.size(), 1);
        QCOMPARE(monthLine(february.total), QStringLiteral(" 6 5 0 1 4/4/54"));
        const ProtocolFigures empty = ProtocolFigures::compute(r.unit, {QDate(2024, 1, 1), QDate(2024, 12, 1)}, Today);
        QCOMPARE(empty.months.size(), 12);
        QCOMPARE(monthLine(empty.total), QStringLiteral(" 0 0 0 0 0/-/-"));
        QVERIFY(empty.subjects.isEmpty() && empty.sectors.isEmpty());
    }

    // A table over two pages has its column titles on both; each page laid
    // out again on its own (as the preview and the printer do) is the page
    // the whole run made.
    void aLongTableRepeatsItsTitlesOnEveryPage() {
        ProtocolFigures f;
        f.period = {QDate(2022, 1, 1), QDate(2026, 12, 1)};
        f.openUntil = QDate(2026, 12, 31);
        for (QDate m = f.period.firstMonth; m <= f.period.lastMonth; m = m.addMonths(1)) {
            MonthFigures month{m, 40, 20, 5, 15};
            month.toArchive.add(m.month(), 20);
            f.months << month;
            f.total.entered += 40;
        }
        for (int s = 0; s < 70; ++s) {
            SubjectFigures subject{s + 1, QStringLiteral("ASSUNTO DE NÚMERO %1 COM UMA DESCRIÇÃO BEM LONGA QUE "
                                                         "NÃO CABE NA LARGURA DA SUA COLUNA DA TABELA")
                                              .arg(s + 1),
                                   10};
            subject.toArchive.add(s, 10);
            f.subjects << subject;
        }
        const SessionState s = session();
        FiguresLayout layout(f, s, QDateTime(Today, QTime(10, 0)));
        const ReportDocument whole = layout.run();
        QVERIFY(whole.pageCount() >= 4);
        int pagesWithSubjectTitles = 0;
        for (const ReportPage &page : whole.pages) {
            const QStringList texts = page.texts();
            pagesWithSubjectTitles += texts.contains(QStringLiteral("Assunto"));
            // Whenever a page holds a row of the subjects, it shows their titles.
            if (!texts.filter(QStringLiteral("ASSUNTO DE NÚMERO")).isEmpty())
                QVERIFY2(texts.contains(QStringLiteral("Assunto")), qPrintable(QString::number(page.number)));
        }
        QVERIFY(pagesWithSubjectTitles >= 2);
        QVERIFY(boxesOn(whole.pages.front()) >= 60 * 4);  // the bars of 60 months, 4 series

        const ReportDocument onDemand = layout.runOnDemand();
        QCOMPARE(onDemand.pageCount(), whole.pageCount());
        for (int i = onDemand.pageCount() - 1; i >= 0; --i)
            QCOMPARE(onDemand.page(i).texts(), whole.pages[size_t(i)].texts());
    }

    void theScreenComputesShowsAndPrints() {
        Register r;
        const ScriptedAnswers answers;
        const SessionState s = session();
        QStringList printed;
        int bars = 0;
        FiguresScreen screen(r.unit, s, [&](ReportLayout &layout, QWidget *) {
            const ReportDocument doc = layout.run();
            printed = allTexts(doc);
            bars = boxesOn(doc.pages.front());
        });
        screen.show();
        auto *from = named<QDateEdit>(&screen, QStringLiteral("dtInicio"));
        auto *to = named<QDateEdit>(&screen, QStringLiteral("dtFim"));
        auto *compute = named<QPushButton>(&screen, QStringLiteral("btnCalcular"));
        auto *preview = named<QPushButton>(&screen, QStringLiteral("btnVisualizar"));
        auto *months = named<QTableWidget>(&screen, QStringLiteral("grdMeses"));
        auto *subjects = named<QTableWidget>(&screen, QStringLiteral("grdAssuntos"));
        auto *sectors = named<QTableWidget>(&screen, QStringLiteral("grdSetores"));
        auto *message = named<QLabel>(&screen, QStringLiteral("lblMensagem"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Estatísticas"));
        // The last twelve months up to the current one.
        QCOMPARE(from->date(), QDate(2025, 5, 1));
        QCOMPARE(to->date(), QDate(2026, 4, 1));
        QVERIFY(!preview->isEnabled());

        // A period the desk refuses reads nothing.
        const struct {
            QDate from;
            QDate to;
            const char *message;
        } refused[] = {
            {QDate(2026, 3, 1), QDate(2026, 1, 1), "O mês final do período (jan/2026) é anterior ao inicial (mar/2026)."},
            {QDate(2020, 1, 1), QDate(2026, 1, 1), "O período pode ter no máximo 5 anos (60 meses); o escolhido tem 73 meses."},
        };
        for (const auto &c : refused) {
            MessageService::clearShown();
            from->setDate(c.from);
            to->setDate(c.to);
            compute->click();
            QCOMPARE(MessageService::shown().size(), 1);
            QCOMPARE(MessageService::shown().first().text, QString::fromUtf8(c.message));
            QCOMPARE(months->rowCount(), 0);
            QVERIFY(!preview->isEnabled());
        }

        from->setDate(QDate(2026, 1, 1));
        to->setDate(QDate(2026, 3, 1));
        MessageService::clearShown();
        compute->click();
        QVERIFY(MessageService::shown().isEmpty());
        QCOMPARE(months->rowCount(), 4);
        QStringList total;
        for (int c = 0; c < months->columnCount(); ++c)
            total << months->item(3, c)->text();
        QCOMPARE(total, QStringList({"Total", "11", "8", "1", "2", "6", "10", "54"}));
        QCOMPARE(months->item(2, 6)->text(), QStringLiteral("-"));  // March: nothing archived
        QCOMPARE(subjects->rowCount(), 3);
        QCOMPARE(subjects->item(0, 0)->text(), QStringLiteral("ALVARA"));
        QCOMPARE(sectors->rowCount(), 3);
        QCOMPARE(sectors->item(0, 0)->text(), QStringLiteral("OBRAS"));
        QCOMPARE(sectors->item(0, 4)->text(), QStringLiteral("43"));
        QCOMPARE(message->text(),
                 QStringLiteral("11 protocolos entrados de jan/2026 a mar/2026: 8 arquivados, 1 cancelado, 2 em aberto. "
                                "Até o arquivamento: mediana de 10 dias, 90º percentil de 54 dias (6 arquivados com a "
                                "data conhecida). Nos setores, a última passagem de um protocolo em aberto conta até o "
                                "fim do período (31/03/2026)."));

        QVERIFY(preview->isEnabled());
        preview->click();
        for (const char *text : {"ESTATÍSTICAS", "Protocolos entrados de jan/2026 a mar/2026 (3 meses).",
                                 "PROTOCOLOS POR MÊS DE ENTRADA", "TEMPO ATÉ O ARQUIVAMENTO POR ASSUNTO",
                                 "TEMPO POR SETOR", "Entrados", "fev/2026", "Total", "HABITE-SE", "JURIDICO", "65"})
            QVERIFY2(printed.contains(QString::fromUtf8(text)), text);
        QVERIFY(printed.join(QLatin1Char(' ')).contains(QStringLiteral("(31/03/2026)")));
        QVERIFY(bars > 0);

        // Another period: what is shown and printed belonged to the one before.
        to->setDate(QDate(2026, 2, 1));
        QCOMPARE(months->rowCount(), 0);
        QVERIFY(!preview->isEnabled());
    }
};

QTEST_MAIN(FiguresTest)
#include "tst_figures.moc"
