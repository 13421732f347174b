#pragma once

#include "data/records/NumberedSave.h"
#include "data/records/RecordSet.h"
#include "DeskOperator.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace kalvero {

class Connection;

// A folder read into a dispatch.
struct DispatchFolder {
    QString number;  // "00012"
    QString year;
    QString requester;
    QString subject;
    QString key() const { return number + QLatin1Char('/') + year; }
};

// Where a dispatch goes.
struct DispatchDestination {
    int sector = 0;
    int person = 0;  // 0: the sector, nobody in particular
    QString remarks;
};

// "Remessa": the folders going to one sector, read one by one from their
// labels (or typed as number/year) into a list, then written at once: the
// dispatch with its number of the year, and for each folder a delivered
// movement and its item, all or nothing. A folder travels on one dispatch at
// a time, until its delivery is received or marked missing.
//
// Failures are thrown as the program's Failure (DatabaseError for what the
// database refused); the list stays as it was.
class DispatchStore {
public:
    static constexpr int RemarksLength = 500;  // TBREMESSA.OBSERVACAO, TBMOVIMENTACAO.OBSERVACAO

    explicit DispatchStore(Connection &unit);

    struct Scan {
        enum class Result { Added, Repeated, Refused };
        Result result = Result::Refused;
        QString message;  // why it was refused, or that it is on the list already
        DispatchFolder folder;
    };
    // A label's thirteen digits or "number/year": added when the protocol
    // exists, is active and is on no dispatch; a folder read twice is left
    // where it is.
    Scan scan(const QString &typed);
    const QVector<DispatchFolder> &folders() const { return m_folders; }
    void remove(int index);
    void clear();

    struct Saved {
        int number = 0;
        QString year;
    };
    // Writes the dispatch with the date and time of now and the operator. A
    // folder that another workstation dispatched, cancelled or archived
    // since it was read refuses the whole dispatch, naming it.
    Saved save(const DispatchDestination &to, const DeskOperator &by);

private:
    // Why a protocol in this state cannot go; empty when it can.
    static QString refusal(const QString &key, const QString &status, const QVariant &dispatchNumber,
                           const QVariant &dispatchYear);
    void fillFolders(WriteTransaction &save, const QVariant &number, const QVariantList &movementNumbers,
                     const DispatchDestination &to, const QString &operatorCode);

    Connection &m_unit;
    QVector<DispatchFolder> m_folders;
    QSet<QString> m_keys;
    RecordSet m_folderQuery;
    RecordSet m_dispatch;
    RecordSet m_movements;
    RecordSet m_items;
    RecordSet m_travelling;
    NumberedSave m_save;
};

}  // namespace kalvero
