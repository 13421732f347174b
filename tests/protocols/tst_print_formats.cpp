#include "ExternalTools.h"
#include "PagePlaces.h"
#include "UnitFixture.h"

#include "data/Clock.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMRelatorio.h"
#include "protocols/ProtocolPrintCommands.h"
#include "desk/ProtocolPrintStore.h"
#include "reports/screen/TFrmImpressao.h"
#include "data/modules/TUDMCadastro.h"
#include "reports/ReportFonts.h"
#include "reports/layouts/TRelatorio_Etiqueta.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentos.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentosAgrupado.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QPushButton>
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

// The symbols of a page, in the order they were laid out.
QList<const BarsItem *> symbolsOn(const ReportPage &page) {
    QList<const BarsItem *> found;
    for (const PageItem &item : page.items)
        if (const auto *bars = std::get_if<BarsItem>(&item))
            found << bars;
    return found;
}

// How long a symbol's bars are (its guard bars reach lower).
double barsHeight(const BarsItem &bars) {
    double shortest = 1e9;
    for (const QRectF &b : bars.bars)
        shortest = std::min(shortest, b.height());
    return shortest;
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
        EnsureLabelScratchTable(*f->unit);  // its probe holds a report module of its own
        reports = std::make_unique<TUDMRelatorio>(*f->unit);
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

    // The folder label's bars take the room its reason leaves: at least
    // 8 mm under a one-line reason, less under a longer one but never under
    // 5 mm, and the reason's lines stop short of the symbol.
    void theBarsTakeTheRoomUnderTheReason_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("atLeast");
        QTest::addColumn<double>("atMost");
        QTest::newRow("one line") << "ALVARA DE CONSTRUCAO" << 8.0 << 14.0;
        QTest::newRow("two lines") << "CERTIDAO NEGATIVA DE DEBITOS MUNICIPAIS" << 5.0 << 9.0;
        QTest::newRow("80 wide letters") << QString("WMWMWMWMWM ").repeated(7).left(80) << 5.0 << 8.0;
    }
    void theBarsTakeTheRoomUnderTheReason() {
        QFETCH(QString, reason);
        QFETCH(double, atLeast);
        QFETCH(double, atMost);
        f->execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (2, ?)"), {reason});
        const Protocol p = Protocols[0];
        addProtocol(p, QStringLiteral("2"));
        const LabelPage page = LabelPage::of(LabelFormat::Label55x25);
        const auto layout = labels(Folder, p, page);
        const ReportDocument doc = layout->run();
        const QList<const BarsItem *> symbols = symbolsOn(doc.pages.at(0));
        QCOMPARE(symbols.size(), 1);
        const double height = barsHeight(*symbols[0]);
        QVERIFY2(height >= atLeast && height <= atMost, qPrintable(QString::number(height)));
        const QStringList faults = faultsOf(doc.pages[0], labelAreas(page));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QVERIFY(doc.pages[0].findText(QStringLiteral("Motivo:")));
    }

    // On a sheet used in part the labels start at the chosen label and run
    // across and down; a full sheet goes on at the next sheet's first label.
    void aSheetFillsFromTheChosenLabel() {
        const Protocol p = Protocols[0];
        addProtocol(p);
        addDocument(p, 1, QStringLiteral("REQUERIMENTO"), 2);
        addDocument(p, 2, QStringLiteral("RG"), 1);
        const LabelPage page = LabelPage::of(LabelFormat::SheetA4, 19);
        const auto layout = labels(Grouped, p, page);
        const ReportDocument doc = layout->run();
        QCOMPARE(doc.pageCount(), 2);
        const QList<QList<int>> expected = {{19, 20}, {0}};
        for (int sheet = 0; sheet < 2; ++sheet) {
            QList<int> positions;
            for (const BarsItem *bars : symbolsOn(doc.pages[size_t(sheet)]))
                for (int i = 0; i < page.sheet->count(); ++i)
                    if (page.sheet->printable(i).contains(bars->frame))
                        positions << i;
            QCOMPARE(positions, expected[sheet]);
        }
        QCOMPARE(doc.paper.size, QSizeF(210, 297));
        // The same pages when the preview asks for them one at a time.
        checkSamePagesOnDemand(*layout, doc);
    }

    // The thermal receipt of 3 and of 60 documents: one page 80 mm wide,
    // as long as its content, every field in the PDF's text and each
    // document on a line of its own.
    void theThermalReceiptHoldsEveryField_data() {
        QTest::addColumn<int>("documents");
        QTest::newRow("3") << 3;
        QTest::newRow("60") << 60;
    }
    void theThermalReceiptHoldsEveryField() {
        QFETCH(int, documents);
        const Protocol p = Protocols[1];
        addProtocol(p);
        for (int i = 1; i <= documents; ++i)
            addDocument(p, i, QStringLiteral("DOCUMENTO NUMERO %1").arg(i), i % 4 + 1);
        f->session.OperatorName = QStringLiteral("JOSÉ DA SILVA");
        f->session.EntityCity = QStringLiteral("TERESINA");
        f->session.StateText = QStringLiteral("ESTADO DO PIAUÍ");
        f->session.UnitLabel = QStringLiteral("01-PREFEITURA MUNICIPAL DE TERESINA");
        f->session.RightsNotice = QStringLiteral("Kalvero - todos os direitos reservados");
        PrintSettings settings;
        settings.receipt = ReceiptFormat::Thermal80;
        QVERIFY(settings.save(folder.file("impressao.ini")));

        QString pdf;
        int pages = 0;
        auto present = [&](ReportLayout &layout, QWidget *) {
            const ReportDocument doc = layout.run();
            pages = doc.pageCount();
            QCOMPARE(doc.paper.size.width(), 80.0);
            pdf = pdfOf(doc, folder, QStringLiteral("bobina.pdf"));
            checkSamePagesOnDemand(layout, doc);
        };
        f->registries->cdsTBProtocolo.openWith(QStringLiteral("select * from TBPROTOCOLO where IDPROTOCOLO = ? and ANO = ?"),
                                               {p.number, p.year});
        f->execute(QStringLiteral("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values (?, ?, '2015-01-20')"),
                   {p.number, p.year});
        ProtocolPrintCommands commands(*f->registries, *reports, f->session, present,
                                       {folder.file("impressao.ini"), nullptr});
        commands.receipt(nullptr);
        QCOMPARE(pages, 1);
        const QString info = pdfInfo(pdf);
        const QRegularExpressionMatch size = QRegularExpression("Page size: +([0-9.]+) x").match(info);
        QVERIFY2(size.hasMatch() && qAbs(size.captured(1).toDouble() * 25.4 / 72 - 80) < 0.2, qPrintable(info));
        const QString text = pdfText(pdf);
        int sum = 0;
        for (int i = 1; i <= documents; ++i)
            sum += i % 4 + 1;
        QStringList expected = {"ESTADO DO PIAUÍ", "PREFEITURA MUNICIPAL DE TERESINA", "R E Q U E R I M E N T O",
                                "ASSUNTO: ALVARA DE CONSTRUCAO", "Número: 99999", "Ano: 2014", "Status: ATIVO",
                                "Data de Entrada: 30/12/2014", "Previsão de resposta: 20/01/2015", "Solicitante: ANA MARIA", "C.P.F: 123.456.789-01",
                                "Descrição:", "PEDIDO", "Documentos em anexo:",
                                QStringLiteral("Total de Documentos: %1    Total de páginas: %2").arg(documents).arg(sum),
                                "TERESINA, 05/01/2015", "Responsável pelo recebimento", "JOSÉ DA SILVA", "Solicitante",
                                "Kalvero - todos os direitos reservados"};
        for (int i = 1; i <= documents; ++i)
            expected << QStringLiteral("%1 DOCUMENTO NUMERO %2 %3")
                            .arg(QString::number(i).rightJustified(3, '0'))
                            .arg(i)
                            .arg(i % 4 + 1);
        // pdftotext joins letters set apart ("R E Q U E R I M E N T O"):
        // compared without blanks.
        const QString flat = QString(text).remove(QRegularExpression("\\s"));
        for (const QString &e : expected)
            QVERIFY2(flat.contains(QString(e).remove(' ')), qPrintable(e));
    }

    // The "Impressão" window keeps what is chosen for this workstation and
    // draws its sample pages; the print commands then print on it.
    void theSettingsWindowKeepsTheChoice() {
        const QString file = folder.file("estacao.ini");
        QCOMPARE(PrintSettings::load(file).labels, LabelFormat::Label55x25);
        QCOMPARE(PrintSettings::load(file).receipt, ReceiptFormat::Letter);
        {
            TFrmImpressao window(*f->unit, f->session, file);
            auto *labelsBox = window.findChild<QComboBox *>("cbFormatoEtiquetas");
            auto *receiptBox = window.findChild<QComboBox *>("cbFormatoComprovante");
            QVERIFY(labelsBox && receiptBox);
            labelsBox->setCurrentIndex(labelsBox->findData("100x50"));
            receiptBox->setCurrentIndex(2);
            QVERIFY(!window.sampleLabel().isNull());
            // The thermal sample is a narrow strip, longer than a Letter page is in proportion.
            const QSizeF strip = window.sampleReceipt().size();
            QVERIFY2(strip.height() > 1.5 * strip.width(), qPrintable(QStringLiteral("%1 x %2").arg(strip.width()).arg(strip.height())));
            window.findChild<QPushButton *>("btnGravar")->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        const PrintSettings kept = PrintSettings::load(file);
        QCOMPARE(kept.labels, LabelFormat::Roll100x50);
        QCOMPARE(kept.receipt, ReceiptFormat::Thermal80);
        TFrmImpressao again(*f->unit, f->session, file);
        QCOMPARE(again.chosen().labels, LabelFormat::Roll100x50);
    }
};

QTEST_MAIN(PrintFormatsTest)
#include "tst_print_formats.moc"
