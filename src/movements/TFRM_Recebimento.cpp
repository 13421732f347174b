/*
 * Runs the receipt dialog. Each reading of a dispatch slip, label or number/year goes through the
 * receipt store's scan, which adds deliveries to the list to confirm. Rows there can be marked not
 * received with a reason or removed, and Confirmar writes them all with the operator and a remark.
 * A second grid shows deliveries still waiting, filtered by sector, and can print a row's dispatch
 * slip through DispatchSlipPrint. The store owns the list: showList redraws it after every change,
 * and loadPending refills the waiting grid after each confirmation.
 */
#include "TFRM_Recebimento.h"

#include "DispatchSlipPrint.h"
#include "ReadingScreenParts.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/modules/UnitStatements.h"
#include "data/schema/DispatchSchema.h"
#include "data/records/RecordSet.h"
#include "data/session/SessionState.h"
#include "ui/BusyCursor.h"
#include "ui/DialogKeys.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ProgramFonts.h"
#include "ui/ScreenCentre.h"
#include "ui/TextCase.h"
#include "ui/ZebraRowDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

const QString Caption = QStringLiteral("Atenção");

// Column positions of the two grids; they must follow the order of the titles given to grid and of
// the cells each row writes.
enum ListColumn { LProtocolo, LSolicitante, LAssunto, LSetor, LEnviado, LRemessa, LSituacao };
enum PendingColumn { PProtocolo, PSolicitante, PAssunto, PSetor, PEnviado, PDias, PRemessa };

// The date, then " HH:mm" only when a send time was recorded; a delivery sent at 9:05 ends in "
// 09:05".
QString sentText(const Delivery &d) {
    return DateText::fromDate(d.sentOn) +
           (d.sentAt.isValid() ? d.sentAt.toString(QStringLiteral(" HH:mm")) : QString());
}

// A dispatch of 0 means none and shows "-"; otherwise the text is number/year.
QString dispatchText(const Delivery &d) {
    return d.dispatch == 0 ? QStringLiteral("-") : QStringLiteral("%1/%2").arg(d.dispatch).arg(d.dispatchYear);
}

// plural(1, ...) gives "1 protocolo" and plural(3, ...) gives "3 protocolos"; the words are read
// as UTF-8.
QString plural(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace

TFRM_Recebimento::TFRM_Recebimento(Connection &unit, const SessionState &session, ReportPresenter present,
                                   QWidget *parent)
    : QDialog(parent), m_unit(unit), m_session(session), m_present(std::move(present)), m_receipts(unit) {
    setObjectName(QStringLiteral("FRM_Recebimento"));
    setWindowTitle(QStringLiteral("Recebimento de Protocolos"));
    resize(1100, 720);
    auto *layout = new QVBoxLayout(this);

    m_reading = new LabelReadingBox(QStringLiteral(" Leitura da Guia de Remessa ou das Etiquetas "),
                                    QStringLiteral("Guia, etiqueta ou número/ano:"), this);
    layout->addWidget(m_reading);

    auto *toConfirm = new QGroupBox(QStringLiteral(" Protocolos a Confirmar "), this);
    auto *confirmLayout = new QVBoxLayout(toConfirm);
    // Requester and subject take the width the other columns leave.
    grdRecebimento = ReadingScreenParts::grid(
        toConfirm, "grdRecebimento",
        {QStringLiteral("Protocolo"), QStringLiteral("Solicitante"), QStringLiteral("Assunto"), QStringLiteral("Setor"),
         QStringLiteral("Enviado em"), QStringLiteral("Remessa"), QStringLiteral("Situação")},
        {LSolicitante, LAssunto});
    // Deliveries marked as not received are painted red.
    static_cast<ZebraRowDelegate *>(grdRecebimento->itemDelegate())->setMarkedRows([this](int row) {
        // The marker reads the store's list at paint time, so it follows every change without
        // being reset. The bounds check covers rows painted while the grid and list differ in
        // size.
        return row >= 0 && row < m_receipts.deliveries().size() &&
               m_receipts.deliveries().at(row).receipt == ReceiptSituation::Missing;
    });
    confirmLayout->addWidget(grdRecebimento, 1);
    auto *listButtons = new QHBoxLayout;
    lblTotal = new QLabel(toConfirm);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(ProgramFonts::tahoma(13, true));
    listButtons->addWidget(lblTotal);
    listButtons->addStretch(1);
    btnNaoRecebido = ReadingScreenParts::button(toConfirm, "btnNaoRecebido", QStringLiteral("Não recebido"), QStyle::SP_MessageBoxWarning);
    btnRetirar = ReadingScreenParts::button(toConfirm, "btnRetirar", QStringLiteral("Retirar"), QStyle::SP_TrashIcon);
    listButtons->addWidget(btnNaoRecebido);
    listButtons->addWidget(btnRetirar);
    confirmLayout->addLayout(listButtons);
    auto *remarkLine = new QHBoxLayout;
    remarkLine->addWidget(new QLabel(QStringLiteral("Observação:"), toConfirm));
    edtObservacao = new QLineEdit(toConfirm);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    // The remark is capped at the store's RemarkLength and set to upper case.
    edtObservacao->setMaxLength(ReceiptStore::RemarkLength);
    applyTextCase(edtObservacao, TextCase::Upper);
    remarkLine->addWidget(edtObservacao, 1);
    btnConfirmar = ReadingScreenParts::button(toConfirm, "btnConfirmar", QStringLiteral("Confirmar"), QStyle::SP_DialogApplyButton);
    remarkLine->addWidget(btnConfirmar);
    confirmLayout->addLayout(remarkLine);
    layout->addWidget(toConfirm, 3);

    auto *waiting = new QGroupBox(QStringLiteral(" Aguardando recebimento "), this);
    auto *waitingLayout = new QVBoxLayout(waiting);
    auto *filter = new QHBoxLayout;
    auto *sectorLabel = new QLabel(QStringLiteral("&Setor:"), waiting);
    cbSetorPendente = new QComboBox(waiting);
    cbSetorPendente->setObjectName(QStringLiteral("cbSetorPendente"));
    cbSetorPendente->setMinimumWidth(300);
    // The & in the label gives Alt+S focus to the sector combo.
    sectorLabel->setBuddy(cbSetorPendente);
    filter->addWidget(sectorLabel);
    filter->addWidget(cbSetorPendente);
    filter->addStretch(1);
    lblPendentes = new QLabel(waiting);
    lblPendentes->setObjectName(QStringLiteral("lblPendentes"));
    filter->addWidget(lblPendentes);
    waitingLayout->addLayout(filter);
    grdPendentes =
        ReadingScreenParts::grid(waiting, "grdPendentes",
             {QStringLiteral("Protocolo"), QStringLiteral("Solicitante"), QStringLiteral("Assunto"),
              QStringLiteral("Setor"), QStringLiteral("Enviado em"), QStringLiteral("Dias"), QStringLiteral("Remessa")},
             {PSolicitante, PAssunto, PSetor});
    waitingLayout->addWidget(grdPendentes, 1);
    layout->addWidget(waiting, 2);

    auto *ending = new QHBoxLayout;
    ending->addStretch(1);
    btnImprimirGuia =
        ReadingScreenParts::button(this, "btnImprimirGuia", QStringLiteral("Imprimir Guia"), QStyle::SP_FileDialogDetailedView);
    btnFechar = ReadingScreenParts::button(this, "btnFechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    ending->addWidget(btnImprimirGuia);
    ending->addWidget(btnFechar);
    layout->addLayout(ending);

    connect(m_reading, &LabelReadingBox::read, this, &TFRM_Recebimento::read);
    connect(btnNaoRecebido, &QPushButton::clicked, this, &TFRM_Recebimento::markMissing);
    connect(btnRetirar, &QPushButton::clicked, this, &TFRM_Recebimento::removeChosen);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFRM_Recebimento::confirm);
    // Every change of the sector filter rereads the waiting list; loadSectors blocks signals so
    // that filling the combo does not trigger this.
    connect(cbSetorPendente, &QComboBox::currentIndexChanged, this, &TFRM_Recebimento::loadPending);
    connect(grdPendentes, &QTableWidget::currentCellChanged, this, [this] {
        // The slip button follows the chosen waiting row and is enabled only for a row inside
        // m_pending that has a dispatch number.
        btnImprimirGuia->setEnabled(grdPendentes->currentRow() >= 0 && grdPendentes->currentRow() < m_pending.size() &&
                                    m_pending.at(grdPendentes->currentRow()).dispatch != 0);
    });
    connect(btnImprimirGuia, &QPushButton::clicked, this, &TFRM_Recebimento::printChosenSlip);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    CentreOnScreenWhenShown::install(this);

    ErrorBox::guard(this, [this] { loadSectors(); });
    showList();
    loadPending();
    m_reading->say(QStringLiteral("Leia o código da guia de remessa ou as etiquetas dos protocolos recebidos."));
    m_reading->focusBox();
}

std::optional<QString> TFRM_Recebimento::askReason(const QString &current, QWidget *screen) {
    bool ok = false;
    const QString reason = QInputDialog::getText(
        screen, QStringLiteral("Protocolo não recebido"),
        QStringLiteral("Motivo do não recebimento (em branco: retira a marca):"), QLineEdit::Normal, current, &ok);
    // OK returns the reason in upper case, an empty one included, since the prompt says a blank
    // removes the mark. Cancel returns nothing.
    return ok ? std::optional<QString>(reason.toUpper()) : std::nullopt;
}

void TFRM_Recebimento::loadSectors() {
    const BusyCursor busy;
    // Filling the combo would otherwise fire loadPending for each item added.
    const QSignalBlocker quiet(cbSetorPendente);
    ReadingScreenParts::fillCodes(cbSetorPendente, m_unit, SectorStatements::orderedByName(), {}, "IDSETOR",
                                  QStringLiteral("TODOS"));
}

void TFRM_Recebimento::showList() {
    const QVector<Delivery> &list = m_receipts.deliveries();
    // The chosen row is kept and clamped into the new size: after the last of 5 rows is removed,
    // row 4 becomes 3. With no row chosen (-1), the first row becomes current.
    const int current = grdRecebimento->currentRow();
    grdRecebimento->setRowCount(int(list.size()));
    int missing = 0;
    for (int row = 0; row < list.size(); ++row) {
        const Delivery &d = list.at(row);
        const bool notHere = d.receipt == ReceiptSituation::Missing;
        missing += notHere ? 1 : 0;
        const QStringList cells{d.key(),
                                d.requester,
                                d.subject,
                                d.sectorName,
                                sentText(d),
                                dispatchText(d),
                                notHere ? QStringLiteral("NÃO RECEBIDO: ") + d.remark : QStringLiteral("A RECEBER")};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setToolTip(cells.at(c));  // a name cut at its column's edge
            grdRecebimento->setItem(row, c, item);
        }
    }
    if (!list.isEmpty())
        grdRecebimento->setCurrentCell(std::clamp(current, 0, int(list.size()) - 1), LProtocolo);
    // For example, 5 rows with 2 marked read "Protocolos na lista: 5 (3 a receber, 2 não
    // recebidos)".
    lblTotal->setText(QStringLiteral("Protocolos na lista: %1 (%2 a receber, %3 não recebidos)")
                          .arg(list.size())
                          .arg(list.size() - missing)
                          .arg(missing));
    // With an empty list there is nothing to mark, remove or confirm.
    for (QPushButton *b : {btnNaoRecebido, btnRetirar, btnConfirmar})
        b->setEnabled(!list.isEmpty());
}

void TFRM_Recebimento::read(const QString &typed) {
    // The first row the scan adds is expected at this index, the count before the scan.
    const int before = int(m_receipts.deliveries().size());
    ReceiptStore::Scan scan;
    const bool ran = ErrorBox::guard(this, [&] {
        const BusyCursor busy;
        scan = m_receipts.scan(typed);
    });
    // The guard has shown the failure; the box keeps the typed text selected.
    if (!ran)
        return;
    if (scan.result != ReceiptStore::Scan::Result::Added) {
        // Repeated and every other result that is not Added go to the box with a beep and a red
        // line; only Refused leaves the text in the box.
        m_reading->answer(scan.result == ReceiptStore::Scan::Result::Repeated ? LabelReadingBox::Outcome::Repeated
                                                                              : LabelReadingBox::Outcome::Refused,
                          scan.message);
        return;
    }
    showList();
    // The first added row is chosen; when a dispatch brings several, the message counts them
    // instead of naming one.
    grdRecebimento->setCurrentCell(before, LProtocolo);
    m_reading->answer(LabelReadingBox::Outcome::Taken,
                      scan.added == 1 ? QStringLiteral("%1 incluído na lista.").arg(m_receipts.deliveries().at(before).key())
                                      : QStringLiteral("%1 da remessa incluídos na lista.")
                                            .arg(plural(scan.added, "protocolo", "protocolos")));
}

void TFRM_Recebimento::markMissing() {
    const int row = grdRecebimento->currentRow();
    if (row < 0 || row >= m_receipts.deliveries().size())
        return;
    const Delivery &d = m_receipts.deliveries().at(row);
    const std::optional<QString> reason =
        m_askReason(d.receipt == ReceiptSituation::Missing ? d.remark : QString(), this);
    // Cancel leaves the row as it was.
    if (!reason)
        return;
    if (!ErrorBox::guard(this, [&] { m_receipts.markMissing(row, *reason); }))
        return;
    showList();
    grdRecebimento->setCurrentCell(row, LProtocolo);
}

void TFRM_Recebimento::removeChosen() {
    const int row = grdRecebimento->currentRow();
    if (row < 0 || row >= m_receipts.deliveries().size())
        return;
    // The key is read before removal, because the row is gone afterwards.
    const QString key = m_receipts.deliveries().at(row).key();
    m_receipts.remove(row);
    showList();
    m_reading->say(QStringLiteral("%1 retirado da lista.").arg(key));
}

void TFRM_Recebimento::confirm() {
    if (m_receipts.deliveries().isEmpty())
        return;
    int written = 0;
    try {
        // The operator's code and name go with the remark as typed.
        written = m_receipts.confirm({m_session.OperatorCode, m_session.OperatorName}, edtObservacao->text());
    } catch (const std::exception &e) {
        // What another desk received meanwhile has left the list; the rest stays.
        showList();
        // The list is redrawn before the message, and the remark is kept for another try.
        ErrorBox::show(this, Caption, QStringLiteral("Não foi possível gravar este recebimento!"),
                       MessageService::Icon::Error, e);
        loadPending();
        return;
    }
    showList();
    // Only after a successful write is the remark cleared and the waiting list reread.
    edtObservacao->clear();
    m_reading->say(QStringLiteral("Recebimento gravado."));
    MessageService::inform(this, Caption,
                           QStringLiteral("Recebimento de %1 gravado.").arg(plural(written, "protocolo", "protocolos")),
                           MessageService::Icon::Information);
    loadPending();
    m_reading->focusBox();
}

void TFRM_Recebimento::loadPending() {
    ErrorBox::guard(this, [this] {
        const BusyCursor busy;
        // Today is taken along with the list, so the Dias column counts from this reading. If the
        // read fails, the grid is redrawn from the previous m_pending.
        m_today = Clock::today();
        m_pending = m_receipts.pending(cbSetorPendente->currentData().toInt());
    });
    grdPendentes->setRowCount(int(m_pending.size()));
    for (int row = 0; row < m_pending.size(); ++row) {
        const Delivery &d = m_pending.at(row);
        const QStringList cells{d.key(),        d.requester, d.subject,
                                d.sectorName,   sentText(d), QString::number(d.daysWaiting(m_today)),
                                dispatchText(d)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Day counts are right-aligned so their digits line up.
            if (c == PDias)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPendentes->setItem(row, c, item);
        }
    }
    lblPendentes->setText(QStringLiteral("Aguardando: %1").arg(m_pending.size()));
    // setCurrentCell signals only when the cell actually changes, so the slip button is also set
    // here for row 0; an empty list disables it.
    if (!m_pending.isEmpty())
        grdPendentes->setCurrentCell(0, PProtocolo);
    btnImprimirGuia->setEnabled(!m_pending.isEmpty() && m_pending.first().dispatch != 0);
}

void TFRM_Recebimento::printChosenSlip() {
    const int row = grdPendentes->currentRow();
    // The same test that enables the button is checked again when it is pressed.
    if (row < 0 || row >= m_pending.size() || m_pending.at(row).dispatch == 0)
        return;
    const Delivery &d = m_pending.at(row);
    // A fresh DispatchSlipPrint shares this screen's presenter, and the guard shows its Failure
    // for a dispatch not found.
    ErrorBox::guard(this,
                    [&] { DispatchSlipPrint(m_unit, m_session, m_present).print(d.dispatch, d.dispatchYear, this); });
}

}  // namespace kalvero
