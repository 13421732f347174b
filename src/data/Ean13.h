#pragma once

#include <QString>

namespace kalvero::Ean13 {

// The check digit of EAN-13 (also of EAN-8 and UPC-A) for the digits before
// it: weights 3 and 1 from the right. Shared by the barcode that prints a
// label and the desk that reads one back, which needs no printing.
int checkDigit(const QString &digits);

}  // namespace kalvero::Ean13
