// The scheduled backups: the rotation of a unit's archives, a run over two
// units with its drill, second folder and log, a drill that finds a broken
// archive, and the warning the main window gives; on the embedded engine and
// on the local server.
#include "BackupFixture.h"

#include "backup/BackupDrill.h"
#include "backup/BackupLog.h"
#include "backup/BackupPlace.h"
#include "backup/BackupRotation.h"
#include "backup/ScheduledBackup.h"
#include "backup/UnitBackup.h"
#include "backup/UnitRestore.h"
#include "data/Clock.h"
#include "data/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace kalvero;
using test::BackupFixture;

namespace {

// Turns a readable "yyyy-MM-dd HH:mm" time into the archive name BackupPlace gives a unit at that
// minute, so rows and expectations can be written as dates; any other text format gives an invalid
// QDateTime.
QString archiveAt(const QString &unit, const QString &when) {
    return BackupPlace::archiveName(unit, QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Fixes Clock's current time for one scope and puts back a null QDateTime on destruction, so the
// fixed time ends with the test even when a QVERIFY returns early.
struct ClockAt {
    explicit ClockAt(const QDateTime &now) { Clock::setNow(now); }
    ~ClockAt() { Clock::setNow(QDateTime()); }
};

// Creates or truncates a one-byte file; only its name matters to the listings and the rotation. A
// failing QVERIFY here returns from this helper only, and the caller goes on.
void touch(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Sorts a copy, so comparisons ignore the order in which a listing or the rotation returns names.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

class ScheduledBackupTest : public QObject {
    Q_OBJECT

private slots:
    // Keep 3 and the first of each of 2 months, as of 10/12/2026.
    void rotation_data() {
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QStringList>("removed");
        // A safety copy named after an old unit 01 archive; the third row expects it to survive
        // even though its date falls outside every kept slot.
        const QString safety = BackupPlace::safetyCopyName(archiveAt("01", "2026-09-01 08:00"));
        // Two archives, both among the newest three, so nothing is removed.
        QTest::newRow("fewer than kept") << QStringList{archiveAt("01", "2026-12-09 12:30"), archiveAt("01", "2026-12-10 12:30")}
                                         << QStringList{};
        // Traced at 2026-12-10 with policy {3, 2}: the newest three are 12-08, 12-09 and 12-10;
        // the first of December is 12-01 and the first of November is 11-02; left over are 10-30,
        // 11-15 and 12-05.
        QTest::newRow("newest three and the first of this month and the last")
            << QStringList{archiveAt("01", "2026-10-30 19:00"), archiveAt("01", "2026-11-02 12:30"),
                           archiveAt("01", "2026-11-15 12:30"), archiveAt("01", "2026-12-01 12:30"),
                           archiveAt("01", "2026-12-05 12:30"), archiveAt("01", "2026-12-08 12:30"),
                           archiveAt("01", "2026-12-09 12:30"), archiveAt("01", "2026-12-10 12:30")}
            << QStringList{archiveAt("01", "2026-10-30 19:00"), archiveAt("01", "2026-11-15 12:30"),
                           archiveAt("01", "2026-12-05 12:30")};
        // Only unit 01's archives are candidates: its 01-01 archive is neither among the newest
        // three nor first of November or December, so it goes, while the older unit 02 archive,
        // the safety copy and notas.rar are expected to stay.
        QTest::newRow("safety copies, other units and other files stay")
            << QStringList{safety, archiveAt("02", "2026-01-01 08:00"), QStringLiteral("notas.rar"),
                           archiveAt("01", "2026-01-01 08:00"), archiveAt("01", "2026-12-08 12:30"),
                           archiveAt("01", "2026-12-09 12:30"), archiveAt("01", "2026-12-10 12:30")}
            << QStringList{archiveAt("01", "2026-01-01 08:00")};
    }
    void rotation() {
        QFETCH(QStringList, archives);
        QFETCH(QStringList, removed);
        // Aggregate order as the slot comment reads it: 3 newest kept, then the first archive of
        // each of 2 months.
        const BackupRotation::Policy policy{3, 2};
        // 20:00 is later than every archive in the rows, so none of them lies in the future.
        QCOMPARE(sorted(BackupRotation::toRemove(archives, QStringLiteral("01"),
                                                 QDateTime(QDate(2026, 12, 10), QTime(20, 0)), policy)),
                 sorted(removed));
    }

    // Two units backed up, each archive restored beside its unit, validated
    // and counted; verified archives copied to the second folder; the old
    // archives of both folders rotated; one log line per unit.
    void aRunOverTwoUnits() {
        // With the clock at 12:30 the run's new archive is named for 2026-12-10 12:30, and its log
        // line carries exactly this time.
        const ClockAt clock(QDateTime(QDate(2026, 12, 10), QTime(12, 30)));
        test::ScratchFolder program, second;
        BackupFixture one, two;
        // 12 protocols in unit 01 and 3 in unit 02 are the counts the drill must report in the
        // log.
        one.addProtocols(1, 12);
        two.addProtocols(1, 3);
        const QVector<WorkUnit> units{{QStringLiteral("01"), QStringLiteral("SEDE"), {}, one.databaseName},
                                      {QStringLiteral("02"), QStringLiteral("ANEXO"), {}, two.databaseName}};
        // Unit 01 had archives of its own and in the second folder.
        const QString folder01 = ProgramPaths::backupFolder(program.path(), QStringLiteral("01"));
        // Unit 01's place inside the second folder; the trailing slash lets place + name form a
        // file path.
        const QString copy01 = second.file(QStringLiteral("UN01/"));
        // With policy {2, 2} and the new 12:30 archive: the newest two are 12-10 12:30 and 12-09
        // 19:00, 12-09 19:00 is also December's first and 11-01 is November's, so 10-03 and 11-20
        // must go in both folders.
        const QStringList old{archiveAt("01", "2026-10-03 12:30"), archiveAt("01", "2026-11-01 12:30"),
                              archiveAt("01", "2026-11-20 12:30"), archiveAt("01", "2026-12-09 19:00")};
        for (const QString &place : {folder01, copy01}) {
            QVERIFY(QDir().mkpath(place));
            for (const QString &name : old)
                touch(place + name);
        }
        // drill makes each new archive restored and counted before it counts as verified;
        // copyFolder names the second folder.
        ScheduledBackup::Settings settings;
        settings.programFolder = program.path();
        settings.policy = {2, 2};
        settings.drill = true;
        settings.copyFolder = second.path();
        QStringList said;
        // The callback gathers every line the run reports; the removal message is searched for
        // further down.
        QVERIFY(ScheduledBackup(settings, [&](const QString &line) { said << line; }).run(units));

        const QString made01 = archiveAt("01", "2026-12-10 12:30");
        // The newest two and the first of November and December.
        const QStringList kept01 = sorted({made01, archiveAt("01", "2026-12-09 19:00"), archiveAt("01", "2026-11-01 12:30")});
        QCOMPARE(sorted(BackupPlace::archives(folder01)), kept01);
        QCOMPARE(sorted(BackupPlace::archives(copy01)), kept01);
        // Equal sizes show the second folder got the same archive that was made in the unit's own
        // folder.
        QCOMPARE(QFileInfo(copy01 + made01).size(), QFileInfo(folder01 + made01).size());
        // Unit 02 had no earlier archives, so only the one made now is there.
        QCOMPARE(BackupPlace::archives(ProgramPaths::backupFolder(program.path(), QStringLiteral("02"))),
                 QStringList{archiveAt("02", "2026-12-10 12:30")});
        // The drill's scratch is gone.
        QVERIFY(!QFileInfo::exists(BackupDrill(one.databaseName).scratchPath()));

        const QString log = program.file(QStringLiteral("Backup/kalvero-backup.log"));
        const QVector<BackupLogLine> lines01 = BackupLog::linesOf(log, QStringLiteral("01"));
        const QVector<BackupLogLine> lines02 = BackupLog::linesOf(log, QStringLiteral("02"));
        QCOMPARE(lines01.size(), 1);
        QCOMPARE(lines02.size(), 1);
        QCOMPARE(lines01[0].archive, made01);
        QCOMPARE(lines01[0].bytes, QFileInfo(folder01 + made01).size());
        QVERIFY(lines01[0].verified());
        QCOMPARE(lines01[0].when, Clock::now());
        QCOMPARE(lines01[0].result, QStringLiteral("restaurado e validado, 12 protocolos (banco em uso: 12 protocolos); "
                                                   "cópia em ") + second.path());
        QVERIFY2(lines02[0].result.startsWith(QStringLiteral("restaurado e validado, 3 protocolos")),
                 qPrintable(lines02[0].result));
        QVERIFY(said.join('\n').contains(QStringLiteral("removido ") + archiveAt("01", "2026-10-03 12:30")));
        // An hour after a verified backup is within a day, so no warning is due.
        QCOMPARE(BackupLog::warning(lines01, Clock::now().addSecs(3600)), std::nullopt);

        // The restore takes the scheduled archive as one of its own.
        one.addProtocols(13, 14);
        // Two protocols were added after the backup; restoring the scheduled archive, with a free
        // safety-copy name in the same folder, must bring the count back from 14 to 12.
        UnitRestore(one.databaseName)
            .restoreFrom(folder01 + made01, folder01 + BackupPlace::freeSafetyCopyName(folder01, "01", Clock::now()),
                         Clock::now());
        QCOMPARE(one.protocols().size(), 12);
    }

    // A unit that fails (its database is gone) is logged and makes the run
    // fail, the other unit is still backed up, and nothing is rotated away.
    void aFailingUnitCostsNoArchive() {
        // 19:00 is later than both old unit 02 archives, so by the policy below one of them would
        // be rotated away if rotation ran.
        const ClockAt clock(QDateTime(QDate(2026, 12, 10), QTime(19, 0)));
        test::ScratchFolder program;
        BackupFixture good;
        // A database name for a file that is never created, so unit 02's backup fails.
        const QString missing = test::databaseName(program.file(QStringLiteral("NAOEXISTE.FDB")));
        const QString folder02 = ProgramPaths::backupFolder(program.path(), QStringLiteral("02"));
        QVERIFY(QDir().mkpath(folder02));
        const QStringList old{archiveAt("02", "2026-12-08 12:30"), archiveAt("02", "2026-12-09 12:30")};
        for (const QString &name : old)
            touch(folder02 + name);
        ScheduledBackup::Settings settings;
        settings.programFolder = program.path();
        // Keep only the newest archive and no monthly ones: the 12-08 archive would go if unit 02
        // were rotated.
        settings.policy = {1, 0};
        settings.drill = true;
        // No line callback here; the run must return false because one unit failed, while unit 01
        // is still backed up and logged as verified.
        QVERIFY(!ScheduledBackup(settings, {}).run({{QStringLiteral("01"), {}, {}, good.databaseName},
                                                    {QStringLiteral("02"), {}, {}, missing}}));
        QCOMPARE(sorted(BackupPlace::archives(folder02)), sorted(old));
        const QString log = program.file(QStringLiteral("Backup/kalvero-backup.log"));
        const QVector<BackupLogLine> failed = BackupLog::linesOf(log, QStringLiteral("02"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].drill, BackupLogLine::Drill::Failed);
        // A failed unit has no archive, and its log line carries "-" in that field.
        QCOMPARE(failed[0].archive, QStringLiteral("-"));
        QVERIFY2(failed[0].result.startsWith(QStringLiteral("o backup falhou: ")), qPrintable(failed[0].result));
        QVERIFY(BackupLog::linesOf(log, QStringLiteral("01")).at(0).verified());
        QVERIFY(BackupLog::warning(failed, Clock::now())->startsWith(QStringLiteral("A última cópia de segurança falhou: ")));
    }

    // Bytes changed inside the archive: the drill says so and leaves no scratch.
    // A count that does not match what the live database held fails too.
    void theDrillFindsABrokenArchive() {
        BackupFixture f;
        f.addProtocols(1, 40);
        const QString archive = f.archive(QStringLiteral("UN01-Gerado_no_Dia_10.12.2026_as_12.30.00.rar"));
        UnitBackup(f.databaseName).writeTo(archive, QDateTime(QDate(2026, 12, 10), QTime(12, 30)));
        const BackupDrill drill(f.databaseName);
        // The live database holds the 40 protocols just added.
        QCOMPARE(drill.liveProtocols(), 40);
        // The two numbers are the lowest and highest counts the live database had during the
        // backup; 40 within 40..40 passes.
        const DrillResult sound = drill.run(archive, 40, 40);
        QVERIFY2(sound.passed, qPrintable(sound.text));
        QCOMPARE(sound.protocols, 40);

        // 40 restored falls outside 41..45, so the drill fails with both numbers in its text.
        const DrillResult miscounted = drill.run(archive, 41, 45);
        QVERIFY(!miscounted.passed);
        QCOMPARE(miscounted.text, QStringLiteral("o banco restaurado tem 40 protocolos, e o banco em uso tinha "
                                                 "de 41 a 45 protocolos durante o backup"));

        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 64 bytes from the middle are inverted in place; reading moved the position, so the file
        // is seeked back before writing them over.
        const qint64 middle = file.size() / 2;
        QVERIFY(file.seek(middle));
        QByteArray bytes = file.read(64);
        for (char &byte : bytes)
            byte = char(~byte);
        QVERIFY(file.seek(middle));
        file.write(bytes);
        file.close();
        const DrillResult broken = drill.run(archive, 40, 40);
        QVERIFY(!broken.passed);
        QVERIFY2(broken.text.startsWith(QStringLiteral("o arquivo não pôde ser restaurado: ")), qPrintable(broken.text));
        // The scratch is removed even when the restore fails.
        QVERIFY(!QFileInfo::exists(drill.scratchPath()));
    }

    // What a level-1 operator is told, with a fixed clock.
    void theWarning_data() {
        // Each log line is tab-separated: time, unit, archive, bytes, a fifth field, the drill
        // state and the result text.
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("warning");
        const QString ok = QStringLiteral("%1\t01\tUN01-a.rar\t100\t2.0\tVERIFICADO\trestaurado e validado, 5 protocolos");
        const QString failed = QStringLiteral("%1\t01\tUN01-b.rar\t100\t2.0\tFALHOU\to ensaio de restauração falhou: x");
        const QString unverified = QStringLiteral("%1\t01\tUN01-c.rar\t100\t2.0\tNAO VERIFICADO\tsem ensaio");
        const QString other = QStringLiteral("%1\t02\tUN02-d.rar\t100\t2.0\tVERIFICADO\tok");
        // An empty log: nothing verified, and no last line to add.
        QTest::newRow("none") << QStringList{} << QStringLiteral("Nenhuma cópia de segurança verificada desta unidade.");
        // Verified at 07:00, checked at 11:00 the same day: no warning.
        QTest::newRow("verified this morning") << QStringList{ok.arg("2026-12-10 07:00:00")} << QString();
        // An unverified line after a recent verified one raises no warning.
        QTest::newRow("verified, then one from the screen")
            << QStringList{ok.arg("2026-12-10 07:00:00"), unverified.arg("2026-12-10 10:00:00")} << QString();
        // 08/12 07:00 is more than a day before 10/12 11:00; unit 02's newer line and the
        // unreadable "lixo" line are expected to change nothing about unit 01's warning.
        QTest::newRow("two days old")
            << QStringList{ok.arg("2026-12-08 07:00:00"), other.arg("2026-12-10 07:00:00"), QStringLiteral("lixo")}
            << QStringLiteral("A última cópia de segurança verificada tem mais de um dia: "
                              "08/12/2026 07:00 · UN01-a.rar · restaurado e validado, 5 protocolos");
        // A failed drill after a verified one that same morning is still reported, with the failed
        // line's details.
        QTest::newRow("the last drill failed")
            << QStringList{ok.arg("2026-12-10 07:00:00"), failed.arg("2026-12-10 09:00:00")}
            << QStringLiteral("A última cópia de segurança falhou: 10/12/2026 09:00 · UN01-b.rar · "
                              "o ensaio de restauração falhou: x");
        // Only unverified lines: the "none verified" text plus the last line's time, archive and
        // result.
        QTest::newRow("only unverified")
            << QStringList{unverified.arg("2026-12-10 10:00:00")}
            << QStringLiteral("Nenhuma cópia de segurança verificada desta unidade. Última: 10/12/2026 10:00 · "
                              "UN01-c.rar · sem ensaio");
    }
    void theWarning() {
        QFETCH(QStringList, log);
        QFETCH(QString, warning);
        test::ScratchFolder folder;
        // The rows go into a file with BackupLog's own name in a scratch folder; every line ends
        // with a newline, so no rows writes a single "\n".
        const QString path = folder.file(BackupLog::FileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((log.join('\n') + '\n').toUtf8());
        file.close();
        const auto given =
            BackupLog::warning(BackupLog::linesOf(path, QStringLiteral("01")), QDateTime(QDate(2026, 12, 10), QTime(11, 0)));
        // value_or maps "no warning" to an empty string, which is what rows expecting QString()
        // compare against.
        QCOMPARE(given.value_or(QString()), warning);
    }
};

// A test main that builds no GUI application; these tests show no widgets.
QTEST_GUILESS_MAIN(ScheduledBackupTest)
#include "tst_scheduled_backup.moc"
