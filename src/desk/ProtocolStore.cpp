/*
 * Carries the protocol screen's data steps on the registry module's record sets: the filtered
 * protocol list, a new protocol with its documents, changes to the current one, its documents, its
 * deadline, and its cancellation. startNew inserts a row with the current year and opens a
 * document list with no protocol number. saveFirst writes it through m_firstSave, which takes the
 * year's next number and runs fillNew to stage the protocol, its documents and its due date into
 * one transaction. m_query holds the last list read, so that refreshList and startNew can read it
 * again.
 */
#include "ProtocolStore.h"

#include "CancelWithReason.h"
#include "CancellationTrailer.h"
#include "RecordWrite.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/Failure.h"
#include "data/firebird/FirebirdError.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitNumbering.h"
#include "data/modules/UnitStatements.h"
#include "data/records/RecordSet.h"

namespace kalvero {

namespace {

const QString IdProtocolo = QStringLiteral("IDPROTOCOLO");
const QString Ano = QStringLiteral("ANO");
const QString IdDocumento = QStringLiteral("IDDOCUMENTO");

constexpr int DescriptionLength = 500;  // TBPROTOCOLO.DESCRICAO

// Cancellation writes its trailer into DESCRICAO within DescriptionLength and sets STATUS to "1",
// the cancelled value.
const CancelWithReason Cancellation{QStringLiteral("DESCRICAO"), DescriptionLength,
                                   CancellationTrailer::ProtocolCancelled, QStringLiteral("STATUS"),
                                   QStringLiteral("1")};

}  // namespace

ProtocolStore::ProtocolStore(TUDMCadastro &data)
    : m_data(data), m_deadlines(data.connectionModule().MDatabasePrincipal) {}

RecordSet &ProtocolStore::protocols() const { return m_data.cdsTBProtocolo; }
RecordSet &ProtocolStore::documents() const { return m_data.cdsTBDocumentos; }

void ProtocolStore::openLists(const ProtocolListQuery &first) {
    m_data.cdsTBSolicitante.openWith(RequesterStatements::orderedByName());
    m_data.cdsTBAssunto.openWith(SubjectStatements::orderedByDescription());
    loadList(first);
}

// The query is stored only after the open succeeds, so a failing statement leaves the previous
// query for refreshList.
void ProtocolStore::loadList(const ProtocolListQuery &query) {
    protocols().openWith(query.statement(), query.params());
    m_query = query;
}

void ProtocolStore::refreshList() { loadList(m_query); }

// With no open list there is nothing to find. Otherwise locate matches the number and year
// together.
bool ProtocolStore::findInList(const QString &number5, const QString &year4) {
    if (!protocols().isActive())
        return false;
    return protocols().locate(QStringLiteral("IDPROTOCOLO;ANO"), {number5, year4});
}

void ProtocolStore::startNew() {
    RecordSet &p = protocols();
    if (!p.isActive())
        loadList(m_query);
    // Any row being edited or inserted is dropped before the new insert. The list is opened first
    // when closed, so that the insert has an open set.
    p.cancel();
    p.insert();
    // The year of this moment: a protocol begun on 31 December keeps it.
    p.field(Ano).setAsString(DateText::year(DateText::fromDate(Clock::today())));
    // Opened with number and year "0", since the new protocol has no number yet, to hold the
    // documents staged for it.
    documents().openWith(DocumentStatements::ofProtocol(), {QStringLiteral("0"), QStringLiteral("0")});
}

QStringList ProtocolStore::requiredDocumentNames(int subjectCode) {
    RecordSet &required = m_data.cdsTBAssunto_Documentos;
    required.openWith(SubjectDocumentStatements::ofSubject(), {subjectCode});
    QStringList names;
    for (required.first(); !required.eof(); required.next())
        names << required.field(QStringLiteral("NOMEDOCUMENTO")).asString();
    // The set is closed after its names are copied, so it keeps no rows of the subject.
    required.close();
    return names;
}

// Runs inside the numbered save with the number it took. The documents' cached rows are cancelled
// first, so a second run under another number keeps nothing from the first. Documents are numbered
// from 1 in list order, each with one page.
void ProtocolStore::fillNew(const QString &number, const QString &year, const QDate &entryDate, int status,
                            const QStringList &documentsToAdd, const QDate &due) {
    RecordSet &p = protocols();
    RecordSet &d = documents();
    p.edit();
    p.field(IdProtocolo).setAsString(number);
    p.field(QStringLiteral("DATADEENTRADA")).setValue(entryDate);
    p.field(QStringLiteral("STATUS")).setAsString(QString::number(status));
    p.post();

    d.cancelUpdates();
    for (int i = 0; i < documentsToAdd.size(); ++i) {
        d.append();
        d.field(IdDocumento).setAsInteger(i + 1);
        d.field(IdProtocolo).setAsString(number);
        d.field(Ano).setAsString(year);
        d.field(QStringLiteral("NOMEDOCUMENTO")).setAsString(documentsToAdd.at(i));
        d.field(QStringLiteral("PAGINA")).setAsInteger(1);
        d.post();
    }
    m_deadlines.stageNewProtocol(number, year, due);
}

ProtocolStore::FirstSave ProtocolStore::saveFirst(const QDate &entryDate, int status,
                                                  const QStringList &documentsToAdd) {
    RecordSet &p = protocols();
    RecordSet &d = documents();
    // Only a row begun by startNew can be saved first. Any other state throws before anything is
    // staged.
    if (!p.isNewRecord())
        throw Failure(QStringLiteral("Não há protocolo novo para gravar."));
    const QString year = p.field(Ano).asString();
    if (!d.isActive())
        d.openWith(DocumentStatements::ofProtocol(), {QStringLiteral("0"), QStringLiteral("0")});
    d.cancelUpdates();
    // The due date is worked out once, from the subject and entry date, so every attempt of the
    // numbered save stages the same date.
    const QDate due = m_deadlines.dueDate(int(p.field(QStringLiteral("ASSUNTO")).asInteger()), entryDate);

    // The protocol, its documents and its due date are one transaction: all or nothing.
    const NumberedSave::Saved written = m_firstSave.save(
        {&p, UnitNumbering::protocolsOfYear(year),
         [&](const QVariant &number) { fillNew(number.toString(), year, entryDate, status, documentsToAdd, due); },
         {&d, &m_deadlines.protocolRows()}, QStringLiteral("Gravando o protocolo")});
    FirstSave saved;
    saved.number = written.number.toString();
    saved.retries = written.turnsWaited + written.numbersTaken;

    // The protocol and its documents are written: from here on nothing may
    // report the save as failed, or a second press would write the protocol
    // again under the next number. A list that cannot be read now (the
    // connection lost right after the commit) is read again when the
    // protocol is next opened.
    p.edit();
    try {
        // A failure to read the documents here is swallowed, because the protocol is already
        // committed.
        d.openWith(DocumentStatements::ofProtocol(), {saved.number, year});
    } catch (const Failure &) {
    }
    return saved;
}

void ProtocolStore::saveChanges(const QDate &entryDate, int status) {
    RecordSet &p = protocols();
    p.edit();
    p.field(QStringLiteral("DATADEENTRADA")).setValue(entryDate);
    p.field(QStringLiteral("STATUS")).setAsString(QString::number(status));
    // Status 2 is archived. Archiving stages today as the archiving day, and any other status
    // stages a null day.
    constexpr int Archived = 2;
    m_deadlines.stageArchived(p.field(IdProtocolo).asString(), p.field(Ano).asString(),
                              status == Archived ? Clock::today() : QDate());
    postAndApply(p, {&m_deadlines.protocolRows()});
}

ProtocolDeadline ProtocolStore::deadline() {
    RecordSet &p = protocols();
    // There is no deadline without a saved current protocol, so an empty ProtocolDeadline is
    // returned.
    if (!p.isActive() || p.isEmpty() || p.isNewRecord())
        return {};
    return m_deadlines.ofProtocol(p.field(IdProtocolo).asString(), p.field(Ano).asString());
}

void ProtocolStore::loadDocuments() {
    documents().openWith(DocumentStatements::ofProtocol(),
           {protocols().field(IdProtocolo).asString(), protocols().field(Ano).asString()});
}

void ProtocolStore::startDocument() {
    RecordSet &d = documents();
    d.cancel();
    d.append();
    d.field(IdProtocolo).setAsString(protocols().field(IdProtocolo).asString());
    d.field(Ano).setAsString(protocols().field(Ano).asString());
}

void ProtocolStore::editDocument() {
    // Without a document there is nothing to change.
    if (documents().isActive() && !documents().isEmpty())
        documents().edit();
}

void ProtocolStore::saveDocument() {
    RecordSet &d = documents();
    // An edited document is posted and applied, and a browsed one needs nothing. Only an inserted
    // one takes the next document number of its protocol.
    if (d.state() != RecordSet::State::Insert) {
        if (d.state() == RecordSet::State::Edit)
            postAndApply(d);
        return;
    }
    const QString number = d.field(IdProtocolo).asString();
    const QString year = d.field(Ano).asString();
    try {
        m_documentSave.save({&d, UnitNumbering::documentsOf(number, year), {}, {}, QStringLiteral("Gravando o documento")});
    } catch (const DatabaseError &e) {
        // Held by another desk past the wait: the entry stays as typed, to
        // be saved again. Otherwise the new document is not kept.
        if (!e.isLockWaitOver())
            d.cancelUpdates();
        throw;
    } catch (const Failure &) {
        d.cancelUpdates();
        throw;
    }
}

void ProtocolStore::cancelDocument() {
    if (documents().isActive())
        documents().cancel();
}

void ProtocolStore::removeCurrentDocument() {
    RecordSet &d = documents();
    if (!d.isActive() || d.isEmpty())
        return;
    // On failure the pending deletion is cancelled, so the document stays in the list.
    try {
        d.deleteRecord();
        d.applyUpdates();
    } catch (const Failure &) {
        d.cancelUpdates();
        throw;
    }
    // After a deletion the list is closed and opened again, so it is read anew.
    d.close();
    d.open();
}

qint64 ProtocolStore::pageTotal() {
    return m_data.ProtocolPageTotal(protocols().field(IdProtocolo).asString(), protocols().field(Ano).asString());
}

// A closed document list counts as 0.
int ProtocolStore::documentCount() const { return documents().isActive() ? documents().recordCount() : 0; }

QString ProtocolStore::withCancellationTrailer(const QString &description, const QString &reason,
                                               const QDate &today) {
    return Cancellation.trailed(description, reason, today);
}

void ProtocolStore::cancelCurrent(const QString &reason) {
    RecordSet &p = protocols();
    if (!p.isActive() || p.isEmpty())
        return;
    const QString key = p.field(IdProtocolo).asString() + p.field(Ano).asString();
    // Only a protocol with STATUS "0" is cancelled. Any other status throws, naming the number
    // followed by the year, before anything is written.
    if (p.field(QStringLiteral("STATUS")).asString() != QLatin1String("0"))
        throw Failure(QStringLiteral("O protocolo de Nº") + key + QStringLiteral(" já foi cancelado!"));
    // Once the cancellation is written, the callback reads the stored list query again.
    Cancellation.apply(p, reason, [this] { refreshList(); });
}

}  // namespace kalvero
