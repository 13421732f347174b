#include "CancelWithReason.h"

#include "CancellationTrailer.h"

#include "data/Clock.h"
#include "data/Failure.h"
#include "data/NotReadAgain.h"
#include "data/records/RecordSet.h"

namespace kalvero {

QString CancelWithReason::trailed(const QString &text, const QString &reason, const QDate &today) const {
    return CancellationTrailer::appendTo(text, banner, reason, today, textLength);
}

void CancelWithReason::apply(RecordSet &set, const QString &reason, const std::function<void()> &readAgain) const {
    try {
        set.edit();
        set.field(textField).setAsString(trailed(set.field(textField).asString(), reason, Clock::today()));
        set.field(statusField).setAsString(cancelledStatus);
        set.post();
        set.applyUpdates();
    } catch (const Failure &) {
        // The record stays as it was read.
        set.cancelUpdates();
        throw;
    }
    // Cancelled: a list that cannot be read now says so, and shows the
    // cancellation when it is next read.
    try {
        readAgain();
    } catch (const std::exception &reading) {
        throw NotReadAgain(reading);
    }
}

}  // namespace kalvero
