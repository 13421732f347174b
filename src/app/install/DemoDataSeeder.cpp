/*
 * Fills a unit database with demonstration data. It writes the entity, the deadline and dispatch
 * tables, requesters, subjects with required documents and deadlines, holidays, and sectors with
 * their responsible persons. Then, for each year, it writes protocols with due dates, attached
 * documents and movements. The generator has a fixed seed and every draw happens in a fixed order,
 * so the same Sizes on the same day give the same rows. All inserts go through one BulkWriter,
 * whose per-statement counts feed the summary that fill() returns.
 */
#include "DemoDataSeeder.h"

#include "data/Clock.h"
#include "data/firebird/Connection.h"
#include "data/modules/SchemaUpgrade.h"
#include "data/schema/UnitSchema.h"
#include "desk/UCpfCnpj.h"
#include "desk/WorkingCalendar.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <memory>

namespace kalvero {

namespace {

// The number of rows written before each commit.
constexpr int RowsPerTransaction = 10000;

// Writes many rows in few transactions: all statements of one writer share
// its transaction (rows that refer to each other go in together), committed
// every so many rows.
class BulkWriter {
public:
    // Counts inserts per SQL text, so the summary must ask with the very same string that was used
    // to insert.
    explicit BulkWriter(Connection &c) : m_connection(c) {}
    // Commits whatever rows are still pending when the writer goes out of scope.
    ~BulkWriter() { commit(); }
    void add(const QString &sql, const QVariantList &values) {
        // The transaction is opened lazily on the first row after each commit.
        if (!m_transaction)
            m_transaction = std::make_unique<fb::Transaction>(m_connection.attachment(), fb::Transaction::Mode::ReadWrite);
        m_connection.prepare(sql)->execute(*m_transaction, values);
        ++m_counts[sql];
        // For example, 25,000 rows commit after the 10,000th and the 20,000th, and the last 5,000
        // at the final commit().
        if (++m_pending == RowsPerTransaction)
            commit();
    }
    void commit() {
        if (m_transaction)
            m_transaction->commit();
        m_transaction.reset();
        m_pending = 0;
    }
    // Returns 0 for a statement that was never added.
    int count(const QString &sql) const { return m_counts.value(sql); }

private:
    Connection &m_connection;
    std::unique_ptr<fb::Transaction> m_transaction;
    QHash<QString, int> m_counts;
    int m_pending = 0;
};

// The pools that pick() draws from. Changing a pool's size changes which entries are picked.
const QStringList FirstNames = {"MARIA", "JOSÉ", "ANTÔNIO", "FRANCISCA", "JOÃO", "ANA", "FRANCISCO", "ANTÔNIA",
                                "CARLOS", "RAIMUNDA", "PAULO", "LUCIANA", "PEDRO", "JOSEFA", "LUÍS", "FERNANDA",
                                "MARCOS", "TEREZINHA", "RAIMUNDO", "SEBASTIANA", "DOMINGOS", "CLÁUDIA"};
const QStringList Surnames = {"DA SILVA", "DOS SANTOS", "DE SOUSA", "PEREIRA", "DE OLIVEIRA", "RODRIGUES",
                              "DE CARVALHO", "ALVES", "LIMA", "GOMES", "RIBEIRO", "MARTINS", "ARAÚJO",
                              "BARBOSA", "DE MOURA", "D'ÁVILA", "CASTELO BRANCO", "NUNES"};
const QStringList Companies = {"COMERCIAL", "CONSTRUTORA", "MERCADINHO", "FARMÁCIA", "PADARIA", "TRANSPORTES",
                               "AUTO PEÇAS", "MATERIAIS DE CONSTRUÇÃO"};
const QStringList Streets = {"RUA COELHO DE RESENDE", "AVENIDA FREI SERAFIM", "RUA DESEMBARGADOR FREITAS",
                             "RUA DAVID CALDAS", "AVENIDA GETÚLIO VARGAS", "RUA SÃO PEDRO", "TRAVESSA DO COMÉRCIO",
                             "RUA SIMPLÍCIO MENDES", "PRAÇA DA BANDEIRA"};
const QStringList Districts = {"CENTRO", "SÃO CRISTÓVÃO", "PIÇARRA", "VERMELHA", "ITARARÉ", "MOCAMBINHO"};

// A subject's position plus one is its IDASSUNTO, and each of its documents is numbered from 1.
struct Subject {
    const char *name;
    QStringList documents;
};
const QVector<Subject> Subjects = {
    {"ALVARÁ DE CONSTRUÇÃO", {"CÓPIA DO RG", "CÓPIA DO CPF", "ESCRITURA DO IMÓVEL", "PLANTA BAIXA"}},
    {"CERTIDÃO NEGATIVA DE DÉBITOS", {"CÓPIA DO RG", "CÓPIA DO CPF"}},
    {"ISENÇÃO DE IPTU", {"CÓPIA DO RG", "COMPROVANTE DE RENDA", "CARNÊ DO IPTU"}},
    {"LICENÇA DE FUNCIONAMENTO", {"CONTRATO SOCIAL", "CARTÃO CNPJ", "ALVARÁ DO CORPO DE BOMBEIROS"}},
    {"REQUERIMENTO DE FÉRIAS", {"REQUERIMENTO ASSINADO", "CONTRACHEQUE"}},
    {"PEDIDO DE APOSENTADORIA", {"CÓPIA DO RG", "CÓPIA DO CPF", "CERTIDÃO DE TEMPO DE SERVIÇO", "CONTRACHEQUE"}},
    {"RESTITUIÇÃO DE TRIBUTOS", {"COMPROVANTE DE PAGAMENTO", "CÓPIA DO CPF", "DADOS BANCÁRIOS"}},
    {"DESMEMBRAMENTO DE LOTE", {"ESCRITURA DO IMÓVEL", "CROQUI DO LOTE", "PROCURAÇÃO"}},
};

// A sector's position plus one is its IDSETOR. Its people are numbered 1, 2, 3 and so on across
// all sectors, in order.
struct Sector {
    const char *name;
    QStringList people;
};
const QVector<Sector> Sectors = {
    {"PROTOCOLO GERAL", {"MARIA DAS GRAÇAS LIMA", "JOSÉ RIBAMAR NUNES"}},
    {"SECRETARIA DE FINANÇAS", {"ANTÔNIO CARLOS ALVES", "LUCIANA DE MOURA", "PAULO ROBERTO GOMES"}},
    {"SECRETARIA DE OBRAS", {"FRANCISCO DAS CHAGAS", "RAIMUNDA PEREIRA"}},
    {"SECRETARIA DE ADMINISTRAÇÃO", {"CLÁUDIA ARAÚJO", "MARCOS VINÍCIUS SOUSA"}},
    {"GABINETE DO PREFEITO", {"TEREZINHA MARTINS", "DOMINGOS BARBOSA"}},
    {"ASSESSORIA JURÍDICA", {"FERNANDA CASTELO BRANCO", "PEDRO HENRIQUE RODRIGUES"}},
};

// Reasons used in cancellation descriptions.
const QStringList Reasons = {"DESISTÊNCIA DO REQUERENTE", "DOCUMENTAÇÃO INCOMPLETA", "PEDIDO EM DUPLICIDADE"};

// The demo subjects' expected times: most in working days, some in calendar
// days, one without a deadline.
struct SubjectTime {
    int days;
    bool workingDays;
};
// Cycles through six entries for eight subjects: subject 6 gets {15, true} and subject 7 gets {30,
// false}. Subject 3, with 0 days, gets no deadline row.
SubjectTime timeOf(int subject) {
    static const SubjectTime times[] = {{15, true}, {30, false}, {10, true}, {0, true}, {5, true}, {20, true}};
    return times[subject % (sizeof times / sizeof times[0])];
}

}  // namespace

// Uses the default Sizes.
DemoDataSeeder::DemoDataSeeder(QString databaseName, QString operatorCode)
    : DemoDataSeeder(std::move(databaseName), std::move(operatorCode), Sizes{}) {}

DemoDataSeeder::DemoDataSeeder(QString databaseName, QString operatorCode, Sizes sizes)
    : m_databaseName(std::move(databaseName)), m_operatorCode(std::move(operatorCode)), m_sizes(std::move(sizes)) {
    // Empty years are replaced with 170 protocols for last year and 150 for this year, both
    // counted from Clock::today().
    if (m_sizes.protocolsPerYear.isEmpty()) {
        const int year = Clock::today().year();
        m_sizes.protocolsPerYear.insert(year - 1, 170);
        m_sizes.protocolsPerYear.insert(year, 150);
    }
}

QString DemoDataSeeder::fill() {
    // Fixed seed: the sequence of draws repeats on every run.
    QRandomGenerator random(2014);
    // Draws one uniform index into the list.
    auto pick = [&](const QStringList &list) { return list.at(int(random.bounded(qsizetype(list.size())))); };
    // Builds n decimal digits, one draw per digit.
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + random.bounded(10));
        return s;
    };

    Connection db;
    db.setDatabaseName(m_databaseName);
    const QDate today = Clock::today();

    // The administration itself.
    db.execute(QStringLiteral("insert into TBENTIDADE (CNPJ, PREFEITO, TESOUREIRO, ENDERECO, NUMERO, BAIRRO, CIDADE, "
                              "CEP, FONE, RESPONSAVEL_RELATORIO_1, RESPONSAVEL_RELATORIO_2, COMPLEMENTO, ESTADO, "
                              "CONFIG_SEQ_IMP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {CnpjWithCheckDigits(QStringLiteral("065535640001")), QStringLiteral("JOÃO BATISTA DE CARVALHO"),
                QStringLiteral("MARIA JOSÉ DE SOUSA"), QStringLiteral("PRAÇA DA MATRIZ"), QStringLiteral("100"),
                QStringLiteral("CENTRO"), QStringLiteral("EXEMPLO"), QStringLiteral("64000-000"),
                QStringLiteral("(86) 3200-1000"), QStringLiteral("Funcionário(a) Emitente"),
                QStringLiteral("Tesoureiro(a) ou Ordenador da Despesa"), QStringLiteral("PRÉDIO"),
                QStringLiteral("PIAUÍ"), LabelSequenceSetting::SeparateByDocument});

    // The deadlines' and the dispatches' tables, as a workstation makes them
    // when it first opens the unit; the office began to record receipts a
    // month ago, so that the last month's deliveries wait for theirs.
    EnsureDeadlineTables(db);
    EnsureDispatchTables(db, Clock::today().addDays(-30));

    // The writer shares db, and every later insert goes through it.
    BulkWriter writer(db);
    const QString insertRequester = QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, CPF, CNPJ, NOME, ENDERECO, "
                                                 "NUMERO, CEP, TEL_CONTATO, EMAIL, MUNICIPIO, UF, COMPLEMENTO, BAIRRO) "
                                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first two companies were registered lately: their CNPJs take the
    // alphanumeric form, letters in place of the digits drawn for the root's
    // third to fifth characters (the draws, and so the rest of the data, stay
    // as they were).
    auto companyCnpj = [](QString root, int company) {
        // Only companies 1 and 2 are changed. Each digit d at positions 2 to 4 becomes the letter
        // 'A' + d + 2 × company; for company 1, a 7 becomes 'J'. The eight digits have already
        // been drawn, so the draws are the same either way.
        if (company <= 2)
            for (int i = 2; i < 5; ++i)
                root[i] = QChar(u'A' + root.at(i).digitValue() + 2 * company);
        return CnpjWithCheckDigits(root + QStringLiteral("0001"));
    };
    {
        int companies = 0;
        for (int id = 1; id <= m_sizes.requesters; ++id) {
            // A companyEvery of 0 turns companies off. With 10, ids 10 and 20 become companies 1
            // and 2 with letter CNPJs, and id 30 gets a digit-only one.
            const bool company = m_sizes.companyEvery > 0 && id % m_sizes.companyEvery == 0;
            if (company)
                ++companies;
            const QString name = company ? pick(Companies) + QLatin1Char(' ') + pick(Surnames) + QStringLiteral(" LTDA")
                                         : pick(FirstNames) + QLatin1Char(' ') + pick(Surnames);
            QString nine = digits(9);
            // Ensures the nine digits are never all equal; for example, "555555555" becomes
            // "555555556".
            if (nine.count(nine.at(0)) == 9)
                nine[8] = QChar(u'0' + (nine.at(8).digitValue() + 1) % 10);
            const QString phone = QStringLiteral("(86) 9%1-%2").arg(digits(4), digits(4));
            // A braced list is evaluated from left to right, so the draws come in a fixed order.
            // The eight CNPJ digits are drawn only for companies, and an email is given to every
            // third id.
            writer.add(insertRequester, {id, company ? QVariant() : QVariant(CpfWithCheckDigits(nine)),
                            company ? QVariant(companyCnpj(digits(8), companies)) : QVariant(),
                            name, pick(Streets), QString::number(10 + random.bounded(1990)),
                            QStringLiteral("64%1-%2").arg(digits(3), digits(3)), phone,
                            id % 3 == 0 ? QVariant(QStringLiteral("contato%1@exemplo.com.br").arg(id)) : QVariant(),
                            QStringLiteral("EXEMPLO"), QStringLiteral("PI"), QVariant(), pick(Districts)});
        }
    }

    int requiredDocuments = 0;
    {
        const QString insertSubject = QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (?, ?)");
        const QString insertDocument = QStringLiteral(
            "insert into TBASSUNTO_DOCUMENTOS (IDASSUNTO_DOCUMENTO, NOMEDOCUMENTO, IDASSUNTO) values (?, ?, ?)");
        for (int s = 0; s < Subjects.size(); ++s) {
            writer.add(insertSubject, {s + 1, QString::fromUtf8(Subjects.at(s).name)});
            for (int d = 0; d < Subjects.at(s).documents.size(); ++d)
                writer.add(insertDocument, {d + 1, Subjects.at(s).documents.at(d), s + 1});
            const SubjectTime time = timeOf(s);
            if (time.days > 0)
                writer.add(QStringLiteral("insert into TBASSUNTO_PRAZO (IDASSUNTO, DIAS, DIAS_UTEIS) values (?, ?, ?)"),
                           {s + 1, time.days, time.workingDays ? QStringLiteral("1") : QStringLiteral("0")});
        }
        // Counts every required document of every subject; with the lists above that makes 24.
        requiredDocuments = writer.count(insertDocument);
    }
    // The municipality's anniversary and the day before Christmas.
    const QList<MunicipalHoliday> holidays{{QDate(1990, 8, 16), QStringLiteral("ANIVERSÁRIO DO MUNICÍPIO"), true},
                                           {QDate(today.year(), 12, 24), QStringLiteral("PONTO FACULTATIVO"), false}};
    for (int h = 0; h < holidays.size(); ++h)
        writer.add(QStringLiteral("insert into TBFERIADO (IDFERIADO, DATA, DESCRICAO, ANUAL) values (?, ?, ?, ?)"),
                   {h + 1, holidays.at(h).date, holidays.at(h).description,
                    holidays.at(h).yearly ? QStringLiteral("S") : QStringLiteral("N")});
    const WorkingCalendar calendar(holidays);

    QVector<QPair<int, int>> responsibles;  // (code, sector)
    {
        const QString insertSector = QStringLiteral("insert into TBSETOR (IDSETOR, NOME) values (?, ?)");
        const QString insertPerson =
            QStringLiteral("insert into TBRESPONSAVEISPORSETOR (IDRESPONSAVEL, NOME, SETOR) values (?, ?, ?)");
        for (int s = 0; s < Sectors.size(); ++s) {
            writer.add(insertSector, {s + 1, QString::fromUtf8(Sectors.at(s).name)});
            for (const QString &person : Sectors.at(s).people) {
                // The code is the size plus one before the push, which equals the size after it
                // that the insert uses. The lists above give 13 persons.
                responsibles << qMakePair(int(responsibles.size()) + 1, s + 1);
                writer.add(insertPerson, {int(responsibles.size()), person, s + 1});
            }
        }
    }

    int protocolCount = 0, cancelled = 0, archived = 0;
    const QString insertProtocol = QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, "
                                            "DATADEENTRADA, STATUS, DESCRICAO) values (?, ?, ?, ?, ?, ?, ?)");
    const QString insertProtocolDocument = QStringLiteral("insert into TBDOCUMENTOS (IDDOCUMENTO, IDPROTOCOLO, ANO, NOMEDOCUMENTO, "
                                            "PAGINA) values (?, ?, ?, ?, ?)");
    const QString insertMovement = QStringLiteral("insert into TBMOVIMENTACAO (IDMOVIMENTACAO, IDPROTOCOLO, ANO, SETOR, "
                                            "RESPONSAVEL, DATA, HORA, SITUACAO, OBSERVACAO, SOPERADOR, SDATAMOV) "
                                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QStringList perYear;
    for (auto it = m_sizes.protocolsPerYear.cbegin(); it != m_sizes.protocolsPerYear.cend(); ++it) {
        const int year = it.key();
        const int count = it.value();
        // Dates run from 2 January to today in the current year, and to 30 December in other
        // years, inclusive. For example, 2 January to 11 January gives a span of 10 and day
        // offsets 0 to 9. Before 2 January the span is 1, so every date is 2 January.
        const QDate first(year, 1, 2);
        const QDate last = year == today.year() ? today : QDate(year, 12, 30);
        const qint64 span = std::max<qint64>(1, first.daysTo(last) + 1);
        QVector<QDate> dates;
        dates.reserve(count);
        for (int i = 0; i < count; ++i)
            dates << first.addDays(qint64(random.bounded(quint64(span))));
        // Sorted so that protocol numbers rise with entry dates.
        std::sort(dates.begin(), dates.end());
        for (int i = 0; i < count; ++i) {
            // Numbers restart at "00001" each year, so a protocol is known by its number together
            // with its year.
            const QString number = QString::number(i + 1).rightJustified(5, QLatin1Char('0'));
            const QString ano = QString::number(year);
            const int subject = int(random.bounded(Subjects.size()));
            const QString subjectName = QString::fromUtf8(Subjects.at(subject).name);
            QString status = ProtocolStatus::Active;
            QString description = QStringLiteral("REQUER %1 CONFORME DOCUMENTOS ANEXOS.").arg(subjectName);
            // A protocol is old when its entry date is more than 240 days before today.
            const bool old = dates.at(i).daysTo(today) > 240;
            const quint32 roll = random.bounded(100u);
            // With cancelAndArchive on, a roll of 0 to 5 cancels the protocol, dated three days
            // after entry. A roll of 6 to 24 archives it, but only if it is old.
            if (m_sizes.cancelAndArchive && roll < 6) {
                status = ProtocolStatus::Cancelled;
                description += QStringLiteral(" / ***** P R O T O C O L O  C A N C E L A D O ***** / MOTIVO: ") +
                               pick(Reasons) + QStringLiteral(" / DATA DO CANCELAMENTO: ") +
                               dates.at(i).addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
                ++cancelled;
            } else if (m_sizes.cancelAndArchive && old && roll < 25) {
                status = ProtocolStatus::Archived;
                ++archived;
            }
            writer.add(insertProtocol, {number, ano, 1 + int(random.bounded(m_sizes.requesters)), subject + 1, dates.at(i), status,
                           description});
            // Its due date, and for an archived one the day it was archived
            // (drawn from its number, so that the other draws stay as they were).
            const SubjectTime time = timeOf(subject);
            const QDate due = calendar.dueDate(dates.at(i), time.days, time.workingDays);
            // The archive date comes from the index, not from a draw: entry + 5 + (i × 7) mod 60,
            // never after today. For example, i = 10 gives entry + 15.
            const QDate archivedOn = status == ProtocolStatus::Archived
                                         ? std::min(today, dates.at(i).addDays(5 + (i * 7) % 60))
                                         : QDate();
            // A deadline row is written only when at least one of the two dates is valid.
            if (due.isValid() || archivedOn.isValid())
                writer.add(QStringLiteral("insert into TBPROTOCOLO_PRAZO (IDPROTOCOLO, ANO, PREVISAO, ARQUIVAMENTO) "
                                          "values (?, ?, ?, ?)"),
                           {number, ano, due.isValid() ? QVariant(due) : QVariant(),
                            archivedOn.isValid() ? QVariant(archivedOn) : QVariant()});
            const QStringList &docs = Subjects.at(subject).documents;
            // Every required document of the subject is attached, each on a page from 1 to 5.
            for (int d = 0; d < docs.size(); ++d)
                writer.add(insertProtocolDocument, {d + 1, number, ano, docs.at(d), 1 + int(random.bounded(5))});
            // Draws 0 to maxMovementsPerProtocol movements inclusive, and none when the maximum is
            // 0 or less.
            const int moves = m_sizes.maxMovementsPerProtocol > 0
                                  ? int(random.bounded(m_sizes.maxMovementsPerProtocol + 1))
                                  : 0;
            QDate when = dates.at(i);
            for (int m = 0; m < moves; ++m) {
                // Each movement is 0 to 5 days after the one before, and never after today.
                when = std::min(today, when.addDays(qint64(random.bounded(6))));
                const auto &[responsible, sector] = responsibles.at(int(random.bounded(responsibles.size())));
                // The hour is from 8 to 16 and the minute from 0 to 59.
                const QTime hour(8 + int(random.bounded(9)), int(random.bounded(60)));
                // The && skips this draw when cancelAndArchive is off, so turning it off changes
                // every draw that follows.
                const bool undone = m_sizes.cancelAndArchive && random.bounded(100u) < 4;
                const QString remarks = undone ? QStringLiteral("ENCAMINHADO PARA ANÁLISE / ***** M O V I M E N T A Ç Ã O  "
                                                                "C A N C E L A D A ***** / MOTIVO: SETOR ERRADO / DATA DO "
                                                                "CANCELAMENTO: ") +
                                                     when.toString(QStringLiteral("dd/MM/yyyy"))
                                               : QStringLiteral("ENCAMINHADO PARA ANÁLISE");
                // Movement ids restart at 1 for each protocol.
                writer.add(insertMovement, {m + 1, number, ano, sector, responsible, when, hour,
                               undone ? MovementSituation::Cancelled : MovementSituation::Delivered, remarks,
                               m_operatorCode, when});
            }
        }
        protocolCount += count;
        perYear << QStringLiteral("%1 in %2").arg(count).arg(year);
    }
    // The last rows are committed here, before the summary is built; the writer's destructor then
    // finds nothing pending.
    writer.commit();

    // The protocol documents and movements in the summary are the counts the writer kept, not
    // figures computed again.
    return QStringLiteral("the entity, %1 requesters, %2 subjects with %3 required documents, %4 sectors with %5 "
                          "responsible persons, %6 protocols (%7; %8 cancelled, %9 archived) with %10 documents and "
                          "%11 movements")
        .arg(m_sizes.requesters)
        .arg(Subjects.size())
        .arg(requiredDocuments)
        .arg(Sectors.size())
        .arg(responsibles.size())
        .arg(protocolCount)
        .arg(perYear.join(QStringLiteral(", ")))
        .arg(cancelled)
        .arg(archived)
        .arg(writer.count(insertProtocolDocument))
        .arg(writer.count(insertMovement));
}

}  // namespace kalvero
