/*
 * Builds the " Consultas " group of the protocol screen: a number/year pair with a find button,
 * and a period row of two date pickers with a filter button. build returns a value holding the
 * widget pointers, which belong to the group; connect copies that value into its handlers, so the
 * handlers keep working whatever becomes of the original. A find is run by the button, or by Enter
 * once both boxes hold text. The number is padded to five digits before either path reaches the
 * length check in find. showCurrentYearAndMonth fills the year box and the period pickers.
 */
#include "ProtocolSearch.h"

#include "ProtocolMessages.h"
#include "data/Clock.h"
#include "desk/ProtocolStore.h"
#include "ui/BoxExit.h"
#include "ui/EnterAsTab.h"
#include "ui/ErrorBox.h"
#include "ui/FormParts.h"
#include "ui/TextCase.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero {

using namespace FormParts;

ProtocolSearch ProtocolSearch::build(QWidget *parent) {
    ProtocolSearch s;
    s.group = new QGroupBox(QStringLiteral(" Consultas "), parent);
    s.grid = new QGridLayout(s.group);
    s.edtConsultaNumero = named(new QLineEdit(s.group), "edtConsultaNumero");
    // The limits of 5 and 4 here match the exact lengths find requires of the number and the year.
    acceptDigitsOnly(s.edtConsultaNumero, 5);
    s.edtConsultaNumero->setMaximumWidth(70);
    s.edtConsultaAno = named(new QLineEdit(s.group), "edtConsultaAno");
    acceptDigitsOnly(s.edtConsultaAno, 4);
    s.edtConsultaAno->setMaximumWidth(60);
    s.btnLocalizar = button(s.group, "btnLocalizar", QString(), QStyle::SP_FileDialogContentsView);
    s.btnLocalizar->setToolTip(QStringLiteral("Localizar"));
    s.grid->addWidget(label(QStringLiteral("Por Número"), s.edtConsultaNumero, s.group), 0, 0);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(s.edtConsultaNumero);
    numberRow->addWidget(new QLabel(QStringLiteral("/"), s.group));
    numberRow->addWidget(s.edtConsultaAno);
    numberRow->addWidget(s.btnLocalizar);
    numberRow->addStretch();
    s.grid->addLayout(numberRow, 0, 1);

    s.dtpDe = datePicker(s.group, "dtpDe");
    s.dtpAte = datePicker(s.group, "dtpAte");
    s.btnFiltrar = button(s.group, "btnFiltrar", QString(), QStyle::SP_FileDialogListView);
    s.btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
    s.grid->addWidget(label(QStringLiteral("De"), s.dtpDe, s.group), 1, 0);
    s.periodRow = new QHBoxLayout;
    s.periodRow->addWidget(s.dtpDe);
    s.periodRow->addWidget(label(QStringLiteral("até"), s.dtpAte, s.group));
    s.periodRow->addWidget(s.dtpAte);
    s.periodRow->addWidget(s.btnFiltrar);
    s.grid->addLayout(s.periodRow, 1, 1);
    return s;
}

void ProtocolSearch::connect(QWidget *screen, ProtocolStore &store) const {
    QLineEdit *number = edtConsultaNumero;
    // On leaving the box a short number is padded, so "12" becomes "00012" and passes find's
    // five-character check.
    new BoxExitWatch(number, [number] { number->setText(number->text().rightJustified(5, QLatin1Char('0'))); });
    // The widget pointers are copied by value so the handlers do not depend on this object; store
    // is captured by reference and must outlive the screen's connections.
    const ProtocolSearch boxes = *this;
    QObject::connect(btnLocalizar, &QPushButton::clicked, screen, [boxes, screen, &store] {
        // Any exception from the lookup is handed to ErrorBox::guard with the screen as parent
        // instead of leaving the slot.
        ErrorBox::guard(screen, [&] { boxes.find(screen, store); });
    });
    // Enter in either box finds once both hold something; until then it
    // moves on as everywhere on the screen.
    for (QLineEdit *box : {edtConsultaNumero, edtConsultaAno})
        EnterAsTab::runOnEnter(box, [boxes] {
            // Returning false lets Enter move focus as it does elsewhere.
            if (boxes.edtConsultaNumero->text().isEmpty() || boxes.edtConsultaAno->text().isEmpty())
                return false;
            // Enter fires before the box is left, so the exit padding has not run yet and is
            // repeated here.
            boxes.edtConsultaNumero->setText(boxes.edtConsultaNumero->text().rightJustified(5, QLatin1Char('0')));
            boxes.btnLocalizar->click();
            return true;
        });
}

void ProtocolSearch::showCurrentYearAndMonth() const {
    const QDate today = Clock::today();
    edtConsultaAno->setText(QString::number(today.year()));
    dtpDe->setDate(QDate(today.year(), today.month(), 1));
    // daysInMonth gives the last day, so a 30-day month yields the range day 1 to day 30.
    dtpAte->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void ProtocolSearch::find(QWidget *screen, ProtocolStore &store) const {
    const QString number = edtConsultaNumero->text();
    const QString year = edtConsultaAno->text();
    // A year typed short, such as "24", is refused here.
    if (number.size() != 5 || year.size() != 4) {
        ProtocolMessages::show(screen, QStringLiteral("Código/Ano inválido!"), MessageService::Icon::Warning);
        return;
    }
    // Only a failed lookup is reported; on success nothing is shown here.
    if (!store.findInList(number, year))
        ProtocolMessages::show(screen, QStringLiteral("Protocolo NÃO localizado!"), MessageService::Icon::Warning);
}

}  // namespace kalvero
