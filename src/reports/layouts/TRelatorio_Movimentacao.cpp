/*
 * Builds the A4 movement history of one protocol. The page header shows the protocol's fields
 * (number, year, status, entry date, requester, subject, description), read from the same dataset
 * as the movements. Below it come a column header, one detail block per movement row (code,
 * sector, date, time, responsible, situation and remarks with an optional receipt line), a summary
 * with the count and a page footer. Print hooks fill the computed parts: fillPageHeader on each
 * page header, the detail hook for each row, which also increments the "movimentacoes" counter,
 * and the summary, which prints that counter. Output files are named by protocol.
 */
#include "TRelatorio_Movimentacao.h"

#include "LayoutParts.h"
#include "ProtocolStatusText.h"

#include "reports/ReportDataset.h"
#include "data/schema/DispatchSchema.h"
#include "data/session/SessionState.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/ReportShape.h"

#include <QTime>

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 60.1;
constexpr double ColumnHeaderHeight = 11.4;
constexpr double DetailHeight = 9.8;
constexpr double SummaryHeight = 10.8;
constexpr double FooterHeight = 4.5;
constexpr double RightEdge = 188.4;  // of the date, the page number and the last column
constexpr double SmallLine = 2.7;    // of a 6 pt line

// Run counter incremented by each detail hook and read by the summary.
const QString Movements = QStringLiteral("movimentacoes");

}  // namespace

QString TRelatorio_Movimentacao::situationText(const QString &situation) {
    // Only the exact string "0" gives ENTREGUE; an empty SITUACAO, "1" or any other value gives
    // CANCELADO.
    return situation == QLatin1String("0") ? QStringLiteral("ENTREGUE") : QStringLiteral("CANCELADO");
}

TRelatorio_Movimentacao::TRelatorio_Movimentacao(RecordSet &dataSet, const SessionState &session)
    : m_session(session) {
    setPaper(ReportPaper::a4());
    setDataSet(&dataSet);
    setTitle(QStringLiteral("Relação de Movimentação"));
    setFileNaming(QStringLiteral("Movimentação"), FileNaming::ByProtocol);
    buildPageHeader(*addBand(BandKind::PageHeader, PageHeaderHeight));
    buildColumnHeader(*addBand(BandKind::ColumnHeader, ColumnHeaderHeight));
    buildDetail(*addBand(BandKind::Detail, DetailHeight));

    ReportBand *summary = addBand(BandKind::Summary, SummaryHeight);
    summary->setFrameLines(true, false);
    m_total = slot(*summary, 88.3, 1.6, 100.0, Qt::AlignRight, 8, true);
    summary->onBeforePrint = [this](ReportRun &run) {
        m_total->setCaption(QStringLiteral("Total de movimentações: ") + QString::number(run.counter(Movements)));
    };

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

TRelatorio_Movimentacao::~TRelatorio_Movimentacao() = default;

QString TRelatorio_Movimentacao::text(const QString &field) const {
    // Field of the current dataset row as a string, used by the print hooks after the dataset has
    // moved to the row being printed.
    return fieldString(dataSet(), field);
}

void TRelatorio_Movimentacao::buildPageHeader(ReportBand &band) {
    // The horizontal lines and the open-ended value boxes span the paper's full printable width.
    const double width = paper().printableRect().width();
    band.setFrameLines(false, true);
    m_heading = std::make_unique<StandardHeading>(band, RightEdge);
    for (const double top : {20.4, 25.4})
        band.add<ReportShape>(ReportShape::Kind::HorizontalLine, 0.0, top, width, 2.6);
    caption(band, 1.3, 22.5, QStringLiteral("Dados do Protocolo"));

    caption(band, 1.3, 29.6, QStringLiteral("Número:"));
    dataText(band, QStringLiteral("IDPROTOCOLO"), 14.8, 29.6, 10.6);
    caption(band, 25.7, 29.6, QStringLiteral("Ano:"));
    dataText(band, QStringLiteral("ANO"), 33.3, 29.6, 7.0);
    caption(band, 40.7, 29.6, QStringLiteral("Status:"));
    m_status = slot(band, 51.9, 29.6, 17.0, Qt::AlignLeft);
    caption(band, 69.3, 29.6, QStringLiteral("Data de Entrada:"));
    dataText(band, QStringLiteral("DATADEENTRADA"), 93.7, 29.6, 20.0);
    caption(band, 1.3, 35.2, QStringLiteral("Solicitante:"));
    // Requester and subject boxes run from their left edge to the printable right edge, so long
    // values get all the room left on the line.
    dataText(band, QStringLiteral("SOLICITANTE"), 18.3, 35.2, width - 18.3);
    caption(band, 1.3, 40.7, QStringLiteral("Assunto:"));
    dataText(band, QStringLiteral("ASSUNTO"), 16.4, 40.7, width - 16.4);
    caption(band, 1.3, 46.3, QStringLiteral("Descrição:"));
    // The description memo takes the header's remaining height: 60.1 - 51.9 = 8.2.
    m_description = band.add<ReportMemo>(1.3, 51.9, 190.2, PageHeaderHeight - 51.9);
    m_description->setFont(ReportFonts::arial(8));

    // Refilled on every page header, so status and description follow the current row.
    band.onBeforePrint = [this](ReportRun &) { fillPageHeader(); };
}

void TRelatorio_Movimentacao::fillPageHeader() {
    // The title comes from the session's MovementReportTitle, not from a constant of this class.
    m_heading->fill(m_session, m_session.MovementReportTitle);
    m_status->setCaption(protocolStatusText(text(QStringLiteral("STATUS"))));
    m_description->setLines({text(QStringLiteral("DESCRICAO"))});
    // The footer label is written from the page header hook; m_footer is created in the
    // constructor before any page prints.
    m_footer->setCaption(m_session.RightsNotice);
}

void TRelatorio_Movimentacao::buildColumnHeader(ReportBand &band) {
    const double width = paper().printableRect().width();
    band.setFrameLines(false, true);
    caption(band, 1.3, 0.5, QStringLiteral("Histórico de Movimentação"));
    horizontalLine(band, 0, 3.2, width);
    caption(band, 1.3, 5.8, QStringLiteral("Cód"));
    // Each entry centres a bold caption between two edges, like the detail boxes below it.
    const struct {
        double from, to;
        const char *text;
    } centred[] = {{11.4, 82.3, "Setor"},        {85.2, 96.8, "Data"},       {98.7, 110.6, "Hora"},
                   {113.5, 168.5, "Responsável"}, {172.8, 188.4, "Situação"}};
    for (const auto &c : centred)
        slot(band, c.from, 5.8, c.to - c.from, Qt::AlignHCenter, 8, true)->setCaption(QString::fromUtf8(c.text));
    // Each separator starts at 4.8 and is 6.3 tall, ending at 11.1, just inside the 11.4-high
    // column header.
    for (const double left : {8.2, 83.1, 96.8, 110.3, 170.1})
        verticalLine(band, left, 4.8, 6.3);
}

void TRelatorio_Movimentacao::buildDetail(ReportBand &band) {
    // Code, time and situation are empty slots here whose captions are set per row by the hook
    // below.
    m_code = slot(band, 1.9, 1.6, 5.8, Qt::AlignLeft, 6, false, SmallLine);
    dataText(band, QStringLiteral("NOME"), 9.5, 1.6, 72.8, 6, Qt::AlignLeft, SmallLine);
    dataText(band, QStringLiteral("DATA"), 84.7, 1.6, 96.9 - 84.7, 6, Qt::AlignHCenter, SmallLine);
    m_time = slot(band, 98.4, 1.6, 110.8 - 98.4, Qt::AlignHCenter, 6, false, SmallLine);
    dataText(band, QStringLiteral("NOME_1"), 112.2, 1.6, 57.9, 6, Qt::AlignLeft, SmallLine);
    m_situation = slot(band, 172.8, 1.6, 188.4 - 172.8, Qt::AlignHCenter, 6, false, SmallLine);
    slot(band, 1.9, 5.3, 16.5 - 1.9, Qt::AlignHCenter, 6, true, SmallLine)->setCaption(QStringLiteral("Observações:"));
    // The remarks memo fills the rest of the detail block: 9.8 - 5.3 = 4.5.
    m_remarks = band.add<ReportMemo>(17.2, 5.3, 171.2, DetailHeight - 5.3);
    m_remarks->setFont(ReportFonts::arial(6));

    band.onBeforePrint = [this](ReportRun &run) {
        ++run.counter(Movements);
        const QString code = text(QStringLiteral("IDMOVIMENTACAO"));
        // Codes are zero-padded to three digits: "7" becomes "007", while "1234" stays whole; an
        // empty code stays empty rather than becoming "000".
        m_code->setCaption(code.isEmpty() ? code : code.rightJustified(3, QLatin1Char('0')));
        // HORA is shown as hours and minutes only; a value that is not a valid time prints as an
        // empty caption.
        m_time->setCaption(dataSet()->value(QStringLiteral("HORA")).toTime().toString(QStringLiteral("HH:mm")));
        m_situation->setCaption(situationText(text(QStringLiteral("SITUACAO"))));
        // setLines replaces the previous row's remarks before the optional receipt line is
        // appended.
        m_remarks->setLines({text(QStringLiteral("OBSERVACAO"))});
        const QString receipt = ReceiptSituation::text(text(QStringLiteral("SITUACAO_RECEBIMENTO")),
                                                       dataSet()->value(QStringLiteral("DATA_RECEBIMENTO")).toDate(),
                                                       text(QStringLiteral("RECEBIDO_POR")),
                                                       text(QStringLiteral("OBSERVACAO_RECEBIMENTO")));
        // The receipt line is added only when ReceiptSituation::text returns text, so the memo
        // holds either the remarks alone or the remarks plus one receipt line.
        if (!receipt.isEmpty())
            m_remarks->addLine(QStringLiteral("Recebimento: ") + receipt);
    };
}

}  // namespace kalvero
