/*
 * Builds the requester registry window over the registry module's requesters, on RequesterForm's
 * widgets. The person type is a QButtonGroup whose ids are the PersonType values; picking one
 * while editing enables only that type's document box and clears the other document's field. The
 * event filter checks a CPF or CNPJ as its box is left and keeps the result in
 * m_documentValidated; boxAtFault reruns those checks before a save, and duplicateCheckPasses with
 * CheckDocumentsUnique looks the documents up in the whole-table query. m_loadedCpf and
 * m_loadedCnpj keep the documents as loaded, so a changed requester is not refused for its own
 * documents.
 */
#include "TCAD_Solicitantes.h"

#include "RegistryController.h"
#include "RegistryWidgets.h"
#include "data/modules/UnitNumbering.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitStatements.h"
#include "desk/UCpfCnpj.h"
#include "ui/BoxExit.h"
#include "ui/DialogKeys.h"
#include "ui/ErrorBox.h"
#include "ui/FaultMark.h"
#include "ui/RecordGrid.h"
#include "ui/MaskedDigitsEdit.h"
#include "ui/RecordGrid.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kalvero {

namespace {

// Strips blanks so that a value made only of spaces counts as empty.
QString withoutSpaces(QString text) { return text.remove(QLatin1Char(' ')); }

}  // namespace

TCAD_Solicitantes::TCAD_Solicitantes(TUDMCadastro &data, SessionState &session, QWidget *parent)
    : QDialog(parent), m_data(data) {
    setObjectName(QStringLiteral("CAD_Solicitante"));
    RecordSet *records = &data.cdsTBSolicitante;
    // The boxes exist only after build, so the filters and button group come after it.
    form = RequesterForm::build(this, data);
    // Leaving a document box checks the document.
    form.edtCpf->installEventFilter(this);
    form.edtCnpj->installEventFilter(this);
    m_personTypes = new QButtonGroup(this);
    // Ids equal the enum values, so checkedId reads straight back as a PersonType.
    m_personTypes->addButton(form.rbPessoaFisica, PessoaFisica);
    m_personTypes->addButton(form.rbPessoaJuridica, PessoaJuridica);

    // idToggled fires for the button unchecked as well; acting only on the checked one runs
    // personTypeChanged once per change.
    connect(m_personTypes, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            ErrorBox::guard(this, [&] { personTypeChanged(PersonType(id)); });
    });

    RegistryDefinition d;
    d.records = records;
    d.codeField = QStringLiteral("IDSOLICITANTE");
    d.openStatement = RequesterStatements::orderedByName();
    d.incluirStatement = RequesterStatements::orderedByCode();
    d.wholeTableStatement = RequesterStatements::wholeTable();
    d.wholeTableQuery = &data.connectionModule().SQLConsulta;
    d.numbering = [] { return UnitNumbering::requesters(); };
    d.session = &session;
    d.handoff = &SessionState::LastSavedRequesterCode;
    d.handoffOnChange = true;
    d.deleteConfirm = {QStringLiteral("Confirma a deleção deste Solicitante?"), MessageService::Icon::Warning};
    d.deleteFailure = {QStringLiteral("Não foi possível DELETAR este registro, pois existe referência para ele!"),
                       MessageService::Icon::Error};
    d.notRegisteredAlterar = {QStringLiteral("Solicitante não Cadastrado no Sistema!"), MessageService::Icon::Warning};
    d.notRegisteredFind = d.notRegisteredAlterar;
    d.fillIn = {QStringLiteral("Preencha todos os campos corretamente."), MessageService::Icon::Error};
    d.saveConfirm = {QStringLiteral("Confirma a Gravação Deste Solicitante?"), MessageService::Icon::Information};
    d.firstDataBox = form.edtNome;
    d.clearedWhenNotRegistered = {form.edtConsultaNome, form.edtConsultaCpf};
    d.boxAtFault = [this] { return boxAtFault(); };
    d.ownDuplicateCheck = [this] { return duplicateCheckPasses(); };
    d.afterOpen = [this] {
        form.edtConsultaCpf->clear();
        form.edtConsultaCodigo->setEnabled(true);
    };
    d.afterIncluir = [this] {
        m_documentValidated = false;
        // A new requester starts as a physical person with no document checked yet.
        setPersonType(PessoaFisica);
    };
    d.afterAlterar = [this] {
        // Stored documents count as valid and are kept to compare against at save time.
        m_documentValidated = true;
        m_loadedCpf = m_data.cdsTBSolicitante.field(QStringLiteral("CPF")).asString();
        m_loadedCnpj = m_data.cdsTBSolicitante.field(QStringLiteral("CNPJ")).asString();
        // Code search is off while a record is changed; afterOpen and afterSave turn it back on.
        form.edtConsultaCodigo->setEnabled(false);
        // A stored CNPJ makes the requester a legal person; otherwise physical.
        setPersonType(m_loadedCnpj.isEmpty() ? PessoaFisica : PessoaJuridica);
    };
    d.afterSave = [this] {
        clearPersonType();
        form.edtConsultaNome->clear();
        form.edtConsultaCodigo->setEnabled(true);
        form.btnIncluir->setFocus(Qt::OtherFocusReason);
    };
    d.afterCancel = [this] {
        clearPersonType();
        form.edtConsultaCpf->clear();
    };
    d.afterDelete = [this] { clearPersonType(); };
    d.afterCurrentVersion = [this] {
        // The record's own documents are now the ones the other workstation wrote.
        m_loadedCpf = m_data.cdsTBSolicitante.valueAsRead(QStringLiteral("CPF")).toString();
        m_loadedCnpj = m_data.cdsTBSolicitante.valueAsRead(QStringLiteral("CNPJ")).toString();
    };
    registry = new RegistryController(this, form, std::move(d));

    registry->addCodeFind(form.edtConsultaCodigo, form.btnLocalizar);
    registry->addTextSearch(form.edtConsultaNome, RequesterStatements::nameContaining());
    // The CPF and CNPJ searches search by the box's digits, not its masked text.
    registry->addTextSearch(form.edtConsultaCpf, RequesterStatements::cpfContaining(),
                            [this] { return form.edtConsultaCpf->digits(); }, RequesterStatements::orderedByName());
    registry->addTextSearch(form.edtConsultaCnpj, RequesterStatements::cnpjContaining(),
                            [this] { return form.edtConsultaCnpj->digits(); }, RequesterStatements::orderedByName());
    connect(form.grid, &RecordGrid::listDoubleClicked, this,
            [this] { ErrorBox::guard(this, [this] { registry->alterar(); }); });

    DialogKeys::install(this);
    registry->open();
}

TCAD_Solicitantes::~TCAD_Solicitantes() = default;

// With no button checked checkedId gives -1, which is NoType.
TCAD_Solicitantes::PersonType TCAD_Solicitantes::personType() const { return PersonType(m_personTypes->checkedId()); }

void TCAD_Solicitantes::setPersonType(PersonType type) {
    // Only PessoaFisica or PessoaJuridica may be passed: NoType has no button. Checking an already
    // checked button emits no idToggled, so in that case personTypeChanged is called directly to
    // set the boxes anyway.
    QAbstractButton *button = m_personTypes->button(type);
    if (button->isChecked())
        personTypeChanged(type);
    else
        button->setChecked(true);
}

void TCAD_Solicitantes::clearPersonType() {
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while both
    // are cleared.
    m_personTypes->setExclusive(false);
    form.rbPessoaFisica->setChecked(false);
    form.rbPessoaJuridica->setChecked(false);
    m_personTypes->setExclusive(true);
    form.rgTipoSolicitante->setEnabled(true);
}

void TCAD_Solicitantes::personTypeChanged(PersonType type) {
    // Outside editing a type change leaves the boxes and record alone.
    if (!registry->isEditing())
        return;
    RecordSet &records = m_data.cdsTBSolicitante;
    // The box that takes the document gets the focus before the other one
    // is disabled, so no box is left by being disabled.
    MaskedDigitsEdit *keep = type == PessoaFisica ? form.edtCpf : form.edtCnpj;
    MaskedDigitsEdit *drop = type == PessoaFisica ? form.edtCnpj : form.edtCpf;
    // The document of the other type is cleared: picking physical clears CNPJ, picking legal
    // clears CPF.
    records.field(type == PessoaFisica ? QStringLiteral("CNPJ") : QStringLiteral("CPF")).clear();
    m_changingType = true;
    keep->setEnabled(true);
    keep->setFocus(Qt::OtherFocusReason);
    drop->setEnabled(false);
    m_changingType = false;
}

bool TCAD_Solicitantes::eventFilter(QObject *watched, QEvent *event) {
    // A document box being left is checked only while editing and not during a type change; the
    // check runs under ErrorBox::guard.
    if ((watched == form.edtCpf || watched == form.edtCnpj) && leavesBox(event) && !m_changingType && registry->isEditing())
        ErrorBox::guard(this, [&] { watched == form.edtCpf ? leaveCpfBox() : leaveCnpjBox(); });
    return QDialog::eventFilter(watched, event);
}

void TCAD_Solicitantes::leaveCpfBox() {
    const QString cpf = form.edtCpf->digits();
    // A CPF passes only with exactly 11 digits and a valid CpfIsValid result; a CNPJ needs 14
    // digits. A failure shows the message and leaves m_documentValidated false.
    m_documentValidated = cpf.size() == 11 && CpfIsValid(cpf);
    if (!m_documentValidated)
        registry->inform({QStringLiteral("Número do CPF inválido!"), MessageService::Icon::Error});
}

void TCAD_Solicitantes::leaveCnpjBox() {
    const QString cnpj = form.edtCnpj->digits();
    m_documentValidated = cnpj.size() == 14 && CnpjIsValid(cnpj);
    if (!m_documentValidated)
        registry->inform({QStringLiteral("Número do CNPJ inválido!"), MessageService::Icon::Error});
}

// Each non-empty document box is checked again, with its message on failure; when both hold digits
// the CNPJ check runs last, so m_documentValidated keeps its result. The entries then go in order:
// a person type chosen, the type's document present and valid (the CPF unless the type is legal),
// a name with a code, and a state required only of a legal person.
QWidget *TCAD_Solicitantes::boxAtFault() {
    if (!withoutSpaces(form.edtCpf->digits()).isEmpty())
        leaveCpfBox();
    if (!withoutSpaces(form.edtCnpj->digits()).isEmpty())
        leaveCnpjBox();
    const PersonType type = personType();
    MaskedDigitsEdit *document = type == PessoaJuridica ? form.edtCnpj : form.edtCpf;
    return FaultMark::firstAtFault({
        {form.rbPessoaFisica, type != NoType},
        {document, !document->digits().isEmpty() && m_documentValidated},
        {form.edtNome, !form.edtNome->text().trimmed().isEmpty() && !form.edtCodigo->text().isEmpty()},
        {form.edtUf, type != PessoaJuridica || !form.edtUf->text().isEmpty()},
    });
}

bool TCAD_Solicitantes::duplicateCheckPasses() {
    // A new requester always has its documents looked up.
    if (registry->RegistryMode() == RegistryController::Mode::New)
        return CheckDocumentsUnique();
    // A changed requester whose documents are as they were loaded needs no lookup.
    if (form.edtCpf->digits() == m_loadedCpf && form.edtCnpj->digits() == m_loadedCnpj)
        return true;
    return CheckDocumentsUnique();
}

bool TCAD_Solicitantes::CheckDocumentsUnique() {
    // In Change mode a document equal to the one loaded is not looked up.
    const bool changed = registry->RegistryMode() == RegistryController::Mode::Change;
    const QString cpf = withoutSpaces(form.edtCpf->digits());
    const QString cnpj = withoutSpaces(form.edtCnpj->digits());
    RecordSet &consulta = registry->wholeTable();
    // A new record left pending by a save that lost its connection may be in
    // the table already: its own document is no duplicate.
    RecordSet &records = m_data.cdsTBSolicitante;
    const bool pending = !changed && records.changeCount() > 0;
    // Outside that pending case no code is excluded and ownCode stays 0.
    const qint64 ownCode = pending ? records.field(QStringLiteral("IDSOLICITANTE")).asInteger() : 0;
    const auto registered = [&](const QString &column, const QString &value) {
        // A match counts unless it is the pending record's own row.
        if (!consulta.locate(column, value))
            return false;
        return !(pending && consulta.field(QStringLiteral("IDSOLICITANTE")).asInteger() == ownCode);
    };
    bool unique = true;
    // Both documents are checked, so both warnings can appear in one save; either clash makes the
    // result false.
    if (!cpf.isEmpty() && !(changed && cpf == m_loadedCpf) && registered(QStringLiteral("CPF"), cpf)) {
        registry->inform({QStringLiteral("Esse CPF já está cadastrado!"), MessageService::Icon::Warning});
        unique = false;
    }
    if (!cnpj.isEmpty() && !(changed && cnpj == m_loadedCnpj) && registered(QStringLiteral("CNPJ"), cnpj)) {
        registry->inform({QStringLiteral("Esse CNPJ já está cadastrado!"), MessageService::Icon::Warning});
        unique = false;
    }
    return unique;
}

}  // namespace kalvero
