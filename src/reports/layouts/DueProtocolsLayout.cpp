/*
 * Builds the list of protocols due on ColumnListLayout. It uses six fixed columns and one row per
 * protocol, with the delay measured against the given day. The subtitle adds that day to what was
 * listed, and a single closing line counts the rows.
 */
#include "DueProtocolsLayout.h"

#include "data/DateText.h"
#include "data/session/SessionState.h"

namespace kalvero {

namespace {

const QVector<ColumnListLayout::Column> &columns() {
    // Built once. Each column starts 0.5 mm after the one before ends, and "Onde está" ends at
    // 147.5 + 42.5 = 190 mm, the printable width.
    static const QVector<ColumnListLayout::Column> c{
        {QStringLiteral("PROTOCOLO"), QStringLiteral("Protocolo"), 0.0, 16.0},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 16.5, 48.0},
        {QStringLiteral("ASSUNTO"), QStringLiteral("Assunto"), 65.0, 45.0},
        {QStringLiteral("PREVISAO"), QStringLiteral("Previsão"), 110.5, 16.0},
        {QStringLiteral("ATRASO"), QStringLiteral("Atraso"), 127.0, 20.0},
        {QStringLiteral("SETOR"), QStringLiteral("Onde está"), 147.5, 42.5},
    };
    return c;
}

QList<QVariantList> rowsOf(const QVector<DueProtocol> &rows, const QDate &today) {
    QList<QVariantList> out;
    for (const DueProtocol &p : rows)
        out << QVariantList{p.number + QLatin1Char('/') + p.year, p.requester, p.subject,
                            DateText::fromDate(p.due), lateText(p.daysLate(today)),
                            p.whereNow()};
    return out;
}

}  // namespace

// The same today both sets the rows' delays and is named in the subtitle.
DueProtocolsLayout::DueProtocolsLayout(const QVector<DueProtocol> &rows, const QDate &today, const QString &listed,
                                       const SessionState &session)
    : ColumnListLayout(columns(), rowsOf(rows, today), session,
                       {QStringLiteral("Prazos dos Protocolos"), QStringLiteral("PRAZOS DOS PROTOCOLOS"),
                        listed + QStringLiteral(" Situação em ") + DateText::fromDate(today) + QLatin1Char('.'),
                        {QStringLiteral("Protocolos listados: %1.").arg(rows.size())}}) {}

}  // namespace kalvero
