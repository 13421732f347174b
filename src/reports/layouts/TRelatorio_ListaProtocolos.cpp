/*
 * Builds the letter-size protocol list over cdsRelProtocolo, with a page header, centred column
 * captions split by vertical lines, one detail line per row, a summary and a page footer. The page
 * header's print hook refills the standard heading and the footer's rights notice from the
 * session. Each detail hook translates STATUS to text and increments the run counter named by
 * Listed. The summary reads that same counter, so its total is the number of detail lines printed,
 * not a separate query.
 */
#include "TRelatorio_ListaProtocolos.h"

#include "LayoutParts.h"
#include "ProtocolStatusText.h"

#include "reports/ReportDataset.h"
#include "data/session/SessionState.h"
#include "reports/ReportLabel.h"
#include "reports/ReportRun.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 22.0;
constexpr double DateTop = 4.8;
constexpr double ColumnHeaderHeight = 6.6;
constexpr double DetailHeight = 4.0;
constexpr double SummaryHeight = 8.5;
constexpr double FooterHeight = 4.5;
constexpr double CaptionTop = 1.6;
constexpr double LineTop = 0.5;
constexpr double LineHeight6 = 3.0;  // of a 6 pt line
// Name of the run counter shared by the detail hook, which increments it, and the summary hook,
// which prints it.
const QString Listed = QStringLiteral("protocolos");

// A caption centred between two edges of the band.
void centred(ReportBand &band, double from, double to, const QString &text) {
    // Bold 8 pt label at CaptionTop whose width is the span between the edges; e.g. "Ano" from
    // 10.8 to 16.9 gets a 6.1-wide box and is centred in it.
    slot(band, from, CaptionTop, to - from, Qt::AlignHCenter, 8, true)->setCaption(text);
}

}  // namespace

const QString TRelatorio_ListaProtocolos::Title = QStringLiteral("RELAÇÃO DE PROTOCOLOS");

TRelatorio_ListaProtocolos::TRelatorio_ListaProtocolos(RecordSet &cdsRelProtocolo, const SessionState &session)
    : m_session(session) {
    setPaper(ReportPaper::letter());
    setDataSet(&cdsRelProtocolo);
    setTitle(QStringLiteral("Relação de Protocolos"));

    ReportBand *header = addBand(BandKind::PageHeader, PageHeaderHeight);
    m_heading = std::make_unique<StandardHeading>(*header, StandardHeading::LetterRightEdge, DateTop);
    // The hook captures this and uses m_footer, which is only assigned further down the
    // constructor; that is fine because no band prints before construction ends.
    header->onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, Title);
        m_footer->setCaption(m_session.RightsNotice);
    };
    buildColumnHeader(*addBand(BandKind::ColumnHeader, ColumnHeaderHeight));
    buildDetail(*addBand(BandKind::Detail, DetailHeight));

    ReportBand *summary = addBand(BandKind::Summary, SummaryHeight);
    summary->setFrameLines(true, false);
    constexpr double totalWidth = 100.0;
    // The box ends at 195.0, the right edge of the Assunto column, so the 100-wide total starts at
    // 95.0 and lines up with the last column.
    m_total = slot(*summary, 195.0 - totalWidth, CaptionTop, totalWidth, Qt::AlignRight, 8, true);
    summary->onBeforePrint = [this](ReportRun &run) {
        // By summary time every detail hook has run; e.g. 37 printed rows give "Total de
        // Protocolos: 37".
        m_total->setCaption(QStringLiteral("Total de Protocolos: %1").arg(run.counter(Listed)));
    };

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, LineTop, 193.9, Qt::AlignHCenter, 6, true, LineHeight6);
}

void TRelatorio_ListaProtocolos::buildColumnHeader(ReportBand &band) {
    band.setFrameLines(true, true);
    centred(band, 0.8, 8.2, QStringLiteral("Nº"));
    centred(band, 10.8, 16.9, QStringLiteral("Ano"));
    centred(band, 19.6, 33.9, QStringLiteral("Status"));
    centred(band, 40.0, 46.3, QStringLiteral("Data"));
    centred(band, 53.2, 109.8, QStringLiteral("Solicitante"));
    centred(band, 113.0, 195.0, QStringLiteral("Assunto"));
    // Separators at the boundaries between the captions, each as tall as the whole column header.
    for (const double left : {8.2, 17.7, 33.9, 51.3, 109.8})
        verticalLine(band, left, 0, ColumnHeaderHeight);
}

void TRelatorio_ListaProtocolos::buildDetail(ReportBand &band) {
    // The detail boxes reuse the header's column edges, e.g. ANO spans 10.8 to 16.9 like its
    // caption.
    dataText(band, QStringLiteral("IDPROTOCOLO"), 1.3, LineTop, 6.9, 6, Qt::AlignLeft, LineHeight6);
    dataText(band, QStringLiteral("ANO"), 10.8, LineTop, 16.9 - 10.8, 6, Qt::AlignHCenter, LineHeight6);
    m_status = slot(band, 19.3, LineTop, 15.1, Qt::AlignLeft, 6, false, LineHeight6);
    dataText(band, QStringLiteral("DATADEENTRADA"), 36.0, LineTop, 51.3 - 36.0, 6, Qt::AlignHCenter, LineHeight6);
    // Long names and subjects are cut at their column's edge.
    dataText(band, QStringLiteral("NOME"), 53.2, LineTop, 56.4, 6, Qt::AlignLeft, LineHeight6);
    dataText(band, QStringLiteral("DESCRICAO"), 111.7, LineTop, 83.3, 6, Qt::AlignLeft, LineHeight6);
    band.onBeforePrint = [this](ReportRun &run) {
        const ReportDataset &list = *dataSet();
        // The STATUS column index is looked up on the first detail row only and cached in
        // m_statusField, which starts at -1, for every later row.
        if (m_statusField < 0)
            m_statusField = list.fieldIndex(QStringLiteral("STATUS"));
        m_status->setCaption(protocolStatusText(list.fieldValue(m_statusField)));
        // Counted here rather than taken from recordCount, so the summary matches what was
        // actually printed.
        ++run.counter(Listed);
    };
}

}  // namespace kalvero
