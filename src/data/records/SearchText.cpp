#include "SearchText.h"

#include <QVector>

namespace kalvero::SearchText {

namespace {

struct Folding {
    QChar from;
    QChar to;
};

// Latin-1's letters that decompose into a plain letter and marks.
const QVector<Folding> &foldings() {
    static const QVector<Folding> list = [] {
        QVector<Folding> made;
        for (char16_t code = 0xC0; code <= 0xFF; ++code) {
            const QString decomposed = QString(QChar(code)).normalized(QString::NormalizationForm_D);
            const QChar base = decomposed.at(0);
            if (decomposed.size() > 1 && base.unicode() < 0x80 && base.isLetter())
                made.append({QChar(code), base.toUpper()});
        }
        return made;
    }();
    return list;
}

}  // namespace

QString fold(const QString &text) {
    QString folded = text;
    for (QChar &c : folded) {
        if (c.unicode() >= 0xC0 && c.unicode() <= 0xFF)
            for (const Folding &f : foldings())
                if (f.from == c) {
                    c = f.to;
                    break;
                }
        // One character for one, as the database's UPPER does ("ß" stays).
        c = c.toUpper();
    }
    return folded;
}

QString foldExpression(const QString &expression) {
    // The accents go first, in both cases, then UPPER, as fold() does.
    QString sql = expression;
    for (const Folding &f : foldings())
        sql = QStringLiteral("replace(%1, '%2', '%3')").arg(sql, QString(f.from), QString(f.to));
    return QStringLiteral("upper(%1)").arg(sql);
}

}  // namespace kalvero::SearchText
