/*
 * Builds the dispatch screen: a destination box (sector, person, remark), a label reading box, a
 * grid of the folders read and a row of buttons. Each reading goes to DispatchStore::scan, which
 * holds the list, and showList redraws the grid and total from m_dispatch.folders() after every
 * change, so the store is the only source of the rows. Changing the sector refills the persons
 * through sectorChosen. Saving takes the destination from the combos, writes through the store
 * with the session's operator code and name, then prints the slip of the number and year the store
 * returns.
 */
#include "TFRM_Remessa.h"

#include "DispatchSlipPrint.h"
#include "ReadingScreenParts.h"

#include "data/modules/UnitStatements.h"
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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Title of every message box this screen raises.
const QString Caption = QStringLiteral("Atenção");

// Column indexes of grdRemessa, in the order of the headers given to the grid; Ordem is only the
// running number on screen, not a stored value.
enum Column { Ordem, Protocolo, Solicitante, Assunto };

}  // namespace

// m_dispatch is built on the same connection the screen uses to fill the combos and print the
// slip.
TFRM_Remessa::TFRM_Remessa(Connection &unit, const SessionState &session, ReportPresenter present, QWidget *parent)
    : QDialog(parent), m_unit(unit), m_session(session), m_present(std::move(present)), m_dispatch(unit) {
    setObjectName(QStringLiteral("FRM_Remessa"));
    setWindowTitle(QStringLiteral("Remessa de Protocolos"));
    resize(860, 600);
    auto *layout = new QVBoxLayout(this);

    auto *destination = new QGroupBox(QStringLiteral(" Destino da Remessa "), this);
    auto *form = new QFormLayout(destination);
    cbSetor = new QComboBox(destination);
    cbSetor->setObjectName(QStringLiteral("cbSetor"));
    cbSetor->setMinimumWidth(360);
    cbResponsavel = new QComboBox(destination);
    cbResponsavel->setObjectName(QStringLiteral("cbResponsavel"));
    cbResponsavel->setMinimumWidth(360);
    edtObservacao = new QLineEdit(destination);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    // The remark is limited to the store's RemarksLength and kept upper case, so whatever is typed
    // fits what save writes.
    edtObservacao->setMaxLength(DispatchStore::RemarksLength);
    applyTextCase(edtObservacao, TextCase::Upper);
    form->addRow(QStringLiteral("Setor*"), cbSetor);
    form->addRow(QStringLiteral("Responsável"), cbResponsavel);
    form->addRow(QStringLiteral("Observação"), edtObservacao);
    layout->addWidget(destination);

    m_reading = new LabelReadingBox(QStringLiteral(" Leitura das Etiquetas "),
                                    QStringLiteral("Etiqueta ou número/ano:"), this);
    layout->addWidget(m_reading);

    grdRemessa = ReadingScreenParts::grid(
        this, "grdRemessa",
        {QStringLiteral("Nº"), QStringLiteral("Protocolo"), QStringLiteral("Solicitante"), QStringLiteral("Assunto")},
        {Solicitante, Assunto});
    layout->addWidget(grdRemessa, 1);

    auto *ending = new QHBoxLayout;
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(ProgramFonts::tahoma(13, true));
    ending->addWidget(lblTotal);
    ending->addStretch(1);
    btnRetirar = ReadingScreenParts::button(this, "btnRetirar", QStringLiteral("Retirar"), QStyle::SP_TrashIcon);
    btnGravar = ReadingScreenParts::button(this, "btnGravar", QStringLiteral("Gravar"), QStyle::SP_DialogSaveButton);
    btnFechar = ReadingScreenParts::button(this, "btnFechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    for (QPushButton *b : {btnRetirar, btnGravar, btnFechar})
        ending->addWidget(b);
    layout->addLayout(ending);

    connect(m_reading, &LabelReadingBox::read, this, &TFRM_Remessa::read);
    // The sector change runs inside ErrorBox::guard, so a failure while reading the persons is
    // shown in a box instead of leaving the signal handler as an exception.
    connect(cbSetor, &QComboBox::currentIndexChanged, this,
            [this] { ErrorBox::guard(this, [this] { sectorChosen(); }); });
    connect(btnRetirar, &QPushButton::clicked, this, &TFRM_Remessa::removeChosen);
    connect(btnGravar, &QPushButton::clicked, this, &TFRM_Remessa::save);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    CentreOnScreenWhenShown::install(this);

    // Loading is guarded apart from showList, so even when the sectors cannot be read the grid
    // starts empty with Retirar and Gravar disabled.
    ErrorBox::guard(this, [this] { loadSectors(); });
    showList();
    m_reading->say(QStringLiteral("Leia a etiqueta de cada protocolo (ou digite número/ano e Enter)."));
    m_reading->focusBox();
}

void TFRM_Remessa::loadSectors() {
    const BusyCursor busy;
    // The blocker keeps currentIndexChanged from firing while the combo is filled and its index
    // set, so sectorChosen runs exactly once, called by hand below.
    const QSignalBlocker quiet(cbSetor);
    ReadingScreenParts::fillCodes(cbSetor, m_unit, SectorStatements::orderedByName(), {}, "IDSETOR", QString(""));
    cbSetor->setCurrentIndex(0);
    sectorChosen();
}

// The persons of the sector chosen; none chosen means the sector itself.
void TFRM_Remessa::sectorChosen() {
    // currentData().toInt() gives 0 both for an entry whose data is 0 and for one with no data,
    // and either is taken as no sector.
    const int sector = cbSetor->currentData().toInt();
    cbResponsavel->clear();
    if (sector == 0) {
        cbResponsavel->setEnabled(false);
        return;
    }
    const BusyCursor busy;
    ReadingScreenParts::fillCodes(cbResponsavel, m_unit, ResponsibleStatements::ofSector(), {sector}, "IDRESPONSAVEL",
                                  QString(""));
    // The person combo is enabled only with more than one entry; disabled, save sends person 0,
    // meaning the sector itself.
    cbResponsavel->setEnabled(cbResponsavel->count() > 1);
}

void TFRM_Remessa::showList() {
    // The grid is rebuilt from the store's vector on every call; setRowCount drops surplus rows
    // when folders were removed.
    const QVector<DispatchFolder> &folders = m_dispatch.folders();
    grdRemessa->setRowCount(int(folders.size()));
    for (int row = 0; row < folders.size(); ++row) {
        const DispatchFolder &f = folders.at(row);
        // The order shown is row + 1, so removing a folder renumbers the ones after it.
        auto *order = new QTableWidgetItem(QString::number(row + 1));
        order->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdRemessa->setItem(row, Ordem, order);
        grdRemessa->setItem(row, Protocolo, new QTableWidgetItem(f.key()));
        grdRemessa->setItem(row, Solicitante, new QTableWidgetItem(f.requester));
        grdRemessa->setItem(row, Assunto, new QTableWidgetItem(f.subject));
    }
    lblTotal->setText(QStringLiteral("Protocolos na remessa: %1").arg(folders.size()));
    // With an empty list both buttons are off, matching the early return in save and the bounds
    // check in removeChosen.
    btnRetirar->setEnabled(!folders.isEmpty());
    btnGravar->setEnabled(!folders.isEmpty());
}

void TFRM_Remessa::read(const QString &typed) {
    DispatchStore::Scan scan;
    // guard returns false when the scan threw; the error box has then been shown and nothing is
    // said on the reading line.
    const bool ran = ErrorBox::guard(this, [&] {
        const BusyCursor busy;
        scan = m_dispatch.scan(typed);
    });
    if (!ran)
        return;
    // Only Added changes the list; Repeated becomes the Repeated outcome and any other result is
    // answered as Refused, each with the store's message.
    if (scan.result != DispatchStore::Scan::Result::Added) {
        m_reading->answer(scan.result == DispatchStore::Scan::Result::Repeated ? LabelReadingBox::Outcome::Repeated
                                                                               : LabelReadingBox::Outcome::Refused,
                          scan.message);
        return;
    }
    showList();
    // The current cell moves to the last row of the rebuilt grid, on the Protocolo column.
    grdRemessa->setCurrentCell(grdRemessa->rowCount() - 1, Protocolo);
    m_reading->answer(LabelReadingBox::Outcome::Taken,
                      QStringLiteral("%1 - %2 incluído na remessa.").arg(scan.folder.key(), scan.folder.requester));
}

void TFRM_Remessa::removeChosen() {
    const int row = grdRemessa->currentRow();
    // currentRow is -1 when no row is chosen; the bound is checked against the store, whose vector
    // the grid mirrors.
    if (row < 0 || row >= m_dispatch.folders().size())
        return;
    // The key is taken before remove, since afterwards that index names another folder or none.
    const QString key = m_dispatch.folders().at(row).key();
    m_dispatch.remove(row);
    showList();
    // The selection stays at the same place or the new last row: removing index 4 of 5 leaves 4
    // rows and selects min(4, 3) = 3.
    if (grdRemessa->rowCount() > 0)
        grdRemessa->setCurrentCell(std::min(row, grdRemessa->rowCount() - 1), Protocolo);
    m_reading->say(QStringLiteral("%1 retirado da remessa.").arg(key));
    m_reading->focusBox();
}

void TFRM_Remessa::save() {
    if (m_dispatch.folders().isEmpty())
        return;
    DispatchDestination to;
    to.sector = cbSetor->currentData().toInt();
    // A disabled person combo sends 0, whatever it still shows.
    to.person = cbResponsavel->isEnabled() ? cbResponsavel->currentData().toInt() : 0;
    to.remarks = edtObservacao->text().trimmed();
    // The sector is checked after the destination is built; with none chosen nothing is written
    // and focus goes to the sector combo.
    if (to.sector == 0) {
        MessageService::inform(this, Caption, QStringLiteral("Escolha o setor de destino da remessa."),
                               MessageService::Icon::Warning);
        cbSetor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The count is taken before save, so the message reports the number of folders that were read,
    // whatever the store's list holds afterwards.
    const int folders = int(m_dispatch.folders().size());
    DispatchStore::Saved saved;
    try {
        saved = m_dispatch.save(to, {m_session.OperatorCode, m_session.OperatorName});
    } catch (const std::exception &e) {
        // The list stays as read: a folder named can be taken out and the
        // dispatch saved again.
        ErrorBox::show(this, Caption, QStringLiteral("Não foi possível gravar esta remessa!"),
                       MessageService::Icon::Error, e);
        return;
    }
    showList();
    edtObservacao->clear();
    m_reading->say(QStringLiteral("Remessa %1/%2 gravada.").arg(saved.number).arg(saved.year));
    MessageService::inform(this, Caption,
                           QStringLiteral("Remessa %1/%2 gravada com %3 %4.")
                               .arg(saved.number)
                               .arg(saved.year)
                               .arg(folders)
                               .arg(folders == 1 ? QStringLiteral("protocolo") : QStringLiteral("protocolos")),
                           MessageService::Icon::Information);
    // Printing is guarded on its own: if the slip fails, an error box is shown but the dispatch
    // stays written.
    ErrorBox::guard(this,
                    [&] { DispatchSlipPrint(m_unit, m_session, m_present).print(saved.number, saved.year, this); });
    m_reading->focusBox();
}

}  // namespace kalvero
