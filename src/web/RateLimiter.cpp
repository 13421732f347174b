/*
 * Keeps one counting entry per address key, all under m_lock. admit counts requests in fixed
 * one-minute windows and enforces any wait; failed counts lookups that found nothing and sets that
 * wait. entryOf creates entries and, once addressesKept is reached, makes room through makeRoom.
 */
#include "RateLimiter.h"

#include <QDateTime>
#include <QHostAddress>

#include <algorithm>

namespace kalvero {

RateLimiter::RateLimiter(Limits limits, Clock clock) : m_limits(limits), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QString RateLimiter::keyOf(const QString &address) {
    const QHostAddress host(address);
    // IPv4 addresses and strings that do not parse count as they are.
    if (host.protocol() != QAbstractSocket::IPv6Protocol)
        return address;
    bool mapped = false;
    const quint32 v4 = host.toIPv4Address(&mapped);
    // An IPv4-mapped IPv6 address shares the entry of its IPv4 form.
    if (mapped)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR bytes = host.toIPv6Address();
    // Zeroing the last eight bytes keeps the /64 prefix, so 2001:db8::1 becomes "2001:db8::/64".
    std::fill(bytes.c + 8, bytes.c + 16, 0);
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

void RateLimiter::makeRoom(qint64 now) {
    // With the defaults, max(900, 900) × 1000 + 60000 = 960000 ms idle before an entry is dropped,
    // unless its wait is still running.
    const qint64 forgetAfter = qint64(std::max(m_limits.failureWindowSeconds, m_limits.waitSeconds)) * 1000 + 60000;
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = now - it->lastSeen > forgetAfter && it->waitUntil <= now ? m_entries.erase(it) : std::next(it);
    // Still full of recent addresses: the longest quiet ones make way, so
    // that a flood of new addresses cannot grow the memory without bound.
    while (m_entries.size() >= m_limits.addressesKept) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const Entry &a, const Entry &b) { return a.lastSeen < b.lastSeen; });
        m_entries.erase(oldest);
    }
}

RateLimiter::Entry &RateLimiter::entryOf(const QString &key, qint64 now) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (m_entries.size() >= m_limits.addressesKept)
            makeRoom(now);
        // Fields in order: windowStart, requests, failuresStart, failures, waitUntil (no wait) and
        // lastSeen.
        it = m_entries.insert(key, Entry{now, 0, now, 0, 0, now});
    }
    it->lastSeen = now;
    return *it;
}

int RateLimiter::admit(const QString &address) {
    const qint64 now = m_clock();
    std::lock_guard guard(m_lock);
    Entry &e = entryOf(keyOf(address), now);
    if (e.waitUntil > now)
        return secondsUntil(e.waitUntil, now);
    if (now - e.windowStart >= 60000) {
        e.windowStart = now;
        e.requests = 0;
    }
    // With the default 120, the 121st request made 20 s into a window must wait secondsUntil(start
    // + 60000, start + 20000) = 40 s, rounded up.
    if (++e.requests > m_limits.requestsPerMinute)
        return secondsUntil(e.windowStart + 60000, now);
    return 0;
}

int RateLimiter::failed(const QString &address) {
    const qint64 now = m_clock();
    std::lock_guard guard(m_lock);
    Entry &e = entryOf(keyOf(address), now);
    if (now - e.failuresStart >= qint64(m_limits.failureWindowSeconds) * 1000) {
        e.failuresStart = now;
        e.failures = 0;
    }
    // With the defaults, the fifth failure within 900 s sets a 900 s wait that admit enforces, and
    // the count starts afresh.
    if (++e.failures < m_limits.failuresAllowed)
        return 0;
    e.failures = 0;
    e.failuresStart = now;
    e.waitUntil = now + qint64(m_limits.waitSeconds) * 1000;
    return m_limits.waitSeconds;
}

}  // namespace kalvero
