#include "TFRM_Remessa.h"

#include "DispatchSlipPrint.h"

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

const QString Caption = QStringLiteral("Atenção");

enum Column { Ordem, Protocolo, Solicitante, Assunto };

QPushButton *button(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon) {
    auto *b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    return b;
}

// A combo of codes and names from a statement: the code in the item's data.
void fillCodes(QComboBox *box, Connection &unit, const QString &sql, const QVariantList &params, const char *code,
               const QString &first = {}) {
    RecordSet rows(QStringLiteral("SQLRemessaLista"));
    rows.setConnection(&unit);
    rows.openWith(sql, params);
    box->clear();
    if (!first.isNull())
        box->addItem(first, 0);
    const int codeField = rows.fieldIndex(QLatin1String(code));
    const int nameField = rows.fieldIndex(QStringLiteral("NOME"));
    for (int row = 0; row < rows.recordCount(); ++row)
        box->addItem(rows.valueAt(row, nameField).toString(), rows.valueAt(row, codeField).toInt());
    rows.close();
}

}  // namespace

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
    edtObservacao->setMaxLength(DispatchStore::RemarksLength);
    applyTextCase(edtObservacao, TextCase::Upper);
    form->addRow(QStringLiteral("Setor*"), cbSetor);
    form->addRow(QStringLiteral("Responsável"), cbResponsavel);
    form->addRow(QStringLiteral("Observação"), edtObservacao);
    layout->addWidget(destination);

    auto *reading = new QGroupBox(QStringLiteral(" Leitura das Etiquetas "), this);
    auto *readingLayout = new QVBoxLayout(reading);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Etiqueta ou número/ano:"), reading));
    edtLeitura = new QLineEdit(reading);
    edtLeitura->setObjectName(QStringLiteral("edtLeitura"));
    edtLeitura->setFont(ProgramFonts::tahoma(16, true));
    edtLeitura->setMaxLength(40);
    line->addWidget(edtLeitura, 1);
    readingLayout->addLayout(line);
    lblLeitura = new QLabel(reading);
    lblLeitura->setObjectName(QStringLiteral("lblLeitura"));
    lblLeitura->setWordWrap(true);
    lblLeitura->setFont(ProgramFonts::tahoma(13, true));
    readingLayout->addWidget(lblLeitura);
    layout->addWidget(reading);

    grdRemessa = new QTableWidget(0, 4, this);
    grdRemessa->setObjectName(QStringLiteral("grdRemessa"));
    grdRemessa->setHorizontalHeaderLabels(
        {QStringLiteral("Nº"), QStringLiteral("Protocolo"), QStringLiteral("Solicitante"), QStringLiteral("Assunto")});
    grdRemessa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRemessa->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRemessa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRemessa->verticalHeader()->hide();
    grdRemessa->verticalHeader()->setDefaultSectionSize(20);
    grdRemessa->setWordWrap(false);
    grdRemessa->setItemDelegate(new ZebraRowDelegate(grdRemessa));
    QHeaderView *header = grdRemessa->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Solicitante, QHeaderView::Stretch);
    header->setSectionResizeMode(Assunto, QHeaderView::Stretch);
    layout->addWidget(grdRemessa, 1);

    auto *ending = new QHBoxLayout;
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(ProgramFonts::tahoma(13, true));
    ending->addWidget(lblTotal);
    ending->addStretch(1);
    btnRetirar = button(this, "btnRetirar", QStringLiteral("Retirar"), QStyle::SP_TrashIcon);
    btnGravar = button(this, "btnGravar", QStringLiteral("Gravar"), QStyle::SP_DialogSaveButton);
    btnFechar = button(this, "btnFechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    for (QPushButton *b : {btnRetirar, btnGravar, btnFechar})
        ending->addWidget(b);
    layout->addLayout(ending);

    connect(edtLeitura, &QLineEdit::returnPressed, this, &TFRM_Remessa::read);
    connect(cbSetor, &QComboBox::currentIndexChanged, this,
            [this] { ErrorBox::guard(this, [this] { sectorChosen(); }); });
    connect(btnRetirar, &QPushButton::clicked, this, &TFRM_Remessa::removeChosen);
    connect(btnGravar, &QPushButton::clicked, this, &TFRM_Remessa::save);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    CentreOnScreenWhenShown::install(this);

    ErrorBox::guard(this, [this] { loadSectors(); });
    showList();
    showReading(QStringLiteral("Leia a etiqueta de cada protocolo (ou digite número/ano e Enter)."), false);
    edtLeitura->setFocus(Qt::OtherFocusReason);
}

void TFRM_Remessa::loadSectors() {
    const BusyCursor busy;
    const QSignalBlocker quiet(cbSetor);
    fillCodes(cbSetor, m_unit, SectorStatements::orderedByName(), {}, "IDSETOR", QString(""));
    cbSetor->setCurrentIndex(0);
    sectorChosen();
}

// The persons of the sector chosen; none chosen means the sector itself.
void TFRM_Remessa::sectorChosen() {
    const int sector = cbSetor->currentData().toInt();
    cbResponsavel->clear();
    if (sector == 0) {
        cbResponsavel->setEnabled(false);
        return;
    }
    const BusyCursor busy;
    fillCodes(cbResponsavel, m_unit, ResponsibleStatements::ofSector(), {sector}, "IDRESPONSAVEL", QString(""));
    cbResponsavel->setEnabled(cbResponsavel->count() > 1);
}

void TFRM_Remessa::showReading(const QString &text, bool trouble) {
    QPalette palette = lblLeitura->palette();
    palette.setColor(QPalette::WindowText, trouble ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
    lblLeitura->setPalette(palette);
    lblLeitura->setText(text);
}

void TFRM_Remessa::showList() {
    const QVector<DispatchFolder> &folders = m_dispatch.folders();
    grdRemessa->setRowCount(int(folders.size()));
    for (int row = 0; row < folders.size(); ++row) {
        const DispatchFolder &f = folders.at(row);
        auto *order = new QTableWidgetItem(QString::number(row + 1));
        order->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdRemessa->setItem(row, Ordem, order);
        grdRemessa->setItem(row, Protocolo, new QTableWidgetItem(f.key()));
        grdRemessa->setItem(row, Solicitante, new QTableWidgetItem(f.requester));
        grdRemessa->setItem(row, Assunto, new QTableWidgetItem(f.subject));
    }
    lblTotal->setText(QStringLiteral("Protocolos na remessa: %1").arg(folders.size()));
    btnRetirar->setEnabled(!folders.isEmpty());
    btnGravar->setEnabled(!folders.isEmpty());
}

void TFRM_Remessa::read() {
    const QString typed = edtLeitura->text().trimmed();
    // The next label read replaces what the box holds.
    edtLeitura->selectAll();
    if (typed.isEmpty())
        return;
    DispatchStore::Scan scan;
    const bool ran = ErrorBox::guard(this, [&] {
        const BusyCursor busy;
        scan = m_dispatch.scan(typed);
    });
    if (!ran)
        return;
    switch (scan.result) {
    case DispatchStore::Scan::Result::Added:
        showList();
        grdRemessa->setCurrentCell(grdRemessa->rowCount() - 1, Protocolo);
        showReading(QStringLiteral("%1 - %2 incluído na remessa.").arg(scan.folder.key(), scan.folder.requester),
                    false);
        edtLeitura->clear();
        break;
    case DispatchStore::Scan::Result::Repeated:
        QApplication::beep();
        showReading(scan.message, true);
        edtLeitura->clear();
        break;
    case DispatchStore::Scan::Result::Refused:
        QApplication::beep();
        showReading(scan.message, true);
        break;
    }
}

void TFRM_Remessa::removeChosen() {
    const int row = grdRemessa->currentRow();
    if (row < 0 || row >= m_dispatch.folders().size())
        return;
    const QString key = m_dispatch.folders().at(row).key();
    m_dispatch.remove(row);
    showList();
    if (grdRemessa->rowCount() > 0)
        grdRemessa->setCurrentCell(std::min(row, grdRemessa->rowCount() - 1), Protocolo);
    showReading(QStringLiteral("%1 retirado da remessa.").arg(key), false);
    edtLeitura->setFocus(Qt::OtherFocusReason);
}

void TFRM_Remessa::save() {
    if (m_dispatch.folders().isEmpty())
        return;
    DispatchDestination to;
    to.sector = cbSetor->currentData().toInt();
    to.person = cbResponsavel->isEnabled() ? cbResponsavel->currentData().toInt() : 0;
    to.remarks = edtObservacao->text().trimmed();
    if (to.sector == 0) {
        MessageService::inform(this, Caption, QStringLiteral("Escolha o setor de destino da remessa."),
                               MessageService::Icon::Warning);
        cbSetor->setFocus(Qt::OtherFocusReason);
        return;
    }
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
    showReading(QStringLiteral("Remessa %1/%2 gravada.").arg(saved.number).arg(saved.year), false);
    MessageService::inform(this, Caption,
                           QStringLiteral("Remessa %1/%2 gravada com %3 %4.")
                               .arg(saved.number)
                               .arg(saved.year)
                               .arg(folders)
                               .arg(folders == 1 ? QStringLiteral("protocolo") : QStringLiteral("protocolos")),
                           MessageService::Icon::Information);
    ErrorBox::guard(this,
                    [&] { DispatchSlipPrint(m_unit, m_session, m_present).print(saved.number, saved.year, this); });
    edtLeitura->setFocus(Qt::OtherFocusReason);
}

}  // namespace kalvero
