/*
 * Makes the folders and databases that tests stand on, and reaches them the way a second
 * workstation would. The server address is read from an environment variable, so one suite runs
 * either against a server or, when the variable is unset, the embedded engine. Every database
 * string passes through DatabaseTarget with that address. The create helpers build in layers: an
 * empty database, then the template tables, then the tables a workstation adds on opening a unit.
 * executeOn and scalarOn each open a connection of their own and close it before returning.
 */
#include "TestDatabase.h"

#include "data/audit/AuditTrail.h"
#include "data/firebird/Connection.h"
#include "data/records/RecordSet.h"
#include "data/modules/SchemaUpgrade.h"

#include <QDate>
#include "data/schema/UnitSchema.h"

#include <QFile>

namespace kalvero::test {

// The variable is read on every call rather than cached, so isServerSuite follows it each time.
QString serverAddress() { return qEnvironmentVariable("KALVERO_TEST_SERVER"); }

bool isServerSuite() { return !serverAddress().isEmpty(); }

// The template places the folder directly under /tmp with a short random suffix. This keeps unit
// paths short enough for the 40 characters a unit's folder is stored in.
ScratchFolder::ScratchFolder() : m_dir(QStringLiteral("/tmp/kv-XXXXXX")) {
    // The server process writes here too.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QString ScratchFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QString databaseName(const QString &filePath) { return DatabaseTarget::databaseName(serverAddress(), filePath); }

// The name is read back from the connection after create. That string is what later connections
// use to reach the same file.
QString createEmptyDatabase(const ScratchFolder &folder, const QString &fileName) {
    Connection connection;
    connection.setDatabaseName(databaseName(folder.file(fileName)));
    connection.create();
    return connection.databaseName();
}

QString createUnitDatabase(const ScratchFolder &folder, const QString &fileName) {
    return createUnitDatabaseAt(folder.file(fileName));
}

QString createTemplateDatabase(const ScratchFolder &folder, const QString &fileName) {
    Connection connection;
    connection.setDatabaseName(databaseName(folder.file(fileName)));
    connection.create();
    UnitSchema::createTemplateTables(connection);
    return connection.databaseName();
}

// The template tables are made first, because the Ensure calls that follow add the tables a
// workstation adds when it first opens the unit.
QString createUnitDatabaseAt(const QString &filePath) {
    Connection connection;
    connection.setDatabaseName(databaseName(filePath));
    connection.create();
    UnitSchema::createTemplateTables(connection);
    // As the program has it once a workstation has opened the unit.
    EnsureSearchTables(connection);
    EnsureDeadlineTables(connection);
    // Receipts recorded since long before any fixture's movements.
    EnsureDispatchTables(connection, QDate(2000, 1, 1));
    AuditTrail::ensureTables(connection);
    return connection.databaseName();
}

void executeOn(const QString &databaseName, const QString &sql, const QVariantList &params) {
    Connection other;
    other.setDatabaseName(databaseName);
    other.execute(sql, params);
    other.close();
}

// The record set lives in an inner block, so it is closed and destroyed before its connection is
// closed.
QVariant scalarOn(const QString &databaseName, const QString &sql, const QVariantList &params) {
    Connection other;
    other.setDatabaseName(databaseName);
    QVariant value;
    {
        RecordSet query(QStringLiteral("scalar"));
        query.setConnection(&other);
        query.setCommandText(sql, params);
        query.open();
        // Only column 0 of the first row is read, whatever the number of rows. With no row, value
        // stays a null QVariant.
        if (!query.isEmpty())
            value = query.field(0).value();
        query.close();
    }
    other.close();
    return value;
}

}  // namespace kalvero::test
