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
    void first() override { m_cursor.first(rowCount()); }
    void next() override { m_cursor.next(rowCount()); }
    bool atEnd() const override { return m_cursor.atEnd(); }
    int recordNumber() const override { return m_cursor.row() + 1; }
    void moveTo(int recordNumber) override { m_cursor.moveTo(recordNumber, rowCount()); }
    int fieldIndex(const QString &field) const override;
    QString fieldText(int field) const override { return fieldValue(field).toString(); }
    QVariant fieldValue(int field) const override;

private:
    QString m_name;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    ReportRowCursor m_cursor;
};

}  // namespace kalvero
