/*
 * Runs the protocol consultation dialog. A typing pause or Enter reads the box into a
 * ConsultationInput, and only a searchable one goes to the ConsultationRunner, whose answered
 * signal rebuilds the list. m_lines maps each list row to a unit of m_answer and either one of its
 * protocols or the unit's failure. The current row drives showDetail, which asks the detail
 * command for that protocol's documents and path. Opening and printing read the chosen row the
 * same way and hand copies to the commands; standardCommands fills in the standard search, detail
 * and slip printing when the caller leaves them empty.
 */
#include "TCON_Protocolos.h"

#include "ConsultationRunner.h"
#include "StatusSlipPrint.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "data/firebird/FailureWords.h"
#include "data/schema/UnitSchema.h"
#include "data/session/SessionState.h"
#include "desk/DeadlineStore.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ZebraRowDelegate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace kalvero {

namespace {

const QString Caption = QStringLiteral("Atenção");

// Every cell of the three grids is made here; setItem hands the item to the table, which owns and
// deletes it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setToolTip(text);  // the whole text, however narrow the column
    return item;
}

// A negative count is shown as "-" rather than as a number: -1 gives "-", 0 gives "0", 12 gives
// "12".
QString days(int n) { return n < 0 ? QStringLiteral("-") : QString::number(n); }

}  // namespace

// Only members left empty are filled, so a caller's own command always wins; openProtocol has no
// standard one, and without it opening a protocol of the logged-in unit does nothing.
TCON_Protocolos::Commands TCON_Protocolos::standardCommands(const SessionState &session, Commands c) {
    if (!c.search) {
        const QString server = session.ServerAddress;
        const QString folder = session.ProgramFolder;
        // The screen's connections to the units, kept while it is open.
        auto kept = std::make_shared<UnitConnections>();
        // Server and folder are copied into the lambda, and every copy of it shares one
        // UnitConnections through the shared pointer, which is freed when the last copy is
        // destroyed.
        c.search = [server, folder, kept](const ConsultationInput &input) {
            return ConsultationStore::searchAll(server, folder, input, kept.get());
        };
    }
    if (!c.detail)
        c.detail = [](const WorkUnit &unit, const ProtocolFound &p) {
            // The detail is read from the chosen unit's own database, named by its databaseName,
            // with the protocol's number and year and the unit's code.
            return ConsultationStore::detailOf(unit.databaseName, p.number, p.year, unit.code);
        };
    if (!c.printSlip)
        c.printSlip = [&session](const WorkUnit &unit, const ProtocolFound &p, QWidget *screen) {
            // The session is captured by reference, so it must outlive the dialog's commands; each
            // print builds a new StatusSlipPrint with the default presenter.
            StatusSlipPrint(session).print(unit, p, screen);
        };
    return c;
}

// The commands are completed before the body runs, so the runner below always receives a search
// command.
TCON_Protocolos::TCON_Protocolos(const SessionState &session, Commands commands, QWidget *parent)
    : QDialog(parent), m_session(session), m_commands(standardCommands(session, std::move(commands))) {
    setObjectName(QStringLiteral("CON_Protocolos"));
    form = ConsultationForm::build(this);
    // Key presses on the list pass through eventFilter first, so Enter there opens the chosen
    // protocol.
    form.grdProtocolos->installEventFilter(this);
    // Marked red: a unit's failure in the list, a cancelled step of the path.
    static_cast<ZebraRowDelegate *>(form.grdProtocolos->itemDelegate())->setMarkedRows([this](int row) {
        // The static_cast above relies on the form having installed a ZebraRowDelegate on both
        // grids; the bounds check leaves a row outside m_lines unmarked, and a second value below
        // zero is a unit's failure line.
        return row >= 0 && row < m_lines.size() && m_lines.at(row).second < 0;
    });
    static_cast<ZebraRowDelegate *>(form.grdCaminho->itemDelegate())->setMarkedRows([this](int row) {
        // m_cancelledSteps is rebuilt by showDetail in step with the path grid's rows.
        return row >= 0 && row < m_cancelledSteps.size() && m_cancelledSteps.at(row);
    });

    // The runner is parented to the dialog and delivers each finished search through answered,
    // together with the input it searched.
    m_runner = new ConsultationRunner(m_commands.search, this);
    connect(m_runner, &ConsultationRunner::answered, this, &TCON_Protocolos::answered);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &TCON_Protocolos::typed);
    // textEdited fires only on the operator's own edits, so each key restarts the single-shot
    // pause and a search runs only after 350 ms without typing; clearing the box in code, as F3
    // does, starts nothing.
    connect(form.edtConsulta, &QLineEdit::textEdited, m_typingPause, qOverload<>(&QTimer::start));
    connect(form.edtConsulta, &QLineEdit::returnPressed, this, &TCON_Protocolos::searchNow);
    connect(form.btnConsultar, &QPushButton::clicked, this, &TCON_Protocolos::searchNow);
    // A failure while reading the chosen protocol's detail is handled by ErrorBox::guard with this
    // dialog instead of escaping the signal.
    connect(form.grdProtocolos, &QTableWidget::currentCellChanged, this, [this] {
        ErrorBox::guard(this, [&] { showDetail(); });
    });
    connect(form.grdProtocolos, &QTableWidget::cellDoubleClicked, this, &TCON_Protocolos::openChosen);
    // Printing goes through the same guard.
    connect(form.btnImprimir, &QPushButton::clicked, this, [this] { ErrorBox::guard(this, [&] { printChosen(); }); });
    connect(form.btnSair, &QPushButton::clicked, this, &QDialog::close);

    // The screen opens with the input hint in the normal colour and the focus in the box.
    showMessage(ConsultationInput::hint(), false);
    form.edtConsulta->setFocus(Qt::OtherFocusReason);
}

TCON_Protocolos::~TCON_Protocolos() = default;

bool TCON_Protocolos::searching() const { return m_runner->busy(); }

// The colour is set on every call, so a red message never carries over to the next ordinary one;
// false takes the dialog's own text colour.
void TCON_Protocolos::showMessage(const QString &text, bool trouble) {
    QPalette palette = form.lblMensagem->palette();
    palette.setColor(QPalette::WindowText, trouble ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
    form.lblMensagem->setPalette(palette);
    form.lblMensagem->setText(text);
}

// A pause in the typing: search what the box holds when it is a whole form;
// otherwise say what is missing.
void TCON_Protocolos::typed() {
    const ConsultationInput input = ConsultationInput::read(form.edtConsulta->text());
    // Input that cannot be searched supersedes the runner and starts nothing. Only Refused input
    // also empties the list and turns the message red; Empty input shows the hint, and any other
    // kind shows its own message while the last answer stays.
    if (!input.searchable()) {
        m_runner->supersede();
        if (input.kind == ConsultationInput::Kind::Refused)
            clearAnswer();
        showMessage(input.kind == ConsultationInput::Kind::Empty ? ConsultationInput::hint() : input.message,
                    input.kind == ConsultationInput::Kind::Refused);
        return;
    }
    // The message names what is being searched before the runner starts, and answered later
    // replaces it with the summary.
    showMessage(QStringLiteral("Consultando: ") + input.description() + QStringLiteral("..."), false);
    m_runner->start(input);
}

void TCON_Protocolos::searchNow() {
    // Stopping the pause keeps a pending timeout from searching the same text a second time.
    m_typingPause->stop();
    const ConsultationInput input = ConsultationInput::read(form.edtConsulta->text());
    // The next scan replaces what is in the box.
    form.edtConsulta->selectAll();
    // Refused input is handled as in typed and also raises a warning box; any other kind goes
    // through typed, so Enter on an incomplete input only shows what is missing.
    if (input.kind == ConsultationInput::Kind::Refused) {
        m_runner->supersede();
        clearAnswer();
        showMessage(input.message, true);
        MessageService::inform(this, Caption, input.message, MessageService::Icon::Warning);
        return;
    }
    typed();
}

void TCON_Protocolos::answered(const ConsultationInput &input, const ConsultationAnswer &answer) {
    // m_answer is replaced first because chosenUnit and chosenProtocol return pointers into it,
    // and m_lines is rebuilt row for row with the grid in the loop below.
    m_answer = answer;
    m_lines.clear();
    form.grdProtocolos->setRowCount(0);
    const QDate today = Clock::today();
    QStringList notes;
    int unitsWith = 0;
    int failed = 0;
    for (int u = 0; u < answer.units.size(); ++u) {
        const UnitAnswer &unit = answer.units.at(u);
        // A unit that could not be searched gets one line with its label and its failure spread
        // over the remaining columns, and it is counted apart from the units consulted.
        if (!unit.failure.isEmpty()) {
            const int row = form.grdProtocolos->rowCount();
            form.grdProtocolos->insertRow(row);
            form.grdProtocolos->setItem(row, Unidade, cell(unit.unit.label()));
            form.grdProtocolos->setItem(row, Protocolo,
                                   cell(QStringLiteral("Unidade não consultada: ") + unit.failure));
            // The span runs from Protocolo to the last column: with nine columns it covers columns
            // 1 to 8.
            form.grdProtocolos->setSpan(row, Protocolo, 1, form.grdProtocolos->columnCount() - Protocolo);
            m_lines << qMakePair(u, -1);
            ++failed;
            continue;
        }
        // unitsWith counts only units that returned at least one protocol, for the summary's "em N
        // unidade(s)".
        if (!unit.protocols.isEmpty())
            ++unitsWith;
        // When a unit has more protocols than it returned, the note gives its code and how many
        // are shown.
        if (unit.more)
            notes << QStringLiteral("A unidade %1 tem mais de %2 protocolos para esta consulta: só os mais recentes "
                                    "aparecem; informe mais do nome.")
                         .arg(unit.unit.code)
                         .arg(unit.protocols.size());
        for (int p = 0; p < unit.protocols.size(); ++p) {
            const ProtocolFound &found = unit.protocols.at(p);
            const int row = form.grdProtocolos->rowCount();
            form.grdProtocolos->insertRow(row);
            const Qt::Alignment centre = Qt::AlignCenter;
            form.grdProtocolos->setItem(row, Unidade, cell(unit.unit.label()));
            // Number and year are joined as stored, for example "00012/2014".
            form.grdProtocolos->setItem(row, Protocolo, cell(found.number + QLatin1Char('/') + found.year, centre));
            form.grdProtocolos->setItem(row, Entrada, cell(DateText::fromDate(found.entry), centre));
            form.grdProtocolos->setItem(row, Solicitante, cell(found.requester));
            form.grdProtocolos->setItem(row, Assunto, cell(found.subject));
            form.grdProtocolos->setItem(row, Status, cell(ProtocolStatus::text(found.status), centre));
            form.grdProtocolos->setItem(row, OndeEsta, cell(found.whereNow()));
            // Both day counts use the same today, read once before the loop.
            form.grdProtocolos->setItem(row, DiasEntrada, cell(days(found.daysSinceEntry(today)), centre));
            form.grdProtocolos->setItem(row, DiasMovimento, cell(days(found.daysSinceMovement(today)), centre));
            m_lines << qMakePair(u, p);
        }
    }
    // Where the protocol is now is read whole: the column takes the room its
    // longest text needs, never less than it was given.
    form.grdProtocolos->resizeColumnToContents(OndeEsta);
    // The floor is 200 pixels, applied after the column is fitted to its contents.
    form.grdProtocolos->setColumnWidth(OndeEsta, std::max(200, form.grdProtocolos->columnWidth(OndeEsta)));

    QString summary;
    // A failure of the whole answer replaces the summary. Otherwise, with 3 units of which one
    // failed and 5 protocols in 2 of them, it reads "<description>: 5 protocolo(s) em 2 unidade(s)
    // (2 unidade(s) consultada(s)); 1 unidade(s) não puderam ser consultadas."
    if (!answer.failure.isEmpty()) {
        summary = answer.failure;
    } else {
        const int count = answer.protocolCount();
        summary = input.description() + QStringLiteral(": ") +
                  (count == 0 ? QStringLiteral("nenhum protocolo encontrado")
                              : QStringLiteral("%1 protocolo(s) em %2 unidade(s)").arg(count).arg(unitsWith)) +
                  QStringLiteral(" (%1 unidade(s) consultada(s))").arg(answer.units.size() - failed);
        if (failed > 0)
            summary += QStringLiteral("; %1 unidade(s) não puderam ser consultadas").arg(failed);
        summary += QLatin1Char('.');
    }
    // The notes about units with more protocols are appended in both cases.
    if (!notes.isEmpty())
        summary += QLatin1Char(' ') + notes.join(QLatin1Char(' '));
    // The message is red when the whole answer failed or any single unit failed.
    showMessage(summary, !answer.failure.isEmpty() || failed > 0);

    // The first protocol found is chosen, so that a scan shows its path at once.
    int first = -1;
    // Failure lines are skipped. Setting the current cell on the first protocol line makes
    // currentCellChanged call showDetail; with no protocol line, showDetail is called directly to
    // empty the detail and disable printing.
    for (int row = 0; row < m_lines.size() && first < 0; ++row)
        if (m_lines.at(row).second >= 0)
            first = row;
    if (first >= 0)
        form.grdProtocolos->setCurrentCell(first, Protocolo);
    else
        showDetail();
}

// Empties the answer, the line map and the list, then lets showDetail clear the panes and disable
// printing.
void TCON_Protocolos::clearAnswer() {
    m_answer = ConsultationAnswer();
    m_lines.clear();
    form.grdProtocolos->setRowCount(0);
    showDetail();
}

const UnitAnswer *TCON_Protocolos::chosenUnit() const {
    // A failure line still has a unit, so this returns a unit for every line and null only when no
    // line is current.
    const int row = form.grdProtocolos->currentRow();
    if (row < 0 || row >= m_lines.size())
        return nullptr;
    return &m_answer.units.at(m_lines.at(row).first);
}

const ProtocolFound *TCON_Protocolos::chosenProtocol() const {
    const int row = form.grdProtocolos->currentRow();
    // A failure line gives null here, which keeps detail, opening and printing away from it.
    if (row < 0 || row >= m_lines.size() || m_lines.at(row).second < 0)
        return nullptr;
    return &m_answer.units.at(m_lines.at(row).first).protocols.at(m_lines.at(row).second);
}

void TCON_Protocolos::showDetail() {
    // Every pane is emptied first, so a failure line or no line leaves them blank with printing
    // disabled.
    form.grdDocumentos->setRowCount(0);
    form.grdCaminho->setRowCount(0);
    form.lblPrevisao->clear();
    form.lblCodigo->clear();
    form.lblOndeEsta->clear();
    m_cancelledSteps.clear();
    const ProtocolFound *protocol = chosenProtocol();
    form.btnImprimir->setEnabled(protocol != nullptr);
    if (!protocol)
        return;
    // The detail command runs on the dialog's thread each time the current line changes.
    const ProtocolDetail detail = m_commands.detail(chosenUnit()->unit, *protocol);
    // The due-date line is built from the detail's due date, today, and whether the protocol's
    // status code is "0".
    form.lblPrevisao->setText(dueDateLine(detail.due, Clock::today(), protocol->status == QLatin1String("0")));
    if (!detail.verificationCode.isEmpty())
        form.lblCodigo->setText(QStringLiteral("Código de verificação: ") + detail.verificationCode);
    for (const ProtocolDetail::Document &d : detail.documents) {
        const int row = form.grdDocumentos->rowCount();
        form.grdDocumentos->insertRow(row);
        // Codes are padded to three digits, so 7 shows as "007"; a null page count shows as an
        // empty cell.
        form.grdDocumentos->setItem(row, 0,
                                    cell(QString::number(d.code).rightJustified(3, QLatin1Char('0')), Qt::AlignCenter));
        form.grdDocumentos->setItem(row, 1, cell(d.name));
        form.grdDocumentos->setItem(row, 2, cell(d.pages.isNull() ? QString() : d.pages.toString(), Qt::AlignCenter));
    }
    form.lblOndeEsta->setText(QStringLiteral("Onde está: ") + detail.whereNowText());
    for (const ProtocolDetail::Step &s : detail.path) {
        const int row = form.grdCaminho->rowCount();
        form.grdCaminho->insertRow(row);
        form.grdCaminho->setItem(row, 0,
                                 cell(QString::number(s.code).rightJustified(3, QLatin1Char('0')), Qt::AlignCenter));
        form.grdCaminho->setItem(row, 1, cell(DateText::fromDate(s.date), Qt::AlignCenter));
        form.grdCaminho->setItem(row, 2, cell(s.time.toString(QStringLiteral("HH:mm")), Qt::AlignCenter));
        form.grdCaminho->setItem(row, 3, cell(s.sector));
        form.grdCaminho->setItem(row, 4, cell(s.person));
        form.grdCaminho->setItem(row, 5, cell(MovementSituation::text(s.situation), Qt::AlignCenter));
        // The grid row is the step's index in detail.path, since rows are appended in path order,
        // so receiptText and daysInSector are asked by that row.
        form.grdCaminho->setItem(row, 6, cell(detail.receiptText(row)));
        const int days = detail.daysInSector(row, Clock::today());
        // A negative day count leaves the cell empty.
        form.grdCaminho->setItem(row, 7, cell(days < 0 ? QString() : QString::number(days), Qt::AlignCenter));
        // One flag per path row, read by the path grid's delegate to mark cancelled steps.
        m_cancelledSteps << s.cancelled();
    }
}

void TCON_Protocolos::openChosen() {
    const ProtocolFound *protocol = chosenProtocol();
    if (!protocol)
        return;
    const WorkUnit &unit = chosenUnit()->unit;
    // A protocol of another unit only gets a message naming its unit; opening is limited to the
    // unit the session logged into.
    if (unit.code != m_session.UnitCode) {
        MessageService::inform(this, Caption,
                               QStringLiteral("O protocolo ") + protocol->number + QLatin1Char('/') + protocol->year +
                                   QStringLiteral(" é da unidade ") + unit.label() +
                                   QStringLiteral(". Para abri-lo, entre no sistema nessa unidade."),
                               MessageService::Icon::Information);
        return;
    }
    if (m_commands.openProtocol) {
        // Number and year are copied so the command never reads through a pointer into m_answer,
        // which a new answer replaces.
        const QString number = protocol->number;
        const QString year = protocol->year;
        ErrorBox::guard(this, [&] { m_commands.openProtocol(number, year, this); });
    }
}

void TCON_Protocolos::printChosen() {
    const ProtocolFound *protocol = chosenProtocol();
    if (!protocol || !m_commands.printSlip)
        return;
    // Unit and protocol are copied for the same reason before printSlip runs.
    const WorkUnit unit = chosenUnit()->unit;
    const ProtocolFound copy = *protocol;
    m_commands.printSlip(unit, copy, this);
}

bool TCON_Protocolos::eventFilter(QObject *watched, QEvent *event) {
    if (watched == form.grdProtocolos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter on the list opens the chosen line and is consumed there; every other
        // event goes on to QDialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openChosen();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCON_Protocolos::keyPressEvent(QKeyEvent *event) {
    // F3 here starts a new consultation: the box, emptied, takes the focus.
    if (event->key() == Qt::Key_F3) {
        form.edtConsulta->clear();
        form.edtConsulta->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    // Enter never closes the screen.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys, Escape among them, keep QDialog's own handling, so Escape still closes the
    // screen.
    QDialog::keyPressEvent(event);
}

}  // namespace kalvero
