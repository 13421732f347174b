/*
 * Builds the operator password register over the access module's tbOperacao and hands its
 * behaviour to AccessRegistryController. The constructor first lays out the form: a user-code
 * search box with Localizar, boxes for user, password and name, and a level group bound to ACESSO.
 * It then fills an AccessRegistryDefinition with the key field, the duplicate query (qrLocaliza
 * loaded with the whole operator table), the messages and the checks. The controller comes only
 * after all widgets exist, because its constructor wires the commands and keys to them. The
 * password's typed text and its restoration on a refused write are shared between two callbacks.
 */
#include "TFrmCadSenha.h"

#include "AccessRegistryController.h"
#include "Tdm2.h"
#include "data/access/OperatorPasswords.h"
#include "data/modules/AccessStatements.h"
#include "registries/RegistryWidgets.h"
#include "ui/ChoiceBinding.h"
#include "ui/PasswordBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace kalvero {

namespace {
// The code length governs three things: the search box's limit, the data check, and findLength, so
// Localizar acts only on exactly 4 characters.
constexpr int UserCodeLength = 4;
constexpr int PasswordLength = 5;
}  // namespace

TFrmCadSenha::TFrmCadSenha(Tdm2 &access, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCadSenha"));
    RecordSet *records = &access.tbOperacao;
    RegistryForm::Settings settings{QStringLiteral("Cadastro de Senha"), QStringLiteral("Senhas"), records,
                                    {QStringLiteral("USUARIO"), QStringLiteral("ACESSO"), QStringLiteral("NOME")},
                                    false, false, QSize(720, 480)};
    settings.editCaption = QStringLiteral("Manutenção das Senhas");
    settings.searchCaption = QStringLiteral("Consulta por Usuário");
    settings.closeBox = false;
    form = RegistryForm::build(this, settings);

    using namespace RegistryWidgets;
    // Typing here and pressing Localizar finds the code among the loaded rows. Any length other
    // than 4 is ignored without a message.
    edtConsultaUsuario = codeSearchBox(form, "edtConsultaUsuario", 0, QStringLiteral("Usuário:"), UserCodeLength);
    btnLocalizar = findButton(form, 0, QStringLiteral("Localizar"));

    edtUsuario =
        dataBox(form, "edtUsuario", 0, QStringLiteral("Usuário"), records, QStringLiteral("USUARIO"), TextCase::AsTyped);
    edtUsuario->setMaximumWidth(80);
    edtSenha = dataBox(form, "edtSenha", 1, QStringLiteral("Senha"), records, QStringLiteral("SENHA"), TextCase::AsTyped);
    // The box shows asterisks, since it is bound to the SENHA field of the record being edited.
    showAsAsterisks(edtSenha);
    edtSenha->setMaximumWidth(80);
    edtNome = dataBox(form, "edtNome", 2, QStringLiteral("Nome"), records, QStringLiteral("NOME"));

    auto *levels = new QGroupBox(QStringLiteral("Nível de Usuário"), form.grpDados);
    auto *row = new QHBoxLayout(levels);
    rbAdministrador = new QRadioButton(QStringLiteral("Administrador"), levels);
    rbAdministrador->setObjectName(QStringLiteral("rbAdministrador"));
    rbAvancado = new QRadioButton(QStringLiteral("Avançado"), levels);
    rbAvancado->setObjectName(QStringLiteral("rbAvancado"));
    rbBasico = new QRadioButton(QStringLiteral("Básico"), levels);
    rbBasico->setObjectName(QStringLiteral("rbBasico"));
    // Each button's id is its level value (Administrador, Avancado, Basico), which links the
    // buttons to ACESSO through ChoiceBinding.
    rgNivel = new QButtonGroup(this);
    rgNivel->addButton(rbAdministrador, Administrador);
    rgNivel->addButton(rbAvancado, Avancado);
    rgNivel->addButton(rbBasico, Basico);
    for (QRadioButton *b : {rbAdministrador, rbAvancado, rbBasico})
        row->addWidget(b);
    form.dataLayout->addWidget(levels, 3, 0, 1, 2);
    ChoiceBinding::bind(rgNivel, records, QStringLiteral("ACESSO"));

    // Each widget is chained to the next, so Tab runs from Usuário through the three levels to
    // Gravar and Cancelar.
    QWidget *order[] = {edtUsuario, edtSenha, edtNome, rbAdministrador, rbAvancado, rbBasico, form.btnGravar,
                        form.btnCancelar};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    AccessRegistryDefinition d;
    d.records = records;
    d.keyField = QStringLiteral("USUARIO");
    d.keyBox = edtUsuario;
    d.duplicateStatement = OperatorStatements::wholeTable();
    d.duplicateQuery = &access.qrLocaliza;
    d.findLength = UserCodeLength;
    d.fillIn = {QStringLiteral("Preencha todos os campos corretamente."), MessageService::Icon::Warning};
    d.saveConfirm = {QStringLiteral("Confirmar a Gravação deste Usuário?"), MessageService::Icon::Question};
    d.alreadyRegistered = {QStringLiteral("Usuário já Cadastrado no Sistema..."), MessageService::Icon::Error};
    d.deleteConfirm = {QStringLiteral("Confirma a Deleção deste Usuário?"), MessageService::Icon::Warning};
    d.notRegisteredFind = {QStringLiteral("Usuário não cadastrado no Sistema!"), MessageService::Icon::Question};
    d.firstDataBox = edtUsuario;
    // A password is kept only as its hash, so the box of a saved operator is
    // empty: left empty, the operator keeps the password they have.
    d.requiredDataPresent = [this, records] {
        // Example: a saved operator with a non-empty SENHA_HASH and an empty box passes. A new
        // record has no hash, so it needs exactly 5 characters. The name must have at least 3
        // characters once trimmed, so "AB " fails.
        const bool keepsPassword =
            edtSenha->text().isEmpty() && !records->field(QStringLiteral("SENHA_HASH")).asString().isEmpty();
        return edtUsuario->text().size() == UserCodeLength &&
               (edtSenha->text().size() == PasswordLength || keepsPassword) && edtNome->text().trimmed().size() > 2;
    };
    // The shared_ptr lets both lambdas, each copied into the definition, see the same string.
    // beforeWrite stores what hashTyped returns, and writeRefused puts it back into SENHA only
    // when it is non-empty.
    auto typedPassword = std::make_shared<QString>();
    d.beforeWrite = [records, typedPassword] { *typedPassword = OperatorPasswords::hashTyped(*records); };
    d.writeRefused = [records, typedPassword] {
        if (!typedPassword->isEmpty())
            records->field(QStringLiteral("SENHA")).setValue(*typedPassword);
    };
    // Every new operator starts at the Administrador level before anything is typed.
    d.newRecordValues = [] { return QVariantMap{{QStringLiteral("ACESSO"), int(Administrador)}}; };
    // The controller is a child QObject of this window, so it is destroyed with it. Its destructor
    // closes tbOperacao and qrLocaliza.
    registry = new AccessRegistryController(this, form, std::move(d));
    registry->addFind(edtConsultaUsuario, btnLocalizar);
    // Reloads the rows through the standing statement, shows the browse tab and focuses Incluir.
    registry->open();
}

TFrmCadSenha::~TFrmCadSenha() = default;

}  // namespace kalvero
