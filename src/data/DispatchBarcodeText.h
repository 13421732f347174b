#pragma once

#include <QString>

namespace kalvero::DispatchBarcodeText {

// The text a dispatch slip's Code 128 carries: "R", the number in six
// digits and the year, "R0000032014" for dispatch 3/2014. A reader types it
// into the receipt's box as it types a label's digits.
QString make(int number, const QString &year);

struct Reading {
    bool isDispatch = false;
    int number = 0;
    QString year;
};
// What the slip's symbol gives back (spaces around it ignored, the letter in
// either case); anything else is not a dispatch.
Reading read(const QString &text);

}  // namespace kalvero::DispatchBarcodeText
