/*
 * Prints everything held about one requester as a single-column list of labelled values. rowsOf
 * flattens RequesterData into rows of four columns: section title, protocol title, label and
 * value. The rows go into an in-memory TableReportDataset that the layout owns and uses as its
 * dataset. One detail band prints each row with four stacked memos that grow with their text. The
 * page header fills the standard heading and the footer. The summary gives a line naming when, by
 * whom and on which workstation the report was issued; it is composed once, in the constructor.
 */
#include "RequesterDataLayout.h"

#include "LayoutParts.h"

#include "data/DateText.h"
#include "data/schema/UnitSchema.h"
#include "data/session/SessionState.h"
#include "desk/AuditTrailQuery.h"
#include "desk/RequesterData.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/TableReportDataset.h"

namespace kalvero {

using namespace LayoutParts;

namespace {

constexpr double PageHeaderHeight = 23.0;
constexpr double FooterHeight = 4.5;
constexpr double RightEdge = 188.4;  // of the date and the page number, as on the movement report
constexpr double LabelWidth = 34.0;
// Four of these make the detail band's height; the memos then grow it to fit their text.
constexpr double Hairline = 0.01;    // memos of the detail take the height of their lines only

// Blank or whitespace-only text prints as "-".
QString dashWhenEmpty(const QString &text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }

QString pagesText(const QVariant &pages) {
    // A null or invalid count prints nothing. 1 gives " (1 página)", and 3 gives " (3 páginas)",
    // with 0 taking the plural.
    if (pages.isNull() || !pages.isValid())
        return QString();
    const int n = pages.toInt();
    return n == 1 ? QStringLiteral(" (1 página)") : QStringLiteral(" (%1 páginas)").arg(n);
}

// Builds "date HH:mm, sector - person, situation." and adds " Obs.: " with the trimmed remarks
// only when they are not blank. With no sector and no person, the place shows as "-".
QString movementLine(const ProtocolDetail::Step &step) {
    QString where = step.sector;
    if (!step.person.isEmpty())
        where += QStringLiteral(" - ") + step.person;
    QString line = DateText::fromDate(step.date) + QLatin1Char(' ') + step.time.toString(QStringLiteral("HH:mm")) +
                   QStringLiteral(", ") + dashWhenEmpty(where) + QStringLiteral(", ") +
                   MovementSituation::text(step.situation) + QLatin1Char('.');
    if (!step.remarks.trimmed().isEmpty())
        line += QStringLiteral(" Obs.: ") + step.remarks.trimmed();
    return line;
}

}  // namespace

QList<QVariantList> RequesterDataLayout::rowsOf(const RequesterData &d) {
    QList<QVariantList> rows;
    // Titles wait for the first line under them and print with it, so that
    // a page never ends on a title alone.
    QString section;
    QString protocol;
    // Each call adds one row and clears both titles, so a title is carried only by the first row
    // added after it is set. A row with an empty label keeps its value as given; a labelled value
    // that is blank turns into "-".
    auto field = [&](const QString &label, const QString &value) {
        rows << QVariantList{section, protocol, label, label.isEmpty() ? value : dashWhenEmpty(value)};
        section.clear();
        protocol.clear();
    };
    section = QStringLiteral("SOLICITANTE");
    // The code is padded with zeros to five digits: 42 gives "00042".
    field(QStringLiteral("Código:"), QString::number(d.code).rightJustified(5, QLatin1Char('0')));
    field(QStringLiteral("Tipo:"), d.company() ? QStringLiteral("Pessoa Jurídica") : QStringLiteral("Pessoa Física"));
    field(d.company() ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"), requesterDocumentText(d.cpf, d.cnpj));
    field(QStringLiteral("Nome:"), d.name);
    field(QStringLiteral("Endereço:"), d.street);
    field(QStringLiteral("Número:"), d.houseNumber);
    field(QStringLiteral("Complemento:"), d.complement);
    field(QStringLiteral("Bairro:"), d.district);
    field(QStringLiteral("CEP:"), d.postalCode);
    field(QStringLiteral("Município:"), d.city);
    field(QStringLiteral("UF:"), d.state);
    field(QStringLiteral("E-mail:"), d.email);
    field(QStringLiteral("Telefone:"), d.telephone);

    // The count in the title is the number of protocols, and an empty list still adds one row, so
    // the title is printed.
    section = QStringLiteral("PROTOCOLOS EM NOME DO SOLICITANTE: %1").arg(d.protocols.size());
    if (d.protocols.isEmpty())
        field(QString(), QStringLiteral("Nenhum protocolo em nome deste solicitante."));
    for (const RequesterData::Protocol &p : d.protocols) {
        // Set before the protocol's first field, so that the "Entrada:" row carries it.
        protocol = QStringLiteral("Protocolo %1/%2").arg(p.number, p.year);
        field(QStringLiteral("Entrada:"), DateText::fromDate(p.entry));
        field(QStringLiteral("Status:"), ProtocolStatus::text(p.status));
        field(QStringLiteral("Assunto:"), p.subject);
        field(QStringLiteral("Descrição:"), p.description);
        // One row per document and per movement, the label on the first:
        // a long path runs over pages line by line.
        auto list = [&](const QString &label, const QStringList &lines, const QString &none) {
            if (lines.isEmpty())
                field(label, none);
            for (int i = 0; i < lines.size(); ++i)
                field(i == 0 ? label : QString(), lines[i]);
        };
        QStringList documents;
        for (const ProtocolDetail::Document &doc : p.detail.documents)
            documents << QString::number(doc.code).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ") +
                             doc.name + pagesText(doc.pages);
        list(QStringLiteral("Documentos:"), documents, QStringLiteral("Nenhum"));
        // The path as it happened: the oldest movement first.
        QStringList movements;
        // Reverse iteration: the path's last element prints first.
        for (auto step = p.detail.path.crbegin(); step != p.detail.path.crend(); ++step)
            movements << movementLine(*step);
        list(QStringLiteral("Movimentações:"), movements, QStringLiteral("Nenhuma: o protocolo está na recepção."));
    }

    // Who wrote what about them, and when: one row per entry.
    section = QStringLiteral("REGISTROS DA TRILHA DE AUDITORIA: %1").arg(d.trail.size());
    if (d.trail.isEmpty())
        field(QString(), QStringLiteral("Nenhum registro da trilha nomeia este solicitante."));
    for (const TrailRow &t : d.trail) {
        QString what = t.entry.action + QLatin1Char(' ') + t.entry.table;
        if (!t.entry.key.isEmpty())
            what += QStringLiteral(" (") + t.entry.key + QLatin1Char(')');
        what += QStringLiteral(", por ") + dashWhenEmpty(t.operatorName) + QStringLiteral(" na estação ") +
                dashWhenEmpty(t.workstation) + QStringLiteral(": ") + AuditTrailQuery::valuesInOneLine(t);
        // The entry's date and time take the label column.
        field(t.when.toString(QStringLiteral("dd/MM/yyyy HH:mm")), what);
    }
    return rows;
}

// m_rows is built in the initializer list from rowsOf, before the body hands it to setDataSet; its
// declaration after m_session keeps that order.
RequesterDataLayout::RequesterDataLayout(const RequesterData &data, const SessionState &session, const Issue &issue)
    : m_session(session),
      m_rows(std::make_unique<TableReportDataset>(QStringLiteral("dados"),
                                                  QStringList{QStringLiteral("SECAO"), QStringLiteral("PROTOCOLO"),
                                                              QStringLiteral("ROTULO"), QStringLiteral("VALOR")},
                                                  rowsOf(data))) {
    setPaper(ReportPaper::a4());
    setDataSet(m_rows.get());
    setTitle(QStringLiteral("Dados do Solicitante"));
    setFileNaming(QStringLiteral("Dados do Solicitante ") + QString::number(data.code).rightJustified(5, QLatin1Char('0')),
                  FileNaming::ByDate);
    const double width = paper().printableRect().width();

    ReportBand *header = addBand(BandKind::PageHeader, PageHeaderHeight);
    m_heading = std::make_unique<StandardHeading>(*header, RightEdge);
    horizontalLine(*header, 0, 21.5, width);
    // m_footer is created at the end of this constructor; the handler only runs while printing, by
    // which time it exists.
    header->onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, QStringLiteral("DADOS DO SOLICITANTE"));
        m_footer->setCaption(m_session.RightsNotice);
    };

    buildDetail(*addBand(BandKind::Detail, 4 * Hairline));

    ReportBand *summary = addBand(BandKind::Summary, 6.0);
    summary->setFrameLines(true, false);
    m_issued = summary->add<ReportMemo>(1.3, 2.0, width - 2.6, 4.0);
    m_issued->setFont(ReportFonts::arial(7));
    // The operator's code, plus " - name" when a name is present; if both are empty, dashWhenEmpty
    // prints "-".
    QString operatorText = session.OperatorCode;
    if (!session.OperatorName.isEmpty())
        operatorText += QStringLiteral(" - ") + session.OperatorName;
    // The issue time and workstation come from issue, not from the clock at print time.
    m_issued->setLines({QStringLiteral("Emitido em %1 às %2 por %3, na estação %4, com tudo o que o cadastro desta "
                                       "unidade guarda sobre o solicitante (Lei nº 13.709/2018, art. 18).")
                            .arg(DateText::fromDate(issue.at.date()), issue.at.time().toString(QStringLiteral("HH:mm")),
                                 dashWhenEmpty(operatorText), dashWhenEmpty(issue.workstation))});

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

RequesterDataLayout::~RequesterDataLayout() = default;

void RequesterDataLayout::buildDetail(ReportBand &band) {
    const double width = paper().printableRect().width();
    // Stacked hairline memos: each takes the height of its lines and pushes
    // the ones under it down, so a row is as tall as what it prints.
    auto memo = [&](double left, double top, double w, double points, bool bold) {
        auto *m = band.add<ReportMemo>(left, top, w, Hairline);
        m->setFont(ReportFonts::arial(points, bold));
        return m;
    };
    m_section = memo(0.0, 0.0, width, 10, true);
    // The memos are placed 2 and 3 hairlines down, so a title that grows pushes the memos under it
    // down. The label and value memos share one top and sit side by side.
    m_protocol = memo(1.3, 2 * Hairline, width - 1.3, 9, true);
    m_label = memo(2.6, 3 * Hairline, LabelWidth - 2.6, 8, true);
    m_value = memo(LabelWidth + 1.0, 3 * Hairline, width - LabelWidth - 1.0, 8, false);

    band.onBeforePrint = [this](ReportRun &) {
        // A non-empty title gets an empty first line, which leaves a blank line above it. An empty
        // title gets no lines, so its memo keeps only its hairline height.
        auto titled = [](const QString &title) { return title.isEmpty() ? QStringList{} : QStringList{QString(), title}; };
        m_section->setLines(titled(fieldString(dataSet(), QStringLiteral("SECAO"))));
        m_protocol->setLines(titled(fieldString(dataSet(), QStringLiteral("PROTOCOLO"))));
        m_label->setLines({fieldString(dataSet(), QStringLiteral("ROTULO"))});
        m_value->setLines({fieldString(dataSet(), QStringLiteral("VALOR"))});
    };
}

}  // namespace kalvero
