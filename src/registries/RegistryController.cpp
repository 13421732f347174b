/*
 * Runs the register behaviour shared by several windows against one browse record set and a
 * definition of statements, messages and optional hooks. The constructor wires the form's commands
 * to this controller. Incluir and Alterar set m_mode and put the record set into editing on the
 * edit tab. Gravar checks, confirms and writes according to that mode, then returns to browsing. A
 * refused write throws Refused, which Gravar catches so the entry stays on the edit tab. Each
 * command ends by calling its after-hook if one is set. Searches reload or position the same
 * record set, and text searches do nothing while a record is being edited.
 */
#include "RegistryController.h"

#include "RegistryCommands.h"
#include "data/records/LikePattern.h"
#include "data/records/SearchText.h"
#include "data/firebird/FirebirdError.h"
#include "data/records/RecordSet.h"
#include "desk/RecordWrite.h"
#include "ui/CurrentVersionOffer.h"
#include "ui/ErrorBox.h"
#include "ui/FaultMark.h"
#include "ui/LockWaitOffer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero {

// The window is the QObject parent, so the controller is destroyed with it and its destructor then
// closes the record set.
RegistryController::RegistryController(QDialog *window, const RegistryForm &form, RegistryDefinition definition)
    : QObject(window), m_window(window), m_form(form), m_def(std::move(definition)) {
    connectRegistryCommands(window, form, this, m_def.records);
}

void RegistryMessage::show(QWidget *owner) const {
    MessageService::inform(owner, QStringLiteral("Kalvero"), text, icon);
}

bool RegistryMessage::ask(QWidget *owner) const {
    return MessageService::confirm(owner, QStringLiteral("Kalvero"), text, icon);
}

RegistryController::~RegistryController() { m_def.records->close(); }

void RegistryController::guarded(const std::function<void()> &handler) { ErrorBox::guard(m_window, handler); }

bool RegistryController::isEditing() const {
    return m_def.records->isEditing();
}

void RegistryController::inform(const RegistryMessage &message) const { message.show(m_window); }

bool RegistryController::confirm(const RegistryMessage &message) const { return message.ask(m_window); }

// The set is closed before its statement changes and reopened after, so every reload runs the new
// statement from scratch.
void RegistryController::reload(const QString &statement, const QVariantList &params) {
    RecordSet *records = m_def.records;
    records->close();
    records->setCommandText(statement, params);
    records->open();
}

void RegistryController::addTextSearch(QLineEdit *box, const QString &likeStatement, std::function<QString()> textOf,
                                       const QString &allStatement) {
    // With no extractor given, the search uses the box's own text.
    if (!textOf)
        textOf = [box] { return box->text(); };
    // The statements and extractor are captured by value because the connection outlives this
    // call.
    connect(box, &QLineEdit::textChanged, this, [this, likeStatement, textOf, allStatement] {
        // Searches act on the list while browsing; a record being entered is never dropped by one.
        if (isEditing())
            return;
        guarded([&] {
            const QString text = textOf();
            // With an empty box and allStatement set, the full list comes back. With an empty box
            // and no allStatement, likeStatement still runs, with a pattern built from the empty
            // text.
            if (text.isEmpty() && !allStatement.isEmpty())
                reload(allStatement);
            else
                reload(likeStatement, {LikePattern::containing(SearchText::fold(text))});
        });
    });
}

void RegistryController::addCodeFind(QLineEdit *box, QAbstractButton *button) {
    connect(button, &QAbstractButton::clicked, this, [this, box] { guarded([this, box] { findCode(box); }); });
}

// An empty box does nothing. Text that is not a whole number, such as "12a", fails toLongLong.
// That case, an inactive set and a code that locate cannot find all give the same not-registered
// message. The checks short-circuit, so locate runs only on a number and an open set.
void RegistryController::findCode(QLineEdit *box) {
    if (box->text().isEmpty())
        return;
    bool number = false;
    const qint64 code = box->text().toLongLong(&number);
    RecordSet *records = m_def.records;
    if (!number || !records->isActive() || !records->locate(m_def.codeField, code))
        inform(m_def.notRegisteredFind);
}

// Reloads with the default order, shows the list and puts the focus on Incluir.
void RegistryController::open() {
    reload(m_def.openStatement);
    m_form.showBrowseTab();
    m_form.btnIncluir->setFocus(Qt::OtherFocusReason);
    if (m_def.afterOpen)
        m_def.afterOpen();
}

// incluirStatement is ordered by code, so last() reaches the highest one. With codes 1, 2 and 7
// the provisional code is 8, and an empty table gives 1. The final code is counted later by the
// numbered save.
void RegistryController::incluir() {
    RecordSet *records = m_def.records;
    reload(m_def.incluirStatement);
    records->last();
    m_provisionalCode = records->isEmpty() ? 1 : int(records->field(m_def.codeField).asInteger()) + 1;
    m_mode = Mode::New;
    m_form.showEditTab();
    // The code field gets the provisional number only after append, so it lands on the new row and
    // not on the last existing one.
    records->append();
    records->field(m_def.codeField).setAsInteger(m_provisionalCode);
    if (m_def.firstDataBox)
        m_def.firstDataBox->setFocus(Qt::OtherFocusReason);
    if (m_def.afterIncluir)
        m_def.afterIncluir();
}

// With no current record, the window tells the user so and clears the listed search boxes. The
// mode stays as it was and the tab does not change.
void RegistryController::alterar() {
    RecordSet *records = m_def.records;
    if (!records->isActive() || records->isEmpty()) {
        inform(m_def.notRegisteredAlterar);
        for (QLineEdit *box : m_def.clearedWhenNotRegistered)
            box->clear();
        return;
    }
    m_mode = Mode::Change;
    m_form.showEditTab();
    records->edit();
    if (m_def.firstDataBox)
        m_def.firstDataBox->setFocus(Qt::OtherFocusReason);
    if (m_def.afterAlterar)
        m_def.afterAlterar();
}

// Gravar does nothing outside editing, so a stray click while browsing writes nothing.
void RegistryController::gravar() {
    if (!isEditing())
        return;
    // The refusal says where: the box at fault gets the focus and stays
    // marked until it changes.
    QWidget *atFault = m_def.boxAtFault ? m_def.boxAtFault() : nullptr;
    // boxAtFault, when set, takes the place of requiredDataPresent. When only requiredDataPresent
    // fails, the first data box is marked.
    if (atFault || (!m_def.boxAtFault && m_def.requiredDataPresent && !m_def.requiredDataPresent())) {
        if (!atFault)
            atFault = m_def.firstDataBox;
        FaultMark::refuse(atFault, [&] { inform(m_def.fillIn); });
        return;
    }
    // Answering No leaves the record in editing, with the focus where the window asked.
    if (!confirm(m_def.saveConfirm)) {
        if (m_def.focusAfterNo)
            m_def.focusAfterNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_def.beforeWrite)
        m_def.beforeWrite();
    // Each Gravar looks at the table as it is now; it is read when a check needs it.
    m_def.wholeTableQuery->close();
    // A failed duplicate check stops here without a message from this method, and the entry stays
    // in editing.
    if (m_def.ownDuplicateCheck && !m_def.ownDuplicateCheck())
        return;
    try {
        if (m_mode == Mode::New)
            writeNew();
        else
            writeChange();
    } catch (const Refused &) {
        return;  // said already; the entry stays on the edit tab
    }
    // Closing again after the write means the next Gravar's checks read the table with this record
    // in it.
    m_def.wholeTableQuery->close();
    m_form.showBrowseTab();
    if (m_def.afterSave)
        m_def.afterSave();
}

// Opens the free query only if it is closed. Gravar closes it before its checks, so each Gravar
// reads the table at most once.
RecordSet &RegistryController::wholeTable() {
    RecordSet &consulta = *m_def.wholeTableQuery;
    if (!consulta.isActive()) {
        consulta.setCommandText(m_def.wholeTableStatement);
        consulta.open();
    }
    return consulta;
}

// When rows go with the record, fill posts the record with its counted number and then stages
// those rows under that same number. A refused or abandoned write throws Refused, and the handoff
// is left untouched.
void RegistryController::writeNew() {
    int code = 0;
    std::function<void(const QVariant &)> fill;
    if (m_def.stageAlongside)
        fill = [this](const QVariant &number) {
            m_def.records->field(m_def.codeField).setValue(number);
            m_def.records->post();
            m_def.stageAlongside(number.toInt());
        };
    if (!LockWaitOffer::writeOrRetry(m_window, QStringLiteral("Kalvero"), [&] {
            code = m_newRecordSave.save({m_def.records, m_def.numbering(), fill, m_def.alongside,
                                         QStringLiteral("Gravando o cadastro")})
                       .number.toInt();
        }))
        throw Refused();
    handOver(code);
}

void RegistryController::writeChange() {
    RecordSet *records = m_def.records;
    // The code is read before the write, because a changed record keeps its code.
    const int code = int(records->field(m_def.codeField).asInteger());
    if (!CurrentVersionOffer::writeOrOffer(m_window, QStringLiteral("Kalvero"), *records,
                                           [this, records, code] {
                                               if (m_def.stageAlongside)
                                                   m_def.stageAlongside(code);
                                               postAndApply(*records, m_def.alongside);
                                           },
                                           m_def.afterCurrentVersion))
        throw Refused();
    // A changed record hands its code over only when the window asks for it; a new record always
    // does.
    if (m_def.handoffOnChange)
        handOver(code);
}

// Writes the code into the chosen int member of the session state. session must be set whenever
// handoff is.
void RegistryController::handOver(int code) {
    if (m_def.handoff)
        m_def.session->*m_def.handoff = code;
}

// Cancel comes first, so both an insert and an edit are abandoned before the set returns to
// browsing.
void RegistryController::cancelar() {
    RecordSet *records = m_def.records;
    records->cancel();
    // A write that failed may have left the record pending; it is dropped too.
    if (records->isActive())
        records->cancelUpdates();
    m_form.showBrowseTab();
    if (m_def.afterCancel)
        m_def.afterCancel();
}

// afterDelete runs whether the user said No, the delete failed or the delete succeeded.
void RegistryController::excluir() {
    if (confirm(m_def.deleteConfirm) && !deleteAndApply(*m_def.records))
        inform(m_def.deleteFailure);
    if (m_def.afterDelete)
        m_def.afterDelete();
}

}  // namespace kalvero
