/*
 * Sets up unit 01 with a protocol history that covers a received delivery, a cancelled one, an
 * unreceived one with a deadline, and a protocol never moved. Construction runs in a fixed order:
 * the install through ShellFixture, then the newer tables opened as a workstation would, then the
 * rows, then the unit's secret, and last a fixed clock. Every row goes in through shell.execute on
 * its own connection, so the program's modules meet it only as stored data. codeOf and unitName
 * read back the values a test compares the status page against.
 */
#pragma once

#include "ShellFixture.h"
#include "TestDatabase.h"

#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/publicpage/PublicPageSecret.h"
#include "desk/PublicStatusStore.h"

#include <QDate>
#include <QDateTime>

namespace kalvero::test {

// Unit 01 of an install: 00012/2026 of MARIA DAS DORES SILVA, delivered to
// GABINETE (received there by ANA RECEBEDORA), then to OBRAS (cancelled),
// then to FISCALIZAÇÃO (not yet received), due 01/04/2026; 00013/2026 still
// at the reception.
struct StatusOffice {
    // Declared first because members initialise in declaration order. The install must exist
    // before unitDb is worked out from it.
    ShellFixture shell;
    QString unitDb = shell.unitDatabaseName();
    // Empty until the constructor stores the secret it made for the unit.
    QByteArray secret;

    StatusOffice() {
        {
            Connection unit;  // as a workstation of this version has opened it
            unit.setDatabaseName(unitDb);
            EnsureDeadlineTables(unit);
            // Dispatch recording starts on 2026-03-01. That is before every movement inserted
            // below, the earliest of which is dated 2026-03-03.
            EnsureDispatchTables(unit, QDate(2026, 3, 1));
            unit.close();
        }
        run("insert into TBASSUNTO values (1, 'ALVARÁ DE CONSTRUÇÃO')");
        run("insert into TBSETOR values (1, 'GABINETE')");
        run("insert into TBSETOR values (2, 'OBRAS')");
        run("insert into TBSETOR values (3, 'FISCALIZAÇÃO')");
        run("insert into TBRESPONSAVEISPORSETOR values (1, 'JOAQUIM RESPONSÁVEL', 1)");
        run("insert into TBRESPONSAVEISPORSETOR values (2, 'PEDRO ENGENHEIRO', 3)");
        run("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF, ENDERECO) values "
            "(1, 'MARIA DAS DORES SILVA', '52998224725', 'RUA DAS FLORES')");
        // These positional inserts follow the template's column order: number, year, requester,
        // subject, entry date, status, description.
        run("insert into TBPROTOCOLO values ('00012', '2026', 1, 1, '2026-03-02', '0', 'CASA DA RUA DAS FLORES 12')");
        run("insert into TBPROTOCOLO values ('00013', '2026', 1, 1, '2026-03-04', '0', 'OUTRO PEDIDO')");
        run("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO) values ('00012', '2026', '2026-04-01')");
        // The placeholders, in order, are movement id, sector, responsible, date, situation, note
        // and movement date. The hour and operator are fixed.
        const QString movement = QStringLiteral(
            "insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, RESPONSAVEL, DATA, HORA, SITUACAO, "
            "OBSERVACAO, SOPERADOR, SDATAMOV) values (?, '00012', '2026', ?, ?, ?, '09:00', ?, ?, 'ADM1', ?)");
        shell.execute(unitDb, movement, {1, 1, 1, QDate(2026, 3, 3), "0", "NOTA INTERNA DO GABINETE", QDate(2026, 3, 3)});
        // Movement 2 goes to sector 2 with no responsible and situation '1'. This is the cancelled
        // delivery.
        shell.execute(unitDb, movement, {2, 2, QVariant(), QDate(2026, 3, 5), "1", QVariant(), QDate(2026, 3, 5)});
        // Movement 3 goes to sector 3 with responsible 2, who belongs to sector 3. No
        // TBRECEBIMENTO row names it, so it stays unreceived.
        shell.execute(unitDb, movement, {3, 3, 2, QDate(2026, 3, 9), "0", QVariant(), QDate(2026, 3, 9)});
        // Only movement 1 gets a receipt row.
        run("insert into TBRECEBIMENTO (IDPROTOCOLO, ANO, IDMOVIMENTACAO, SITUACAO, DATA, HORA, SOPERADOR, "
            "NOMEOPERADOR, OBSERVACAO) values ('00012', '2026', 1, 'R', '2026-03-04', '10:00', 'ADM2', "
            "'ANA RECEBEDORA', 'NOTA DO RECEBIMENTO')");
        secret = ensureSecret(unitDb);
        // The clock is fixed at 2026-03-10 10:00, so the deadline of 2026-04-01 lies 22 days
        // ahead.
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    ~StatusOffice() { Clock::setNow(QDateTime()); }

    // Static so it can work on any unit database string. It makes the secret if needed and reads
    // it back on one short-lived connection.
    static QByteArray ensureSecret(const QString &db) {
        Connection unit;
        unit.setDatabaseName(db);
        PublicPageSecret::ensure(unit);
        const QByteArray s = PublicPageSecret::read(unit);
        unit.close();
        return s;
    }
    void run(const char *sql) { shell.execute(unitDb, QString::fromUtf8(sql)); }
    // Works out the code the page expects for a protocol of unit 01. It uses a fresh connection,
    // so it reads the secret stored in the database.
    QString codeOf(const QString &number, const QString &year = QStringLiteral("2026")) const {
        Connection unit;
        unit.setDatabaseName(unitDb);
        const QString code = PublicStatusStore::codeOn(unit, QStringLiteral("01"), number, year);
        unit.close();
        return code;
    }
    QString unitName() {
        return shell.scalar(shell.accessDatabaseName(), QStringLiteral("select PREFEITURA from ACESSO where CODIGO = '01'"))
            .toString();
    }
};

}  // namespace kalvero::test
