#pragma once

#include <QString>
#include <QVariant>

namespace kalvero::TrailValues {

// A column's value as the trail writes it: dates as the desk shows them, an
// empty value as "(vazio)", a line break as " / " (one change per line).
QString text(const QVariant &value);

// Columns whose values never go on the trail (passwords and their hashes):
// their changes show as "(alterada)".
bool isSecret(const QString &column);

// Whether an UPDATE that puts this value in this column cancels the row (a
// protocol's or a movement's status), which the trail names as such.
bool cancels(const QString &table, const QString &column, const QVariant &value);

}  // namespace kalvero::TrailValues
