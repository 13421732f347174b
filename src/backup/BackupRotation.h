#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalvero {

// Which of a unit's archives a scheduled run keeps: the newest few, and the
// first of each of the last months, so that a fault noticed weeks late can
// still be undone. Only archives under the backup's own name take part;
// the safety copies of restores and any other file are never touched.
namespace BackupRotation {

struct Policy {
    int keep = 30;    // the newest archives kept, at least one
    int months = 12;  // the first archive of each of these months (this one included)
};

// When an archive was made, from its name (UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar);
// nothing for another unit's archive, a safety copy or any other name.
std::optional<QDateTime> madeAt(const QString &unitCode, const QString &fileName);

// The archives of the list that the policy lets go, as of `now`.
QStringList toRemove(const QStringList &fileNames, const QString &unitCode, const QDateTime &now,
                     const Policy &policy);

}  // namespace BackupRotation

}  // namespace kalvero
