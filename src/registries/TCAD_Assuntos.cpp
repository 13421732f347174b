/*
 * Builds the subject registry window: a RegistryForm over the registry module's subjects, with
 * code and description searches, two bound data boxes, a deadline row of days and day kind, and a
 * list of each subject's required documents. A RegistryDefinition gives the generic
 * RegistryController its statements, messages and hooks, and a ChildListDefinition does the same
 * for the ChildListController over the documents. The deadline is not a field of the subject: it
 * lives in a DeadlineStore, which showDeadline reads into the row and stageAlongside fills from
 * it. open() runs last, once every hook and search is in place.
 */
#include "TCAD_Assuntos.h"

#include "ChildListController.h"
#include "RegistryController.h"
#include "RegistryWidgets.h"
#include "data/modules/UnitNumbering.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitStatements.h"
#include "desk/DeadlineStore.h"
#include "ui/DialogKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

TCAD_Assuntos::TCAD_Assuntos(TUDMCadastro &data, SessionState &session, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CAD_Assunto"));
    form = RegistryForm::build(this, {QStringLiteral("Cadastro de Assuntos"), QStringLiteral("Assunto"),
                                      &data.cdsTBAssunto, {QStringLiteral("IDASSUNTO"), QStringLiteral("DESCRICAO")},
                                      true, false, QSize(700, 540)});

    using namespace RegistryWidgets;
    edtConsultaCodigo = codeSearchBox(form, "edtConsultaCodigo", 0, QStringLiteral("Código:"));
    btnLocalizar = findButton(form, 0);
    edtConsultaDescricao = textSearchBox(form, "edtConsultaDescricao", 1, QStringLiteral("Descrição:"), 80);

    edtCodigo = dataBox(form, "edtCodigo", 0, QStringLiteral("Código*"), &data.cdsTBAssunto, QStringLiteral("IDASSUNTO"));
    edtDescricao =
        dataBox(form, "edtDescricao", 1, QStringLiteral("Descrição*"), &data.cdsTBAssunto, QStringLiteral("DESCRICAO"));

    // The expected time for an answer, which each new protocol of the subject
    // takes as its due date.
    deadlines = std::make_unique<DeadlineStore>(data.connectionModule().MDatabasePrincipal);
    edtPrazo = new QSpinBox(form.grpDados);
    edtPrazo->setObjectName(QStringLiteral("edtPrazo"));
    // The spin box's minimum 0 is the value that shows the special text, so "no deadline" is
    // stored as 0 days.
    edtPrazo->setRange(0, 999);
    edtPrazo->setSpecialValueText(QStringLiteral("0 (sem prazo)"));
    edtPrazo->setMinimumWidth(130);
    cbTipoPrazo = new QComboBox(form.grpDados);
    cbTipoPrazo->setObjectName(QStringLiteral("cbTipoPrazo"));
    cbTipoPrazo->addItems({QStringLiteral("Dias úteis"), QStringLiteral("Dias corridos")});
    {
        auto *caption = new QLabel(QStringLiteral("Prazo (dias)"), form.grpDados);
        caption->setBuddy(edtPrazo);
        auto *row = new QHBoxLayout;
        row->addWidget(edtPrazo);
        row->addWidget(cbTipoPrazo);
        row->addStretch(1);
        // Grid row 2 puts the deadline below the code (row 0) and description (row 1) boxes, with
        // the spin box and kind side by side in column 1.
        form.dataLayout->addWidget(caption, 2, 0);
        form.dataLayout->addLayout(row, 2, 1);
    }

    documentos = ChildListForm::build(form.tabManutencao, QStringLiteral(" Documentos Necessários "),
                                      &data.cdsTBAssunto_Documentos,
                                      {QStringLiteral("IDASSUNTO_DOCUMENTO"), QStringLiteral("NOMEDOCUMENTO"), QStringLiteral("IDASSUNTO")},
                                      RecordGrid::Colours::Plain);
    // Index 1 places the documents between the editLayout's existing widgets, and stretch 1 lets
    // the list take the spare height.
    form.editLayout->insertWidget(1, documentos.group, 1);

    ChildListDefinition children;
    children.children = &data.cdsTBAssunto_Documentos;
    children.nameField = QStringLiteral("NOMEDOCUMENTO");
    children.parentField = QStringLiteral("IDASSUNTO");
    children.codeField = QStringLiteral("IDASSUNTO_DOCUMENTO");
    children.listStatement = SubjectDocumentStatements::ofSubject();
    // Document codes are numbered within the subject given, not across all subjects.
    children.numbering = [](int subject) { return UnitNumbering::requiredDocumentsOf(subject); };
    // Read at call time, so it always gives the code of whichever subject is current; data is
    // captured by reference and must outlive the window.
    children.parentCode = [&data] { return int(data.cdsTBAssunto.field(QStringLiteral("IDASSUNTO")).asInteger()); };
    children.noChildren = {QStringLiteral("Não há documentos cadastrados!"), MessageService::Icon::Error};
    children.deleteConfirm = {QStringLiteral("Confirma a deleção deste documento?"), MessageService::Icon::Information};
    children.deleteFailure = {QStringLiteral("Não foi possível EXCLUIR este registro, pois já existe referência para ele!"),
                              MessageService::Icon::Error};
    documentList = new ChildListController(this, documentos, std::move(children));

    RegistryDefinition d;
    d.records = &data.cdsTBAssunto;
    d.codeField = QStringLiteral("IDASSUNTO");
    d.openStatement = SubjectStatements::orderedByDescription();
    d.incluirStatement = SubjectStatements::orderedByCode();
    d.wholeTableStatement = SubjectStatements::wholeTable();
    d.wholeTableQuery = &data.connectionModule().SQLConsulta;
    d.numbering = [] { return UnitNumbering::subjects(); };
    d.session = &session;
    d.handoff = &SessionState::LastSavedSubjectCode;
    d.handoffOnChange = false;
    d.deleteConfirm = {QStringLiteral("Confirma a deleção deste assunto?"), MessageService::Icon::Information};
    d.deleteFailure = {QStringLiteral("Não foi possível DELETAR este registro, pois existe referência para ele!"),
                       MessageService::Icon::Error};
    d.notRegisteredAlterar = {QStringLiteral("Assunto não Cadastrado no Sistema!"), MessageService::Icon::Error};
    d.notRegisteredFind = {QStringLiteral("Assunto não cadastrado no sistema!"), MessageService::Icon::Error};
    d.fillIn = {QStringLiteral("Preencha o campo Descrição!"), MessageService::Icon::Warning};
    d.saveConfirm = {QStringLiteral("Confirma a Gravação Deste Assunto?"), MessageService::Icon::Information};
    d.firstDataBox = edtDescricao;
    d.focusAfterNo = edtDescricao;
    d.clearedWhenNotRegistered = {edtConsultaDescricao};
    // The code must be present and the description must hold more than blanks: a description of
    // only spaces fails.
    d.requiredDataPresent = [this] { return !edtCodigo->text().isEmpty() && !edtDescricao->text().trimmed().isEmpty(); };
    d.afterIncluir = [this] {
        // A new subject has no stored code yet, so its list is loaded under the provisional code;
        // showDeadline(0) resets the row to a default deadline without asking the store.
        documentList->load(registry->provisionalCode(), false);
        showDeadline(0);
    };
    d.afterAlterar = [this, &data] {
        const int subject = int(data.cdsTBAssunto.field(QStringLiteral("IDASSUNTO")).asInteger());
        documentList->load(subject, true);
        showDeadline(subject);
    };
    // The store's subject rows go with the subject's write, filled by stageAlongside below.
    d.alongside = {&deadlines->subjectRows()};
    d.stageAlongside = [this](int subject) {
        // Index 0 is "Dias úteis", so workingDays is true only for it; showDeadline maps back the
        // same way.
        deadlines->stageSubject(subject, {edtPrazo->value(), cbTipoPrazo->currentIndex() == 0});
    };
    d.afterSave = [this] {
        form.btnIncluir->setFocus(Qt::OtherFocusReason);
        edtConsultaDescricao->clear();
    };
    registry = new RegistryController(this, form, std::move(d));
    registry->addCodeFind(edtConsultaCodigo, btnLocalizar);
    registry->addTextSearch(edtConsultaDescricao, SubjectStatements::descriptionContaining());

    DialogKeys::install(this);
    DialogKeys::moveFocusOnEnter(edtDescricao, form.btnGravar);
    registry->open();
}

// Defined here rather than in the header so that the unique_ptr deletes a DeadlineStore whose type
// is complete.
TCAD_Assuntos::~TCAD_Assuntos() = default;

void TCAD_Assuntos::showDeadline(int subject) {
    // Any code of 0 or below skips the store and takes a default-constructed SubjectDeadline, as
    // after Incluir.
    const SubjectDeadline d = subject > 0 ? deadlines->ofSubject(subject) : SubjectDeadline{};
    edtPrazo->setValue(d.days);
    cbTipoPrazo->setCurrentIndex(d.workingDays ? 0 : 1);
}

}  // namespace kalvero
