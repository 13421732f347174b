/*
 * Copies a unit's Firebird database into an archive through the engine's backup, and proves the
 * archive by reading it back. writeTo records the audit trail's head first, streams the engine's
 * backup into an ArchiveWriter while hashing it, then adds the trail head as a second entry. It
 * reads the written file back comparing length and SHA-1, appends a backup entry to the trail and
 * only then commits the archive. Progress passes through ProgressSteps, which clamps values and
 * drops repeats, with the percentages split between the engine, writing and reading back.
 * recordedTrailHead reads the trail head that an archive holds.
 */
#include "UnitBackup.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "FirebirdService.h"

#include "data/firebird/FirebirdClient.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace kalvero {

namespace {

// Writing the archive is most of the work; reading it back the rest. Where
// the engine writes a file first, that takes about half.
constexpr int EngineShare = 50;
// Reading back fills the remaining 15 percent, from 85 to 100.
constexpr int WritingShare = 85;
// Buffers of 1 MiB, used for copying the scratch file and for reading back.
constexpr std::size_t FileChunk = 1 << 20;

// Passes a percentage on only when it differs from the last one, after clamping to 0..100; m_last
// starts at -1, so the first set(0) is reported. It keeps a reference, so the progress function
// must outlive it.
class ProgressSteps {
public:
    ProgressSteps(const BackupProgress &progress) : m_progress(progress) {}
    void set(int percent) {
        percent = std::clamp(percent, 0, 100);
        if (percent != m_last && m_progress)
            m_progress(percent);
        m_last = percent;
    }

private:
    const BackupProgress &m_progress;
    int m_last = -1;
};

}  // namespace

// Opens its own connection to ask the engine for the page size and the allocated pages, and closes
// it before the backup starts.
qint64 UnitBackup::databaseBytes() const {
    // The allocated pages: the backup stream is of the same order, which
    // is all the progress bar needs.
    Connection connection;
    connection.setDatabaseName(m_databaseName);
    const unsigned char items[] = {isc_info_page_size, isc_info_allocation};
    unsigned char buffer[64] = {};
    fb::guarded([&] {
        fb::ThrowStatus status;
        connection.attachment()->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    });
    connection.close();
    qint64 pageSize = 0;
    qint64 pages = 0;
    // The reply is a list of clusters: an item byte, a two-byte little-endian length, then that
    // many value bytes, least significant first, ending at isc_info_end or at the buffer's end.
    // For length 2 with bytes 0x00 0x10 the value is 0x1000, which is 4096.
    for (const unsigned char *p = buffer; p < buffer + sizeof buffer && *p != isc_info_end;) {
        const unsigned char item = *p++;
        const int length = p[0] | (p[1] << 8);
        p += 2;
        qint64 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = (value << 8) | p[i];
        p += length;
        if (item == isc_info_page_size)
            pageSize = value;
        else if (item == isc_info_allocation)
            pages = value;
    }
    // Never 0, even when the reply carries neither item.
    return std::max<qint64>(1, pageSize * pages);
}

void UnitBackup::writeTo(const QString &archivePath, const QDateTime &when, const BackupProgress &progress) const {
    ProgressSteps steps(progress);
    steps.set(0);
    const qint64 expected = databaseBytes();
    // Read before the engine's backup starts: the copy holds at least this row.
    Connection unit;
    unit.setDatabaseName(m_databaseName);
    unit.setTrailOperator(m_trailOperator);
    const AuditTrail::Head head = AuditTrail::head(unit);

    ArchiveWriter writer(archivePath);
    writer.beginEntry(EntryName, when);
    // SHA-1 of every byte handed to the writer, compared later with the bytes read back.
    QCryptographicHash written(QCryptographicHash::Sha1);
    qint64 writtenBytes = 0;
    // Every chunk of the stream passes through here: it is written, hashed, counted and reported
    // as progress.
    const auto take = [&](const char *data, std::size_t size, int percent) {
        writer.write(data, size);
        written.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
        writtenBytes += static_cast<qint64>(size);
        steps.set(percent);
    };
    // Maps done out of whole onto from..to, stopping one short of to until a stage end is set
    // directly. With done 30, whole 60, from 0 and to 85 it gives 42; done 120 against an estimate
    // of 60 stays at 84.
    const auto share = [&](qint64 done, qint64 whole, int from, int to) {
        return from + static_cast<int>(std::min<qint64>(to - from - 1, done * (to - from) / std::max<qint64>(1, whole)));
    };
    FirebirdService service(m_target.host);
    if (m_target.embedded) {
        // The engine writes its backup into a scratch file beside the archive,
        // which then goes into the archive.
        QTemporaryDir scratch(QFileInfo(archivePath).absolutePath() + QStringLiteral("/.copiando-XXXXXX"));
        // Made inside the archive's folder; QTemporaryDir removes it, and the scratch file with
        // it, when it goes out of scope.
        if (!scratch.isValid())
            throw FileError(QStringLiteral("Não foi possível criar uma pasta temporária em %1: %2")
                                .arg(QFileInfo(archivePath).absolutePath(), scratch.errorString()));
        QFile file(scratch.filePath(EntryName));
        service.backupToFile(m_target.path, file.fileName(),
                             [&] { steps.set(share(QFileInfo(file.fileName()).size(), expected, 0, EngineShare)); });
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(file.errorString());
        std::vector<char> buffer(FileChunk);
        const qint64 size = file.size();
        qint64 done = 0;
        // A read that gets nothing before size bytes are through is treated as a failure, not as
        // the end of the file.
        while (done < size) {
            const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
            if (got <= 0)
                throw FileError(file.errorString());
            done += got;
            take(buffer.data(), static_cast<std::size_t>(got), share(done, size, EngineShare, WritingShare));
        }
    } else {
        service.backup(m_target.path, [&](const char *data, std::size_t size) {
            take(data, size, share(writtenBytes + static_cast<qint64>(size), expected, 0, WritingShare));
            return true;
        });
    }
    // The trail head read before the engine began goes in as a second entry, as two lines.
    writer.beginEntry(TrailEntryName, when);
    const QByteArray trailHead = QStringLiteral("IDTRILHA=%1\nHASH=%2\n").arg(head.sequence).arg(head.hash).toUtf8();
    writer.write(trailHead.constData(), std::size_t(trailHead.size()));
    writer.finish();
    steps.set(WritingShare);

    // Read back what is on the disk: the archive must hold exactly the stream.
    ArchiveReader reader(writer.temporaryPath());
    // The first entry must be the database backup; the reader opens the writer's temporary file,
    // since the archive path is only written at commit.
    if (!reader.nextFile() || reader.entryName() != EntryName)
        throw FileError(QStringLiteral("O arquivo gravado não contém a cópia do banco de dados."));
    QCryptographicHash read(QCryptographicHash::Sha1);
    qint64 readBytes = 0;
    std::vector<char> buffer(FileChunk);
    while (const std::size_t got = reader.read(buffer.data(), buffer.size())) {
        read.addData(QByteArrayView(buffer.data(), static_cast<qsizetype>(got)));
        readBytes += static_cast<qint64>(got);
        steps.set(share(readBytes, writtenBytes, WritingShare, 100));
    }
    // Length and hash must both match; any difference throws before commit, so the archive path
    // keeps what it held.
    if (readBytes != writtenBytes || read.result() != written.result())
        throw FileError(QStringLiteral("O arquivo gravado não confere com a cópia do banco de dados."));
    // Only a backup on the trail takes its name.
    TrailEntry entry;
    entry.table = QStringLiteral("DBPROTOCOLO");
    entry.key = QFileInfo(archivePath).fileName();
    entry.action = TrailAction::Backup;
    // The trail entry records the full path, the size of the written file and the trail sequence
    // the archive carries.
    entry.values = QStringLiteral("Arquivo: %1\nTamanho: %2 bytes\nTrilha até o registro %3")
                       .arg(archivePath)
                       .arg(QFileInfo(writer.temporaryPath()).size())
                       .arg(head.sequence);
    AuditTrail::appendAlone(unit, entry);
    unit.close();
    // Commit comes last, so an exception at any point above leaves the archive path untouched.
    writer.commit();
    steps.set(100);
}

// Uses the first trail entry found; reading stops a little past 4096 bytes, which is plenty for
// the two lines. A missing or unreadable IDTRILHA number, or a hash that is not 64 characters
// long, counts as damage; an archive without the entry gives nullopt.
std::optional<AuditTrail::Head> UnitBackup::recordedTrailHead(const QString &archivePath) {
    ArchiveReader reader(archivePath);
    while (reader.nextFile()) {
        if (reader.entryName() != TrailEntryName)
            continue;
        QByteArray text;
        char buffer[512];
        while (const std::size_t got = reader.read(buffer, sizeof buffer)) {
            text.append(buffer, qsizetype(got));
            if (text.size() > 4096)
                break;
        }
        AuditTrail::Head head;
        bool numbered = false;
        for (const QByteArray &line : text.split('\n')) {
            if (line.startsWith("IDTRILHA="))
                head.sequence = line.mid(9).trimmed().toLongLong(&numbered);
            else if (line.startsWith("HASH="))
                head.hash = QString::fromLatin1(line.mid(5).trimmed());
        }
        if (!numbered || head.hash.size() != 64)
            throw FileError(QStringLiteral("O registro da trilha de auditoria no arquivo está danificado."));
        return head;
    }
    return std::nullopt;
}

}  // namespace kalvero
