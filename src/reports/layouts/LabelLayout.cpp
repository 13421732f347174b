/*
 * The base of the label layouts. The constructor sets the paper, any sheet grid and the dataset,
 * and it adds a detail band that starts a new page for each record. It places the top line's
 * captions and fields and an EAN-13 barcode. Places are given at the 55 x 25 mm label's size, and
 * mm() multiplies them by the page's scale. Derived layouts register the texts above the bars with
 * barcodeUnder. Before each label prints, the band's handler sets the barcode's text from the
 * record, and placeBarcode fits the bars under those texts.
 */
#include "LabelLayout.h"

#include "data/ProtocolBarcodeText.h"
#include "reports/ReportDataset.h"
#include "reports/LumQRBarCode.h"
#include "reports/ReportDataText.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportRun.h"
#include "reports/TextMetrics.h"

#include <algorithm>

namespace kalvero {

namespace {
constexpr double DetailHeight = 22.6;
constexpr double TextHeight = 3.0;  // of a 7 pt line
constexpr double Gap = 0.5;         // between the texts and the bars

const TextMetrics &metrics() {
    static const TextMetrics m;
    return m;
}
}  // namespace

// E.g. with a 51 mm printable width and a 35 mm symbol, a left of 20 becomes min(20, 16) = 16. A
// left below zero becomes 0.
QRectF LabelLayout::fittedBarcodeFrame(double left, double top, double printedWidth, QSizeF printable) {
    return QRectF(std::max(0.0, std::min(left, printable.width() - printedWidth)), top, printedWidth,
                  printable.height() - top);
}

LabelLayout::LabelLayout(RecordSet &dataSet, const LabelPage &page, double captionLeft, double captionTop,
                         const QString &dateField, double barcodeLeft)
    : m_page(page), m_barcodeLeft(barcodeLeft) {
    setPaper(page.paper);
    if (page.sheet)
        setLabelGrid(*page.sheet);
    setDataSet(&dataSet);
    setTitle(QStringLiteral("Etiquetas"));
    setFileNaming(QStringLiteral("Etiquetas"), FileNaming::ByProtocol);
    // Capped at the printable height: 22.6 gives 21 on the 55 x 25 label (25 − 2 × 2), 24.86 on
    // the 62 x 29 label and 38.42 on the 100 x 50 label.
    m_detail = addBand(BandKind::Detail, std::min(mm(DetailHeight), page.printableSize().height()));
    m_detail->setNewPageBeforeEach(true);

    caption(captionLeft, captionTop, QStringLiteral("Protocolo:"));
    dataText(QStringLiteral("IDPROTOCOLO"), 15.1, 0.4, 6.9, TextHeight, 7);
    caption(22.0, 0.3, QStringLiteral("/"));
    dataText(QStringLiteral("ANO"), 23.3, 0.4, 7.0, TextHeight, 7);
    caption(30.6, 0.3, QStringLiteral("Data:"));
    dataText(dateField, 37.4, 0.4, 13.2, TextHeight, 7);

    // Its real frame is set per label by placeBarcode.
    m_barcode = m_detail->add<TLumQRBarCode>(mm(barcodeLeft), 0);
    TLumQRBarCode &bars = *m_barcode;
    bars.setTipo(btCodeEAN13);  // LegendaPos 2
    bars.setEsquerda(0);
    bars.setSuperior(0);
    bars.setAltura(60);
    bars.setLegendaFont(ReportFonts::tahoma(mm(8)));
    bars.setLegenda(true);
    bars.setModuleWidthMm(page.moduleMm);

    // Each label carries its own protocol's number and year: the barcode
    // always matches the number printed beside it.
    m_detail->onBeforePrint = [this](ReportRun &) {
        const ReportDataset &label = *this->dataSet();  // not the record set given
        m_barcode->setTexto(ProtocolBarcodeText::make(label.value(QStringLiteral("IDPROTOCOLO")).toString(),
                                                      label.value(QStringLiteral("ANO")).toString()));
        // Placed again for every label, because a wrapped field's line count depends on the
        // record.
        placeBarcode();
    };
}

// Keeps the lowest bottom of all calls, scaled to the page.
void LabelLayout::barcodeUnder(double bottom) { m_textsBottom = std::max(m_textsBottom, mm(bottom)); }

void LabelLayout::barcodeUnder(ReportDataText *wrapped) {
    m_wrapped = wrapped;
    // Keeps the box's designed height, because placeBarcode shrinks the frame for each label and
    // the next label must start from the full box.
    m_wrappedHeight = wrapped->frame().height();
}

void LabelLayout::placeBarcode() {
    const TextMetrics &m = metrics();
    const QSizeF printable = m_page.printableSize();
    TLumQRBarCode &bars = *m_barcode;
    // The digits stand one module under the bars, at the foot of the label.
    const double digits = m.capHeightMm(bars.LegendaFont()) + m_page.moduleMm;
    // The lowest top the bars may have that still leaves MinimumBarsMm of them (scaled) above the
    // digits.
    const double lowestTop = printable.height() - digits - mm(MinimumBarsMm);

    double textsBottom = m_textsBottom;
    if (m_wrapped) {
        const QRectF box = m_wrapped->frame();
        const double line = m.lineHeightMm(m_wrapped->font());
        const QString text = dataSet()->value(m_wrapped->fieldName()).toString();  // the label being laid out
        // Counts at least one line, even for an empty text.
        const int lines = std::max<qsizetype>(1, m.wrap(m_wrapped->font(), text, box.width()).size());
        // As many lines as the box holds and the bars' minimum leaves room for.
        const int room = std::max(1, int((std::min(box.top() + m_wrappedHeight, lowestTop - mm(Gap)) - box.top()) / line + 1e-6));
        const int shown = std::min(lines, room);
        m_wrapped->setFrame(box.left(), box.top(), box.width(), shown * line);
        textsBottom = std::max(textsBottom, box.top() + shown * line);
    }
    // Fixed texts keep their places over the bars whatever room they leave.
    const double top = std::max(std::min(textsBottom + mm(Gap), lowestTop), m_textsBottom + mm(Gap));
    const QRectF frame = fittedBarcodeFrame(mm(m_barcodeLeft), top, bars.printedWidthMm(), printable);
    bars.setFrame(frame.left(), frame.top(), frame.width(), frame.height());
}

ReportLabel *LabelLayout::caption(double left, double top, const QString &text) {
    auto *label = m_detail->add<ReportLabel>(mm(left), mm(top), 0, mm(TextHeight), text);
    label->setFont(ReportFonts::arial(mm(7), true));
    return label;
}

ReportDataText *LabelLayout::dataText(const QString &field, double left, double top, double width, double height,
                                      double points, Qt::Alignment alignment) {
    auto *text = m_detail->add<ReportDataText>(field, mm(left), mm(top), mm(width), mm(height));
    text->setFont(ReportFonts::arial(mm(points), true));
    text->setAlignment(alignment);
    // Wraps only when the box is taller than one 7 pt line; the comparison uses the unscaled
    // sizes.
    text->setWordWrap(height > TextHeight);
    return text;
}

}  // namespace kalvero
