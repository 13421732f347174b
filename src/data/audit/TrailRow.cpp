#include "TrailEntry.h"

#include <QCryptographicHash>

namespace kalvero {

QByteArray TrailRow::content() const {
    // Fields in a fixed order, split by the unit separator, which no value the
    // desk writes holds; the time to the millisecond the column keeps.
    const QChar unit(0x1f);
    const QStringList fields{QString::number(sequence),
                             when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                             operatorName,
                             workstation,
                             entry.table,
                             entry.key,
                             entry.action,
                             entry.protocol,
                             entry.requester.isNull() ? QString() : entry.requester.toString(),
                             entry.values,
                             previousHash};
    return fields.join(unit).toUtf8();
}

QString TrailRow::computedHash() const {
    return QString::fromLatin1(QCryptographicHash::hash(content(), QCryptographicHash::Sha256).toHex());
}

}  // namespace kalvero
