// Backup and restore of a unit's database, on the embedded engine and on the
// local server.
#include "BackupFixture.h"
#include "Rar5Store.h"

#include "backup/ArchiveReader.h"
#include "backup/ArchiveWriter.h"
#include "backup/BackupPlace.h"
#include "backup/FirebirdService.h"
#include "backup/UnitBackup.h"
#include "backup/UnitRestore.h"
#include "data/schema/UnitSchema.h"

#include <QFile>
#include <QList>
#include <QFileInfo>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kalvero;
using test::BackupFixture;
using test::executeOn;

namespace {

// Fixed moment for every backup and restore here; BackupPlace::archiveName renders it as
// "UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar", as namesAndFolders asserts.
const QDateTime When(QDate(2014, 3, 5), QTime(14, 30, 15));

// Takes the host part parsed from a database name, so validation goes to the same engine that
// holds the fixture's database.
QString serviceHost(const QString &databaseName) { return DatabaseTarget::parse(databaseName).host; }

// Expected protocol numbers from..to inclusive, each formatted by BackupFixture::number; empty
// when from exceeds to, so numbers(1, 3) yields three entries and numbers(4, 3) none.
QStringList numbers(int from, int to) {
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << BackupFixture::number(n);
    return out;
}

// Entry names in archive order, read by stepping the reader until nextFile returns false; the
// tests compare this list to check that an archive holds exactly the backup entry and the trail
// entry, in that order.
QStringList entries(const QString &archive) {
    ArchiveReader reader(archive);
    QStringList names;
    while (reader.nextFile())
        names << reader.entryName();
    return names;
}

}  // namespace

// Each slot builds its own BackupFixture, so every test starts from a fresh unit database and a
// fresh backup folder.
class BackupRestoreTest : public QObject {
    Q_OBJECT

private slots:
    // An empty server and "localhost" both give the local Backup folder; any other address gets a
    // "/net/<address>" prefix in front of the program folder.
    void namesAndFolders_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("folder");
        QTest::newRow("embedded") << "" << "/opt/kalvero/Backup/UN01/";
        QTest::newRow("local server") << "localhost" << "/opt/kalvero/Backup/UN01/";
        QTest::newRow("remote server") << "10.0.0.5" << "/net/10.0.0.5/opt/kalvero/Backup/UN01/";
    }
    // Besides the folder, checks that the archive name comes from the unit code and When, and that
    // the safety copy name appends "-GeradoPeloSistema.rar" to the whole archive name.
    void namesAndFolders() {
        QFETCH(QString, server);
        QFETCH(QString, folder);
        QCOMPARE(BackupPlace::folder(QStringLiteral("/opt/kalvero/"), server, QStringLiteral("01")), folder);
        QCOMPARE(BackupPlace::archiveName(QStringLiteral("01"), When),
                 QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar"));
        QCOMPARE(BackupPlace::safetyCopyName(QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar")),
                 QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar-GeradoPeloSistema.rar"));
    }

    // Rows committed before the backup began are all in it, nothing half
    // written is, and the restored database validates clean.
    void backupUnderWriteLoadIsConsistent() {
        // The writer thread starts numbering at 151, right after these 150 rows.
        BackupFixture f;
        f.addProtocols(1, 150);
        std::atomic<bool> stop{false};
        // Only the writer advances this, and only after its insert has returned, so the main
        // thread never counts a row that is still being written.
        std::atomic<int> written{150};
        std::thread writer([&] {
            Connection c;
            c.setDatabaseName(f.databaseName);
            // The 99999 cap stops the writer even if stop is never set.
            while (!stop && written < 99999) {
                const int n = written + 1;
                c.execute(BackupFixture::insertStatement(), {BackupFixture::number(n), QStringLiteral("PEDIDO")});
                written = n;
            }
            c.close();
        });
        // Waits until at least 50 rows have come from the writer, so the backup truly runs while
        // inserts are going on.
        while (written < 200)
            QThread::msleep(5);
        // Lower bound: every row counted here was committed before writeTo began.
        const int committedBefore = written;
        const QString archive = f.archive(BackupPlace::archiveName(QStringLiteral("01"), When));
        UnitBackup(f.databaseName).writeTo(archive, When);
        stop = true;
        writer.join();
        // A backup holds exactly two entries, the database's backup and its trail.
        QCOMPARE(entries(archive), (QStringList{UnitBackup::EntryName, UnitBackup::TrailEntryName}));

        // Back into a new database beside it, by restoring over the unit.
        const QStringList live = f.protocols();
        // One row past the writer's last number; it must be gone after the restore, which shows
        // that the database was really replaced.
        f.addProtocols(written + 1, written + 1);
        UnitRestore(f.databaseName).restoreFrom(archive, archive + QStringLiteral("-seg.rar"), When);
        const QStringList restored = f.protocols();
        // The restored rows must lie between committedBefore and the live count, and must form the
        // run 1..n with no gaps.
        QVERIFY(restored.size() >= committedBefore);
        QCOMPARE(restored, numbers(1, restored.size()));  // a gap-free prefix of the writer's rows
        QVERIFY(restored.size() <= live.size());
        // validate returns the engine's complaints, so an empty list means the restored file
        // passed validation.
        QCOMPARE(FirebirdService(serviceHost(f.databaseName)).validate(f.databasePath), QStringList());
    }

    // Backup, more protocols, a second backup into the same archive, more
    // again, restore: the newer copy comes back, the later rows are gone.
    // The server suite's address counts as a remote server, whose files are
    // replaced through its services; "localhost" has them swapped here.
    void fullCircle_data() {
        // An empty host keeps the fixture's own database name; a given host reaches the same file
        // through that host.
        QTest::addColumn<QString>("host");
        QTest::newRow("suite's engine") << QString();
        // The "localhost" row runs only in the server suite, where a server is listening.
        if (test::isServerSuite())
            QTest::newRow("localhost") << QStringLiteral("localhost");
    }
    void fullCircle() {
        QFETCH(QString, host);
        BackupFixture f;
        if (!host.isEmpty())
            f.databaseName = DatabaseTarget::databaseName(host, f.databasePath);
        f.addProtocols(1, 3);
        const QString archive = f.archive(BackupPlace::archiveName(QStringLiteral("01"), When));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(4, 4);
        // A second backup under the same name replaces the first instead of adding entries; the
        // entries check right after proves this.
        UnitBackup(f.databaseName).writeTo(archive, When);
        QCOMPARE(entries(archive), (QStringList{UnitBackup::EntryName, UnitBackup::TrailEntryName}));
        f.addProtocols(5, 6);

        const QString safety = f.archive(BackupPlace::safetyCopyName(QFileInfo(archive).fileName()));
        UnitRestore restore(f.databaseName);
        // Files are swapped here unless the server suite uses its own address (empty host), which
        // counts as a remote server. For example, server suite with host "localhost" gives true,
        // and server suite with an empty host gives false.
        QCOMPARE(restore.swapsFiles(), !test::isServerSuite() || !host.isEmpty());
        restore.restoreFrom(archive, safety, When);
        // The archive holds the second backup, rows 1..4, so rows 5 and 6 are gone.
        QCOMPARE(f.protocols(), numbers(1, 4));
        // Neither the copy made beside the database nor the moved-aside previous file may outlast
        // a successful restore.
        QVERIFY(!QFileInfo::exists(restore.restoredPath()));
        QVERIFY(!QFileInfo::exists(restore.previousPath()));
        // Hidden files are listed too, so any temporary file left in the backup folder would fail
        // this.
        QCOMPARE(QDir(f.backupFolder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QFileInfo(archive).fileName(), QFileInfo(safety).fileName()}));

        // The safety copy holds the database as it was before the restore.
        restore.restoreFrom(safety, f.archive(QStringLiteral("outra.rar")), When);
        QCOMPARE(f.protocols(), numbers(1, 6));
    }

    void restoreRefusedWhileAnotherConnectionIsAttached() {
        BackupFixture f;
        f.addProtocols(1, 2);
        const QString archive = f.archive(QStringLiteral("a.rar"));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(3, 3);
        Connection other;
        other.setDatabaseName(f.databaseName);
        // This open attachment is what the restore must count and refuse.
        other.open();
        try {
            UnitRestore(f.databaseName).restoreFrom(archive, f.archive(QStringLiteral("seg.rar")), When);
            QFAIL("restored under an attachment");
        } catch (const AttachedElsewhere &refused) {
            // The refusal carries how many other attachments it found, and its text names that
            // count.
            QCOMPARE(refused.count(), 1);
            QVERIFY(refused.text().contains(QStringLiteral("1 conexão")));
        }
        other.close();
        // The database still has row 3, and no safety copy was written: the refusal comes before
        // anything is touched.
        QCOMPARE(f.protocols(), numbers(1, 3));
        QVERIFY(!QFileInfo::exists(f.archive(QStringLiteral("seg.rar"))));
    }

    // A remote server's database replaced through its services alone: the
    // database lives in a folder this process cannot see (covered in its own
    // mount namespace by an empty one), so any rename, removal or look at the
    // file from here would fail the restore.
    void restoreThroughTheServerAlone() {
        const QString hidden = qEnvironmentVariable("KALVERO_SERVER_ONLY_FOLDER");
        // Without the hidden folder or the server suite, the file would be visible and this path
        // would prove nothing.
        if (hidden.isEmpty() || !test::isServerSuite())
            QSKIP("needs a server folder hidden from this process (tests/backup/hidden-from-workstation.sh)");
        BackupFixture f(hidden);
        // Proves the precondition: if the file is visible from here, a passing restore could have
        // used it directly.
        QVERIFY2(!QFileInfo::exists(f.databasePath), "the server's database file is visible here");
        f.addProtocols(1, 3);
        const QString archive = f.archive(BackupPlace::archiveName(QStringLiteral("01"), When));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(4, 5);
        UnitRestore restore(f.databaseName);
        // A remote server's database is replaced through its services, never by swapping files.
        QVERIFY(!restore.swapsFiles());
        QList<int> steps;
        restore.restoreFrom(archive, f.archive(QStringLiteral("seg.rar")), When, [&](int p) { steps << p; });
        QCOMPARE(f.protocols(), numbers(1, 3));
        // Progress must end at 100 and never go back; is_sorted allows repeated values.
        QCOMPARE(steps.last(), 100);
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
        // Nothing left beside it on the server: the copy made there is dropped.
        QVERIFY_THROWS_EXCEPTION(Failure, BackupFixture::protocolsOf(
                                              DatabaseTarget::databaseName(test::serverAddress(), restore.restoredPath())));
        QCOMPARE(FirebirdService(test::serverAddress()).validate(f.databasePath), QStringList());
        // Dropped through the engine, the only route to a file this process cannot see.
        Connection::dropDatabase(f.databaseName);
    }

    // The archive goes bad between the check of the copy beside and the
    // server's replacing of the current database: the current database comes
    // back from the safety copy, and the failure says so.
    void failedReplaceOnServerPutsTheSafetyCopyBack() {
        if (!test::isServerSuite())
            QSKIP("the embedded engine's file is swapped, not replaced by a server");
        BackupFixture f;
        f.addProtocols(1, 30);
        const QString archive = f.archive(QStringLiteral("a.rar"));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(31, 32);
        // Makes sure the archive is cut only once, at the first progress value at or past
        // ServerReplaceStart.
        bool damaged = false;
        try {
            UnitRestore(f.databaseName).restoreFrom(archive, f.archive(QStringLiteral("seg.rar")), When, [&](int p) {
                if (p >= UnitRestore::ServerReplaceStart && !damaged) {
                    QFile file(archive);
                    // Halving the file leaves the copy beside already checked but the archive
                    // unreadable for the server's replace.
                    QVERIFY(file.resize(file.size() / 2));
                    damaged = true;
                }
            });
            QFAIL("a damaged archive replaced the database");
        } catch (const Failure &failure) {
            // The failure text must say that the database was put back from the safety copy.
            QVERIFY2(failure.text().contains(QStringLiteral("reposto a partir da cópia de segurança")),
                     qPrintable(failure.text()));
        }
        // Proves the callback reached the replace stage, so the failure did not happen earlier.
        QVERIFY(damaged);
        QCOMPARE(f.protocols(), numbers(1, 32));
        // An insert must work after the failed restore, so the database put back is usable and not
        // just readable.
        executeOn(f.databaseName, BackupFixture::insertStatement(), {BackupFixture::number(33), QStringLiteral("X")});
    }

    // While an engine still holds a file the restore writes (the server a
    // moment after a service on it ended; here this process), the engine
    // refuses it with a lock error: the restore waits and succeeds. The copy
    // beside is made on every engine; the server replaces the database in place.
    void restoreWaitsForTheFileToBeReleased_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("the copy beside") << false;
        if (test::isServerSuite())
            QTest::newRow("the database in place") << true;
    }
    void restoreWaitsForTheFileToBeReleased() {
        QFETCH(bool, inPlace);
        BackupFixture f;
        f.addProtocols(1, 3);
        const QString archive = f.archive(QStringLiteral("a.rar"));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(4, 5);
        UnitRestore restore(f.databaseName);
        // In place, the database file itself is held; otherwise, the copy the restore makes beside
        // it.
        const QString file = inPlace ? f.databasePath : restore.restoredPath();
        // The lock is taken at the first progress value at or past this stage, just before the
        // held file is written.
        const int from = inPlace ? UnitRestore::ServerReplaceStart : UnitRestore::SafetyCopyEnd;
        // -1 until the lock is taken; it keeps the callback from opening and locking a second
        // time.
        int held = -1;
        std::thread release;
        // Joins the release thread when the test leaves this scope, even early, since destroying a
        // joinable std::thread calls std::terminate.
        struct Join {
            std::thread &thread;
            ~Join() {
                if (thread.joinable())
                    thread.join();
            }
        } join{release};
        restore.restoreFrom(archive, f.archive(QStringLiteral("seg.rar")), When, [&](int p) {
            if (p >= from && held < 0) {
                // O_CREAT lets the lock be taken even when the copy beside does not exist yet.
                held = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CREAT, 0600);
                // The exclusive, non-blocking flock lasts until the descriptor is closed.
                QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
                // Closing the descriptor after 1200 ms drops the flock; the restore must keep
                // retrying until then.
                release = std::thread([held] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                    ::close(held);
                });
            }
        });
        // Proves the lock was really taken, so a passing restore did wait for it.
        QVERIFY(held >= 0);
        QCOMPARE(f.protocols(), numbers(1, 3));
    }

    // Archives of other archivers, read by their content: RAR holding the
    // database file itself, 7z holding the engine's backup.
    void restoresA7zArchive() {
        BackupFixture f;
        f.addProtocols(1, 4);
        // The ".rar" name is only a name; this archive is the program's own backup, read below and
        // then removed.
        const QString zip = f.archive(QStringLiteral("origem.rar"));
        UnitBackup(f.databaseName).writeTo(zip, When);
        // A 7z archive under a .rar name: the restore must choose the reader by content, not by
        // extension.
        const QString sevenZip = f.archive(QStringLiteral("UN01-Gerado_no_Dia_01.02.2013_as_08.00.00.rar"));
        {
            ArchiveReader reader(zip);
            // The first entry is the engine backup, as the entries checks elsewhere show, so its
            // bytes are what goes into the 7z.
            QVERIFY(reader.nextFile());
            archive *out = archive_write_new();
            QCOMPARE(archive_write_set_format_7zip(out), ARCHIVE_OK);
            QCOMPARE(archive_write_open_filename(out, QFile::encodeName(sevenZip).constData()), ARCHIVE_OK);
            QByteArray content;
            char buffer[65536];
            // Reads until read returns 0, collecting the whole entry in memory before writing it
            // out.
            while (const std::size_t got = reader.read(buffer, sizeof buffer))
                content.append(buffer, qsizetype(got));
            archive_entry *entry = archive_entry_new();
            archive_entry_set_pathname(entry, "DBPROTOCOLO.FBK");
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The entry's size is set before its header is written, with the length of the content
            // collected above.
            archive_entry_set_size(entry, content.size());
            QCOMPARE(archive_write_header(out, entry), ARCHIVE_OK);
            QCOMPARE(archive_write_data(out, content.constData(), size_t(content.size())), la_ssize_t(content.size()));
            archive_entry_free(entry);
            QCOMPARE(archive_write_close(out), ARCHIVE_OK);
            archive_write_free(out);
        }
        // Removing the original leaves the 7z archive as the only source for the restore.
        QVERIFY(QFile::remove(zip));
        f.addProtocols(5, 6);
        UnitRestore(f.databaseName).restoreFrom(sevenZip, f.archive(QStringLiteral("seg.rar")), When);
        // Rows 5 and 6 are gone, so the 7z content was what the restore used.
        QCOMPARE(f.protocols(), numbers(1, 4));
    }

    // An archive that the archiver made by adding the database file itself.
    void restoresACopiedDatabaseFromARarArchive() {
        BackupFixture f;
        f.addProtocols(1, 5);
        test::ScratchFolder older;
        const QString oldFile = older.file(QStringLiteral("DBPROTOCOLO.FDB"));
        {
            Connection c;  // the embedded engine, closed before the file is read
            c.setDatabaseName(oldFile);
            c.create();
            UnitSchema::createTemplateTables(c);
            c.execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')"));
            c.execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (1, 'ALVARA')"));
            for (int n = 1; n <= 2; ++n)
                c.execute(BackupFixture::insertStatement(), {BackupFixture::number(n), QStringLiteral("ANTIGO")});
            c.close();
        }
        QFile file(oldFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString archive = f.archive(QStringLiteral("UN01-Gerado_no_Dia_01.02.2013_as_08.00.00.rar"));
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // test::rar5Stored wraps the raw database file as a single stored RAR5 entry, so the
        // restore meets a database file rather than an engine backup.
        out.write(test::rar5Stored(QStringLiteral("DBPROTOCOLO.FDB"), file.readAll(), 1359709200));
        out.close();

        UnitRestore(f.databaseName).restoreFrom(archive, f.archive(QStringLiteral("seg.rar")), When);
        // Only the two rows of the copied database come back, not the five of the unit.
        QCOMPARE(f.protocols(), numbers(1, 2));
    }

    // A safety copy is never written over a file that is there, the chosen
    // archive least of all: the restore is refused and nothing changes.
    void theSafetyCopyNeverReplacesAFile() {
        BackupFixture f;
        f.addProtocols(1, 2);
        const QString archive = f.archive(QStringLiteral("a.rar"));
        UnitBackup(f.databaseName).writeTo(archive, When);
        f.addProtocols(3, 3);
        // A file already at the safety name, with known bytes, so any overwrite would show.
        const QString taken = f.archive(QStringLiteral("seg.rar"));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("antes");
        file.close();
        // Both an existing stranger file and the chosen archive itself are tried as the safety
        // copy; each must be refused.
        for (const QString &safety : {taken, archive}) {
            try {
                UnitRestore(f.databaseName).restoreFrom(archive, safety, When);
                QFAIL("a safety copy replaced a file");
            } catch (const Failure &refused) {
                // Each refusal says that nothing was restored.
                QVERIFY2(refused.text().contains(QStringLiteral("nada foi restaurado")), qPrintable(refused.text()));
            }
        }
        // Database, stranger file and archive are all checked unchanged after both refusals.
        QCOMPARE(f.protocols(), numbers(1, 3));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("antes"));
        QCOMPARE(entries(archive), (QStringList{UnitBackup::EntryName, UnitBackup::TrailEntryName}));
    }

    // Whatever is wrong with the archive, the database stays as it was and
    // the failure says why.
    void brokenArchivesLeaveTheDatabaseAlone_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // Each row pairs a way of spoiling the archive with the part of the failure text that must
        // name it.
        QTest::newRow("truncated") << "truncated" << "não pôde ser";
        QTest::newRow("damaged") << "damaged" << "não pôde ser";
        QTest::newRow("not an archive") << "text" << "não pôde ser lido";
        QTest::newRow("no database in it") << "other file" << "não pôde ser restaurado";
        QTest::newRow("empty archive") << "empty" << "não contém um banco de dados";
    }
    void brokenArchivesLeaveTheDatabaseAlone() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        BackupFixture f;
        f.addProtocols(1, 40);
        const QString good = f.archive(QStringLiteral("bom.rar"));
        UnitBackup(f.databaseName).writeTo(good, When);
        QFile source(good);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        const QString broken = f.archive(QStringLiteral("ruim.rar"));
        // Keeps the first half of a good archive.
        if (damage == QLatin1String("truncated")) {
            bytes.truncate(bytes.size() / 2);
        } else if (damage == QLatin1String("damaged")) {
            // Flips 64 bytes starting a third of the way in, which damages the data but leaves the
            // archive's start intact.
            for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
        } else if (damage == QLatin1String("text")) {
            // Not an archive at all: only readable text.
            bytes = "isto não é um arquivo compactado\n";
        } else {
            // The last two cases are real archives built by ArchiveWriter: one with a single text
            // entry, one with no entry.
            ArchiveWriter writer(broken);
            if (damage == QLatin1String("other file")) {
                writer.beginEntry(QStringLiteral("LEIAME.TXT"), When);
                writer.write("texto", 5);
            }
            // finish then commit, in that order, to put the archive on disk.
            writer.finish();
            writer.commit();
        }
        // Only the byte-built cases are written here; the writer branch has already made its file.
        if (damage == QLatin1String("truncated") || damage == QLatin1String("damaged") ||
            damage == QLatin1String("text")) {
            QFile out(broken);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // Row 41 exists only in the live database, so 1..41 afterwards shows the restore changed
        // nothing.
        f.addProtocols(41, 41);
        UnitRestore restore(f.databaseName);
        try {
            restore.restoreFrom(broken, f.archive(QStringLiteral("seg.rar")), When);
            QFAIL("a broken archive was restored");
        } catch (const Failure &failure) {
            QVERIFY2(failure.text().contains(reason), qPrintable(failure.text()));
        }
        QCOMPARE(f.protocols(), numbers(1, 41));
        // A failed restore must also leave no copy beside and no previous file.
        QVERIFY(!QFileInfo::exists(restore.restoredPath()));
        QVERIFY(!QFileInfo::exists(restore.previousPath()));
    }
};

// GUI-less main: these tests drive no windows.
QTEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_backup_restore.moc"
