#include "TCad_EntidadeNovo.h"

#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitStatements.h"
#include "data/session/EntitySession.h"
#include "data/session/StateNames.h"
#include "desk/RecordWrite.h"
#include "desk/UCpfCnpj.h"
#include "ui/BoxExit.h"
#include "ui/DialogKeys.h"
#include "ui/EnterAsTab.h"
#include "ui/ErrorBox.h"
#include "ui/FaultMark.h"
#include "ui/MessageService.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero {

namespace {

const QString Caption = QStringLiteral("Atenção");
const QString CnpjInvalid = QStringLiteral("CNPJ Inválido!");

}  // namespace

TCad_EntidadeNovo::TCad_EntidadeNovo(TUDMCadastro &data, SessionState &session, QWidget *parent)
    : QDialog(parent), m_entity(data.cdsTBEntidade), m_session(session) {
    setObjectName(QStringLiteral("CAD_Entidade"));
    form = EntityForm::build(this, m_entity);

    connect(form.btnGravar, &QPushButton::clicked, this, [this] { ErrorBox::guard(this, [this] { gravar(); }); });
    connect(form.btnSair, &QPushButton::clicked, this, &TCad_EntidadeNovo::sair);
    // However the window closes, the record set closes with it and a row
    // not saved is discarded.
    connect(this, &QDialog::finished, this, [this] { m_entity.close(); });
    form.edtCnpj->installEventFilter(this);
    form.btnSair->installEventFilter(this);
    EnterAsTab::enable(this);
    DialogKeys::install(this);

    loadEntity();
}

TCad_EntidadeNovo::~TCad_EntidadeNovo() { m_entity.close(); }

void TCad_EntidadeNovo::loadEntity() {
    RecordSet &e = m_entity;
    e.openWith(EntityStatements::standing());
    e.first();
    if (e.isEmpty()) {
        e.append();
        e.field(QStringLiteral("ESTADO")).setAsString(QStringLiteral("PARAÍBA"));
        e.field(QStringLiteral("RESPONSAVEL_RELATORIO_1")).setAsString(QStringLiteral("Funcionário(a) Emitente"));
        e.field(QStringLiteral("RESPONSAVEL_RELATORIO_2"))
            .setAsString(QStringLiteral("Tesoureiro(a) ou Ordenador da Despesa"));
    } else {
        e.edit();
    }
    form.edtCnpj->setText(e.field(QStringLiteral("CNPJ")).asString());
    form.edtCnpj->setFocus(Qt::OtherFocusReason);
}

void TCad_EntidadeNovo::done(int result) {
    // Boxes losing the focus to a closing window are not left.
    m_closing = true;
    QDialog::done(result);
}

bool TCad_EntidadeNovo::eventFilter(QObject *watched, QEvent *event) {
    if (watched == form.edtCnpj && leavesBox(event) && !m_closing && m_entity.isEditing()) {
        // The mouse pressed on "&Sair" waits for its release: a press that
        // becomes a click leaves the window unsaved whatever the CNPJ holds;
        // one released elsewhere leaves the box like any other exit.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason &&
            QApplication::focusWidget() == form.btnSair)
            m_cnpjExitPending = true;
        else
            leaveCnpjBox();
    } else if (watched == form.btnSair && event->type() == QEvent::MouseButtonRelease && m_cnpjExitPending) {
        // Checked once the release has had its effect: a click has closed the window by then.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_cnpjExitPending)
                return;
            m_cnpjExitPending = false;
            if (!m_closing && m_entity.isEditing())
                leaveCnpjBox();
        }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TCad_EntidadeNovo::leaveCnpjBox() {
    if (CnpjIsValid(form.edtCnpj->text()))
        return;
    warn(CnpjInvalid);
    form.edtCnpj->setFocus(Qt::OtherFocusReason);
}

void TCad_EntidadeNovo::warn(const QString &text) {
    MessageService::inform(this, Caption, text, MessageService::Icon::Warning);
}

void TCad_EntidadeNovo::gravar() {
    // Blanks around a name do not count towards its length.
    if (QWidget *box = FaultMark::firstAtFault({{form.edtCnpj, form.edtCnpj->text().size() >= 4},
                                                {form.edtPrefeito, form.edtPrefeito->text().trimmed().size() >= 4},
                                                {form.edtTesoureiro, form.edtTesoureiro->text().trimmed().size() >= 4},
                                                {form.edtCidade, form.edtCidade->text().trimmed().size() >= 4}})) {
        FaultMark::refuse(box, [&] { warn(QStringLiteral("Informações Inválidas para Gravação!")); });
        return;
    }
    // The accelerator saves without leaving the CNPJ box: its check is made
    // here too, so that no invalid CNPJ is ever written.
    if (!CnpjIsValid(form.edtCnpj->text())) {
        warn(CnpjInvalid);
        form.edtCnpj->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!MessageService::confirm(this, Caption, QStringLiteral("Confirma a Gravação?"), MessageService::Icon::Question))
        return;
    RecordSet &e = m_entity;
    e.field(QStringLiteral("CNPJ")).setAsString(form.edtCnpj->text());
    postAndApply(e);
    // The session follows the entity as stored: a refused write leaves it
    // as it was.
    readEntityIntoSession(e, m_session);
    accept();
}

void TCad_EntidadeNovo::sair() {
    m_entity.cancel();
    close();
}

}  // namespace kalvero
