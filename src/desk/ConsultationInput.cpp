/*
 * Reads the search box's text into one ConsultationInput by trying the forms in a fixed order:
 * empty, number/year, text of digits and punctuation (label, CPF or CNPJ), an alphanumeric CNPJ,
 * and last a part of a name. The first form that matches decides the kind, so the order matters:
 * "12/2026" never reaches the numeric test, and a CNPJ-shaped text never becomes a name. Small
 * helpers build the Refused and Incomplete results with their messages, and readLabel turns a
 * scanned 13-digit code into a Key. nameSearched and description serve the search and the screen
 * once the text is read.
 */
#include "ConsultationInput.h"

#include "data/ProtocolBarcodeText.h"
#include "data/modules/UnitStatements.h"
#include "UCpfCnpj.h"

#include <QRegularExpression>

namespace kalvero {

namespace {

using Kind = ConsultationInput::Kind;

constexpr int NameLength = 80;  // TBSOLICITANTE.NOME

const QString Hint = QStringLiteral(
    "Digite o número/ano (12/2014), o CPF, o CNPJ, ao menos três letras do nome do solicitante, "
    "ou passe o leitor na etiqueta do protocolo.");

// Every field but kind keeps its default, so callers set only what their kind uses.
ConsultationInput make(Kind kind) {
    ConsultationInput in;
    in.kind = kind;
    return in;
}

ConsultationInput refused(const QString &message) {
    ConsultationInput in = make(Kind::Refused);
    in.message = message;
    return in;
}

ConsultationInput incomplete() {
    ConsultationInput in = make(Kind::Incomplete);
    in.message = Hint;
    return in;
}

// Called only with 13 bare digits; a wrong check digit and a code that is not a protocol label get
// different messages, the first inviting a new scan.
ConsultationInput readLabel(const QString &code) {
    using Result = ProtocolBarcodeText::Reading::Result;
    const ProtocolBarcodeText::Reading label = ProtocolBarcodeText::read(code);
    if (label.result == Result::WrongCheckDigit)
        return refused(QStringLiteral("Código de barras inválido: o dígito verificador não confere. "
                                      "Passe o leitor na etiqueta outra vez ou digite o número/ano do protocolo."));
    if (label.result != Result::Protocol)
        return refused(QStringLiteral("Este código de barras não é de uma etiqueta de protocolo."));
    ConsultationInput in = make(Kind::Key);
    in.fromLabel = true;
    in.number = label.number;
    in.year = label.year;
    return in;
}

}  // namespace

ConsultationInput ConsultationInput::read(const QString &typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return make(Kind::Empty);

    // Example: "12 / 2026" captures "12" and "2026", and the number is padded to "00012" as the
    // trail keeps it; a number of six digits fails here and falls to the numeric test.
    static const QRegularExpression numberYear(QStringLiteral("^(\\d{1,5})\\s*/\\s*(\\d{4})$"));
    if (const auto m = numberYear.match(text); m.hasMatch()) {
        ConsultationInput in = make(Kind::Key);
        in.number = m.captured(1).rightJustified(5, QLatin1Char('0'));
        in.year = m.captured(2);
        return in;
    }

    // Digits with the punctuation of a CPF or CNPJ, or a label's code.
    static const QRegularExpression numeric(QStringLiteral("^[\\d.\\-/\\s]+$"));
    if (numeric.match(text).hasMatch()) {
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("\\D")));
        // True only when the text had no punctuation or spaces at all, so a label is recognized
        // only as 13 plain digits; "123.456.789-0123" has 13 digits but is not bare and ends as
        // incomplete.
        const bool bare = digits.size() == text.size();
        if (bare && digits.size() == 13)
            return readLabel(digits);
        // Example: "123.456.789-09" leaves 11 digits and is checked as a CPF; with a wrong check
        // digit it is refused rather than searched.
        if (digits.size() == 11) {
            if (!CpfIsValid(digits))
                return refused(QStringLiteral("CPF inválido!"));
            ConsultationInput in = make(Kind::Cpf);
            in.digits = digits;
            return in;
        }
        if (digits.size() == 14) {
            if (!CnpjIsValid(digits))
                return refused(QStringLiteral("CNPJ inválido!"));
            ConsultationInput in = make(Kind::Cnpj);
            in.digits = digits;
            return in;
        }
        // More than 14 digits can be none of the forms; fewer than 11, or 12 or 13 with
        // punctuation, may still be on the way to one and only gets the hint.
        if (digits.size() > 14)
            return refused(QStringLiteral("Número não reconhecido: não é etiqueta, CPF nem CNPJ."));
        return incomplete();
    }

    // A CNPJ of the alphanumeric kind, typed with or without its punctuation,
    // in either case: twelve digits or letters, then two check digits.
    static const QRegularExpression cnpjCharacters(QStringLiteral("^[0-9A-Za-z.\\-/\\s]+$"));
    // The digit test keeps names of letters alone out of this branch.
    if (text.contains(QRegularExpression(QStringLiteral("\\d"))) && cnpjCharacters.match(text).hasMatch()) {
        QString bare = text.toUpper();
        bare.remove(QRegularExpression(QStringLiteral("[.\\-/\\s]")));
        static const QRegularExpression cnpjShape(QStringLiteral("^[0-9A-Z]{12}\\d{2}$"));
        static const QRegularExpression punctuation(QStringLiteral("[.\\-/]"));
        // A body of letters alone is a name with a number after it, unless
        // it carries the CNPJ's punctuation.
        const bool digitInBody = bare.left(12).contains(QRegularExpression(QStringLiteral("\\d")));
        const bool punctuated = text.contains(punctuation);
        // Example: "AB12CD34EF5601" has a digit in its first twelve characters and is checked as a
        // CNPJ; "ABCDEFGHIJKL12" has none and no punctuation, so it goes on to be read as a name.
        if (cnpjShape.match(bare).hasMatch() && (digitInBody || punctuated)) {
            if (!CnpjIsValid(bare))
                return refused(QStringLiteral("CNPJ inválido!"));
            ConsultationInput in = make(Kind::Cnpj);
            in.digits = bare;
            return in;
        }
        // On the way to one: not yet a name to look for.
        if (punctuated && bare.size() < 14)
            return incomplete();
    }

    // Letters are counted, not characters: "12 ab" has two letters and is still incomplete, while
    // its digits and spaces count toward the length limit below.
    int letters = 0;
    for (QChar c : text)
        letters += c.isLetter() ? 1 : 0;
    if (letters < NameMinimum)
        return incomplete();
    // No name is longer than its column, and the database refuses a longer
    // search text outright.
    if (text.size() > NameLength)
        return refused(QStringLiteral("O nome do solicitante tem no máximo %1 letras.").arg(NameLength));
    ConsultationInput in = make(Kind::Name);
    in.namePart = text;
    return in;
}

QString ConsultationInput::hint() { return Hint; }

// Removing each character of NamePunctuation makes the typed part match names as the search
// statement compares them.
QString ConsultationInput::nameSearched() const {
    QString bare = namePart;
    for (QChar c : ConsultationStatements::NamePunctuation)
        bare.remove(c);
    return bare;
}

QString ConsultationInput::description() const {
    switch (kind) {
    case Kind::Key:
        return (fromLabel ? QStringLiteral("Etiqueta do protocolo ") : QStringLiteral("Protocolo ")) + number +
               QLatin1Char('/') + year;
    case Kind::Cpf: return QStringLiteral("CPF ") + digits;
    case Kind::Cnpj: return QStringLiteral("CNPJ ") + digits;
    case Kind::Name: return QStringLiteral("Solicitante com \"") + namePart + QLatin1Char('"');
    // Empty, Incomplete and Refused give their message; for Empty it is empty.
    default: return message;
    }
}

}  // namespace kalvero
