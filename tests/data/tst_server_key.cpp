// The office's own key to its server: a workstation without it, or with a
// key the server does not take, is refused with words that say what to do;
// the embedded engine needs none.
#include "TestDatabase.h"

#include "data/firebird/Connection.h"
#include "data/firebird/FailureWords.h"
#include "data/firebird/ServerKey.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using namespace kalvero;

namespace {

// Points the program at another key file while it lives.
class KeyFileSetting {
public:
    explicit KeyFileSetting(const QString &path) : m_before(qEnvironmentVariable("KALVERO_SERVER_KEY_FILE")) {
        qputenv("KALVERO_SERVER_KEY_FILE", path.toLocal8Bit());
    }
    ~KeyFileSetting() { qputenv("KALVERO_SERVER_KEY_FILE", m_before.toLocal8Bit()); }

private:
    QString m_before;
};

void writeFile(const QString &path, const QByteArray &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

}  // namespace

class ServerKeyTest : public QObject {
    Q_OBJECT

private slots:
    void aNewKeyIsLongAndRandom() {
        const QByteArray a = ServerKey::generate(), b = ServerKey::generate();
        QCOMPARE(a.size(), 40);  // 160 bits
        QVERIFY(a != b);
        QVERIFY(ServerKey::isWellFormed(a));
    }

    void whatAKeyMayBe_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("hexadecimal") << QByteArray("0123456789abcdef0123") << true;
        QTest::newRow("letters, digits, - and _") << QByteArray("Ab-9_xyz") << true;
        QTest::newRow("too short") << QByteArray("abc1234") << false;
        QTest::newRow("too long") << QByteArray(129, 'a') << false;
        QTest::newRow("a quote, into the server's statement") << QByteArray("abcd'; drop user x") << false;
        QTest::newRow("a space") << QByteArray("abcd efgh") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void whatAKeyMayBe() {
        QFETCH(QByteArray, key);
        QFETCH(bool, wellFormed);
        QCOMPARE(ServerKey::isWellFormed(key), wellFormed);
    }

    // The file's first line, its line end dropped; a first line that is not
    // a key is refused with the setup command named.
    void theKeyFileIsRead() {
        test::ScratchFolder folder;
        const QString path = folder.file(QStringLiteral("server.key"));
        writeFile(path, "0123456789abcdef\r\n");
        QCOMPARE(ServerKey::read(path), QByteArray("0123456789abcdef"));
        QVERIFY(!ServerKey::isLegacy(path));
        // The legacy password a package upgrade kept: read, and known as such.
        writeFile(path, "legacy-password\n# legacy: the password of the versions before\n");
        QCOMPARE(ServerKey::read(path), QByteArray("legacy-password"));
        QVERIFY(ServerKey::isLegacy(path));

        writeFile(path, "not a key at all\n");
        try {
            ServerKey::read(path);
            QFAIL("a damaged key file was read");
        } catch (const ServerKeyError &e) {
            QVERIFY(e.text().contains(QStringLiteral("não contém uma chave válida")));
            QVERIFY(e.text().contains(QStringLiteral("kalvero-setup --workstation")));
        }
    }

    void withoutItsKeyAWorkstationIsRefused() {
        test::ScratchFolder folder;
        const KeyFileSetting none(folder.file(QStringLiteral("none.key")));
        Connection connection;
        connection.setDatabaseName(DatabaseTarget::databaseName(QStringLiteral("127.0.0.1"), folder.file(QStringLiteral("X.FDB"))));
        try {
            connection.open();
            QFAIL("a server connection was made without the key");
        } catch (const ServerKeyError &e) {
            const QString shown = FailureWords::of(e).text;
            QVERIFY2(shown.startsWith(QStringLiteral("A chave do servidor não está instalada nesta estação")), qPrintable(shown));
            QVERIFY(shown.contains(QStringLiteral("sudo /opt/kalvero/kalvero-setup --workstation")));
        }
        QVERIFY(!connection.isConnected());
    }

    // The embedded engine opens its files with no key file at all.
    void theEmbeddedEngineNeedsNone() {
        test::ScratchFolder folder;
        const QString name = folder.file(QStringLiteral("EMB.FDB"));
        const KeyFileSetting none(folder.file(QStringLiteral("none.key")));
        Connection connection;
        connection.setDatabaseName(name);
        connection.create();
        QCOMPARE(connection.execute(QStringLiteral("create table T (N integer)")), quint64(0));
        connection.close();
        Connection::dropDatabase(name);
    }

    // The key the server took opens a database; another one is refused by
    // the server itself, with words that name the setup command.
    void aWrongKeyIsRefusedByTheServer() {
        if (!test::isServerSuite())
            QSKIP("the server's refusal needs the test server: tst_server_key_server runs it");
        test::ScratchFolder folder;
        const QString name = test::createEmptyDatabase(folder, QStringLiteral("KEY.FDB"));
        Connection right;
        right.setDatabaseName(name);
        right.open();
        QVERIFY(right.isConnected());
        right.close();

        const KeyFileSetting wrong(folder.file(QStringLiteral("wrong.key")));
        writeFile(folder.file(QStringLiteral("wrong.key")), ServerKey::generate() + '\n');
        Connection refused;
        refused.setDatabaseName(name);
        try {
            refused.open();
            QFAIL("the server took a wrong key");
        } catch (const DatabaseError &e) {
            QVERIFY(e.hasCode(FbCode::LoginRejected));
            const QString shown = FailureWords::of(e).text;
            QVERIFY2(shown.contains(QStringLiteral("recusou a chave instalada nesta estação")), qPrintable(shown));
            QVERIFY(shown.contains(QStringLiteral("kalvero-setup --workstation")));
        }
        QVERIFY(!refused.isConnected());
    }
};

QTEST_GUILESS_MAIN(ServerKeyTest)
#include "tst_server_key.moc"
