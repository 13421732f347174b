/*
 * Turns column values into the trail's text and picks out the columns that are secret or that
 * cancel a row, by comparing names without regard to letter case.
 */
#include "TrailValues.h"

#include "../schema/UnitSchema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kalvero::TrailValues {

QString text(const QVariant &value) {
    if (value.isNull())
        return QStringLiteral("(vazio)");
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        break;
    }
    QString s = value.toString();
    // The pair is replaced first, so a Windows line break becomes one " / " instead of two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    s.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    s.replace(QLatin1Char('\r'), QStringLiteral(" / "));
    return s;
}

bool isSecret(const QString &column) {
    return column.compare(QStringLiteral("SENHA"), Qt::CaseInsensitive) == 0 ||
           column.compare(QStringLiteral("SENHA_HASH"), Qt::CaseInsensitive) == 0;
}

bool cancels(const QString &table, const QString &column, const QVariant &value) {
    // The value is trimmed before the comparison, so padding around a status still counts as
    // cancelled.
    const QString v = value.toString().trimmed();
    if (table.compare(QStringLiteral("TBPROTOCOLO"), Qt::CaseInsensitive) == 0)
        return column.compare(QStringLiteral("STATUS"), Qt::CaseInsensitive) == 0 && v == ProtocolStatus::Cancelled;
    if (table.compare(QStringLiteral("TBMOVIMENTACAO"), Qt::CaseInsensitive) == 0)
        return column.compare(QStringLiteral("SITUACAO"), Qt::CaseInsensitive) == 0 &&
               v == MovementSituation::Cancelled;
    // Only those two tables and columns can cancel; any other table answers false.
    return false;
}

}  // namespace kalvero::TrailValues
