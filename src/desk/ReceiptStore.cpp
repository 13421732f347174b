/*
 * Keeps the receiving desk's list of deliveries and writes their receipts. scan turns typed text
 * into list entries, either from a whole dispatch through dispatch() or from one protocol's latest
 * delivery. markMissing, remove and clear edit the list. confirm writes one receipt row per entry
 * plus a folder release, all in one WriteTransaction. m_query is the read set shared by every
 * lookup, opened and closed within each call. m_receipts holds the rows being written. A duplicate
 * key during confirm removes the deliveries another desk settled and leaves the rest for a new
 * confirm.
 */
#include "ReceiptStore.h"

#include "ConsultationInput.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DispatchBarcodeText.h"
#include "data/Failure.h"
#include "data/firebird/Connection.h"
#include "data/firebird/FirebirdError.h"
#include "data/modules/DispatchStatements.h"
#include "data/records/WriteTransaction.h"
#include "data/schema/DispatchSchema.h"

#include <algorithm>

namespace kalvero {

namespace {

// Reads by row index through valueAt, without moving the cursor.
QVariant at(const RecordSet &set, int row, const char *field) {
    return set.valueAt(row, set.fieldIndex(QLatin1String(field)));
}

// Both wordings show receivedOn. Only Missing gets the "não recebido" text.
QString settledText(const Delivery &d) {
    if (d.receipt == ReceiptSituation::Missing)
        return QStringLiteral("O protocolo %1 foi marcado como não recebido em %2.")
            .arg(d.key(), DateText::fromDate(d.receivedOn));
    return QStringLiteral("O protocolo %1 já foi recebido em %2.").arg(d.key(), DateText::fromDate(d.receivedOn));
}

}  // namespace

// std::all_of is true on an empty range, so a dispatch with no items counts as complete.
bool DispatchSummary::complete() const {
    return std::all_of(items.begin(), items.end(), [](const Delivery &d) { return d.settled(); });
}

ReceiptStore::ReceiptStore(Connection &unit)
    : m_unit(unit), m_query(QStringLiteral("SQLRecebimento")), m_receipts(QStringLiteral("cdsTBRecebimento")) {
    m_query.setConnection(&unit);
    m_receipts.setConnection(&unit);
    m_receipts.declareTable(DispatchSchema::receiptTable());
}

// Reads the set's current row, so each caller must place the cursor first: dispatch through
// setRecNo, scan through first().
Delivery ReceiptStore::deliveryAt(RecordSet &set, const QString &number, const QString &year) const {
    const int row = set.currentRow();
    Delivery d;
    d.number = number;
    d.year = year;
    d.movement = at(set, row, "IDMOVIMENTACAO").toInt();
    d.receipt = at(set, row, "SITUACAO_RECEBIMENTO").toString();
    d.receivedOn = at(set, row, "DATA_RECEBIMENTO").toDate();
    d.receivedBy = at(set, row, "OPERADOR_RECEBIMENTO").toString();
    return d;
}

DispatchSummary ReceiptStore::dispatch(int number, const QString &year) {
    DispatchSummary s;
    m_query.openWith(DispatchStatements::dispatch(), {number, year});
    // An empty result leaves number at 0, which scan takes as "not found".
    if (m_query.isEmpty()) {
        m_query.close();
        return s;
    }
    s.number = number;
    s.year = year;
    // field() reads the cursor's row, here the first row of the dispatch result.
    s.sector = m_query.field(QStringLiteral("SETOR")).value().toInt();
    s.sectorName = m_query.field(QStringLiteral("SETORNOME")).asString();
    s.personName = m_query.field(QStringLiteral("RESPONSAVELNOME")).asString();
    s.date = m_query.field(QStringLiteral("DATA")).value().toDate();
    s.time = m_query.field(QStringLiteral("HORA")).value().toTime();
    s.operatorCode = m_query.field(QStringLiteral("SOPERADOR")).asString();
    s.operatorName = m_query.field(QStringLiteral("NOMEOPERADOR")).asString();
    s.remarks = m_query.field(QStringLiteral("OBSERVACAO")).asString();
    // Reopening m_query replaces the header result with the items.
    m_query.openWith(DispatchStatements::itemsOf(), {number, year});
    for (int row = 0; row < m_query.recordCount(); ++row) {
        // setRecNo counts from 1, so row + 1 puts the cursor on the row that at() reads, and
        // deliveryAt agrees with it.
        m_query.setRecNo(row + 1);
        Delivery d = deliveryAt(m_query, at(m_query, row, "IDPROTOCOLO").toString(), at(m_query, row, "ANO").toString());
        d.requester = at(m_query, row, "SOLICITANTE").toString();
        d.subject = at(m_query, row, "ASSUNTO").toString();
        // The dispatch's sector, date and time come from the header and are copied to each item.
        d.sector = s.sector;
        d.sectorName = s.sectorName;
        d.sentOn = s.date;
        d.sentAt = s.time;
        d.dispatch = number;
        d.dispatchYear = year;
        d.remark = at(m_query, row, "OBSERVACAO_RECEBIMENTO").toString();
        s.items << d;
    }
    m_query.close();
    return s;
}

QVector<Delivery> ReceiptStore::pending(int sector) {
    QVector<Delivery> out;
    // The statement takes the sector in two parameters.
    m_query.openWith(DispatchStatements::pending(), {sector, sector});
    out.reserve(m_query.recordCount());
    for (int row = 0; row < m_query.recordCount(); ++row) {
        Delivery d;
        d.number = at(m_query, row, "IDPROTOCOLO").toString();
        d.year = at(m_query, row, "ANO").toString();
        d.movement = at(m_query, row, "IDMOVIMENTACAO").toInt();
        d.requester = at(m_query, row, "SOLICITANTE").toString();
        d.subject = at(m_query, row, "ASSUNTO").toString();
        d.sector = at(m_query, row, "SETOR").toInt();
        d.sectorName = at(m_query, row, "SETORNOME").toString();
        d.sentOn = at(m_query, row, "DATA").toDate();
        d.sentAt = at(m_query, row, "HORA").toTime();
        d.dispatch = at(m_query, row, "IDREMESSA").toInt();
        d.dispatchYear = at(m_query, row, "ANO_REMESSA").toString();
        out << d;
    }
    m_query.close();
    return out;
}

void ReceiptStore::add(const Delivery &d) { m_list << d; }

ReceiptStore::Scan ReceiptStore::scan(const QString &typed) {
    Scan scan;
    // Compares only the keys ("number/year"), so a protocol already on the list is repeated
    // whatever its movement.
    const auto listed = [this](const QString &key) {
        return std::any_of(m_list.begin(), m_list.end(), [&](const Delivery &d) { return d.key() == key; });
    };

    // The slip's barcode is tried first, and any other text is read as a protocol key.
    const DispatchBarcodeText::Reading slip = DispatchBarcodeText::read(typed);
    if (slip.isDispatch) {
        const DispatchSummary s = dispatch(slip.number, slip.year);
        const QString name = QStringLiteral("%1/%2").arg(slip.number).arg(slip.year);
        if (s.number == 0) {
            scan.message = QStringLiteral("Remessa %1 não encontrada.").arg(name);
            return scan;
        }
        if (s.complete()) {
            scan.message = QStringLiteral("A remessa %1 já foi recebida por inteiro.").arg(name);
            return scan;
        }
        // Only unsettled deliveries not yet listed are added. Example: a slip of 3 items, with one
        // received and one already listed, adds 1.
        for (const Delivery &d : s.items)
            if (!d.settled() && !listed(d.key())) {
                add(d);
                ++scan.added;
            }
        // Added when anything was added. Otherwise Repeated, since a complete dispatch was refused
        // above.
        scan.result = scan.added > 0 ? Scan::Result::Added : Scan::Result::Repeated;
        if (scan.added == 0)
            scan.message = QStringLiteral("Os protocolos da remessa %1 já estão na lista.").arg(name);
        return scan;
    }

    const ConsultationInput input = ConsultationInput::read(typed);
    // notAKey gives a message only when the text is not a key, so an empty message means go on.
    scan.message =
        input.notAKey(QStringLiteral("Leia o código da guia de remessa, a etiqueta do protocolo ou digite o número/ano."));
    if (!scan.message.isEmpty())
        return scan;
    const QString key = input.number + QLatin1Char('/') + input.year;
    if (listed(key)) {
        scan.result = Scan::Result::Repeated;
        scan.message = QStringLiteral("O protocolo %1 já está na lista.").arg(key);
        return scan;
    }
    m_query.openWith(DispatchStatements::latestDeliveryOf(), {input.number, input.year});
    if (m_query.isEmpty()) {
        m_query.close();
        scan.message = QStringLiteral("O protocolo %1 não tem entrega a receber.").arg(key);
        return scan;
    }
    m_query.first();
    Delivery d = deliveryAt(m_query, input.number, input.year);
    d.sector = m_query.field(QStringLiteral("SETOR")).value().toInt();
    d.sectorName = m_query.field(QStringLiteral("SETORNOME")).asString();
    d.sentOn = m_query.field(QStringLiteral("DATA")).value().toDate();
    d.sentAt = m_query.field(QStringLiteral("HORA")).value().toTime();
    d.dispatch = m_query.field(QStringLiteral("IDREMESSA")).value().toInt();
    d.dispatchYear = m_query.field(QStringLiteral("ANO_REMESSA")).asString();
    // SDATAMOV and RECEBIMENTO_DESDE are read before the set is closed.
    const QDate written = m_query.field(QStringLiteral("SDATAMOV")).value().toDate();
    const QDate since = m_query.field(QStringLiteral("RECEBIMENTO_DESDE")).value().toDate();
    m_query.close();
    // A settled delivery is refused with its settled text before the date check.
    if (d.settled()) {
        scan.message = settledText(d);
        return scan;
    }
    // With no RECEBIMENTO_DESDE date there is no cutoff. Otherwise a movement written before that
    // date is refused.
    if (since.isValid() && written < since) {
        scan.message = QStringLiteral("A entrega do protocolo %1 é de antes do registro de recebimentos.").arg(key);
        return scan;
    }
    add(d);
    scan.added = 1;
    scan.result = Scan::Result::Added;
    return scan;
}

void ReceiptStore::markMissing(int index, const QString &reason) {
    // An index out of range does nothing.
    if (index < 0 || index >= m_list.size())
        return;
    const QString trimmed = reason.trimmed();
    // Checked after trimming. The throw leaves the delivery unchanged.
    if (trimmed.size() > RemarkLength)
        throw Failure(QStringLiteral("O motivo passa de %1 caracteres.").arg(RemarkLength));
    Delivery &d = m_list[index];
    // An empty reason clears both the mark and the remark.
    d.receipt = trimmed.isEmpty() ? QString() : ReceiptSituation::Missing;
    d.remark = trimmed;
}

void ReceiptStore::remove(int index) {
    if (index >= 0 && index < m_list.size())
        m_list.removeAt(index);
}

void ReceiptStore::clear() { m_list.clear(); }

int ReceiptStore::confirm(const DeskOperator &by, const QString &remark) {
    // Both checks run before anything is opened or written.
    if (m_list.isEmpty())
        throw Failure(QStringLiteral("Leia a guia de remessa ou as etiquetas dos protocolos recebidos."));
    if (remark.size() > RemarkLength)
        throw Failure(QStringLiteral("A observação passa de %1 caracteres.").arg(RemarkLength));
    // One clock reading is used, so every row carries the same date and time.
    const QDateTime now = Clock::now();
    m_receipts.openWith(DispatchStatements::noRowOf(DispatchSchema::receiptTable().name));
    for (const Delivery &d : std::as_const(m_list)) {
        const bool missing = d.receipt == ReceiptSituation::Missing;
        m_receipts.append();
        m_receipts.field(QStringLiteral("IDPROTOCOLO")).setAsString(d.number);
        m_receipts.field(QStringLiteral("ANO")).setAsString(d.year);
        m_receipts.field(QStringLiteral("IDMOVIMENTACAO")).setAsInteger(d.movement);
        m_receipts.field(QStringLiteral("SITUACAO"))
            .setAsString(missing ? ReceiptSituation::Missing : ReceiptSituation::Received);
        m_receipts.field(QStringLiteral("DATA")).setValue(now.date());
        m_receipts.field(QStringLiteral("HORA")).setValue(now.time());
        m_receipts.field(QStringLiteral("SOPERADOR")).setAsString(by.code);
        // The operator's name is cut to 80 characters.
        m_receipts.field(QStringLiteral("NOMEOPERADOR")).setAsString(by.name.left(80));
        // A missing delivery carries its own reason, and a received one carries the shared remark.
        // Empty text is written as null.
        const QString text = missing ? d.remark : remark.trimmed();
        m_receipts.field(QStringLiteral("OBSERVACAO")).setValue(text.isEmpty() ? QVariant() : QVariant(text));
        m_receipts.post();
    }
    try {
        const Connection::WaitLabel label(m_unit, QStringLiteral("Gravando o recebimento"));
        WriteTransaction save(m_unit);
        // The receipts and each folder's release share one transaction, so either all of them are
        // written or none.
        m_receipts.applyUpdates(save);
        for (const Delivery &d : std::as_const(m_list))
            save.execute(DispatchStatements::releaseFolder(), {d.number, d.year, d.movement});
        save.commit();
    } catch (const DatabaseError &e) {
        // Any DatabaseError drops the pending rows first. An error other than a duplicate key is
        // rethrown with the list untouched.
        m_receipts.cancelUpdates();
        m_receipts.close();
        if (!e.isDuplicateKey())
            throw;
        // Another desk confirmed some of them meanwhile: those leave the list.
        QStringList taken;
        // The walk runs backwards so that removeAt does not shift entries still to be visited.
        // prepend keeps the removed keys in list order.
        for (int i = int(m_list.size()) - 1; i >= 0; --i) {
            const Delivery &d = m_list.at(i);
            m_query.openWith(DispatchStatements::latestDeliveryOf(), {d.number, d.year});
            // An entry counts as taken when there is no latest delivery, when the latest delivery
            // is another movement, or when it already has a receipt.
            const bool settled = m_query.isEmpty() ||
                                 m_query.field(QStringLiteral("IDMOVIMENTACAO")).value().toInt() != d.movement ||
                                 !m_query.field(QStringLiteral("SITUACAO_RECEBIMENTO")).isNull();
            m_query.close();
            if (settled) {
                taken.prepend(d.key());
                m_list.removeAt(i);
            }
        }
        throw Failure(QStringLiteral("Nada foi gravado: outra estação de trabalho registrou o recebimento de %1 "
                                     "no mesmo momento. Esses saíram da lista; confirme de novo.")
                          .arg(taken.join(QStringLiteral(", "))));
    }
    // The count is taken before the list is cleared.
    const int written = int(m_list.size());
    m_receipts.close();
    m_list.clear();
    return written;
}

}  // namespace kalvero
