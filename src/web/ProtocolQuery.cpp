/*
 * Parses the status page's protocol and code fields into a number, a year and a normalized code,
 * or into a message telling the citizen what to correct.
 */
#include "ProtocolQuery.h"

#include "desk/VerificationCode.h"

#include <QRegularExpression>

namespace kalvero {

ProtocolQuery ProtocolQuery::read(const QString &protocol, const QString &code) {
    ProtocolQuery q;
    if (protocol.trimmed().isEmpty() && code.trimmed().isEmpty())
        return q;
    q.verdict = Verdict::Malformed;
    // Leading zeros are skipped before up to five digits are captured: "00012/2026" captures 12
    // and 2026, "123456/2026" does not match, and "0/2026" captures 0, which is refused below.
    static const QRegularExpression key(QStringLiteral("^\\s*0*([0-9]{1,5})\\s*/\\s*([0-9]{4})\\s*$"));
    // Overlong input is refused before the regex runs on it.
    const QRegularExpressionMatch m =
        protocol.size() > ProtocolLimit ? QRegularExpressionMatch() : key.match(protocol);
    if (!m.hasMatch() || m.captured(1).toInt() == 0) {
        q.message = QStringLiteral("Informe o número do protocolo e o ano separados por barra, como no comprovante: "
                                   "00012/2026.");
        return q;
    }
    q.code = VerificationCode::normalized(code.size() > CodeLimit ? QString() : code);
    if (q.code.isEmpty()) {
        q.message = QStringLiteral("Informe o código de verificação impresso no comprovante: 8 letras e números.");
        return q;
    }
    // Padding restores five digits, so 12 becomes 00012.
    q.number = m.captured(1).rightJustified(5, QLatin1Char('0'));
    q.year = m.captured(2);
    q.verdict = Verdict::Ready;
    return q;
}

}  // namespace kalvero
