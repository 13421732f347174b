/*
 * Proves that a backup archive restores. run streams the archive into a scratch database beside
 * the unit's database, asks the engine to validate it, counts its protocols on a connection of its
 * own, and checks that count against the before and after counts the live database gave during the
 * backup. dropScratch runs after the try block, whether the try block ran through or a Failure was
 * caught, and removes the scratch file by hand when the engine cannot drop it on a local server.
 */
#include "BackupDrill.h"

#include "BackupPlace.h"
#include "FirebirdService.h"
#include "RestoreStream.h"

#include "data/modules/BackupStatements.h"
#include "data/records/RecordSet.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kalvero {

namespace {

// Opens a connection of its own by database name, reads the single value of the protocol count and
// closes the connection.
qint64 countProtocols(const QString &databaseName) {
    Connection connection;
    connection.setDatabaseName(databaseName);
    const qint64 count = RecordSet::firstValue(connection, BackupStatements::protocolCount()).toLongLong();
    connection.close();
    return count;
}

// Uses the singular for exactly one protocol.
QString protocolsText(qint64 n) {
    return n == 1 ? QStringLiteral("1 protocolo") : QStringLiteral("%1 protocolos").arg(n);
}

}  // namespace

// parse splits the unit's database name into host and path; every other name is built again from
// these two.
BackupDrill::BackupDrill(const QString &unitDatabaseName) : m_target(DatabaseTarget::parse(unitDatabaseName)) {}

QString BackupDrill::scratchPath() const {
    const QFileInfo unit(m_target.path);
    // Same folder and suffix, with "-ensaio" after the base name: /dados/unidade.fdb becomes
    // /dados/unidade-ensaio.fdb.
    return unit.path() + QLatin1Char('/') + unit.completeBaseName() + QStringLiteral("-ensaio.") + unit.suffix();
}

qint64 BackupDrill::liveProtocols() const {
    return countProtocols(DatabaseTarget::databaseName(m_target.host, m_target.path));
}

void BackupDrill::dropScratch() const {
    try {
        Connection::dropDatabase(DatabaseTarget::databaseName(m_target.host, scratchPath()));
    } catch (const Failure &) {
        // A restore that broke off leaves a file no engine opens; here only
        // can it be removed (a server's is overwritten by its next drill).
        if (BackupPlace::isLocalServer(m_target.host))
            QFile::remove(scratchPath());
    }
}

DrillResult BackupDrill::run(const QString &archivePath, qint64 protocolsBefore, qint64 protocolsAfter) const {
    DrillResult result;
    // The scratch database's name as seen through the unit's host, used to count its protocols
    // once validation passes.
    const QString scratchName = DatabaseTarget::databaseName(m_target.host, scratchPath());
    try {
        // Replace: a scratch left by a drill that was cut off is overwritten.
        FirebirdService::whenFileReleased([&] {
            // The archive is handed to the engine in pieces through this callback, which fills at
            // most capacity bytes each time it is called.
            RestoreStream stream(archivePath);
            FirebirdService(m_target.host)
                .restore(scratchPath(), [&stream](char *data, std::size_t capacity) { return stream.read(data, capacity); },
                         FirebirdService::RestoreMode::Replace);
        });
        QStringList problems;
        // validate lists the problems it finds; an empty list means the restored database passed.
        FirebirdService::whenFileReleased([&] { problems = FirebirdService(m_target.host).validate(scratchPath()); });
        if (!problems.isEmpty()) {
            result.text = QStringLiteral("a validação do banco restaurado encontrou problemas: ") +
                          problems.join(QStringLiteral("; "));
        } else {
            result.protocols = countProtocols(scratchName);
            // Taking the min and max makes the order of the two counts irrelevant. With 120 before
            // and 125 after, a restored count of 123 passes and 119 fails. If either count is
            // negative, low is negative and only the restore and the validation decide.
            const qint64 low = std::min(protocolsBefore, protocolsAfter);
            const qint64 high = std::max(protocolsBefore, protocolsAfter);
            // Describes the live database as "120 protocolos" when the two counts match, or as "de
            // 120 a 125 protocolos" when they differ.
            const QString live = low == high ? protocolsText(low)
                                             : QStringLiteral("de %1 a %2 protocolos").arg(low).arg(high);
            if (low < 0) {
                result.passed = true;
                result.text = QStringLiteral("restaurado e validado, %1").arg(protocolsText(result.protocols));
            } else if (result.protocols < low || result.protocols > high) {
                result.text = QStringLiteral("o banco restaurado tem %1, e o banco em uso tinha %2 durante o backup")
                                  .arg(protocolsText(result.protocols), live);
            } else {
                result.passed = true;
                result.text = QStringLiteral("restaurado e validado, %1 (banco em uso: %2)")
                                  .arg(protocolsText(result.protocols), live);
            }
        }
    } catch (const Failure &failure) {
        result.passed = false;
        // protocols keeps -1 here, since it is set only after the restore and the validation have
        // both succeeded.
        result.text = QStringLiteral("o arquivo não pôde ser restaurado: ") + failure.text();
    }
    // The scratch is dropped whether the drill passed, failed on counts or validation, or broke
    // off with a Failure.
    dropScratch();
    return result;
}

}  // namespace kalvero
