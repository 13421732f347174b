// The status page in Debian's headless Chromium at a phone's width: the form
// filled with the keyboard alone, the answer as it renders, and screenshots
// of both (kept in KALVERO_PICTURES_DIR when it is set, for the guides).
#include "StatusOffice.h"
#include "StatusServiceRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvero;

// Runs a single slot; QTEST_GUILESS_MAIN below starts it without a GUI, since the Chromium driver
// renders the page in its own process.
class tst_status_page_browser : public QObject {
    Q_OBJECT

private slots:
    void aCitizenLooksUpAProtocolOnAPhone() {
        // A missing browser fails the test instead of skipping it, so a machine without Chromium
        // cannot report this check as passed.
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QFAIL("chromium is missing (Debian package chromium)");
        test::StatusOffice office;
        StatusService::Options options;
        // Default options, so the limits that apply are the service's own; the browser makes only
        // a few requests here.
        test::StatusServiceRunner service(test::serverAddress(), office.shell.folder(), options);
        QTemporaryDir out;
        const QString code = office.codeOf(QStringLiteral("00012"));

        QProcess browser;
        // The driver script gets the page's address, the protocol typed without its leading zeros,
        // the code split after four characters and lower-cased with a space (for example
        // "ABCD2345" becomes "abcd 2345"), and the folder for the screenshots.
        browser.start(QStringLiteral("python3"),
                      {QStringLiteral(CHROMIUM_DRIVER), QStringLiteral("http://127.0.0.1:%1/").arg(service.port()),
                       QStringLiteral("12/2026"), code.left(4).toLower() + u' ' + code.mid(4).toLower(), out.path()});
        // waitForFinished takes milliseconds, so the whole browser session has two minutes.
        QVERIFY(browser.waitForFinished(120000));
        const QByteArray said = browser.readAllStandardOutput();
        // On failure, the driver's standard error becomes the message.
        QVERIFY2(browser.exitCode() == 0, browser.readAllStandardError().constData());
        // The driver prints one JSON object on standard output; text that does not parse gives an
        // empty object, and every comparison below then fails.
        const QJsonObject page = QJsonDocument::fromJson(said).object();

        QCOMPARE(page[QStringLiteral("labels")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("Número do protocolo"), QStringLiteral("Código de verificação")}));
        // The Tab key goes field, field, button, in the page's order, and
        // the focus shows.
        QCOMPARE(page[QStringLiteral("reached")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("protocolo"), QStringLiteral("codigo"), QStringLiteral("button")}));
        QCOMPARE(page[QStringLiteral("focusOutline")].toString(), QStringLiteral("solid"));
        // The form is sent by GET, so the address carries the fields as typed, with the slash
        // percent-encoded as %2F.
        QVERIFY(page[QStringLiteral("address")].toString().startsWith(QStringLiteral("/consulta?protocolo=12%2F2026&codigo=")));
        // The title shows the number padded back to five digits, "00012/2026", although "12/2026"
        // was typed.
        QCOMPARE(page[QStringLiteral("title")].toString(), QStringLiteral("Protocolo 00012/2026 - Consulta de Protocolo"));
        const QString text = page[QStringLiteral("text")].toString();
        for (const QString &shown : {office.unitName(), QStringLiteral("ALVARÁ DE CONSTRUÇÃO"), QStringLiteral("Em andamento"),
                                     QStringLiteral("01/04/2026"), QStringLiteral("GABINETE"), QStringLiteral("FISCALIZAÇÃO")})
            QVERIFY2(text.contains(shown), qPrintable(shown + u'\n' + text));
        // The requester's name must not reach the rendered text.
        QVERIFY(!text.contains(QStringLiteral("MARIA DAS DORES")));
        QVERIFY(!page[QStringLiteral("overflowsPhoneWidth")].toBool());

        // The screenshots are of a phone's width (at twice its pixels) and
        // not blank.
        const QJsonArray shots = page[QStringLiteral("screenshots")].toArray();
        QCOMPARE(shots.size(), 2);
        const QString keep = qEnvironmentVariable("KALVERO_PICTURES_DIR");
        for (const QJsonValue &shot : shots) {
            const QImage image(shot.toString());
            // 390 CSS pixels at a device scale of 2 give 780 image pixels.
            QCOMPARE(image.width(), 390 * 2);
            QVERIFY(image.height() > 400);
            // The top-left and bottom-left pixels differ, which a blank screenshot cannot satisfy.
            QVERIFY(image.pixelColor(10, 10) != image.pixelColor(10, image.height() - 10));
            if (!keep.isEmpty()) {
                const QString target = QDir(keep).filePath(QFileInfo(shot.toString()).fileName());
                // QFile::copy does not overwrite an existing file, so an older picture with the
                // same name is removed first.
                QFile::remove(target);
                QVERIFY(QFile::copy(shot.toString(), target));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_status_page_browser)
#include "tst_status_page_browser.moc"
