/*
 * Collects the folders of one dispatch in memory, then writes them in one numbered save. scan,
 * remove and clear keep m_folders and m_keys in step, and m_keys catches a folder read twice. save
 * checks the destination and opens the four write sets empty, then fills the dispatch row and
 * passes it to NumberedSave. NumberedSave takes the dispatch's number in its year and one movement
 * number per folder. Its callback fillFolders checks each folder again inside the write and
 * appends a movement, an item and a travelling row for it. The sets are closed whether the save
 * succeeds or throws, and the list is cleared only on success.
 */
#include "DispatchStore.h"

#include "ConsultationInput.h"

#include "data/Clock.h"
#include "data/Failure.h"
#include "data/modules/DispatchStatements.h"
#include "data/modules/UnitNumbering.h"
#include "data/records/WriteTransaction.h"
#include "data/schema/DispatchSchema.h"
#include "data/schema/UnitSchema.h"

namespace kalvero {

namespace {

// Opens the set with a statement that returns no row of the table, so the set holds only what is
// appended afterwards.
void openEmpty(RecordSet &set, Connection &unit, const TableDefinition &table) {
    set.setConnection(&unit);
    set.declareTable(table);
    set.openWith(DispatchStatements::noRowOf(table.name));
}

// Empty text is stored as null.
QVariant orNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
// Code 0 is stored as null: person 0 means the sector itself.
QVariant orNull(int code) { return code == 0 ? QVariant() : QVariant(code); }

}  // namespace

// Only the folder query is bound here. The write sets are bound again by openEmpty on each save.
// One row per number/year is enough, hence the fetch limit of 1.
DispatchStore::DispatchStore(Connection &unit)
    : m_unit(unit),
      m_folderQuery(QStringLiteral("SQLRemessaProtocolo")),
      m_dispatch(QStringLiteral("cdsTBRemessa")),
      m_movements(QStringLiteral("cdsTBMovimentacaoDaRemessa")),
      m_items(QStringLiteral("cdsTBRemessa_Item")),
      m_travelling(QStringLiteral("cdsTBProtocolo_Em_Remessa")) {
    m_folderQuery.setConnection(&unit);
    m_folderQuery.setFetchLimit(1);
}

// Checked in order, so the first match gives the message: cancelled, then archived, then already
// on a dispatch (a non-null dispatch number). Used at scan time and again inside the save.
QString DispatchStore::refusal(const QString &key, const QString &status, const QVariant &dispatchNumber,
                               const QVariant &dispatchYear) {
    if (status == ProtocolStatus::Cancelled)
        return QStringLiteral("O protocolo %1 está cancelado e não pode ser remetido.").arg(key);
    if (status == ProtocolStatus::Archived)
        return QStringLiteral("O protocolo %1 está arquivado e não pode ser remetido.").arg(key);
    if (!dispatchNumber.isNull())
        return QStringLiteral("O protocolo %1 já está na remessa %2/%3, aguardando recebimento.")
            .arg(key, dispatchNumber.toString(), dispatchYear.toString());
    return {};
}

// Input that is not a protocol key returns the Refused default with the input's message. A
// repeated key is caught before any query. A protocol not found, or one refusal names, is refused
// but still carries its requester and subject.
DispatchStore::Scan DispatchStore::scan(const QString &typed) {
    Scan scan;
    const ConsultationInput input = ConsultationInput::read(typed);
    scan.message = input.notAKey(QStringLiteral("Leia a etiqueta do protocolo ou digite o número/ano (00012/2026)."));
    if (!scan.message.isEmpty())
        return scan;
    scan.folder.number = input.number;
    scan.folder.year = input.year;
    const QString key = scan.folder.key();
    if (m_keys.contains(key)) {
        scan.result = Scan::Result::Repeated;
        scan.message = QStringLiteral("O protocolo %1 já está na lista.").arg(key);
        return scan;
    }
    m_folderQuery.openWith(DispatchStatements::folder(), {input.number, input.year});
    if (m_folderQuery.isEmpty()) {
        scan.message = QStringLiteral("Protocolo %1 não encontrado.").arg(key);
        return scan;
    }
    scan.message = refusal(key, m_folderQuery.field(QStringLiteral("STATUS")).asString(),
                           m_folderQuery.field(QStringLiteral("IDREMESSA")).value(),
                           m_folderQuery.field(QStringLiteral("ANO_REMESSA")).value());
    scan.folder.requester = m_folderQuery.field(QStringLiteral("SOLICITANTE")).asString();
    scan.folder.subject = m_folderQuery.field(QStringLiteral("ASSUNTO")).asString();
    // The query is closed once its row is read, so it holds nothing between scans.
    m_folderQuery.close();
    if (!scan.message.isEmpty())
        return scan;
    scan.result = Scan::Result::Added;
    m_folders << scan.folder;
    m_keys.insert(key);
    return scan;
}

// An index out of range is ignored. The folder's key leaves m_keys with it, so it can be read
// again.
void DispatchStore::remove(int index) {
    if (index < 0 || index >= m_folders.size())
        return;
    m_keys.remove(m_folders.at(index).key());
    m_folders.removeAt(index);
}

void DispatchStore::clear() {
    m_folders.clear();
    m_keys.clear();
}

// Runs inside the save's transaction after the numbers are taken. movementNumbers.at(i) belongs to
// m_folders.at(i) because save adds one movement scope per folder in list order. Any throw here
// aborts the whole dispatch.
void DispatchStore::fillFolders(WriteTransaction &save, const QVariant &number, const QVariantList &movementNumbers,
                                const DispatchDestination &to, const QString &operatorCode) {
    const QDateTime now = Clock::now();
    // The year comes from the dispatch row already filled, so the item and travelling rows match
    // it.
    const QString dispatchYear = m_dispatch.field(QStringLiteral("ANO")).asString();
    for (int i = 0; i < m_folders.size(); ++i) {
        const DispatchFolder &f = m_folders.at(i);
        // Read again in the dispatch's turn: another desk's dispatch of the
        // same folder has committed before this point, or waits after it.
        const QVariantList key{f.number, f.year};
        const QVariantList current = save.firstRow(DispatchStatements::folderInSave(), key);
        if (current.isEmpty())
            throw Failure(QStringLiteral("A remessa não foi gravada: o protocolo %1 não existe mais.").arg(f.key()));
        // The columns are read positionally as status, dispatch number and dispatch year, the same
        // order refusal takes them in.
        const QString refused = refusal(f.key(), current.at(0).toString(), current.at(1), current.at(2));
        if (!refused.isEmpty())
            throw Failure(QStringLiteral("A remessa não foi gravada: ") + refused +
                          QStringLiteral(" Retire-o da lista e grave de novo."));

        // One movement, one item and one travelling row per folder, linked by the same movement
        // number. ORDEM numbers the items from 1 in list order.
        m_movements.append();
        m_movements.field(QStringLiteral("IDMOVIMENTACAO")).setValue(movementNumbers.at(i));
        m_movements.field(QStringLiteral("IDPROTOCOLO")).setAsString(f.number);
        m_movements.field(QStringLiteral("ANO")).setAsString(f.year);
        m_movements.field(QStringLiteral("SETOR")).setAsInteger(to.sector);
        m_movements.field(QStringLiteral("RESPONSAVEL")).setValue(orNull(to.person));
        m_movements.field(QStringLiteral("DATA")).setValue(now.date());
        m_movements.field(QStringLiteral("HORA")).setValue(now.time());
        m_movements.field(QStringLiteral("SITUACAO")).setAsString(MovementSituation::Delivered);
        m_movements.field(QStringLiteral("OBSERVACAO")).setValue(orNull(to.remarks));
        m_movements.field(QStringLiteral("SOPERADOR")).setAsString(operatorCode);
        m_movements.field(QStringLiteral("SDATAMOV")).setValue(now.date());
        m_movements.post();

        m_items.append();
        m_items.field(QStringLiteral("IDREMESSA")).setValue(number);
        m_items.field(QStringLiteral("ANO_REMESSA")).setAsString(dispatchYear);
        m_items.field(QStringLiteral("IDPROTOCOLO")).setAsString(f.number);
        m_items.field(QStringLiteral("ANO")).setAsString(f.year);
        m_items.field(QStringLiteral("IDMOVIMENTACAO")).setValue(movementNumbers.at(i));
        m_items.field(QStringLiteral("ORDEM")).setAsInteger(i + 1);
        m_items.post();

        m_travelling.append();
        m_travelling.field(QStringLiteral("IDPROTOCOLO")).setAsString(f.number);
        m_travelling.field(QStringLiteral("ANO")).setAsString(f.year);
        m_travelling.field(QStringLiteral("IDREMESSA")).setValue(number);
        m_travelling.field(QStringLiteral("ANO_REMESSA")).setAsString(dispatchYear);
        m_travelling.post();
    }
}

// Checked before anything is opened: at least one folder, a destination sector, and remarks of at
// most RemarksLength characters.
DispatchStore::Saved DispatchStore::save(const DispatchDestination &to, const DeskOperator &by) {
    if (m_folders.isEmpty())
        throw Failure(QStringLiteral("Leia ao menos um protocolo para a remessa."));
    if (to.sector == 0)
        throw Failure(QStringLiteral("Escolha o setor de destino da remessa."));
    if (to.remarks.size() > RemarksLength)
        throw Failure(QStringLiteral("A observação da remessa passa de %1 caracteres.").arg(RemarksLength));

    const QDateTime now = Clock::now();
    const QString year = QString::number(now.date().year());
    // Opened empty on each save, so no row of an earlier attempt is carried into this one.
    openEmpty(m_dispatch, m_unit, DispatchSchema::dispatchTable());
    openEmpty(m_movements, m_unit, *UnitSchema::table(QStringLiteral("TBMOVIMENTACAO")));
    openEmpty(m_items, m_unit, DispatchSchema::itemTable());
    openEmpty(m_travelling, m_unit, DispatchSchema::travellingTable());
    m_dispatch.append();
    m_dispatch.field(QStringLiteral("ANO")).setAsString(year);
    m_dispatch.field(QStringLiteral("SETOR")).setAsInteger(to.sector);
    m_dispatch.field(QStringLiteral("RESPONSAVEL")).setValue(orNull(to.person));
    m_dispatch.field(QStringLiteral("DATA")).setValue(now.date());
    m_dispatch.field(QStringLiteral("HORA")).setValue(now.time());
    m_dispatch.field(QStringLiteral("SOPERADOR")).setAsString(by.code);
    m_dispatch.field(QStringLiteral("NOMEOPERADOR")).setAsString(by.name.left(80));
    m_dispatch.field(QStringLiteral("OBSERVACAO")).setValue(orNull(to.remarks));

    NumberedSave::Row row;
    row.set = &m_dispatch;
    row.scope = UnitNumbering::dispatchesOfYear(year);
    row.alongside = {&m_movements, &m_items, &m_travelling};
    row.what = QStringLiteral("Gravando a remessa");
    // One movement numbering scope per folder, in list order, matching the index fillFolders reads
    // movementNumbers by.
    for (const DispatchFolder &f : m_folders)
        row.alsoScopes << UnitNumbering::movementsOf(f.number, f.year);
    row.fillAlso = [&](WriteTransaction &save, const QVariant &number, const QVariantList &movementNumbers) {
        fillFolders(save, number, movementNumbers, to, by.code);
    };

    // Closed on both paths. A failed save still leaves the folder list as it was, so it can be
    // saved again.
    const auto closeAll = [this] {
        for (RecordSet *set : {&m_dispatch, &m_movements, &m_items, &m_travelling})
            set->close();
    };
    Saved saved;
    try {
        // The dispatch's number within its year comes from the numbered save.
        saved.number = m_save.save(row).number.toInt();
    } catch (...) {
        closeAll();
        throw;
    }
    closeAll();
    saved.year = year;
    clear();
    return saved;
}

}  // namespace kalvero
