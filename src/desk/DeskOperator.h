#pragma once

#include <QString>

namespace kalvero {

// The operator who signs a dispatch or a receipt: the code the register
// keeps, and the name as it was at that moment, as a signature is.
struct DeskOperator {
    QString code;
    QString name;
};

}  // namespace kalvero
