/*
 * Holds rows as value lists and answers field lookups against the row under its cursor.
 */
#include "TableReportDataset.h"

namespace kalvero {

TableReportDataset::TableReportDataset(const QString &name, const QStringList &fields, QList<QVariantList> rows)
    : m_name(name), m_fields(fields), m_rows(std::move(rows)) {}

int TableReportDataset::fieldIndex(const QString &field) const {
    // Names match ignoring case; the first match wins, and an unknown name gives -1.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TableReportDataset::fieldValue(int field) const {
    // No current row, a negative field or a row shorter than the field list gives an empty
    // QVariant.
    if (m_cursor.row() < 0 || field < 0)
        return QVariant();
    const QVariantList &row = m_rows.at(m_cursor.row());
    return field < row.size() ? row.at(field) : QVariant();
}

}  // namespace kalvero
