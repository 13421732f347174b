/*
 * Seeds a unit database through a connection of its own, before any desk under test opens it, and
 * lets tests add movements through that same connection as the other desk. Members are built in
 * declaration order: the scratch folder, then the database created inside it, then `other`
 * attached to that database. The queries go through `scalarOn` with the database path rather than
 * through `other`.
 */
#pragma once

#include "TestDatabase.h"
#include "Workstation.h"

#include "data/firebird/Connection.h"

#include <QDate>
#include <QTime>

namespace kalvero::test {

// A unit database with one requester, one subject, two protocols of 2014
// (00001 and 00002), and three sectors: 1 GABINETE with JOAO (1) and MARIA
// (2), 2 OBRAS with PEDRO (3), 3 ARQUIVO without anyone. `other` writes
// behind the desk's back as another workstation.
struct MovementBase {
    ScratchFolder folder;
    // Valid only because `folder` is declared, and therefore built, before this member.
    QString database = createUnitDatabase(folder);
    Connection other;

    MovementBase() {
        other.setDatabaseName(database);
        other.execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA DE SOUSA')"));
        other.execute(QStringLiteral("insert into TBASSUNTO values (1, 'ALVARA')"));
        // Both protocols share the requester, the subject, the entry date 20/05/2014 and status
        // "0".
        for (const char *number : {"00001", "00002"})
            other.execute(QStringLiteral("insert into TBPROTOCOLO values (?, '2014', 1, 1, ?, '0', ?)"),
                          {QLatin1String(number), QDate(2014, 5, 20), QStringLiteral("PEDIDO DE ALVARA")});
        other.execute(QStringLiteral("insert into TBSETOR values (1, 'GABINETE')"));
        other.execute(QStringLiteral("insert into TBSETOR values (2, 'OBRAS')"));
        other.execute(QStringLiteral("insert into TBSETOR values (3, 'ARQUIVO')"));
        other.execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (1, 'JOAO', 1)"));
        other.execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (2, 'MARIA', 1)"));
        other.execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR values (3, 'PEDRO', 2)"));
    }
    // `other` is closed here, in the body, before the folder member is destroyed after it.
    ~MovementBase() { other.close(); }

    // A movement written by another desk.
    void addMovement(const QString &number, int id, const QDate &date, const QTime &time,
                     const QString &situation = QStringLiteral("0"), const QString &remarks = QString(),
                     int sector = 1, int person = 1) {
        // The operator is always "0002" and SDATAMOV repeats the movement's date; a null `remarks`
        // is bound as a null value, not as an empty string. The default sector and person are
        // GABINETE and JOAO.
        other.execute(QStringLiteral("insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, RESPONSAVEL, "
                                     "DATA, HORA, SITUACAO, OBSERVACAO, SOPERADOR, SDATAMOV) "
                                     "values (?, ?, '2014', ?, ?, ?, ?, ?, ?, '0002', ?)"),
                      {id, number, sector, person, date, time, situation, remarks.isNull() ? QVariant() : remarks,
                       date});
    }
    // Each call reads through `scalarOn` on the database path, not through `other`.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return scalarOn(database, sql, params); }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toLongLong(); }
};

}  // namespace kalvero::test
