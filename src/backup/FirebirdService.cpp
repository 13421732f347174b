/*
 * Drives the Firebird service manager: it attaches, starts an action with its parameter buffer,
 * then queries repeatedly until the action reports nothing more. Every action goes through start()
 * and then one query loop. Actions that only report text lines use drainText(); backup() and
 * restore() use streaming loops that pass data out through a Sink or in through a Source. All
 * loops share parseReply(), whose result ends a loop once an answer carries no text and no "ask
 * again" marker. Each public action starts and drains before it returns, so the single attachment
 * serves one action at a time.
 */
#include "FirebirdService.h"

#include "data/firebird/Connection.h"
#include "data/firebird/FileRelease.h"
#include "data/firebird/FirebirdClient.h"
#include "data/firebird/ServerKey.h"

#include <QByteArray>

#include <exception>
#include <vector>

namespace kalvero {

namespace {

// Service replies carry at most 64 KB of data in an item (two length bytes).
constexpr unsigned ReplySize = 32768;
// Stays below 65536, so a chunk's length fits in the two length bytes that restore() writes before
// it.
constexpr std::size_t StdinChunk = 32000;

unsigned readInt(const unsigned char *p, int size) {
    unsigned value = 0;
    // Reads little-endian: the bytes 0x10 0x02 with size 2 give 0x0210, which is 528.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

QByteArray serviceName(const QString &serverAddress) {
    // An empty address names the embedded engine's local manager; "srv01" gives
    // "srv01:service_mgr".
    return serverAddress.isEmpty() ? QByteArray("service_mgr") : (serverAddress + QStringLiteral(":service_mgr")).toUtf8();
}

// What one answer of the service manager held.
struct Reply {
    bool more = false;         // truncated or not ready: ask again
    // Set only by a data item of non-zero length. An answer without one leaves it false, which is
    // what ends the query loops.
    bool gotText = false;
    unsigned stdinWanted = 0;  // bytes of the restore stream it asks for
};

// Walks the items of an answer, handing data items to onData.
template <typename OnData>
Reply parseReply(const unsigned char *p, const unsigned char *end, OnData &&onData) {
    Reply reply;
    while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        switch (tag) {
        case isc_info_svc_to_eof:
        case isc_info_svc_line: {
            // A length field that runs past the buffer stops parsing and returns what was read so
            // far.
            if (end - p < 2)
                return reply;
            const unsigned length = readInt(p, 2);
            p += 2;
            if (length > 0) {
                reply.gotText = true;
                onData(tag, reinterpret_cast<const char *>(p), length);
            }
            p += length;
            break;
        }
        case isc_info_svc_stdin:
            if (end - p < 4)
                return reply;
            // This count can exceed what restore() sends, because restore() caps each chunk at
            // StdinChunk.
            reply.stdinWanted = readInt(p, 4);
            p += 4;
            break;
        case isc_info_truncated:
        case isc_info_data_not_ready:
        case isc_info_svc_timeout:
            // These items are read as single tags, so only the flag is set and parsing moves on to
            // the next byte.
            reply.more = true;
            break;
        default:
            return reply;  // an item we did not ask for: stop reading this answer
        }
    }
    return reply;
}

}  // namespace

FirebirdService::FirebirdService(const QString &serverAddress) : m_serverAddress(serverAddress) {
    // The key is read only for a server; the embedded engine is attached with the user name alone.
    const QByteArray key = serverAddress.isEmpty() ? QByteArray() : ServerKey::read();
    m_service = fb::guarded([&] {
        fb::ThrowStatus status;
        Firebird::IXpbBuilder *spb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        Firebird::IProvider *provider = fb::master()->getDispatcher();
        // Disposes of the builder and releases the provider on every way out of the lambda,
        // including a throw from any insert or from the attach.
        struct Release {
            Firebird::IXpbBuilder *spb;
            Firebird::IProvider *provider;
            ~Release() {
                spb->dispose();
                provider->release();
            }
        } release{spb, provider};
        spb->insertString(&status, isc_spb_user_name, ConnectionSettings::User);
        if (!serverAddress.isEmpty())
            spb->insertString(&status, isc_spb_password, key.constData());
        // As for databases: the embedded engine is named, never reached by
        // chance, and a server is spoken to only encrypted.
        spb->insertString(&status, isc_spb_config,
                          serverAddress.isEmpty() ? "Providers = Engine12" : "Providers = Remote\nWireCrypt = Required");
        const QByteArray name = serviceName(serverAddress);
        return provider->attachServiceManager(&status, name.constData(), spb->getBufferLength(&status),
                                              spb->getBuffer(&status));
    });
}

FirebirdService::~FirebirdService() {
    if (!m_service)
        return;
    // If the detach throws, the interface is still released, and the destructor lets no exception
    // escape.
    try {
        fb::ThrowStatus status;
        m_service->detach(&status);
    } catch (...) {
        m_service->release();
    }
}

void FirebirdService::start(unsigned char action, const QString &databasePath,
                            const std::function<void(Firebird::IXpbBuilder *, fb::ThrowStatus &)> &fill) {
    fb::guarded([&] {
        fb::ThrowStatus status;
        Firebird::IXpbBuilder *spb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        struct Release {
            Firebird::IXpbBuilder *spb;
            ~Release() { spb->dispose(); }
        } release{spb};
        // The action tag goes first, then the database name, then the action's own items from
        // fill. The builder lives only until the start call returns.
        spb->insertTag(&status, action);
        spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
        fill(spb, status);
        m_service->start(&status, spb->getBufferLength(&status), spb->getBuffer(&status));
    });
}

QStringList FirebirdService::drainText(const std::function<void()> &waiting) {
    QStringList lines;
    const unsigned char receive[] = {isc_info_svc_line};
    // Ask for an answer after a second at most, so the caller can show progress.
    const unsigned char timeout[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    std::vector<unsigned char> buffer(ReplySize);
    fb::guarded([&] {
        fb::ThrowStatus status;
        for (;;) {
            // Without a waiting callback no timeout item is sent, so the query waits until the
            // engine answers.
            m_service->query(&status, waiting ? sizeof timeout : 0, waiting ? timeout : nullptr, sizeof receive,
                             receive, buffer.size(), buffer.data());
            bool timedOut = false;
            // Walks over the leading line items only to learn whether the answer carries a timeout
            // marker; it stops at the first item of any other kind.
            for (const unsigned char *p = buffer.data(); p < buffer.data() + buffer.size() && *p != isc_info_end;) {
                if (*p == isc_info_svc_timeout)
                    timedOut = true;
                if (*p != isc_info_svc_line)
                    break;
                // Each line item is its tag, two length bytes and the text, so the next item
                // starts 3 + length bytes further on.
                p += 3 + readInt(p + 1, 2);
            }
            const Reply reply = parseReply(buffer.data(), buffer.data() + buffer.size(),
                                           [&](unsigned char, const char *data, unsigned length) {
                                               lines << QString::fromUtf8(data, length);
                                           });
            // After a timeout answer, waiting is called and the loop always asks again. Otherwise
            // the loop ends at the first answer with no text and no "ask again" marker.
            if (timedOut)
                waiting();
            else if (!reply.gotText && !reply.more)
                return;
        }
    });
    return lines;
}

void FirebirdService::backup(const QString &databasePath, const Sink &sink) {
    // "stdout" makes the engine send the backup back through the service answers instead of
    // writing it to a file.
    start(isc_action_svc_backup, databasePath, [](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        spb->insertString(&status, isc_spb_bkp_file, "stdout");
    });
    const unsigned char receive[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> buffer(ReplySize);
    fb::guarded([&] {
        fb::ThrowStatus status;
        for (;;) {
            m_service->query(&status, 0, nullptr, sizeof receive, receive, buffer.size(), buffer.data());
            bool cancelled = false;
            const Reply reply = parseReply(buffer.data(), buffer.data() + buffer.size(),
                                           [&](unsigned char, const char *data, unsigned length) {
                                               // Once the sink refuses, the remaining items of the
                                               // same answer are dropped rather than offered again.
                                               if (!cancelled && !sink(data, length))
                                                   cancelled = true;
                                           });
            if (cancelled)
                throw Failure(QStringLiteral("Cópia interrompida."));
            if (!reply.gotText && !reply.more)
                return;
        }
    });
}

void FirebirdService::backupToFile(const QString &databasePath, const QString &backupPath,
                                   const std::function<void()> &waiting) {
    // The UTF-8 bytes are held in a local so the pointer handed to the builder stays valid for the
    // whole start() call.
    const QByteArray file = backupPath.toUtf8();
    start(isc_action_svc_backup, databasePath, [&](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        spb->insertString(&status, isc_spb_bkp_file, file.constData());
    });
    // The reported lines are discarded; only the waiting calls and the end of the loop matter
    // here.
    drainText(waiting);
}

void FirebirdService::restore(const QString &databasePath, const Source &source, RestoreMode mode) {
    start(isc_action_svc_restore, databasePath, [mode](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        spb->insertString(&status, isc_spb_bkp_file, "stdin");
        // Replace lets the engine overwrite an existing file; Create makes it refuse one.
        spb->insertInt(&status, isc_spb_options,
                       mode == RestoreMode::Replace ? isc_spb_res_replace : isc_spb_res_create);
    });
    const unsigned char receive[] = {isc_info_svc_stdin, isc_info_svc_line};
    std::vector<unsigned char> buffer(ReplySize);
    // Room for one chunk plus the three header bytes of a line item.
    std::vector<unsigned char> send(StdinChunk + 3);
    unsigned sendLength = 0;
    std::exception_ptr sourceFailure;
    try {
    fb::guarded([&] {
        fb::ThrowStatus status;
        for (;;) {
            // Each query carries the chunk prepared after the previous answer, so data always goes
            // out one round after the engine asked for it.
            m_service->query(&status, sendLength, sendLength ? send.data() : nullptr, sizeof receive, receive,
                             buffer.size(), buffer.data());
            // Cleared at once so that each chunk is sent exactly once.
            sendLength = 0;
            const Reply reply = parseReply(buffer.data(), buffer.data() + buffer.size(),
                                           [](unsigned char, const char *, unsigned) {});
            if (reply.stdinWanted > 0) {
                const std::size_t wanted = std::min<std::size_t>(reply.stdinWanted, StdinChunk);
                std::size_t got = 0;
                // Once the source has thrown it is not called again: got stays 0 and an empty line
                // is sent.
                if (!sourceFailure) {
                    // A stream that breaks off ends here: the engine sees the
                    // end of its input, fails the restore and cleans up.
                    try {
                        got = source(reinterpret_cast<char *>(send.data()) + 3, wanted);
                    } catch (...) {
                        sourceFailure = std::current_exception();
                    }
                }
                send[0] = isc_info_svc_line;
                // The length is little-endian: got = 1000 gives the bytes 0xE8 and 0x03 and a
                // sendLength of 1003. With got = 0 only the 3-byte header is sent, which marks the
                // end of the stream.
                send[1] = static_cast<unsigned char>(got & 0xff);
                send[2] = static_cast<unsigned char>((got >> 8) & 0xff);
                sendLength = static_cast<unsigned>(got + 3);
                // Loops straight back so the chunk goes out with the next query, whatever else the
                // answer held.
                continue;
            }
            if (!reply.gotText && !reply.more)
                return;
        }
    });
    } catch (...) {
        // When both the source and the engine failed, the source's exception is rethrown, because
        // the engine's error follows from the cut-off stream.
        if (sourceFailure)
            std::rethrow_exception(sourceFailure);  // the cause, not its consequence
        throw;
    }
    // A source failure is still reported when the engine finished without an error.
    if (sourceFailure)
        std::rethrow_exception(sourceFailure);
}

void FirebirdService::shutDown(const QString &databasePath) {
    start(isc_action_svc_properties, databasePath, [](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        const unsigned char mode = isc_spb_prp_sm_full;
        spb->insertBytes(&status, isc_spb_prp_shutdown_mode, &mode, 1);
        // Refused while anybody is attached; nobody is thrown out.
        spb->insertInt(&status, isc_spb_prp_attachments_shutdown, 0);
    });
    // No waiting callback is passed, so each query waits for the engine's answer.
    drainText();
}

void FirebirdService::bringOnline(const QString &databasePath) {
    start(isc_action_svc_properties, databasePath, [](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        const unsigned char mode = isc_spb_prp_sm_normal;
        spb->insertBytes(&status, isc_spb_prp_online_mode, &mode, 1);
    });
    drainText();
}

QStringList FirebirdService::validate(const QString &databasePath) {
    start(isc_action_svc_repair, databasePath, [](Firebird::IXpbBuilder *spb, fb::ThrowStatus &status) {
        // Validate together with full asks for the complete check; each text line the engine sends
        // becomes one entry of the returned list.
        spb->insertInt(&status, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    });
    return drainText();
}

void FirebirdService::whenFileReleased(const std::function<void()> &step) {
    // Twenty tries 250 ms apart make the five seconds the declaration promises.
    kalvero::whenFileReleased(step, 20, std::chrono::milliseconds(250));
}

}  // namespace kalvero
