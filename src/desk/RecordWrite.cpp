#include "RecordWrite.h"

#include "data/Failure.h"
#include "data/firebird/FirebirdError.h"
#include "data/records/RecordSet.h"
#include "data/records/WriteTransaction.h"

#include <QVariantList>

namespace kalvero {

void postAndApply(RecordSet &set) { postAndApply(set, {}); }

void postAndApply(RecordSet &set, const QList<RecordSet *> &alongside) {
    QList<RecordSet *> others;
    for (RecordSet *s : alongside)
        if (s->changeCount() > 0)
            others << s;
    const bool inserting = set.isNewRecord();
    QVariantList entered;
    QList<int> stored;
    for (int i = 0; i < set.fieldCount(); ++i) {
        if (set.fieldDef(i).isLookup)
            continue;
        stored << i;
        entered << set.field(i).value();
    }
    set.post();
    try {
        if (others.isEmpty()) {
            set.applyUpdates();
        } else {
            WriteTransaction save(*set.connection());
            set.applyUpdates(save);
            for (RecordSet *s : others)
                s->applyUpdates(save);
            save.commit();
        }
    } catch (const Failure &) {
        // A transaction of several sets leaves nothing pending: nothing of it
        // was written (or, cut off in its commit, is found by the values it
        // was read with at the next save), so the typing is put back.
        for (RecordSet *s : others)
            s->cancelUpdates();
        if (!others.isEmpty())
            set.cancelUpdates();
        if (set.changeCount() > 0) {
            // The connection was lost: the posted record is still pending
            // (the next save looks for it before writing) and is reopened.
            set.edit();
        } else {
            if (inserting)
                set.append();
            else
                set.edit();
            for (int k = 0; k < stored.size(); ++k)
                set.field(stored.at(k)).setValue(entered.at(k));
        }
        throw;
    }
}

bool deleteAndApply(RecordSet &set) {
    try {
        set.deleteRecord();
        set.applyUpdates();
        set.close();
        set.open();
        return true;
    } catch (const Failure &) {
        if (set.isActive())
            set.cancelUpdates();
        return false;
    }
}

}  // namespace kalvero
