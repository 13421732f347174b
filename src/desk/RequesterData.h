#pragma once

#include "ConsultationInput.h"
#include "ConsultationStore.h"
#include "data/audit/TrailEntry.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace kalvero {

class Connection;

// The CPF, or else the CNPJ, punctuated as the requester registry shows it.
QString requesterDocumentText(const QString &cpf, const QString &cnpj);

// One requester as the registry lists it for a choice.
struct RequesterFound {
    int code = 0;
    QString cpf;
    QString cnpj;
    QString name;
};

// Everything the unit's register holds about one requester: the person's
// own data, and each protocol opened in their name with its documents and
// its whole path. What a citizen receives when asking for their data.
struct RequesterData {
    struct Protocol {
        QString number;
        QString year;
        QDate entry;
        QString status;  // ProtocolStatus code
        QString subject;
        QString description;
        ProtocolDetail detail;
    };

    int code = 0;
    QString cpf;
    QString cnpj;
    QString name;
    QString street;
    QString houseNumber;
    QString complement;
    QString district;
    QString postalCode;
    QString city;
    QString state;
    QString email;
    QString telephone;
    QVector<Protocol> protocols;  // oldest first
    QVector<TrailRow> trail;      // the trail's rows that name them, oldest first

    bool company() const { return !cnpj.isEmpty(); }
};

// Reads on the unit's connection given, in read-only transactions.
namespace RequesterDataStore {

// The most requesters a search lists; a narrower search finds the rest.
constexpr int ListLimit = 200;

// The requesters whose CPF or CNPJ is the one read (typed with or without
// its punctuation), or whose name contains the part read (case and accents
// ignored), by name. Empty for any other input. more is set when there were
// more than ListLimit.
QVector<RequesterFound> find(Connection &unit, const ConsultationInput &input, bool *more = nullptr);

// Nothing when no requester has the code.
std::optional<RequesterData> read(Connection &unit, int requesterCode);

}  // namespace RequesterDataStore

}  // namespace kalvero
