#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace kalvero {

class RecordSet;

// Cancelling with a reason, the one way a protocol or a movement is
// cancelled: the record's text gets the cancellation trailer (what, why and
// when), its status the cancelled value, the change is written in a
// transaction of its own and the list is read again.
struct CancelWithReason {
    QString textField;        // the text that takes the trailer
    int textLength = 0;       // the text column's length
    QString banner;           // CancellationTrailer::ProtocolCancelled, ...
    QString statusField;
    QString cancelledStatus;  // the status value of a cancelled record

    // The text with the trailer, within the column's length.
    QString trailed(const QString &text, const QString &reason, const QDate &today) const;

    // Cancels the current record of set and then calls readAgain. When the
    // write fails the record stays as it was read and the failure is thrown;
    // when only readAgain fails, NotReadAgain is thrown: the cancellation was
    // written.
    void apply(RecordSet &set, const QString &reason, const std::function<void()> &readAgain) const;
};

}  // namespace kalvero
