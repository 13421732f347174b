/*
 * Reads and edits the text of the database server's configuration file for two settings: the
 * listener's bind address and wire encryption. Each function splits the text on '\n' and matches
 * every line against an anchored, case-insensitive pattern, so a line starting with '#' never
 * matches and counts as commented out. Each edit function first asks its query counterpart and
 * returns the text untouched when nothing needs changing. Otherwise it disables the matching lines
 * by prefixing '#' and appending a tag.
 */
#include "FirebirdConf.h"

#include <QRegularExpression>
#include <QStringList>

namespace kalvero::FirebirdConf {

namespace {

// "RemoteBindAddress = value", the value possibly followed by a comment.
const QRegularExpression &bindingLine() {
    // The capture stops at '#' or whitespace, so "RemoteBindAddress = localhost # note" yields
    // "localhost", and a bare "RemoteBindAddress =" yields an empty value.
    static const QRegularExpression re(QStringLiteral("^\\s*RemoteBindAddress\\s*=\\s*([^#\\s]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString valueOf(const QString &line) {
    const QRegularExpressionMatch m = bindingLine().match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

const QRegularExpression &wireCryptLine() {
    static const QRegularExpression re(QStringLiteral("^\\s*WireCrypt\\s*=\\s*([^#\\s]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

QString boundAddress(const QString &text) {
    // The server reads the file top to bottom: the last setting wins.
    QString bound;
    // An empty value on a later line resets the result, so "RemoteBindAddress = localhost"
    // followed by "RemoteBindAddress =" gives an empty address.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (bindingLine().match(line).hasMatch())
            bound = valueOf(line);
    return bound;
}

QString listenOnEveryInterface(const QString &text) {
    if (boundAddress(text).isEmpty())
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (!valueOf(line).isEmpty())
            line = QStringLiteral("#") + line + QStringLiteral("  # kalvero-setup: listen on every interface");
    return lines.join(QLatin1Char('\n'));
}

bool wireCryptRequired(const QString &text) {
    QString value = QStringLiteral("Required");  // the server's default
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = wireCryptLine().match(line);
        // Lines with an empty value leave the default in place, so the result is false only when
        // the last non-empty value is something other than "required" in any case.
        if (m.hasMatch() && !m.captured(1).isEmpty())
            value = m.captured(1);
    }
    return value.compare(QStringLiteral("Required"), Qt::CaseInsensitive) == 0;
}

QString requireWireCrypt(const QString &text) {
    if (wireCryptRequired(text))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (wireCryptLine().match(line).hasMatch())
            line = QStringLiteral("#") + line + QStringLiteral("  # kalvero-setup: the wire is encrypted");
    // The split of a text ending in '\n' ends with an empty element. Dropping it and then adding
    // '\n' back puts the new line before the final newline rather than after a blank line.
    const bool endsWithLine = text.endsWith(QLatin1Char('\n'));
    if (endsWithLine)
        lines.removeLast();
    lines << QStringLiteral("WireCrypt = Required  # kalvero-setup: the wire is encrypted");
    return lines.join(QLatin1Char('\n')) + (endsWithLine ? QStringLiteral("\n") : QString());
}

}  // namespace kalvero::FirebirdConf
