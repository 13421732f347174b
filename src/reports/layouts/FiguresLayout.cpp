/*
 * Builds the "Estatísticas" report from a ProtocolFigures by flattening it into the rows of a
 * TableReportDataset through the Rows helper. Each row carries a section title, a note, a chart
 * number, a table number, first/total flags and up to eight cells. Charts are kept in m_charts,
 * and rows name them by index. For each record, the detail band's onBeforePrint feeds the fields
 * to four stacked controls (section memo, note memo, chart, TableRow), which each take the height
 * of what they print. TableRow repeats a table's column titles on the first record of every page,
 * and it remembers that record per page.
 */
#include "FiguresLayout.h"

#include "LayoutParts.h"

#include "data/DateText.h"
#include "data/session/SessionState.h"
#include "reports/ReportContext.h"
#include "reports/ReportDataset.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportMemo.h"
#include "reports/ReportRun.h"
#include "reports/TableReportDataset.h"
#include "reports/TextMetrics.h"

#include <map>

namespace kalvero {

using namespace LayoutParts;

namespace {

// Fits the header's contents: the heading, the rule at 21.5 mm and the period memo from 22.3 mm,
// 4.0 mm high, which ends at 26.3 mm.
constexpr double PageHeaderHeight = 27.0;
constexpr double FooterHeight = 4.5;
constexpr double RightEdge = 188.4;
constexpr double Hairline = 0.01;  // detail controls take the height of what they print
constexpr double ChartHeight = 48.0;

// Positions are in mm from the table frame's left edge; in all three tables the last column ends
// at 190 mm (166 + 24, 165.5 + 24.5).
struct Column {
    const char *title;  // "\n" breaks it
    double left;
    double width;
    bool number;  // right-aligned
};

// The three tables across the 190 mm of the page: months, subjects, sectors.
const QVector<Column> Tables[] = {
    {{"Mês de\nentrada", 0, 22, false},
     {"Entrados", 22, 24, true},
     {"Arquivados", 46, 24, true},
     {"Cancelados", 70, 24, true},
     {"Em aberto", 94, 24, true},
     {"Com data de\narquivamento", 118, 24, true},
     {"Mediana\n(dias)", 142, 24, true},
     {"90º percentil\n(dias)", 166, 24, true}},
    {{"Assunto", 0, 92, false},
     {"Arquivados", 92, 24.5, true},
     {"Com data de\narquivamento", 116.5, 24.5, true},
     {"Mediana\n(dias)", 141, 24.5, true},
     {"90º percentil\n(dias)", 165.5, 24.5, true}},
    {{"Setor", 0, 92, false},
     {"Entregas", 92, 24.5, true},
     {"Com dias\nconhecidos", 116.5, 24.5, true},
     {"Mediana\n(dias)", 141, 24.5, true},
     {"90º percentil\n(dias)", 165.5, 24.5, true}},
};
// The values index Tables and are written, as text, into each row's TABELA field.
enum Table { Months = 0, Subjects = 1, Sectors = 2 };
// The months table is the widest at eight columns; rows of the narrower tables are padded with
// empty cells.
constexpr int Cells = 8;

// Must list the fields in the order Rows::add builds a row: the six fixed values, then C0 to C7.
const QStringList Fields{QStringLiteral("SECAO"),  QStringLiteral("NOTA"),   QStringLiteral("GRAFICO"),
                         QStringLiteral("TABELA"), QStringLiteral("PRIMEIRA"), QStringLiteral("TOTAL"),
                         QStringLiteral("C0"),     QStringLiteral("C1"),     QStringLiteral("C2"),
                         QStringLiteral("C3"),     QStringLiteral("C4"),     QStringLiteral("C5"),
                         QStringLiteral("C6"),     QStringLiteral("C7")};

// The monthly chart's series and their fills, which stay apart also on a
// printer without colours (dark, middle, light, lighter).
const QColor EnteredFill(0x2F, 0x4B, 0x7C);
const QColor ArchivedFill(0x5E, 0x9C, 0x76);
const QColor CancelledFill(0xE3, 0xA3, 0x3B);
const QColor OpenFill(0xD9, 0xD9, 0xD9);

// The rows the detail band prints, as RequesterDataLayout does: a section's
// title and note wait for the first row under them and print with it.
class Rows {
public:
    // Only stores them; the next row added carries them and clears them, so a second call before
    // any row replaces the first.
    void section(const QString &title, const QString &note) {
        m_section = title;
        m_note = note;
    }
    // A row that names a chart and no table; because TABELA is empty it resets m_lastTable, so a
    // table after it prints its titles again.
    void chart(int number) { add(QString::number(number), QString(), false, false, {}); }
    void note(const QString &text) {
        // Joins onto a pending section note, so the section's text and this message print together
        // in the one row added here.
        m_note = m_note.isEmpty() ? text : m_note + QLatin1Char('\n') + text;
        add(QString(), QString(), false, false, {});
    }
    // first is true when the previous row was not a row of the same table; e.g. after chart(0) the
    // first month row is first and the later months and the total are not.
    void tableRow(Table table, const QStringList &cells, bool total = false) {
        add(QString(), QString::number(table), m_lastTable != table, total, cells);
        m_lastTable = table;
    }
    // Moves the rows out; the Rows object is not meant to be used afterwards.
    QList<QVariantList> take() { return std::move(m_rows); }

private:
    // cells is taken by value so it can be padded here without touching the caller's list.
    void add(const QString &chart, const QString &table, bool first, bool total, QStringList cells) {
        QVariantList row{m_section, m_note, chart, table, first ? QStringLiteral("1") : QString(),
                         total ? QStringLiteral("1") : QString()};
        // Pads or truncates to eight; a subject row's five cells get three empty ones for C5 to
        // C7.
        cells.resize(Cells);
        for (const QString &c : cells)
            row << c;
        m_rows << row;
        m_section.clear();
        m_note.clear();
        if (table.isEmpty())
            m_lastTable = -1;
    }

    QList<QVariantList> m_rows;
    QString m_section;
    QString m_note;
    int m_lastTable = -1;
};

// The last three columns shared by every table: how many values have known days, their median and
// their 90th percentile.
QStringList spreadCells(const DayCounts &days) {
    return {countText(days.count()), daysText(days.median()), daysText(days.percentile(90))};
}

// Five cells plus the three from spreadCells give the months table's eight columns.
QStringList monthCells(const QString &label, const MonthFigures &m) {
    return QStringList{label,
                       countText(m.entered),
                       countText(m.archived),
                       countText(m.cancelled),
                       countText(m.open)} +
           spreadCells(m.toArchive);
}

}  // namespace

// One row of a table, with the table's column titles over it when it is the
// table's first row or the first row of a page.
class FiguresLayout::TableRow : public ReportControl {
public:
    using ReportControl::ReportControl;

    // Called for every record from the detail band's onBeforePrint; table is -1 on rows that carry
    // no table.
    void set(int table, const QStringList &cells, bool firstOfTable, bool total) {
        m_table = table;
        m_cells = cells;
        m_firstOfTable = firstOfTable;
        m_total = total;
    }
    bool growsDownwards() const override { return true; }

    // Returns the height used from the frame's top, column titles included.
    double layOut(const ReportContext &context, QPointF origin, std::vector<PageItem> &items) override {
        // The first record laid out on each page, whatever its kind: the
        // same on every layout of the page, so that its height never changes.
        const int record = context.dataSet ? context.dataSet->recordNumber() : 0;
        const auto first = m_firstOnPage.try_emplace(context.pageNumber, record).first;
        // Chart and note rows still go through the try_emplace above: if such a row starts a page,
        // a table row below it on that page does not repeat the titles.
        if (m_table < 0)
            return m_frame.height();
        const QRectF frame = m_frame.translated(origin);
        const TextMetrics &m = context.metrics;
        const QVector<Column> &columns = Tables[m_table];
        // Each table's columns end at 190 mm, so this is frame.left() + 190.
        const double right = frame.left() + columns.back().left + columns.back().width;
        double y = frame.top();
        // The titles print on a table's first row and on whichever row is the page's first record.
        if (m_firstOfTable || first->second == record) {
            const QFont captionFont = ReportFonts::arial(7, true);
            double tallest = 0;
            y += 1.0;
            for (const Column &c : columns) {
                const QStringList lines = QString::fromUtf8(c.title).split(QLatin1Char('\n'));
                // Titles sit on the rule under them.
                double top = y + (2 - lines.size()) * m.lineHeightMm(captionFont);
                for (const QString &line : lines) {
                    put(m, captionFont, line, QRectF(frame.left() + c.left, top, c.width, 0), c.number, items);
                    top += m.lineHeightMm(captionFont);
                }
                // Every title is placed as a two-line block, so the block is always two caption
                // lines tall.
                tallest = std::max(tallest, 2 * m.lineHeightMm(captionFont));
            }
            // Leaves 0.4 mm under the titles, draws a 0.2 mm rule, and leaves 0.6 mm before the
            // cells.
            y += tallest + 0.4;
            items.push_back(LineItem{QPointF(frame.left(), y), QPointF(right, y), 0.2});
            y += 0.6;
        }
        const QFont font = ReportFonts::arial(7.5, m_total);
        // A total row is bold and has a thinner rule with 0.5 mm above its cells.
        if (m_total) {
            items.push_back(LineItem{QPointF(frame.left(), y), QPointF(right, y), 0.1});
            y += 0.5;
        }
        // A row is at least one line tall, even when every cell is empty.
        double height = m.lineHeightMm(font);
        for (int i = 0; i < columns.size() && i < m_cells.size(); ++i) {
            const Column &c = columns[i];
            // A long name wraps within its column; numbers stay on one line.
            const QStringList lines = c.number ? QStringList{m_cells[i]} : m.wrap(font, m_cells[i], c.width - 1.5);
            double top = y;
            for (const QString &line : lines) {
                put(m, font, line, QRectF(frame.left() + c.left, top, c.width, 0), c.number, items);
                top += m.lineHeightMm(font);
            }
            // The row takes the height of its tallest wrapped column.
            height = std::max(height, top - y);
        }
        // Leaves 0.3 mm under the row before the next control.
        return y + height + 0.3 - frame.top();
    }

private:
    // A line at the top of the box, on its left, or on its right less a gap.
    void put(const TextMetrics &m, const QFont &font, const QString &line, const QRectF &box, bool right,
             std::vector<PageItem> &items) const {
        // Numbers end 1.0 mm short of the column's right edge; e.g. in Entrados (left 22, width
        // 24) they end at 45 mm. The baseline is the box's top plus the font's ascent.
        const double w = m.widthMm(font, line);
        const double x = right ? box.right() - 1.0 - w : box.left();
        items.push_back(TextItem{QRectF(box.left(), box.top(), box.width(), m.lineHeightMm(font)),
                                 QPointF(x, box.top() + m.ascentMm(font)), line, font, false});
    }

    int m_table = -1;
    QStringList m_cells;
    bool m_firstOfTable = false;
    bool m_total = false;
    std::map<int, int> m_firstOnPage;  // page number -> record number
};

// Indexes 0 to 3 match the fills in the constructor and the series filled per month.
QStringList FiguresLayout::monthSeries() {
    return {QStringLiteral("Entrados"), QStringLiteral("Arquivados"), QStringLiteral("Cancelados"),
            QStringLiteral("Em aberto")};
}

// Only a reference to session is kept, and the page header reads it while printing, so the session
// must outlive the layout.
FiguresLayout::FiguresLayout(const ProtocolFigures &f, const SessionState &session, const QDateTime &issuedAt)
    : m_session(session) {
    Rows rows;

    // What became of the protocols of each month, and how long the
    // archived ones took.
    {
        // Always the first chart, index 0, which the months section's chart(0) row names.
        Chart chart{ReportChart::Kind::Columns, {}, {}};
        const QStringList names = monthSeries();
        const QColor fills[] = {EnteredFill, ArchivedFill, CancelledFill, OpenFill};
        for (int s = 0; s < names.size(); ++s)
            chart.series.push_back({names[s], fills[s], {}});
        for (const MonthFigures &m : f.months) {
            chart.categories << monthText(m.month);
            chart.series[0].values << double(m.entered);
            chart.series[1].values << double(m.archived);
            chart.series[2].values << double(m.cancelled);
            chart.series[3].values << double(m.open);
        }
        m_charts << chart;
    }
    // Archived protocols whose archiving day is unknown; when there are any, the note states the
    // known count against all the archived ones.
    const qint64 unknown = f.total.archived - f.total.toArchive.count();
    QString archiveNote = QStringLiteral("A situação é a de hoje. Os dias até o arquivamento contam da data de "
                                         "entrada ao dia do arquivamento, nos arquivados com esse dia conhecido");
    archiveNote += unknown > 0 ? QStringLiteral(" (%1 de %2; os arquivados antes de o sistema guardar o dia não o têm).")
                                     .arg(countText(f.total.toArchive.count()), countText(f.total.archived))
                               : QStringLiteral(".");
    rows.section(QStringLiteral("PROTOCOLOS POR MÊS DE ENTRADA"), archiveNote);
    rows.chart(0);
    for (const MonthFigures &m : f.months)
        rows.tableRow(Months, monthCells(monthText(m.month), m));
    rows.tableRow(Months, monthCells(QStringLiteral("Total"), f.total), true);

    rows.section(QStringLiteral("TEMPO ATÉ O ARQUIVAMENTO POR ASSUNTO"),
                 QStringLiteral("Dias da entrada ao arquivamento dos protocolos do período, por assunto, os mais "
                                "arquivados primeiro."));
    // An empty subject list still gets a row, so the section's title and note print.
    if (f.subjects.isEmpty())
        rows.note(QStringLiteral("Nenhum protocolo do período foi arquivado."));
    Chart subjects{ReportChart::Kind::Bars, {}, {{QStringLiteral("Mediana (dias)"), EnteredFill, {}}}};
    for (const SubjectFigures &s : f.subjects) {
        rows.tableRow(Subjects, QStringList{s.description, countText(s.archived)} + spreadCells(s.toArchive));
        // Takes the first ChartSubjects subjects in the list's order that have a median; subjects
        // without one appear in the table but not in the chart.
        if (subjects.categories.size() < ChartSubjects && s.toArchive.median()) {
            subjects.categories << s.description;
            subjects.series[0].values << double(*s.toArchive.median());
        }
    }
    // The bar chart becomes index 1 only when it has a bar. Its row comes after the subject table
    // rows, so it prints under the table.
    if (!subjects.categories.isEmpty()) {
        m_charts << subjects;
        rows.section(QString(), subjects.categories.size() == 1
                                    ? QStringLiteral("Mediana dos dias até o arquivamento do assunto com protocolos "
                                                     "arquivados com a data conhecida:")
                                    : QStringLiteral("Mediana dos dias até o arquivamento dos %1 assuntos com mais "
                                                     "protocolos arquivados com a data conhecida:")
                                          .arg(subjects.categories.size()));
        rows.chart(1);
    }

    rows.section(QStringLiteral("TEMPO POR SETOR"),
                 QStringLiteral("Dias de cada entrega (as canceladas não contam) até a entrega seguinte do mesmo "
                                "protocolo, até o seu arquivamento ou, no último setor de um protocolo em aberto, %1. "
                                "A última passagem de um protocolo cancelado, ou arquivado sem o dia conhecido, "
                                "fica sem dias.")
                     .arg(f.openStaysText()));
    if (f.sectors.isEmpty())
        rows.note(QStringLiteral("Nenhuma entrega dos protocolos do período."));
    for (const SectorFigures &s : f.sectors)
        rows.tableRow(Sectors, QStringList{s.name, countText(s.deliveries)} + spreadCells(s.stays));

    // The dataset owns the rows; the layout owns the dataset through m_rows, and the detail band
    // reads the current record from it.
    m_rows = std::make_unique<TableReportDataset>(QStringLiteral("estatisticas"), Fields, rows.take());
    setPaper(ReportPaper::a4());
    setDataSet(m_rows.get());
    setTitle(QStringLiteral("Estatísticas"));
    setFileNaming(QStringLiteral("Estatísticas"), FileNaming::ByDate);
    const double width = paper().printableRect().width();

    ReportBand *header = addBand(BandKind::PageHeader, PageHeaderHeight);
    m_heading = std::make_unique<StandardHeading>(*header, RightEdge);
    horizontalLine(*header, 0, 21.5, width);
    auto *period = header->add<ReportMemo>(0.0, 22.3, width, 4.0);
    period->setFont(ReportFonts::arial(8, true));
    period->setLines({QStringLiteral("Protocolos entrados de %1 a %2 (%3).")
                          .arg(monthText(f.period.firstMonth), monthText(f.period.lastMonth),
                               f.period.months() == 1 ? QStringLiteral("1 mês")
                                                      : QStringLiteral("%1 meses").arg(f.period.months()))});
    // Runs at every page header. m_footer is set at the end of the constructor, before any page
    // prints.
    header->onBeforePrint = [this](ReportRun &) {
        m_heading->fill(m_session, QStringLiteral("ESTATÍSTICAS"));
        m_footer->setCaption(m_session.RightsNotice);
    };

    // Stacked hairline controls: each takes the height of what it prints
    // and pushes the ones under it down.
    ReportBand *detail = addBand(BandKind::Detail, 4 * Hairline);
    m_section = detail->add<ReportMemo>(0.0, 0.0, width, Hairline);
    m_section->setFont(ReportFonts::arial(10, true));
    m_note = detail->add<ReportMemo>(0.0, Hairline, width, Hairline);
    m_note->setFont(ReportFonts::arial(7.5));
    m_chart = detail->add<ReportChart>(0.0, 2 * Hairline, width, Hairline);
    m_chart->setFont(ReportFonts::arial(6.5));
    m_chart->setColumnHeight(ChartHeight);
    m_row = detail->add<TableRow>(0.0, 3 * Hairline, width, Hairline);
    detail->onBeforePrint = [this](ReportRun &) {
        const ReportDataset *set = dataSet();
        const QString section = fieldString(set, QStringLiteral("SECAO"));
        // An empty first line puts space above a section's title.
        m_section->setLines(section.isEmpty() ? QStringList{} : QStringList{QString(), section});
        const QString note = fieldString(set, QStringLiteral("NOTA"));
        m_note->setLines(note.isEmpty() ? QStringList{} : note.split(QLatin1Char('\n')));
        const QString chart = fieldString(set, QStringLiteral("GRAFICO"));
        // Cleared for every record, so a row without a chart number draws no chart.
        m_chart->clear();
        if (!chart.isEmpty()) {
            // The number is an index into m_charts: 0 for the months, 1 for the subject medians.
            const Chart &c = m_charts.at(chart.toInt());
            m_chart->setKind(c.kind);
            m_chart->setCategories(c.categories);
            m_chart->setSeries(c.series);
        }
        const QString table = fieldString(set, QStringLiteral("TABELA"));
        QStringList cells;
        for (int i = 0; i < Cells; ++i)
            cells << fieldString(set, QStringLiteral("C%1").arg(i));
        // -1 makes TableRow draw nothing and keep its hairline height.
        m_row->set(table.isEmpty() ? -1 : table.toInt(), cells,
                   fieldString(set, QStringLiteral("PRIMEIRA")) == QLatin1String("1"),
                   fieldString(set, QStringLiteral("TOTAL")) == QLatin1String("1"));
    };

    ReportBand *summary = addBand(BandKind::Summary, 12.0);
    summary->setFrameLines(true, false);
    auto *closing = summary->add<ReportMemo>(1.3, 1.5, width - 2.6, 8.0);
    closing->setFont(ReportFonts::arial(7));
    closing->setLines(
        {QStringLiteral("Mediana e 90º percentil pelo posto mais próximo: com os n valores em ordem crescente, o "
                        "de posição n × 50 / 100 e n × 90 / 100, arredondadas para cima (a mediana de 4 valores é o "
                        "2º; o 90º percentil de 10 valores é o 9º). Um traço: nenhum valor."),
         QStringLiteral("Emitido em %1 às %2 por %3.")
             .arg(DateText::fromDate(issuedAt.date()), issuedAt.time().toString(QStringLiteral("HH:mm")),
                  session.OperatorCode.isEmpty() ? QStringLiteral("-") : session.OperatorCode)});

    ReportBand *footer = addBand(BandKind::PageFooter, FooterHeight);
    footer->setFrameLines(true, false);
    m_footer = slot(*footer, 1.1, 0.5, 193.9, Qt::AlignHCenter, 6, true, 3.0);
}

FiguresLayout::~FiguresLayout() = default;

}  // namespace kalvero
