#pragma once

#include "RateLimiter.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kalvero {

class PublicStatusStore;

// The status page's HTTP service on cpp-httplib: the form at "/", the answer
// at "/consulta?protocolo=00012/2026&codigo=ABCD2345", the style sheet at
// "/estilo.css", and nothing else. Only GET and HEAD; every answer carries
// the cache and security headers; the requests of an address and its
// lookups that found nothing are limited; a failure never shows the
// database's words.
class StatusService {
public:
    struct Options {
        RateLimiter::Limits limits;
        // Behind the municipality's web server every request comes from it:
        // the client is then the last address of its X-Forwarded-For, taken
        // only from a proxy on this machine.
        bool behindProxy = false;
        std::function<QDate()> today;  // the clock's by default
    };

    StatusService(PublicStatusStore &store, Options options);
    ~StatusService();
    StatusService(const StatusService &) = delete;
    StatusService &operator=(const StatusService &) = delete;

    // Binds the address; port 0 takes a free one. Gives the port, or -1.
    int bind(const QString &address, int port);
    // Serves until stop() (from any thread).
    bool run();
    bool isRunning() const;
    void stop();

    static constexpr int TargetLimit = 256;  // characters of a request's path and query

private:
    void install();
    QString clientOf(const httplib::Request &request) const;
    void answer(const httplib::Request &request, httplib::Response &response);

    PublicStatusStore &m_store;
    Options m_options;
    RateLimiter m_limiter;
    std::unique_ptr<httplib::Server> m_server;
};

}  // namespace kalvero
