#include "ExternalTools.h"
#include "PagePlaces.h"
#include "UnitFixture.h"

#include "data/Clock.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMRelatorio.h"
#include "protocols/ProtocolPrintStore.h"
#include "reports/ReportFonts.h"
#include "reports/layouts/TRelatorio_Etiqueta.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentos.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentosAgrupado.h"

#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

const QString Operator = QStringLiteral("0001");

// The three protocols every label is proved with: the first and the last
// number of a year, and the first of the next year.
struct Protocol {
    QString number, year, ean;
};
const QList<Protocol> Protocols = {{"00001", "2014", "0000000120142"},
                                   {"99999", "2014", "0009999920146"},
                                   {"00001", "2015", "0000000120159"}};

enum Kind { Folder, PerDocument, Grouped };

// The areas a page's labels are laid out in: the one label of a roll page,
// or every label of a sheet.
QList<QRectF> labelAreas(const LabelPage &page) {
    if (!page.sheet)
        return {page.paper.printableRect()};
    QList<QRectF> areas;
    for (int i = 0; i < page.sheet->count(); ++i)
        areas << page.sheet->printable(i);
    return areas;
}

bool isLegend(const TextItem &t) { return t.font.family() == ReportFonts::tahoma(8).family(); }

// Every symbol wholly on one label's printable area, every text on one,
// no two texts inked over each other, and no text but the symbol's own
// digits on its bars or quiet zones.
QStringList faultsOf(const ReportPage &page, const QList<QRectF> &areas) {
    QStringList faults;
    auto onALabel = [&](const QRectF &r) {
        return std::any_of(areas.begin(), areas.end(), [&](const QRectF &a) { return a.contains(r); });
    };
    QList<QRectF> symbols;
    for (const PageItem &item : page.items)
        if (const auto *bars = std::get_if<BarsItem>(&item)) {
            symbols << bars->frame;
            if (!onALabel(bars->frame.adjusted(0.01, 0.01, -0.01, -0.01)))
                faults << QStringLiteral("symbol off its label");
        }
    faults << overlappingTexts(page, QRectF(QPointF(0, 0), QSizeF(1000, 1000)));
    for (const PageItem &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.trimmed().isEmpty()) {
            // The symbol's digits stand on its frame's foot: they have no descenders.
            static const TextMetrics metrics;
            const double cap = metrics.capHeightMm(t->font);
            const QRectF ink = (isLegend(*t) ? QRectF(t->baseline.x(), t->baseline.y() - cap,
                                                       metrics.widthMm(t->font, t->text), cap)
                                             : inkOf(*t))
                                   .adjusted(0.05, 0.05, -0.05, -0.05);
            if (!onALabel(ink))
                faults << QStringLiteral("\"%1\" off its label").arg(t->text);
            if (!isLegend(*t))
                for (const QRectF &s : symbols)
                    if (ink.intersects(s))
                        faults << QStringLiteral("\"%1\" on the bars").arg(t->text);
        }
    return faults;
}

}  // namespace

// The label formats a workstation may print on: every label scans, from
// the sheet a thermal printer makes at 203 dpi as well as from a 300 dpi
// print, also blurred, and lies on its label.
class PrintFormatsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    std::unique_ptr<TUDMRelatorio> reports;
    ScratchFolder folder;

    void addProtocol(const Protocol &p, const QString &subject = QStringLiteral("1")) {
        f->execute(QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, DATADEENTRADA, "
                                  "STATUS, DESCRICAO) values (?, ?, 1, ?, ?, '0', 'PEDIDO')"),
                   {p.number, p.year, subject.toInt(), QDate(p.year.toInt(), 12, 30)});
    }
    void addDocument(const Protocol &p, int code, const QString &name, int pages) {
        f->execute(QStringLiteral("insert into TBDOCUMENTOS (IDDOCUMENTO, IDPROTOCOLO, ANO, NOMEDOCUMENTO, PAGINA) "
                                  "values (?, ?, ?, ?, ?)"),
                   {code, p.number, p.year, name, pages});
    }

    // The labels of a kind for one protocol, laid out on a format.
    std::unique_ptr<LabelLayout> labels(Kind kind, const Protocol &p, const LabelPage &page) {
        ProtocolPrintStore store(*reports);
        switch (kind) {
        case Folder:
            store.loadProtocolLabel(p.number, p.year);
            return std::make_unique<TRelatorio_Etiqueta>(reports->cdsEtiquetaProtocolo, page);
        case PerDocument:
            store.prepareDocumentLabels(p.number, p.year, 1, Operator);
            return std::make_unique<TRelatorio_EtiquetaDocumentos>(reports->cdsTBRel_AUX, page);
        case Grouped:
            store.prepareGroupedLabels(p.number, p.year, Operator);
            return std::make_unique<TRelatorio_EtiquetaDocumentosAgrupado>(reports->cdsTBRel_AUX, page);
        }
        return nullptr;
    }

private slots:
    void init() {
        Clock::setNow(QDateTime(QDate(2015, 1, 5), QTime(10, 0)));
        f = std::make_unique<UnitFixture>();
        reports = std::make_unique<TUDMRelatorio>(*f->unit);
        EnsureLabelScratchTable(*f->unit);
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF) values (1, 'ANA MARIA', '12345678901')"));
        f->execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (1, 'ALVARA DE CONSTRUCAO')"));
    }
    void cleanup() {
        reports.reset();
        f.reset();
        Clock::setNow(QDateTime());
    }

    void labelsScanOnEveryFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("kind");
        for (const LabelFormatName &n : labelFormatNames())
            for (const auto &[kind, name] : {std::pair{Folder, "pasta"}, {PerDocument, "documento"}, {Grouped, "agrupada"}})
                QTest::addRow("%s %s", qPrintable(n.key), name) << int(n.format) << int(kind);
    }
    // Protocols 00001 and 99999 of 2014 and 00001 of 2015: every label of
    // every kind decodes to its 13 digits at 300 and at 203 dpi, sharp and
    // blurred, and lies whole on its label.
    void labelsScanOnEveryFormat() {
        QFETCH(int, format);
        QFETCH(int, kind);
        const LabelPage page = LabelPage::of(LabelFormat(format));
        const QList<QRectF> areas = labelAreas(page);
        int labelsSeen = 0;
        for (const Protocol &p : Protocols) {
            addProtocol(p);
            addDocument(p, 1, QStringLiteral("REQUERIMENTO"), 2);
            addDocument(p, 2, QStringLiteral("RG"), 1);
            const auto layout = labels(Kind(kind), p, page);
            const ReportDocument doc = layout->run();
            const int count = kind == Folder ? 1 : kind == PerDocument ? 2 : 3;
            QStringList expected;
            for (int i = 0; i < count; ++i)
                expected << QStringLiteral("EAN-13:") + p.ean;
            QStringList printed;
            for (const ReportPage &sheet : doc.pages) {
                const QStringList faults = faultsOf(sheet, areas);
                QVERIFY2(faults.isEmpty(), qPrintable(p.number + "/" + p.year + ": " + faults.join("; ")));
            }
            const QString pdf = pdfOf(doc, folder, QStringLiteral("etiquetas-%1-%2-%3-%4.pdf")
                                                       .arg(format).arg(kind).arg(p.number, p.year));
            // Each label cut out of the rendered sheet and read alone.
            for (const auto &[dpi, sigma] : {std::pair{300, 1.5}, {203, 1.0}}) {
                QStringList sharp, soft;
                for (const QString &image : pdfToPng(pdf, dpi)) {
                    const QImage rendered(image);
                    QFile::remove(image);
                    for (const QRectF &area : areas) {
                        const double px = dpi / 25.4;
                        const QRectF label = area.adjusted(-page.margin, -page.margin, page.margin, page.margin);
                        const QImage one = rendered.copy(QRectF(label.topLeft() * px, label.size() * px).toRect());
                        const QStringList read = decodeBarcodes(one);
                        if (read.isEmpty() && page.sheet)
                            continue;  // a label of the sheet left free
                        sharp << read;
                        soft << decodeBarcodes(blurred(one, sigma));
                    }
                }
                QVERIFY2(sharp == expected, qPrintable(QStringLiteral("%1 dpi: %2").arg(dpi).arg(sharp.join(' '))));
                QVERIFY2(soft == expected, qPrintable(QStringLiteral("%1 dpi blurred: %2").arg(dpi).arg(soft.join(' '))));
            }
            labelsSeen += count;
        }
        QVERIFY(labelsSeen > 0);
    }
};

QTEST_MAIN(PrintFormatsTest)
#include "tst_print_formats.moc"
