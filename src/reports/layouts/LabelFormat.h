#pragma once

#include "reports/ReportLayout.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kalvero {

// The label stock a workstation prints on.
enum class LabelFormat {
    Label55x25,  // the desk's own 55 x 25 mm labels
    Roll62x29,
    Roll100x50,
    SheetA4,  // A4 sheets of 3 x 7 labels of 63.5 x 38.1 mm
};

// How the labels of a format lie on the paper: the size of one label, the
// margin kept clear inside it, how much larger than on the 55 x 25 mm label
// the texts are drawn, the barcode's module and, for a sheet, the grid of
// its labels.
struct LabelPage {
    LabelFormat format = LabelFormat::Label55x25;
    QSizeF label;
    double margin = 2;
    double scale = 1;
    double moduleMm = 0.33;
    ReportPaper paper;
    std::optional<LabelGrid> sheet;

    // firstPosition: the first free label of a sheet used in part, 0-based.
    static LabelPage of(LabelFormat format, int firstPosition = 0);
    // The area a label's texts and barcode are laid out in.
    QSizeF printableSize() const { return label.shrunkBy(QMarginsF(margin, margin, margin, margin)); }
};

// The formats as the settings keep them and the screens name them.
struct LabelFormatName {
    LabelFormat format;
    QString key;
    QString caption;
};
const QList<LabelFormatName> &labelFormatNames();
// The format of a kept key; the 55 x 25 mm label for an unknown one.
LabelFormat labelFormatOfKey(const QString &key);
QString keyOfLabelFormat(LabelFormat format);

}  // namespace kalvero
