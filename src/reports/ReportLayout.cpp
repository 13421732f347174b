/*
 * Keeps a layout's bands, one per kind, and its dataset. The dataset is either one handed in or an
 * adapter the layout owns over a record set. The layout also builds the name offered for a saved
 * PDF from a word plus either the first record's protocol or today's date.
 */
#include "ReportLayout.h"

#include "RecordSetReportDataset.h"

#include "data/Clock.h"

namespace kalvero {

ReportLayout::ReportLayout() = default;
ReportLayout::~ReportLayout() = default;

ReportBand *ReportLayout::addBand(BandKind kind, double height) {
    // operator[] makes an empty slot on first use. A later call for the same kind returns the
    // existing band and ignores the height.
    auto &slot = m_bands[kind];
    if (!slot)
        slot = std::make_unique<ReportBand>(kind, height);
    return slot.get();
}

ReportBand *ReportLayout::band(BandKind kind) const {
    const auto it = m_bands.find(kind);
    return it == m_bands.end() ? nullptr : it->second.get();
}

void ReportLayout::setDataSet(ReportDataset *set) {
    m_dataSet = set;
    // Dropping the adapter means the layout never owns a dataset that is given directly.
    m_recordSetData.reset();
}

void ReportLayout::setDataSet(RecordSet *set) {
    m_recordSetData = set ? std::make_unique<RecordSetReportDataset>(*set) : nullptr;
    m_dataSet = m_recordSetData.get();
}

QString ReportLayout::suggestedFileName() const {
    QString word = m_fileWord.isEmpty() ? m_title : m_fileWord;
    if (word.isEmpty())
        word = QStringLiteral("Relatório");
    // A name a file may carry on any disk: no slashes, colons or the like.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    auto safe = [](QString text) {
        for (QChar &c : text)
            if (unsafe.contains(c) || c.unicode() < 32)
                c = QLatin1Char('-');
        return text.trimmed();
    };
    if (m_fileNaming == FileNaming::ByProtocol && m_dataSet && m_dataSet->isOpen()) {
        // The first record's, wherever the dataset's cursor is.
        const int at = m_dataSet->recordNumber();
        const bool atEnd = m_dataSet->atEnd();
        m_dataSet->first();
        const QString number = m_dataSet->value(QStringLiteral("IDPROTOCOLO")).toString().trimmed();
        const QString of = m_dataSet->value(QStringLiteral("ANO")).toString().trimmed();
        m_dataSet->moveTo(at);
        if (atEnd)
            m_dataSet->next();
        // When either value is empty, the name falls back to the date form.
        if (!number.isEmpty() && !of.isEmpty())
            return safe(word + QLatin1Char(' ') + number + QLatin1Char('-') + of);
    }
    // The yyyy-MM-dd date holds no character that safe replaces.
    return safe(word + QLatin1Char(' ') + Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace kalvero
