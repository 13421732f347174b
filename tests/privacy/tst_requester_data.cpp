// What the register holds about one requester: found by name, CPF or CNPJ,
// read whole (person, protocols, documents, path), printed for the citizen,
// and nothing of anyone else; the screen driven by keys.
#include "PagePlaces.h"
#include "UnitFixture.h"
#include "WindowDriving.h"

#include "data/Clock.h"
#include "data/modules/TDM.h"
#include "desk/RequesterData.h"
#include "privacy/RequesterDataScreen.h"
#include "reports/layouts/RequesterDataLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kalvero;

namespace {

// Fixture each test builds afresh: it seeds subjects, sectors, responsibles, three requesters (one
// by CPF with a full address, one by CNPJ, one by CPF only), three protocols, two documents and
// two movements, then fills the session and pins the clock.
struct Register : test::UnitFixture {
    Register() {
        // Each statement runs in the listed order; QString::fromUtf8 keeps the accented names
        // intact so the accent-sensitive searches below have something to match.
        for (const char *sql : {
                 "insert into TBASSUNTO values (1, 'ALVARA')",
                 "insert into TBASSUNTO values (2, 'CERTIDAO')",
                 "insert into TBSETOR values (1, 'GABINETE')",
                 "insert into TBSETOR values (2, 'OBRAS')",
                 "insert into TBRESPONSAVEISPORSETOR values (1, 'JOAO', 1)",
                 "insert into TBRESPONSAVEISPORSETOR values (2, 'PEDRO', 2)",
                 "insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, UF, "
                 "EMAIL, TEL_CONTATO) values (1, 'JOSÉ DA SILVA', '52998224725', 'RUA DAS FLORES', '12', 'CENTRO', "
                 "'58700-000', 'PATOS', 'PB', 'jose@exemplo.com.br', '(83) 3421-0000')",
                 "insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CNPJ, UF) values (2, 'SILVA E FILHOS LTDA', "
                 "'11222333000181', 'PB')",
                 "insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF) values (3, 'MARIA SOUZA', '11144477735')",
                 // José's, the newer first to show they print oldest first.
                 "insert into TBPROTOCOLO values ('00003', '2014', 1, 2, '2014-02-10', '1', 'SEGUNDA VIA')",
                 "insert into TBPROTOCOLO values ('00012', '2013', 1, 1, '2013-05-20', '0', 'PEDIDO DE ALVARA')",
                 // Maria's: never on José's pages.
                 "insert into TBPROTOCOLO values ('00004', '2014', 3, 1, '2014-02-11', '0', 'PEDIDO DA MARIA')",
                 "insert into TBDOCUMENTOS values (1, '00012', '2013', 'RG', 2)",
                 "insert into TBDOCUMENTOS values (2, '00012', '2013', 'COMPROVANTE DE ENDERECO', null)",
             })
            execute(QString::fromUtf8(sql));
        // One parameterised insert serves both movements; the eight placeholders bind by position
        // as id, sector, responsible, date, time, situation, observation and movement date, and
        // both rows belong to protocol 00012/2013.
        const QString movement = QStringLiteral(
            "insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, RESPONSAVEL, DATA, HORA, SITUACAO, "
            "OBSERVACAO, SOPERADOR, SDATAMOV) values (?, '00012', '2013', ?, ?, ?, ?, ?, ?, 'ADM1', ?)");
        // Sector 1 and responsible 1 with situation "0" and an observation; the printed test
        // expects this to read "GABINETE - JOAO, ENTREGUE. Obs.: URGENTE".
        execute(movement, {1, 1, 1, QDate(2013, 5, 21), QTime(9, 0), QStringLiteral("0"), QStringLiteral("URGENTE"),
                           QDate(2013, 5, 21)});
        // A null QString observation, so the printed line for this movement ends after the
        // situation with no "Obs." part.
        execute(movement, {2, 2, 2, QDate(2013, 6, 2), QTime(14, 30), QStringLiteral("1"), QString(),
                           QDate(2013, 6, 2)});
        // These session values surface in the footer and issue line, e.g. "por ADM1 -
        // ADMINISTRADOR".
        session.OperatorCode = QStringLiteral("ADM1");
        session.OperatorName = QStringLiteral("ADMINISTRADOR");
        session.OperatorLevel = 1;
        session.UnitLabel = QStringLiteral("01-PREFEITURA DE PATOS");
        session.RightsNotice = QStringLiteral("Kalvero - todos os direitos reservados");
        // A fixed moment makes the issue stamp and the date inside the suggested file name
        // predictable.
        Clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(15, 4)));
    }
    // Setting a null QDateTime when the fixture ends keeps the pinned moment from outliving it.
    ~Register() { Clock::setNow(QDateTime()); }

    // Returned by reference, so stores and screens work on the fixture's own seeded database.
    Connection &connection() { return unit->MDatabasePrincipal; }
};

// Keeps the codes in the order find returned them, so the comparisons also check ordering.
QList<int> codesOf(const QVector<RequesterFound> &found) {
    QList<int> codes;
    for (const RequesterFound &r : found)
        codes << r.code;
    return codes;
}

}  // namespace

class RequesterDataTest : public QObject {
    Q_OBJECT

private slots:
    void findsByNameCpfOrCnpj_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("codes");
        // Lowercase "silva" must match requesters 1 and 2, which are stored in upper case, and not
        // requester 3.
        QTest::newRow("a part of the name, any case and accents") << QStringLiteral("silva") << QList<int>{1, 2};
        QTest::newRow("accented as stored") << QStringLiteral("josé") << QList<int>{1};
        QTest::newRow("CPF punctuated") << QStringLiteral("529.982.247-25") << QList<int>{1};
        QTest::newRow("CPF bare") << QStringLiteral("11144477735") << QList<int>{3};
        QTest::newRow("CNPJ") << QStringLiteral("11.222.333/0001-81") << QList<int>{2};
        QTest::newRow("nobody") << QStringLiteral("PEREIRA") << QList<int>{};
        // Two letters are below the minimum; the screen test shows the message asking for at least
        // three.
        QTest::newRow("too short to search") << QStringLiteral("jo") << QList<int>{};
        // Differs from requester 1's stored CPF only in the last digit and must find nobody rather
        // than a near match.
        QTest::newRow("a CPF with a wrong digit") << QStringLiteral("52998224724") << QList<int>{};
    }
    // The typed text goes through ConsultationInput::read before find, as the screen would pass
    // it.
    void findsByNameCpfOrCnpj() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, codes);
        Register r;
        // Starts true so that the check after the call proves find itself cleared it.
        bool more = true;
        QCOMPARE(codesOf(RequesterDataStore::find(r.connection(), ConsultationInput::read(typed), &more)), codes);
        QVERIFY(!more);
    }

    // Everything of the one requester, protocols oldest first, each with its
    // documents and its path; a code nobody has gives nothing.
    void readsTheWholeRecordOfOneRequester() {
        Register r;
        const std::optional<RequesterData> d = RequesterDataStore::read(r.connection(), 1);
        QVERIFY(d);
        QCOMPARE(d->name, QStringLiteral("JOSÉ DA SILVA"));
        QCOMPARE(d->email, QStringLiteral("jose@exemplo.com.br"));
        QCOMPARE(d->protocols.size(), 2);
        // 00012/2013 was inserted after 00003/2014 yet comes first, so the store orders the
        // protocols rather than keeping insert order.
        QCOMPARE(d->protocols[0].number + '/' + d->protocols[0].year, QStringLiteral("00012/2013"));
        QCOMPARE(d->protocols[0].subject, QStringLiteral("ALVARA"));
        QCOMPARE(d->protocols[0].detail.documents.size(), 2);
        QCOMPARE(d->protocols[0].detail.path.size(), 2);
        // Movement 2 (sector 2) comes first here, while the printed pages must show the path in
        // the order it happened.
        QCOMPARE(d->protocols[0].detail.path[0].sector, QStringLiteral("OBRAS"));  // newest first, as the path is kept
        QCOMPARE(d->protocols[1].number + '/' + d->protocols[1].year, QStringLiteral("00003/2014"));
        // 00003/2014 has no movements, which the layout prints as the reception message.
        QVERIFY(d->protocols[1].detail.path.isEmpty());
        // An unknown code gives an empty optional rather than an empty record.
        QVERIFY(!RequesterDataStore::read(r.connection(), 99));
    }

    // The printed pages: the person, each protocol with its documents and
    // its path in the order it happened, who issued it; nothing of Maria.
    void printsEverythingOfTheRequesterAndNothingElse() {
        Register r;
        // Dereferenced directly because requester 1 is known to exist in the fixture.
        const RequesterData d = *RequesterDataStore::read(r.connection(), 1);
        // The second element of the brace pair is the station name, which appears in the "Emitido
        // em" line.
        RequesterDataLayout layout(d, r.session, {Clock::now(), QStringLiteral("BALCAO-01")});
        const ReportDocument doc = layout.run();
        // All page texts are joined into one string so that contains and indexOf can check content
        // and order across pages.
        const QString text = test::allTexts(doc).join(u'\n');
        for (const char *expected :
             {"DADOS DO SOLICITANTE", "JOSÉ DA SILVA", "529.982.247-25", "Pessoa Física", "RUA DAS FLORES", "58700-000",
              "jose@exemplo.com.br", "(83) 3421-0000", "PROTOCOLOS EM NOME DO SOLICITANTE: 2", "Protocolo 00012/2013",
              "PEDIDO DE ALVARA", "ATIVO", "001 - RG (2 páginas)", "002 - COMPROVANTE DE ENDERECO",
              "21/05/2013 09:00, GABINETE - JOAO, ENTREGUE. Obs.: URGENTE", "02/06/2013 14:30, OBRAS - PEDRO, CANCELADO.",
              "Protocolo 00003/2014", "CANCELADO", "Nenhuma: o protocolo está na recepção.",
              "Emitido em 11/12/2026 às 15:04 por ADM1 - ADMINISTRADOR, na estação BALCAO-01"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Compares positions in the joined text, proving oldest-first order for protocols and for
        // movements.
        QVERIFY(text.indexOf(QStringLiteral("00012/2013")) < text.indexOf(QStringLiteral("00003/2014")));
        QVERIFY(text.indexOf(QStringLiteral("21/05/2013")) < text.indexOf(QStringLiteral("02/06/2013")));
        // "SILVA E FILHOS" shares the word SILVA with requester 1, so its absence shows the pages
        // carry only the requested record.
        for (const char *other : {"MARIA", "00004", "SILVA E FILHOS"})
            QVERIFY2(!text.contains(QString::fromUtf8(other)), other);
        // The requester code is padded to five digits and followed by the pinned date.
        QCOMPARE(layout.suggestedFileName(), QStringLiteral("Dados do Solicitante 00001 2026-12-11"));
    }

    // A requester with a long history runs over pages; each page has the
    // heading and the footer, and no row is cut off the bottom.
    void aLongHistoryRunsOverPages() {
        Register r;
        // A copy edited in memory only; the layout prints what it is given and does not read the
        // database again.
        RequesterData d = *RequesterDataStore::read(r.connection(), 1);
        const RequesterData::Protocol first = d.protocols.first();
        // Forty copies numbered 100+i padded to five digits, 00100 to 00139, each with a
        // description repeated twenty times to force wrapping.
        for (int i = 0; i < 40; ++i) {
            RequesterData::Protocol p = first;
            p.number = QString::number(100 + i).rightJustified(5, u'0');
            p.description = QStringLiteral("DESCRIÇÃO LONGA ").repeated(20);
            d.protocols << p;
        }
        // And a path longer than a page.
        for (int i = 0; i < 90; ++i)
            d.protocols.last().detail.path << d.protocols.last().detail.path.first();
        RequesterDataLayout layout(d, r.session, {Clock::now(), QStringLiteral("BALCAO-01")});
        const ReportDocument doc = layout.run();
        QVERIFY(doc.pages.size() > 3);
        // 297 - 10 - 4.5 gives 282.5; every baseline except the footer's must lie at or above it.
        const double bottom = 297 - 10 - 4.5;  // above the footer
        for (const ReportPage &page : doc.pages) {
            QVERIFY(page.findText(QStringLiteral("DADOS DO SOLICITANTE")));
            QVERIFY(page.findText(r.session.RightsNotice));
            // The rights notice is the footer itself, so it is the one text exempt from the limit.
            for (const PageItem &item : page.items)
                if (const auto *text = std::get_if<TextItem>(&item); text && text->text != r.session.RightsNotice)
                    QVERIFY2(text->baseline.y() <= bottom, qPrintable(text->text));
        }
        // The last added protocol, 100+39, appears, so nothing at the end was dropped.
        QVERIFY(test::allTexts(doc).join(u'\n').contains(QStringLiteral("Protocolo 00139/2013")));
    }

    // The screen as the administrator uses it: type, Enter, choose, Enter.
    void theScreenFindsAndIssuesByKeys() {
        Register r;
        QString issuedFor;
        QStringList issuedTexts;
        // The issue callback records the suggested name and the rendered texts instead of showing
        // a preview.
        RequesterDataScreen screen(r.connection(), r.session, [&](ReportLayout &layout, QWidget *) {
            issuedFor = layout.suggestedFileName();
            issuedTexts = test::allTexts(layout.run());
        });
        QVERIFY(r.showActive(&screen));
        // Widgets are found by object name, so renaming them on the screen breaks this test.
        auto *box = test::named<QLineEdit>(&screen, QStringLiteral("edtBusca"));
        auto *list = test::named<QTableWidget>(&screen, QStringLiteral("grdSolicitantes"));
        auto *message = test::named<QLabel>(&screen, QStringLiteral("lblMensagem"));
        auto *issue = test::named<QPushButton>(&screen, QStringLiteral("btnVisualizar"));
        // Nothing is listed yet, so issuing starts disabled.
        QVERIFY(!issue->isEnabled());

        const struct {
            const char *typed;
            int rows;
            const char *message;
        } searches[] = {
            {"jo", 0, "Digite o CPF, o CNPJ ou ao menos três letras do nome do solicitante."},
            {"529.982.247-24", 0, "CPF inválido!"},
            {"PEREIRA", 0, "Nenhum solicitante encontrado."},
            {"silva", 2, "2 solicitantes encontrados."},
        };
        // Each search types, presses Enter, and checks row count, message and whether issuing
        // became enabled.
        for (const auto &s : searches) {
            box->setFocus();
            test::typeInto(box, QString::fromUtf8(s.typed));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(list->rowCount(), s.rows);
            QCOMPARE(message->text(), QString::fromUtf8(s.message));
            QCOMPARE(issue->isEnabled(), s.rows > 0);
        }
        QVERIFY(screen.isVisible());  // Enter never closes the window
        // Row 1 holds requester 2, with its CNPJ shown punctuated.
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("11.222.333/0001-81"));
        // A search that finds rows moves focus to the list, so the following keys act on it.
        QVERIFY(list->hasFocus());
        // Down from the first row selects requester 2; Enter then issues, as the file name 00002
        // confirms.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(issuedFor, QStringLiteral("Dados do Solicitante 00002 2026-12-11"));
        QVERIFY(issuedTexts.contains(QStringLiteral("Pessoa Jurídica")));
        QVERIFY(issuedTexts.contains(QStringLiteral("Nenhum protocolo em nome deste solicitante.")));

        // Gone meanwhile: said, nothing issued.
        issuedFor.clear();
        // The row is deleted after it was listed, so the click must re-read it, find nothing and
        // show the message without issuing.
        r.execute(QStringLiteral("delete from TBSOLICITANTE where IDSOLICITANTE = 2"));
        issue->click();
        QVERIFY(issuedFor.isEmpty());
        QCOMPARE(r.messageTexts(), QStringList{QStringLiteral("Solicitante não Cadastrado no Sistema!")});
    }
};

// The moc include below is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(RequesterDataTest)
#include "tst_requester_data.moc"
