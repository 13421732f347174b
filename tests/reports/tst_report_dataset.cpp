/*
 * Checks the report engine against record sets opened on a scratch Firebird database, which
 * initTestCase fills with two protocols and sixty documents of protocol 00001/2014. The documents
 * and protocols helpers each open a fresh record set on the shared connection, and each test owns
 * the sets it asks for. One test checks that laying out pages leaves the record set's cursor and
 * its signals untouched. Another checks that growing text and memos push down whatever lies under
 * them. A data-driven test checks that an unknown field or a closed dataset stops the run with a
 * ReportError that names the record set.
 */
#include "PagePlaces.h"
#include "TestDatabase.h"

#include "data/firebird/Connection.h"
#include "data/records/RecordSet.h"
#include "data/schema/UnitSchema.h"
#include "reports/ReportDataText.h"
#include "reports/ReportDataset.h"
#include "reports/ReportError.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/ReportSystemData.h"
#include "reports/TextMetrics.h"

#include <QtTest>

using namespace kalvero;

namespace {

// Stored as protocol 00001's description, which comes first in protocols() order; at 60 mm wide it
// wraps into the four or more lines the growth test requires.
const QString LongText = QStringLiteral(
    "REQUERIMENTO DE ALVARA DE FUNCIONAMENTO PARA COMERCIO VAREJISTA DE PRODUTOS ALIMENTICIOS, COM "
    "APRESENTACAO DE CONTRATO SOCIAL, COMPROVANTE DE ENDERECO E LAUDO DO CORPO DE BOMBEIROS");

}  // namespace

// The report engine over the program's record sets, on a real database.
class ReportDatasetTest : public QObject {
    Q_OBJECT

    test::ScratchFolder *m_folder = nullptr;
    // Created in initTestCase and shared by every test; it is deleted before m_folder, the folder
    // its database was created in.
    Connection *m_connection = nullptr;

    // The first count documents of protocol 00001/2014, "DOC 1" ... in order.
    std::unique_ptr<RecordSet> documents(int count) {
        // Fault messages begin with this name, as the cdsDocumentos row of faultsAreReported
        // expects.
        auto set = std::make_unique<RecordSet>(QStringLiteral("cdsDocumentos"));
        set->setConnection(m_connection);
        set->declareTable(*UnitSchema::table(QStringLiteral("TBDOCUMENTOS")));
        // The bound count caps IDDOCUMENTO; since the ids run from 1 to 60 without gaps,
        // documents(2) yields exactly DOC 1 and DOC 2.
        set->setCommandText(QStringLiteral("select * from TBDOCUMENTOS where IDDOCUMENTO <= ? order by IDDOCUMENTO"),
                            {count});
        // Opened here, so callers receive a set that already stands on its first record.
        set->open();
        return set;
    }
    std::unique_ptr<RecordSet> protocols() {
        auto set = std::make_unique<RecordSet>(QStringLiteral("cdsProtocolo"));
        set->setConnection(m_connection);
        set->declareTable(*UnitSchema::table(QStringLiteral("TBPROTOCOLO")));
        // Ordered by id, so the current record after open is 00001, the one that carries LongText.
        set->setCommandText(QStringLiteral("select * from TBPROTOCOLO order by IDPROTOCOLO"));
        set->open();
        return set;
    }

private slots:
    void initTestCase() {
        m_folder = new test::ScratchFolder;
        m_connection = new Connection;
        // The database name is set before the first execute, so the inserts below run on the new
        // database.
        m_connection->setDatabaseName(test::createUnitDatabase(*m_folder));
        Connection &c = *m_connection;
        c.execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')"));
        c.execute(QStringLiteral("insert into TBASSUNTO values (1, 'ALVARA')"));
        // LongText goes in as a bound parameter, in the last column, which the growth test reads
        // back as DESCRICAO.
        c.execute(QStringLiteral("insert into TBPROTOCOLO values ('00001', '2014', 1, 1, '2014-03-01', '0', ?)"),
                  {LongText});
        c.execute(QStringLiteral("insert into TBPROTOCOLO values ('00002', '2014', 1, 1, '2014-03-02', '0', 'CURTO')"));
        // Loops i from 1 to 60 and inserts document i as 'DOC i' under protocol 00001/2014, with i
        // also in its last column.
        c.execute(QStringLiteral("execute block as declare i integer = 1; begin "
                                 "while (i <= 60) do begin "
                                 "insert into TBDOCUMENTOS values (:i, '00001', '2014', 'DOC ' || :i, :i); "
                                 "i = i + 1; end end"));
    }
    void cleanupTestCase() {
        // The connection goes first, then the folder it was opened in.
        delete m_connection;
        delete m_folder;
    }

    // The layout reads the records through its own cursor: the events see
    // the record being printed, while the screen's record set keeps its
    // current record and moves not once, however often a page is laid out
    // again.
    void aRecordSetIsReadWithoutMovingIt() {
        auto docs = documents(60);
        // Puts the screen's cursor in the middle, so any move the layout made would show in recNo.
        docs->setRecNo(5);
        int moves = 0;
        connect(docs.get(), &RecordSet::currentChanged, this, [&moves] { ++moves; });
        ReportLayout layout;
        layout.setDataSet(docs.get());
        ReportBand *detail = layout.addBand(BandKind::Detail, 10);
        detail->add<ReportDataText>(QStringLiteral("IDDOCUMENTO"), 0, 0, 15, 5);
        auto *name = detail->add<ReportLabel>(20, 0, 60, 5);
        // Reads through the layout's dataset, which sees the record being printed, not record 5.
        detail->onBeforePrint = [&layout, name](ReportRun &) {
            name->setCaption(layout.dataSet()->value(QStringLiteral("NOMEDOCUMENTO")).toString());
        };
        layout.addBand(BandKind::PageFooter, 5)->add<ReportSystemData>(ReportSystemData::Kind::PageNumber, 0, 0, 50, 5);

        // 60 rows at 27 a page fall as 27, 27 and 6.
        const ReportDocument doc = layout.run();
        QCOMPARE(doc.pages.size(), size_t(3));  // 27 rows of 10 mm a page
        // Each code in its display format, beside the name its event read.
        QStringList expected;
        // Codes are zero-padded to three digits, each followed by its name: 001, DOC 1, 002, DOC 2
        // and so on.
        for (int i = 1; i <= 60; ++i)
            expected << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) << QStringLiteral("DOC %1").arg(i);
        // The filter drops the footer's page numbers and keeps only the codes and names.
        QCOMPARE(test::allTexts(doc).filter(QRegularExpression("^(\\d{3}|DOC \\d+)$")), expected);
        // The cursor checks come after this second layout, so the second layout is covered too.
        test::checkSamePagesOnDemand(layout, doc);
        QCOMPARE(docs->recNo(), 5);
        QVERIFY(!docs->eof());
        QCOMPARE(moves, 0);

        // Left at its end by the screen's own loop, it stays there.
        docs->last();
        // From the last record, next takes the cursor past the end: eof turns true while recNo
        // stays at 60.
        docs->next();
        test::checkSamePagesOnDemand(layout, doc);
        QVERIFY(docs->eof());
        QCOMPARE(docs->recNo(), 60);
    }

    void growingTextPushesWhatLiesUnder() {
        auto docs = documents(2);
        auto prot = protocols();  // another open dataset, on its first record
        ReportLayout layout;
        layout.setDataSet(docs.get());
        ReportBand *detail = layout.addBand(BandKind::Detail, 12);
        auto *code = detail->add<ReportDataText>(QStringLiteral("IDDOCUMENTO"), 0, 0, 15, 5);
        // Bound to prot rather than the layout's set; prot's cursor stays on protocol 00001, so
        // both detail rows print LongText in full.
        auto *text = detail->add<ReportDataText>(QStringLiteral("DESCRICAO"), 20, 0, 60, 5, prot.get());
        text->setGrowsDownwards(true);
        auto *date = detail->add<ReportDataText>(QStringLiteral("DATADEENTRADA"), 90, 0, 30, 5, prot.get());
        // Its top at 6 lies under the text box's bottom at 5, so it must move down by the box's
        // growth.
        detail->add<ReportLabel>(21, 6, 40, 5, QStringLiteral("ABAIXO"));
        // The same text in a box that does not grow: one line, cut at its frame.
        detail->add<ReportDataText>(QStringLiteral("DESCRICAO"), 130, 0, 40, 5, prot.get());
        ReportBand *summary = layout.addBand(BandKind::Summary, 5);
        auto *memo = summary->add<ReportMemo>(0, 0, 100, 5);
        summary->add<ReportLabel>(0, 5, 40, 5, QStringLiteral("FIM"));
        // The four lines are set at print time, so the memo grows from its 5 mm frame to four line
        // heights.
        summary->onBeforePrint = [memo](ReportRun &) {
            memo->setLines({"UM", "DOIS", "TRÊS", "QUATRO"});
        };
        Q_UNUSED(code);
        Q_UNUSED(date);

        const ReportDocument doc = layout.run();
        QCOMPARE(doc.pages.size(), size_t(1));
        const ReportPage &page = doc.pages[0];
        TextMetrics metrics;
        // The expected positions below are built from this height, so they assume every text here
        // prints in Arial 10.
        const double line = metrics.lineHeightMm(ReportFonts::arial(10));
        const QStringList texts = page.texts();
        // Formatted by the fields' display formats.
        QCOMPARE(texts.mid(0, 1), QStringList{"001"});
        QVERIFY(texts.contains("01/03/2014"));
        QVERIFY(!page.findText("001")->clipped);
        QVERIFY(page.findText(LongText)->clipped);
        // Left 140 is the box's 130 plus the 10 mm page margin, and top 10 is the first detail's
        // top; the box stays 40 wide and one line high.
        QCOMPARE(page.findText(LongText)->frame, QRectF(140, 10, 40, line));
        // The long text in full, in lines that fit the width.
        QStringList lines;
        double lastLineTop = 0;
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->frame.left() == 30) {
                lines << t->text;
                QVERIFY(metrics.widthMm(t->font, t->text) <= 60 + 1e-6);
                // Lines above ABAIXO belong to the first record, so lastLineTop ends on that
                // record's last line.
                if (t->frame.top() < page.findText("ABAIXO")->frame.top())
                    lastLineTop = t->frame.top();
            }
        // Both records show the other dataset's current record in full.
        QCOMPARE(lines.join(' '), LongText + ' ' + LongText);
        // Keeps the first record's lines only; the two halves are equal because both records show
        // the same text.
        lines = lines.mid(0, lines.size() / 2);
        QVERIFY(lines.size() >= 4);
        // Growth past the 5 mm frame; for example, five lines of 4 mm give 15 mm.
        const double growth = lines.size() * line - 5;
        // The label under it and the next record move down by the growth.
        QCOMPARE(page.findText("ABAIXO")->frame.top(), 10 + 6 + growth);
        QVERIFY(page.findText("ABAIXO")->frame.top() >= lastLineTop + line - 1e-9);
        // The second detail starts one band height, 12, below the first, plus the first detail's
        // growth.
        QCOMPARE(page.findText("002")->frame.top(), 10 + 12 + growth);
        // The memo grows with its lines and pushes the label under it.
        const double summaryTop = 10 + 2 * (12 + growth);
        QCOMPARE(page.findText("UM")->frame.top(), summaryTop);
        QCOMPARE(page.findText("QUATRO")->frame.top(), summaryTop + 3 * line);
        // FIM sits at its offset of 5, pushed down by the memo's growth: four lines less its 5 mm
        // frame.
        QCOMPARE(page.findText("FIM")->frame.top(), summaryTop + 5 + (4 * line - 5));
    }

    // Each row names the field, says whether it is read from a closed protocols set, and gives the
    // exact message expected.
    void faultsAreReported_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("otherClosed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "NAOEXISTE" << false << "cdsDocumentos: campo 'NAOEXISTE' não encontrado.";
        QTest::newRow("closed dataset") << "DESCRICAO" << true << "cdsProtocolo: o conjunto de registros está fechado.";
    }
    void faultsAreReported() {
        QFETCH(QString, field);
        QFETCH(bool, otherClosed);
        QFETCH(QString, message);
        auto docs = documents(1);
        auto prot = protocols();
        ReportLayout layout;
        layout.setDataSet(docs.get());
        // With no dataset given, the control reads the layout's documents, so an unknown field is
        // reported against cdsDocumentos.
        layout.addBand(BandKind::Detail, 5)->add<ReportDataText>(field, 0, 0, 20, 5, otherClosed ? prot.get() : nullptr);
        // Closed after the control is added and before the run, so the fault surfaces while
        // printing.
        if (otherClosed)
            prot->close();
        try {
            layout.run();
            // Reached only when run returns instead of throwing.
            QFAIL("printed");
        } catch (const ReportError &e) {
            QCOMPARE(e.text(), message);
        }
    }
};

QTEST_MAIN(ReportDatasetTest)
#include "tst_report_dataset.moc"
