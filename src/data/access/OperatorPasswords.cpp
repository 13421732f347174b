/*
 * Keeps operator passwords in the access database's operator table. ensureColumns adds the hash
 * and failure columns when they are missing, and check calls it first. check then refuses logins
 * during a growing wait after repeated failures, counts wrong passwords, and replaces a plain
 * password with a hash on its first accepted login. Writes that store a password go through a
 * WriteTransaction with a trail entry that never holds the password, and hashTyped makes the same
 * replacement on a record being edited.
 */
#include "OperatorPasswords.h"

#include "PasswordHash.h"
#include "../Clock.h"
#include "../firebird/Connection.h"
#include "../firebird/FirebirdError.h"
#include "../modules/AccessStatements.h"
#include "../audit/AuditTrail.h"
#include "../records/RecordSet.h"
#include "../records/WriteTransaction.h"
#include "../schema/AccessSchema.h"

#include <QSet>

#include <algorithm>

namespace kalvero {

namespace {

// The wait starts at 30 seconds and doubles, never going above 15 minutes (900 seconds).
constexpr int FirstWaitSeconds = 30;
constexpr int LongestWaitSeconds = 15 * 60;

struct AddedColumn {
    const char *name;
    const char *definition;
};
// Each column is added only when the catalog does not list it.
constexpr AddedColumn AddedColumns[] = {
    {"SENHA_HASH", "SENHA_HASH VARCHAR(128)"},
    {"FALHAS", "FALHAS INTEGER"},
    {"ULTIMA_FALHA", "ULTIMA_FALHA TIMESTAMP"},
};

// OPERACAO's column names; a required one is marked with a trailing '!'.
QSet<QString> operatorColumns(Connection &access) {
    RecordSet columns(QStringLiteral("SQLColunasOperacao"));
    columns.setConnection(&access);
    columns.openWith(OperatorPasswordStatements::columnsPresent());
    QSet<QString> names;
    for (int row = 0; row < columns.recordCount(); ++row) {
        // Names are trimmed and uppercased before they go into the set, so lookups use upper-case
        // names such as "SENHA".
        const QString name = columns.valueAt(row, 0).toString().trimmed().toUpper();
        names.insert(name);
        if (columns.valueAt(row, 1).toInt() != 0)
            names.insert(name + QLatin1Char('!'));
    }
    return names;
}

// For example, 45 gives "45 segundos", 60 gives "1 minuto" and 90 gives "1 minuto e 30 segundos".
QString spelledSeconds(int seconds) {
    const int minutes = seconds / 60, rest = seconds % 60;
    const auto unit = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
    };
    if (minutes == 0)
        return unit(rest, "segundo", "segundos");
    if (rest == 0)
        return unit(minutes, "minuto", "minutos");
    return unit(minutes, "minuto", "minutos") + QStringLiteral(" e ") + unit(rest, "segundo", "segundos");
}

}  // namespace

bool OperatorPasswords::ensureColumns() {
    QSet<QString> present = operatorColumns(m_access);
    bool added = false;
    for (const AddedColumn &column : AddedColumns) {
        if (present.contains(QLatin1String(column.name)))
            continue;
        // A failed ALTER is accepted only if the column is present when the catalog is read again;
        // otherwise the database error is rethrown.
        try {
            m_access.execute(OperatorPasswordStatements::addColumn().arg(QLatin1String(column.definition)));
            added = true;
        } catch (const DatabaseError &) {
            // Another workstation may have added it in the same moment.
            present = operatorColumns(m_access);
            if (!present.contains(QLatin1String(column.name)))
                throw;
        }
    }
    // A hashed password leaves the plain column empty, which an older
    // database declared required.
    if (present.contains(QStringLiteral("SENHA!"))) {
        m_access.execute(OperatorPasswordStatements::plainMayBeEmpty());
        added = true;
    }
    // ensureTables is evaluated first, so it runs whatever added holds; the result is true if
    // either reports a change.
    return AuditTrail::ensureTables(m_access) || added;
}

namespace {

// The operator's row as the trail names it; passwords never show.
TrailEntry passwordEntry(const QString &user, const QString &action, const QString &values) {
    TrailEntry entry;
    entry.table = AccessSchema::operatorTable().name;
    entry.key = QStringLiteral("USUARIO=") + user;
    entry.action = action;
    entry.values = values;
    return entry;
}

}  // namespace

// Below FailuresBeforeWait there is no wait, and each further failure doubles the 30 seconds.
// Exactly FailuresBeforeWait failures wait 30; five more give 960, capped to 900. The limit of ten
// doublings keeps the shift at most 30720.
int OperatorPasswords::waitAfter(int failures) {
    if (failures < FailuresBeforeWait)
        return 0;
    const int doublings = std::min(failures - FailuresBeforeWait, 10);
    return std::min(FirstWaitSeconds << doublings, LongestWaitSeconds);
}

QString OperatorPasswords::waitMessage(int seconds) {
    return QStringLiteral("Foram feitas %1 ou mais tentativas seguidas com senha errada para este operador.\n"
                          "Aguarde %2 e tente novamente.")
        .arg(FailuresBeforeWait)
        .arg(spelledSeconds(seconds));
}

OperatorPasswords::Outcome OperatorPasswords::check(const QString &user, const QString &password) {
    ensureColumns();
    RecordSet row(QStringLiteral("SQLSenhaOperador"));
    row.setConnection(&m_access);
    row.openWith(OperatorPasswordStatements::loginRow(), {user});
    // An unknown user or an empty name is refused with no wait and no failure counted.
    if (row.isEmpty() || user.isEmpty())
        return {};
    const QString plain = row.valueAt(0, 0).toString();
    const QString hash = row.valueAt(0, 1).toString();
    const int failures = row.valueAt(0, 2).toInt();
    const QDateTime lastFailure = row.valueAt(0, 3).toDateTime();

    // While the wait runs, the password is not even looked at. A last
    // failure dated ahead (another workstation's clock) waits no longer than
    // the wait itself.
    const int wait = waitAfter(failures);
    if (wait > 0 && lastFailure.isValid()) {
        // The time left is clamped between 0 and the whole wait, then rounded up to seconds: 1500
        // ms left gives 2.
        const qint64 remainingMs = std::clamp<qint64>(Clock::now().msecsTo(lastFailure.addSecs(wait)), 0, qint64(wait) * 1000);
        if (remainingMs > 0)
            return {false, int((remainingMs + 999) / 1000)};
    }

    // A row without a hash accepts only a non-empty plain password equal to the one typed.
    const bool accepted = hash.isEmpty() ? (!plain.isEmpty() && plain == password) : PasswordHash::matches(hash, password);
    if (!accepted) {
        // Only attempts made outside a wait reach this point, so attempts during a wait are not
        // counted.
        m_access.execute(OperatorPasswordStatements::countFailure(), {Clock::now(), user});
        return {};
    }
    if (hash.isEmpty()) {
        // On the first accepted login with a plain password, the hash and its trail entry are
        // written in one transaction.
        WriteTransaction migrate(m_access);
        migrate.execute(OperatorPasswordStatements::storeHash(), {PasswordHash::make(password), user});
        migrate.addToTrail(passwordEntry(user, TrailAction::Update,
                                         QStringLiteral("SENHA: (alterada)\nSENHA_HASH: (alterada)")));
        migrate.commit();
    } else if (failures != 0)
        m_access.execute(OperatorPasswordStatements::clearFailures(), {user});
    return {true, 0};
}

void OperatorPasswords::addOperator(const QString &user, const QString &password, int level, const QString &name) {
    WriteTransaction add(m_access);
    // Only the hash of the new password is stored, and the trail shows "(alterada)" in its place.
    add.execute(OperatorPasswordStatements::insertOperator(), {user, PasswordHash::make(password), level, name});
    add.addToTrail(passwordEntry(user, TrailAction::Insert,
                                 QStringLiteral("USUARIO: %1\nSENHA_HASH: (alterada)\nACESSO: %2\nNOME: %3")
                                     .arg(user)
                                     .arg(level)
                                     .arg(name)));
    add.commit();
}

QString OperatorPasswords::hashTyped(RecordSet &operators) {
    const QString typed = operators.field(QStringLiteral("SENHA")).asString();
    // An empty SENHA leaves the record untouched, so editing other fields keeps the stored hash.
    if (typed.isEmpty())
        return typed;
    // The hash replaces the typed text, the plain column is emptied, and the failure count and
    // time are reset; the typed text is returned to the caller.
    operators.field(QStringLiteral("SENHA_HASH")).setValue(PasswordHash::make(typed));
    operators.field(QStringLiteral("SENHA")).setValue(QVariant());
    operators.field(QStringLiteral("FALHAS")).setValue(0);
    operators.field(QStringLiteral("ULTIMA_FALHA")).setValue(QVariant());
    return typed;
}

}  // namespace kalvero
