/*
 * A dialog that lists late or soon-due protocols from DeadlineStore in a sortable grid and hands
 * the shown order to a report layout. load reads the rows for today and the combo's choice into
 * m_rows, then rebuilds the grid and the count line. Each protocol cell carries its index in
 * m_rows, so preview can rebuild the list in whatever order the operator sorted. Changing the
 * combo reloads, and the preview goes through the ReportPresenter given at construction.
 */
#include "DueProtocolsScreen.h"
#include "ui/ListScreenParts.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "reports/layouts/DueProtocolsLayout.h"
#include "ui/DialogKeys.h"
#include "ui/ErrorBox.h"
#include "ui/ScreenCentre.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Grid column indexes in display order. Columns comes last, so it equals the number of columns.
enum Column { Protocolo, Solicitante, Assunto, Previsao, Atraso, Setor, Columns };
// Kept apart from Qt::UserRole, which SortedItem uses for its sort key.
constexpr int ListIndex = Qt::UserRole + 1;  // the row's place in the list as read

// A cell shown as text and sorted by a value of its own (a date, a count).
class SortedItem : public QTableWidgetItem {
public:
    SortedItem(const QString &text, const QVariant &key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    bool operator<(const QTableWidgetItem &other) const override {
        // Compares the stored keys rather than the text: dates as dates and day counts as numbers.
        // So 10 days late sorts after 9, where text order would put "10" first.
        return QVariant::compare(data(Qt::UserRole), other.data(Qt::UserRole)) == QPartialOrdering::Less;
    }
};

}  // namespace

DueProtocolsScreen::DueProtocolsScreen(Connection &unit, const SessionState &session, ReportPresenter present,
                                       QWidget *parent)
    : QDialog(parent), m_deadlines(unit), m_session(session), m_present(std::move(present)) {
    setObjectName(QStringLiteral("PrazosProtocolos"));
    setWindowTitle(QStringLiteral("Prazos dos Protocolos"));
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    cbMostrar = new QComboBox(this);
    cbMostrar->setObjectName(QStringLiteral("cbMostrar"));
    cbMostrar->addItems({QStringLiteral("Em atraso"),
                         QStringLiteral("Em atraso e a vencer nos próximos %1 dias úteis").arg(WorkingDaysAhead)});
    // The index is set before the connect below, so choosing the default doesn't trigger load
    // before the grid exists. load runs once at the end instead.
    cbMostrar->setCurrentIndex(1);
    auto *label = new QLabel(QStringLiteral("&Mostrar:"), this);
    label->setBuddy(cbMostrar);
    top->addWidget(label);
    top->addWidget(cbMostrar);
    top->addStretch(1);
    layout->addLayout(top);

    grdPrazos = ListScreenParts::readOnlyGrid(this, QStringLiteral("grdPrazos"),
                                             {QStringLiteral("Protocolo"), QStringLiteral("Solicitante"),
                                              QStringLiteral("Assunto"), QStringLiteral("Previsão"),
                                              QStringLiteral("Atraso"), QStringLiteral("Onde está")});
    // The short columns as wide as their texts; the names share the rest.
    grdPrazos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const int c : {Solicitante, Assunto, Setor})
        grdPrazos->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    grdPrazos->setWordWrap(false);
    // The longest overdue first, until the operator sorts by another column.
    grdPrazos->horizontalHeader()->setSortIndicator(Previsao, Qt::AscendingOrder);
    grdPrazos->setSortingEnabled(true);
    layout->addWidget(grdPrazos, 1);

    lblMensagem = ListScreenParts::messageLine(this);
    layout->addWidget(lblMensagem);

    const ListScreenParts::PreviewRow ending = ListScreenParts::previewRow(this);
    btnVisualizar = ending.preview;
    btnVisualizar->setEnabled(true);  // an empty list prints as such
    btnSair = ending.leave;
    layout->addLayout(ending.row);

    // Each change of choice reloads from the database with a fresh today.
    connect(cbMostrar, &QComboBox::currentIndexChanged, this, &DueProtocolsScreen::load);
    connect(btnVisualizar, &QPushButton::clicked, this, &DueProtocolsScreen::preview);
    DialogKeys::install(this);
    CentreOnScreenWhenShown::install(this);
    load();
}

QString DueProtocolsScreen::listedText() const {
    // The report's heading, worded to match the combo's choice.
    return cbMostrar->currentIndex() == 0
               ? QStringLiteral("Protocolos ativos em atraso.")
               : QStringLiteral("Protocolos ativos em atraso e a vencer nos próximos %1 dias úteis.")
                     .arg(WorkingDaysAhead);
}

void DueProtocolsScreen::load() {
    ErrorBox::guard(this, [&] {
        // Today is read once per load and kept, so every row's days late and the later report all
        // use the same day.
        m_today = Clock::today();
        // Choice 0 asks for 0 working days ahead and then drops every row with daysLate 0 (due
        // today) or less. Only rows at least 1 day late remain.
        QVector<DueProtocol> rows = m_deadlines.dueUpTo(m_today, cbMostrar->currentIndex() == 0 ? 0 : WorkingDaysAhead);
        if (cbMostrar->currentIndex() == 0)
            rows.removeIf([&](const DueProtocol &p) { return p.daysLate(m_today) <= 0; });
        m_rows = rows;
    });
    // Sorting is off while filling. With it on, each setItem could re-sort the grid and move a row
    // before its other cells were set, scattering one protocol's cells across rows.
    grdPrazos->setSortingEnabled(false);
    grdPrazos->setRowCount(int(m_rows.size()));
    int late = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        const DueProtocol &p = m_rows[row];
        const int daysLate = p.daysLate(m_today);
        late += daysLate > 0 ? 1 : 0;
        // Shown as number/year but sorted by year then number, so the protocols of one year stay
        // together.
        auto *key = new SortedItem(p.number + QLatin1Char('/') + p.year, p.year + p.number);
        // Stores the row's index in m_rows, which survives any re-sorting so preview can find the
        // protocol.
        key->setData(ListIndex, row);
        grdPrazos->setItem(row, Protocolo, key);
        grdPrazos->setItem(row, Solicitante, new QTableWidgetItem(p.requester));
        grdPrazos->setItem(row, Assunto, new QTableWidgetItem(p.subject));
        grdPrazos->setItem(row, Previsao, new SortedItem(DateText::fromDate(p.due), p.due));
        auto *days = new SortedItem(lateText(daysLate), daysLate);
        if (daysLate > 0)
            days->setForeground(QColor(0xB0, 0x00, 0x20));
        grdPrazos->setItem(row, Atraso, days);
        grdPrazos->setItem(row, Setor, new QTableWidgetItem(p.whereNow()));
    }
    grdPrazos->setSortingEnabled(true);
    // Rows that are not late are the ones still coming due. For example, 5 rows with 2 late gives
    // 3.
    const int soon = int(m_rows.size()) - late;
    QString text;
    if (m_rows.isEmpty())
        text = cbMostrar->currentIndex() == 0 ? QStringLiteral("Nenhum protocolo em atraso.")
                                              : QStringLiteral("Nenhum protocolo em atraso ou a vencer.");
    else
        text = QStringLiteral("%1 em atraso").arg(late) +
               (cbMostrar->currentIndex() == 0 ? QStringLiteral(".")
                                               : QStringLiteral("; %1 a vencer nos próximos %2 dias úteis.")
                                                     .arg(soon)
                                                     .arg(WorkingDaysAhead));
    lblMensagem->setText(text);
    // Nothing can be previewed from an empty list; preview also returns early in that case.
    btnVisualizar->setEnabled(!m_rows.isEmpty());
}

void DueProtocolsScreen::preview() {
    if (m_rows.isEmpty())
        return;
    ErrorBox::guard(this, [&] {
        // The order the operator sorted the list in.
        QVector<DueProtocol> shown;
        // Walks the grid in its current order and maps each row back through ListIndex. For
        // example, if after sorting by Atraso the top row's ListIndex is 4, m_rows[4] goes first.
        for (int row = 0; row < grdPrazos->rowCount(); ++row)
            shown << m_rows.at(grdPrazos->item(row, Protocolo)->data(ListIndex).toInt());
        DueProtocolsLayout layout(shown, m_today, listedText(), m_session);
        m_present(layout, this);
    });
}

}  // namespace kalvero
