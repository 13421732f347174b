#pragma once

#include <QString>

namespace kalvero {

// The two fields of the status page as the citizen sent them, checked and
// bounded before anything is looked up.
struct ProtocolQuery {
    enum class Verdict {
        Empty,      // neither field given: the form is shown
        Malformed,  // a field that cannot be a protocol or a code
        Ready,
    };
    static constexpr int ProtocolLimit = 20;  // characters of "00012/2026" with room for spaces
    static constexpr int CodeLimit = 32;

    Verdict verdict = Verdict::Empty;
    QString number;  // five digits
    QString year;    // four digits
    QString code;    // normalized
    QString message; // what to correct, for Malformed

    // "12/2026", "00012/2026" or " 12 / 2026 "; a code with or without its
    // space or hyphen, in any case.
    static ProtocolQuery read(const QString &protocol, const QString &code);
};

}  // namespace kalvero
