/*
 * Lays out the grouped document label: the LabelLayout base receives the dataset, the page and its
 * fixed numbers, then a "Página: PAG_ATUAL / PAG_TOTAL" line is added at 7.9, with the barcode
 * under it.
 */
#include "TRelatorio_EtiquetaDocumentosAgrupado.h"

namespace kalvero {

TRelatorio_EtiquetaDocumentosAgrupado::TRelatorio_EtiquetaDocumentosAgrupado(RecordSet &cdsTBRel_AUX,
                                                                             const LabelPage &page)
    : LabelLayout(cdsTBRel_AUX, page, 1.7, 0.4, QStringLiteral("DATAENTRADA"), 21.4) {
    caption(1.7, 7.9, QStringLiteral("Página:"));
    // PAG_ATUAL is right-aligned in a 6.0-wide box ending at 19.9, so the number sits just before
    // the "/" caption at 20.5.
    dataText(QStringLiteral("PAG_ATUAL"), 19.9 - 6.0, 7.9, 6.0, 3.0, 7, Qt::AlignRight);
    caption(20.5, 7.9, QStringLiteral("/"));
    dataText(QStringLiteral("PAG_TOTAL"), 21.7, 7.9, 10.9, 3.0, 7);
    // 7.9 + 3.0 is the bottom of the 3.0-high page line, so the barcode starts right under it.
    barcodeUnder(7.9 + 3.0);
}

}  // namespace kalvero
