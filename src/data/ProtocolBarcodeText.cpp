/*
 * Turns a protocol's number and year into its label's symbol text, and reads a scanned
 * thirteen-digit symbol back, testing the check digit before the three leading zeros.
 */
#include "ProtocolBarcodeText.h"

#include <algorithm>

namespace kalvero::ProtocolBarcodeText {

namespace {
constexpr int SymbolDigits = 13;
constexpr int NumberDigits = 5, YearDigits = 4;
// 13 - 1 - 5 - 4 = 3 leading zeros.
constexpr int Padding = SymbolDigits - 1 - NumberDigits - YearDigits;  // the zeros in front
}  // namespace

QString make(const QString &number, const QString &year) { return number + year; }

int ean13CheckDigit(const QString &digits) {
    int sum = 0;
    int weight = 3;
    // Because the weights start from the right, leading zeros add nothing, so fewer than twelve
    // digits give the same result as their zero-padded form.
    for (auto i = digits.size() - 1; i >= 0; --i, weight = 4 - weight)
        sum += (digits.at(i).unicode() - '0') * weight;
    const int check = 10 - sum % 10;
    return check == 10 ? 0 : check;
}

Reading read(const QString &digits) {
    Reading reading;
    if (digits.size() != SymbolDigits ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return reading;
    const QString body = digits.left(SymbolDigits - 1);
    // The check digit is tested before the padding, so a symbol with a wrong check digit is
    // reported as such even when it is not a protocol label.
    if (ean13CheckDigit(body) != digits.at(SymbolDigits - 1).digitValue()) {
        reading.result = Reading::Result::WrongCheckDigit;
        return reading;
    }
    if (body.left(Padding) != QString(Padding, QLatin1Char('0')))
        return reading;
    reading.result = Reading::Result::Protocol;
    // For "0000001220148" the body "000000122014" sums to 22, giving check digit 8, and yields
    // number "00012" and year "2014".
    reading.number = body.mid(Padding, NumberDigits);
    reading.year = body.mid(Padding + NumberDigits, YearDigits);
    return reading;
}

}  // namespace kalvero::ProtocolBarcodeText
