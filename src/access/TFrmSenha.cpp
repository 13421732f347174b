/*
 * Runs the login window in two steps. First the operator's code and password go to login(), which
 * opens the access database, checks them, reads the operator's row and fills the unit list from
 * the units table. Then a unit picked in the list shows its folder, and defineUnit() opens that
 * unit's database on the unit module and accepts the dialog. LoginAccepted and UnitChosen are set
 * by these handlers and read by done(), which asks the program to exit unless both are true. The
 * unit list and "Definir Unidade" stay disabled until a login succeeds, and after either registry
 * closes the form returns to its first state.
 */
#include "TFrmSenha.h"

#include "TFrmCadSenha.h"
#include "TFrmCadUnidadeTrabalho.h"

#include "Tdm2.h"
#include "data/ProgramPaths.h"
#include "data/access/OperatorPasswords.h"
#include "data/firebird/Connection.h"
#include "data/modules/TDM.h"
#include "data/session/ProgramIdentity.h"
#include "data/session/ServerAddress.h"
#include "data/session/SessionState.h"
#include "ui/EnterAsTab.h"
#include "ui/ErrorBox.h"
#include "ui/FormParts.h"
#include "ui/ScreenCentre.h"
#include "ui/MessageService.h"
#include "ui/PasswordBox.h"
#include "ui/ProgramExit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvero {

namespace {

using FormParts::named;

// Shown in lblCaminho while no unit is chosen; enterFirstState and the failure path of defineUnit
// put it back.
const QString NoPath = QStringLiteral("...");

// White bold captions, so they stay readable over the dark gradient that paintEvent draws behind
// every widget.
QLabel *fieldLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    return label;
}

}  // namespace

// Builds the widgets, layout, tab order and signal wiring. It ends with the registry buttons, the
// unit list and "Definir Unidade" disabled, so a successful login() is the only way forward.
TFrmSenha::TFrmSenha(Tdm2 &access, TDM &unit, SessionState &session, QWidget *owner)
    : QDialog(owner), m_access(access), m_unit(unit), m_session(session) {
    setWindowTitle(QStringLiteral("Acesso e Seleção da Unidade de Trabalho"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(464, 300);
    setModal(true);

    lblVersao = named(new QLabel(this), "lblVersao");
    lblVersao->setAlignment(Qt::AlignCenter);
    lblVersao->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));

    edtUsuario = named(new QLineEdit(this), "edtUsuario");
    edtUsuario->setMaxLength(4);
    edtSenha = named(new QLineEdit(this), "edtSenha");
    edtSenha->setMaxLength(5);
    showAsAsterisks(edtSenha);
    btnOK = named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnCadastroSenha = named(new QPushButton(QStringLiteral("Cadastro de Senha"), this), "btnCadastroSenha");
    btnCadastroUnidade =
        named(new QPushButton(QStringLiteral("Cadastro de Unidade"), this), "btnCadastroUnidade");
    cbUnidade = named(new QComboBox(this), "cbUnidade");
    cbUnidade->setEditable(false);
    btnDefinirUnidade = named(new QPushButton(QStringLiteral("Definir Unidade"), this), "btnDefinirUnidade");
    lblCaminhoTitulo =
        named(new QLabel(QStringLiteral("Caminho dos Arquivos de Dados Para Acesso:"), this), "lblCaminhoTitulo");
    lblCaminhoTitulo->setStyleSheet(QStringLiteral("color: white;"));
    lblCaminho = named(new QLabel(NoPath, this), "lblCaminho");
    lblCaminho->setStyleSheet(QStringLiteral("color: #ffef9f; font-weight: bold;"));
    btnFechar = named(new QPushButton(QStringLiteral("Fechar"), this), "btnFechar");
    // Kept out of keyboard focus, so neither Tab nor Enter-as-Tab can reach the button that ends
    // the program.
    btnFechar->setFocusPolicy(Qt::NoFocus);
    // In a QDialog an autoDefault button takes Enter whenever it has focus; turning this off on
    // every button leaves Enter to EnterAsTab.
    for (QPushButton *b : {btnOK, btnCadastroSenha, btnCadastroUnidade, btnDefinirUnidade, btnFechar})
        b->setAutoDefault(false);

    auto *contacts = new QLabel(ProgramIdentity::MakerName + QStringLiteral(" - ") + ProgramIdentity::SupportTelephone +
                                    QStringLiteral(" - ") + ProgramIdentity::EMail,
                                this);
    contacts->setStyleSheet(QStringLiteral("color: #dce8ff; font-size: 10px;"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(fieldLabel(QStringLiteral("Usuário"), this), 0, 0);
    grid->addWidget(edtUsuario, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Senha"), this), 1, 0);
    grid->addWidget(edtSenha, 1, 1);
    // OK spans the two rows of the user and password boxes in column 2, so it sits beside both of
    // them.
    grid->addWidget(btnOK, 0, 2, 2, 1);
    btnOK->setMinimumHeight(46);
    btnOK->setFixedWidth(64);
    btnCadastroSenha->setMinimumWidth(150);
    btnCadastroUnidade->setMinimumWidth(150);
    grid->addWidget(btnCadastroSenha, 0, 3);
    grid->addWidget(btnCadastroUnidade, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Unidade de Trabalho"), this), 2, 0, 1, 4);
    grid->addWidget(cbUnidade, 3, 0, 1, 3);
    grid->addWidget(btnDefinirUnidade, 3, 3);
    grid->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(contacts, 1);
    bottom->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 10);
    layout->addWidget(lblVersao);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(lblCaminhoTitulo);
    layout->addWidget(lblCaminho);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // Together with EnterAsTab, pressing Enter walks this chain: user, password, OK, the two
    // registries, the unit list, then Definir.
    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, btnOK);
    setTabOrder(btnOK, btnCadastroSenha);
    setTabOrder(btnCadastroSenha, btnCadastroUnidade);
    setTabOrder(btnCadastroUnidade, cbUnidade);
    setTabOrder(cbUnidade, btnDefinirUnidade);

    EnterAsTab::enable(this);
    // These three filters feed eventFilter: a click in the user box, focus leaving the password
    // box, and typing in the unit list.
    edtUsuario->installEventFilter(this);
    edtSenha->installEventFilter(this);
    cbUnidade->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, &TFrmSenha::login);
    // activated fires only on a user's choice, so the programmatic clear() and setCurrentIndex(-1)
    // in login and enterFirstState never reach unitPicked.
    connect(cbUnidade, &QComboBox::activated, this, &TFrmSenha::unitPicked);
    connect(btnDefinirUnidade, &QPushButton::clicked, this, &TFrmSenha::defineUnit);
    // Default registries. They are public members, so a caller may replace them; login enables a
    // registry button only while its function is non-null.
    openOperatorRegistry = [this](QWidget *owner) { TFrmCadSenha(m_access, owner).exec(); };
    openUnitRegistry = [this](QWidget *owner) { TFrmCadUnidadeTrabalho(m_access, m_session, owner).exec(); };
    // Both registry buttons go through openRegistry, which resets the form once the registry
    // dialog closes.
    connect(btnCadastroSenha, &QPushButton::clicked, this, [this] { openRegistry(openOperatorRegistry); });
    connect(btnCadastroUnidade, &QPushButton::clicked, this, [this] { openRegistry(openUnitRegistry); });
    // Asks the program to exit before rejecting, whatever the two flags hold; done() then adds its
    // own request when the flags are not both true.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        ProgramExit::request();
        reject();
    });

    // First state: until a login succeeds, only the user and password boxes, OK and Fechar can be
    // used.
    btnCadastroSenha->setEnabled(false);
    btnCadastroUnidade->setEnabled(false);
    cbUnidade->setEnabled(false);
    btnDefinirUnidade->setEnabled(false);
}

TFrmSenha::~TFrmSenha() = default;

// On its server, or the folder alone when the embedded engine opens it.
QString TFrmSenha::shownPath(const QString &folder) const {
    // For example, server "srv" and folder "/u/01" give "srv:/u/01", while an empty server address
    // gives just "/u/01".
    return m_session.ServerAddress.isEmpty() ? folder : m_session.ServerAddress + QLatin1Char(':') + folder;
}

void TFrmSenha::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; they skip
    // the reset so that half-entered data survives.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    lblVersao->setText(QStringLiteral("Kalvero - V.") + m_session.ProgramVersion);
    // Clearing both flags on each explicit show means a reshown dialog demands a new login and a
    // new unit before done() lets the program go on.
    LoginAccepted = false;
    UnitChosen = false;
    edtUsuario->setFocus();
    cbUnidade->setEnabled(false);
    btnDefinirUnidade->setEnabled(false);
    // Set before updateCheck runs, since the check is meant to run once the program folder is
    // known.
    m_session.ProgramFolder = ProgramPaths::programFolder();
    // The check may take a moment; the window is on the screen first.
    QTimer::singleShot(0, this, [this] {
        // With no updateCheck assigned, the timer does nothing.
        if (!updateCheck)
            return;
        updateCheck();
        // An update accepted ends the program: nobody logs in after it.
        if (ProgramExit::requested())
            reject();
    });
}

// The window is frameless, so this paint makes its whole look: a vertical gradient from dark to
// lighter blue, a darker 40-pixel header band, and two translucent circles near the lower corners.
void TFrmSenha::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(21, 67, 130));
    background.setColorAt(1, QColor(52, 120, 196));
    p.fillRect(rect(), background);
    // The header band and a faint seal behind the boxes.
    p.fillRect(QRect(0, 0, width(), 40), QColor(12, 40, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPoint(width() - 70, height() - 90), 120, 120);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawEllipse(QPoint(60, height() - 40), 90, 90);
}

// Cuts the window to a rectangle with corners of radius 10. The path is flattened to a polygon, so
// the mask edge is not anti-aliased.
void TFrmSenha::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Rounded corners: ellipses of 20 by 20 pixels. (A screen-less platform
    // has no window shapes.)
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Enables OK only after the password box is left, and keeps typed characters from choosing a unit
// in the list.
bool TFrmSenha::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edtUsuario && event->type() == QEvent::MouseButtonPress) {
        // A click into the user box starts a new entry: OK waits for the password.
        btnOK->setEnabled(false);
    } else if (watched == edtSenha && event->type() == QEvent::FocusOut) {
        // Losing focus because the window was deactivated or a popup opened does not count as
        // leaving the box. Any other reason enables OK.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            btnOK->setEnabled(true);
            // When the box is left by keyboard, focus is moved to OK on the next pass of the event
            // loop; doing it at once would be overridden by the focus change still in progress.
            // For example, Enter after the password reaches OK, even if the tab chain would pass
            // it.
            if (reason != Qt::MouseFocusReason)
                QTimer::singleShot(0, btnOK, [this] { btnOK->setFocus(Qt::TabFocusReason); });
        }
    } else if (watched == cbUnidade && event->type() == QEvent::KeyPress) {
        // Typing does not pick a unit: only the list, the arrows and the mouse do.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Printable keys are swallowed, which stops the list's type-ahead search. Arrows, Enter
        // and Escape carry empty or non-printable text and reach the list as usual.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    // Every event not handled above goes to the base filter.
    return QDialog::eventFilter(watched, event);
}

// The two record sets are closed before the connection they read through.
void TFrmSenha::closeAccessData() {
    m_access.tbOperacao.close();
    m_access.tbAcesso.close();
    m_access.MDatabaseSenha.close();
}

// Any exception is shown by ErrorBox and leaves the flags as they were before the attempt.
void TFrmSenha::login() {
    ErrorBox::guard(this, [this] {
        // The program folder and server address are read again on each attempt, and the connection
        // is closed before it is renamed, so a changed server address applies without a restart.
        m_session.ProgramFolder = ProgramPaths::programFolder();
        m_session.ServerAddress = ReadServerAddress(m_session.ProgramFolder);
        m_access.MDatabaseSenha.close();
        m_access.MDatabaseSenha.setDatabaseName(
            Tdm2::databaseNameFor(m_session.ServerAddress, m_session.ProgramFolder));
        m_access.MDatabaseSenha.open();
        // Closed whatever the outcome; a failing close must not hide the outcome.
        const auto closer = qScopeGuard([this] {
            try {
                closeAccessData();
            } catch (const std::exception &) {
            }
        });

        // A positive waitSeconds takes precedence over acceptance, so while a wait is due the
        // operator table is never opened.
        const auto checked = OperatorPasswords(m_access.MDatabaseSenha).check(edtUsuario->text(), edtSenha->text());
        if (checked.waitSeconds > 0) {
            MessageService::inform(this, QStringLiteral("Acesso ao Sistema"),
                                   OperatorPasswords::waitMessage(checked.waitSeconds), MessageService::Icon::Warning);
            edtUsuario->setFocus();
            LoginAccepted = false;
            return;
        }
        RecordSet &operators = m_access.tbOperacao;
        operators.open();
        // locate also places the cursor on the operator's row, and the fields below are read from
        // that row. A rejected password and an unknown user give the same message.
        const bool found = checked.accepted && operators.locate(QStringLiteral("USUARIO"), edtUsuario->text());
        if (!found) {
            MessageService::inform(this, QStringLiteral("Acesso ao Sistema"),
                                   QStringLiteral("Operador e/ou SENHA inválidos !"), MessageService::Icon::Warning);
            edtUsuario->setFocus();
            LoginAccepted = false;
            return;
        }
        cbUnidade->setEnabled(true);
        btnDefinirUnidade->setEnabled(true);
        // ACESSO equal to 1 enables the registry buttons, and then only those whose function is
        // set. The same field becomes the session's OperatorLevel.
        const bool administrator = operators.field(QStringLiteral("ACESSO")).asInteger() == 1;
        btnCadastroSenha->setEnabled(administrator && openOperatorRegistry != nullptr);
        btnCadastroUnidade->setEnabled(administrator && openUnitRegistry != nullptr);
        m_session.OperatorCode = operators.field(QStringLiteral("USUARIO")).asString();
        m_session.OperatorName = operators.field(QStringLiteral("NOME")).asString();
        m_session.OperatorLevel = int(operators.field(QStringLiteral("ACESSO")).asInteger());
        // Every write from here on goes on the trails under this operator.
        m_access.MDatabaseSenha.setTrailOperator(m_session.OperatorCode);
        m_unit.MDatabasePrincipal.setTrailOperator(m_session.OperatorCode);

        // Each item is "CODIGO-PREFEITURA", for example "03-CENTRO"; findUnitRow later takes the
        // item's first two characters as the code.
        cbUnidade->clear();
        RecordSet &units = m_access.tbAcesso;
        units.open();
        for (units.first(); !units.eof(); units.next())
            cbUnidade->addItem(units.field(QStringLiteral("CODIGO")).asString() + QLatin1Char('-') +
                               units.field(QStringLiteral("PREFEITURA")).asString());
        units.close();
        // With no current item, defineUnit refuses to go on until the user picks a unit.
        cbUnidade->setCurrentIndex(-1);
        cbUnidade->setFocus();
        LoginAccepted = true;
    });
}

// On success, leaves tbAcesso open and positioned on the unit's row, and callers read CAMINHO and
// the other fields from that row. For "03-CENTRO" it looks up CODIGO "03".
bool TFrmSenha::findUnitRow(const QString &item) {
    RecordSet &units = m_access.tbAcesso;
    units.open();
    return units.locate(QStringLiteral("CODIGO"), QVariant(item.left(2)));
}

// Shows the picked unit's folder without opening its database. The database is opened only by
// defineUnit.
void TFrmSenha::unitPicked() {
    ErrorBox::guard(this, [this] {
        if (cbUnidade->currentText().isEmpty()) {
            MessageService::inform(this, QStringLiteral("Atenção"),
                                   QStringLiteral("Por favor, selecione uma UNIDADE DE TRABALHO !"),
                                   MessageService::Icon::Warning);
            cbUnidade->setFocus();
            UnitChosen = false;
            return;
        }
        // If no row is found, the label and UnitChosen keep whatever they held before.
        if (!findUnitRow(cbUnidade->currentText()))
            return;
        lblCaminho->setText(shownPath(m_access.tbAcesso.field(QStringLiteral("CAMINHO")).asString()));
        UnitChosen = true;
    });
}

// On success, the session holds the unit's code, folder and label, the access data is closed, and
// the dialog is accepted.
void TFrmSenha::defineUnit() {
    ErrorBox::guard(this, [this] {
        if (cbUnidade->currentIndex() < 0) {
            MessageService::inform(this, QStringLiteral("Acesso ao Sistema"),
                                   QStringLiteral("Selecione uma unidade de trabalho!"), MessageService::Icon::Warning);
            cbUnidade->setFocus();
            UnitChosen = false;
            return;
        }
        if (!findUnitRow(cbUnidade->currentText())) {
            MessageService::inform(this, QStringLiteral("Atenção"), QStringLiteral("UNIDADE DE TRABALHO não Localizada !"),
                                   MessageService::Icon::Warning);
            cbUnidade->setFocus();
            UnitChosen = false;
            return;
        }
        RecordSet &units = m_access.tbAcesso;
        const QString codigo = units.field(QStringLiteral("CODIGO")).asString();
        const QString caminho = units.field(QStringLiteral("CAMINHO")).asString();
        // If the unit's database fails to open, the selection is cleared and the method calls
        // itself. With the index now at -1, that call takes the first branch, shows "Selecione uma
        // unidade de trabalho!" and returns, so the call goes only one level deep.
        try {
            m_session.UnitLabel = codigo + QLatin1Char('-') + units.field(QStringLiteral("PREFEITURA")).asString();
            m_unit.MDatabasePrincipal.close();
            m_unit.MDatabasePrincipal.setDatabaseName(
                DatabaseTarget::databaseName(m_session.ServerAddress, ProgramPaths::unitDatabase(caminho)));
            m_unit.MDatabasePrincipal.open();
            // UnitFolder and UnitCode are written only after the open has succeeded.
            m_session.UnitFolder = caminho;
            m_session.UnitCode = codigo;
            lblCaminho->setText(shownPath(caminho));
            UnitChosen = true;
        } catch (const std::exception &) {
            MessageService::inform(this, QStringLiteral("Aviso"), QStringLiteral("Banco de dados não localizado!"),
                                   MessageService::Icon::Warning);
            UnitChosen = false;
            cbUnidade->setCurrentIndex(-1);
            lblCaminho->setText(NoPath);
            defineUnit();
            return;
        }
        // accept() goes through done() with both flags true, so no exit is requested.
        closeAccessData();
        accept();
    });
}

// A null registry does nothing. Otherwise the form goes back to its first state once the registry
// closes, so the operator must log in again and sees any operators or units the registry changed.
void TFrmSenha::openRegistry(const std::function<void(QWidget *)> &registry) {
    if (!registry)
        return;
    ErrorBox::guard(this, [&] { registry(this); });
    enterFirstState();
}

// Undoes login and unit choice: both flags cleared, every post-login control disabled, the unit
// list deselected, both boxes emptied, and focus back in the user box.
void TFrmSenha::enterFirstState() {
    LoginAccepted = false;
    UnitChosen = false;
    btnCadastroSenha->setEnabled(false);
    btnCadastroUnidade->setEnabled(false);
    cbUnidade->setCurrentIndex(-1);
    cbUnidade->setEnabled(false);
    btnDefinirUnidade->setEnabled(false);
    lblCaminho->setText(NoPath);
    edtUsuario->clear();
    edtSenha->clear();
    edtUsuario->setFocus();
}

// Runs for every way the dialog ends: accept, reject, Escape and Fechar.
void TFrmSenha::done(int result) {
    QDialog::done(result);
    // Whatever closes the window, the program goes on only with an accepted
    // operator and an opened unit.
    if (!(LoginAccepted && UnitChosen))
        ProgramExit::request();
}

}  // namespace kalvero
