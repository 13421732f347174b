/*
 * Turns each LabelFormat into a LabelPage: the label's size, the margin kept inside it, the text
 * scale, the barcode module and the paper. Each format other than SheetA4 prints on a custom page
 * the size of one label. SheetA4 uses A4 with a 3 x 7 grid and a first free position. A fixed
 * table of keys and captions converts between settings keys and formats both ways.
 */
#include "LabelFormat.h"

#include <algorithm>

namespace kalvero {

// Label55x25 keeps the struct's defaults: a 2 mm margin, scale 1 and a 0.33 mm module.
LabelPage LabelPage::of(LabelFormat format, int firstPosition) {
    LabelPage page;
    page.format = format;
    switch (format) {
    case LabelFormat::Label55x25:
        page.label = QSizeF(55, 25);
        break;
    // A larger label takes larger texts and a wider module: a hand scanner
    // reads it from further away.
    case LabelFormat::Roll62x29:
        page.label = QSizeF(62, 29);
        page.scale = 1.1;
        page.moduleMm = 0.33;
        break;
    case LabelFormat::Roll100x50:
        page.label = QSizeF(100, 50);
        page.margin = 3;
        page.scale = 1.7;
        page.moduleMm = 0.5;
        break;
    case LabelFormat::SheetA4: {
        page.label = QSizeF(63.5, 38.1);
        page.margin = 2.5;  // a sheet's labels are cut with a little play
        page.scale = 1.1;
        page.moduleMm = 0.33;
        LabelGrid grid;
        grid.columns = 3;
        grid.rows = 7;
        grid.label = page.label;
        grid.margin = page.margin;
        // The usual 21-label sheet: 2.54 mm between the columns, the rows
        // touching, the block centred on the sheet.
        grid.pitch = QSizeF(66.04, 38.1);
        // Works out to (210 − 132.08 − 63.5) / 2 = 7.21 mm from the left and (297 − 266.7) / 2 =
        // 15.15 mm from the top.
        grid.firstLabel = QPointF((210 - 2 * 66.04 - 63.5) / 2, (297 - 7 * 38.1) / 2);
        // Clamped into the grid's positions, so a negative or too large value starts at the first
        // or the last label.
        grid.firstPosition = std::clamp(firstPosition, 0, grid.count() - 1);
        page.sheet = grid;
        page.paper = ReportPaper::a4();
        // Returns here so the sheet keeps A4 rather than the custom one-label page below.
        return page;
    }
    }
    // The page is exactly one label, with the format's margin.
    page.paper = ReportPaper::custom(page.label.width(), page.label.height(), page.margin);
    return page;
}

const QList<LabelFormatName> &labelFormatNames() {
    static const QList<LabelFormatName> names = {
        {LabelFormat::Label55x25, QStringLiteral("55x25"), QStringLiteral("Etiqueta de 55 x 25 mm (padrão)")},
        {LabelFormat::Roll62x29, QStringLiteral("62x29"), QStringLiteral("Rolo de etiquetas de 62 x 29 mm")},
        {LabelFormat::Roll100x50, QStringLiteral("100x50"), QStringLiteral("Rolo de etiquetas de 100 x 50 mm")},
        {LabelFormat::SheetA4, QStringLiteral("A4-3x7"),
         QStringLiteral("Folha A4 com 3 x 7 etiquetas de 63,5 x 38,1 mm")},
    };
    return names;
}

LabelFormat labelFormatOfKey(const QString &key) {
    // The first entry with the key wins.
    for (const LabelFormatName &n : labelFormatNames())
        if (n.key == key)
            return n.format;
    return LabelFormat::Label55x25;
}

QString keyOfLabelFormat(LabelFormat format) {
    for (const LabelFormatName &n : labelFormatNames())
        if (n.format == format)
            return n.key;
    // Falls back to the first entry's key, the 55 x 25 mm label's.
    return labelFormatNames().first().key;
}

}  // namespace kalvero
