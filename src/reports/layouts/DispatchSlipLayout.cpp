/*
 * Builds the dispatch slip. The folders become rows of an in-memory dataset, numbered in dispatch
 * order, and three builders set up the page header, the detail and the summary before the footer
 * is added. The header places a Code 128 of the dispatch at the right and the slip's facts at its
 * left, then stretches down to the column titles under the remarks. Its event refills the heading
 * and the footer on every page. The detail's event copies the current record into one memo per
 * column, while the summary is fixed when built.
 */
#include "DispatchSlipLayout.h"

#include "LayoutParts.h"

#include "data/DateText.h"
#include "data/DispatchBarcodeText.h"
#include "data/session/SessionState.h"
#include "reports/LumQRBarCode.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/TableReportDataset.h"
#include "reports/TextMetrics.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double RightEdge = 188.4;  // of the date and the page number
constexpr double FooterHeight = 4.5;
constexpr double Hairline = 0.01;  // the row memos take the height of their lines
constexpr double CodeTop = 22.6;   // the number and its bars, under the heading's rule
constexpr double InfoLine = 4.2;   // of a 9 pt line

struct Column {
    const char *field;
    const char *title;
    double left;
    double width;
    Qt::Alignment align;
};
// Across the 190 mm of the printable area.
constexpr Column Columns[] = {
    {"ORDEM", "Nº", 0.0, 9.0, Qt::AlignRight},
    {"PROTOCOLO", "Protocolo", 11.0, 21.0, Qt::AlignLeft},
    {"SOLICITANTE", "Solicitante", 33.5, 76.0, Qt::AlignLeft},
    {"ASSUNTO", "Assunto", 111.0, 79.0, Qt::AlignLeft},
};

QList<QVariantList> rowsOf(const DispatchSummary &dispatch) {
    QList<QVariantList> rows;
    int order = 0;
    // Numbers start at 1 and follow the order of dispatch.items.
    for (const Delivery &d : dispatch.items)
        rows << QVariantList{QString::number(++order), d.key(), d.requester, d.subject};
    return rows;
}

// "Caption: value" on one line, the caption bold.
void captioned(ReportBand &band, double left, double top, double width, const QString &captionText,
               const QString &value) {
    static const TextMetrics metrics;
    const QFont bold = ReportFonts::arial(9, true);
    // The value starts 1.5 mm past the caption's measured bold width. Example: a 12 mm caption at
    // left 1.3 puts the value at 1.3 + 12.2 + 1.5 = 15.0 mm, and its width is 13.7 mm less than
    // the given one.
    const double captionWidth = metrics.widthMm(bold, captionText) + 0.2;
    slot(band, left, top, captionWidth, Qt::AlignLeft, 9, true, InfoLine)->setCaption(captionText);
    ReportLabel *v =
        slot(band, left + captionWidth + 1.5, top, width - captionWidth - 1.5, Qt::AlignLeft, 9, false, InfoLine);
    v->setCaption(value);
}

}  // namespace

QString DispatchSlipLayout::totalText(int folders) {
    // Only exactly 1 takes the singular; 0 reads "Total: 0 protocolos".
    return QStringLiteral("Total: %1 %2")
        .arg(folders)
        .arg(folders == 1 ? QStringLiteral("protocolo") : QStringLiteral("protocolos"));
}

QString DispatchSlipLayout::titleText(int number, const QString &year) {
    return QStringLiteral("GUIA DE REMESSA Nº %1/%2").arg(number).arg(year);
}

DispatchSlipLayout::DispatchSlipLayout(const DispatchSummary &dispatch, const SessionState &session)
    : m_session(session) {
    QStringList fields;
    for (const Column &c : Columns)
        fields << QLatin1String(c.field);
    m_rows = std::make_unique<TableReportDataset>(QStringLiteral("remessa"), fields, rowsOf(dispatch));
    setPaper(ReportPaper::a4());
    setDataSet(m_rows.get());
    setTitle(QStringLiteral("Guia de Remessa"));
    // The file name carries the dispatch's number and year, for example "Guia de Remessa 3-2014".
    setFileNaming(QStringLiteral("Guia de Remessa %1-%2").arg(dispatch.number).arg(dispatch.year), FileNaming::ByDate);

    // The 60 mm is only a start: buildPageHeader sets the band's height once its parts are placed.
    buildPageHeader(*addBand(BandKind::PageHeader, 60.0), dispatch);
    buildDetail(*addBand(BandKind::Detail, 1.0));
    buildSummary(*addBand(BandKind::Summary, 46.0), int(dispatch.items.size()));

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

DispatchSlipLayout::~DispatchSlipLayout() = default;

void DispatchSlipLayout::buildPageHeader(ReportBand &band, const DispatchSummary &dispatch) {
    const double width = paper().printableRect().width();
    m_heading = std::make_unique<StandardHeading>(band, RightEdge);
    horizontalLine(band, 0, 21.5, width);

    // The bars at the right, the slip's text under them for a reader that
    // fails; the number and where it goes at the left, clear of them.
    auto *bars = band.add<TLumQRBarCode>(0, 0);
    bars->setTipo(btCode128B);
    bars->setLegenda(false);
    bars->setTexto(DispatchBarcodeText::make(dispatch.number, dispatch.year));
    bars->setModuleWidthMm(ModuleMm);
    // The printed width is known only after the text and the module size are set. So the symbol is
    // added at the origin and placed afterwards, flush with the right edge: barsLeft = 190 −
    // barsWidth.
    const double barsWidth = bars->printedWidthMm();
    const double barsLeft = width - barsWidth;
    bars->setFrame(barsLeft, CodeTop, barsWidth, BarsHeight);
    // The barcode's text is printed 0.4 mm under the bars, centred on their width.
    slot(band, barsLeft, CodeTop + BarsHeight + 0.4, barsWidth, Qt::AlignHCenter, 7)->setCaption(bars->Texto());

    // The text on the left stops 3 mm short of the bars.
    const double textWidth = barsLeft - 3.0;
    ReportLabel *title = slot(band, 1.3, CodeTop, textWidth - 1.3, Qt::AlignLeft, 13, true, 5.6);
    title->setCaption(titleText(dispatch.number, dispatch.year));
    QString destination = dispatch.sectorName;
    // The person is added only when there is one; otherwise the destination is the sector alone.
    if (!dispatch.personName.isEmpty())
        destination += QStringLiteral(" - ") + dispatch.personName;
    captioned(band, 1.3, CodeTop + 7.0, textWidth - 1.3, QStringLiteral("Destino:"), destination);
    // Date, time and operator share the second line, 4.8 mm under the first: 22.6 + 7.0 + 4.2 +
    // 0.6 = 34.4 mm.
    captioned(band, 1.3, CodeTop + 7.0 + InfoLine + 0.6, 45.0, QStringLiteral("Data:"),
              DateText::fromDate(dispatch.date));
    captioned(band, 46.0, CodeTop + 7.0 + InfoLine + 0.6, 25.0, QStringLiteral("Hora:"),
              dispatch.time.toString(QStringLiteral("HH:mm")));
    // Without an operator name, the operator's code is printed.
    captioned(band, 72.0, CodeTop + 7.0 + InfoLine + 0.6, textWidth - 72.0, QStringLiteral("Operador:"),
              dispatch.operatorName.isEmpty() ? dispatch.operatorCode : dispatch.operatorName);

    // Remarks (up to 500 characters) take the lines they need, on the full width.
    const double remarksTop = CodeTop + 7.0 + 2 * (InfoLine + 0.6) + 0.6;
    // The remarks start one line further down: 22.6 + 7.0 + 2 × 4.8 + 0.6 = 39.8 mm.
    caption(band, 1.3, remarksTop, QStringLiteral("Observações:"), 8);
    // The hairline height lets the memo grow to as many lines as the remarks need.
    auto *remarks = band.add<ReportMemo>(22.0, remarksTop, width - 22.0, Hairline);
    remarks->setFont(ReportFonts::arial(8));
    remarks->setLines({dispatch.remarks});

    // The column titles close the header on every page; the band grows with
    // the remarks, so they go under them as a block of their own.
    const double titlesTop = remarksTop + LineHeight + 1.6;
    // The rule sits 0.8 mm above the titles, which sit LineHeight + 1.6 mm under the remarks' top.
    horizontalLine(band, 0, titlesTop - 0.8, width);
    for (const Column &c : Columns)
        slot(band, c.left, titlesTop, c.width, c.align, 8, true)->setCaption(QString::fromUtf8(c.title));
    // The header ends 0.6 mm under the titles' line, replacing the 60 mm it was added with.
    band.setHeight(titlesTop + LineHeight + 0.6);

    // The footer's caption is filled here because every page opens with its header before its
    // footer closes it.
    band.onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, QStringLiteral("GUIA DE REMESSA"));
        m_footer->setCaption(m_session.RightsNotice);
    };
}

void DispatchSlipLayout::buildDetail(ReportBand &band) {
    const double width = paper().printableRect().width();
    horizontalLine(band, 0, 0.1, width);
    for (const Column &c : Columns) {
        auto *memo = band.add<ReportMemo>(c.left, 0.7, c.width, Hairline);
        memo->setFont(ReportFonts::arial(8));
        // Cells take their column's alignment, so the order number sits right-aligned under "Nº".
        memo->setAlignment(c.align);
        m_cells.push_back({memo, QLatin1String(c.field)});
    }
    // Each value goes in as a single line and is not split on "\n" as in ColumnListLayout.
    band.onBeforePrint = [this](ReportRun &) {
        for (auto &[memo, field] : m_cells)
            memo->setLines({fieldString(dataSet(), field)});
    };
}

void DispatchSlipLayout::buildSummary(ReportBand &band, int folders) {
    const double width = paper().printableRect().width();
    band.setFrameLines(true, false);
    // The count comes from the items at construction, not from the dataset during the run.
    slot(band, 1.3, 1.6, width - 2.6, Qt::AlignRight, 9, true, InfoLine)->setCaption(totalText(folders));

    // Two signatures side by side, each with its date line under it.
    const double half = (width - 20.0) / 2;
    // half = (190 − 20) / 2 = 85 mm. The lines are 80 mm long, from 5 to 85 mm and from 100 to 180
    // mm.
    for (const auto &[left, who] : {std::pair{5.0, "Remetido por"}, std::pair{15.0 + half, "Recebido por"}}) {
        horizontalLine(band, left, 24.0, half - 5.0);
        slot(band, left, 25.0, half - 5.0, Qt::AlignHCenter, 8, true)->setCaption(QString::fromUtf8(who));
        slot(band, left, 35.0, half - 5.0, Qt::AlignHCenter, 8)
            ->setCaption(QStringLiteral("Data: ____/____/________   Hora: ____:____"));
    }
}

}  // namespace kalvero
