// kalvero-setup --office-server --public-page: the status page's systemd
// service as systemd reads it, hardened, under a user of its own; the page's
// address kept in the access database for the receipts' links.
#include "ShellFixture.h"
#include "TestDatabase.h"

#include "app/install/InstallFolderBuilder.h"
#include "app/install/PublicPageService.h"
#include "data/firebird/Connection.h"
#include "data/publicpage/PublicPageAddress.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvero;

namespace {

// Runs a program to its end and returns its output. Standard error is merged into standard output,
// so systemd-analyze's warnings land in the one string the tests search. The wait is at most two
// minutes, and the exit code is written only when a pointer is given.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll());
}

}  // namespace

class tst_public_page_setup : public QObject {
    Q_OBJECT

    PublicPageOptions optionsFor(const test::ShellFixture &shell, const QString &unitFolder) {
        PublicPageOptions o;
        o.programFolder = shell.folder();
        // This may be empty; the ExecStart check below then expects a pair of quotes in its place.
        o.serverAddress = test::serverAddress();
        o.pageProgram = QStringLiteral(KALVERO_PAGE_PROGRAM);
        o.keyFile = QStringLiteral("/etc/kalvero/server.key");
        o.unitFolder = unitFolder;
        o.systemctlProgram = QStringLiteral("true");
        return o;
    }
    // Reads the address back through a connection of its own, which is closed before returning.
    QString storedAddress(const test::ShellFixture &shell) {
        Connection access;
        access.setDatabaseName(shell.accessDatabaseName());
        const QString address = PublicPageAddress::read(access);
        access.close();
        return address;
    }

private slots:
    // The capabilities column is the exact value expected after CapabilityBoundingSet=. It is
    // empty for port 8080, and CAP_NET_BIND_SERVICE only for port 80, since binding a port below
    // 1024 needs that capability on Linux.
    void theServiceVerifiesAndIsHardened_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("behindProxy");
        QTest::addColumn<QString>("capabilities");
        QTest::newRow("behind the web server") << "127.0.0.1" << 8080 << true << "";
        QTest::newRow("straight on the network") << "0.0.0.0" << 8080 << false << "";
        QTest::newRow("port 80") << "0.0.0.0" << 80 << false << "CAP_NET_BIND_SERVICE";
    }
    // The unit and the public address are written by one install call, and both are read back
    // below. Fetch order follows the columns declared in the _data slot.
    void theServiceVerifiesAndIsHardened() {
        QFETCH(QString, listen);
        QFETCH(int, port);
        QFETCH(bool, behindProxy);
        QFETCH(QString, capabilities);
        test::ShellFixture shell;
        QTemporaryDir units;
        PublicPageOptions options = optionsFor(shell, units.path());
        options.listen = listen;
        options.port = port;
        options.publicAddress = QStringLiteral("https://protocolo.exemplo.gov.br");
        const PublicPageService service(options);
        QStringList said;
        // Install reports through a callback; the lines are kept so their wording can be checked
        // and printed whole when a check fails.
        service.install([&](const QString &line) { said << line; });
        QVERIFY2(said.join(u'\n').contains(QStringLiteral("Wrote kalvero-consulta.service")), qPrintable(said.join(u'\n')));
        // Install also stores the public address in the access database, where the receipts read
        // it.
        QCOMPARE(storedAddress(shell), options.publicAddress);

        const QString unit = service.serviceUnit();
        // An empty server address is expected as a literal "" so that --server still has an
        // argument and the options after it are not shifted.
        QVERIFY(unit.contains(QStringLiteral("ExecStart=%1 --folder %2 --server %3 --listen %4 --port %5")
                                  .arg(options.pageProgram, shell.folder(),
                                       options.serverAddress.isEmpty() ? QStringLiteral("\"\"") : options.serverAddress,
                                       listen)
                                  .arg(port)));
        // The flag must be present in the row marked behind the web server and absent in the two
        // others.
        QCOMPARE(unit.contains(QStringLiteral("--behind-proxy")), behindProxy);
        // The newline in the pattern makes an empty expected value match only a line ending right
        // after the equals sign, not the start of a longer one.
        QVERIFY(unit.contains(QStringLiteral("CapabilityBoundingSet=%1\n").arg(capabilities)));
        // Each hardening line is matched whole, newline included, so a line with the same start
        // and a different value does not pass.
        for (const char *line : {"DynamicUser=yes", "LoadCredential=server.key:/etc/kalvero/server.key",
                                 "Environment=KALVERO_SERVER_KEY_FILE=%d/server.key", "NoNewPrivileges=yes",
                                 "ProtectSystem=strict", "ProtectHome=yes", "PrivateTmp=yes", "SystemCallFilter=@system-service"})
            QVERIFY2(unit.contains(QLatin1String(line) + u'\n'), line);

        // The unit file is looked up where install wrote it: the units folder joined with the
        // service's file name.
        const QString path = QDir(units.path()).filePath(PublicPageService::ServiceName);
        int exitCode = -1;
        const QString verify = run(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), path}, &exitCode);
        // Verify must exit with 0 and say nothing naming the service; lines about other units on
        // the machine are tolerated.
        QVERIFY2(exitCode == 0 && !verify.contains(QStringLiteral("kalvero-consulta")), qPrintable(verify));
        // systemd's own measure of what the service could reach: low.
        const QString security =
            run(QStringLiteral("systemd-analyze"), {QStringLiteral("security"), QStringLiteral("--offline=true"), path});
        const QRegularExpressionMatch exposure =
            QRegularExpression(QStringLiteral("Overall exposure level for \\S+: ([0-9.]+)")).match(security);
        // systemd rates exposure from 0 to 10, and this test accepts 2.5 or lower. On failure only
        // the last 400 characters are printed, where the overall line sits.
        QVERIFY2(exposure.hasMatch() && exposure.captured(1).toDouble() <= 2.5, qPrintable(security.right(400)));
        qInfo("systemd-analyze security: %s", qPrintable(exposure.captured(0)));

        // A second install with the same options must report the unit as unchanged.
        said.clear();
        service.install([&](const QString &line) { said << line; });
        QVERIFY2(said.join(u'\n').contains(QStringLiteral("unchanged")), qPrintable(said.join(u'\n')));
    }

    // Each row breaks one thing. The rows are: a port above 65535, a listen value carrying shell
    // characters, a public address that is not a web address, and a systemctl that exits with
    // failure.
    void wrongOptionsChangeNothing_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("systemctl");
        QTest::newRow("port") << "127.0.0.1" << 70000 << "https://protocolo.exemplo.gov.br" << "true";
        QTest::newRow("listen") << "localhost; rm -rf /" << 8080 << "https://protocolo.exemplo.gov.br" << "true";
        QTest::newRow("address") << "127.0.0.1" << 8080 << "javascript:alert(1)" << "true";
        QTest::newRow("systemctl fails") << "127.0.0.1" << 8080 << "https://protocolo.exemplo.gov.br" << "false";
    }
    void wrongOptionsChangeNothing() {
        QFETCH(QString, listen);
        QFETCH(int, port);
        QFETCH(QString, address);
        QFETCH(QString, systemctl);
        test::ShellFixture shell;
        QTemporaryDir units;
        PublicPageOptions options = optionsFor(shell, units.path());
        options.listen = listen;
        options.port = port;
        options.publicAddress = address;
        options.systemctlProgram = systemctl;
        // Every row must end in InstallError, whatever the step that refuses it.
        QVERIFY_THROWS_EXCEPTION(InstallError, PublicPageService(options).install([](const QString &) {}));
        // The untouched folder and the empty stored address are required only where systemctl
        // succeeds; for the failing systemctl row only the exception is checked.
        if (systemctl == QLatin1String("true")) {
            QVERIFY(QDir(units.path()).isEmpty());
            QCOMPARE(storedAddress(shell), QString());
        }
    }
};

// No display is needed, so a core application is enough.
QTEST_GUILESS_MAIN(tst_public_page_setup)
#include "tst_public_page_setup.moc"
