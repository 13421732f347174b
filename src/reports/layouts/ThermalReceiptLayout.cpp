/*
 * Builds the delivery receipt for a continuous thermal roll, everything stacked in one column of
 * Width, which is 80 - 2 × 4 = 72. The page header's print hook calls fill(), which writes the
 * heading, the protocol's lines, city and date, the signer names and the footer from the session
 * and the current dataset row. With withDocuments, a column header and one detail line per
 * document row are added, and the summary prints the document and page totals gathered in two run
 * counters. setVerification may be called after construction to grow the footer with a code and a
 * QR code, or to shrink it back.
 */
#include "ThermalReceiptLayout.h"

#include "LayoutParts.h"
#include "ProtocolStatusText.h"
#include "ReceiptLayout.h"

#include "data/Clock.h"
#include "data/records/FieldFormat.h"
#include "data/records/RecordSet.h"
#include "data/session/SessionState.h"
#include "reports/ReportDataText.h"
#include "reports/ReportDataset.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportQrCode.h"
#include "reports/ReportRun.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double Width = ThermalReceiptLayout::RollWidth - 2 * ThermalReceiptLayout::RollMargin;
constexpr double Line = 3.4;  // of an 8 pt line
// Run counters filled by the document detail hook and read by the summary; both exist only when
// withDocuments is set.
const QString Documents = QStringLiteral("documentos");
const QString Pages = QStringLiteral("paginas");

// Lines that grow downwards with their text, wrapped at the roll's width.
ReportMemo *memo(ReportBand &band, double left, double top, double width, double points, bool bold,
                 Qt::Alignment alignment = Qt::AlignLeft) {
    // The memo starts one 8 pt line high at Line.
    auto *m = band.add<ReportMemo>(left, top, width, Line);
    m->setFont(ReportFonts::arial(points, bold));
    m->setAlignment(alignment);
    return m;
}

}  // namespace

ThermalReceiptLayout::ThermalReceiptLayout(RecordSet &dataSet, const SessionState &session, bool withDocuments)
    : m_session(session) {
    setPaper(ReportPaper::continuousRoll(RollWidth, RollMargin));
    setDataSet(&dataSet);
    setTitle(QStringLiteral("Comprovante de Entrega"));
    setFileNaming(QStringLiteral("Comprovante"), FileNaming::ByProtocol);

    ReportBand &header = *addBand(BandKind::PageHeader, 24);
    m_heading = memo(header, 0, 0, Width, 7, true, Qt::AlignHCenter);
    // The spaced title uses a fixed 7-high label, below the heading memo at 0 and above the
    // protocol memo at 12.
    auto *title = slot(header, 0, 4, Width, Qt::AlignHCenter, 14, true, 7);
    title->setCaption(QStringLiteral("R E Q U E R I M E N T O"));
    m_protocol = memo(header, 0, 12, Width, 8, false);
    header.onBeforePrint = [this](ReportRun &) { fill(); };

    if (withDocuments) {
        ReportBand &columns = *addBand(BandKind::ColumnHeader, 9);
        columns.setFrameLines(false, true);
        caption(columns, 0, 1, QStringLiteral("Documentos em anexo:"));
        caption(columns, 0, 5, QStringLiteral("Cód"), 7);
        caption(columns, 7, 5, QStringLiteral("Documento"), 7);
        slot(columns, Width - 16, 5, 16, Qt::AlignRight, 7, true)->setCaption(QStringLiteral("Páginas"));

        ReportBand &detail = *addBand(BandKind::Detail, 3.2);
        m_documentCode = slot(detail, 0, 0.2, 6, Qt::AlignLeft, 7, false, 3.0);
        // The name box spans from 7 to Width - 11, i.e. 54 wide, leaving the last 11 for the page
        // count at Width - 10.
        auto *name = detail.add<ReportDataText>(QStringLiteral("NOMEDOCUMENTO"), 7, 0.2, Width - 7 - 11, 3.0);
        name->setFont(ReportFonts::arial(7));
        name->setGrowsDownwards(true);  // a long name wraps rather than being cut
        dataText(detail, QStringLiteral("PAGINA"), Width - 10, 0.2, 10, 7, Qt::AlignRight, 3.0);
        detail.onBeforePrint = [this](ReportRun &run) {
            ++run.counter(Documents);
            // PAGINA is summed as an integer; a value that does not convert adds 0.
            run.counter(Pages) += this->dataSet()->value(QStringLiteral("PAGINA")).toLongLong();
            const QString code = text(QStringLiteral("IDDOCUMENTO"));
            m_documentCode->setCaption(code.isEmpty() ? code : code.rightJustified(3, QLatin1Char('0')));
        };
    }

    ReportBand &summary = *addBand(BandKind::Summary, 58);
    summary.setFrameLines(true, false);
    if (withDocuments) {
        m_totals = slot(summary, 0, 1, Width, Qt::AlignLeft, 8, true, Line);
        // With auto-size off the totals label keeps the full roll width, so the text stays
        // left-aligned from 0.
        m_totals->setAutoSize(false);
        summary.onBeforePrint = [this](ReportRun &run) {
            m_totals->setCaption(QStringLiteral("Total de Documentos: %1    Total de páginas: %2")
                                     .arg(run.counter(Documents))
                                     .arg(run.counter(Pages)));
        };
    }
    // The signature lines one under the other, each with its caption and
    // name under it.
    constexpr double lineLength = 60;
    // Centres the 60-long signature lines: (72 - 60) / 2 = 6.
    constexpr double lineLeft = (Width - lineLength) / 2;
    m_city = memo(summary, 0, 6, Width, 8, false, Qt::AlignHCenter);
    horizontalLine(summary, lineLeft, 20, lineLength);
    slot(summary, 0, 21, Width, Qt::AlignHCenter, 8, true)->setCaption(QStringLiteral("Responsável pelo recebimento"));
    m_operatorName = memo(summary, 0, 25, Width, 8, true, Qt::AlignHCenter);
    horizontalLine(summary, lineLeft, 42, lineLength);
    slot(summary, 0, 43, Width, Qt::AlignHCenter, 8, true)->setCaption(QStringLiteral("Solicitante"));
    m_requesterName = memo(summary, 0, 47, Width, 8, true, Qt::AlignHCenter);

    ReportBand &footer = *addBand(BandKind::PageFooter, 5);
    footer.setFrameLines(true, false);
    m_footer = memo(footer, 0, 1, Width, 6, true, Qt::AlignHCenter);
    m_footerBand = &footer;
}

void ThermalReceiptLayout::setVerification(const QString &code, const QString &link) {
    constexpr double footerHeight = 5, qrSize = 24;
    // An empty code shrinks the footer back to its base height of 5 and blanks the code and QR
    // code if an earlier call created them.
    if (code.isEmpty()) {
        m_footerBand->setHeight(footerHeight);
        if (m_qr)
            m_qr->setText(QString());
        if (m_code)
            m_code->setLines({});
        return;
    }
    // The roll grows at its end: nothing printed above moves.
    if (!m_qr) {
        // Created on the first call with a code only; later calls reuse the same memo and QR item.
        m_code = memo(*m_footerBand, 0, footerHeight + 1, Width, 8, true, Qt::AlignHCenter);
        // The QR code is centred at (72 - 24) / 2 = 24 and starts below the code line at 5 + 1 +
        // 3.4 + 1 = 10.4.
        m_qr = m_footerBand->add<ReportQrCode>((Width - qrSize) / 2, footerHeight + 1 + Line + 1, qrSize, qrSize);
    }
    m_code->setLines({QStringLiteral("Código de verificação: ") + code});
    m_qr->setText(link);
    // With a link the footer becomes 10.4 + 25 = 35.4 high; with an empty link it stops at 10.4,
    // leaving the QR item blank and outside the band's height.
    m_footerBand->setHeight(footerHeight + 1 + Line + 1 + (link.isEmpty() ? 0 : qrSize + 1));
}

QString ThermalReceiptLayout::text(const QString &field) const { return fieldString(dataSet(), field); }

void ThermalReceiptLayout::fill() {
    m_heading->setLines({m_session.StateText, QStringLiteral("SISTEMA DE GERENCIAMENTO ELETRÔNICO DE PROTOCOLOS"),
                         m_session.unitNameForReports()});
    const QString cpf = text(QStringLiteral("CPF"));
    const QString cnpj = text(QStringLiteral("CNPJ")).trimmed();
    // The CNPJ line is used only when CPF is blank and CNPJ is not; if both are blank, the CPF
    // line is still printed.
    const bool company = cpf.trimmed().isEmpty() && !cnpj.isEmpty();
    QStringList lines{
        QStringLiteral("ASSUNTO: ") + text(QStringLiteral("DESCRICAO_1")),
        QStringLiteral("Número: ") + text(QStringLiteral("IDPROTOCOLO")) + QStringLiteral("   Ano: ") +
            text(QStringLiteral("ANO")),
        QStringLiteral("Status: ") + protocolStatusText(text(QStringLiteral("STATUS"))),
        QStringLiteral("Data de Entrada: ") + text(QStringLiteral("DATADEENTRADA")),
        QStringLiteral("Solicitante: ") + text(QStringLiteral("NOME")),
        company ? QStringLiteral("CNPJ: ") + FieldFormat::applyEditMask(QStringLiteral("99\\.999\\.999\\/9999\\-99;0;"), cnpj)
                : QStringLiteral("C.P.F: ") + ReceiptLayout::formattedCpf(cpf),
        QStringLiteral("Telefone: ") + text(QStringLiteral("TEL_CONTATO")),
        QStringLiteral("Descrição:"),
        text(QStringLiteral("DESCRICAO")),
    };
    // Index 4 is the Solicitante line, so the due date lands right after "Data de Entrada"; a null
    // m_due adds nothing.
    if (m_due.isValid())
        lines.insert(4, QStringLiteral("Previsão de resposta: ") + m_due.toString(QStringLiteral("dd/MM/yyyy")));
    m_protocol->setLines(lines);
    // The date is today's date when the header is filled, not the protocol's entry date.
    m_city->setLines({m_session.EntityCity + QStringLiteral(", ") +
                      Clock::today().toString(QStringLiteral("dd/MM/yyyy"))});
    m_operatorName->setLines({m_session.OperatorName});
    m_requesterName->setLines({text(QStringLiteral("NOME"))});
    m_footer->setLines({m_session.RightsNotice});
}

}  // namespace kalvero
