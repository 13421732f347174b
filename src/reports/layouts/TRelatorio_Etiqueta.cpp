/*
 * Builds the protocol folder label on the LabelLayout base: a "Motivo:" caption, the DESCRICAO_1
 * text and a barcode under it.
 */
#include "TRelatorio_Etiqueta.h"

namespace kalvero {

TRelatorio_Etiqueta::TRelatorio_Etiqueta(RecordSet &cdsEtiquetaProtocolo, const LabelPage &page)
    : LabelLayout(cdsEtiquetaProtocolo, page, 1.4, 0.3, QStringLiteral("DATADEENTRADA"), 19.5) {
    caption(1.4, 4.9, QStringLiteral("Motivo:"));
    barcodeUnder(dataText(QStringLiteral("DESCRICAO_1"), 13.7, 4.9, 37.0, 10.5, 6, Qt::AlignJustify));
}

}  // namespace kalvero
