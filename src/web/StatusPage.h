#pragma once

#include "desk/PublicStatusStore.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kalvero {

// The status page's HTML and its style sheet: plain HTML in Portuguese,
// without scripts, readable on a phone, every field with its label, the
// focus always visible, text at a contrast of at least 4.5:1.
namespace StatusPage {

struct Form {
    QString protocol;  // as typed, shown again when something must be corrected
    QString message;   // what went wrong; empty on the first visit
};

QByteArray form(const Form &form = {});
// A wrong code and a protocol that does not exist get this one page.
QByteArray notFound(const QString &protocol);
QByteArray result(const PublicStatus &status, const QDate &today);
QByteArray tooMany(int seconds);
QByteArray unavailable();
QByteArray pageNotFound();
QByteArray styleSheet();

// The words of a status for a citizen.
QString statusWords(const QString &status);

// The pairs of colours the style sheet puts text on, foreground first, for
// the contrast check.
struct ColourPair {
    const char *foreground;
    const char *background;
};
QVector<ColourPair> colourPairs();

}  // namespace StatusPage

}  // namespace kalvero
