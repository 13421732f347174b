/*
 * Computes the EAN check digit of the digits given, weighting them 3 and 1 from the right.
 */
#include "Ean13.h"

namespace kalvero::Ean13 {

int checkDigit(const QString &digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, weight = 4 - weight)
        sum += (digits.at(i).unicode() - '0') * weight;
    // A sum of 57 gives 3; a sum of 60 gives 10, which is returned as 0.
    const int check = 10 - sum % 10;
    return check == 10 ? 0 : check;
}

}  // namespace kalvero::Ean13
