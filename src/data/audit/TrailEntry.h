#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kalvero {

// What one write did, as the trail keeps it: the table and the row's key,
// the action, the protocol and the requester it concerns (for the filters and
// a requester's own data), and the values before and after of the columns
// that changed, one "COLUNA: antes -> depois" per line.
struct TrailEntry {
    QString table;
    QString key;     // "IDPROTOCOLO=00012; ANO=2026"; empty for a one-row table
    QString action;  // one of TrailAction
    QString protocol;   // "00012/2026" when the row belongs to one
    QVariant requester; // IDSOLICITANTE when the row names one
    QString values;
};

// A trail row as stored: the entry, who and when, and its place in the chain.
struct TrailRow {
    qint64 sequence = 0;
    QDateTime when;
    QString operatorName;
    QString workstation;
    TrailEntry entry;
    QString previousHash;
    QString hash;

    // The row's own content as the hash covers it, the previous hash included.
    QByteArray content() const;
    // SHA-256 of content(), in lowercase hex.
    QString computedHash() const;
};

namespace TrailAction {
inline const QString Insert = QStringLiteral("INCLUSÃO");
inline const QString Update = QStringLiteral("ALTERAÇÃO");
inline const QString Delete = QStringLiteral("EXCLUSÃO");
inline const QString Cancel = QStringLiteral("CANCELAMENTO");
inline const QString Backup = QStringLiteral("BACKUP");
inline const QString Restore = QStringLiteral("RESTAURAÇÃO");
}  // namespace TrailAction

// The head of an empty trail: no row before the first.
inline const QString TrailStartHash = QString(64, QLatin1Char('0'));

}  // namespace kalvero
