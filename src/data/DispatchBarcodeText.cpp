/*
 * Builds and reads a dispatch slip's symbol text: make puts the number, padded to six digits,
 * behind "R" and appends the year, and read accepts only that exact shape.
 */
#include "DispatchBarcodeText.h"

#include <QRegularExpression>

namespace kalvero::DispatchBarcodeText {

QString make(int number, const QString &year) {
    return QStringLiteral("R%1%2").arg(number, 6, 10, QLatin1Char('0')).arg(year);
}

Reading read(const QString &text) {
    static const QRegularExpression form(QStringLiteral("^[Rr]([0-9]{6})([0-9]{4})$"));
    Reading reading;
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // A number of six zeros is refused, so "R0000002014" is not a dispatch.
    if (!m.hasMatch() || m.captured(1).toInt() == 0)
        return reading;
    reading.isDispatch = true;
    reading.number = m.captured(1).toInt();
    reading.year = m.captured(2);
    return reading;
}

}  // namespace kalvero::DispatchBarcodeText
