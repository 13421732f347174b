#pragma once

#include <QString>
#include <QVariant>

namespace kalvero {

// The records a layout prints, as the engine reads them: a cursor of its own
// that moves from the first record to past the last, and the current
// record's fields by index. The engine moves only this cursor, so laying a
// page out again never disturbs what a screen shows of the same records.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;

    // For messages: the name the layout's author knows it by.
    virtual QString name() const = 0;
    virtual bool isOpen() const = 0;

    virtual void first() = 0;
    // Past the last record the end is reached and the last record stays
    // current (a summary or a page opened after the details still reads it).
    virtual void next() = 0;
    virtual bool atEnd() const = 0;
    // 1-based; 0 when there is no record.
    virtual int recordNumber() const = 0;
    // Makes a record current and leaves the end (nothing happens for a
    // number out of range): with next() after it at the end, the way back to
    // where a page began.
    virtual void moveTo(int recordNumber) = 0;

    // -1 for a field the records do not have.
    virtual int fieldIndex(const QString &field) const = 0;
    // The current record's value as printed (a code as "000", a date as
    // dd/mm/yyyy); empty when there is no record.
    virtual QString fieldText(int field) const = 0;
    // The current record's value itself; null when there is no record.
    virtual QVariant fieldValue(int field) const = 0;

    // By name, for the layouts' events: null for an unknown field.
    QVariant value(const QString &field) const {
        const int index = fieldIndex(field);
        return index < 0 ? QVariant() : fieldValue(index);
    }
};

// The cursor over rows 0..count-1 that the datasets share: at the end the
// last row stays current, as ReportDataset says.
class ReportRowCursor {
public:
    int row() const { return m_row; }  // -1 for none
    bool atEnd() const { return m_end; }
    void first(int count) {
        m_row = count > 0 ? 0 : -1;
        m_end = count == 0;
    }
    void next(int count) {
        if (m_row + 1 < count)
            ++m_row;
        else
            m_end = true;
    }
    void moveTo(int recordNumber, int count) {
        if (recordNumber < 1 || recordNumber > count)
            return;
        m_row = recordNumber - 1;
        m_end = false;
    }
    // Where another cursor is (a record set's own).
    void place(int row, bool end) {
        m_row = row;
        m_end = end;
    }

private:
    int m_row = -1;
    bool m_end = true;
};

}  // namespace kalvero
