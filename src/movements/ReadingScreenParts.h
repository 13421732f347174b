#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QStyle>
#include <QVariantList>

#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class Connection;

// The parts that the screens which read labels into a list share.
namespace ReadingScreenParts {
// A button that Enter in the reading box never presses.
QPushButton *button(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon);
// A read-only list in zebra rows, one row chosen at a time; the columns in
// sharing take the width the others leave.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &titles, std::initializer_list<int> sharing);
// A combo of names from a statement, the code in each item's data; first,
// when given, is an item of code 0 ahead of them.
void fillCodes(QComboBox *box, Connection &unit, const QString &sql, const QVariantList &params, const char *code,
               const QString &first = QString());
}  // namespace ReadingScreenParts

// The reading box (edtLeitura) and its line (lblLeitura): Enter hands over
// what was read and selects it, so that the next reading replaces it; the
// line says what became of it, in red with a beep when it was refused or
// read twice.
class LabelReadingBox : public QGroupBox {
    Q_OBJECT
public:
    LabelReadingBox(const QString &title, const QString &prompt, QWidget *parent);

    enum class Outcome { Taken, Repeated, Refused };
    // A refused reading stays in the box, to be seen and typed over.
    void answer(Outcome outcome, const QString &text);
    void say(const QString &text, bool trouble = false);
    void focusBox();

signals:
    void read(const QString &typed);

private:
    QLineEdit *edtLeitura;
    QLabel *lblLeitura;
};

}  // namespace kalvero
