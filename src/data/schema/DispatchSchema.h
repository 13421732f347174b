#pragma once

#include "TableDefinition.h"

class QDate;

namespace kalvero {

// The folders' trips between sectors, beside the template's tables (whose
// columns keep their meaning): a dispatch of folders to one sector, its
// items (each the movement it wrote), the receipt of a movement, and the
// folders on a dispatch not yet received, whose key lets one dispatch only
// hold a folder at a time.
namespace DispatchSchema {
const TableDefinition &dispatchTable();        // TBREMESSA
const TableDefinition &itemTable();            // TBREMESSA_ITEM
const TableDefinition &receiptTable();         // TBRECEBIMENTO
const TableDefinition &travellingTable();      // TBPROTOCOLO_EM_REMESSA
const TableDefinition &receiptsSinceTable();   // TBRECEBIMENTO_INICIO
QVector<const TableDefinition *> tables();
// The day the unit began to record receipts: movements written before it
// are taken as received, so that the history does not all wait at once.
QString startStatement();  // the day, bound
}  // namespace DispatchSchema

// TBRECEBIMENTO.SITUACAO
namespace ReceiptSituation {
inline const QString Received = QStringLiteral("R");
inline const QString Missing = QStringLiteral("N");  // "não recebido", with its reason
// "recebido por MARIA em 05/06/2014", "não recebido (PASTA NÃO VEIO)"; empty
// for no receipt.
QString text(const QString &situation, const QDate &on, const QString &by, const QString &remark);
}  // namespace ReceiptSituation

}  // namespace kalvero
