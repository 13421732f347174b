#pragma once

#include <QString>

namespace kalvero {

// The statements of "Estatísticas": each groups the protocols entered in a
// period of days, so that only sums and counts of days reach the program.
// Every one takes the period's first day and the day after its last, in
// that order, where its note says so.
namespace FigureStatements {
// Per year and month of entry: ANO_ENTRADA, MES_ENTRADA, ENTRADOS,
// ARQUIVADOS, CANCELADOS, ABERTOS. Parameters: the two days.
QString enteredByMonth();
// The archived protocols per month of entry and days from entry to
// archiving: ANO_ENTRADA, MES_ENTRADA, DIAS (null when the day is not
// known), QTD. Parameters: the two days.
QString archiveDaysByMonth();
// The same per subject: ASSUNTO, DESCRICAO, DIAS, QTD. Parameters: the two days.
QString archiveDaysBySubject();
// The days each delivery (situation "0") of those protocols stayed in its
// sector, up to the protocol's next delivery, its archiving day or, for the
// last sector of an active protocol, a day given: SETOR, NOME, DIAS (null
// when the stay has no known end), QTD. Parameters: that day, the two days
// of entry, and the day after the last delivery counted.
QString sectorStays();
}  // namespace FigureStatements

}  // namespace kalvero
