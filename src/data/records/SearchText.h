#pragma once

#include <QString>

namespace kalvero::SearchText {

// Text as a person reads it when searching: the accented letters of Latin-1
// ("Á", "ç", "õ"...) become their plain letters, then every letter its
// capital, so "joão", "JOAO" and "João" all read "JOAO".
QString fold(const QString &text);

// The SQL expression that folds the value of `expression` the same way; the
// database and fold() must agree character for character, since the stored
// copy is made by one and the typed text by the other.
QString foldExpression(const QString &expression);

}  // namespace kalvero::SearchText
