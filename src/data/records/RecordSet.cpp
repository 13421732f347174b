/*
 * Keeps a statement's result rows in memory, lets a screen move over them and change them, and
 * passes the pending changes to ReconnectingApply or to the caller's WriteTransaction. open reads
 * the rows in a read-only transaction and packs them with PackedRowFormat. insert and edit fill
 * m_buffer, which stands in for the current row until post hands it to CachedRows as a pending
 * change. Every change to the rows bumps m_generation, which makes the findRow indexes stale, and
 * is wrapped in an about-to signal and a done signal. Cursor moves and new changes first call
 * checkBrowseMode, so an open edit is posted or dropped before anything else happens.
 */
#include "RecordSet.h"

#include "ChangeWriter.h"
#include "FieldCoercion.h"
#include "FieldFormat.h"
#include "ReconnectingApply.h"
#include "ResultFields.h"
#include "WriteTransaction.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdClient.h"
#include "../schema/TableDefinition.h"

#include <algorithm>

namespace kalvero {

namespace {

// Null-ness is checked on its own so that a null value and a non-null one never count as equal,
// whatever QVariant's == makes of them.
bool differs(const QVariant &a, const QVariant &b) { return a.isNull() != b.isNull() || a != b; }

}  // namespace

// ---------------------------------------------------------------- RecordSet

RecordSet::RecordSet(const QString &name, QObject *parent) : QObject(parent), m_name(name) {
    setObjectName(name);
}

RecordSet::~RecordSet() = default;

void RecordSet::setCommandText(const QString &sql, const QVariantList &params) {
    // The fields and rows in memory were built from the current statement, so it can change only
    // while closed; openWith closes the set first.
    if (isActive())
        throw DatabaseError(QStringLiteral("%1: a instrução só pode ser trocada com o conjunto fechado.").arg(m_name));
    m_sql = sql;
    m_params = params;
}

void RecordSet::declareTable(const TableDefinition &table) {
    // A second call replaces the declared fields. The table name is where ChangeWriter writes, and
    // the key is what takeCurrentVersion rereads by.
    m_declared.clear();
    for (const ColumnDefinition &c : table.columns)
        m_declared << FieldDef::fromColumn(table.name, c);
    m_updateTable = table.name;
    m_keyFields = table.primaryKey;
}

// Lookups are joined to the stored fields only at the next open, where they go after them.
void RecordSet::addLookupField(const FieldDef &field) { m_lookups << field; }

// A linear, case-insensitive search over the open fields: the first match wins, and -1 means none.
int RecordSet::fieldIndex(const QString &name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Open fields are searched before declared ones, so a result column hides a declared field of the
// same name. The pointer is into a vector that open or declareTable rebuild.
const FieldDef *RecordSet::fieldNamed(const QString &name) const {
    for (const QVector<FieldDef> *list : {&m_fields, &m_declared})
        for (const FieldDef &f : *list)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
    return nullptr;
}

// Unlike fieldIndex, an unknown name throws here instead of giving -1.
Field RecordSet::field(const QString &name) {
    requireActive();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(m_name, name));
    return Field(this, i);
}

void RecordSet::requireActive() const {
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: o conjunto de registros está fechado.").arg(m_name));
}

void RecordSet::requireEditing() const {
    if (!isEditing())
        throw DatabaseError(QStringLiteral("%1: o registro não está em inclusão ou alteração.").arg(m_name));
}

void RecordSet::setState(State state) {
    // stateChanged is emitted only when the state really changes.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void RecordSet::checkBrowseMode() {
    // An edit with nothing typed is cancelled, not posted, so an untouched blank insert row goes
    // away. A modified one is posted, which throws when a required field is empty and leaves the
    // cursor where it was.
    if (isEditing()) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void RecordSet::open() {
    if (isActive())
        return;
    if (!m_connection)
        throw DatabaseError(QStringLiteral("%1: sem conexão.").arg(m_name));
    QVector<FieldDef> fields;
    PackedRowFormat format;
    std::vector<QByteArray> rows;
    // Reading twice does no harm: a connection lost on the way is opened again.
    m_connection->readAgainIfLost([&] {
        // This lambda may run again after a lost connection, so the fields, the format and the
        // rows are all computed again inside it.
        std::shared_ptr<fb::Statement> statement = m_connection->prepare(m_sql);
        const QVector<fb::ColumnInfo> &columns = statement->columns();
        // The result columns are matched against the declared fields and the connection's
        // catalogue; a declared field missing from the result makes open fail.
        fields = resultFields(m_name, columns, m_declared, m_connection->catalogue());
        QVector<FieldType> types;
        for (const FieldDef &f : fields)
            types << f.type;
        format = PackedRowFormat(types);
        // A retry must not keep the rows fetched by the attempt that lost its connection.
        rows.clear();
        m_connection->guardAttachment([&] {
            fb::Transaction transaction(m_connection->attachment(), fb::Transaction::Mode::ReadOnly);
            fb::Statement::Cursor cursor(*statement, transaction, m_params);
            // A fetch limit of 0 means no limit. The limit is checked before fetch, so the cursor
            // is never moved past the last row kept.
            while ((m_fetchLimit == 0 || int(rows.size()) < m_fetchLimit) && cursor.fetch())
                rows.push_back(format.fromMessage(columns, cursor.row()));
            cursor.close();
            transaction.commit();
        });
    });

    // Stored fields come first and lookups after, so any index below m_format.count() is a stored
    // field. setFieldValue, post, valueAsRead and findRow rely on this.
    m_fields = fields + m_lookups;
    m_format = format;
    emit rowsAboutToReset();
    m_rows.reset(std::move(rows));
    m_buffer.clear();
    m_modified = false;
    // With an empty result the current row is -1 and eof is true; otherwise the cursor is on row 0
    // with bof true.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    invalidateIndexes();
    // The state is set directly, so stateChanged is emitted once, after rowsReset, even when the
    // set was already browsing.
    m_state = State::Browse;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged(m_current);
}

void RecordSet::openWith(const QString &sql, const QVariantList &params) {
    close();
    setCommandText(sql, params);
    open();
}

QVariant RecordSet::firstValue(Connection &connection, const QString &sql, const QVariantList &params) {
    RecordSet query(QStringLiteral("SQLValor"));
    query.setConnection(&connection);
    // Only one row is read; an empty result gives an invalid QVariant.
    query.setFetchLimit(1);
    query.openWith(sql, params);
    const QVariant value = query.isEmpty() ? QVariant() : query.field(0).value();
    query.close();
    return value;
}

void RecordSet::close() {
    if (!isActive())
        return;
    emit rowsAboutToReset();
    m_rows.clear();
    // Closing drops the cached rows with their pending changes, and a save in doubt is forgotten
    // with them.
    m_saveInDoubt = false;
    m_buffer.clear();
    m_changedAtBoth.clear();
    m_current = -1;
    m_bof = m_eof = true;
    invalidateIndexes();
    m_state = State::Inactive;
    emit rowsReset();
    emit stateChanged();
}

void RecordSet::refresh() {
    requireActive();
    checkBrowseMode();
    // Reopening would drop the pending changes, so refresh refuses while any are left.
    if (changeCount() > 0)
        throw DatabaseError(QStringLiteral("%1: há alterações pendentes; grave-as antes de atualizar.").arg(m_name));
    const int keep = m_current;
    close();
    open();
    // The old position is kept, clamped to the new row count. For example, if the cursor was at
    // index 9 and the new result has 5 rows, the cursor moves to index 4.
    if (keep >= 0 && !m_rows.empty())
        moveTo(std::min(keep, m_rows.size() - 1));
}

quint64 RecordSet::execSql() {
    if (!m_connection)
        throw DatabaseError(QStringLiteral("%1: sem conexão.").arg(m_name));
    return m_connection->execute(m_sql, m_params);
}

quint64 RecordSet::execSql(WriteTransaction &transaction) {
    // The sets are compared by connection object: the caller's transaction must belong to this
    // set's own connection.
    if (m_connection != &transaction.connection())
        throw DatabaseError(QStringLiteral("%1: a transação é de outra conexão.").arg(m_name));
    return transaction.execute(m_sql, m_params);
}

// ---------------------------------------------------------------- cursor

void RecordSet::moveTo(int row) {
    // Moving to the same row keeps the changed-at-both list, and any other row clears it because
    // the list belongs to the current record. bof and eof are left to the callers.
    if (row == m_current)
        return;
    m_changedAtBoth.clear();
    m_current = row;
    emit currentChanged(m_current);
}

void RecordSet::first() {
    requireActive();
    checkBrowseMode();
    moveTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void RecordSet::next() {
    requireActive();
    checkBrowseMode();
    // At the last row next does not move; it only sets eof. With 3 rows and the cursor at index 2,
    // the cursor stays at 2 and eof becomes true.
    if (m_current + 1 < m_rows.size()) {
        moveTo(m_current + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void RecordSet::prior() {
    requireActive();
    checkBrowseMode();
    // At row 0 prior does not move; it only sets bof.
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

void RecordSet::last() {
    requireActive();
    checkBrowseMode();
    // On an empty set this moves to -1 and bof becomes true as well.
    moveTo(m_rows.size() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void RecordSet::setRecNo(int recNo) {
    requireActive();
    checkBrowseMode();
    // recNo is 1-based. An out-of-range value is ignored after checkBrowseMode has already posted
    // or dropped the open edit.
    if (recNo < 1 || recNo > m_rows.size())
        return;
    moveTo(recNo - 1);
    m_bof = m_eof = false;
}

bool RecordSet::locate(const QString &fieldNames, const QVariantList &values) {
    requireActive();
    checkBrowseMode();
    // Field names are separated by ';', empty parts are skipped and each name is trimmed; there
    // must be one value per name.
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DatabaseError(QStringLiteral("%1: Locate com %2 campo(s) e %3 valor(es).")
                                .arg(m_name)
                                .arg(names.size())
                                .arg(values.size()));
    QVector<int> indexes;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const int index = fieldIndex(names.at(i).trimmed());
        if (index < 0)
            throw DatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(m_name, names.at(i).trimmed()));
        indexes << index;
        try {
            // Each wanted value is coerced to its field's type first; a value that cannot be
            // coerced returns false without moving.
            wanted << coerceFieldValue(m_fields.at(index), values.at(i));
        } catch (const DatabaseError &) {
            return false;  // a value the field cannot hold matches no row
        }
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        bool match = true;
        for (int k = 0; k < indexes.size() && match; ++k) {
            const QVariant have = valueAt(row, indexes.at(k));
            const QVariant &want = wanted.at(k);
            // A null value matches only another null.
            if (have.isNull() || want.isNull())
                match = have.isNull() && want.isNull();
            else if (m_fields.at(indexes.at(k)).type == FieldType::Text || m_fields.at(indexes.at(k)).isLookup)
                match = have.toString() == want.toString();
            else
                match = have == want || (have.canConvert<qint64>() && have.toLongLong() == want.toLongLong() &&
                                         have.toString() == want.toString());
        }
        // The scan is linear and the first matching row in row order wins.
        if (match) {
            moveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- values

QVariant RecordSet::valueAt(int row, int index) const {
    // Out-of-range arguments, such as row -1 on an empty set, give an invalid value instead of
    // throwing.
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_fields.size())
        return QVariant();
    const FieldDef &f = m_fields.at(index);
    // Lookup values are not stored; they are worked out again from the other set on each read.
    if (f.isLookup)
        return lookupValue(f, row);
    // While editing, the current row shows the buffer, so grids see typed values before post.
    if (row == m_current && isEditing())
        return m_buffer.at(index);
    return m_format.value(m_rows.values(row), index);
}

QVariant RecordSet::valueAsRead(const QString &name) const {
    const int index = fieldIndex(name);
    // Lookups lie beyond m_format.count() and have no stored value. The buffer is ignored, so this
    // shows the row as read even while editing.
    if (m_current < 0 || index < 0 || index >= m_format.count())
        return QVariant();
    return m_format.value(m_rows.values(m_current), index);
}

QString RecordSet::displayTextAt(int row, int index) const {
    return FieldFormat::displayText(m_fields.at(index), valueAt(row, index));
}

QVariant RecordSet::fieldValue(int index) const {
    requireActive();
    return valueAt(m_current, index);
}

QVariant RecordSet::lookupValue(const FieldDef &f, int row) const {
    const LookupDef &l = f.lookup;
    // A missing or closed lookup set, or a null key in this row, gives an invalid value.
    if (!l.dataSet || !l.dataSet->isActive())
        return QVariant();
    const QVariant key = valueAt(row, fieldIndex(l.keyField));
    if (key.isNull())
        return QVariant();
    const int keyIndex = l.dataSet->fieldIndex(l.lookupKeyField);
    const int resultIndex = l.dataSet->fieldIndex(l.resultField);
    const int found = l.dataSet->findRow(keyIndex, key);
    return found < 0 ? QVariant() : l.dataSet->valueAt(found, resultIndex);
}

int RecordSet::findRow(int index, const QVariant &value) const {
    // Only stored fields can be indexed, and a null value is never found.
    if (index < 0 || index >= m_format.count() || value.isNull())
        return -1;
    auto &entry = m_indexes[index];
    // The index is rebuilt lazily once the generation has moved on. It is keyed by text form, so
    // the int 7 and the string "7" find the same row. For duplicate values the first row is kept.
    // It reads packed rows, not the edit buffer.
    if (entry.first != m_generation) {
        entry.first = m_generation;
        entry.second.clear();
        entry.second.reserve(m_rows.size());
        for (int r = 0; r < m_rows.size(); ++r) {
            const QVariant v = m_format.value(m_rows.values(r), index);
            if (!v.isNull() && !entry.second.contains(v.toString()))
                entry.second.insert(v.toString(), r);
        }
    }
    return entry.second.value(value.toString(), -1);
}

void RecordSet::setFieldValue(int index, const QVariant &value) {
    requireEditing();
    const FieldDef &f = m_fields.at(index);
    // Lookup fields and fields beyond the packed format cannot be set.
    if (f.isLookup || index >= m_format.count())
        throw DatabaseError(QStringLiteral("%1: o campo '%2' não pode ser alterado.").arg(m_name, f.name));
    // Coercion may throw, and then the buffer and m_modified stay as they were.
    m_buffer[index] = coerceFieldValue(f, value);
    m_modified = true;
    emit rowChanged(m_current);
}

// ---------------------------------------------------------------- changes

void RecordSet::insert() {
    requireActive();
    checkBrowseMode();
    // Inserts at the current row, or at 0 when the set is empty; append inserts after the last
    // row.
    insertRowAt(m_current < 0 ? 0 : m_current);
}

void RecordSet::append() {
    requireActive();
    checkBrowseMode();
    insertRowAt(m_rows.size());
}

void RecordSet::insertRowAt(int at) {
    m_changedAtBoth.clear();
    QVariantList empty;
    for (int i = 0; i < m_format.count(); ++i)
        empty << QVariant();
    emit rowAboutToBeInserted(at);
    // The blank row sits in the row list at once so that grids can show it. It becomes a pending
    // change only at post, and cancel removes it again.
    m_rows.addBlank(at, m_format.fromValues(empty));
    m_buffer = empty;
    m_modified = false;
    m_current = at;
    m_bof = m_eof = false;
    invalidateIndexes();
    m_state = State::Insert;
    emit rowInserted(at);
    emit stateChanged();
    emit currentChanged(m_current);
}

void RecordSet::edit() {
    requireActive();
    if (isEditing())
        return;
    // Editing an empty set starts an insert instead.
    if (m_rows.empty()) {
        insert();
        return;
    }
    // The buffer starts as a copy of the stored row, so post can compare it and cancel can simply
    // drop it.
    m_buffer = m_format.values(m_rows.values(m_current));
    m_modified = false;
    setState(State::Edit);
}

void RecordSet::post() {
    requireEditing();
    // The required check covers only stored fields; lookups are never required here.
    for (int i = 0; i < m_format.count(); ++i) {
        const FieldDef &f = m_fields.at(i);
        if (f.required && m_buffer.at(i).isNull())
            throw DatabaseError(QStringLiteral("O campo '%1' deve ser preenchido.").arg(f.displayLabel()));
    }
    // An explicit post records a new row even when nothing was typed. An edit with no typing
    // records no change.
    if (m_state == State::Insert)
        m_rows.postNew(m_current, m_format.fromValues(m_buffer));
    else if (m_modified)
        m_rows.postChanged(m_current, m_format.fromValues(m_buffer));
    m_buffer.clear();
    m_modified = false;
    invalidateIndexes();
    setState(State::Browse);
    emit rowChanged(m_current);
}

void RecordSet::cancel() {
    // cancel has no active check; in Browse it only clears the changed-at-both list.
    m_changedAtBoth.clear();
    if (m_state == State::Insert) {
        const int at = m_current;
        emit rowAboutToBeRemoved(at);
        m_rows.dropBlank(at);
        // The cursor keeps its index, clamped to the new row count: a row appended at index 4 of 5
        // and then cancelled leaves the cursor at 3, and an empty set leaves it at -1.
        m_current = std::min(at, m_rows.size() - 1);
        m_buffer.clear();
        m_modified = false;
        m_eof = m_rows.empty();
        invalidateIndexes();
        setState(State::Browse);
        emit rowRemoved(at);
        emit currentChanged(m_current);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified = false;
        setState(State::Browse);
        emit rowChanged(m_current);
    }
}

void RecordSet::deleteRecord() {
    requireActive();
    // Deleting a row still being inserted only drops the blank. In edit state the typing is
    // dropped first, then the stored row is removed as a pending delete.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_rows.empty())
        throw DatabaseError(QStringLiteral("%1: não há registro para excluir.").arg(m_name));
    const int at = m_current;
    emit rowAboutToBeRemoved(at);
    m_rows.remove(at);
    m_current = std::min(at, m_rows.size() - 1);
    m_eof = m_rows.empty();
    invalidateIndexes();
    emit rowRemoved(at);
    emit currentChanged(m_current);
}

void RecordSet::prepareApply() {
    // An open edit is posted or dropped first, so typed values become pending changes before
    // anything is written.
    requireActive();
    checkBrowseMode();
    if (!m_connection)
        throw DatabaseError(QStringLiteral("%1: sem conexão.").arg(m_name));
}

void RecordSet::applyUpdates() {
    prepareApply();
    if (changeCount() == 0)
        return;
    // A ReconnectingApply is made for each call and holds references to this set and its
    // connection.
    ReconnectingApply(*this).apply();
}

bool RecordSet::takeCurrentVersion() {
    // Rereading is allowed only in edit state, on a row with no posted change, and with a primary
    // key to find the row by.
    requireActive();
    if (m_state != State::Edit)
        throw DatabaseError(QStringLiteral("%1: o registro não está em alteração.").arg(m_name));
    if (m_rows.hasPendingChange(m_current))
        throw DatabaseError(QStringLiteral("%1: o registro tem alterações pendentes.").arg(m_name));
    if (m_keyFields.isEmpty())
        throw DatabaseError(QStringLiteral("%1: a tabela não tem chave para reler o registro.").arg(m_name));
    if (!m_connection)
        throw DatabaseError(QStringLiteral("%1: sem conexão.").arg(m_name));
    const ChangeWriter writer = changeWriter();
    const QByteArray asRead = m_rows.values(m_current);
    QByteArray now;
    // The reread may run again after a lost connection; an empty result means the row is no longer
    // in the database.
    m_connection->readAgainIfLost([&] {
        m_connection->guardAttachment([&] {
            fb::Transaction transaction(m_connection->attachment(), fb::Transaction::Mode::ReadOnly);
            now = writer.reread(*m_connection, transaction, m_keyFields, asRead);
            transaction.commit();
        });
    });
    if (now.isEmpty())
        return false;
    // What this operator changed goes back over the row as it is now; the
    // other fields show what the other workstation wrote.
    const QVariantList before = m_format.values(asRead);
    QVariantList values = m_format.values(now);
    bool typed = false;
    // Example: a field read as 10 that the operator typed as 12 and the other workstation stored
    // as 15 is flagged and stays at 12. Had the other workstation also stored 12, it would not be
    // flagged. A field the operator left at 10 takes 15.
    for (int i = 0; i < m_format.count(); ++i) {
        const QVariant &mine = m_buffer.at(i);
        if (differs(mine, before.at(i))) {
            // Changed at both places, to different values: the operator
            // must see the other value before replacing it.
            if (differs(values.at(i), before.at(i)) && differs(mine, values.at(i)))
                m_changedAtBoth.insert(i);
            values[i] = mine;
            typed = true;
        }
    }
    // The new version becomes the row as read, so valueAsRead and the later write compare against
    // it.
    m_rows.replaceRead(m_current, now);
    m_buffer = values;
    // With nothing of the operator's carried over, m_modified stays false, and checkBrowseMode
    // then cancels rather than posts.
    m_modified = typed;
    invalidateIndexes();
    emit rowChanged(m_current);
    return true;
}

QHash<QString, QVariant> RecordSet::changedAtBothPlaces() const {
    QHash<QString, QVariant> changed;
    if (m_current < 0 || m_current >= m_rows.size())
        return changed;
    const QByteArray stored = m_rows.values(m_current);
    // A flagged field is reported only while what is shown for it still differs from the stored
    // value; the value returned is the stored one, keyed by field name.
    for (const int i : m_changedAtBoth) {
        const QVariant other = m_format.value(stored, i);
        if (differs(valueAt(m_current, i), other))
            changed.insert(m_fields.at(i).name, other);
    }
    return changed;
}

void RecordSet::applyUpdates(WriteTransaction &transaction) {
    prepareApply();
    // The caller's WriteTransaction writes the changes and settles them when it commits.
    if (m_connection != &transaction.connection())
        throw DatabaseError(QStringLiteral("%1: a transação é de outra conexão.").arg(m_name));
    if (changeCount() == 0)
        return;
    transaction.write(*this);
}

void RecordSet::takeWrittenChanges() {
    prepareApply();
    // With nothing pending there is nothing to look for, and the in-doubt flag is left as it is.
    if (changeCount() == 0)
        return;
    ReconnectingApply(*this).takeWritten();
}

// The writer is built from the fields and format as they are now, so it follows the last open.
ChangeWriter RecordSet::changeWriter() const { return ChangeWriter(m_name, m_updateTable, m_fields, m_format); }

void RecordSet::settleChanges(const QSet<quint32> &refused) {
    // Written: what the other workstation had stored is replaced, as asked.
    if (refused.isEmpty())
        m_changedAtBoth.clear();
    emit rowsAboutToReset();
    // Settling can add or remove rows, so the cursor is clamped to the last row and moved to row 0
    // when it was -1 and rows now exist.
    m_rows.settle(refused);
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    invalidateIndexes();
    emit rowsReset();
    emit currentChanged(m_current);
}

void RecordSet::acceptWrittenChanges(const QSet<quint32> &written) {
    // With nothing found, no signals are sent and the rows are left alone.
    if (written.isEmpty())
        return;
    emit rowsAboutToReset();
    m_rows.accept(written);
    invalidateIndexes();
    emit rowsReset();
    emit currentChanged(m_current);
}

void RecordSet::cancelUpdates() {
    requireActive();
    // An open edit is dropped, not posted, and the in-doubt flag is cleared even when nothing is
    // pending.
    cancel();
    m_saveInDoubt = false;
    if (changeCount() == 0)
        return;
    emit rowsAboutToReset();
    m_rows.revert();
    // The cursor is clamped to the restored rows; with none left, min(0, -1) puts it at -1.
    m_current = std::min(std::max(m_current, 0), m_rows.size() - 1);
    m_bof = false;
    m_eof = m_rows.empty();
    invalidateIndexes();
    emit rowsReset();
    emit currentChanged(m_current);
}

}  // namespace kalvero
