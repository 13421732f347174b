#pragma once

#include "LabelFormat.h"
#include "reports/ReportLayout.h"

#include <QRectF>

namespace kalvero {

class RecordSet;
class ReportBand;
class ReportDataText;
class ReportLabel;
class TLumQRBarCode;

// An adhesive label, one per record of its dataset: the protocol's number,
// year and entry date along the top and its EAN-13 barcode under the texts.
// The places are those of the 55 x 25 mm label (detail band 51.0 x 22.6 mm,
// a new page before every label), drawn larger on a larger label; on a
// sheet the labels fill it across and down.
class LabelLayout : public ReportLayout {
public:
    static constexpr double Width = 55.0;
    static constexpr double Height = 25.0;
    static constexpr double Margin = 2.0;
    // Scanners read EAN-13 from about 80 % of its nominal 0.33 mm module;
    // 0.3 mm keeps the whole symbol and its quiet zones on the 55 mm label.
    static constexpr double ModuleWidthMm = 0.33;
    // The bars never get shorter than this on the 55 x 25 mm label (longer
    // in proportion on a larger one): a hand scanner's line must cross them.
    static constexpr double MinimumBarsMm = 5.0;

    // Where a symbol printedWidth wide lands for a frame placed at
    // (left, top) in the band: from the frame's left edge, moved left as far
    // as it must to stay within the printable width, and reaching down to
    // the printable area's bottom.
    static QRectF fittedBarcodeFrame(double left, double top, double printedWidth,
                                     QSizeF printable = QSizeF(Width - 2 * Margin, Height - 2 * Margin));

    ReportBand &detail() const { return *m_detail; }
    TLumQRBarCode &barcode() const { return *m_barcode; }
    const LabelPage &labelPage() const { return m_page; }

protected:
    // The top line with "Protocolo:" at captionLeft, captionTop and the
    // entry date from dateField; the barcode's left edge as the layout
    // places it. Places are those of the 55 x 25 mm label.
    LabelLayout(RecordSet &dataSet, const LabelPage &page, double captionLeft, double captionTop,
                const QString &dateField, double barcodeLeft);

    // A 7 pt bold caption.
    ReportLabel *caption(double left, double top, const QString &text);
    // A data text in Arial bold.
    ReportDataText *dataText(const QString &field, double left, double top, double width, double height,
                             double points, Qt::Alignment alignment = Qt::AlignLeft);
    // The symbol starts under the texts above it: a line ending at bottom,
    // or a wrapped field whose box starts at top, wrapped as its box wraps
    // it. The box is cut where the symbol begins, so that a long text gives
    // the bars less height but never less than their minimum.
    void barcodeUnder(double bottom);
    void barcodeUnder(ReportDataText *wrapped);

    double mm(double atLabel55) const { return atLabel55 * m_page.scale; }

private:
    void placeBarcode();

    LabelPage m_page;
    ReportBand *m_detail;
    TLumQRBarCode *m_barcode;
    double m_barcodeLeft;
    double m_textsBottom = 0;
    ReportDataText *m_wrapped = nullptr;
    double m_wrappedHeight = 0;
};

}  // namespace kalvero
