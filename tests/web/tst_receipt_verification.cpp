// The receipt's verification code and the QR code of the status page's
// link: printed in the receipt's free space on every paper, nothing else
// moved, and the QR code read back by zbarimg as the page's link.
#include "ExternalTools.h"
#include "PagePlaces.h"
#include "UnitFixture.h"

#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/publicpage/PublicPageAddress.h"
#include "data/publicpage/PublicPageSecret.h"
#include "desk/PublicStatusStore.h"
#include "protocols/ProtocolPrintCommands.h"
#include "reports/ReportPaper.h"

#include <QtTest>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The page's address that rows with an address store. The expected QR link is built from it.
const QString Address = QStringLiteral("https://protocolo.exemplo.gov.br");

// An item as where it lands and what it says, to tell whether it moved.
QString placeOf(const PageItem &item) {
    // Each coordinate is formatted to two decimals, so differences below 0.005 don't count as a
    // move, while any visible shift does.
    auto r = [](const QRectF &f) {
        return QStringLiteral("%1,%2,%3,%4").arg(f.left(), 0, 'f', 2).arg(f.top(), 0, 'f', 2).arg(f.width(), 0, 'f', 2).arg(f.height(), 0, 'f', 2);
    };
    // The item's kind, and a text item's words, are part of the key. An item therefore only
    // matches one of the same kind and content in the same frame.
    if (const auto *t = std::get_if<TextItem>(&item))
        return QStringLiteral("text ") + r(t->frame) + u' ' + t->text;
    if (const auto *l = std::get_if<LineItem>(&item))
        return QStringLiteral("line ") + r(QRectF(l->from, l->to));
    if (const auto *i = std::get_if<ImageItem>(&item))
        return QStringLiteral("image ") + r(i->target);
    if (const auto *b = std::get_if<BarsItem>(&item))
        return QStringLiteral("bars ") + r(b->frame);
    // Anything not matched above is taken as a BoxItem. std::get throws if the variant holds some
    // other kind.
    return QStringLiteral("box ") + r(std::get<BoxItem>(item).rect);
}

// Gives one entry per printed item, prefixed by its page number, so an item that moves to another
// page also counts as moved.
QStringList placesOf(const ReportDocument &doc) {
    QStringList places;
    for (const ReportPage &page : doc.pages)
        for (const PageItem &item : page.items) {
            // An empty slot prints nothing.
            if (const auto *t = std::get_if<TextItem>(&item); t && t->text.isEmpty())
                continue;
            places << QString::number(page.number) + u' ' + placeOf(item);
        }
    return places;
}

}  // namespace

class tst_receipt_verification : public QObject {
    Q_OBJECT

    std::unique_ptr<UnitFixture> f;
    // Made after the unit module in init, and released before it in cleanup, because it is built
    // on that module.
    std::unique_ptr<TUDMRelatorio> reports;
    // Holds the emblem, the settings file and the PDF. It is released last in cleanup.
    std::unique_ptr<ScratchFolder> scratch;
    // A bare access database whose only use here is to hold the page's address.
    QString accessDb;

    // Saves a settings file that chooses the paper and opens the one protocol row. It then runs
    // the receipt command, whose present callback keeps the laid-out document instead of showing
    // it.
    ReportDocument receipt(const QString &number, ReceiptFormat format) {
        PrintSettings settings;
        settings.receipt = format;
        const QString file = scratch->file(QStringLiteral("impressao.ini"));
        // A failed save ends the run at once, since every receipt reads this file.
        if (!settings.save(file))
            qFatal("settings not saved");
        ReportDocument printed;
        auto present = [&printed](ReportLayout &layout, QWidget *) { printed = layout.run(); };
        f->registries->cdsTBProtocolo.openWith(
            QStringLiteral("select * from TBPROTOCOLO where IDPROTOCOLO = ? and ANO = '2026'"), {number});
        // The receipt is laid out from the protocol row opened just above, using the settings file
        // passed in.
        ProtocolPrintCommands(*f->registries, *reports, f->session, present, {file, nullptr}).receipt(nullptr);
        return printed;
    }
    void setAddress(const QString &address) {
        Connection access;
        access.setDatabaseName(accessDb);
        PublicPageAddress::write(access, address);
        access.close();
    }

private slots:
    // Every test function gets a new fixture and folder, with the clock fixed at 2026-03-10 10:00.
    void init() {
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        scratch = std::make_unique<ScratchFolder>();
        const ScratchFolder &folder = *scratch;
        f = std::make_unique<UnitFixture>();
        EnsureLabelScratchTable(*f->unit);
        reports = std::make_unique<TUDMRelatorio>(*f->unit);
        SessionState &s = f->session;
        // The session points at the scratch folder, where the emblem is written and the access
        // database is made.
        s.ProgramFolder = folder.path();
        s.ServerAddress = serverAddress();
        s.UnitCode = QStringLiteral("01");
        s.UnitLabel = QStringLiteral("01-PREFEITURA MUNICIPAL DE TERESINA");
        s.OperatorName = QStringLiteral("JOSÉ DA SILVA");
        s.EntityCity = QStringLiteral("TERESINA");
        s.StateText = QStringLiteral("ESTADO DO PIAUÍ");
        s.RightsNotice = QStringLiteral("Kalvero - todos os direitos reservados");
        QVERIFY(writeEmblem(folder.path()));
        accessDb = createEmptyDatabase(folder, QStringLiteral("DBACESSO.FDB"));
        f->execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF) values (1, 'ANA MARIA', '12345678901')"));
        f->execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (1, 'ALVARA DE CONSTRUCAO')"));
        // Both protocols share the requester and subject. Only 00012 gets documents below, which
        // gives the rows with and without documents.
        for (const char *number : {"00012", "00013"})
            f->execute(QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, DATADEENTRADA, "
                                      "STATUS, DESCRICAO) values (?, '2026', 1, 1, '2026-03-02', '0', 'PEDIDO')"),
                       {QString::fromLatin1(number)});
        f->execute(QStringLiteral("insert into TBDOCUMENTOS values (1, '00012', '2026', 'RG', 2)"));
        f->execute(QStringLiteral("insert into TBDOCUMENTOS values (2, '00012', '2026', 'PLANTA BAIXA', 3)"));
    }
    // Released in reverse order of creation, because reports uses the unit module held by the
    // fixture.
    void cleanup() {
        reports.reset();
        f.reset();
        scratch.reset();
        Clock::setNow(QDateTime());
    }

    // Each paper format is tried once with the address set. Two rows leave the address out, and
    // then only the code is expected.
    void codeAndQrGoInTheFreeSpace_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<ReceiptFormat>("format");
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("carta, com documentos") << "00012" << ReceiptFormat::Letter << true;
        QTest::newRow("carta, sem documentos") << "00013" << ReceiptFormat::Letter << true;
        QTest::newRow("A4") << "00012" << ReceiptFormat::A4 << true;
        QTest::newRow("bobina 80 mm") << "00012" << ReceiptFormat::Thermal80 << true;
        QTest::newRow("sem endereço da página: só o código") << "00012" << ReceiptFormat::Letter << false;
        QTest::newRow("bobina sem endereço") << "00012" << ReceiptFormat::Thermal80 << false;
    }
    void codeAndQrGoInTheFreeSpace() {
        QFETCH(QString, number);
        QFETCH(ReceiptFormat, format);
        QFETCH(bool, withAddress);
        // A unit without its secret yet prints the receipt as before.
        const ReportDocument before = receipt(number, format);
        // Making the secret between the two prints is what turns the code on. Setting the address
        // also adds the QR symbol.
        PublicPageSecret::ensure(f->unit->MDatabasePrincipal);
        if (withAddress)
            setAddress(Address);
        const ReportDocument after = receipt(number, format);
        const QString code = PublicStatusStore::codeOn(f->unit->MDatabasePrincipal, QStringLiteral("01"), number,
                                                       QStringLiteral("2026"));
        QCOMPARE(code.size(), 8);

        // Nothing that was printed moved; what was added is the code and the symbol.
        QStringList added = placesOf(after);
        // Each place from the first print must be found and removed once, so a duplicate counts
        // separately. What remains is exactly what the second print added.
        for (const QString &place : placesOf(before))
            QVERIFY2(added.removeOne(place), qPrintable(QStringLiteral("moved or gone: ") + place));
        // A BarsItem is added only when an address is set. Exactly one added entry contains the
        // code.
        QCOMPARE(added.filter(QStringLiteral(" bars ")).size(), withAddress ? 1 : 0);
        QVERIFY2(added.filter(code).size() == 1, qPrintable(added.join(u'\n')));
        const ReportPage &last = after.pages.back();
        QVERIFY2(overlappingTexts(last, after.paper.printableRect()).isEmpty(),
                 qPrintable(overlappingTexts(last, after.paper.printableRect()).join(u'\n')));
        if (!withAddress)
            return;
        // The symbol touches no text and no line, and stays on the sheet.
        const BarsItem *symbol = nullptr;
        // The page is scanned to its end, keeping the last BarsItem found.
        for (const PageItem &item : last.items)
            if (const auto *b = std::get_if<BarsItem>(&item))
                symbol = b;
        QVERIFY(symbol);
        QVERIFY(after.paper.printableRect().contains(symbol->frame));
        for (const PageItem &item : last.items) {
            // Blank texts are skipped because they print no ink.
            if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.trimmed().isEmpty())
                QVERIFY2(!inkOf(*t).intersects(symbol->frame), qPrintable(t->text));
            // The line's rectangle is normalized, since from may lie right of or below to. It is
            // also widened by 0.1, so a line of zero width still has an area to test.
            if (const auto *l = std::get_if<LineItem>(&item))
                QVERIFY(!QRectF(l->from, l->to).normalized().adjusted(-0.1, -0.1, 0.1, 0.1).intersects(symbol->frame));
        }
        // A phone's camera reads the page's link off the printed receipt.
        const QString pdf = pdfOf(after, *scratch, QStringLiteral("comprovante.pdf"));
        // The last rendered page is checked, matching the page where the symbol was found.
        const QStringList pngs = pdfToPng(pdf, 200);
        // Rebuilds the link in linkOf's form. For example, number 00012 gives
        // protocolo=00012%2F2026 followed by &codigo= and the code.
        const QString link = Address + QStringLiteral("/consulta?protocolo=") + number + QStringLiteral("%2F2026&codigo=") + code;
        // The decoder must report exactly one symbol, of QR type, holding that link.
        QCOMPARE(decodeBarcodes(pngs.constLast()), QStringList{QStringLiteral("QR-Code:") + link});
        // The guides show the foot of the Letter receipt (KALVERO_PICTURES_DIR).
        const QString keep = qEnvironmentVariable("KALVERO_PICTURES_DIR");
        // Only the Letter row for 00012 saves the picture, so the other rows don't overwrite it.
        if (!keep.isEmpty() && format == ReceiptFormat::Letter && number == QLatin1String("00012")) {
            const QImage sheet(pngs.constLast());
            // Pixels per paper unit is the image width divided by the paper width. The foot band
            // starts 24 units above the symbol and is 50 units high, scaled by that factor.
            const double px = sheet.width() / after.paper.size.width();
            const QRectF foot(0, symbol->frame.top() - 24, after.paper.size.width(), 50);
            QVERIFY(sheet.copy(QRectF(foot.topLeft() * px, foot.size() * px).toRect())
                        .save(QDir(keep).filePath(QStringLiteral("comprovante-codigo-qr.png"))));
        }
    }
};

QTEST_MAIN(tst_receipt_verification)
#include "tst_receipt_verification.moc"
