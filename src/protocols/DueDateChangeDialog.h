#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kalvero {

// Asks a level-1 operator for one protocol's new due date and the reason of
// the change ("Alterar Previsão"). The date may not come before the entry.
class DueDateChangeDialog : public QDialog {
    Q_OBJECT
public:
    DueDateChangeDialog(const QString &protocol, const QDate &entry, const QDate &current, QWidget *parent = nullptr);

    QDate dueDate() const;
    QString reason() const;

private:
    void confirm();

    QDate m_entry;
    QDateEdit *dtPrevisao;
    QLineEdit *edtMotivo;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;
};

}  // namespace kalvero
