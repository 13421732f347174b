#include "TableReportDataset.h"

namespace kalvero {

TableReportDataset::TableReportDataset(const QString &name, const QStringList &fields, QList<QVariantList> rows)
    : m_name(name), m_fields(fields), m_rows(std::move(rows)) {}

void TableReportDataset::first() {
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_end = m_rows.isEmpty();
}

void TableReportDataset::next() {
    if (m_row + 1 < m_rows.size())
        ++m_row;
    else
        m_end = true;
}

void TableReportDataset::moveTo(int recordNumber) {
    if (recordNumber < 1 || recordNumber > m_rows.size())
        return;
    m_row = recordNumber - 1;
    m_end = false;
}

int TableReportDataset::fieldIndex(const QString &field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TableReportDataset::fieldValue(int field) const {
    if (m_row < 0 || field < 0)
        return QVariant();
    const QVariantList &row = m_rows.at(m_row);
    return field < row.size() ? row.at(field) : QVariant();
}

}  // namespace kalvero
