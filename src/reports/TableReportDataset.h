#pragma once

#include "ReportDataset.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace kalvero {

// Rows of named values held in memory: records that come from no database
// (a list made by the program itself, a layout tried out without one).
// A value prints as its text.
class TableReportDataset : public ReportDataset {
public:
    TableReportDataset(const QString &name, const QStringList &fields, QList<QVariantList> rows = {});

    void addRow(const QVariantList &values) { m_rows << values; }
    int rowCount() const { return int(m_rows.size()); }

    QString name() const override { return m_name; }
    bool isOpen() const override { return true; }
    void first() override;
    void next() override;
    bool atEnd() const override { return m_end; }
    int recordNumber() const override { return m_row + 1; }
    void moveTo(int recordNumber) override;
    int fieldIndex(const QString &field) const override;
    QString fieldText(int field) const override { return fieldValue(field).toString(); }
    QVariant fieldValue(int field) const override;

private:
    QString m_name;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_row = -1;  // 0-based; -1 for none
    bool m_end = true;
};

}  // namespace kalvero
