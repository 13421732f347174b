/*
 * End-to-end tests of the receipts and labels printed from the protocol screen. init builds a
 * fresh UnitFixture with a fixed clock, a session, an emblem file and one requester and subject;
 * each test seeds protocols and documents by SQL. Most tests open TCAD_Protocolo wired to
 * ProtocolPrintCommands whose presenter, instead of showing a preview, records the layout kind,
 * its pages and whether the calling widget was visible into shown. The assertions then read page
 * texts and places, PDF text, rendered barcodes, the operator's TBREL_AUX rows or the fixture's
 * messages. Other tests drive ProtocolPrintStore and the layouts directly without the screen, and
 * cleanup tears down the screen, the reports and the fixture in that order and clears the clock.
 */
#include "ExternalTools.h"
#include "PagePlaces.h"
#include "UnitFixture.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/records/RecordSet.h"
#include "desk/ProtocolPrintStore.h"
#include "desk/UCpfCnpj.h"
#include "protocols/ProtocolPrintCommands.h"
#include "protocols/TCAD_Protocolo.h"
#include "reports/LumQRBarCode.h"
#include "reports/ReportOutput.h"
#include "data/records/FieldFormat.h"
#include "reports/layouts/LabelLayout.h"
#include "reports/layouts/ReceiptLayout.h"
#include "reports/layouts/TRelatorio_Comprovante.h"
#include "reports/layouts/TRelatorio_ComprovanteSemDocumento.h"
#include "reports/layouts/TRelatorio_Etiqueta.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentos.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentosAgrupado.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// init sets the clock to 10:00 on this day, which is why receipts show "Data : 20/05/2014".
const QDate Today(2014, 5, 20);
// Serves both as the session's operator code and as the filter of labelRows, so label rows written
// by the screen are found under it.
const QString Operator = QStringLiteral("0001");

// What the desk was shown: the layout's kind and its laid-out pages, and
// whether the protocol screen was on the screen meanwhile.
struct Shown {
    // Filled from kindOf; "?" for a layout class it does not know.
    QString layout;
    ReportDocument document;
    bool screenVisible = false;
};

// Tries each known layout class in turn and names the first match; any other layout gives "?",
// which then fails every layout comparison.
QString kindOf(ReportLayout &layout) {
    if (dynamic_cast<TRelatorio_Comprovante *>(&layout))
        return QStringLiteral("TRelatorio_Comprovante");
    if (dynamic_cast<TRelatorio_ComprovanteSemDocumento *>(&layout))
        return QStringLiteral("TRelatorio_ComprovanteSemDocumento");
    if (dynamic_cast<TRelatorio_Etiqueta *>(&layout))
        return QStringLiteral("TRelatorio_Etiqueta");
    if (dynamic_cast<TRelatorio_EtiquetaDocumentos *>(&layout))
        return QStringLiteral("TRelatorio_EtiquetaDocumentos");
    if (dynamic_cast<TRelatorio_EtiquetaDocumentosAgrupado *>(&layout))
        return QStringLiteral("TRelatorio_EtiquetaDocumentosAgrupado");
    return QStringLiteral("?");
}

// Returns the first barcode item of the page or null; the pointer is valid only while the page
// lives.
const BarsItem *barsOn(const ReportPage &page) {
    for (const PageItem &item : page.items)
        if (const auto *bars = std::get_if<BarsItem>(&item))
            return bars;
    return nullptr;
}

}  // namespace

// The receipts and labels the desk prints from the protocol screen, from
// the commands down to what lands on paper.
class ProtocolPrintingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    // Built from the fixture's unit in init; cleanup releases the screen, then this, then the
    // fixture, the reverse of the order they were built in.
    std::unique_ptr<TUDMRelatorio> reports;
    std::unique_ptr<TCAD_Protocolo> screen;
    // Lives across tests; init writes Config/prefeitura.bmp into it again each time, which the
    // coat-of-arms test relies on after removing or replacing the file.
    ScratchFolder programFolder;
    // Every presenter call appends here; tests clear it right before the action whose output they
    // check.
    QList<Shown> shown;

    RecordSet &protocols() { return f->registries->cdsTBProtocolo; }
    RecordSet &documents() { return f->registries->cdsTBDocumentos; }
    // Looks up a child of the current screen by object name, as a push button unless another
    // widget type is given.
    template <typename Widget = QPushButton>
    Widget *w(const char *name) const {
        return named<Widget>(screen.get(), QLatin1String(name));
    }

    // The lambda captures this, so the commands it is given must not outlive the test; a null from
    // counts as not visible, which the second-save test needs to see false while the screen is
    // hidden.
    ProtocolPrintCommands::Presenter presenter() {
        return [this](ReportLayout &layout, QWidget *from) {
            // run() lays out the pages once here; the recorded document is what later assertions
            // read.
            shown << Shown{kindOf(layout), layout.run(), from && from->isVisible()};
            // The preview takes the same pages one at a time.
            checkSamePagesOnDemand(layout, shown.last().document);
        };
    }
    void openScreen() {
        // The old screen is destroyed before the new one is built, so only one protocol screen
        // exists, and a fresh screen reloads rows inserted since.
        screen.reset();
        screen = std::make_unique<TCAD_Protocolo>(
            *f->registries, f->session,
            ProtocolPrintCommands::commands(*f->registries, *reports, f->session, presenter()));
        QVERIFY(UnitFixture::showActive(screen.get()));
    }
    // The protocol under the list's cursor.
    void select(const QString &number, const QString &year) {
        // Locates on number and year together: the same number exists in two years in
        // theSameNumberOfAnotherYearStaysApart, and a miss fails the test.
        QVERIFY(protocols().locate(QStringLiteral("IDPROTOCOLO;ANO"), {number, year}));
    }
    void addRequester(int code, const QString &name, const QString &cpf, const QString &cnpj = QString()) {
        // Empty CPF or CNPJ is stored as NULL rather than an empty string, which the company and
        // overlap tests depend on.
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF, CNPJ, TEL_CONTATO) "
                                  "values (?, ?, ?, ?, '(86) 3222-1000')"),
                   {code, name, cpf.isEmpty() ? QVariant() : cpf, cnpj.isEmpty() ? QVariant() : cnpj});
    }
    // Subject is always 1 and the entry date 2 May of the given year, hence "02/05/2014" on
    // receipts and labels; status defaults to "0", the active one.
    void addProtocol(const QString &number, const QString &year, const QString &status = "0", int requester = 1,
                     const QString &description = QStringLiteral("PEDIDO DE ALVARA PARA REFORMA")) {
        f->execute(QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, DATADEENTRADA, "
                                  "STATUS, DESCRICAO) values (?, ?, ?, 1, ?, ?, ?)"),
                   {number, year, requester, QDate(year.toInt(), 5, 2), status, description});
    }
    // pages is a QVariant so a NULL page count can be stored, as
    // aDocumentWithoutPagesGivesNoLabels does.
    void addDocument(const QString &number, const QString &year, int code, const QString &name, const QVariant &pages) {
        f->execute(QStringLiteral("insert into TBDOCUMENTOS (IDDOCUMENTO, IDPROTOCOLO, ANO, NOMEDOCUMENTO, PAGINA) "
                                  "values (?, ?, ?, ?, ?)"),
                   {code, number, year, name, pages});
    }
    // The protocol screen's "Comprovante de Entrega" on this protocol.
    const Shown &receiptOf(const QString &number, const QString &year) {
        // Reopens the screen so protocols and documents inserted by SQL since the last open are
        // loaded.
        openScreen();
        select(number, year);
        shown.clear();
        w("btnComprovante")->click();
        // Anything other than exactly one presentation aborts the run, so the returned reference
        // always exists; it points into shown and must be copied before shown changes.
        if (shown.size() != 1)
            qFatal("no receipt shown for %s/%s", qPrintable(number), qPrintable(year));
        return shown.first();
    }
    // Formats each row as "number/year name current/total" in page order; a NULL name leaves an
    // empty field, so grouped rows read like "00012/2014  1/5" with two spaces.
    QStringList labelRows(const QString &op, int kind) {
        QStringList rows;
        RecordSet set(QStringLiteral("rows"));
        set.setConnection(&f->unit->MDatabasePrincipal);
        set.setCommandText(QStringLiteral("select * from TBREL_AUX where OPERADOR = ? and TIPOREL = ? order by PAG_ATUAL"),
                           {op, kind});
        set.open();
        for (; !set.eof(); set.next())
            rows << QStringLiteral("%1/%2 %3 %4/%5")
                        .arg(set.field(QStringLiteral("IDPROTOCOLO")).asString(), set.field(QStringLiteral("ANO")).asString(),
                             set.field(QStringLiteral("NOMEDOCUMENTO")).asString(),
                             set.field(QStringLiteral("PAG_ATUAL")).asString(),
                             set.field(QStringLiteral("PAG_TOTAL")).asString());
        return rows;
    }

private slots:
    void init() {
        // Set before the fixture is built, so everything it creates sees the fixed date.
        Clock::setNow(QDateTime(Today, QTime(10, 0)));
        f = std::make_unique<UnitFixture>();
        // The label scratch table must exist before label runs write TBREL_AUX rows for the
        // operator.
        EnsureLabelScratchTable(*f->unit);
        reports = std::make_unique<TUDMRelatorio>(*f->unit);
        SessionState &s = f->session;
        s.ProgramFolder = programFolder.path();
        s.OperatorCode = Operator;
        s.OperatorName = QStringLiteral("JOSÉ DA SILVA");
        s.UnitLabel = QStringLiteral("01-PREFEITURA MUNICIPAL DE TERESINA");
        s.StateText = QStringLiteral("ESTADO DO PIAUÍ");
        s.EntityCity = QStringLiteral("TERESINA");
        s.RightsNotice = QStringLiteral("Kalvero - todos os direitos reservados");
        // The emblem is a 72×72 solid picture saved as Config/prefeitura.bmp, the file the
        // coat-of-arms test keeps, removes or overwrites.
        QDir().mkpath(programFolder.file(QStringLiteral("Config")));
        QImage emblem(72, 72, QImage::Format_RGB32);
        emblem.fill(Qt::darkGreen);
        QVERIFY(emblem.save(programFolder.file(QStringLiteral("Config/prefeitura.bmp"))));

        addRequester(1, QStringLiteral("ANA MARIA DE SOUSA"), QStringLiteral("12345678901"));
        f->execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (1, 'ALVARA DE CONSTRUCAO')"));
        shown.clear();
    }
    void cleanup() {
        screen.reset();
        reports.reset();
        f.reset();
        // A null date clears the fixed clock so later tests start without it.
        Clock::setNow(QDateTime());
    }

    // Three documents of 2, 5 and 1 pages: three lines and their totals,
    // every item where the layout puts it, and the PDF's text holding it all.
    void receiptWithDocuments() {
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", 2);
        addDocument("00012", "2014", 2, "ESCRITURA DO IMOVEL", 5);
        addDocument("00012", "2014", 3, "PLANTA", 1);
        // The deadline row makes the receipt print "Previsão de resposta: 30/05/2014".
        f->execute(QStringLiteral("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values ('00012', '2014', '2014-05-30')"));
        const Shown receipt = receiptOf("00012", "2014");
        QCOMPARE(receipt.layout, QStringLiteral("TRelatorio_Comprovante"));
        QCOMPARE(receipt.document.pages.size(), size_t(1));
        const ReportPage &page = receipt.document.pages[0];
        const QStringList texts = page.texts();
        // The page total 8 is 2 + 5 + 1, and the items 001 to 003 are the three document lines.
        for (const char *expected :
             {"ESTADO DO PIAUÍ", "SISTEMA DE GERENCIAMENTO ELETRÔNICO DE PROTOCOLOS", "PREFEITURA MUNICIPAL DE TERESINA",
              "Data : 20/05/2014", "Página : 1", "R E Q U E R I M E N T O", "ASSUNTO: ALVARA DE CONSTRUCAO", "00012",
              "2014", "ATIVO", "02/05/2014", "ANA MARIA DE SOUSA", "123.456.789-01", "(86) 3222-1000",
              "PEDIDO DE ALVARA PARA REFORMA", "001", "002", "003", "RG", "ESCRITURA DO IMOVEL", "PLANTA",
              "Total de Documentos: 3    Total de páginas: 8", "TERESINA, 20/05/2014", "Responsável pelo recebimento",
              "Solicitante", "JOSÉ DA SILVA", "Kalvero - todos os direitos reservados",
              "Previsão de resposta: 30/05/2014"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!texts.contains(QStringLiteral("REQUERIMENTO")));  // the title line is empty here
        // The only single-digit texts are the page counts, in document order; "Página : 1" is not
        // a whole-text match.
        QCOMPARE(texts.filter(QRegularExpression("^[0-9]$")), QStringList({"2", "5", "1"}));

        // Places on the sheet: 10 mm margins, bands one under another.
        const double header = 10, columns = header + 78.3, detail = columns + 11.4, summary = detail + 3 * 3.4;
        // The footer's vertical place is 279.4 − 10 − 4.5 + 0.5 = 265.4 mm, with 279.4 mm the
        // letter sheet's height.
        checkPlaces(page, {{"ESTADO DO PIAUÍ", 10 + 20.4, header + 2.6},
                           {"Página : 1", 10 + 193.1, header + 13.8, Right},
                           {"Data : 20/05/2014", 10 + 193.1, header + 4.5, Right},
                           {"R E Q U E R I M E N T O", 10 + 195.9 / 2, header + 24.3, Centre},
                           {"Número:", 10 + 2.9, header + 47.9},
                           {"00012", 10 + 17.2, header + 47.9},
                           {"Data de Entrada:", 10 + 75.7, header + 47.9},
                           {"Previsão de resposta: 30/05/2014", 10 + 121.5, header + 47.9},
                           {"C.P.F:", 10 + 119.3, header + 53.4},
                           {"Descrição:", 10 + 2.9, header + 64.6},
                           {"PEDIDO DE ALVARA PARA REFORMA", 10 + 2.9, header + 70.1},
                           {"Documentos em anexo:", 10 + 2.9, columns},
                           {"Quantidade de Páginas", 10 + 161.4, columns + 5.8},
                           {"RG", 10 + 10.1, detail},
                           {"PLANTA", 10 + 10.1, detail + 2 * 3.4},
                           {"2", 10 + 195.0, detail, Right},
                           {"Total de Documentos: 3    Total de páginas: 8", 10 + 194.7, summary + 1.6, Right},
                           {"TERESINA, 20/05/2014", 10 + (64.8 + 128.3) / 2, summary + 15.3, Centre},
                           {"Responsável pelo recebimento", 10 + 16.1 + 63.5 / 2, summary + 31.2, Centre},
                           {"ANA MARIA DE SOUSA", 10 + 20.6, header + 53.4},
                           {"Kalvero - todos os direitos reservados", 10 + 1.1 + 193.9 / 2, 279.4 - 10 - 4.5 + 0.5,
                            Centre}});

        // The PDF is written into the program folder and its extracted text must hold the main
        // values as well.
        const QString text = pdfText(pdfOf(receipt.document, programFolder, "comprovante.pdf"));
        // pdftotext gives the letter-spaced title back as one word.
        for (const char *expected : {"REQUERIMENTO", "ASSUNTO: ALVARA DE CONSTRUCAO", "ANA MARIA DE SOUSA",
                                        "ESCRITURA DO IMOVEL", "Total de Documentos: 3", "Total de páginas: 8",
                                        "SISTEMA DE GERENCIAMENTO ELETRÔNICO DE PROTOCOLOS", "123.456.789-01"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    // Documents running onto a second page: the heading, the protocol block
    // and the column header again there, and the totals over both pages.
    void receiptOverTwoPages() {
        addProtocol("00013", "2014");
        // Sixty documents of 2 pages each overflow the first page and total 120 pages.
        for (int i = 1; i <= 60; ++i)
            addDocument("00013", "2014", i, QStringLiteral("DOCUMENTO %1").arg(i), 2);
        const Shown receipt = receiptOf("00013", "2014");
        QCOMPARE(receipt.document.pages.size(), size_t(2));
        for (const ReportPage &page : receipt.document.pages) {
            const QStringList texts = page.texts();
            for (const char *repeated : {"ESTADO DO PIAUÍ", "R E Q U E R I M E N T O", "Número:", "00013",
                                         "ANA MARIA DE SOUSA", "Documentos em anexo:", "Quantidade de Páginas"})
                QVERIFY2(texts.contains(QString::fromUtf8(repeated)), repeated);
            // Each page carries its own page number in the heading.
            QVERIFY(texts.contains(QStringLiteral("Página : %1").arg(page.number)));
        }
        const QStringList all = allTexts(receipt.document);
        QCOMPARE(all.filter(QRegularExpression("^DOCUMENTO \\d+$")).size(), 60);
        // The totals are looked for on the second page, after the last document line.
        QVERIFY(receipt.document.pages[1].texts().contains("Total de Documentos: 60    Total de páginas: 120"));
        const QString text = pdfText(pdfOf(receipt.document, programFolder, "duas-paginas.pdf"));
        // One title per page in the PDF text, matching the two laid-out pages.
        QCOMPARE(text.count(QStringLiteral("REQUERIMENTO")), 2);
        QVERIFY(text.contains(QStringLiteral("DOCUMENTO 60")));
    }

    // A description of 500 characters wraps whole and pushes the column
    // header down.
    void longDescriptionPushesTheColumnHeader() {
        QStringList words;
        // Builds "REFORMA0 REFORMA1 …" until the joined text reaches 495 characters, then cuts it
        // to exactly 500, possibly mid-word.
        while (words.join(' ').size() < 495)
            words << QStringLiteral("REFORMA%1").arg(words.size());
        const QString description = words.join(' ').left(500);
        addProtocol("00014", "2014", "0", 1, description);
        addDocument("00014", "2014", 1, "RG", 1);
        const Shown receipt = receiptOf("00014", "2014");
        const ReportPage &page = receipt.document.pages[0];
        QStringList shownWords;
        double lastLine = 0;
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->text.startsWith("REFORMA")) {
                shownWords << t->text.split(' ');
                lastLine = std::max(lastLine, t->frame.bottom());
            }
        // Rejoining every shown REFORMA word must give the description back exactly, so wrapping
        // drops and repeats nothing.
        QCOMPARE(shownWords.join(' '), description);
        const TextItem *columns = page.findText(QStringLiteral("Documentos em anexo:"));
        // 88.3 mm is where the column header sits on the one-line receipt, so the description must
        // run past it and the header must start at or below the description's last line.
        QVERIFY(lastLine > 10 + 78.3);
        QVERIFY(columns->frame.top() >= lastLine - 1e-6);
    }

    // Without documents the receipt has no document lines and is titled
    // "REQUERIMENTO"; the first document added switches it.
    void receiptFollowsTheDocuments() {
        addProtocol("00015", "2014");
        // With no documents the screen picks the layout without document lines.
        Shown receipt = receiptOf("00015", "2014");
        QCOMPARE(receipt.layout, QStringLiteral("TRelatorio_ComprovanteSemDocumento"));
        QStringList texts = allTexts(receipt.document);
        QVERIFY(texts.contains("REQUERIMENTO"));
        QVERIFY(texts.contains("R E Q U E R I M E N T O"));
        QVERIFY(!texts.contains("Documentos em anexo:"));
        QVERIFY(texts.filter("Total de Documentos").isEmpty());
        QVERIFY(texts.contains("Responsável pelo recebimento"));

        // The document is inserted by SQL; receiptOf reopens the screen, so the next receipt sees
        // it.
        addDocument("00015", "2014", 1, "REQUERIMENTO ASSINADO", 3);
        receipt = receiptOf("00015", "2014");
        QCOMPARE(receipt.layout, QStringLiteral("TRelatorio_Comprovante"));
        texts = allTexts(receipt.document);
        QVERIFY(texts.contains("REQUERIMENTO ASSINADO"));
        QVERIFY(texts.contains("Total de Documentos: 1    Total de páginas: 3"));
    }

    // A document being entered is not on the receipt: the layout and its
    // lines come from the saved documents alone.
    void theReceiptTakesSavedDocumentsOnly() {
        addProtocol("00015", "2014");
        openScreen();
        select("00015", "2014");
        w("btnAlterar")->click();
        // A separate commands object lets the test call receipt directly with the screen as the
        // caller while a document entry is still open.
        ProtocolPrintCommands commands(*f->registries, *reports, f->session, presenter());
        const auto receiptWithAnEntryOpen = [&] {
            // Opens a document entry, types an unsaved name and page count, asks for the receipt,
            // then leaves the entry with btnVoltarDocumento.
            w("btnIncluirDocumento")->click();
            typeInto(w<QLineEdit>("edtNomeDocumento"), "NAO GRAVADO");
            typeInto(w<QLineEdit>("edtPaginas"), "7");
            shown.clear();
            commands.receipt(screen.get());
            w("btnVoltarDocumento")->click();
            if (shown.size() != 1)
                qFatal("no receipt shown");
            return shown.first();
        };
        Shown receipt = receiptWithAnEntryOpen();
        QCOMPARE(receipt.layout, QStringLiteral("TRelatorio_ComprovanteSemDocumento"));
        QStringList texts = allTexts(receipt.document);
        QVERIFY(texts.contains("ASSUNTO: ALVARA DE CONSTRUCAO"));
        QVERIFY(texts.contains("00015"));
        QVERIFY(!texts.contains("NAO GRAVADO"));

        addDocument("00015", "2014", 1, "RG", 2);
        // Leaving and re-entering maintenance reloads the protocol's documents, picking up the
        // document inserted by SQL.
        w("btnSairManutencao")->click();
        w("btnAlterar")->click();
        receipt = receiptWithAnEntryOpen();
        QCOMPARE(receipt.layout, QStringLiteral("TRelatorio_Comprovante"));
        texts = allTexts(receipt.document);
        QVERIFY(texts.contains("RG"));
        QVERIFY(!texts.contains("NAO GRAVADO"));
        QVERIFY(texts.contains("Total de Documentos: 1    Total de páginas: 2"));
    }

    // A company has no CPF: its receipt shows the CNPJ, punctuated.
    void companyReceiptShowsItsCnpj() {
        // A requester with only a CNPJ, linked to the protocol as requester 2.
        addRequester(2, QStringLiteral("CONSTRUTORA PIAUÍ LTDA"), QString(), QStringLiteral("11222333000181"));
        addProtocol("00016", "2014", "0", 2);
        const QStringList texts = allTexts(receiptOf("00016", "2014").document);
        QVERIFY(texts.contains("CNPJ:"));
        QVERIFY(texts.contains("11.222.333/0001-81"));
        QVERIFY(!texts.contains("C.P.F:"));
        // "..-" would be the CPF punctuation printed with no digits in it.
        QVERIFY(!texts.contains("..-"));
    }

    // Nothing on a receipt is printed over anything else, nor off the
    // sheet: a person and a company with the longest values their columns
    // hold, with no document and with so many that the totals and the
    // signatures come at the foot of a page.
    void nothingOnTheReceiptOverlaps_data() {
        // Rows cover a CPF, a numeric CNPJ, a CNPJ with letters and one of wide letters whose
        // check digits come from CnpjWithCheckDigits.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cnpj");
        QTest::newRow("pessoa") << "98765432100" << "";
        QTest::newRow("empresa") << "" << "98765432000198";
        QTest::newRow("empresa, CNPJ com letras") << "" << "12ABC34501DE35";
        QTest::newRow("empresa, CNPJ de letras largas") << "" << CnpjWithCheckDigits("WMWMWMWMWM01");
    }
    void nothingOnTheReceiptOverlaps() {
        QFETCH(QString, cpf);
        QFETCH(QString, cnpj);
        // Words of wide capitals, as long as the column.
        auto longest = [](int length) {
            QString text;
            while (text.size() < length)
                text += QStringLiteral("WAGNER MOURA ");
            return text.left(length);
        };
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF, CNPJ, TEL_CONTATO) "
                                  "values (2, ?, ?, ?, '(086)99999-9999')"),
                   {longest(80), cpf.isEmpty() ? QVariant() : cpf, cnpj.isEmpty() ? QVariant() : cnpj});
        f->execute(QStringLiteral("update TBASSUNTO set DESCRICAO = ? where IDASSUNTO = 1"), {longest(80)});
        // Status "2" is set, but the store and layouts below are called directly, so no screen
        // check refuses the protocol.
        addProtocol("00019", "2014", "2", 2, longest(500));
        SessionState &s = f->session;
        s.OperatorName = longest(40);
        s.EntityCity = longest(60);
        s.UnitLabel = QStringLiteral("01-") + longest(60);
        s.StateText = longest(60);

        ProtocolPrintStore store(*reports);
        const QRectF printable = ReportPaper::letter().printableRect();
        QStringList problems;
        // The same protocol is laid out 61 times, one more document each round, until the totals
        // and signatures are pushed to a page's foot.
        for (int documents = 0; documents <= 60; ++documents) {
            if (documents > 0)
                addDocument("00019", "2014", documents, longest(80), 99999);
            ReportDocument receipt;
            if (documents == 0) {
                store.loadReceiptWithoutDocuments("00019", "2014");
                TRelatorio_ComprovanteSemDocumento layout(reports->cdsComprovanteSemDocumento, s);
                layout.setDueDate(QDate(2014, 12, 31));
                receipt = layout.run();
            } else {
                store.loadReceiptWithDocuments("00019", "2014");
                TRelatorio_Comprovante layout(reports->cdsComprovante, s);
                layout.setDueDate(QDate(2014, 12, 31));
                receipt = layout.run();
            }
            // Overlaps are collected over all rounds rather than failing at the first, and the
            // first 12 are reported.
            for (const ReportPage &page : receipt.pages)
                for (const QString &overlap : overlappingTexts(page, printable))
                    problems << QStringLiteral("%1 documento(s), página %2: %3").arg(documents).arg(page.number).arg(overlap);
            // The CNPJ or CPF is printed whole.
            const QString id = cnpj.isEmpty() ? ReceiptLayout::formattedCpf(cpf)
                                              : FieldFormat::applyEditMask(QStringLiteral("99\\.999\\.999\\/9999\\-99;0;"), cnpj);
            const TextItem *shownId = receipt.pages[0].findText(id);
            // The identifier must appear on the first page and must not be clipped.
            QVERIFY2(shownId && !shownId->clipped, qPrintable(id));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 12).join(QLatin1Char('\n'))));
    }

    // The coat of arms prints when Config/prefeitura.bmp can be read; a
    // missing or unreadable file leaves its frame empty and the rest prints.
    void theCoatOfArmsIsLeftOutWhenItCannotBeRead_data() {
        // "keep" leaves the emblem init wrote; any other non-empty value is written over it as
        // content that is not a picture.
        QTest::addColumn<QByteArray>("file");  // empty: no file at all
        QTest::addColumn<bool>("printed");
        QTest::newRow("legível") << QByteArray("keep") << true;
        QTest::newRow("ausente") << QByteArray() << false;
        QTest::newRow("ilegível") << QByteArray("BM not a picture") << false;
    }
    void theCoatOfArmsIsLeftOutWhenItCannotBeRead() {
        QFETCH(QByteArray, file);
        QFETCH(bool, printed);
        const QString emblem = programFolder.file(QStringLiteral("Config/prefeitura.bmp"));
        if (file != "keep") {
            QFile::remove(emblem);
            if (!file.isEmpty()) {
                QFile bad(emblem);
                QVERIFY(bad.open(QIODevice::WriteOnly));
                bad.write(file);
            }
        }
        addProtocol("00018", "2014");
        // With or without the image, the rest of the first page must still print.
        const Shown receipt = receiptOf("00018", "2014");
        bool image = false;
        for (const PageItem &item : receipt.document.pages[0].items)
            image = image || std::holds_alternative<ImageItem>(item);
        QCOMPARE(image, printed);
        QVERIFY(receipt.document.pages[0].texts().contains("ESTADO DO PIAUÍ"));
        QVERIFY(receipt.document.pages[0].texts().contains("ANA MARIA DE SOUSA"));
    }

    void noReceiptForACancelledOrArchivedProtocol_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("cancelado") << "1";
        QTest::newRow("arquivado") << "2";
    }
    void noReceiptForACancelledOrArchivedProtocol() {
        QFETCH(QString, status);
        addProtocol("00017", "2014", status);
        openScreen();
        auto *filter = named<QComboBox>(screen.get(), "cbStatusFiltro");
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to apply
        // the filter and list the protocol.
        filter->setCurrentIndex(status.toInt());
        emit filter->activated(status.toInt());
        select("00017", "2014");
        f->clearMessages();
        w("btnComprovante")->click();
        QVERIFY(shown.isEmpty());
        // Cancelled and archived protocols give the same message, naming the protocol as number
        // followed by year.
        QCOMPARE(f->messageTexts(),
                 QStringList("Não será possível imprimir o comprovante de entrega do protocolo de Nº000172014 porque "
                             "este protocolo esta cancelado!"));
        QCOMPARE(f->messages().first().caption, QStringLiteral("Atenção"));
    }

    // Labels per document and grouped: the rows written for the operator and
    // the label pages they make.
    void labelRuns() {
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", 2);
        addDocument("00012", "2014", 2, "ESCRITURA DO IMOVEL", 3);
        // Rows of another operator and of the other kind stay as they are.
        f->execute("insert into TBREL_AUX (OPERADOR, TIPOREL, IDPROTOCOLO, ANO, PAG_ATUAL, PAG_TOTAL) "
                   "values ('0002', 1, '00099', '2013', 1, 1)");
        openScreen();
        select("00012", "2014");
        w<QPushButton>("btnAlterar")->click();
        // Selects document 2 (3 pages), the one the per-document run labels.
        QVERIFY(documents().locate("IDDOCUMENTO", 2));

        // LabelSequence 0 asks for labels per document, 1 for grouped labels; any other value
        // prints nothing.
        f->session.LabelSequence = 0;
        w<QToolButton>("btnEtiquetaDocumento")->click();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].layout, QStringLiteral("TRelatorio_EtiquetaDocumentos"));
        QCOMPARE(labelRows(Operator, 1), QStringList({"00012/2014 ESCRITURA DO IMOVEL 1/3",
                                                      "00012/2014 ESCRITURA DO IMOVEL 2/3",
                                                      "00012/2014 ESCRITURA DO IMOVEL 3/3"}));
        // One label page per page of the document: 3 pages, each with its number and the total 3.
        QCOMPARE(shown[0].document.pages.size(), size_t(3));
        for (const ReportPage &page : shown[0].document.pages) {
            const QStringList texts = page.texts();
            QVERIFY(texts.contains(QString::number(page.number)));
            QVERIFY(texts.contains("3"));
            QVERIFY(texts.contains("ESCRITURA DO IMOVEL"));
            QVERIFY(texts.contains("00012") && texts.contains("2014") && texts.contains("02/05/2014"));
        }

        f->session.LabelSequence = 1;
        w<QToolButton>("btnEtiquetaDocumento")->click();
        QCOMPARE(shown[1].layout, QStringLiteral("TRelatorio_EtiquetaDocumentosAgrupado"));
        // Grouped labels count every document's pages, 2 + 3 = 5, and print no document name.
        QCOMPARE(labelRows(Operator, 2), QStringList({"00012/2014  1/5", "00012/2014  2/5", "00012/2014  3/5",
                                                      "00012/2014  4/5", "00012/2014  5/5"}));
        QCOMPARE(shown[1].document.pages.size(), size_t(5));
        QVERIFY(allTexts(shown[1].document).filter("Documento").isEmpty());

        // Another per-document run, for the first document, by double click.
        f->session.LabelSequence = 0;
        QVERIFY(documents().locate("IDDOCUMENTO", 1));
        // The double click runs the per-document labels for the document under the cursor, RG with
        // 2 pages.
        emit named<RecordGrid>(screen.get(), "DBGrid2")->listDoubleClicked();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(labelRows(Operator, 1), QStringList({"00012/2014 RG 1/2", "00012/2014 RG 2/2"}));
        // A kind-1 run leaves the operator's kind-2 rows alone, and the other operator's row stays
        // as seeded.
        QCOMPARE(labelRows(Operator, 2).size(), 5);
        QCOMPARE(labelRows("0002", 1), QStringList({"00099/2013  1/1"}));

        // A value the entity never sets prints nothing.
        f->session.LabelSequence = 7;
        w<QToolButton>("btnEtiquetaDocumento")->click();
        // No new presentation is recorded for LabelSequence 7.
        QCOMPARE(shown.size(), 3);
    }

    // A double click on the documents list prints their labels only where
    // the document-label button does: not in the read-only view of a
    // cancelled or archived protocol, which writes no label rows either.
    void doubleClickPrintsOnlyWhereTheLabelButtonDoes_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("printed");
        QTest::newRow("ativo") << "0" << true;
        QTest::newRow("cancelado") << "1" << false;
        QTest::newRow("arquivado") << "2" << false;
    }
    void doubleClickPrintsOnlyWhereTheLabelButtonDoes() {
        QFETCH(QString, status);
        QFETCH(bool, printed);
        addProtocol("00012", "2014", status);
        addDocument("00012", "2014", 1, "RG", 2);
        openScreen();
        auto *filter = named<QComboBox>(screen.get(), "cbStatusFiltro");
        filter->setCurrentIndex(status.toInt());
        emit filter->activated(status.toInt());
        select("00012", "2014");
        w<QPushButton>("btnAlterar")->click();
        // The document-label button is enabled only for the active protocol, and the double click
        // must follow it.
        QCOMPARE(w<QToolButton>("btnEtiquetaDocumento")->isEnabled(), printed);
        f->session.LabelSequence = 0;
        emit named<RecordGrid>(screen.get(), "DBGrid2")->listDoubleClicked();
        QCOMPARE(shown.size(), printed ? 1 : 0);
        QCOMPARE(labelRows(Operator, 1).size(), printed ? 2 : 0);
    }

    // A run of more than 200 labels is asked first, with its count; "Não"
    // prints nothing and leaves the operator's earlier rows.
    void aLongLabelRunIsAskedFirst_data() {
        QTest::addColumn<int>("sequence");  // LabelSequence
        QTest::addColumn<int>("pages");     // of the second document; the first has 2
        QTest::addColumn<int>("answer");    // MessageService::Answer to the question, if asked
        QTest::addColumn<int>("asked");     // the count in the question; 0: none
        QTest::addColumn<int>("labels");    // printed; -1: none
        using A = MessageService::Answer;
        // Per document, only the selected document counts: 200 pages asks nothing, 201 asks.
        // Grouped counts both documents: 2 + 198 = 200 asks nothing, 2 + 199 = 201 asks.
        QTest::newRow("por documento, 200") << 0 << 200 << int(A::No) << 0 << 200;
        QTest::newRow("por documento, 201, Sim") << 0 << 201 << int(A::Yes) << 201 << 201;
        QTest::newRow("por documento, 99999, Não") << 0 << 99999 << int(A::No) << 99999 << -1;
        QTest::newRow("agrupado, 198") << 1 << 198 << int(A::No) << 0 << 200;
        QTest::newRow("agrupado, 199, Não") << 1 << 199 << int(A::No) << 201 << -1;
        QTest::newRow("agrupado, 199, Sim") << 1 << 199 << int(A::Yes) << 201 << 201;
    }
    void aLongLabelRunIsAskedFirst() {
        QFETCH(int, sequence);
        QFETCH(int, pages);
        QFETCH(int, answer);
        QFETCH(int, asked);
        QFETCH(int, labels);
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", 2);
        addDocument("00012", "2014", 2, "PROCESSO", pages);
        // An earlier row of the same operator and kind: a "Não" must leave it, and a printed run
        // replaces it, since the row count then equals the labels printed.
        f->execute("insert into TBREL_AUX (OPERADOR, TIPOREL, IDPROTOCOLO, ANO, PAG_ATUAL, PAG_TOTAL) "
                   "values (?, ?, '00099', '2013', 1, 1)",
                   {Operator, sequence + 1});
        openScreen();
        select("00012", "2014");
        w<QPushButton>("btnAlterar")->click();
        QVERIFY(documents().locate("IDDOCUMENTO", 2));
        f->session.LabelSequence = sequence;
        f->clearMessages();
        // The queued answer is only used if the question is asked.
        f->answer({MessageService::Answer(answer)});
        w<QToolButton>("btnEtiquetaDocumento")->click();
        QCOMPARE(f->messageTexts(),
                 asked ? QStringList{QStringLiteral("Serão impressas %1 etiquetas. Confirma a impressão?").arg(asked)}
                       : QStringList{});
        if (asked)
            QCOMPARE(f->messages().first().caption, QStringLiteral("Atenção"));
        if (labels < 0) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(labelRows(Operator, sequence + 1), QStringList{"00099/2013  1/1"});
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(int(shown[0].document.pages.size()), labels);
            QCOMPARE(labelRows(Operator, sequence + 1).size(), labels);
        }
    }

    // A run that fails on the way leaves the operator's earlier rows.
    void aFailedLabelRunKeepsTheEarlierRows() {
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", 2);
        addDocument("00012", "2014", 2, "FALHA", 4);
        f->execute("create exception PAGINA_RECUSADA 'pagina recusada'");
        // The trigger rejects the third page of FALHA, so the second run fails partway after
        // writing some rows.
        f->execute("create trigger RECUSA for TBREL_AUX before insert as begin "
                   "if (new.NOMEDOCUMENTO = 'FALHA' and new.PAG_ATUAL = 3) then exception PAGINA_RECUSADA; end");
        ProtocolPrintStore store(*reports);
        QCOMPARE(store.prepareDocumentLabels("00012", "2014", 1, Operator), 2);
        // The failed run throws Failure, and the first run's two rows must still be all there is.
        QVERIFY_THROWS_EXCEPTION(Failure, store.prepareDocumentLabels("00012", "2014", 2, Operator));
        QCOMPARE(labelRows(Operator, 1), QStringList({"00012/2014 RG 1/2", "00012/2014 RG 2/2"}));
    }

    // Protocol 00001 of 2015 never shows on what 00001 of 2014 prints.
    void theSameNumberOfAnotherYearStaysApart() {
        addProtocol("00001", "2014");
        addProtocol("00001", "2015", "0", 1, QStringLiteral("OUTRO PEDIDO"));
        addDocument("00001", "2014", 1, "RG", 1);
        addDocument("00001", "2015", 1, "CERTIDAO DE 2015", 4);
        const QStringList receipt = allTexts(receiptOf("00001", "2014").document);
        QVERIFY(receipt.contains("RG"));
        QVERIFY(!receipt.contains("CERTIDAO DE 2015") && !receipt.contains("OUTRO PEDIDO"));
        QVERIFY(receipt.contains("Total de Documentos: 1    Total de páginas: 1"));

        ProtocolPrintStore store(*reports);
        // Only the 2014 document's single page is counted, not the 2015 document's four.
        QCOMPARE(store.prepareGroupedLabels("00001", "2014", Operator), 1);
        QCOMPARE(labelRows(Operator, 2), QStringList({"00001/2014  1/1"}));
        store.loadProtocolLabel("00001", "2014");
        TRelatorio_Etiqueta label(reports->cdsEtiquetaProtocolo);
        const ReportDocument doc = label.run();
        QCOMPARE(doc.pages.size(), size_t(1));
        QVERIFY(doc.pages[0].texts().contains("2014") && !doc.pages[0].texts().contains("2015"));
        // The barcode text is the number followed by the year, 00001 and 2014.
        QCOMPARE(label.barcode().Texto(), QStringLiteral("000012014"));
    }

    // A document without a page count makes no label rows: an empty preview.
    void aDocumentWithoutPagesGivesNoLabels() {
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", QVariant());
        ProtocolPrintStore store(*reports);
        // A NULL page count writes no rows for either kind.
        QCOMPARE(store.prepareDocumentLabels("00012", "2014", 1, Operator), 0);
        QCOMPARE(store.prepareGroupedLabels("00012", "2014", Operator), 0);
        // Runs over the table with no rows: any pages it makes carry no text and no barcode.
        TRelatorio_EtiquetaDocumentos labels(reports->cdsTBRel_AUX);
        const ReportDocument doc = labels.run();
        QVERIFY(allTexts(doc).isEmpty());
        for (const ReportPage &page : doc.pages)
            QVERIFY(!barsOn(page));
    }

    // The three labels of protocol 00012/2014 on paper: every label page
    // scans as 0000001220148, its barcode lies wholly on the label's
    // printable area, and its texts stand where the layout puts them.
    void labelsScanAndKeepTheirPlaces() {
        addProtocol("00012", "2014");
        addDocument("00012", "2014", 1, "RG", 2);
        addDocument("00012", "2014", 2, "ESCRITURA DO IMOVEL", 3);
        ProtocolPrintStore store(*reports);
        // The label's printable area is 51 × 21 mm at a 2 mm offset, so its right and bottom edges
        // are at 53 and 23 mm.
        const QRectF printable(2, 2, 51, 21);
        // The bars end at the printable right edge: left = 2 + 51 − 113 module widths.
        const double barsLeft = 2 + (51 - 113 * LabelLayout::ModuleWidthMm);
        auto check = [&](LabelLayout &layout, int pages, const QString &name, const QList<Place> &places) {
            const ReportDocument doc = layout.run();
            QCOMPARE(doc.pages.size(), size_t(pages));
            for (const ReportPage &page : doc.pages) {
                const BarsItem *bars = barsOn(page);
                QVERIFY(bars);
                QVERIFY2(printable.contains(bars->frame), qPrintable(name));
                QVERIFY(qAbs(bars->frame.left() - barsLeft) < 0.1);
                for (const PageItem &item : page.items)
                    if (const auto *t = std::get_if<TextItem>(&item))
                        QVERIFY2(t->frame.right() <= 53 + 1e-6 && t->baseline.y() <= 23 + 1e-6,
                                 qPrintable(name + ": " + t->text));
            }
            checkPlaces(doc.pages[0], places);
            // Each page is rendered at 300 dpi and scanned; every page must decode to the same
            // single barcode.
            const QStringList images = pdfToPng(pdfOf(doc, programFolder, name + ".pdf"), 300);
            QCOMPARE(images.size(), pages);
            for (const QString &image : images)
                QCOMPARE(decodeBarcodes(image), QStringList("EAN-13:0000001220148"));
        };

        store.loadProtocolLabel("00012", "2014");
        TRelatorio_Etiqueta folder(reports->cdsEtiquetaProtocolo);
        check(folder, 1, "etiqueta",
              {{"Protocolo:", 2 + 1.4, 2 + 0.3}, {"00012", 2 + 15.1, 2 + 0.4}, {"/", 2 + 22.0, 2 + 0.3},
               {"2014", 2 + 23.3, 2 + 0.4}, {"Data:", 2 + 30.6, 2 + 0.3}, {"02/05/2014", 2 + 37.4, 2 + 0.4},
               {"Motivo:", 2 + 1.4, 2 + 4.9}, {"ALVARA DE CONSTRUCAO", 2 + 13.7, 2 + 4.9}});
        // Number 00012 followed by year 2014.
        QCOMPARE(folder.barcode().Texto(), QStringLiteral("000122014"));

        // Document 2 has 3 pages, hence 3 label pages.
        store.prepareDocumentLabels("00012", "2014", 2, Operator);
        TRelatorio_EtiquetaDocumentos pages(reports->cdsTBRel_AUX);
        check(pages, 3, "etiquetas",
              {{"Protocolo:", 2 + 1.7, 2 + 0.4}, {"00012", 2 + 15.1, 2 + 0.4}, {"Documento:", 2 + 1.7, 2 + 4.5},
               {"ESCRITURA DO IMOVEL", 2 + 16.9, 2 + 4.7}, {"Página:", 2 + 1.7, 2 + 11.9},
               {"1", 2 + 20.1, 2 + 11.9, Right}, {"/", 2 + 22.0, 2 + 0.3}, {"3", 2 + 21.6, 2 + 11.9}});

        // Grouped over both documents, 2 + 3 = 5 label pages.
        store.prepareGroupedLabels("00012", "2014", Operator);
        TRelatorio_EtiquetaDocumentosAgrupado grouped(reports->cdsTBRel_AUX);
        check(grouped, 5, "etiquetas-agrupadas",
              {{"Protocolo:", 2 + 1.7, 2 + 0.4}, {"Página:", 2 + 1.7, 2 + 7.9}, {"1", 2 + 19.9, 2 + 7.9, Right},
               {"5", 2 + 21.7, 2 + 7.9}});
    }

    // The save that follows a new protocol's first previews its receipt:
    // the screen steps aside meanwhile, comes back afterwards and stays open.
    void theReceiptAtTheSecondSaveStepsTheScreenAside() {
        openScreen();
        bool closedByTheTest = false;
        // exec() blocks in the screen's own event loop, so the script runs from a zero-time timer
        // inside it; a failed check there only leaves the lambda, which is why closedByTheTest is
        // checked afterwards.
        QTimer::singleShot(0, this, [&] {
            w("btnNovo")->click();
            typeInto(w<QLineEdit>("edtSolicitante"), "1");
            typeInto(w<QLineEdit>("edtAssunto"), "1");
            w<QPlainTextEdit>("mmDescricao")->setFocus();
            QTest::keyClicks(w<QPlainTextEdit>("mmDescricao"), "PEDIDO NOVO");
            // The first save of a new protocol shows nothing; the receipt appears at the second
            // save, with the screen hidden while it is shown.
            f->answer({MessageService::Answer::Yes});
            w("btnGravar")->click();
            QVERIFY(shown.isEmpty());
            f->answer({MessageService::Answer::Yes});
            w("btnGravar")->click();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].layout, QStringLiteral("TRelatorio_ComprovanteSemDocumento"));
            QVERIFY(!shown[0].screenVisible);
            QVERIFY(allTexts(shown[0].document).contains("PEDIDO NOVO"));
            QVERIFY(screen->isVisible());
            closedByTheTest = true;
            // Closing the screen ends exec() so the test can go on.
            screen->close();
        });
        screen->exec();
        QVERIFY(closedByTheTest);
    }
};

QTEST_MAIN(ProtocolPrintingTest)
#include "tst_protocol_printing.moc"
