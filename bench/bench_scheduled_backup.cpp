// The scheduled backup of one unit with its drill, on the benchmark's unit
// database (100,000 protocols, seeded by kalvero_bench), against the same
// work done with the engine's own tools: gbak's backup compressed into a zip
// by the same writer, and for the drill gbak's restore and gfix's full
// validation. Also the peak memory of this process (the embedded engine
// works inside it) and of the tools.
// Usage: kalvero_bench_scheduled_backup <database file> [server address]
#include "BenchArguments.h"
#include "BenchTiming.h"
#include "backup/ArchiveWriter.h"
#include "backup/ScheduledBackup.h"
#include "data/ProgramPaths.h"
#include "data/firebird/ServerKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>
#include <vector>

using namespace kalvero;

namespace {

// Returns getrusage's ru_maxrss, the peak resident set size, read in kilobytes as the report's
// division by 1024 assumes. RUSAGE_SELF covers this process with the embedded engine in it.
// RUSAGE_CHILDREN covers the largest child that has finished and been waited for.
long peakKb(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// The tool's output goes straight to this process's channels, and the wait has no timeout. The
// result is true only if the program exited normally with code 0; a program that cannot start
// makes the wait return false.
bool run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const auto arguments = BenchArguments::read(argc, argv, "kalvero_bench_scheduled_backup <database file> [server address]");
    if (!arguments)
        return 2;
    // The runs need a database already seeded at this path.
    if (!QFile::exists(arguments->file)) {
        out << "Run kalvero_bench first: it seeds " << arguments->file << "\n";
        return 2;
    }
    const QString server = arguments->server;
    // QTemporaryDir removes the folder and all the copies, backups and restores in it when main
    // returns. The folder is opened to other users so that an engine under another account, when a
    // server is given, can reach its files.
    QTemporaryDir scratch(QFileInfo(arguments->file).absolutePath() + QStringLiteral("/scheduled-XXXXXX"));
    QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The scratch path with a trailing slash is the program folder from which unit 01's folder and
    // database path are derived.
    const QString program = scratch.path() + QLatin1Char('/');
    const QString unitFolder = ProgramPaths::unitFolder(program, QStringLiteral("01"));
    QDir().mkpath(unitFolder);
    QFile::setPermissions(unitFolder, QFile::permissions(scratch.path()));
    const QString file = ProgramPaths::unitDatabase(unitFolder);
    // The runs work on a copy, so the seeded file stays as it is. The copy lands in a fresh
    // folder, so it never meets an existing file.
    QFile::copy(arguments->file, file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther);
    const QString name = DatabaseTarget::databaseName(server, file);
    out << "Engine: " << arguments->engine()
        << QStringLiteral(", database file %1 MB\n").arg(double(QFileInfo(file).size()) / 1048576.0, 0, 'f', 1);

    // The baseline peak, taken before either backup runs.
    const long startKb = peakKb(RUSAGE_SELF);
    ScheduledBackup::Settings settings;
    settings.programFolder = program;
    bool succeeded = false;
    const WorkUnit unit{QStringLiteral("01"), QStringLiteral("BENCH"), unitFolder, name};
    // The plain run comes first with no line sink. The drill run then ANDs its result into
    // succeeded, so a failure of either run stops the benchmark.
    const double plainMs = elapsedMs([&] { succeeded = ScheduledBackup(settings, {}).run({unit}); });
    // The archives of the two runs must not share a name (one per second).
    QThread::msleep(1100);
    settings.drill = true;
    const double scheduledMs = elapsedMs([&] {
        succeeded = ScheduledBackup(settings, [&out](const QString &line) { out << line << "\n"; })
                        .run({unit}) &&
                    succeeded;
    });
    // ru_maxrss is a running maximum, so this figure covers both runs.
    const long scheduledKb = peakKb(RUSAGE_SELF);
    if (!succeeded) {
        out << "The scheduled backup failed\n";
        return 1;
    }

    // The engine's own tools on the same database.
    QStringList credentials{QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    // A password is sent only to a server; without a server address the tools are given the user
    // alone.
    if (!server.isEmpty())
        credentials << QStringLiteral("-password") << QString::fromLatin1(ServerKey::read());
    const QString fbk = scratch.filePath(QStringLiteral("gbak.fbk"));
    const QString zip = scratch.filePath(QStringLiteral("gbak.zip"));
    const QString restored = scratch.filePath(QStringLiteral("gbak-ensaio.fdb"));
    bool toolsOk = true;
    // Timed the same way as the plain run: gbak's backup, then the same ArchiveWriter copying the
    // .fbk in 1 MiB chunks until read returns 0 at end of file.
    const double gbakZipMs = elapsedMs([&] {
        toolsOk = run(QStringLiteral("gbak"), QStringList{QStringLiteral("-b")} + credentials + QStringList{name, fbk});
        ArchiveWriter writer(zip);
        writer.beginEntry(QStringLiteral("DBPROTOCOLO.FBK"), QDateTime::currentDateTime());
        QFile in(fbk);
        in.open(QIODevice::ReadOnly);
        std::vector<char> buffer(1 << 20);
        while (const qint64 got = in.read(buffer.data(), qint64(buffer.size())))
            writer.write(buffer.data(), std::size_t(got));
        writer.finish();
        writer.commit();
    });
    // Restore beside the original, then full validation of the restored copy. Each step runs only
    // if everything before it succeeded.
    const double gbakDrillMs = elapsedMs([&] {
        const QString target = DatabaseTarget::databaseName(server, restored);
        toolsOk = toolsOk && run(QStringLiteral("gbak"), QStringList{QStringLiteral("-c")} + credentials + QStringList{fbk, target});
        toolsOk = toolsOk && run(QStringLiteral("gfix"), QStringList{QStringLiteral("-v"), QStringLiteral("-full")} + credentials +
                                                             QStringList{target});
    });
    // The figures are still printed after a failure, marked as not comparable.
    if (!toolsOk)
        out << "(gbak or gfix failed: the tools' figures are not comparable)\n";

    out << QStringLiteral("kalvero-backup --drill of one unit (backup into zip read back, restore beside, full "
                          "validation, count, drop): %1 ms\n")
               .arg(scheduledMs, 0, 'f', 0);
    // A ratio above 1 means the scheduled backup took longer than gbak plus the same zip writer.
    out << QStringLiteral("kalvero-backup without the drill: %1 ms; gbak -b + the same zip: %2 ms; ratio %3\n")
               .arg(plainMs, 0, 'f', 0)
               .arg(gbakZipMs, 0, 'f', 0)
               .arg(plainMs / gbakZipMs, 0, 'f', 2);
    // The drill run set against the tools' backup, zip, restore and validation added together.
    out << QStringLiteral("gbak -b + zip, then gbak -c + gfix -v -full: %1 ms; ratio %2\n")
               .arg(gbakZipMs + gbakDrillMs, 0, 'f', 0)
               .arg(scheduledMs / (gbakZipMs + gbakDrillMs), 0, 'f', 2);
    // The children's figure is the largest single tool process, not their sum.
    out << QStringLiteral("Peak memory: this process %1 MB at start, %2 MB after the run; the tools %3 MB\n")
               .arg(startKb / 1024.0, 0, 'f', 1)
               .arg(scheduledKb / 1024.0, 0, 'f', 1)
               .arg(peakKb(RUSAGE_CHILDREN) / 1024.0, 0, 'f', 1);
    return 0;
}
