#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

namespace kalvero {

// How much one address may ask; see RateLimiter.
struct RateLimits {
    int requestsPerMinute = 120;
    int failuresAllowed = 5;         // lookups that found nothing ...
    int failureWindowSeconds = 900;  // ... within this time ...
    int waitSeconds = 900;           // ... make the address wait this long
    int addressesKept = 50000;
};

// How much one address may ask of the status page: a few requests a second
// on average, and a few lookups that found nothing (a wrong code, a missing
// protocol) before it must wait. An IPv6 address counts with its whole /64,
// which one subscriber usually holds. The addresses kept are bounded.
class RateLimiter {
public:
    using Limits = RateLimits;
    using Clock = std::function<qint64()>;  // milliseconds

    explicit RateLimiter(Limits limits = {}, Clock clock = {});

    // Counts one request; gives 0 when it may go ahead, or the seconds the
    // address has still to wait.
    int admit(const QString &address);
    // A lookup that found nothing; gives the seconds to wait when this one
    // used up the address's tries, else 0.
    int failed(const QString &address);
    // The key an address counts under.
    static QString keyOf(const QString &address);

private:
    struct Entry {
        qint64 windowStart = 0;
        int requests = 0;
        qint64 failuresStart = 0;
        int failures = 0;
        qint64 waitUntil = 0;
        qint64 lastSeen = 0;
    };
    Entry &entryOf(const QString &key, qint64 now);
    void makeRoom(qint64 now);
    static int secondsUntil(qint64 until, qint64 now) { return int((until - now + 999) / 1000); }

    Limits m_limits;
    Clock m_clock;
    std::mutex m_lock;
    QHash<QString, Entry> m_entries;
};

}  // namespace kalvero
