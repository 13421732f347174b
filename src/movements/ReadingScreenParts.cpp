/*
 * Builds the widgets that label-reading screens share: buttons kept out of Enter's default press,
 * read-only zebra grids whose chosen columns stretch, combos filled from a statement, and the
 * reading box. The reading box turns Enter into a read signal and shows each outcome on its line.
 */
#include "ReadingScreenParts.h"

#include "data/firebird/Connection.h"
#include "data/records/RecordSet.h"
#include "ui/FormParts.h"
#include "ui/ListScreenParts.h"
#include "ui/ProgramFonts.h"
#include "ui/ZebraRowDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace ReadingScreenParts {

QPushButton *button(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon) {
    QPushButton *b = FormParts::button(parent, name, text, icon);
    // With auto-default off, the button never becomes the dialog's default when focused, so Enter
    // stays with the reading box.
    b->setAutoDefault(false);
    return b;
}

QTableWidget *grid(QWidget *parent, const char *name, const QStringList &titles, std::initializer_list<int> sharing) {
    QTableWidget *g = ListScreenParts::readOnlyGrid(parent, QLatin1String(name), titles);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setWordWrap(false);
    g->setItemDelegate(new ZebraRowDelegate(g));
    QHeaderView *header = g->horizontalHeader();
    header->setHighlightSections(false);
    // Every column first sizes to its content; the sharing columns then switch to Stretch and
    // split whatever width is left.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const int c : sharing)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    return g;
}

void fillCodes(QComboBox *box, Connection &unit, const QString &sql, const QVariantList &params, const char *code,
               const QString &first) {
    // A record set of its own on the given connection, closed again once the combo is filled.
    RecordSet rows(QStringLiteral("SQLListaDeCodigos"));
    rows.setConnection(&unit);
    rows.openWith(sql, params);
    box->clear();
    // A null first adds nothing, but an empty non-null string still adds a blank item of code 0.
    if (!first.isNull())
        box->addItem(first, 0);
    // Field positions are looked up once rather than for each row.
    const int codeField = rows.fieldIndex(QLatin1String(code));
    const int nameField = rows.fieldIndex(QStringLiteral("NOME"));
    for (int row = 0; row < rows.recordCount(); ++row)
        box->addItem(rows.valueAt(row, nameField).toString(), rows.valueAt(row, codeField).toInt());
    rows.close();
}

}  // namespace ReadingScreenParts

LabelReadingBox::LabelReadingBox(const QString &title, const QString &prompt, QWidget *parent)
    : QGroupBox(title, parent) {
    auto *layout = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(prompt, this));
    edtLeitura = new QLineEdit(this);
    edtLeitura->setObjectName(QStringLiteral("edtLeitura"));
    edtLeitura->setFont(ProgramFonts::tahoma(16, true));
    edtLeitura->setMaxLength(40);
    line->addWidget(edtLeitura, 1);
    layout->addLayout(line);
    lblLeitura = new QLabel(this);
    lblLeitura->setObjectName(QStringLiteral("lblLeitura"));
    lblLeitura->setWordWrap(true);
    lblLeitura->setFont(ProgramFonts::tahoma(13, true));
    layout->addWidget(lblLeitura);
    // The text is selected instead of cleared so that the next reading overwrites it; answer
    // decides later whether to clear it. Blank input emits nothing.
    connect(edtLeitura, &QLineEdit::returnPressed, this, [this] {
        const QString typed = edtLeitura->text().trimmed();
        edtLeitura->selectAll();
        if (!typed.isEmpty())
            emit read(typed);
    });
}

void LabelReadingBox::answer(Outcome outcome, const QString &text) {
    // Taken gives no beep, clears the box and uses the normal colour. Repeated beeps, clears and
    // turns the line red. Refused beeps, keeps the text and turns the line red.
    if (outcome != Outcome::Taken)
        QApplication::beep();
    if (outcome != Outcome::Refused)
        edtLeitura->clear();
    say(text, outcome != Outcome::Taken);
}

void LabelReadingBox::say(const QString &text, bool trouble) {
    QPalette palette = lblLeitura->palette();
    // Trouble is red; otherwise the group box's own text colour is used, so an earlier red does
    // not linger.
    palette.setColor(QPalette::WindowText, trouble ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
    lblLeitura->setPalette(palette);
    lblLeitura->setText(text);
}

void LabelReadingBox::focusBox() { edtLeitura->setFocus(Qt::OtherFocusReason); }

}  // namespace kalvero
