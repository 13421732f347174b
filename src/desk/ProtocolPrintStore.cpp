/*
 * Opens the report module's datasets for one protocol's receipts and labels, and writes the label
 * rows that the label layouts print. Each label run first reads the page count, plus the document
 * name for the per-document kind, into a LabelRows. writeLabelRows then caches one TBREL_AUX row
 * per page in cdsTBRel_AUX and exchanges them for the operator's earlier rows of that kind in one
 * transaction. Afterwards the set is opened again on what was committed.
 */
#include "ProtocolPrintStore.h"

#include "data/modules/TUDMRelatorio.h"
#include "data/modules/UnitStatements.h"
#include "data/records/RecordSet.h"
#include "data/records/WriteTransaction.h"

namespace kalvero {

ProtocolPrintStore::ProtocolPrintStore(TUDMRelatorio &reports) : m_reports(reports) {}

void ProtocolPrintStore::loadReceiptWithDocuments(const QString &number, const QString &year) {
    m_reports.cdsComprovante.openWith(PrintStatements::receiptWithDocuments(), {number, year});
}

void ProtocolPrintStore::loadReceiptWithoutDocuments(const QString &number, const QString &year) {
    m_reports.cdsComprovanteSemDocumento.openWith(PrintStatements::receiptWithoutDocuments(), {number, year});
}

void ProtocolPrintStore::loadProtocolLabel(const QString &number, const QString &year) {
    m_reports.cdsEtiquetaProtocolo.openWith(PrintStatements::protocolLabel(), {number, year});
}

// When the document is not found, pages stays 0. No row is written, but the operator's earlier
// rows are still removed unless mayWrite declines.
int ProtocolPrintStore::prepareDocumentLabels(const QString &number, const QString &year, int document,
                                              const QString &operatorCode, const RunCheck &mayWrite) {
    RecordSet &d = m_reports.cdsEtiquetaDocumentos;
    d.openWith(PrintStatements::documentLabel(), {number, year, document});
    LabelRows rows{number, year};
    if (!d.isEmpty()) {
        rows.entryDate = d.field(QStringLiteral("DATADEENTRADA")).value();
        rows.documentName = d.field(QStringLiteral("NOMEDOCUMENTO")).asString();
        rows.pages = int(d.field(QStringLiteral("PAGINA")).asInteger());
    }
    return writeLabelRows(LabelKind::PerDocument, operatorCode, rows, mayWrite);
}

int ProtocolPrintStore::prepareGroupedLabels(const QString &number, const QString &year,
                                             const QString &operatorCode, const RunCheck &mayWrite) {
    RecordSet &total = m_reports.cdsEtiquetaSeqAgrupada;
    total.openWith(PrintStatements::groupedPageTotal(), {number, year});
    LabelRows rows{number, year};
    if (!total.isEmpty()) {
        rows.entryDate = total.field(QStringLiteral("DATADEENTRADA")).value();
        rows.pages = int(total.field(QStringLiteral("TOTAL")).asInteger());
    }
    return writeLabelRows(LabelKind::Grouped, operatorCode, rows, mayWrite);
}

int ProtocolPrintStore::writeLabelRows(LabelKind kind, const QString &operatorCode, const LabelRows &rows,
                                       const RunCheck &mayWrite) {
    // When no check is given, every run is written. The check sees the page count before any
    // dataset is touched, so declining leaves TBREL_AUX and cdsTBRel_AUX as they were.
    if (mayWrite && !mayWrite(rows.pages))
        return Declined;
    RecordSet &aux = m_reports.cdsTBRel_AUX;
    const QVariantList operatorAndKind{operatorCode, int(kind)};
    // The set is opened on the operator's rows of this kind so that the appended rows are cached
    // in it until applyUpdates.
    aux.openWith(LabelScratchStatements::ofOperator(), operatorAndKind);
    try {
        // Each row carries its page and the total, so 3 pages give 1/3, 2/3 and 3/3.
        for (int page = 1; page <= rows.pages; ++page) {
            aux.append();
            aux.field(QStringLiteral("OPERADOR")).setAsString(operatorCode);
            aux.field(QStringLiteral("TIPOREL")).setAsInteger(int(kind));
            aux.field(QStringLiteral("IDPROTOCOLO")).setAsString(rows.number);
            aux.field(QStringLiteral("ANO")).setAsString(rows.year);
            aux.field(QStringLiteral("DATAENTRADA")).setValue(rows.entryDate);
            aux.field(QStringLiteral("NOMEDOCUMENTO")).setAsString(rows.documentName);
            aux.field(QStringLiteral("PAG_ATUAL")).setAsInteger(page);
            aux.field(QStringLiteral("PAG_TOTAL")).setAsInteger(rows.pages);
            aux.post();
        }
        // The earlier rows go only together with the new ones coming in.
        WriteTransaction save(*aux.connection());
        // The removal runs before the cached inserts are applied in the same transaction, so it
        // can only take the earlier rows.
        save.execute(LabelScratchStatements::removeOfOperator(), operatorAndKind);
        aux.applyUpdates(save);
        save.commit();
    } catch (...) {
        aux.cancel();
        aux.cancelUpdates();
        aux.close();
        throw;
    }
    // The set is opened again from the database, so it shows the committed rows instead of the
    // cache.
    aux.openWith(LabelScratchStatements::ofOperator(), operatorAndKind);
    return rows.pages;
}

}  // namespace kalvero
