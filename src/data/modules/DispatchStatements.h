#pragma once

#include <QString>

namespace kalvero {

// The statements of dispatches and receipts. A protocol is always its number
// and year; a dispatch its number and year.
namespace DispatchStatements {
// No row, with the table's columns: a set that only inserts starts from it.
QString noRowOf(const QString &table);
QString highestNumberOfYear();  // TBREMESSA: the year
// One folder as a scan checks it: STATUS, SOLICITANTE, ASSUNTO, and the
// dispatch it travels on (IDREMESSA, ANO_REMESSA; null when none).
QString folder();
// The same check inside the save's transaction: STATUS, IDREMESSA,
// ANO_REMESSA, in this order.
QString folderInSave();
// A dispatch with its sector (SETORNOME) and person (RESPONSAVELNOME): the number and year.
QString dispatch();
// A dispatch's folders in the order they were scanned, with requester,
// subject and the receipt of each (SITUACAO_RECEBIMENTO null: not yet).
QString itemsOf();
// A protocol's latest delivery (cancelled ones left out), with its receipt
// and the dispatch it went on: the number and year.
QString latestDeliveryOf();
// Every movement of a protocol with its receipt and dispatch, and whether
// receipts were kept when it was written (RECEBIMENTO_MANTIDO 1): the
// number and year.
QString receiptsOf();
// The deliveries not yet received, oldest first: only each protocol's
// latest, written since receipts began. Takes the sector twice (0: every
// sector).
QString pending();
// Lets the folder travel again once its delivery is received or marked
// missing: the protocol's number and year, the movement.
QString releaseFolder();
}  // namespace DispatchStatements

}  // namespace kalvero
