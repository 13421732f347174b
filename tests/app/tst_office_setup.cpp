// The pieces of the office set-up that need neither root nor systemd: the
// edits of firebird.conf (listener, wire encryption), the key file, the key
// checked against the test server, and the workstation's server address,
// each changing nothing when run a second time.
#include "app/install/BackupSchedule.h"
#include "app/install/FirebirdConf.h"
#include "app/install/InstallFolderBuilder.h"
#include "app/install/OfficeServerSetup.h"
#include "app/install/ServerKeyFile.h"
#include "app/install/WorkstationAddress.h"
#include "app/install/WorkstationKey.h"
#include "data/firebird/ServerKey.h"
#include "data/ProgramPaths.h"
#include "data/session/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <unistd.h>

using namespace kalvero;

// Qt Test runs each private slot as a test; a slot named X_data supplies rows to the slot X, which
// then runs once per row with QFETCH reading that row's columns.
class OfficeSetupTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a comma-separated input with the normalised list parseTimes must return. In
    // the "sorted" row, blanks are trimmed, "7:05" comes back as "07:05", the second "19:00" is
    // dropped and the result is in order.
    void backupTimes_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("times");  // none: refused
        QTest::newRow("two") << "12:30,19:00" << QStringList{"12:30", "19:00"};
        QTest::newRow("sorted, once each, blanks") << " 19:00, 7:05 ,19:00" << QStringList{"07:05", "19:00"};
        QTest::newRow("hour out of range") << "24:00" << QStringList{};
        QTest::newRow("minute out of range") << "12:60" << QStringList{};
        QTest::newRow("not a time") << "meio-dia" << QStringList{};
        // A newline passed through would put an extra line, here an ExecStart, into the timer
        // unit, so such text must be refused.
        QTest::newRow("a unit's injection") << "12:30\nExecStart=/bin/sh" << QStringList{};
        // A lone comma leaves only empty pieces, and an input with no time at all is refused
        // rather than giving an empty schedule.
        QTest::newRow("empty") << "," << QStringList{};
    }
    void backupTimes() {
        QFETCH(QString, given);
        QFETCH(QStringList, times);
        // An empty expected list doubles as the refusal marker, so no row can expect a successful
        // empty result.
        if (times.isEmpty())
            QVERIFY_THROWS_EXCEPTION(InstallError, BackupSchedule::parseTimes(given));
        else
            QCOMPARE(BackupSchedule::parseTimes(given), times);
    }

    // The timer and its service as systemd reads them: clean for
    // systemd-analyze verify, the command with its options, a folder with a
    // blank and a percent sign kept whole; written again, nothing changes.
    void theBackupTimerAndServiceVerify() {
        // The copy folder's template puts a blank and a percent sign into the path, and
        // QTemporaryDir creates the folder, so it exists while the test runs; the "not-mounted"
        // path further down does not exist and must be refused.
        QTemporaryDir dir, copy(QDir::tempPath() + QStringLiteral("/NAS 100%-XXXXXX"));
        BackupScheduleOptions options;
        options.times = BackupSchedule::parseTimes(QStringLiteral("12:30,19:00"));
        options.keep = 30;
        options.copyFolder = copy.path();
        options.programFolder = QStringLiteral("/opt/kalvero/");
        options.backupProgram = QStringLiteral(KALVERO_BACKUP_PROGRAM);
        options.unitFolder = dir.path();
        // systemctl is run as the program named here. "true" exits 0, so install goes through
        // without touching the machine's systemd, while "false" below exits 1, which must make
        // install throw.
        options.systemctlProgram = QStringLiteral("true");
        QStringList said;
        const BackupSchedule schedule(options);
        // install reports through the callback, one line per call. The first line names both units
        // it wrote.
        schedule.install([&](const QString &line) { said << line; });
        QVERIFY2(said.first().startsWith(QStringLiteral("Wrote kalvero-backup.service and kalvero-backup.timer")),
                 qPrintable(said.join('\n')));
        // Each parsed time becomes its own OnCalendar line, with seconds added, in the order
        // parseTimes returned them.
        QVERIFY(schedule.timerUnit().contains(QStringLiteral("OnCalendar=*-*-* 12:30:00\nOnCalendar=*-*-* 19:00:00\n")));
        // systemd expands percent specifiers in unit files, so a literal % must be written as %%.
        // The quotes keep the blank from splitting the folder into two arguments: ".../NAS
        // 100%-abc123" must appear as "\".../NAS 100%%-abc123\"". The test sets no months, so
        // "--months 12" comes from the options' default.
        QVERIFY(schedule.serviceUnit().contains(
            QStringLiteral("ExecStart=%1 --folder /opt/kalvero/ --all --drill --keep 30 --months 12 --copy-to \"%2\"\n")
                .arg(options.backupProgram, QString(copy.path()).replace(QStringLiteral("%"), QStringLiteral("%%")))));

        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        // Merging the channels puts warnings and errors into one stream. The check below then
        // fails on a non-zero exit and also on any message naming the units, even when the exit
        // code is 0.
        verify.start(QStringLiteral("systemd-analyze"),
                     {QStringLiteral("verify"), dir.filePath(BackupSchedule::TimerName), dir.filePath(BackupSchedule::ServiceName)});
        QVERIFY(verify.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(verify.readAll());
        QVERIFY2(verify.exitCode() == 0 && !output.contains(QStringLiteral("kalvero-backup")), qPrintable(output));

        // A second install with the same options must find both files identical and end its first
        // line with "unchanged.".
        said.clear();
        schedule.install([&](const QString &line) { said << line; });
        QVERIFY(said.first().endsWith(QStringLiteral("unchanged.")));

        options.copyFolder = dir.filePath(QStringLiteral("not-mounted"));
        QVERIFY_THROWS_EXCEPTION(InstallError, BackupSchedule(options).install([](const QString &) {}));
        // With the copy folder cleared, the throw that follows can only come from systemctl
        // failing. The new time also makes the units differ from the ones already in the folder.
        options.copyFolder.clear();
        options.systemctlProgram = QStringLiteral("false");
        options.times = {QStringLiteral("08:00")};
        QVERIFY_THROWS_EXCEPTION(InstallError, BackupSchedule(options).install([](const QString &) {}));
    }

    // Each row pairs firebird.conf text with the address boundAddress must report; empty means not
    // bound to any one address.
    void bindAddress_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("bound");
        QTest::newRow("Debian's default") << "# comment\nRemoteBindAddress = localhost\nRemoteServicePort = 3050\n"
                                          << "localhost";
        QTest::newRow("commented out") << "#RemoteBindAddress = localhost\n" << "";
        QTest::newRow("empty value") << "RemoteBindAddress =\n" << "";
        QTest::newRow("absent") << "DefaultDbCachePages = 2048\n" << "";
        // The key is matched regardless of case and leading blanks, and a trailing # comment is
        // cut off the value.
        QTest::newRow("trailing comment, case") << "  remotebindaddress = 10.0.0.5 # office\n" << "10.0.0.5";
        // When the key appears twice, only the last line counts. An empty last value means
        // unbound, even though an earlier line names localhost.
        QTest::newRow("the last line wins") << "RemoteBindAddress = localhost\nRemoteBindAddress =\n" << "";
        QTest::newRow("the last line wins, bound") << "RemoteBindAddress =\nRemoteBindAddress = 127.0.0.1\n" << "127.0.0.1";
    }
    void bindAddress() {
        QFETCH(QString, conf);
        QFETCH(QString, bound);
        QCOMPARE(FirebirdConf::boundAddress(conf), bound);
        // Whatever the input, no binding is left after the edit.
        const QString edited = FirebirdConf::listenOnEveryInterface(conf);
        QCOMPARE(FirebirdConf::boundAddress(edited), QString());
        // Nothing bound: the text is left as it is; a second edit changes nothing.
        if (bound.isEmpty())
            QCOMPARE(edited, conf);
        // Running the edit on its own output must return the same text, so a repeated setup run
        // changes nothing.
        QCOMPARE(FirebirdConf::listenOnEveryInterface(edited), edited);
        // Only the binding lines change; the others are kept in their order.
        QCOMPARE(edited.count(QLatin1Char('\n')), conf.count(QLatin1Char('\n')));
        QVERIFY(edited.contains(QStringLiteral("RemoteServicePort = 3050")) ||
                !conf.contains(QStringLiteral("RemoteServicePort")));
    }

    // The kalvero subfolder does not exist yet, so apply has to create it before it can write the
    // address file.
    void workstationAddress() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/kalvero/");
        const QString file = ProgramPaths::serverAddressFile(folder);

        QVERIFY(WorkstationAddress::apply(folder, QStringLiteral("192.0.2.10")).startsWith(QStringLiteral("Wrote")));
        QCOMPARE(ReadServerAddress(folder), QStringLiteral("192.0.2.10"));
        // The modification time is kept to prove that the second apply leaves the file untouched.
        const QDateTime written = QFileInfo(file).lastModified();

        QVERIFY(WorkstationAddress::apply(folder, QStringLiteral("192.0.2.10")).contains(QStringLiteral("nothing changed")));
        QCOMPARE(QFileInfo(file).lastModified(), written);

        // An earlier address, also one on an earlier line, gives way to the new one alone.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line already matches, but the extra line must still cause a rewrite. The
        // rewrite keeps the CRLF ending and drops the rest.
        f.write("192.0.2.10\r\nservidor\r\n");
        f.close();
        QVERIFY(WorkstationAddress::apply(folder, QStringLiteral("192.0.2.10")).startsWith(QStringLiteral("Wrote")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("192.0.2.10\r\n"));
        f.close();

        // An address that is blank after trimming is refused.
        QVERIFY_THROWS_EXCEPTION(InstallError, WorkstationAddress::apply(folder, QStringLiteral(" ")));
    }

    // A workstation whose network died is dropped by the server within a
    // minute (so the rows it held are free again); the settings are written
    // once and applied, and a failure to apply them is an error.
    void deadWorkstationsAreDroppedWithinAMinute() {
        // Comment lines and lines without "=" are skipped. The key is the text before the first
        // "=", and the value is the rest read as an int.
        QMap<QString, int> settings;
        for (const QString &line : OfficeServerSetup::keepaliveSettings().split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1Char('#')) && line.contains(QLatin1Char('=')))
                settings[line.section(QLatin1Char('='), 0, 0).trimmed()] = line.section(QLatin1Char('='), 1).trimmed().toInt();
        // A dead peer is dropped after the idle time plus one interval per unanswered probe. For
        // example, 30 + 5 × 6 = 60 would pass. A missing key reads as 0 from QMap::value.
        const int seconds = settings.value(QStringLiteral("net.ipv4.tcp_keepalive_time")) +
                            settings.value(QStringLiteral("net.ipv4.tcp_keepalive_intvl")) *
                                settings.value(QStringLiteral("net.ipv4.tcp_keepalive_probes"));
        // Requiring more than zero also catches the case where none of the three keys was found.
        QVERIFY2(seconds > 0 && seconds <= 60, qPrintable(QString::number(seconds)));

        QTemporaryDir dir;
        OfficeServerOptions options;
        options.sysctlFile = dir.filePath(QStringLiteral("60-kalvero.conf"));
        options.sysctlProgram = QStringLiteral("true");
        QStringList said;
        OfficeServerSetup setup(options, [&](const QString &s) { said << s; }, [](const QString &) { return true; });
        // The first call writes the file and returns true. The second finds it identical, returns
        // false and reports "unchanged".
        QVERIFY(setup.releaseDeadWorkstationsSoon());
        QVERIFY(!setup.releaseDeadWorkstationsSoon());
        QVERIFY(said.last().contains(QStringLiteral("unchanged")));
        QFile written(options.sysctlFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), OfficeServerSetup::keepaliveSettings());

        // With a fresh file name the settings are not yet in place, so sysctl is run; "false"
        // exits 1, which must throw.
        options.sysctlFile = dir.filePath(QStringLiteral("other.conf"));
        options.sysctlProgram = QStringLiteral("false");
        OfficeServerSetup refused(options, [](const QString &) {}, [](const QString &) { return true; });
        QVERIFY_THROWS_EXCEPTION(InstallError, refused.releaseDeadWorkstationsSoon());
    }

    // Each row pairs conf text with whether wireCryptRequired holds. A commented-out or absent key
    // counts as required.
    void wireCrypt_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<bool>("required");
        QTest::newRow("Debian's default: commented out") << "#WireCrypt = Enabled (for client) / Required (for server)\n" << true;
        QTest::newRow("absent") << "RemoteServicePort = 3050\n" << true;
        QTest::newRow("required, case") << "wirecrypt = REQUIRED # office\n" << true;
        QTest::newRow("enabled") << "WireCrypt = Enabled\n" << false;
        // WireCryptPlugin starts with WireCrypt but is a different key. It must neither be read as
        // WireCrypt nor lost in the edit, as the last check of wireCrypt confirms.
        QTest::newRow("disabled, the plugin line beside") << "WireCryptPlugin = Arc4\nWireCrypt = Disabled\n" << false;
        QTest::newRow("the last line wins") << "WireCrypt = Required\nWireCrypt = Disabled\n" << false;
    }
    void wireCrypt() {
        QFETCH(QString, conf);
        QFETCH(bool, required);
        QCOMPARE(FirebirdConf::wireCryptRequired(conf), required);
        const QString edited = FirebirdConf::requireWireCrypt(conf);
        QVERIFY(FirebirdConf::wireCryptRequired(edited));
        // When encryption is already required, the text is returned untouched.
        if (required)
            QCOMPARE(edited, conf);
        QCOMPARE(FirebirdConf::requireWireCrypt(edited), edited);
        QVERIFY(edited.contains(QStringLiteral("WireCryptPlugin = Arc4")) || !conf.contains(QStringLiteral("WireCryptPlugin")));
    }

    // The key file: the key alone, for its owner and group only, replaced whole.
    void theKeyFileIsForRootAndTheGroupOnly() {
        QTemporaryDir dir;
        // The etc/kalvero folders do not exist under the temporary folder, so write must create
        // them.
        const QString path = dir.filePath(QStringLiteral("etc/kalvero/server.key"));
        // The process's own effective group is used so that setting the file's group works without
        // root; getgrgid returns null for an unknown group.
        const struct group *own = getgrgid(getegid());
        QVERIFY(own);
        const QString said = ServerKeyFile::write(path, "0123456789abcdef", QString::fromLocal8Bit(own->gr_name));
        QVERIFY(said.startsWith(QStringLiteral("Wrote the server's key to ") + path));
        QCOMPARE(ServerKey::read(path), QByteArray("0123456789abcdef"));
        // Masking off the owner bits must leave exactly ReadGroup. The group may read but not
        // write, and others get nothing.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadGroup);
        QCOMPARE(QFileInfo(path).groupId(), own->gr_gid);
        ServerKeyFile::write(path, "fedcba9876543210", QString::fromLocal8Bit(own->gr_name));
        QCOMPARE(ServerKey::read(path), QByteArray("fedcba9876543210"));
        // After the second write, only server.key remains in the folder, so no temporary or
        // leftover file stays beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("server.key")});
    }

    // The key probe against the test server: its own key taken (although the
    // server refuses the security database over the network), the old
    // constant or any other refused. Unanswered: an error, not a "no".
    void keyProbe() {
        const QString server = qEnvironmentVariable("KALVERO_TEST_SERVER");
        // These probes need a running server named in the environment; without it the test is
        // skipped rather than failed.
        if (server.isEmpty())
            QSKIP("the probe needs the test server: tst_office_setup_server runs it");
        const QString security = OfficeServerOptions().securityDatabase;
        QVERIFY(OfficeServerSetup::serverAcceptsKey(server, security, ServerKey::read()));
        // A freshly generated key must be refused, meaning false and not an exception.
        QVERIFY(!OfficeServerSetup::serverAcceptsKey(server, security, ServerKey::generate()));
        // Nothing answers on port 3999, so the probe cannot decide and must throw instead of
        // reporting a refusal.
        QVERIFY_THROWS_EXCEPTION(InstallError, OfficeServerSetup::serverAcceptsKey(
                                                   QStringLiteral("127.0.0.1/3999"), QStringLiteral("/nowhere.fdb"),
                                                   ServerKey::generate()));
    }

    // A workstation keeps a key only once the server took it.
    void aWorkstationKeepsOnlyAKeyTheServerTakes() {
        const QString server = qEnvironmentVariable("KALVERO_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("the check needs the test server: tst_office_setup_server runs it");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("server.key"));
        const QString group = QString::fromLocal8Bit(getgrgid(getegid())->gr_name);
        const QString security = OfficeServerOptions().securityDatabase;

        // A key the server refuses must throw and leave no file behind. The same holds for text
        // that is not a key at all.
        QVERIFY_THROWS_EXCEPTION(InstallError, WorkstationKey::install(server, ServerKey::generate(), path, group, security));
        QVERIFY(!QFile::exists(path));
        QVERIFY_THROWS_EXCEPTION(InstallError, WorkstationKey::install(server, "not a key", path, group, security));
        QVERIFY(!QFile::exists(path));

        const QByteArray key = ServerKey::read();
        QVERIFY(WorkstationKey::install(server, key, path, group, security).startsWith(QStringLiteral("Wrote")));
        QCOMPARE(ServerKey::read(path), key);
        // Installing the same key again finds the file already holding it and reports that nothing
        // changed.
        QVERIFY(WorkstationKey::install(server, key, path, group, security).contains(QStringLiteral("nothing changed")));
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(OfficeSetupTest)
#include "tst_office_setup.moc"
