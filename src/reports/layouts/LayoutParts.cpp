/*
 * Helpers that add labels, field texts and thin rules to a report band, each with an Arial font of
 * a given point size. Every helper takes the band and positions from the caller, adds one element
 * and sets its font and alignment. Layouts keep the label pointers they get back and set their
 * captions later, while printing.
 */
#include "LayoutParts.h"

#include "data/DateText.h"
#include "reports/ReportBand.h"
#include "reports/ReportDataset.h"
#include "reports/ReportDataText.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportShape.h"

namespace kalvero::LayoutParts {

ReportLabel *caption(ReportBand &band, double left, double top, const QString &text, double points, bool bold) {
    // The width passed is zero and the height is always LineHeight, whatever the point size.
    auto *label = band.add<ReportLabel>(left, top, 0, LineHeight, text);
    label->setFont(ReportFonts::arial(points, bold));
    return label;
}

ReportLabel *slot(ReportBand &band, double left, double top, double width, Qt::Alignment alignment, double points,
                  bool bold, double height) {
    auto *label = band.add<ReportLabel>(left, top, width, height);
    label->setAlignment(alignment);
    label->setFont(ReportFonts::arial(points, bold));
    return label;
}

void dataText(ReportBand &band, const QString &field, double left, double top, double width, double points,
              Qt::Alignment alignment, double height) {
    auto *text = band.add<ReportDataText>(field, left, top, width, height);
    text->setFont(ReportFonts::arial(points));
    text->setAlignment(alignment);
}

QString fieldString(const ReportDataset *set, const QString &field) {
    // A null or closed dataset gives an invalid QVariant, which reads as an empty string below.
    const QVariant value = set && set->isOpen() ? set->value(field) : QVariant();
    // A date reads as the desk writes it, as a record set's field gives it.
    if (value.typeId() == QMetaType::QDate)
        return DateText::fromDate(value.toDate());
    return value.toString();
}

void horizontalLine(ReportBand &band, double left, double top, double width) {
    // Starting 0.1 above the given top with a height of 0.2 centres the rule on it: top 3.2 draws
    // from 3.1 to 3.3.
    band.add<ReportShape>(ReportShape::Kind::HorizontalLine, left, top - 0.1, width, 0.2);
}

void verticalLine(ReportBand &band, double left, double top, double height) {
    band.add<ReportShape>(ReportShape::Kind::VerticalLine, left - 0.1, top, 0.2, height);
}

}  // namespace kalvero::LayoutParts
