#pragma once

#include "data/records/RecordSet.h"
#include "DeskOperator.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

namespace kalvero {

class Connection;

// One delivery of a folder to a sector: a dispatch's item, or a movement
// entered on the movement page, with its receipt when there is one.
struct Delivery {
    QString number;  // the protocol's, "00012"
    QString year;
    int movement = 0;
    QString requester;
    QString subject;
    int sector = 0;
    QString sectorName;
    QDate sentOn;
    QTime sentAt;
    int dispatch = 0;  // 0: not on a dispatch
    QString dispatchYear;
    QString receipt;   // ReceiptSituation; empty: not yet
    QDate receivedOn;
    QString receivedBy;  // the operator's name
    QString remark;
    QString key() const { return number + QLatin1Char('/') + year; }
    bool settled() const { return !receipt.isEmpty(); }
    int daysWaiting(const QDate &today) const { return int(sentOn.daysTo(today)); }
};

// A dispatch as its slip and the receipt show it.
struct DispatchSummary {
    int number = 0;
    QString year;
    int sector = 0;
    QString sectorName;
    QString personName;
    QDate date;
    QTime time;
    QString operatorCode;
    QString operatorName;
    QString remarks;
    QVector<Delivery> items;  // in the order they were read
    // Every folder received or marked missing.
    bool complete() const;
};

// "Recebimento": the receiving sector reads a dispatch slip (all its folders)
// or folders' labels into a list, marks the ones that did not come, and
// confirms: each delivery gets its receipt (who, when, a remark, or the
// reason it did not come), all or nothing, and its folder may travel again.
// A delivery is received once: a second desk confirming the same one is told.
class ReceiptStore {
public:
    static constexpr int RemarkLength = 200;  // TBRECEBIMENTO.OBSERVACAO

    explicit ReceiptStore(Connection &unit);

    struct Scan {
        enum class Result { Added, Repeated, Refused };
        Result result = Result::Refused;
        QString message;
        int added = 0;  // deliveries put on the list (a slip adds all it still has)
    };
    // A slip's Code 128, a label's thirteen digits or "number/year".
    Scan scan(const QString &typed);
    // The list to confirm; a missing one carries its reason in remark.
    const QVector<Delivery> &deliveries() const { return m_list; }
    // Marks a delivery of the list as not received ("não recebido"), with its
    // reason; an empty reason takes the mark away.
    void markMissing(int index, const QString &reason);
    void remove(int index);
    void clear();

    // Writes the receipts of the list with now and the operator; the remark
    // goes with each one received. Gives how many were written.
    int confirm(const DeskOperator &by, const QString &remark);

    DispatchSummary dispatch(int number, const QString &year);
    // The deliveries not yet received, oldest first (sector 0: every sector).
    QVector<Delivery> pending(int sector);

private:
    Delivery deliveryAt(RecordSet &set, const QString &number, const QString &year) const;
    void add(const Delivery &d);

    Connection &m_unit;
    RecordSet m_query;
    RecordSet m_receipts;
    QVector<Delivery> m_list;
};

}  // namespace kalvero
