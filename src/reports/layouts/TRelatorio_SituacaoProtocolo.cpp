/*
 * Builds the A4 status slip of one protocol. The page header is filled once, at construction, from
 * a copy of StatusSlipData, so the dataset supplies only the path lines. Each detail hook
 * increments the "movimentacoes" counter and formats time and situation. The summary turns a zero
 * count into a message that the protocol is at the reception. The page header hook only refreshes
 * the standard heading and the footer's rights notice.
 */
#include "TRelatorio_SituacaoProtocolo.h"

#include "LayoutParts.h"
#include "TRelatorio_Movimentacao.h"

#include "reports/ReportDataset.h"
#include "data/session/SessionState.h"
#include "reports/ReportLabel.h"
#include "reports/ReportRun.h"
#include "reports/ReportShape.h"

#include <QTime>

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 72.0;
constexpr double ColumnHeaderHeight = 10.0;
constexpr double DetailHeight = 4.6;
constexpr double SummaryHeight = 8.0;
constexpr double FooterHeight = 4.5;
constexpr double RightEdge = 188.4;

const QString Movements = QStringLiteral("movimentacoes");

}  // namespace

TRelatorio_SituacaoProtocolo::TRelatorio_SituacaoProtocolo(RecordSet &path, const StatusSlipData &protocol,
                                                           const SessionState &session)
    : m_protocol(protocol), m_session(session) {
    setPaper(ReportPaper::a4());
    setDataSet(&path);
    setTitle(QStringLiteral("Situação do Protocolo"));
    setFileNaming(QStringLiteral("Situação do Protocolo"), FileNaming::ByProtocol);
    buildPageHeader(*addBand(BandKind::PageHeader, PageHeaderHeight));
    buildColumnHeader(*addBand(BandKind::ColumnHeader, ColumnHeaderHeight));
    buildDetail(*addBand(BandKind::Detail, DetailHeight));

    ReportBand *summary = addBand(BandKind::Summary, SummaryHeight);
    summary->setFrameLines(true, false);
    m_total = slot(*summary, 88.3, 1.6, 100.0, Qt::AlignRight, 8, true);
    summary->onBeforePrint = [this](ReportRun &run) {
        const int count = run.counter(Movements);
        // No printed path line means a count of 0, which replaces the total with the reception
        // message.
        m_total->setCaption(count == 0 ? QStringLiteral("Nenhuma movimentação: o protocolo está na recepção.")
                                       : QStringLiteral("Total de movimentações: ") + QString::number(count));
    };

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

TRelatorio_SituacaoProtocolo::~TRelatorio_SituacaoProtocolo() = default;

void TRelatorio_SituacaoProtocolo::buildPageHeader(ReportBand &band) {
    const double width = paper().printableRect().width();
    band.setFrameLines(false, true);
    m_heading = std::make_unique<StandardHeading>(band, RightEdge);
    for (const double top : {20.4, 25.4})
        band.add<ReportShape>(ReportShape::Kind::HorizontalLine, 0.0, top, width, 2.6);
    caption(band, 1.3, 22.5, QStringLiteral("Dados do Protocolo"));

    // The captions are fixed now from the copy; nothing in the header's print hook changes them
    // later.
    const StatusSlipData &p = m_protocol;
    // The lambda captures band by reference and is only called within this function.
    auto line = [&](double left, double top, const QString &label, const QString &value, double valueLeft,
                    double valueWidth) {
        caption(band, left, top, label);
        slot(band, valueLeft, top, valueWidth, Qt::AlignLeft)->setCaption(value);
    };
    // Number and year are joined with a slash into a single value.
    line(1.3, 29.6, QStringLiteral("Número:"), p.number + QLatin1Char('/') + p.year, 14.8, 22.0);
    line(40.7, 29.6, QStringLiteral("Status:"), p.status, 51.9, 20.0);
    line(75.0, 29.6, QStringLiteral("Data de Entrada:"), p.entry, 99.4, 20.0);
    // Optional fields get neither label nor value when empty, so an absent deadline or document
    // leaves a gap on its line.
    if (!p.due.isEmpty())
        line(122.0, 29.6, QStringLiteral("Previsão de resposta:"), p.due, 153.5, width - 153.5);
    line(1.3, 35.2, QStringLiteral("Unidade:"), p.unit, 16.4, width - 16.4);
    line(1.3, 40.7, QStringLiteral("Solicitante:"), p.requester, 18.3, 120.0);
    if (!p.document.isEmpty())
        line(138.0, 40.7, QStringLiteral("CPF/CNPJ:"), p.document, 156.5, width - 156.5);
    line(1.3, 46.3, QStringLiteral("Assunto:"), p.subject, 16.4, width - 16.4);
    horizontalLine(band, 0, 52.5, width);
    caption(band, 1.3, 55.0, QStringLiteral("Onde está agora:"), 10);
    // The current place stands out in bold 10 pt on a 4.4-high line, the same size as its label.
    slot(band, 33.0, 55.0, width - 33.0, Qt::AlignLeft, 10, true, 4.4)->setCaption(p.whereNow);
    line(1.3, 62.5, QStringLiteral("Dias desde a entrada:"), p.daysSinceEntry, 33.0, 20.0);
    line(60.0, 62.5, QStringLiteral("Dias desde a última movimentação:"), p.daysSinceMovement, 112.0, 20.0);

    band.onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, Title);
        m_footer->setCaption(m_session.RightsNotice);
    };
}

void TRelatorio_SituacaoProtocolo::buildColumnHeader(ReportBand &band) {
    const double width = paper().printableRect().width();
    band.setFrameLines(false, true);
    caption(band, 1.3, 0.5, QStringLiteral("Caminho do Protocolo"));
    horizontalLine(band, 0, 3.2, width);
    const struct {
        double from, to;
        const char *text;
    } centred[] = {{1.3, 18.0, "Data"},          {18.0, 30.0, "Hora"},        {30.0, 100.0, "Setor"},
                   {100.0, 165.0, "Responsável"}, {165.0, 188.4, "Situação"}};
    for (const auto &c : centred)
        slot(band, c.from, 5.2, c.to - c.from, Qt::AlignHCenter, 8, true)->setCaption(QString::fromUtf8(c.text));
}

void TRelatorio_SituacaoProtocolo::buildDetail(ReportBand &band) {
    dataText(band, QStringLiteral("DATA"), 1.3, 0.6, 16.7, 8, Qt::AlignHCenter);
    m_time = slot(band, 18.0, 0.6, 12.0, Qt::AlignHCenter);
    dataText(band, QStringLiteral("SETOR"), 31.0, 0.6, 68.0);
    dataText(band, QStringLiteral("RESPONSAVEL"), 101.0, 0.6, 63.0);
    m_situation = slot(band, 165.0, 0.6, 23.4, Qt::AlignHCenter);
    band.onBeforePrint = [this](ReportRun &run) {
        ++run.counter(Movements);
        const ReportDataset &path = *dataSet();
        m_time->setCaption(path.value(QStringLiteral("HORA")).toTime().toString(QStringLiteral("HH:mm")));
        // Reuses the movement report's mapping, so both reports print the same word for each
        // SITUACAO.
        m_situation->setCaption(TRelatorio_Movimentacao::situationText(fieldString(&path, QStringLiteral("SITUACAO"))));
    };
}

}  // namespace kalvero
