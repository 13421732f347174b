/*
 * Turns a field of the current record into page items. currentText picks the control's own dataset
 * or else the layout's, checks that it is open, and caches the field's index per dataset. layOut
 * then takes one of three paths: it wraps the whole text and reports the grown height, wraps only
 * the lines that fit in the frame, or prints one line with its line breaks turned into blanks.
 */
#include "ReportDataText.h"

#include "ReportContext.h"
#include "ReportError.h"
#include "TextMetrics.h"
#include "RecordSetReportDataset.h"

namespace kalvero {

ReportDataText::ReportDataText(const QString &fieldName, double left, double top, double width, double height,
                               RecordSet *dataSet)
    : ReportControl(left, top, width, height), m_fieldName(fieldName) {
    // The control keeps its own adapter only when a record set is named; otherwise m_dataSet stays
    // null and the layout's dataset is read.
    if (dataSet)
        m_dataSet = std::make_unique<RecordSetReportDataset>(*dataSet, RecordSetReportDataset::Cursor::SetsCurrent);
}

ReportDataText::~ReportDataText() = default;

QString ReportDataText::currentText(ReportDataset *layoutDataSet) {
    ReportDataset *set = m_dataSet ? m_dataSet.get() : layoutDataSet;
    if (!set)
        throw ReportError(QStringLiteral("O campo %1 não tem conjunto de registros.").arg(m_fieldName));
    if (!set->isOpen())
        throw ReportError(QStringLiteral("%1: o conjunto de registros está fechado.").arg(set->name()));
    // The index is cached per dataset pointer, so it is looked up again whenever a different
    // dataset comes in. A missing field throws before the cache is set, so the next call looks it
    // up again.
    if (m_indexedSet != set) {
        m_fieldIndex = set->fieldIndex(m_fieldName);
        if (m_fieldIndex < 0)
            throw ReportError(QStringLiteral("%1: campo '%2' não encontrado.").arg(set->name(), m_fieldName));
        m_indexedSet = set;
    }
    return set->fieldText(m_fieldIndex);
}

double ReportDataText::layOut(const ReportContext &context, QPointF origin, std::vector<PageItem> &items) {
    const QString text = currentText(context.dataSet);
    const QRectF frame = m_frame.translated(origin);
    const TextMetrics &m = context.metrics;
    if (m_grows) {
        const QStringList lines = m.wrap(m_font, text, frame.width());
        addLines(context, lines, frame, false, items);
        // The reported height is never less than the frame: one 4.5 mm line in a 6 mm frame still
        // reports 6.
        return std::max(m_frame.height(), lines.size() * m.lineHeightMm(m_font));
    }
    if (m_wordWrap) {
        // This counts the whole lines that fit, at least one. With a 12 mm frame and 4 mm lines
        // that is 3, and the 1e-6 keeps a quotient just under 3 from rounding down to 2.
        const int fit = std::max(1, int(frame.height() / m.lineHeightMm(m_font) + 1e-6));
        addLines(context, m.wrap(m_font, text, frame.width()).mid(0, fit), frame, true, items);
    } else {
        const bool breaks = text.contains(QLatin1Char('\n'));
        // The text is copied only when it holds a line break.
        addLine(context, breaks ? QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) : text, frame, true, items);
    }
    return m_frame.height();
}

}  // namespace kalvero
