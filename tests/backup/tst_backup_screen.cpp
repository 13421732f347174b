// The backup screen driven as a person would, on the embedded engine and,
// in the server suite, on the local server reached by its address: a remote
// server for the screen, whose Backup folder is reached through a network
// root in a temporary folder.
#include "BackupFixture.h"
#include "ScriptedAnswers.h"
#include "WindowDriving.h"

#include "backup/BackupLog.h"
#include "backup/BackupPlace.h"
#include "backup/TFrmBakcup.h"
#include "backup/UnitBackup.h"
#include "backup/UnitRestore.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitOpening.h"
#include "data/session/SessionState.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace kalvero;
using test::BackupFixture;
using test::named;
using Answer = MessageService::Answer;
using Icon = MessageService::Icon;

namespace {

// What a restore said: its own message, followed by what it found of the
// audit trail (under its own caption); the last message otherwise.
QString restoreMessages() {
    // Messages that MessageService recorded, in the order they were shown.
    const QList<MessageService::Message> &shown = MessageService::shown();
    // When the last message is the audit trail report, under its caption and mentioning "trilha",
    // the restore's own message is the one before it.
    if (shown.size() >= 2 && shown.last().caption == QStringLiteral("Trilha de Auditoria") &&
        shown.last().text.contains(QStringLiteral("trilha")))
        return shown.at(shown.size() - 2).text;
    // Otherwise the last message, or an empty string when nothing was shown.
    return shown.isEmpty() ? QString() : shown.last().text;
}

// Default clock of the window; with it, a backup gets ArchiveName just below.
const QDateTime Opening(QDate(2014, 3, 5), QTime(14, 30, 15));
const QString ArchiveName = QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.30.15.rar");

// A program folder with the unit database in UN01/ and the server address
// of the suite in Config/ipServidor.ini.
struct ScreenFixture {
    // The program folder: UN01 holds the database and Config holds ipServidor.ini.
    test::ScratchFolder program;
    // Stands in for the network root under which remote servers' folders appear.
    test::ScratchFolder network;
    QString databaseName;
    TDM unit;
    // The registries module works over unit, so unit must be declared before it, as it is.
    TUDMCadastro registries{unit};
    SessionState session;
    test::ScriptedAnswers script;
    // The folder the screen should show, computed the same way the screen computes it.
    QString backupFolder;

    // With reachable false, the server suite gets no link, so the server's folder stays out of
    // reach.
    explicit ScreenFixture(bool reachable = true) {
        QDir().mkpath(program.file(QStringLiteral("UN01")));
        QDir().mkpath(program.file(QStringLiteral("Config")));
        QFile ini(program.file(QStringLiteral("Config/ipServidor.ini")));
        ini.open(QIODevice::WriteOnly);
        // The suite's server address, so the screen treats the unit as being on that server.
        ini.write(test::serverAddress().toUtf8());
        ini.close();
        databaseName = test::createUnitDatabase(program, QStringLiteral("UN01/DBPROTOCOLO.FDB"));
        test::executeOn(databaseName, QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (1, 'ANA')"));
        test::executeOn(databaseName, QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (1, 'X')"));
        unit.MDatabasePrincipal.setDatabaseName(databaseName);
        session.ProgramFolder = program.path();
        session.UnitCode = QStringLiteral("01");
        session.UnitFolder = program.file(QStringLiteral("UN01/"));
        // BackupPlace::folder is given the network root, so in the server suite, where the address
        // counts as remote, the folder lies under the network root.
        backupFolder = BackupPlace::folder(program.path(), test::serverAddress(), session.UnitCode, network.path());
        QDir().mkpath(program.file(QStringLiteral("Backup/UN01")));
        if (test::isServerSuite() && reachable) {
            // What the automounter shows: the server's program folder under
            // <root><server address>.
            QString mountPoint = network.path() + test::serverAddress() + program.path();
            mountPoint.chop(1);
            QDir().mkpath(QFileInfo(mountPoint).path());
            // The link makes the network-root path lead into the program folder, so files written
            // there land in Backup/UN01.
            QFile::link(program.path(), mountPoint);
        }
        // Setting up writes no messages of its own, but clearing the list leaves each test with
        // only the messages it causes.
        MessageService::clearShown();
    }

    // The window's clock stands at the opening unless a clock is given.
    std::unique_ptr<TFrmBakcup> open(std::function<QDateTime()> now = [] { return Opening; }) {
        TFrmBakcup::Settings settings;
        settings.now = std::move(now);
        settings.networkRoot = network.path();
        return std::make_unique<TFrmBakcup>(registries, session, settings);
    }

    // Each protocol is inserted through its own executeOn call on the unit database.
    void addProtocols(int from, int to) {
        for (int n = from; n <= to; ++n)
            test::executeOn(databaseName, BackupFixture::insertStatement(),
                            {BackupFixture::number(n), QStringLiteral("PEDIDO")});
    }

    // Texts of every message shown since the last clear, in order.
    static QStringList texts() {
        QStringList out;
        for (const auto &m : MessageService::shown())
            out << m.text;
        return out;
    }
};

// Returns an empty array when the file cannot be opened.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Sorted, so comparisons do not depend on the combo's own order.
QStringList listed(QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    items.sort();
    return items;
}

}  // namespace

class BackupScreenTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheFolderWithItsArchivesAndModes() {
        ScreenFixture f;
        // Two archive names and one non-archive file; only the .rar files may be listed, and the
        // folder named pasta.rar must not be.
        for (const char *name : {"UN01-a.rar", "UN01-b.rar-GeradoPeloSistema.rar", "notas.txt"})
            QFile(f.program.file(QStringLiteral("Backup/UN01/")) + QLatin1String(name)).open(QIODevice::WriteOnly);
        QDir().mkpath(f.program.file(QStringLiteral("Backup/UN01/pasta.rar")));
        // Opened beforehand to show that showing the screen drops the unit's connection.
        f.unit.MDatabasePrincipal.open();

        auto screen = f.open();
        QVERIFY(test::showActive(screen.get()));
        QVERIFY(!f.unit.MDatabasePrincipal.isConnected());
        QCOMPARE(screen->windowTitle(), QStringLiteral("Backup ou Restauração"));
        QCOMPARE(named<QLabel>(screen.get(), QStringLiteral("lblCaminho"))->text(), f.backupFolder);
        auto *list = named<QComboBox>(screen.get(), QStringLiteral("cbArquivos"));
        QCOMPARE(listed(list), QStringList({"UN01-a.rar", "UN01-b.rar-GeradoPeloSistema.rar"}));
        auto *create = named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"));
        auto *restore = named<QPushButton>(screen.get(), QStringLiteral("btnRestaurarBackup"));
        // The screen opens in backup mode: create enabled, restore and file list disabled.
        QVERIFY(create->isEnabled() && !restore->isEnabled() && !list->isEnabled());

        // Switching modes clears the choice.
        named<QRadioButton>(screen.get(), QStringLiteral("rbRestaurarBackup"))->click();
        QVERIFY(!create->isEnabled() && restore->isEnabled() && list->isEnabled());
        list->setCurrentIndex(1);
        named<QRadioButton>(screen.get(), QStringLiteral("rbCriarBackup"))->click();
        // Changing mode clears the chosen file, in either direction.
        QCOMPARE(list->currentIndex(), -1);
        named<QRadioButton>(screen.get(), QStringLiteral("rbRestaurarBackup"))->click();
        QCOMPARE(list->currentIndex(), -1);

        named<QPushButton>(screen.get(), QStringLiteral("btnFechar"))->click();
        // Closing reconnects the unit and empties the list.
        QVERIFY(f.unit.MDatabasePrincipal.isConnected());
        QCOMPARE(list->count(), 0);
    }

    // Two backups in one opening go into the one archive named at the
    // opening, the newer replacing the older; the bar follows the work.
    void backupsOfOneOpeningShareTheArchive() {
        ScreenFixture f;
        f.addProtocols(1, 2);
        auto screen = f.open();
        auto *bar = named<QProgressBar>(screen.get(), QStringLiteral("ProgressBar1"));
        QList<int> shown;
        // Records each value the bar takes, since after the work it goes back to 0.
        connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { shown << v; });
        named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"))->click();
        f.addProtocols(3, 3);
        named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"))->click();
        // Both clicks report success; the second backup goes into the same archive, as the list
        // check below shows.
        QCOMPARE(ScreenFixture::texts(), QStringList(2, QStringLiteral("Backup realizado com sucesso!")));
        QCOMPARE(MessageService::shown().first().icon, Icon::Information);
        QVERIFY(shown.contains(100));
        QCOMPARE(bar->value(), 0);
        // The archive name is fixed when the window opens, so both backups share ArchiveName.
        QCOMPARE(listed(named<QComboBox>(screen.get(), QStringLiteral("cbArquivos"))), QStringList{ArchiveName});
        screen->close();

        f.addProtocols(4, 4);
        // Restoring the shared archive proves it holds the second backup: rows 1..3, without row
        // 4.
        UnitRestore(f.databaseName).restoreFrom(f.backupFolder + ArchiveName, f.backupFolder + QStringLiteral("s.rar"), Opening);
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName), QStringList({"00001", "00002", "00003"}));
    }

    // Every archive with what its drill found, newest first; a backup made
    // here goes on the log unverified and joins the list.
    void theListShowsEachArchiveWithItsDrill() {
        ScreenFixture f;
        const QString folder = f.program.file(QStringLiteral("Backup/UN01/"));
        const QString verified = QStringLiteral("UN01-Gerado_no_Dia_01.03.2014_as_12.30.00.rar");
        const QString failed = QStringLiteral("UN01-Gerado_no_Dia_02.03.2014_as_12.30.00.rar");
        const QString safety = BackupPlace::safetyCopyName(verified);
        // Empty files are enough; the list reads each archive's status from the log, not from the
        // archive.
        for (const QString &name : {verified, failed, safety})
            QFile(folder + name).open(QIODevice::WriteOnly);
        QFile log(f.program.file(QStringLiteral("Backup/kalvero-backup.log")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        // Tab-separated log lines, one per archive: time, unit code, archive name, two fields left
        // as written, status and the drill's text.
        log.write(("2014-03-01 12:30:00\t01\t" + verified + "\t0\t1.0\tVERIFICADO\trestaurado e validado, 7 protocolos\n" +
                   "2014-03-02 12:30:00\t01\t" + failed + "\t0\t1.0\tFALHOU\to ensaio de restauração falhou: x\n")
                      .toUtf8());
        log.close();
        auto screen = f.open();
        auto *copies = named<QTreeWidget>(screen.get(), QStringLiteral("lstCopias"));
        const auto rows = [copies] {
            QStringList out;
            for (int i = 0; i < copies->topLevelItemCount(); ++i)
                out << copies->topLevelItem(i)->text(0) + QStringLiteral(" | ") + copies->topLevelItem(i)->text(2);
            return out;
        };
        // Newest first by the time in the name: 02.03 before 01.03, with the safety copy shown
        // with its own label.
        const QStringList before{failed + QStringLiteral(" | FALHOU: o ensaio de restauração falhou: x"),
                                 verified + QStringLiteral(" | Verificada: restaurado e validado, 7 protocolos"),
                                 safety + QStringLiteral(" | Cópia de segurança de uma restauração")};
        QCOMPARE(rows(), before);
        named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"))->click();
        QCOMPARE(ScreenFixture::texts(), QStringList{QStringLiteral("Backup realizado com sucesso!")});
        // The new backup goes on top as not verified, ahead of the earlier rows.
        QCOMPARE(rows(), QStringList{ArchiveName + QStringLiteral(" | Não verificada")} + before);
        const QVector<BackupLogLine> lines = BackupLog::linesOf(log.fileName(), QStringLiteral("01"));
        // Two lines from the file plus the one the backup appended.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last().archive, ArchiveName);
        QCOMPARE(lines.last().when, Opening);
        QCOMPARE(lines.last().drill, BackupLogLine::Drill::NotRun);
    }

    void failuresAreReportedWithTheirReason() {
        ScreenFixture f;
        // Points the unit at a file that does not exist, so the backup must fail.
        f.unit.MDatabasePrincipal.setDatabaseName(test::databaseName(f.program.file(QStringLiteral("UN01/NAOHA.FDB"))));
        auto screen = f.open();
        named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"))->click();
        QCOMPARE(MessageService::shown().size(), 1);
        const MessageService::Message failed = MessageService::shown().first();
        QVERIFY(failed.text.startsWith(QStringLiteral("Ocorreu um erro na Operação de Backup, tente novamente. ")));
        // The fixed prefix is shorter than 60 characters, so a longer text means a reason was
        // appended.
        QVERIFY(failed.text.size() > 60);  // the reason follows
        QCOMPARE(failed.icon, Icon::Error);
        // A failed backup must leave no archive or partial file behind.
        QCOMPARE(QDir(f.backupFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Puts back the real database name for the rest of the fixture's life.
        f.unit.MDatabasePrincipal.setDatabaseName(f.databaseName);
    }

    void restoreWarnsAsksAndKeepsASafetyCopy() {
        ScreenFixture f;
        f.addProtocols(1, 2);
        UnitBackup(f.databaseName).writeTo(f.backupFolder + QStringLiteral("UN01-antigo.rar"), Opening);
        f.addProtocols(3, 3);
        auto screen = f.open();
        QVERIFY(test::showActive(screen.get()));
        named<QRadioButton>(screen.get(), QStringLiteral("rbRestaurarBackup"))->click();
        auto *restore = named<QPushButton>(screen.get(), QStringLiteral("btnRestaurarBackup"));

        // With no file chosen, the click shows the warning and then asks for a file, and does not
        // restore.
        restore->click();
        QCOMPARE(ScreenFixture::texts(),
                 QStringList({"Ao realizar a Restauração do Backup será substituido todos os dados existentes no Banco "
                              "de Dados atual.",
                              "Escolha um arquivo para Restauração do Backup!"}));
        QCOMPARE(MessageService::shown().first().caption, QStringLiteral("A T E N Ç Ã O ! ! !"));

        named<QComboBox>(screen.get(), QStringLiteral("cbArquivos"))->setCurrentIndex(0);
        MessageService::clearShown();
        // Answering No to the question stops the restore: two messages and the database still has
        // three rows.
        f.script.set({Answer::No});
        restore->click();
        QCOMPARE(MessageService::shown().size(), 2);
        QCOMPARE(MessageService::shown().at(1).caption, QStringLiteral("A T E N Ç Ã O "));
        QCOMPARE(MessageService::shown().at(1).text, QStringLiteral("Deseja realizar a Restauração do Backup?"));
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName).size(), 3);

        // Refused while another workstation is attached, naming how many.
        Connection other;
        other.setDatabaseName(f.databaseName);
        other.open();
        MessageService::clearShown();
        f.script.set({Answer::Yes});
        restore->click();
        // The refusal names how many other connections are attached.
        QVERIFY(MessageService::shown().last().text.contains(QStringLiteral("1 conexão")));
        other.close();

        MessageService::clearShown();
        f.script.set({Answer::Yes});
        restore->click();
        // Yes with no other attachment: the restore runs and rows 1..2 come back.
        QCOMPARE(restoreMessages(), QStringLiteral("Restauração realizada com sucesso!"));
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName), QStringList({"00001", "00002"}));
        // The safety copy is named after the window's clock, here the opening moment, plus the
        // safety suffix.
        QVERIFY(QFile::exists(f.backupFolder + ArchiveName + QStringLiteral("-GeradoPeloSistema.rar")));
        screen->close();
        // Closing the screen reconnects the unit to the restored database.
        QVERIFY(f.unit.MDatabasePrincipal.isConnected());
    }

    // Every restore keeps its own safety copy, named by the moment of the
    // restore and never over another file; a safety copy chosen from the
    // list is restored as it was.
    void everyRestoreKeepsItsOwnSafetyCopy() {
        ScreenFixture f;
        f.addProtocols(1, 1);
        UnitBackup(f.databaseName).writeTo(f.backupFolder + QStringLiteral("UN01-um.rar"), Opening);
        f.addProtocols(2, 2);
        // The clock reads now by reference, so changing now moves the window's time.
        QDateTime now = Opening;
        auto screen = f.open([&] { return now; });
        auto *list = named<QComboBox>(screen.get(), QStringLiteral("cbArquivos"));
        // Chooses an archive in restore mode, answers Yes and expects success.
        auto restore = [&](const QString &archive) {
            named<QRadioButton>(screen.get(), QStringLiteral("rbRestaurarBackup"))->click();
            list->setCurrentIndex(list->findText(archive));
            QVERIFY(list->currentIndex() >= 0);
            MessageService::clearShown();
            f.script.set({Answer::Yes});
            named<QPushButton>(screen.get(), QStringLiteral("btnRestaurarBackup"))->click();
            QCOMPARE(restoreMessages(), QStringLiteral("Restauração realizada com sucesso!"));
        };

        // A minute later, so the first safety copy is named 14.31.15.
        now = Opening.addSecs(60);
        restore(QStringLiteral("UN01-um.rar"));
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName), QStringList{"00001"});
        const QString first = QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.31.15.rar-GeradoPeloSistema.rar");
        QVERIFY(QFile::exists(f.backupFolder + first));
        const QByteArray firstCopy = contentsOf(f.backupFolder + first);

        // A backup lists the safety copy; restored in the same second, it
        // comes back whole, and the database it replaced goes into a copy
        // of its own.
        named<QRadioButton>(screen.get(), QStringLiteral("rbCriarBackup"))->click();
        // This backup lists the safety copy; it goes into ArchiveName, named when the window
        // opened, not at the later clock.
        named<QPushButton>(screen.get(), QStringLiteral("btnCriarBackup"))->click();
        // Restored in the same second, so the safety name for this restore is taken; "-2" goes
        // before ".rar" instead.
        restore(first);
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName), QStringList({"00001", "00002"}));
        // The first safety copy is restored as it was and never overwritten.
        QCOMPARE(contentsOf(f.backupFolder + first), firstCopy);
        const QString second = QStringLiteral("UN01-Gerado_no_Dia_05.03.2014_as_14.31.15-2.rar-GeradoPeloSistema.rar");
        // The list shows ArchiveName, the first copy and UN01-um.rar, but not second, which is on
        // disk as the next check proves.
        QCOMPARE(listed(list), QStringList({ArchiveName, first, "UN01-um.rar"}));
        QStringList files = QDir(f.backupFolder).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({ArchiveName, second, first, "UN01-um.rar"}));
        screen->close();

        // The second copy holds the database the previous restore replaced: row 1 alone.
        UnitRestore(f.databaseName).restoreFrom(f.backupFolder + second, f.backupFolder + QStringLiteral("s.rar"), now);
        QCOMPARE(BackupFixture::protocolsOf(f.databaseName), QStringList{"00001"});
    }

    // A database restored from an archive of an older version is opened as
    // the login opens it: brought up to date, its entity read again.
    void aRestoredOlderDatabaseIsOpenedAsAtLogin() {
        ScreenFixture f;
        // An entity row, so opening reads a city and a label sequence from it.
        test::executeOn(f.databaseName, QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, CIDADE, "
                                                       "CONFIG_SEQ_IMP) values ('06553564000146', 'A', 'B', 'TERESINA', 1)"));
        // Opening as the login does fills the session from the entity row.
        OpenUnitDatabase(f.registries, f.session);
        QCOMPARE(f.session.EntityCity, QStringLiteral("TERESINA"));
        QCOMPARE(f.session.LabelSequence, 1);

        // Made before the label scratch table, the label order and the
        // search indexes.
        test::ScratchFolder elsewhere;
        const QString older = test::createUnitDatabase(elsewhere, QStringLiteral("ANTIGO.FDB"));
        // The older database lacks CONFIG_SEQ_IMP and IX_TBSOLICITANTE_CPF; its entity names a
        // different city.
        test::executeOn(older, QStringLiteral("alter table TBENTIDADE drop CONFIG_SEQ_IMP"));
        test::executeOn(older, QStringLiteral("drop index IX_TBSOLICITANTE_CPF"));
        test::executeOn(older, QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, CIDADE) "
                                              "values ('06553564000146', 'A', 'B', 'PATOS')"));
        // Backed up into the unit's folder so the screen lists it.
        UnitBackup(older).writeTo(f.backupFolder + QStringLiteral("UN01-antigo.rar"), Opening);

        auto screen = f.open();
        QVERIFY(test::showActive(screen.get()));
        named<QRadioButton>(screen.get(), QStringLiteral("rbRestaurarBackup"))->click();
        auto *list = named<QComboBox>(screen.get(), QStringLiteral("cbArquivos"));
        list->setCurrentIndex(list->findText(QStringLiteral("UN01-antigo.rar")));
        f.script.set({Answer::Yes});
        named<QPushButton>(screen.get(), QStringLiteral("btnRestaurarBackup"))->click();
        QCOMPARE(restoreMessages(), QStringLiteral("Restauração realizada com sucesso!"));
        screen->close();

        QVERIFY(f.unit.MDatabasePrincipal.isConnected());
        // The session was read again from the restored entity: PATOS, and a label sequence of 0.
        QCOMPARE(f.session.EntityCity, QStringLiteral("PATOS"));
        QCOMPARE(f.session.LabelSequence, 0);
        const auto count = [&](const QString &sql) { return test::scalarOn(f.databaseName, sql).toInt(); };
        // The upgrade created TBREL_AUX, put back the column with value 0 in the existing row, and
        // recreated the index.
        QCOMPARE(count(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBREL_AUX'")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'TBENTIDADE' "
                                      "and RDB$FIELD_NAME = 'CONFIG_SEQ_IMP'")),
                 1);
        QCOMPARE(count(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_TBSOLICITANTE_CPF'")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from TBENTIDADE where CONFIG_SEQ_IMP = 0")), 1);
    }
};

// Full Qt main, since these tests show and drive windows.
QTEST_MAIN(BackupScreenTest)
#include "tst_backup_screen.moc"
