/*
 * Dialog that computes and shows protocol statistics for a range of months. The two month boxes
 * give the period; compute checks it, reads a ProtocolFigures into m_figures, fills three grids
 * (by entry month, by subject, by sector) and writes a summary in the message line. preview lays
 * out the same figures for printing through the presenter it was given. Changing either month
 * drops m_figures, clears the grids and disables preview, so what is shown or printed always
 * matches the boxes.
 */
#include "FiguresScreen.h"
#include "ui/BusyCursor.h"
#include "ui/ListScreenParts.h"

#include "data/Clock.h"
#include "reports/layouts/FiguresLayout.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ScreenCentre.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Used both as the window title and as the caption of the warning shown for a bad period.
const QString Caption = QStringLiteral("Estatísticas");
const QString Hint = QStringLiteral("Escolha o período (mês e ano) e clique em Calcular.");

// Shows only month and year, and cannot go earlier than January 1990.
QDateEdit *monthBox(QWidget *parent, const QString &name, const QDate &month) {
    auto *box = new QDateEdit(month, parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("MM/yyyy"));
    box->setMinimumDate(QDate(1990, 1, 1));
    return box;
}

// The name column takes the spare width, and each figure column is as wide as its content.
QTableWidget *grid(QWidget *parent, const QString &name, const QStringList &titles) {
    auto *g = ListScreenParts::readOnlyGrid(parent, name, titles);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < titles.size(); ++c)
        g->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    return g;
}

// One line of a grid: the name on the left, the figures on the right.
void addLine(QTableWidget *g, const QStringList &cells, bool total = false) {
    // Rows are appended in call order, so the total row goes last by being added last.
    const int row = g->rowCount();
    g->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        // Every column after the name is right-aligned, as figures are.
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (total) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        g->setItem(row, c, item);
    }
}

// Three cells: how many values there are, their median and their 90th percentile, matching the
// last three titles of each grid.
QStringList spread(const DayCounts &days) {
    return {countText(days.count()), daysText(days.median()), daysText(days.percentile(90))};
}

// Eight cells, one for each title of grdMeses.
QStringList monthLine(const QString &label, const MonthFigures &m) {
    return QStringList{label, countText(m.entered), countText(m.archived), countText(m.cancelled), countText(m.open)} +
           spread(m.toArchive);
}

// "1 arquivado", "3 arquivados", "0 arquivados".
QString counted(qint64 n, const char *one, const char *many) {
    // The singular is used only for exactly 1, so 0 takes the plural.
    return countText(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// A busy cursor while the figures are read.

}  // namespace

FiguresScreen::FiguresScreen(Connection &unit, const SessionState &session, ReportPresenter present, QWidget *parent)
    : QDialog(parent), m_unit(unit), m_session(session), m_present(std::move(present)) {
    setObjectName(QStringLiteral("Estatisticas"));
    setWindowTitle(Caption);
    resize(900, 560);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Os protocolos entrados no período, pelo mês de entrada: o que foi feito "
                                            "deles, quantos dias levaram até o arquivamento e quantos dias passaram "
                                            "em cada setor."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The boxes start on the default period of the last months, counted from today.
    const FigurePeriod period = FigurePeriod::lastMonths(Clock::today());
    auto *line = new QHBoxLayout;
    dtInicio = monthBox(this, QStringLiteral("dtInicio"), period.firstDay());
    dtFim = monthBox(this, QStringLiteral("dtFim"), period.lastMonth);
    auto *from = new QLabel(QStringLiteral("&Período de:"), this);
    from->setBuddy(dtInicio);
    auto *to = new QLabel(QStringLiteral("até:"), this);
    to->setBuddy(dtFim);
    btnCalcular = new QPushButton(QStringLiteral("&Calcular"), this);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    // Not auto-default, so getting focus does not make it the button that Enter presses.
    btnCalcular->setAutoDefault(false);
    line->addWidget(from);
    line->addWidget(dtInicio);
    line->addWidget(to);
    line->addWidget(dtFim);
    line->addWidget(new QLabel(QStringLiteral("(mês/ano)"), this));
    line->addStretch(1);
    line->addWidget(btnCalcular);
    layout->addLayout(line);

    tabFiguras = new QTabWidget(this);
    tabFiguras->setObjectName(QStringLiteral("tabFiguras"));
    grdMeses = grid(tabFiguras, QStringLiteral("grdMeses"),
                    {QStringLiteral("Mês de entrada"), QStringLiteral("Entrados"), QStringLiteral("Arquivados"),
                     QStringLiteral("Cancelados"), QStringLiteral("Em aberto"),
                     QStringLiteral("Com data de arquivamento"), QStringLiteral("Mediana (dias)"),
                     QStringLiteral("90º percentil (dias)")});
    grdAssuntos = grid(tabFiguras, QStringLiteral("grdAssuntos"),
                       {QStringLiteral("Assunto"), QStringLiteral("Arquivados"),
                        QStringLiteral("Com data de arquivamento"), QStringLiteral("Mediana (dias)"),
                        QStringLiteral("90º percentil (dias)")});
    grdSetores = grid(tabFiguras, QStringLiteral("grdSetores"),
                      {QStringLiteral("Setor"), QStringLiteral("Entregas"), QStringLiteral("Com dias conhecidos"),
                       QStringLiteral("Mediana (dias)"), QStringLiteral("90º percentil (dias)")});
    tabFiguras->addTab(grdMeses, QStringLiteral("Por &mês de entrada"));
    tabFiguras->addTab(grdAssuntos, QStringLiteral("Por &assunto"));
    tabFiguras->addTab(grdSetores, QStringLiteral("Por s&etor"));
    layout->addWidget(tabFiguras, 1);

    lblMensagem = ListScreenParts::messageLine(this, Hint);
    layout->addWidget(lblMensagem);

    // The shared row supplies the preview and leave buttons together with their layout.
    const ListScreenParts::PreviewRow ending = ListScreenParts::previewRow(this);
    btnVisualizar = ending.preview;
    btnSair = ending.leave;
    layout->addLayout(ending.row);

    connect(btnCalcular, &QPushButton::clicked, this, &FiguresScreen::compute);
    connect(btnVisualizar, &QPushButton::clicked, this, &FiguresScreen::preview);
    // Another period: the figures shown belong to the one before, and the
    // printout must never carry a period other than the boxes'.
    auto periodChanged = [this] {
        // With no figures held there is nothing to drop, so edits made before the first
        // calculation change nothing.
        if (!m_figures)
            return;
        m_figures.reset();
        fillGrids();
        btnVisualizar->setEnabled(false);
        showMessage(Hint);
    };
    connect(dtInicio, &QDateEdit::dateChanged, this, periodChanged);
    connect(dtFim, &QDateEdit::dateChanged, this, periodChanged);
    CentreOnScreenWhenShown::install(this);
}

void FiguresScreen::showMessage(const QString &text) { lblMensagem->setText(text); }

void FiguresScreen::compute() {
    // The period is read from the boxes at the moment of the click.
    const FigurePeriod period{dtInicio->date(), dtFim->date()};
    // A non-empty fault rejects the period; the warning is shown and focus goes to the end month.
    const QString fault = period.fault(Clock::today());
    if (!fault.isEmpty()) {
        MessageService::inform(this, Caption, fault, MessageService::Icon::Warning);
        dtFim->setFocus();
        return;
    }
    // The reading, the grids and the summary all run inside ErrorBox::guard.
    ErrorBox::guard(this, [&] {
        {
            // Scoped to the read alone, so the busy cursor ends before the grids are filled.
            const BusyCursor busy;
            m_figures = ProtocolFigures::compute(m_unit, period, Clock::today());
        }
        fillGrids();
        const ProtocolFigures &f = *m_figures;
        const MonthFigures &t = f.total;
        // For example, 1 entered, 0 archived and 0 cancelled gives "1 protocolo entrado de …: 0
        // arquivados, 0 cancelados, …", with the open count added without singular or plural.
        QString text = QStringLiteral("%1 de %2 a %3: %4, %5, %6 em aberto.")
                           .arg(counted(t.entered, "protocolo entrado", "protocolos entrados"),
                                monthText(f.period.firstMonth), monthText(f.period.lastMonth),
                                counted(t.archived, "arquivado", "arquivados"),
                                counted(t.cancelled, "cancelado", "cancelados"), countText(t.open));
        // Median and percentile are dereferenced only when at least one archived protocol has a
        // known date.
        if (!t.toArchive.isEmpty())
            text += QStringLiteral(" Até o arquivamento: mediana de %1, 90º percentil de %2 (%3 com a data "
                                   "conhecida).")
                        .arg(counted(*t.toArchive.median(), "dia", "dias"),
                             counted(*t.toArchive.percentile(90), "dia", "dias"),
                             counted(t.toArchive.count(), "arquivado", "arquivados"));
        text += QStringLiteral(" Nos setores, a última passagem de um protocolo em aberto conta %1.")
                    .arg(f.openStaysText());
        showMessage(text);
        // Preview becomes available only once a calculation has finished inside the guard.
        btnVisualizar->setEnabled(true);
    });
}

void FiguresScreen::fillGrids() {
    // The grids are always emptied first; with no figures they stay empty, which is the state
    // periodChanged relies on.
    for (QTableWidget *g : {grdMeses, grdAssuntos, grdSetores})
        g->setRowCount(0);
    if (!m_figures)
        return;
    const ProtocolFigures &f = *m_figures;
    for (const MonthFigures &m : f.months)
        addLine(grdMeses, monthLine(monthText(m.month), m));
    // The total goes last and in bold.
    addLine(grdMeses, monthLine(QStringLiteral("Total"), f.total), true);
    for (const SubjectFigures &s : f.subjects)
        addLine(grdAssuntos, QStringList{s.description, countText(s.archived)} + spread(s.toArchive));
    for (const SectorFigures &s : f.sectors)
        addLine(grdSetores, QStringList{s.name, countText(s.deliveries)} + spread(s.stays));
}

void FiguresScreen::preview() {
    // Does nothing until figures have been calculated.
    if (!m_figures)
        return;
    ErrorBox::guard(this, [&] {
        // The layout is built from the figures held, the session and the current time, and the
        // presenter is given the dialog as parent.
        FiguresLayout layout(*m_figures, m_session, Clock::now());
        m_present(layout, this);
    });
}

}  // namespace kalvero
