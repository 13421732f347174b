/*
 * Builds a modal dialog that offers one protocol's due date, starting at the current due date or
 * at the entry date when there is none, beside a box for the reason. Confirmar and Enter in the
 * reason box both run confirm. confirm accepts only when the date is not before the entry and the
 * trimmed reason is not blank. Callers then read dueDate and reason. Cancelar rejects without any
 * check.
 */
#include "DueDateChangeDialog.h"

#include "ui/MessageService.h"
#include "ui/ScreenCentre.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// Caps what can be typed in the reason box: longer text is cut off while typing rather than
// refused at confirm.
constexpr int ReasonLength = 200;  // TBPROTOCOLO_PRAZO.MOTIVO
}

DueDateChangeDialog::DueDateChangeDialog(const QString &protocol, const QDate &entry, const QDate &current,
                                         QWidget *parent)
    : QDialog(parent), m_entry(entry) {
    setObjectName(QStringLiteral("AlterarPrevisao"));
    setWindowTitle(QStringLiteral("Alterar Previsão de Resposta"));
    setModal(true);
    CentreOnScreenWhenShown::install(this);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Protocolo Nº ") + protocol, this));
    auto *fields = new QFormLayout;
    // An invalid current date, meaning none is kept yet, falls back to the entry date, which
    // confirm always accepts.
    dtPrevisao = new QDateEdit(current.isValid() ? current : entry, this);
    dtPrevisao->setObjectName(QStringLiteral("dtPrevisao"));
    dtPrevisao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtPrevisao->setCalendarPopup(true);
    fields->addRow(QStringLiteral("Nova &previsão:"), dtPrevisao);
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setMaxLength(ReasonLength);
    edtMotivo->setMinimumWidth(360);
    fields->addRow(QStringLiteral("&Motivo:"), edtMotivo);
    outer->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConfirmar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("C&ancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnConfirmar, btnCancelar}) {
        // With auto-default off, Enter in the date box presses neither button; it confirms only
        // through the reason box's returnPressed below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btnConfirmar, &QPushButton::clicked, this, &DueDateChangeDialog::confirm);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtMotivo, &QLineEdit::returnPressed, this, &DueDateChangeDialog::confirm);
}

QDate DueDateChangeDialog::dueDate() const { return dtPrevisao->date(); }

// Trimmed, so a reason of spaces only counts as empty in confirm and is never handed back with
// blanks at its edges.
QString DueDateChangeDialog::reason() const { return edtMotivo->text().trimmed(); }

void DueDateChangeDialog::confirm() {
    // A date equal to the entry passes; one day earlier is refused, and the dialog stays open with
    // focus on the date box.
    if (dtPrevisao->date() < m_entry) {
        MessageService::inform(this, QStringLiteral("Kalvero"),
                               QStringLiteral("A previsão de resposta não pode ser anterior à data de entrada (%1).")
                                   .arg(m_entry.toString(QStringLiteral("dd/MM/yyyy"))),
                               MessageService::Icon::Warning);
        dtPrevisao->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (reason().isEmpty()) {
        MessageService::inform(this, QStringLiteral("Kalvero"), QStringLiteral("Informe o motivo da alteração da previsão!"),
                               MessageService::Icon::Warning);
        edtMotivo->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

}  // namespace kalvero
