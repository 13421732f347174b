/*
 * Lets the report engine read a RecordSet by row index, through either its own ReportRowCursor or
 * the set's current row, as chosen at construction.
 */
#include "RecordSetReportDataset.h"

#include "ReportError.h"
#include "data/records/RecordSet.h"

namespace kalvero {

// The own cursor starts at the set's current row and end flag, so reads match the screen until
// first() is called.
RecordSetReportDataset::RecordSetReportDataset(RecordSet &set, Cursor cursor) : m_set(set), m_cursor(cursor) {
    m_own.place(set.currentRow(), set.eof());
}

QString RecordSetReportDataset::name() const { return m_set.name(); }

bool RecordSetReportDataset::isOpen() const { return m_set.isActive(); }

// A closed set throws ReportError rather than yielding zero records.
void RecordSetReportDataset::first() {
    if (!m_set.isActive())
        throw ReportError(QStringLiteral("%1: o conjunto de registros está fechado.").arg(m_set.name()));
    m_own.first(m_set.recordCount());
}

// next and moveTo move only m_own; with Cursor::SetsCurrent, row() and atEnd() never read it.
void RecordSetReportDataset::next() { m_own.next(m_set.recordCount()); }

bool RecordSetReportDataset::atEnd() const { return m_cursor == Cursor::Own ? m_own.atEnd() : m_set.eof(); }

// Record numbers are 1-based: row 0 is record 1.
int RecordSetReportDataset::recordNumber() const { return row() + 1; }

void RecordSetReportDataset::moveTo(int recordNumber) { m_own.moveTo(recordNumber, m_set.recordCount()); }

int RecordSetReportDataset::fieldIndex(const QString &field) const { return m_set.fieldIndex(field); }

QString RecordSetReportDataset::fieldText(int field) const {
    // A row outside 0 to recordCount - 1, such as -1, gives an empty string.
    const int at = row();
    return at < 0 || at >= m_set.recordCount() ? QString() : m_set.displayTextAt(at, field);
}

QVariant RecordSetReportDataset::fieldValue(int field) const { return m_set.valueAt(row(), field); }

int RecordSetReportDataset::row() const { return m_cursor == Cursor::Own ? m_own.row() : m_set.currentRow(); }

}  // namespace kalvero
