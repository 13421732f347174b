#pragma once

#include <QString>

namespace kalvero::ProtocolBarcodeText {

// The text a protocol label's EAN-13 carries: the number and the year as
// they are stored, "000122014" for 00012/2014. The symbol pads it with
// zeros to twelve digits and adds the check digit.
QString make(const QString &number, const QString &year);

// The EAN-13 check digit of twelve digits (or fewer, as if padded with
// zeros in front).
int ean13CheckDigit(const QString &digits);

// What a reader passed over a label gives back: thirteen digits.
struct Reading {
    enum class Result { Protocol, WrongCheckDigit, NotAProtocol };
    Result result = Result::NotAProtocol;
    QString number;  // five digits, as stored
    QString year;    // four digits
};
// Thirteen digits, nothing else; anything else is NotAProtocol.
Reading read(const QString &digits);

}  // namespace kalvero::ProtocolBarcodeText
