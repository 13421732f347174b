/*
 * Builds one label per row on the LabelLayout base: the document's name, and "Página:" with the
 * current and total page around a "/", then the barcode.
 */
#include "TRelatorio_EtiquetaDocumentos.h"

namespace kalvero {

TRelatorio_EtiquetaDocumentos::TRelatorio_EtiquetaDocumentos(RecordSet &cdsTBRel_AUX, const LabelPage &page)
    : LabelLayout(cdsTBRel_AUX, page, 1.7, 0.4, QStringLiteral("DATAENTRADA"), 21.4) {
    caption(1.7, 4.5, QStringLiteral("Documento:"));
    dataText(QStringLiteral("NOMEDOCUMENTO"), 16.9, 4.7, 33.8, 6.1, 6);
    caption(1.7, 11.9, QStringLiteral("Página:"));
    // Left at 20.1 − 6.0 = 14.1 and right-aligned, the current page ends at 20.1, just before the
    // "/" at 20.5.
    dataText(QStringLiteral("PAG_ATUAL"), 20.1 - 6.0, 11.9, 6.0, 3.0, 7, Qt::AlignRight);
    caption(20.5, 11.9, QStringLiteral("/"));
    dataText(QStringLiteral("PAG_TOTAL"), 21.6, 11.9, 10.9, 3.0, 7);
    // 14.9 is where the page line ends: its top, 11.9, plus its height, 3.0.
    barcodeUnder(11.9 + 3.0);
}

}  // namespace kalvero
