/*
 * Builds the municipal holidays registry window on a record set of its own, given the connection
 * and the holiday table's schema, instead of a set of a shared registry module. A
 * RegistryController drives it through the RegistryDefinition. The date edit and the yearly check
 * box are not bound data boxes, so afterIncluir and afterAlterar copy the record into them and
 * beforeWrite copies them back, with ANUAL kept as "S" or "N". dateIsFree serves as the duplicate
 * check, scanning the controller's whole-table query for a clashing day.
 */
#include "TCAD_Feriados.h"

#include "RegistryController.h"
#include "RegistryWidgets.h"
#include "data/Clock.h"
#include "data/modules/DeadlineStatements.h"
#include "data/modules/UnitNumbering.h"
#include "data/schema/DeadlineSchema.h"
#include "ui/DialogKeys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero {

namespace {

// Field names shared by the hooks and dateIsFree.
const QString Data = QStringLiteral("DATA");
const QString Anual = QStringLiteral("ANUAL");

}  // namespace

TCAD_Feriados::TCAD_Feriados(Connection &unit, RecordSet &freeQuery, SessionState &session, QWidget *parent)
    : QDialog(parent), m_holidays(QStringLiteral("cdsTBFeriado")) {
    setObjectName(QStringLiteral("CAD_Feriado"));
    // The set gets its connection and table before build hands it to the form and dataBox binds
    // boxes to it.
    m_holidays.setConnection(&unit);
    m_holidays.declareTable(DeadlineSchema::holidayTable());
    form = RegistryForm::build(this, {QStringLiteral("Cadastro de Feriados Municipais"), QStringLiteral("Feriado"),
                                      &m_holidays,
                                      {QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("ANUAL")},
                                      true, true, QSize(640, 460)});

    using namespace RegistryWidgets;
    edtConsultaDescricao = textSearchBox(form, "edtConsultaDescricao", 0, QStringLiteral("Descrição:"), 60);
    // Rows: code 0, date 1, description 2, check box 3 in the value column with no caption.
    edtCodigo = dataBox(form, "edtCodigo", 0, QStringLiteral("Código*"), &m_holidays, QStringLiteral("IDFERIADO"));
    dtData = new QDateEdit(form.grpDados);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setCalendarPopup(true);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setMaximumWidth(130);
    {
        auto *caption = new QLabel(QStringLiteral("Data*"), form.grpDados);
        caption->setBuddy(dtData);
        form.dataLayout->addWidget(caption, 1, 0);
        form.dataLayout->addWidget(dtData, 1, 1, Qt::AlignLeft);
    }
    edtDescricao = dataBox(form, "edtDescricao", 2, QStringLiteral("Descrição*"), &m_holidays, QStringLiteral("DESCRICAO"));
    chkAnual = new QCheckBox(QStringLiteral("Repete todo ano (mesmo dia e mês)"), form.grpDados);
    chkAnual->setObjectName(QStringLiteral("chkAnual"));
    form.dataLayout->addWidget(chkAnual, 3, 1);

    RegistryDefinition d;
    d.records = &m_holidays;
    d.codeField = QStringLiteral("IDFERIADO");
    d.openStatement = DeadlineStatements::holidays();
    d.incluirStatement = DeadlineStatements::holidaysByCode();
    d.wholeTableStatement = DeadlineStatements::holidaysWholeTable();
    d.wholeTableQuery = &freeQuery;
    d.numbering = [] { return UnitNumbering::holidays(); };
    d.session = &session;
    d.deleteConfirm = {QStringLiteral("Confirma a deleção deste feriado?"), MessageService::Icon::Information};
    d.deleteFailure = {QStringLiteral("Não foi possível DELETAR este registro, pois existe referência para ele!"),
                       MessageService::Icon::Error};
    d.notRegisteredAlterar = {QStringLiteral("Feriado não cadastrado no sistema!"), MessageService::Icon::Error};
    d.fillIn = {QStringLiteral("Preencha o campo Descrição!"), MessageService::Icon::Warning};
    d.saveConfirm = {QStringLiteral("Confirma a Gravação Deste Feriado?"), MessageService::Icon::Information};
    d.firstDataBox = dtData;
    d.focusAfterNo = edtDescricao;
    d.clearedWhenNotRegistered = {edtConsultaDescricao};
    // Only the description is checked: the date edit always holds some date.
    d.requiredDataPresent = [this] { return !edtDescricao->text().trimmed().isEmpty(); };
    d.afterIncluir = [this] {
        // A new holiday starts on today's date and as a one-off.
        dtData->setDate(Clock::today());
        chkAnual->setChecked(false);
    };
    d.afterAlterar = [this] {
        dtData->setDate(m_holidays.field(Data).value().toDate());
        // Any ANUAL value other than "S", empty included, reads as a one-off.
        chkAnual->setChecked(m_holidays.field(Anual).asString() == QLatin1String("S"));
    };
    d.beforeWrite = [this] {
        // The date edit and check box are written into the record just before it is written.
        m_holidays.field(Data).setValue(dtData->date());
        m_holidays.field(Anual).setAsString(chkAnual->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    };
    d.ownDuplicateCheck = [this] { return dateIsFree(); };
    d.afterSave = [this] {
        form.btnIncluir->setFocus(Qt::OtherFocusReason);
        edtConsultaDescricao->clear();
    };
    registry = new RegistryController(this, form, std::move(d));
    registry->addTextSearch(edtConsultaDescricao, DeadlineStatements::holidaysContaining(), {},
                            DeadlineStatements::holidays());

    DialogKeys::install(this);
    DialogKeys::moveFocusOnEnter(edtDescricao, form.btnGravar);
    registry->open();
}

// The controller closes the holidays' set when it goes: before the set does.
TCAD_Feriados::~TCAD_Feriados() { delete registry; }

// Two holidays on one day would say nothing more: the second is refused,
// whether a yearly one repeats on it or a one-off falls on it.
bool TCAD_Feriados::dateIsFree() {
    // The values checked are those in the boxes, not yet in the record.
    const QDate day = dtData->date();
    const bool yearly = chkAnual->isChecked();
    // The record's own code, so that its stored row is not taken as its own clash when it is
    // changed.
    const int self = int(m_holidays.field(QStringLiteral("IDFERIADO")).asInteger());
    RecordSet &all = registry->wholeTable();
    for (all.first(); !all.eof(); all.next()) {
        if (int(all.field(QStringLiteral("IDFERIADO")).asInteger()) == self)
            continue;
        const QDate other = all.field(Data).value().toDate();
        const bool otherYearly = all.field(Anual).asString() == QLatin1String("S");
        // If either holiday is yearly only day and month are compared: a yearly holiday on day d
        // of month m clashes with a one-off on d/m of any year. Two one-offs clash only on the
        // same full date.
        const bool sameDay = (yearly || otherYearly)
                                 ? other.month() == day.month() && other.day() == day.day()
                                 : other == day;
        if (sameDay) {
            // The warning names the holiday already on that day, and the first clash ends the scan
            // with focus back on the date.
            registry->inform({QStringLiteral("Já existe um feriado cadastrado nesta data: ") +
                                  all.field(QStringLiteral("DESCRICAO")).asString(),
                              MessageService::Icon::Warning});
            dtData->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

}  // namespace kalvero
