/*
 * Builds the delivery receipt, in two variants: one with a list of documents and one without. The
 * constructor picks the paper, then adds the page header, the optional column header and detail
 * bands, the summary and the footer, and keeps pointers to the labels whose text depends on the
 * record. Those labels are filled in before-print handlers. The page header's handler fills the
 * header, the summary's city and names, and the footer. The detail handler adds up document and
 * page counters, and the summary's handler prints those totals. setDueDate and setVerification
 * store values that these handlers and labels show.
 */
#include "ReceiptLayout.h"

#include "LayoutParts.h"
#include "ProtocolStatusText.h"

#include "data/Clock.h"
#include "data/records/FieldFormat.h"
#include "reports/ReportDataset.h"
#include "data/session/SessionState.h"
#include "reports/ReportDataText.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportQrCode.h"
#include "reports/ReportRun.h"
#include "reports/ReportShape.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 78.3;
constexpr double ColumnHeaderHeight = 11.4;
constexpr double DetailHeight = 3.4;
constexpr double SummaryHeight = 45.0;
constexpr double FooterHeight = 4.5;

// Applied with FieldFormat::applyEditMask to the CNPJ when the receipt is for a company.
const QString CnpjMask = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;");
const QString Documents = QStringLiteral("documentos");
const QString Pages = QStringLiteral("paginas");

}  // namespace

QString ReceiptLayout::formattedCpf(const QString &cpf) {
    // Splits the string into pieces of 3, 3, 3 and 2 characters with no checks. "12345678901"
    // gives "123.456.789-01", while an empty CPF still gives the punctuation alone.
    return cpf.mid(0, 3) + QLatin1Char('.') + cpf.mid(3, 3) + QLatin1Char('.') + cpf.mid(6, 3) + QLatin1Char('-') +
           cpf.mid(9, 2);
}

ReportPaper ReceiptLayout::paperOf(ReceiptFormat format) {
    // Any format other than A4, Thermal80 included, gets Letter paper.
    if (format != ReceiptFormat::A4)
        return ReportPaper::letter();
    ReportPaper a4 = ReportPaper::a4();
    // Each side gets half of what A4's width leaves beyond Letter's printable width. For example,
    // with a width of 210 and a Letter printable width of 195.9, each side is 7.05, so the same
    // absolute positions fit on both sheets.
    const double side = (a4.size.width() - ReportPaper::letter().printableRect().width()) / 2;
    a4.margins.setLeft(side);
    a4.margins.setRight(side);
    return a4;
}

ReceiptLayout::ReceiptLayout(RecordSet &dataSet, const SessionState &session, bool withDocuments,
                             const QString &headingTitle, ReceiptFormat format)
    : m_session(session), m_withDocuments(withDocuments), m_headingTitle(headingTitle) {
    // Paper comes first, because the band builders read paper().printableRect() for their widths.
    setPaper(paperOf(format));
    setDataSet(&dataSet);
    setTitle(QStringLiteral("Comprovante de Entrega"));
    setFileNaming(QStringLiteral("Comprovante"), FileNaming::ByProtocol);
    // The page header's before-print handler also writes the summary's and footer's labels, which
    // are created further down; printing only starts once construction is done.
    buildPageHeader(*addBand(BandKind::PageHeader, PageHeaderHeight));
    if (m_withDocuments)
        buildDocumentBands();
    buildSummary(*addBand(BandKind::Summary, SummaryHeight));

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

QString ReceiptLayout::text(const QString &field) const {
    return fieldString(dataSet(), field);
}

void ReceiptLayout::buildPageHeader(ReportBand &band) {
    const double width = paper().printableRect().width();
    m_heading = std::make_unique<StandardHeading>(band);
    // Its caption is fixed here and never set again while printing.
    auto *title = slot(band, 0, 24.3, width, Qt::AlignHCenter, 26, true, 11.9);
    title->setCaption(QStringLiteral("R E Q U E R I M E N T O"));
    m_subject = slot(band, 0, 38.9, width, Qt::AlignHCenter, 10, true, 4.5);
    // Below its normal size, 7 is the smallest the subject may shrink to.
    m_subject->setShrinkToFit(7);  // the longest subject stays on the sheet

    caption(band, 2.9, 47.9, QStringLiteral("Número:"));
    dataText(band, QStringLiteral("IDPROTOCOLO"), 17.2, 47.9, 11.0);
    caption(band, 29.4, 47.9, QStringLiteral("Ano:"));
    dataText(band, QStringLiteral("ANO"), 37.3, 47.9, 8.0);
    caption(band, 46.0, 47.9, QStringLiteral("Status:"));
    m_status = slot(band, 57.4, 47.9, 17.0, Qt::AlignLeft);
    caption(band, 75.7, 47.9, QStringLiteral("Data de Entrada:"));
    dataText(band, QStringLiteral("DATADEENTRADA"), 99.7, 47.9, 20.0);
    // The rest of the line was free: nothing else moves for it.
    m_dueDate = slot(band, 121.5, 47.9, 71.5, Qt::AlignLeft, 8, true);

    caption(band, 2.9, 53.4, QStringLiteral("Solicitante:"));
    dataText(band, QStringLiteral("NOME"), 20.6, 53.4, 97.1);
    m_idCaption = caption(band, 119.3, 53.4, QStringLiteral("C.P.F:"));
    // A CNPJ of wide letters is printed smaller rather than over "Telefone:".
    m_id = slot(band, 129.1, 53.4, 22.2, Qt::AlignLeft);
    // 4.5 is the smallest size the CPF or CNPJ may shrink to within its 22.2-wide frame.
    m_id->setShrinkToFit(4.5);
    caption(band, 152.9, 53.4, QStringLiteral("Telefone:"));
    dataText(band, QStringLiteral("TEL_CONTATO"), 168.5, 53.4, 24.6);

    caption(band, 2.9, 59.0, QStringLiteral("Assunto:"));
    dataText(band, QStringLiteral("DESCRICAO_1"), 18.0, 59.0, 175.0);
    caption(band, 2.9, 64.6, QStringLiteral("Descrição:"));
    // Its height, 78.3 − 70.1 = 8.2, runs to the bottom of the page header band.
    m_description = band.add<ReportMemo>(2.9, 70.1, 190.2, PageHeaderHeight - 70.1);
    m_description->setFont(ReportFonts::arial(8));

    // The handler runs for every page header, so each page shows the current row's data.
    band.onBeforePrint = [this](ReportRun &) { fillPageHeader(); };
}

void ReceiptLayout::fillPageHeader() {
    m_heading->fill(m_session, m_headingTitle);
    const QString subject = text(QStringLiteral("DESCRICAO_1"));
    m_subject->setCaption(QStringLiteral("ASSUNTO: ") + subject);
    m_status->setCaption(protocolStatusText(text(QStringLiteral("STATUS"))));
    // Without a call to setDueDate, m_due stays invalid and the slot prints nothing.
    m_dueDate->setCaption(m_due.isValid()
                              ? QStringLiteral("Previsão de resposta: ") + m_due.toString(QStringLiteral("dd/MM/yyyy"))
                              : QString());

    // A company is registered by its CNPJ and has no CPF: its receipt shows
    // the CNPJ, punctuated, in the CPF's place (a little smaller, to fit;
    // smaller still when its letters are wide).
    const QString cpf = text(QStringLiteral("CPF"));
    const QString cnpj = text(QStringLiteral("CNPJ")).trimmed();
    // For example, a CPF of blanks with a CNPJ present counts as a company; a filled CPF always
    // wins.
    const bool company = cpf.trimmed().isEmpty() && !cnpj.isEmpty();
    m_idCaption->setCaption(company ? QStringLiteral("CNPJ:") : QStringLiteral("C.P.F:"));
    m_id->setCaption(company ? FieldFormat::applyEditMask(CnpjMask, cnpj) : formattedCpf(cpf));
    m_id->setFont(ReportFonts::arial(company ? 7 : 8));

    m_description->setLines({text(QStringLiteral("DESCRICAO"))});
    m_city->setCaption(m_session.EntityCity + QStringLiteral(", ") +
                       Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    m_operatorName->setCaption(m_session.OperatorName);
    m_requesterName->setCaption(text(QStringLiteral("NOME")));
    m_footer->setCaption(m_session.RightsNotice);
}

// Adds the column header and one detail band per dataset row. Only the variant with documents
// calls this, so m_documentCode exists only there.
void ReceiptLayout::buildDocumentBands() {
    const double width = paper().printableRect().width();
    ReportBand *header = addBand(BandKind::ColumnHeader, ColumnHeaderHeight);
    header->setFrameLines(false, true);
    caption(*header, 2.9, 0.0, QStringLiteral("Documentos em anexo:"));
    horizontalLine(*header, 0, 3.2, width);
    caption(*header, 1.6, 5.8, QStringLiteral("Cód"));
    // Its width of 146.1 fills the space between the rules drawn at 8.2 and 158.8 below, with the
    // caption centred there.
    slot(*header, 11.1, 5.8, 157.2 - 11.1, Qt::AlignHCenter, 8, true)->setCaption(QStringLiteral("Documento"));
    caption(*header, 161.4, 5.8, QStringLiteral("Quantidade de Páginas"));
    verticalLine(*header, 8.2, 4.8, 6.3);
    verticalLine(*header, 158.8, 4.8, 6.3);

    ReportBand *detail = addBand(BandKind::Detail, DetailHeight);
    m_documentCode = slot(*detail, 1.6, 0, 7.4 - 1.6, Qt::AlignHCenter, 6, false, DetailHeight);
    dataText(*detail, QStringLiteral("NOMEDOCUMENTO"), 10.1, 0, 148.4, 6, Qt::AlignLeft, DetailHeight);
    dataText(*detail, QStringLiteral("PAGINA"), 175.0, 0, 20.0, 6, Qt::AlignRight, DetailHeight);
    // Runs once per printed row and adds to the run's counters, which the summary's handler reads
    // for the totals.
    detail->onBeforePrint = [this](ReportRun &run) {
        ++run.counter(Documents);
        // A null or non-numeric PAGINA converts to 0 and adds nothing.
        run.counter(Pages) += dataSet()->value(QStringLiteral("PAGINA")).toLongLong();
        const QString code = text(QStringLiteral("IDDOCUMENTO"));
        // rightJustified pads without cutting: "7" prints as "007", while "1234" stays as it is.
        m_documentCode->setCaption(code.isEmpty() ? code : code.rightJustified(3, QLatin1Char('0')));
    };
}

void ReceiptLayout::buildSummary(ReportBand &band) {
    band.setFrameLines(true, false);
    // Without documents, m_totals stays null and the summary has no handler of its own.
    if (m_withDocuments) {
        m_totals = slot(band, 94.7, 1.6, 100.0, Qt::AlignRight, 8, true);
        band.onBeforePrint = [this](ReportRun &run) {
            m_totals->setCaption(QStringLiteral("Total de Documentos: %1    Total de páginas: %2")
                                     .arg(run.counter(Documents))
                                     .arg(run.counter(Pages)));
        };
    }
    // Its width of 63.5 matches the signature lines.
    m_city = slot(band, 64.8, 15.3, 128.3 - 64.8, Qt::AlignHCenter);
    constexpr double lineLength = 63.5;
    for (const double left : {16.1, 116.2})
        horizontalLine(band, left, 28.6, lineLength);
    slot(band, 16.1, 31.2, lineLength, Qt::AlignHCenter, 8, true)->setCaption(QStringLiteral("Responsável pelo recebimento"));
    slot(band, 116.2, 31.2, lineLength, Qt::AlignHCenter, 8, true)->setCaption(QStringLiteral("Solicitante"));
    m_operatorName = slot(band, 16.1, 37.3, lineLength, Qt::AlignHCenter, 8, true);
    m_requesterName = slot(band, 116.2, 37.3, lineLength, Qt::AlignHCenter, 8, true);
    // Long names wrap under their line instead of running off the sheet.
    for (ReportLabel *name : {m_city, m_operatorName, m_requesterName})
        name->setAutoSize(false);
    // The gap between the two signature lines, under the city's line, was
    // free: the status page's QR code and the verification code go there.
    constexpr double gapLeft = 16.1 + lineLength, gapWidth = 116.2 - gapLeft;
    constexpr double qrSize = 18.0;
    // That gives a left edge of 79.6 + (36.6 − 18) / 2 = 88.9. The code from 20 to 38 sits above
    // the caption at 38.4, and the code line ends at 44.6, inside the 45.0 band.
    m_qr = band.add<ReportQrCode>(gapLeft + (gapWidth - qrSize) / 2, 20.0, qrSize, qrSize);
    m_codeCaption = slot(band, gapLeft, 38.4, gapWidth, Qt::AlignHCenter, 6, false, 2.8);
    m_code = slot(band, gapLeft, 41.0, gapWidth, Qt::AlignHCenter, 8, true, 3.6);
}

void ReceiptLayout::setVerification(const QString &code, const QString &link) {
    // An empty code blanks all three items, even when a link is given; a code with an empty link
    // shows the code but gives the QR code empty text.
    m_qr->setText(code.isEmpty() ? QString() : link);
    m_codeCaption->setCaption(code.isEmpty() ? QString() : QStringLiteral("Código de verificação"));
    m_code->setCaption(code);
}

}  // namespace kalvero
