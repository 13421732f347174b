// The status page served on 127.0.0.1 over an install's units: what it shows
// of a protocol, that a wrong code and a missing protocol answer alike, that
// nothing personal reaches any page, its limits per address, its headers,
// and hostile requests.
#include "ShellFixture.h"
#include "StatusOffice.h"
#include "StatusServiceRunner.h"
#include "TestDatabase.h"

#include "app/install/DemoDataSeeder.h"
#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/publicpage/PublicPageSecret.h"
#include "data/records/RecordSet.h"
#include "web/RateLimiter.h"
#include "web/StatusPage.h"

#include <httplib.h>

#include <QColor>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace kalvero;
using kalvero::test::StatusOffice;

namespace {

// status stays 0 and body empty when no response arrived, so any comparison with a real HTTP
// status fails.
struct Reply {
    int status = 0;
    QString body;
    httplib::Headers headers;
    // Returns the first value stored under name, or an empty string when the header is absent.
    QString header(const char *name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? QString() : QString::fromStdString(it->second);
    }
};

// Opens a new client for each request. The optional X-Forwarded-For header lets a test pose as a
// client behind the proxy.
Reply get(int port, const QString &target, const QString &forwardedFor = QString()) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!forwardedFor.isEmpty())
        headers.emplace("X-Forwarded-For", forwardedFor.toStdString());
    const httplib::Result r = client.Get(target.toStdString(), headers);
    // A connection or transport failure gives the default Reply.
    if (!r)
        return {};
    return {r->status, QString::fromStdString(r->body), r->headers};
}

QString query(const QString &protocol, const QString &code) {
    // The arguments are inserted without percent-encoding, so callers pass text already encoded
    // (such as "13%2F2026") or deliberately raw.
    return QStringLiteral("/consulta?protocolo=%1&codigo=%2").arg(protocol, code);
}

// What no page may ever say: the database's own words, the files.
const QStringList Internals = {"Firebird", "SQL", "isc_", "TBPROTOCOLO", "exception", "DBPROTOCOLO", "/tmp/"};

// Applies the header rules to every reply and checks that no word from Internals appears in the
// body, in any case. At most 60 characters of the target go into the failure message, so the
// 5000-character protocol row stays readable.
void checkHeaders(const Reply &r, const QString &target) {
    const QString what = target.left(60);
    // Every reply must be no-store, except the style sheet, which may instead be cached publicly.
    QVERIFY2(r.header("Cache-Control") == QLatin1String("no-store") ||
                 (target == QLatin1String("/estilo.css") && r.header("Cache-Control").startsWith("public")),
             qPrintable(what));
    QVERIFY2(r.header("Content-Security-Policy").contains(QLatin1String("default-src 'none'")), qPrintable(what));
    QCOMPARE(r.header("X-Content-Type-Options"), QStringLiteral("nosniff"));
    QCOMPARE(r.header("X-Frame-Options"), QStringLiteral("DENY"));
    QCOMPARE(r.header("Referrer-Policy"), QStringLiteral("no-referrer"));
    for (const QString &word : Internals)
        QVERIFY2(!r.body.contains(word, Qt::CaseInsensitive), qPrintable(what + QStringLiteral(": ") + word));
}

// Limits high enough that the many requests of one test are never throttled; limitsEachAddress
// sets its own.
StatusService::Options generous() {
    StatusService::Options o;
    o.limits.requestsPerMinute = 100000;
    o.limits.failuresAllowed = 100000;
    return o;
}

double luminance(const QColor &c) {
    // Each sRGB channel, from 0 to 1, is linearised: below 0.03928 it is divided by 12.92,
    // otherwise it is raised to the power 2.4.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Relative luminance weights green most. White gives 1.0 and black 0, so their contrast in
    // pageIsAccessible is (1.0 + 0.05) / (0 + 0.05) = 21.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

// Each slot builds its own office and service, so limits and data never carry over between slots.
class tst_status_service : public QObject {
    Q_OBJECT

private slots:
    void showsAProtocolWithItsPath();
    void wrongCodeAndMissingProtocolAnswerAlike();
    void hostileRequests_data();
    void hostileRequests();
    void limitsEachAddress();
    void rateLimiterForgetsAndGroups();
    void pageIsAccessible();
    void noPageOfADemoOfficeNamesAPerson();
};

void tst_status_service::showsAProtocolWithItsPath() {
    StatusOffice office;
    test::StatusServiceRunner service(test::serverAddress(), office.shell.folder(), generous());
    const Reply r = get(service.port(), query(QStringLiteral("00012/2026"), office.codeOf(QStringLiteral("00012"))));
    QCOMPARE(r.status, 200);
    checkHeaders(r, QStringLiteral("/consulta"));
    for (const QString &shown : {office.unitName(), QStringLiteral("Protocolo 00012/2026"),
                                 QStringLiteral("ALVARÁ DE CONSTRUÇÃO"), QStringLiteral("02/03/2026"),
                                 QStringLiteral("Em andamento"), QStringLiteral("01/04/2026")})
        QVERIFY2(r.body.contains(shown), qPrintable(shown));
    // The path in its order with the receipts, the cancelled delivery left out.
    const QRegularExpression path(QStringLiteral("02/03/2026.*Recepção.*03/03/2026.*GABINETE.*— recebido<.*"
                                                 "09/03/2026.*FISCALIZAÇÃO.*— aguardando recebimento<"),
                                  QRegularExpression::DotMatchesEverythingOption);
    // Dots also match line breaks, so the dates, sectors and receipt notes must appear in this
    // order anywhere in the body.
    QVERIFY(path.match(r.body).hasMatch());
    // OBRAS must not appear anywhere on the page.
    QVERIFY(!r.body.contains(QStringLiteral("OBRAS")));
    // The same document is listed both bare and punctuated, because the page could show either
    // form.
    for (const QString &hidden : {"MARIA DAS DORES", "52998224725", "529.982.247-25", "RUA DAS FLORES",
                                  "JOAQUIM", "PEDRO ENGENHEIRO", "NOTA INTERNA", "ANA RECEBEDORA", "ADM2",
                                  "NOTA DO RECEBIMENTO"})
        QVERIFY2(!r.body.contains(hidden), qPrintable(hidden));

    // Typed by hand: the number without its zeros, the code in lower case with a space.
    const QString code = office.codeOf(QStringLiteral("00013"));
    // %2F decodes to the slash, and "+" in a query string decodes to a space, so the code arrives
    // as four letters, a space and four digits.
    const Reply typed = get(service.port(), query(QStringLiteral("13%2F2026"),
                                                  code.left(4).toLower() + QStringLiteral("+") + code.mid(4).toLower()));
    QCOMPARE(typed.status, 200);
    // Protocol 00013 has no path yet, so this sentence stands in for the path.
    QVERIFY(typed.body.contains(QStringLiteral("ainda está na recepção")));

    // The form, the style sheet, a page that does not exist.
    for (const auto &[target, status] : {std::pair{QStringLiteral("/"), 200}, {QStringLiteral("/estilo.css"), 200},
                                         {QStringLiteral("/consulta"), 200}, {QStringLiteral("/admin"), 404}}) {
        const Reply other = get(service.port(), target);
        QCOMPARE(other.status, status);
        checkHeaders(other, target);
    }
}

void tst_status_service::wrongCodeAndMissingProtocolAnswerAlike() {
    StatusOffice office;
    test::StatusServiceRunner service(test::serverAddress(), office.shell.folder(), generous());
    const QString right = office.codeOf(QStringLiteral("00012"));
    // Replaces the first character with A, or with B when it already is A, so the wrong code
    // always differs from the right one in exactly one place.
    const QString wrong = right.at(0) == QLatin1Char('A') ? QStringLiteral("B") + right.mid(1) : QStringLiteral("A") + right.mid(1);
    const Reply wrongCode = get(service.port(), query(QStringLiteral("00012/2026"), wrong));
    // A protocol that does not exist, even with the code its number would have.
    const Reply missing = get(service.port(), query(QStringLiteral("00012/2025"), office.codeOf(QStringLiteral("00012"), QStringLiteral("2025"))));
    const Reply missingWrong = get(service.port(), query(QStringLiteral("00012/2025"), wrong));
    QCOMPARE(wrongCode.status, 404);
    for (const Reply *r : {&missing, &missingWrong}) {
        QCOMPARE(r->status, wrongCode.status);
        // The page echoes the number that was asked for, so the year is swapped before comparing.
        // Any other difference in the bytes would tell a missing protocol from a wrong code.
        QCOMPARE(QString(r->body).replace(QStringLiteral("00012/2025"), QStringLiteral("00012/2026")), wrongCode.body);
        // The header count must match as well, so no extra header gives the difference away.
        QCOMPARE(r->headers.size(), wrongCode.headers.size());
    }
    QVERIFY(wrongCode.body.contains(QStringLiteral("Não encontramos um protocolo")));
    QVERIFY(!wrongCode.body.contains(QStringLiteral("ALVARÁ")));
}

// Each row gives a target, the status it must get, and a string the body must not echo back.
void tst_status_service::hostileRequests_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notInBody");
    const QString code = QStringLiteral("ABCD2345");
    // A 5000-character protocol is refused as a URI too long (414) rather than as a bad field
    // (400).
    QTest::newRow("long protocol") << query(QString(5000, QLatin1Char('1')), code) << 414 << "11111111111";
    QTest::newRow("long code") << query(QStringLiteral("00012/2026"), QString(200, QLatin1Char('A'))) << 400 << "AAAAAAAAA";
    QTest::newRow("markup echoed") << query(QStringLiteral("%3Cscript%3Ealert(1)%3C%2Fscript%3E"), code) << 400 << "<script>";
    QTest::newRow("quote breaks attribute") << query(QStringLiteral("1%22%3E%3Cimg%20src%3Dx%3E"), code) << 400 << "<img";
    // The rows below all answer 400 and must not show the protocol's contents; "ALVAR" covers the
    // subject ALVARÁ DE CONSTRUÇÃO.
    QTest::newRow("sql") << query(QStringLiteral("00012/2026'%20or%20'1'='1"), code) << 400 << "ALVAR";
    QTest::newRow("nul") << query(QStringLiteral("00012%2F2026%00"), code) << 400 << "ALVAR";
    QTest::newRow("bad utf-8") << query(QStringLiteral("%FF%FE"), QStringLiteral("%C0%AF")) << 400 << "ALVAR";
    QTest::newRow("repeated field") << query(QStringLiteral("00012/2026"), code) + QStringLiteral("&codigo=EFGH2345") << 400 << "ALVAR";
    QTest::newRow("number too big") << query(QStringLiteral("123456/2026"), code) << 400 << "ALVAR";
    // The traversal rows expect a plain 404, and the body must not contain "root:" from a system
    // file.
    QTest::newRow("traversal") << QStringLiteral("/../../etc/passwd") << 404 << "root:";
    QTest::newRow("encoded traversal") << QStringLiteral("/%2e%2e/%2e%2e/etc/passwd") << 404 << "root:";
    QTest::newRow("traversal after css") << QStringLiteral("/estilo.css/../../../etc/passwd") << 404 << "root:";
    QTest::newRow("database file") << QStringLiteral("/UN01/DBPROTOCOLO.FDB") << 404 << "root:";
}

void tst_status_service::hostileRequests() {
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QString, notInBody);
    StatusOffice office;
    test::StatusServiceRunner service(test::serverAddress(), office.shell.folder(), generous());
    // Every row gets a fresh office and service, so no earlier row's failures count against this
    // one.
    const Reply r = get(service.port(), target);
    QCOMPARE(r.status, status);
    QVERIFY(!r.body.contains(notInBody));
    // Error replies are still complete pages that carry the language.
    QVERIFY(r.body.contains(QStringLiteral("<html lang=\"pt-BR\">")));
    checkHeaders(r, target);

    // Other methods are refused the same way everywhere.
    httplib::Client client("127.0.0.1", service.port());
    // POST is refused with 405, and the Allow header names the two methods that are accepted.
    const httplib::Result post = client.Post("/consulta", "protocolo=00012/2026", "application/x-www-form-urlencoded");
    QVERIFY(post);
    QCOMPARE(post->status, 405);
    QCOMPARE(QString::fromStdString(post->get_header_value("Allow")), QStringLiteral("GET, HEAD"));
}

void tst_status_service::limitsEachAddress() {
    StatusOffice office;
    StatusService::Options options;
    // With behindProxy set, the client's address is taken from X-Forwarded-For, which get() fills
    // in.
    options.behindProxy = true;
    options.limits.failuresAllowed = 3;
    options.limits.requestsPerMinute = 12;
    test::StatusServiceRunner service(test::serverAddress(), office.shell.folder(), options);
    const QString right = query(QStringLiteral("00012/2026"), office.codeOf(QStringLiteral("00012")));
    const QString wrong = query(QStringLiteral("00012/2026"), QStringLiteral("ABCD2345"));
    const QString client = QStringLiteral("203.0.113.7");

    QCOMPARE(get(service.port(), wrong, client).status, 404);
    QCOMPARE(get(service.port(), wrong, client).status, 404);
    // failuresAllowed is 3, so the third failure is itself answered with 429 rather than 404.
    const Reply third = get(service.port(), wrong, client);
    QCOMPARE(third.status, 429);
    // Retry-After is in seconds: 900 seconds is the "15 minutos" that the page text states.
    QCOMPARE(third.header("Retry-After"), QStringLiteral("900"));
    QVERIFY(third.body.contains(QStringLiteral("Aguarde 15 minutos")));
    checkHeaders(third, wrong);
    // Now even the right code waits; so does a client that puts another
    // address before the one the proxy saw.
    QCOMPARE(get(service.port(), right, client).status, 429);
    // When another address is put first, the limit still applies, so the address that counts is
    // the last one, the one the proxy added.
    QCOMPARE(get(service.port(), right, QStringLiteral("198.51.100.1, ") + client).status, 429);
    // Another address is not held up.
    QCOMPARE(get(service.port(), right, QStringLiteral("203.0.113.8")).status, 200);

    // Too many requests of any kind in a minute.
    int answered = 0;
    // Stops at the first reply that is not 200, or after 20 requests. Exactly requestsPerMinute
    // (12) must pass, and the earlier requests from other addresses must not count toward it.
    for (int i = 0; i < 20 && get(service.port(), QStringLiteral("/"), QStringLiteral("203.0.113.9")).status == 200; ++i)
        ++answered;
    QCOMPARE(answered, options.limits.requestsPerMinute);
}

void tst_status_service::rateLimiterForgetsAndGroups() {
    // The clock is in milliseconds: each step of 30000 below is 30 seconds.
    qint64 now = 1000000;
    RateLimits limits;
    limits.failuresAllowed = 2;
    limits.waitSeconds = 60;
    limits.addressesKept = 3;
    RateLimiter limiter(limits, [&now] { return now; });
    // The first failure returns no wait; the second, with failuresAllowed 2, returns waitSeconds.
    QCOMPARE(limiter.failed(QStringLiteral("2001:db8:1:2::1")), 0);
    // The same /64, another host: the same subscriber.
    QCOMPARE(limiter.failed(QStringLiteral("2001:db8:1:2:ffff::9")), 60);
    QCOMPARE(limiter.admit(QStringLiteral("2001:db8:1:2::77")), 60);
    // 2001:db8:1:3:: is a different /64 and is admitted at once.
    QCOMPARE(limiter.admit(QStringLiteral("2001:db8:1:3::1")), 0);
    now += 30000;
    // 30 seconds after the lockout began, 30 of the 60 seconds remain; after another 30 seconds,
    // none remain.
    QCOMPARE(limiter.admit(QStringLiteral("2001:db8:1:2::1")), 30);
    now += 30000;
    QCOMPARE(limiter.admit(QStringLiteral("2001:db8:1:2::1")), 0);
    // An IPv4-mapped IPv6 address is keyed as the plain IPv4 address.
    QCOMPARE(RateLimiter::keyOf(QStringLiteral("::ffff:192.0.2.4")), QStringLiteral("192.0.2.4"));
    // A flood of new addresses keeps only so many.
    for (int i = 0; i < 100; ++i) {
        now += 1;
        // Each new address is admitted, one millisecond apart, while addressesKept is 3.
        QCOMPARE(limiter.admit(QStringLiteral("192.0.2.%1").arg(i)), 0);
    }
}

void tst_status_service::pageIsAccessible() {
    // Every field has its label, the page says its language, a page has one
    // main heading, and every colour of text stands out at least 4.5:1.
    for (const QByteArray &html : {StatusPage::form({QStringLiteral("12/2026"), QStringLiteral("Confira")}),
                                   StatusPage::notFound(QStringLiteral("12/2026")), StatusPage::tooMany(60)}) {
        const QString page = QString::fromUtf8(html);
        QVERIFY(page.contains(QStringLiteral("<html lang=\"pt-BR\">")));
        QCOMPARE(page.count(QStringLiteral("<h1>")), 1);
        // Captures ids made of lower-case letters and hyphens; each must have a label whose for
        // attribute matches.
        const QRegularExpression input(QStringLiteral("<input id=\"([a-z-]+)\""));
        for (auto m = input.globalMatch(page); m.hasNext();) {
            const QString id = m.next().captured(1);
            QVERIFY2(page.contains(QStringLiteral("<label for=\"%1\">").arg(id)), qPrintable(id));
        }
        QVERIFY(!page.contains(QStringLiteral("<script")));
        QVERIFY(!page.contains(QStringLiteral("tabindex")));  // the keyboard follows the page's order
    }
    QVERIFY(StatusPage::styleSheet().contains("outline"));  // the focus shows
    for (const StatusPage::ColourPair &pair : StatusPage::colourPairs()) {
        const double a = luminance(QColor(QLatin1String(pair.foreground)));
        const double b = luminance(QColor(QLatin1String(pair.background)));
        // WCAG contrast ratio: the lighter luminance plus 0.05 over the darker plus 0.05, which
        // must be at least 4.5.
        const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(pair.foreground, pair.background).arg(ratio)));
    }
}

void tst_status_service::noPageOfADemoOfficeNamesAPerson() {
    test::ShellFixture shell;
    const QString unitDb = shell.unitDatabaseName();
    // Fills the unit's database with the demo office, then gives it the secret the service needs
    // to derive the codes.
    DemoDataSeeder(unitDb, QStringLiteral("ADM1")).fill();
    StatusOffice::ensureSecret(unitDb);

    QStringList personal;  // requesters' names, CPFs and CNPJs (bare and punctuated), addresses, the desk's persons
    QStringList internal;  // descriptions and remarks
    Connection unit;
    unit.setDatabaseName(unitDb);
    // Collects every field of every row. Values shorter than 5 characters after trimming are
    // dropped, because such short strings would match by chance.
    auto collect = [&unit](const QString &sql, QStringList &into) {
        RecordSet rows(QStringLiteral("rows"));
        rows.setConnection(&unit);
        rows.openWith(sql);
        for (rows.first(); !rows.eof(); rows.next())
            for (int i = 0; i < rows.fieldCount(); ++i) {
                const QString value = rows.field(i).asString().trimmed();
                if (value.size() >= 5)
                    into << value;
            }
    };
    collect(QStringLiteral("select NOME, CPF, CNPJ, ENDERECO, EMAIL, TEL_CONTATO from TBSOLICITANTE"), personal);
    collect(QStringLiteral("select NOME from TBRESPONSAVEISPORSETOR"), personal);
    collect(QStringLiteral("select DESCRICAO from TBPROTOCOLO"), internal);
    collect(QStringLiteral("select OBSERVACAO from TBMOVIMENTACAO"), internal);
    // Iterates over a copy, because the loop appends to personal. An 11-digit value gets the CPF
    // punctuation (52998224725 becomes 529.982.247-25), and a 14-digit value the CNPJ punctuation
    // xx.xxx.xxx/xxxx-xx.
    for (const QString &id : QStringList(personal)) {
        if (id.size() == 11 && id.front().isDigit())
            personal << id.mid(0, 3) + u'.' + id.mid(3, 3) + u'.' + id.mid(6, 3) + u'-' + id.mid(9);
        if (id.size() == 14 && id.front().isDigit())
            personal << id.mid(0, 2) + u'.' + id.mid(2, 3) + u'.' + id.mid(5, 3) + u'/' + id.mid(8, 4) + u'-' + id.mid(12);
    }
    // Sizes below these floors mean the demo seeding did not happen, and the scan below would pass
    // with nothing to look for.
    QVERIFY(personal.size() > 40);
    QStringList keys;
    {
        RecordSet protocols(QStringLiteral("protocols"));
        protocols.setConnection(&unit);
        protocols.openWith(QStringLiteral("select IDPROTOCOLO, ANO from TBPROTOCOLO"));
        for (protocols.first(); !protocols.eof(); protocols.next())
            keys << protocols.field(0).asString() + u'/' + protocols.field(1).asString();
    }
    QVERIFY(keys.size() > 100);

    test::StatusServiceRunner service(test::serverAddress(), shell.folder(), generous());
    int withPath = 0;
    for (const QString &key : std::as_const(keys)) {
        // The first five characters are the number and the characters from index 6 on are the
        // year, which matches keys such as "00012/2026". The code is derived for unit "01".
        const QString code = PublicStatusStore::codeOn(unit, QStringLiteral("01"), key.left(5), key.mid(6));
        const Reply r = get(service.port(), query(key, code));
        QCOMPARE(r.status, 200);
        if (r.body.contains(QStringLiteral("class=\"caminho\"")))
            ++withPath;
        for (const QString &value : std::as_const(personal))
            QVERIFY2(!r.body.contains(value.toHtmlEscaped(), Qt::CaseInsensitive), qPrintable(key + u' ' + value));
        for (const QString &value : std::as_const(internal))
            if (value.size() >= 12)
                QVERIFY2(!r.body.contains(value.toHtmlEscaped()), qPrintable(key + u' ' + value));
    }
    // More than 50 pages must show a path, so the scan covers rendered paths and not only pages
    // still at reception.
    QVERIFY(withPath > 50);
    // Closes the connection that the RecordSets and codeOn used.
    unit.close();
}

QTEST_GUILESS_MAIN(tst_status_service)
#include "tst_status_service.moc"
