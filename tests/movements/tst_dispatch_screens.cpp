#include "UnitFixture.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/DispatchBarcodeText.h"
#include "data/ProtocolBarcodeText.h"
#include "data/modules/TDM.h"
#include "desk/DispatchStore.h"
#include "desk/ReceiptStore.h"
#include "data/firebird/Connection.h"
#include "movements/TFRM_Recebimento.h"
#include "movements/TFRM_Remessa.h"
#include "reports/layouts/DispatchSlipLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

QString number(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// The thirteen digits a reader gives for a folder's label.
QString label(int n) {
    const QString body = ProtocolBarcodeText::make(number(n), QStringLiteral("2014")).rightJustified(12, u'0');
    return body + QString::number(ProtocolBarcodeText::ean13CheckDigit(body));
}

QStringList column(QTableWidget *grid, int c) {
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row)
        cells << grid->item(row, c)->text();
    return cells;
}

}  // namespace

// The dispatch and receipt screens as the desk and the receiving sector use
// them, on a unit with sectors GABINETE (JOAO, MARIA), OBRAS (PEDRO) and
// ARQUIVO, and protocols 00001 to 00008 of 2014, 00008 cancelled.
class DispatchScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    QList<ReportDocument> slips;

    ReportPresenter presenter() {
        return [this](ReportLayout &layout, QWidget *) {
            QVERIFY(dynamic_cast<DispatchSlipLayout *>(&layout));
            slips << layout.run();
        };
    }
    Connection &unit() { return f->unit->MDatabasePrincipal; }
    qint64 count(const QString &sql) { return f->scalar(sql).toLongLong(); }

    // A box read as a reader types: the text and Enter.
    static void scan(QWidget *screen, const QString &text) {
        auto *box = named<QLineEdit>(screen, QStringLiteral("edtLeitura"));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static QString readingLine(QWidget *screen) { return named<QLabel>(screen, QStringLiteral("lblLeitura"))->text(); }
    static void choose(QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
    }
    // A dispatch written by another desk at the moment given.
    void dispatchAt(const QDateTime &when, const QList<int> &folders, int sector) {
        Clock::setNow(when);
        DispatchStore store(unit());
        for (int n : folders)
            QCOMPARE(int(store.scan(number(n) + QStringLiteral("/2014")).result),
                     int(DispatchStore::Scan::Result::Added));
        store.save({sector, 0, {}}, {QStringLiteral("0002"), QStringLiteral("JOSE")});
    }

private slots:
    void init() {
        Clock::setNow(QDateTime(QDate(2014, 6, 3), QTime(9, 30)));
        f = std::make_unique<UnitFixture>();
        f->session.OperatorCode = QStringLiteral("0007");
        f->session.OperatorName = QStringLiteral("CARLA");
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA DE SOUSA')"));
        f->execute(QStringLiteral("insert into TBASSUNTO values (1, 'ALVARA')"));
        for (const char *sector : {"1, 'GABINETE'", "2, 'OBRAS'", "3, 'ARQUIVO'"})
            f->execute(QStringLiteral("insert into TBSETOR values (%1)").arg(QLatin1String(sector)));
        for (const char *person : {"1, 'JOAO', 1", "2, 'MARIA', 1", "3, 'PEDRO', 2"})
            f->execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (%1)").arg(QLatin1String(person)));
        for (int n = 1; n <= 8; ++n)
            f->execute(QStringLiteral("insert into TBPROTOCOLO values (?, '2014', 1, 1, ?, ?, 'PEDIDO')"),
                       {number(n), QDate(2014, 5, 20), n == 8 ? "1" : "0"});
        slips.clear();
        f->clearMessages();
    }
    void cleanup() {
        f.reset();
        Clock::setNow({});
    }

    // Labels read one after another: a folder read twice and a cancelled one
    // are said on the reading line while the list goes on; one is taken out;
    // "Gravar" writes the dispatch to the person chosen, says so and offers
    // the slip.
    void dispatchFromLabels() {
        TFRM_Remessa screen(unit(), f->session, presenter());
        QVERIFY(UnitFixture::showActive(&screen));
        auto *sector = named<QComboBox>(&screen, QStringLiteral("cbSetor"));
        auto *person = named<QComboBox>(&screen, QStringLiteral("cbResponsavel"));
        auto *grid = named<QTableWidget>(&screen, QStringLiteral("grdRemessa"));
        auto *total = named<QLabel>(&screen, QStringLiteral("lblTotal"));
        QVERIFY(!person->isEnabled());
        choose(sector, QStringLiteral("GABINETE"));
        QVERIFY(person->isEnabled());
        QCOMPARE(person->count(), 3);  // nobody in particular, JOAO, MARIA
        choose(person, QStringLiteral("MARIA"));
        named<QLineEdit>(&screen, QStringLiteral("edtObservacao"))->setText(QStringLiteral("URGENTE"));

        scan(&screen, label(1));
        scan(&screen, QStringLiteral("2/2014"));
        scan(&screen, label(1));
        QVERIFY2(readingLine(&screen).contains(QStringLiteral("00001/2014 já está na lista")),
                 qPrintable(readingLine(&screen)));
        scan(&screen, label(8));
        QVERIFY2(readingLine(&screen).contains(QStringLiteral("00008/2014 está cancelado")),
                 qPrintable(readingLine(&screen)));
        // The refused text stays in the box to be seen; the next read replaces it.
        QCOMPARE(named<QLineEdit>(&screen, QStringLiteral("edtLeitura"))->text(), label(8));
        scan(&screen, label(3));
        scan(&screen, QStringLiteral("4/2014"));
        QCOMPARE(column(grid, 1), (QStringList{"00001/2014", "00002/2014", "00003/2014", "00004/2014"}));
        QCOMPARE(column(grid, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("ANA DE SOUSA"));
        QCOMPARE(total->text(), QStringLiteral("Protocolos na remessa: 4"));
        QVERIFY(f->messages().isEmpty());  // the reading line speaks, no box stops the reader

        grid->setCurrentCell(1, 1);
        named<QPushButton>(&screen, QStringLiteral("btnRetirar"))->click();
        QCOMPARE(column(grid, 1), (QStringList{"00001/2014", "00003/2014", "00004/2014"}));
        QCOMPARE(column(grid, 0), (QStringList{"1", "2", "3"}));

        named<QPushButton>(&screen, QStringLiteral("btnGravar"))->click();
        QCOMPARE(f->messageTexts(), QStringList{"Remessa 1/2014 gravada com 3 protocolos."});
        QCOMPARE(slips.size(), 1);
        const QStringList texts = slips.first().page(0).texts();
        for (const char *text :
             {"GUIA DE REMESSA Nº 1/2014", "GABINETE - MARIA", "URGENTE", "00003/2014", "Total: 3 protocolos", "CARLA"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QVERIFY(!texts.contains(QStringLiteral("00002/2014")));
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO where SETOR = 1 and RESPONSAVEL = 2 and SOPERADOR = '0007' "
                       "and OBSERVACAO = 'URGENTE'"),
                 3);
        QCOMPARE(count("select count(*) from TBREMESSA_ITEM where IDPROTOCOLO = '00002'"), 0);
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(total->text(), QStringLiteral("Protocolos na remessa: 0"));

        // A folder on that dispatch cannot go on another until it is received.
        scan(&screen, label(3));
        QVERIFY2(readingLine(&screen).contains(QStringLiteral("00003/2014 já está na remessa 1/2014")),
                 qPrintable(readingLine(&screen)));
    }

    // Without a sector nothing is written; a folder cancelled by another desk
    // after it was read refuses the whole dispatch with its reason, and the
    // list stays for the clerk to take it out and save again.
    void refusedSaveKeepsTheList() {
        TFRM_Remessa screen(unit(), f->session, presenter());
        QVERIFY(UnitFixture::showActive(&screen));
        auto *grid = named<QTableWidget>(&screen, QStringLiteral("grdRemessa"));
        scan(&screen, label(5));
        scan(&screen, label(6));
        named<QPushButton>(&screen, QStringLiteral("btnGravar"))->click();
        QCOMPARE(f->messageTexts(), QStringList{"Escolha o setor de destino da remessa."});

        choose(named<QComboBox>(&screen, QStringLiteral("cbSetor")), QStringLiteral("OBRAS"));
        f->execute(QStringLiteral("update TBPROTOCOLO set STATUS = '1' where IDPROTOCOLO = '00006'"));
        f->clearMessages();
        named<QPushButton>(&screen, QStringLiteral("btnGravar"))->click();
        QCOMPARE(f->messages().size(), 1);
        QVERIFY2(f->messages().first().text.contains(QStringLiteral("00006/2014 está cancelado")),
                 qPrintable(f->messages().first().text));
        QCOMPARE(slips.size(), 0);
        QCOMPARE(count("select count(*) from TBREMESSA"), 0);
        QCOMPARE(column(grid, 1), (QStringList{"00005/2014", "00006/2014"}));

        grid->setCurrentCell(1, 1);
        named<QPushButton>(&screen, QStringLiteral("btnRetirar"))->click();
        f->clearMessages();
        named<QPushButton>(&screen, QStringLiteral("btnGravar"))->click();
        QCOMPARE(f->messageTexts(), QStringList{"Remessa 1/2014 gravada com 1 protocolo."});
        QCOMPARE(count("select count(*) from TBMOVIMENTACAO where SETOR = 2 and RESPONSAVEL is null"), 1);
    }

    // The receiving sector reads the slip: its folders come onto the list;
    // one is marked as not received (through the reason's dialog, the mark
    // taken away by an empty reason and given again), and the confirmation
    // writes the receipts. The pending list shows what still waits, oldest
    // first with its days, and prints a dispatch's slip again.
    void receiptFromTheSlip() {
        dispatchAt(QDateTime(QDate(2014, 6, 1), QTime(8, 0)), {4}, 1);
        dispatchAt(QDateTime(QDate(2014, 6, 3), QTime(10, 15)), {1, 2, 3}, 2);
        Clock::setNow(QDateTime(QDate(2014, 6, 5), QTime(9, 0)));

        TFRM_Recebimento screen(unit(), f->session, presenter());
        QVERIFY(UnitFixture::showActive(&screen));
        auto *list = named<QTableWidget>(&screen, QStringLiteral("grdRecebimento"));
        auto *pending = named<QTableWidget>(&screen, QStringLiteral("grdPendentes"));
        auto *sectors = named<QComboBox>(&screen, QStringLiteral("cbSetorPendente"));
        QCOMPARE(sectors->currentText(), QStringLiteral("TODOS"));
        QCOMPARE(column(pending, 0), (QStringList{"00004/2014", "00001/2014", "00002/2014", "00003/2014"}));
        QCOMPARE(column(pending, 5), (QStringList{"4", "2", "2", "2"}));
        QCOMPARE(column(pending, 6), (QStringList{"1/2014", "2/2014", "2/2014", "2/2014"}));
        QCOMPARE(pending->item(1, 4)->text(), QStringLiteral("03/06/2014 10:15"));
        choose(sectors, QStringLiteral("OBRAS"));
        QCOMPARE(column(pending, 0), (QStringList{"00001/2014", "00002/2014", "00003/2014"}));

        const QString slip = DispatchBarcodeText::make(2, QStringLiteral("2014"));
        scan(&screen, slip);
        QCOMPARE(column(list, 0), (QStringList{"00001/2014", "00002/2014", "00003/2014"}));
        QCOMPARE(column(list, 3), (QStringList{"OBRAS", "OBRAS", "OBRAS"}));
        QCOMPARE(column(list, 5), (QStringList{"2/2014", "2/2014", "2/2014"}));
        QCOMPARE(column(list, 6), (QStringList{"A RECEBER", "A RECEBER", "A RECEBER"}));
        scan(&screen, slip);
        QVERIFY2(readingLine(&screen).contains(QStringLiteral("já estão na lista")), qPrintable(readingLine(&screen)));
        scan(&screen, label(7));
        QVERIFY2(readingLine(&screen).contains(QStringLiteral("00007/2014 não tem entrega a receber")),
                 qPrintable(readingLine(&screen)));
        QCOMPARE(list->rowCount(), 3);

        const auto answerReason = [&](const QString &reason) {
            QTimer::singleShot(0, this, [reason] {
                auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->setTextValue(reason);
                dialog->accept();
            });
            list->setCurrentCell(1, 0);
            named<QPushButton>(&screen, QStringLiteral("btnNaoRecebido"))->click();
        };
        answerReason(QStringLiteral("pasta não veio"));
        QCOMPARE(list->item(1, 6)->text(), QStringLiteral("NÃO RECEBIDO: PASTA NÃO VEIO"));
        QVERIFY(paintedRed(list, 1, 0));
        answerReason(QString());
        QCOMPARE(list->item(1, 6)->text(), QStringLiteral("A RECEBER"));
        answerReason(QStringLiteral("PASTA NÃO VEIO"));

        named<QLineEdit>(&screen, QStringLiteral("edtObservacao"))->setText(QStringLiteral("CONFERIDO"));
        named<QPushButton>(&screen, QStringLiteral("btnConfirmar"))->click();
        QCOMPARE(f->messageTexts(), QStringList{"Recebimento de 3 protocolos gravado."});
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(count("select count(*) from TBRECEBIMENTO where SITUACAO = 'R' and SOPERADOR = '0007' "
                       "and NOMEOPERADOR = 'CARLA' and OBSERVACAO = 'CONFERIDO'"),
                 2);
        QCOMPARE(
            f->scalar("select OBSERVACAO from TBRECEBIMENTO where SITUACAO = 'N' and IDPROTOCOLO = '00002'").toString(),
            QStringLiteral("PASTA NÃO VEIO"));
        // Refreshed: OBRAS has nothing waiting any more; the older dispatch still waits.
        QCOMPARE(pending->rowCount(), 0);
        choose(sectors, QStringLiteral("TODOS"));
        QCOMPARE(column(pending, 0), QStringList{"00004/2014"});

        pending->setCurrentCell(0, 0);
        named<QPushButton>(&screen, QStringLiteral("btnImprimirGuia"))->click();
        QCOMPARE(slips.size(), 1);
        const QStringList texts = slips.first().page(0).texts();
        QVERIFY(texts.contains(QStringLiteral("GUIA DE REMESSA Nº 1/2014")));
        QVERIFY(texts.contains(QStringLiteral("00004/2014")));
        QVERIFY(texts.contains(QStringLiteral("Total: 1 protocolo")));
    }

    // Another desk received one of the folders between the reading and the
    // confirmation: nothing is written, the message says which one, it
    // leaves the list and the rest is confirmed at the next try.
    void anotherDeskReceivedOneMeanwhile() {
        dispatchAt(QDateTime(QDate(2014, 6, 3), QTime(10, 15)), {1, 2}, 2);
        TFRM_Recebimento screen(unit(), f->session, presenter());
        QVERIFY(UnitFixture::showActive(&screen));
        scan(&screen, DispatchBarcodeText::make(1, QStringLiteral("2014")));
        auto *list = named<QTableWidget>(&screen, QStringLiteral("grdRecebimento"));
        QCOMPARE(list->rowCount(), 2);

        Connection other;
        other.setDatabaseName(f->databaseName);
        {
            ReceiptStore desk(other);
            QCOMPARE(int(desk.scan(label(1)).result), int(ReceiptStore::Scan::Result::Added));
            QCOMPARE(desk.confirm({QStringLiteral("0002"), QStringLiteral("JOSE")}, {}), 1);
        }
        other.close();

        named<QPushButton>(&screen, QStringLiteral("btnConfirmar"))->click();
        QCOMPARE(f->messages().size(), 1);
        QVERIFY2(f->messages().first().text.contains(QStringLiteral("00001/2014")),
                 qPrintable(f->messages().first().text));
        QCOMPARE(column(list, 0), QStringList{"00002/2014"});
        QCOMPARE(count("select count(*) from TBRECEBIMENTO where SOPERADOR = '0007'"), 0);
        f->clearMessages();
        named<QPushButton>(&screen, QStringLiteral("btnConfirmar"))->click();
        QCOMPARE(f->messageTexts(), QStringList{"Recebimento de 1 protocolo gravado."});
        QCOMPARE(named<QTableWidget>(&screen, QStringLiteral("grdPendentes"))->rowCount(), 0);
    }
};

QTEST_MAIN(DispatchScreensTest)
#include "tst_dispatch_screens.moc"
