// The verification code, the unit's secret it is made with, the page's
// address kept in the access database, and the read-only connection the
// status page reads through.
#include "TestDatabase.h"

#include "data/firebird/Connection.h"
#include "data/firebird/FirebirdError.h"
#include "data/publicpage/PublicPageAddress.h"
#include "data/publicpage/PublicPageSecret.h"
#include "data/records/RecordSet.h"
#include "data/records/WriteTransaction.h"
#include "data/schema/UnitSchema.h"
#include "desk/VerificationCode.h"

#include <QSet>
#include <QTest>

using namespace kalvero;

// The slots run without a window. Each database slot makes its own scratch folder, so the slots
// share no state.
class tst_public_code : public QObject {
    Q_OBJECT

private slots:
    void codesAreShortUnguessableAndStable();
    void typedCodes_data();
    void typedCodes();
    void secretIsMadeOnceAndKept();
    void addressIsKeptForTheOffice_data();
    void addressIsKeptForTheOffice();
    void readOnlyConnectionReadsAndRefusesEveryWrite();
};

// Uses a fixed 32-byte secret given in hex, so the code is the same on every run.
void tst_public_code::codesAreShortUnguessableAndStable() {
    const QByteArray secret = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const QString code = VerificationCode::of(secret, QStringLiteral("01"), QStringLiteral("00012"), QStringLiteral("2026"));
    QCOMPARE(code.size(), VerificationCode::Length);
    for (const QChar c : code)
        QVERIFY2(VerificationCode::Alphabet.contains(c), qPrintable(code));
    // The same inputs give the same code on every workstation and in the service.
    QCOMPARE(VerificationCode::of(secret, QStringLiteral("01"), QStringLiteral("00012"), QStringLiteral("2026")), code);
    // Neighbouring numbers, another unit or year, another secret: unrelated codes.
    QSet<QString> seen{code};
    // Adds numbers 00001 to 02000 of 2025, padded to five digits like protocol numbers. Together
    // with the 2026 code that is 2001 inputs. The set keeping all 2001 shows no two codes
    // collided.
    for (int n = 1; n <= 2000; ++n)
        seen << VerificationCode::of(secret, QStringLiteral("01"), QString::number(n).rightJustified(5, QLatin1Char('0')),
                                     QStringLiteral("2025"));
    QCOMPARE(seen.size(), 2001);
    QVERIFY(VerificationCode::of(secret, QStringLiteral("02"), QStringLiteral("00012"), QStringLiteral("2026")) != code);
    QByteArray other = secret;
    // Changing only the first byte of the secret must change the code.
    other[0] = 1;
    QVERIFY(VerificationCode::of(other, QStringLiteral("01"), QStringLiteral("00012"), QStringLiteral("2026")) != code);
    // No secret, no code (a unit that has not been opened by this version).
    QVERIFY(VerificationCode::of({}, QStringLiteral("01"), QStringLiteral("00012"), QStringLiteral("2026")).isEmpty());
    QVERIFY(VerificationCode::matches(code, code));
    // Replaces the eighth character with '2', or with '3' if it already was '2'. The compared
    // string then differs from the code in exactly one place.
    QVERIFY(!VerificationCode::matches(code, code.left(7) + (code.at(7) == QLatin1Char('2') ? u'3' : u'2')));
    QVERIFY(!VerificationCode::matches(code, QString()));
}

// Each row pairs what a person types with what normalized must return. An empty expected value
// means the input is refused.
void tst_public_code::typedCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("as printed") << "ABCD2345" << "ABCD2345";
    QTest::newRow("lower case, spaced") << " abcd 2345 " << "ABCD2345";
    QTest::newRow("hyphen") << "ABCD-2345" << "ABCD2345";
    // Lengths other than eight are refused, not padded or cut.
    QTest::newRow("short") << "ABCD234" << "";
    QTest::newRow("long") << "ABCD23456" << "";
    // Characters outside the alphabet, such as O and 1, make the whole input refused rather than
    // being read as similar characters.
    QTest::newRow("look-alike O") << "ABCD234O" << "";
    QTest::newRow("look-alike 1") << "ABCD2341" << "";
    QTest::newRow("accented") << "ÁBCD2345" << "";
    QTest::newRow("markup") << "<b>ABCD</b>" << "";
    QTest::newRow("nul") << QStringLiteral("ABCD\u00002345") << "";
    // Trimming would leave a valid code here, yet the 48 characters typed are refused.
    QTest::newRow("very long spaces") << QString(40, QLatin1Char(' ')) + "ABCD2345" << "";
}

void tst_public_code::typedCodes() {
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QCOMPARE(VerificationCode::normalized(typed), code);
}

// A freshly created unit database starts with no secret.
void tst_public_code::secretIsMadeOnceAndKept() {
    test::ScratchFolder folder;
    const QString name = test::createUnitDatabase(folder);
    Connection unit;
    unit.setDatabaseName(name);
    QVERIFY(PublicPageSecret::read(unit).isEmpty());  // a unit of an older version
    // ensure returns true only when it made the secret. The later calls, including the one from
    // another connection, return false.
    QVERIFY(PublicPageSecret::ensure(unit));
    const QByteArray secret = PublicPageSecret::read(unit);
    QCOMPARE(secret.size(), 32);
    QVERIFY(!PublicPageSecret::ensure(unit));
    unit.close();
    // Another workstation, later: the same secret.
    Connection other;
    other.setDatabaseName(name);
    QVERIFY(!PublicPageSecret::ensure(other));
    QCOMPARE(PublicPageSecret::read(other), secret);
    other.close();
}

// Accepted are http or https addresses with a host, an optional port and an optional path. Refused
// are a missing scheme, another scheme, user credentials, a query string and an overlong address.
void tst_public_code::addressIsKeptForTheOffice_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("https") << "https://protocolo.exemplo.gov.br" << true;
    QTest::newRow("with a path") << "https://exemplo.gov.br/protocolo/" << true;
    QTest::newRow("http with port") << "http://192.168.0.10:8080" << true;
    QTest::newRow("no scheme") << "protocolo.exemplo.gov.br" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("user") << "https://a:b@exemplo.gov.br" << false;
    QTest::newRow("query") << "https://exemplo.gov.br/?x=1" << false;
    QTest::newRow("too long") << "https://exemplo.gov.br/" + QString(200, QLatin1Char('a')) << false;
}

void tst_public_code::addressIsKeptForTheOffice() {
    QFETCH(QString, address);
    QFETCH(bool, wellFormed);
    QCOMPARE(PublicPageAddress::isWellFormed(address), wellFormed);
    // Storage is only exercised for addresses that pass the form check.
    if (!wellFormed)
        return;
    test::ScratchFolder folder;
    Connection access;
    // An empty database is enough here. Reading before any write gives an empty string.
    access.setDatabaseName(test::createEmptyDatabase(folder, QStringLiteral("DBACESSO.FDB")));
    QCOMPARE(PublicPageAddress::read(access), QString());  // none set: receipts carry no link
    // Two writes in a row show that the later one replaces the earlier.
    PublicPageAddress::write(access, QStringLiteral("https://antes.exemplo.gov.br"));
    PublicPageAddress::write(access, address);
    QCOMPARE(PublicPageAddress::read(access), address);
    const QString link = PublicPageAddress::linkOf(address, QStringLiteral("00012"), QStringLiteral("2026"),
                                                   QStringLiteral("ABCD2345"));
    // The link ends with /consulta and the number and year joined by an encoded slash. The second
    // check covers the row with a trailing slash, where joining it as-is would double the slash.
    QVERIFY2(link.endsWith(QStringLiteral("/consulta?protocolo=00012%2F2026&codigo=ABCD2345")), qPrintable(link));
    QVERIFY2(!link.contains(QStringLiteral("//consulta")), qPrintable(link));
    // Writing an empty string clears the address back to none.
    PublicPageAddress::write(access, QString());
    QCOMPARE(PublicPageAddress::read(access), QString());
    access.close();
}

// The row is written through a separate connection first, so the read-only reader has something to
// read.
void tst_public_code::readOnlyConnectionReadsAndRefusesEveryWrite() {
    test::ScratchFolder folder;
    const QString name = test::createUnitDatabase(folder);
    test::executeOn(name, QStringLiteral("insert into TBSETOR values (1, 'GABINETE')"));
    Connection reader;
    reader.setDatabaseName(name);
    // Read-only is set before anything opens the connection.
    reader.setReadOnly(true);
    RecordSet sectors(QStringLiteral("sectors"));
    sectors.setConnection(&reader);
    sectors.declareTable(*UnitSchema::table(QStringLiteral("TBSETOR")));
    sectors.openWith(QStringLiteral("select IDSETOR, NOME from TBSETOR"));
    QCOMPARE(sectors.field(QStringLiteral("NOME")).asString(), QStringLiteral("GABINETE"));

    // A statement, a change applied from a record set, a caller's transaction.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reader.execute(QStringLiteral("delete from TBSETOR")));
    // edit and post only change the record set. applyUpdates is the step that reaches the
    // database, and it is refused.
    sectors.edit();
    sectors.field(QStringLiteral("NOME")).setValue(QStringLiteral("OBRAS"));
    sectors.post();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, sectors.applyUpdates());
    // Even starting a write transaction on the reader is refused.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, WriteTransaction{reader});
    sectors.close();
    reader.close();
    // A separate connection confirms the row is unchanged after all three refusals.
    QCOMPARE(test::scalarOn(name, QStringLiteral("select NOME from TBSETOR")).toString(), QStringLiteral("GABINETE"));
}

QTEST_GUILESS_MAIN(tst_public_code)
#include "tst_public_code.moc"
