/*
 * Serves the public protocol lookup over cpp-httplib: the constructor fills in a default clock and
 * install() registers the headers, limits, thread pool, a pre-routing gate, three GET routes and
 * the error pages, all before bind() and run() are called. Every request first passes the gate,
 * which refuses other methods, overlong targets and clients over their request rate before any
 * route sees them. The lookup route goes to answer(), which reads the two query fields through
 * ProtocolQuery, asks the store, and counts only lookups that find nothing against the client's
 * failure allowance. clientOf() decides which address both counts are kept under.
 */
#include "StatusService.h"

#include "ProtocolQuery.h"
#include "StatusPage.h"

#include "data/Clock.h"
#include "desk/PublicStatusStore.h"

#include <httplib.h>

#include <QHostAddress>

namespace kalvero {

namespace {

// Content type of every page; only the style sheet is sent with another.
const char *const Html = "text/html; charset=utf-8";
// Threads in the pool; a connection keeps one of them busy for as long as it stays open.
constexpr size_t Workers = 64;

// Status and body are set together; the error handler later tells whether a response already has
// its own page by whether this body is empty.
void send(httplib::Response &response, int status, const QByteArray &body, const char *type = Html) {
    response.status = status;
    response.set_content(body.constData(), size_t(body.size()), type);
}

// A field given once, decoded; empty when missing. More than once is treated
// as a malformed field.
QString field(const httplib::Request &request, const char *name, bool &repeated) {
    // The flag is only ever set, never cleared, so one flag shared by both calls ends up true if
    // either field was repeated; the first value is still returned and decoded.
    if (request.get_param_value_count(name) > 1)
        repeated = true;
    // A form sends its spaces as "+", which the library leaves as it is.
    return QString::fromUtf8(request.get_param_value(name)).replace(QLatin1Char('+'), QLatin1Char(' '));
}

// A string that does not parse gives a null QHostAddress, which is not loopback, so such a peer
// never counts as the proxy.
bool isLoopback(const std::string &address) { return QHostAddress(QString::fromStdString(address)).isLoopback(); }

}  // namespace

// m_limiter is built from m_options.limits, which works because m_options is declared, and so
// initialised, before m_limiter.
StatusService::StatusService(PublicStatusStore &store, Options options)
    : m_store(store), m_options(std::move(options)), m_limiter(m_options.limits),
      m_server(std::make_unique<httplib::Server>()) {
    // An empty function means the caller gave no clock of its own, as tests may, to fix the day a
    // result is judged against.
    if (!m_options.today)
        m_options.today = [] { return Clock::today(); };
    // Routes and handlers are installed here, so they are in place before bind() and run().
    install();
}

StatusService::~StatusService() { stop(); }

// With port 0 the library's chosen port, or -1, is returned as it is; with a given port, success
// returns that same number.
int StatusService::bind(const QString &address, int port) {
    const std::string host = address.toStdString();
    if (port == 0)
        return m_server->bind_to_any_port(host);
    return m_server->bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread until stop() ends the listening.
bool StatusService::run() { return m_server->listen_after_bind(); }

bool StatusService::isRunning() const { return m_server->is_running(); }

// Also runs from the destructor, so the service stops serving before the store it refers to can go
// away.
void StatusService::stop() {
    if (m_server)
        m_server->stop();
}

QString StatusService::clientOf(const httplib::Request &request) const {
    // The header is read only when the option is on and the connection comes from this machine; a
    // request straight from the network cannot pick its own address this way.
    if (m_options.behindProxy && isLoopback(request.remote_addr) && request.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw; what comes before it the
        // client may have written itself.
        const QString forwarded = QString::fromStdString(request.get_header_value("X-Forwarded-For"));
        // For a header "a, b, c" the last entry "c" is taken, the one the local proxy appended.
        const QString last = forwarded.section(QLatin1Char(','), -1).trimmed();
        // A last entry that is not an address falls back to the connection's own address.
        if (!QHostAddress(last).isNull())
            return last;
    }
    return QString::fromStdString(request.remote_addr);
}

void StatusService::install() {
    httplib::Server &s = *m_server;
    // These headers go on every answer, error pages included; no-store keeps a citizen's result
    // out of shared caches.
    s.set_default_headers({
        {"Cache-Control", "no-store"},
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Permissions-Policy", "camera=(), microphone=(), geolocation=(), interest-cohort=()"},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Resource-Policy", "same-origin"},
    });
    // Only GET and HEAD are served, so a body larger than 1 KiB has no use.
    s.set_payload_max_length(1024);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    // Each connection holds a worker for as long as it is kept alive: kept
    // short, and a few requests each, so that a crowd of phones is served in
    // turn rather than behind a few busy connections.
    s.set_keep_alive_max_count(10);
    // One idle second before a kept-alive connection is closed and its worker freed.
    s.set_keep_alive_timeout(1);
    s.new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    // The checks run in order: method, then target length, then rate. A request refused for its
    // method or length returns before admit() and so is not counted against the client.
    s.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (request.method != "GET" && request.method != "HEAD") {
            response.set_header("Allow", "GET, HEAD");
            send(response, 405, StatusPage::pageNotFound());
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.target.size() > size_t(TargetLimit)) {
            send(response, 414, StatusPage::pageNotFound());
            return httplib::Server::HandlerResponse::Handled;
        }
        // admit() gives 0 to let the request through, or the seconds to wait, which go both into
        // Retry-After and onto the page.
        if (const int wait = m_limiter.admit(clientOf(request))) {
            response.set_header("Retry-After", std::to_string(wait));
            send(response, 429, StatusPage::tooMany(wait));
            return httplib::Server::HandlerResponse::Handled;
        }
        // Unhandled hands the request on to the routes below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/", [](const httplib::Request &, httplib::Response &response) {
        send(response, 200, StatusPage::form());
    });
    s.Get("/estilo.css", [](const httplib::Request &, httplib::Response &response) {
        send(response, 200, StatusPage::styleSheet(), "text/css; charset=utf-8");
        // The style sheet alone is marked cacheable for an hour; the pages keep no-store.
        response.set_header("Cache-Control", "public, max-age=3600");
    });
    s.Get("/consulta", [this](const httplib::Request &request, httplib::Response &response) {
        answer(request, response);
    });
    // Unknown paths reach here with an empty body and get the generic page under the status the
    // library chose.
    s.set_error_handler([](const httplib::Request &, httplib::Response &response) {
        // Only the answers that have no page of their own get this one.
        if (response.body.empty())
            send(response, response.status, StatusPage::pageNotFound());
    });
    // Any exception from a handler becomes the generic unavailable page, so its text never reaches
    // the citizen.
    s.set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        send(response, 500, StatusPage::unavailable());
    });
}

void StatusService::answer(const httplib::Request &request, httplib::Response &response) {
    // Shared by both field reads, so a repeat of either field makes the whole query malformed.
    bool repeated = false;
    const QString protocol = field(request, "protocolo", repeated);
    const QString code = field(request, "codigo", repeated);
    ProtocolQuery query = ProtocolQuery::read(protocol, code);
    if (repeated)
        query.verdict = ProtocolQuery::Verdict::Malformed;
    // A protocol longer than the query's limit is not echoed back; the form and the not-found page
    // then show an empty box.
    const QString shown = protocol.size() > ProtocolQuery::ProtocolLimit ? QString() : protocol;
    switch (query.verdict) {
    // Both fields blank is a first visit: the plain form with 200, no message.
    case ProtocolQuery::Verdict::Empty: send(response, 200, StatusPage::form()); return;
    case ProtocolQuery::Verdict::Malformed:
        send(response, 400,
             StatusPage::form({shown, query.message.isEmpty() ? QStringLiteral("Confira os dados informados.")
                                                              : query.message}));
        return;
    case ProtocolQuery::Verdict::Ready: break;
    }
    // Only a Ready query reaches the store; the two switches between them return in every other
    // case.
    const PublicStatusStore::Answer found = m_store.find(query.number, query.year, query.code);
    switch (found.outcome) {
    case PublicStatusStore::Outcome::Found:
        send(response, 200, StatusPage::result(found.status, m_options.today()));
        return;
    // A store failure shows the generic page with 503, never the database's own words.
    case PublicStatusStore::Outcome::Unavailable: send(response, 503, StatusPage::unavailable()); return;
    case PublicStatusStore::Outcome::NotFound: break;
    }
    // Only lookups that found nothing are counted; once the allowance is used up, the client gets
    // the wait page instead of the not-found page.
    if (const int wait = m_limiter.failed(clientOf(request))) {
        response.set_header("Retry-After", std::to_string(wait));
        send(response, 429, StatusPage::tooMany(wait));
        return;
    }
    send(response, 404, StatusPage::notFound(shown));
}

}  // namespace kalvero
