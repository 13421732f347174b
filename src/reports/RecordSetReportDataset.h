#pragma once

#include "ReportDataset.h"

namespace kalvero {

class RecordSet;

// A record set as the engine reads it. The engine's cursor is this adapter's
// own: the record set's current record, its end flags and a record being
// typed stay as the screen left them, however often a page is laid out.
// Following the set's own cursor instead serves a data text that prints the
// current record of another open record set.
class RecordSetReportDataset : public ReportDataset {
public:
    enum class Cursor { Own, SetsCurrent };
    explicit RecordSetReportDataset(RecordSet &set, Cursor cursor = Cursor::Own);

    RecordSet &recordSet() const { return m_set; }

    QString name() const override;
    bool isOpen() const override;
    void first() override;
    void next() override;
    bool atEnd() const override;
    int recordNumber() const override;
    void moveTo(int recordNumber) override;
    int fieldIndex(const QString &field) const override;
    QString fieldText(int field) const override;
    QVariant fieldValue(int field) const override;

private:
    int row() const;

    RecordSet &m_set;
    Cursor m_cursor;
    ReportRowCursor m_own;
};

}  // namespace kalvero
