#include "RecordSetReportDataset.h"

#include "ReportError.h"
#include "data/records/RecordSet.h"

#include <algorithm>

namespace kalvero {

RecordSetReportDataset::RecordSetReportDataset(RecordSet &set, Cursor cursor)
    : m_set(set), m_cursor(cursor), m_row(set.currentRow()), m_end(set.eof()) {}

QString RecordSetReportDataset::name() const { return m_set.name(); }

bool RecordSetReportDataset::isOpen() const { return m_set.isActive(); }

void RecordSetReportDataset::first() {
    if (!m_set.isActive())
        throw ReportError(QStringLiteral("%1: o conjunto de registros está fechado.").arg(m_set.name()));
    m_row = m_set.isEmpty() ? -1 : 0;
    m_end = m_set.isEmpty();
}

void RecordSetReportDataset::next() {
    if (m_row + 1 < m_set.recordCount())
        ++m_row;
    else
        m_end = true;
}

bool RecordSetReportDataset::atEnd() const { return m_cursor == Cursor::Own ? m_end : m_set.eof(); }

int RecordSetReportDataset::recordNumber() const { return row() + 1; }

void RecordSetReportDataset::moveTo(int recordNumber) {
    if (recordNumber < 1 || recordNumber > m_set.recordCount())
        return;
    m_row = recordNumber - 1;
    m_end = false;
}

int RecordSetReportDataset::fieldIndex(const QString &field) const { return m_set.fieldIndex(field); }

QString RecordSetReportDataset::fieldText(int field) const {
    const int at = row();
    return at < 0 || at >= m_set.recordCount() ? QString() : m_set.displayTextAt(at, field);
}

QVariant RecordSetReportDataset::fieldValue(int field) const { return m_set.valueAt(row(), field); }

int RecordSetReportDataset::row() const { return m_cursor == Cursor::Own ? m_row : m_set.currentRow(); }

}  // namespace kalvero
