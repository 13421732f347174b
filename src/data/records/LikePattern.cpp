/*
 * Builds LIKE patterns and conditions for contains-searches: containing escapes and wraps the
 * typed text, and condition gives the SQL with a parameter cast wide enough for it.
 */
#include "LikePattern.h"

namespace kalvero::LikePattern {

QString containing(const QString &typed) {
    QString pattern;
    pattern.reserve(typed.size() + 2);
    pattern += QLatin1Char('%');
    for (QChar c : typed) {
        // Typed "5%_" becomes "%5\%\_%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(Escape))
            pattern += QChar(Escape);
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

// maxTyped 30 gives varchar(62).
QString condition(const QString &column, int maxTyped) {
    // Every character escaped, and the two wildcards around them.
    return QStringLiteral("%1 like cast(? as varchar(%2)) escape '\\'").arg(column).arg(2 * maxTyped + 2);
}

}  // namespace kalvero::LikePattern
