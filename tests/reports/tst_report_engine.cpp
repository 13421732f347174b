/*
 * Exercises the report engine without a database, on TableReportDataset rows built in memory.
 * ListLayout assembles a list around a detail band, with an optional page header, column header,
 * summary and footer. It logs each band's event, with the page it prints on, into events; the
 * detail event also bumps a run counter that the summary prints. The tests drive it through
 * data-driven pagination cases and an event-order check. Further tests cover label paper with one
 * record per page and a header full of controls whose positions are checked to the millimetre.
 * controls fixes the clock, and cleanupTestCase sets it back to a null time.
 */
#include "PagePlaces.h"

#include "data/Clock.h"
#include "reports/ReportDataText.h"
#include "reports/ReportFonts.h"
#include "reports/ReportImage.h"
#include "reports/ReportLabel.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/ReportShape.h"
#include "reports/ReportSystemData.h"
#include "reports/TableReportDataset.h"
#include "reports/TextMetrics.h"

#include <QtTest>

using namespace kalvero;

namespace {

// The first count documents of a protocol, "DOC 1" ... in order; no database.
std::unique_ptr<TableReportDataset> documents(int count) {
    // The columns are named as in the database table, so the same field names work without a
    // connection.
    auto docs = std::make_unique<TableReportDataset>(QStringLiteral("cdsDocumentos"),
                                                     QStringList{"IDDOCUMENTO", "NOMEDOCUMENTO"});
    // Row i holds id i and the name DOC i.
    for (int i = 1; i <= count; ++i)
        docs->addRow({i, QStringLiteral("DOC %1").arg(i)});
    return docs;
}

// A list: page header, column header, one detail per document, a summary
// that prints the count the details kept, and a footer with the page number.
struct ListLayout {
    ReportLayout layout;
    ReportBand *detail = nullptr;
    ReportLabel *total = nullptr;
    // Every band's event appends to this list in firing order, which eventsInOrder compares.
    QStringList events;

    // Heights are in millimetres. A zero height leaves out the page header, column header, summary
    // or footer; the detail band is always added.
    ListLayout(ReportDataset *docs, double h, double c, double d, double s, double f) {
        layout.setDataSet(docs);
        layout.onBeforePrint = [this](ReportRun &) { events << "report"; };
        // Builds an event that logs its band's name with the page number current when it fires,
        // for example header 2.
        auto log = [this](const char *what) {
            return [this, what](ReportRun &run) {
                events << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(run.pageNumber());
            };
        };
        if (h > 0) {
            ReportBand *b = layout.addBand(BandKind::PageHeader, h);
            b->add<ReportLabel>(0, 0, 100, 5, QStringLiteral("CABEÇALHO"));
            b->onBeforePrint = log("header");
        }
        if (c > 0) {
            ReportBand *b = layout.addBand(BandKind::ColumnHeader, c);
            b->add<ReportLabel>(0, 0, 100, 4, QStringLiteral("COLUNAS"));
            b->setFrameLines(true, true);
            b->onBeforePrint = log("column");
        }
        detail = layout.addBand(BandKind::Detail, d);
        detail->add<ReportDataText>(QStringLiteral("NOMEDOCUMENTO"), 0, 0, 80, d);
        detail->onBeforePrint = [this, docs](ReportRun &run) {
            // The counter is incremented in place, so linhas counts the details printed in this
            // run.
            ++run.counter(QStringLiteral("linhas"));
            events << QStringLiteral("detail %1 id %2")
                          .arg(run.recordNumber())
                          .arg(docs->value(QStringLiteral("IDDOCUMENTO")).toInt());
        };
        if (s > 0) {
            ReportBand *b = layout.addBand(BandKind::Summary, s);
            total = b->add<ReportLabel>(0, 0, 100, 5);
            // Prints the count the details kept into the total label, and logs the id of the
            // record current at that moment.
            b->onBeforePrint = [this, docs](ReportRun &run) {
                total->setCaption(QStringLiteral("TOTAL: %1").arg(run.counter(QStringLiteral("linhas"))));
                // After the details the last record is still the current one.
                events << QStringLiteral("summary %1 id %2")
                              .arg(run.pageNumber())
                              .arg(docs->value(QStringLiteral("IDDOCUMENTO")).toInt());
            };
        }
        if (f > 0) {
            ReportBand *b = layout.addBand(BandKind::PageFooter, f);
            b->add<ReportSystemData>(ReportSystemData::Kind::PageNumber, 0, 0, 50, 5);
            b->onBeforePrint = log("footer");
        }
    }
};

// Pages: which page holds a text, and where.
int pageOf(const ReportDocument &doc, const QString &text) {
    // Returns the number of the first page whose texts include the given text, or 0 when no page
    // does.
    for (const ReportPage &p : doc.pages)
        if (p.findText(text))
            return p.number;
    return 0;
}

// Collects texts in page order and, within a page, in the order texts() gives.
QStringList allStartingWith(const ReportDocument &doc, const QString &prefix) {
    QStringList out;
    for (const ReportPage &p : doc.pages)
        for (const QString &t : p.texts())
            if (t.startsWith(prefix))
                out << t;
    return out;
}

}  // namespace

class ReportEngineTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { Clock::setNow(QDateTime()); }

    // A4: 297 mm high, 10 mm margins, 277 mm printable.
    void pagination_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // 237 mm at 23 a page: 50 rows fall as 23, 23 and 4, and the 15 mm summary fits under the
        // last four.
        QTest::addColumn<int>("summaryPage");
        // 277 - 20 - 10 - 10 leaves 237 mm: 23 details of 10 mm a page.
        QTest::newRow("three pages") << 20.0 << 10.0 << 10.0 << 15.0 << 10.0 << 50 << 3 << 3;
        // 23 rows leave 237 - 230 = 7 mm on page 1, short of the 15 mm summary.
        QTest::newRow("summary moves to a page of its own") << 20.0 << 10.0 << 10.0 << 15.0 << 10.0 << 23 << 2 << 2;
        // The 7 mm summary fills the 7 mm that is left exactly.
        QTest::newRow("summary fits exactly") << 20.0 << 10.0 << 10.0 << 7.0 << 10.0 << 23 << 1 << 1;
        // DOC 24 needs 10 mm more than page 1 has, so it and the summary go to page 2.
        QTest::newRow("one row more") << 20.0 << 10.0 << 10.0 << 7.0 << 10.0 << 24 << 2 << 2;
        // With no rows, one page still prints, ending in TOTAL: 0.
        QTest::newRow("empty dataset") << 20.0 << 10.0 << 10.0 << 15.0 << 10.0 << 0 << 1 << 1;
        // The 300 mm detail exceeds the 277 mm page, so each of the two details takes a page and
        // the summary takes a third.
        QTest::newRow("detail taller than a page") << 20.0 << 10.0 << 300.0 << 15.0 << 10.0 << 2 << 3 << 3;
        // 277 / 5 = 55 details a page.
        QTest::newRow("bare details") << 0.0 << 0.0 << 5.0 << 0.0 << 0.0 << 200 << 4 << 0;
    }
    void pagination() {
        QFETCH(double, h);
        QFETCH(double, c);
        QFETCH(double, d);
        QFETCH(double, s);
        QFETCH(double, f);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, summaryPage);
        auto docs = documents(rows);
        ListLayout list(docs.get(), h, c, d, s, f);
        const ReportDocument doc = list.layout.run();

        QCOMPARE(int(doc.pages.size()), pages);
        // The page height of 297 less the 10 mm margin and the footer's height: 277 when f is 10.
        const double footerTop = 297 - 10 - f;
        for (const ReportPage &page : doc.pages) {
            const QStringList texts = page.texts();
            // The header sits at the top margin, and the column header right under it.
            if (h > 0)
                QCOMPARE(page.findText(QStringLiteral("CABEÇALHO"))->frame.top(), 10.0);
            if (c > 0) {
                QCOMPARE(page.findText(QStringLiteral("COLUNAS"))->frame.top(), 10.0 + h);
                // Never alone at the end of a page.
                QVERIFY2(texts.last().startsWith("DOC") || texts.last().startsWith("TOTAL") ||
                             texts.last().startsWith("Página"),
                         qPrintable(texts.join('|')));
                QVERIFY(std::any_of(texts.begin(), texts.end(),
                                    [](const QString &t) { return t.startsWith("DOC") || t.startsWith("TOTAL"); }));
            }
            if (f > 0) {
                const TextItem *footer = page.findText(QStringLiteral("Página : %1").arg(page.number));
                QVERIFY(footer);
                QCOMPARE(footer->frame.top(), footerTop);
            }
            // Nothing runs into the footer, but the one band of a page that
            // is taller than the page.
            int body = 0;
            // Counts the details on the page; a page holding a single detail may run past
            // footerTop.
            for (const PageItem &item : page.items)
                if (const auto *t = std::get_if<TextItem>(&item); t && t->text.startsWith("DOC"))
                    ++body;
            for (const PageItem &item : page.items)
                if (const auto *t = std::get_if<TextItem>(&item); t && t->text.startsWith("DOC") && body > 1)
                    QVERIFY(t->frame.bottom() <= footerTop + 1e-9);
        }
        // Every record once, in order, across the pages.
        QStringList expected;
        for (int i = 1; i <= rows; ++i)
            expected << QStringLiteral("DOC %1").arg(i);
        QCOMPARE(allStartingWith(doc, "DOC "), expected);
        // summaryPage 0 turns these checks off; in the bare details row there is no summary, and
        // 200 rows fall as 55, 55, 55 and 35.
        if (summaryPage) {
            // Exactly one TOTAL, counting every row, then checked to be on the expected page.
            QCOMPARE(allStartingWith(doc, "TOTAL"), QStringList{QStringLiteral("TOTAL: %1").arg(rows)});
            QCOMPARE(pageOf(doc, QStringLiteral("TOTAL: %1").arg(rows)), summaryPage);
        }
        // The counters belong to the run: a second run counts afresh.
        if (summaryPage) {
            // A second run of the same layout must not add to the first run's count.
            const ReportDocument again = list.layout.run();
            QCOMPARE(allStartingWith(again, "TOTAL"), QStringList{QStringLiteral("TOTAL: %1").arg(rows)});
        }
        test::checkSamePagesOnDemand(list.layout, doc);
    }

    void eventsInOrder() {
        // These are the same heights as the three-pages row, so 23 details fit on page 1 and the
        // 24th spills over.
        auto docs = documents(24);
        ListLayout list(docs.get(), 20, 10, 10, 15, 10);
        list.layout.run();
        QStringList expected{"report", "header 1", "column 1"};
        for (int i = 1; i <= 24; ++i) {
            // The record number equals the id, and both start from 1.
            expected << QStringLiteral("detail %1 id %1").arg(i);
            // The 24th does not fit: its event has fired, then page 1 closes.
            if (i == 24)
                expected << "footer 1" << "header 2" << "column 2";
        }
        // The summary runs on page 2 with record 24, the last, still current.
        expected << "summary 2 id 24" << "footer 2";
        QCOMPARE(list.events, expected);
        // The detail whose event fired on page 1 is the one printed on page 2.
        QCOMPARE(pageOf(list.layout.run(), "DOC 24"), 2);
    }

    void labelsOnePerPageEvenWhenTallerThanPrintableArea() {
        auto docs = documents(3);
        ReportLayout layout;
        // Label paper with 2 mm margins, as the expected top of 2 + 18 shows; the 22.6 mm band
        // leaves no room for a second record.
        layout.setPaper(ReportPaper::custom(55, 25, 2));
        layout.setDataSet(docs.get());
        ReportBand *detail = layout.addBand(BandKind::Detail, 22.6);
        // Each record starts a new page, so three records give three pages.
        detail->setNewPageBeforeEach(true);
        detail->add<ReportDataText>(QStringLiteral("NOMEDOCUMENTO"), 1, 18, 40, 4);
        const ReportDocument doc = layout.run();
        QCOMPARE(doc.pages.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(doc.pages[i].texts(), QStringList{QStringLiteral("DOC %1").arg(i + 1)});
            QCOMPARE(doc.pages[i].findText(QStringLiteral("DOC %1").arg(i + 1))->frame.top(), 2.0 + 18);
        }
        test::checkSamePagesOnDemand(layout, doc);
    }

    void controls() {
        // A fixed clock, so the Date control prints 05/03/2014.
        Clock::setNow(QDateTime(QDate(2014, 3, 5), QTime(9, 30)));
        ReportLayout layout;
        ReportBand *header = layout.addBand(BandKind::PageHeader, 40);
        header->setFrameLines(true, true);
        // Right-aligned in its frame, so its text ends at 10 + 100 + 50 = 160.
        auto *right = header->add<ReportLabel>(100, 0, 50, 5, QStringLiteral("DIREITA"));
        right->setAlignment(Qt::AlignRight);
        // Centred, so its middle falls at 10 + 100 + 25 = 135.
        auto *centre = header->add<ReportLabel>(100, 5, 50, 5, QStringLiteral("MEIO"));
        centre->setAlignment(Qt::AlignHCenter);
        auto *wrapped = header->add<ReportLabel>(0, 10, 30, 5, QStringLiteral("PREFEITURA MUNICIPAL DE SAO JOSE"));
        // Without auto-size the label keeps its 30 mm width and wraps, breaking its text into two
        // or more lines.
        wrapped->setAutoSize(false);
        wrapped->setFont(ReportFonts::arial(8, true));
        header->add<ReportSystemData>(ReportSystemData::Kind::Date, 150, 10, 40, 5);
        // The 2 mm high horizontal shape is drawn through its middle, at y = 10 + 30 + 1 = 41.
        header->add<ReportShape>(ReportShape::Kind::HorizontalLine, 0, 30, 190, 2);
        // The 1 mm wide vertical shape is drawn at x = 10 + 95 + 0.5 = 105.5, running from 40 to
        // 50.
        header->add<ReportShape>(ReportShape::Kind::VerticalLine, 95, 30, 1, 10);
        auto *small = header->add<ReportImage>(40, 10, 50, 30);
        auto *large = header->add<ReportImage>(100, 10, 40, 20);
        // The resolution set below gives the small image its size in millimetres, since that image
        // is drawn at its own size.
        QImage picture(96, 48, QImage::Format_RGB32);  // 25.4 x 12.7 mm at 96 dpi
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        picture.fill(Qt::blue);
        QTemporaryDir dir;
        QVERIFY(picture.save(dir.filePath("brasao.png")));
        // dir is captured by reference because QTemporaryDir cannot be copied. The images load
        // when the header prints, and a missing file makes loadFromFile return false.
        header->onBeforePrint = [=, &dir](ReportRun &) {
            QVERIFY(small->loadFromFile(dir.filePath("brasao.png")));
            // Ten times the size and far beyond its 40 by 20 frame, but in the frame's 2:1 ratio,
            // so it shrinks to fill the frame exactly.
            large->setPicture(picture.scaled(960, 480));
            QVERIFY(!ReportImage(0, 0, 1, 1).loadFromFile(dir.filePath("nenhum.bmp")));
        };

        const ReportDocument doc = layout.run();
        const ReportPage &page = doc.pages.at(0);
        QVERIFY(qAbs(page.findText("DIREITA")->frame.right() - (10 + 150)) < 1e-9);
        QVERIFY(qAbs(page.findText("MEIO")->frame.center().x() - (10 + 125)) < 1e-9);
        QCOMPARE(page.findText("Data : 05/03/2014")->frame.left(), 10 + 150.0);
        TextMetrics metrics;
        QStringList lines;
        // Left 10 and a top of 20 or more pick out the wrapped label, at x 0 and y 10 plus the
        // margin.
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->frame.left() == 10 && t->frame.top() >= 20) {
                QVERIFY(metrics.widthMm(t->font, t->text) <= 30);
                lines << t->text;
            }
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.join(' '), QStringLiteral("PREFEITURA MUNICIPAL DE SAO JOSE"));

        QList<QLineF> rules;
        QList<QRectF> images;
        for (const PageItem &item : page.items) {
            if (const auto *l = std::get_if<LineItem>(&item))
                rules << QLineF(l->from, l->to);
            if (const auto *i = std::get_if<ImageItem>(&item))
                images << i->target;
        }
        // Band top and bottom come from setFrameLines, plus one line for each of the two shapes.
        QCOMPARE(rules.size(), 4);
        // The 40 mm band spans y 10 to 50, and the 190 mm printable width spans x 10 to 200.
        QVERIFY(rules.contains(QLineF(10, 10, 200, 10)));     // band top
        QVERIFY(rules.contains(QLineF(10, 50, 200, 50)));     // band bottom
        QVERIFY(rules.contains(QLineF(10, 41, 200, 41)));     // horizontal shape
        QVERIFY(rules.contains(QLineF(105.5, 40, 105.5, 50)));  // vertical shape
        QCOMPARE(images.size(), 2);
        // Its own size, centred; the large one shrunk to its frame.
        QVERIFY(qAbs(images[0].width() - 25.4) < 0.01 && qAbs(images[0].height() - 12.7) < 0.01);
        // The small image is centred in its 50 by 30 frame at (50, 20), so its centre is (75, 35).
        QVERIFY(QLineF(images[0].center(), QPointF(10 + 40 + 25, 10 + 10 + 15)).length() < 1e-9);
        QVERIFY(qAbs(images[1].width() - 40) < 1e-9 && qAbs(images[1].height() - 20) < 1e-9);
    }

};

QTEST_MAIN(ReportEngineTest)
#include "tst_report_engine.moc"
