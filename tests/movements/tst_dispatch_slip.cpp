#include "ExternalTools.h"
#include "PagePlaces.h"

#include "data/DispatchBarcodeText.h"
#include "data/session/SessionState.h"
#include "reports/layouts/DispatchSlipLayout.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// A dispatch of as many folders as asked, every fifth with a requester whose
// name takes two lines of its column.
DispatchSummary dispatchOf(int folders, const QString &remarks = QStringLiteral("URGENTE")) {
    DispatchSummary s;
    s.number = 7;
    s.year = QStringLiteral("2026");
    s.sector = 2;
    s.sectorName = QStringLiteral("SECRETARIA DE OBRAS");
    s.personName = QStringLiteral("PEDRO ALVES");
    s.date = QDate(2026, 12, 11);
    s.time = QTime(14, 35);
    s.operatorCode = QStringLiteral("0007");
    s.operatorName = QStringLiteral("JOANA BATISTA");
    s.remarks = remarks;
    for (int n = 1; n <= folders; ++n) {
        Delivery d;
        d.number = QStringLiteral("%1").arg(100 + n, 5, 10, QLatin1Char('0'));
        d.year = QStringLiteral("2026");
        d.requester = n % 5 == 0 ? QStringLiteral(
                                       "ASSOCIAÇÃO DOS MORADORES E AMIGOS DO BAIRRO JARDIM DAS FLORES "
                                       "DO MUNICÍPIO")
                                 : QStringLiteral("MARIA DA SILVA %1").arg(n);
        d.subject = QStringLiteral("ALVARÁ DE CONSTRUÇÃO");
        s.items << d;
    }
    return s;
}

SessionState session() {
    SessionState s;
    s.StateText = QStringLiteral("ESTADO DO PIAUÍ");
    s.UnitLabel = QStringLiteral("01-PREFEITURA MUNICIPAL DE TESTE");
    s.RightsNotice = QStringLiteral("Todos os direitos reservados");
    return s;
}

// The texts of the page that are a folder's number/year, top to bottom.
QList<const TextItem *> folderRows(const ReportPage &page) {
    static const QRegularExpression key(QStringLiteral("^\\d{5}/2026$"));
    QList<const TextItem *> rows;
    for (const PageItem &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item); t && key.match(t->text).hasMatch())
            rows << t;
    return rows;
}

}  // namespace

// The dispatch slip as it is printed: what it says, where its parts lie, and
// its barcode read back by an independent reader.
class DispatchSlipTest : public QObject {
    Q_OBJECT

private slots:
    // A dispatch long enough for two pages: every page has the heading, the
    // dispatch's number and the column titles; the rows run in scan order
    // without touching one another, over the page break, and the count and
    // the signature lines come after the last one.
    void rowsOverPages() {
        const SessionState s = session();
        DispatchSlipLayout layout(dispatchOf(60), s);
        const ReportDocument doc = layout.run();
        QVERIFY2(doc.pageCount() >= 2, qPrintable(QString::number(doc.pageCount())));

        int expected = 101;
        double lastBottom = 0;
        for (const ReportPage &page : doc.pages) {
            const QStringList texts = page.texts();
            for (const char *always :
                 {"GUIA DE REMESSA", "GUIA DE REMESSA Nº 7/2026", "SECRETARIA DE OBRAS - PEDRO ALVES", "11/12/2026",
                  "14:35", "JOANA BATISTA", "URGENTE", "Solicitante", "Assunto", "R0000072026", "Todos os direitos reservados"})
                QVERIFY2(texts.contains(QString::fromUtf8(always)), always);
            QVERIFY2(overlappingTexts(page, doc.paper.printableRect()).isEmpty(),
                     qPrintable(overlappingTexts(page, doc.paper.printableRect()).join(u'\n')));
            const QList<const TextItem *> rows = folderRows(page);
            QVERIFY(!rows.isEmpty());
            // The first row of every page is under the column titles.
            QVERIFY(rows.first()->frame.top() > page.findText(QStringLiteral("Solicitante"))->frame.bottom());
            double top = 0;
            for (const TextItem *row : rows) {
                QCOMPARE(row->text, QStringLiteral("%1/2026").arg(expected++, 5, 10, QLatin1Char('0')));
                QVERIFY(row->frame.top() > top);
                top = row->frame.top();
            }
            lastBottom = rows.last()->frame.bottom();
        }
        QCOMPARE(expected, 161);

        const ReportPage &last = doc.pages.back();
        const TextItem *total = last.findText(QStringLiteral("Total: 60 protocolos"));
        QVERIFY(total);
        QVERIFY(total->frame.top() >= lastBottom);
        for (const char *who : {"Remetido por", "Recebido por"}) {
            const TextItem *line = last.findText(QLatin1String(who));
            QVERIFY2(line, who);
            QVERIFY(line->frame.top() > total->frame.bottom() + 10);
            QVERIFY(doc.paper.printableRect().contains(line->frame));
        }
        for (size_t p = 0; p + 1 < doc.pages.size(); ++p)
            QVERIFY(!doc.pages[p].findText(QStringLiteral("Remetido por")));
        checkSamePagesOnDemand(layout, doc);
    }

    // The longest remarks push the column titles down rather than under
    // them; a single folder is counted in the singular; a dispatch to a
    // sector without a person names the sector alone.
    void longRemarksAndOneFolder() {
        const SessionState s = session();
        DispatchSummary one = dispatchOf(1, QString(500, u'X').replace(QRegularExpression("(X{12})"), "\\1 "));
        one.personName.clear();
        DispatchSlipLayout layout(one, s);
        const ReportDocument doc = layout.run();
        QCOMPARE(doc.pageCount(), 1);
        const ReportPage &page = doc.pages.front();
        QVERIFY2(overlappingTexts(page, doc.paper.printableRect()).isEmpty(),
                 qPrintable(overlappingTexts(page, doc.paper.printableRect()).join(u'\n')));
        QVERIFY(page.findText(QStringLiteral("SECRETARIA DE OBRAS")));
        QVERIFY(page.findText(QStringLiteral("Total: 1 protocolo")));
        double remarksBottom = 0;
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->text.startsWith(QLatin1String("XXXX")))
                remarksBottom = std::max(remarksBottom, t->frame.bottom());
        QVERIFY(remarksBottom > 0);
        QVERIFY(page.findText(QStringLiteral("Protocolo"))->frame.top() >= remarksBottom);
    }

    // The symbol a reader types into the receipt's box: read by zbarimg off
    // every page rendered at 300 dpi from the PDF, clear of every text.
    void barcodeReadsBack() {
        const SessionState s = session();
        DispatchSlipLayout layout(dispatchOf(45), s);
        const ReportDocument doc = layout.run();
        QCOMPARE(doc.pageCount(), 2);
        for (const ReportPage &page : doc.pages) {
            const BarsItem *bars = nullptr;
            for (const PageItem &item : page.items)
                if (const auto *b = std::get_if<BarsItem>(&item))
                    bars = b;
            QVERIFY(bars);
            QVERIFY(doc.paper.printableRect().contains(bars->frame));
            for (const PageItem &item : page.items)
                if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.trimmed().isEmpty())
                    QVERIFY2(!inkOf(*t).intersects(bars->frame), qPrintable(t->text));
        }
        ScratchFolder folder;
        const QStringList pngs = pdfToPng(pdfOf(doc, folder, QStringLiteral("guia.pdf")), 300);
        QCOMPARE(pngs.size(), 2);
        const QString text = DispatchBarcodeText::make(7, QStringLiteral("2026"));
        for (const QString &png : pngs)
            QCOMPARE(decodeBarcodes(png), QStringList{QStringLiteral("CODE-128:") + text});
    }
};

QTEST_MAIN(DispatchSlipTest)
#include "tst_dispatch_slip.moc"
