#pragma once

#include "ChildListForm.h"
#include "RegistryForm.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kalvero {

class ChildListController;
class DeadlineStore;
class RegistryController;
class TUDMCadastro;
struct SessionState;

// The subject registry and each subject's required documents, on the
// registry module given; a saved new subject's code goes to the session given.
class TCAD_Assuntos : public QDialog {
    Q_OBJECT
public:
    TCAD_Assuntos(TUDMCadastro &data, SessionState &session, QWidget *parent = nullptr);
    ~TCAD_Assuntos() override;

private:
    RegistryForm form;
    ChildListForm documentos;
    QLineEdit *edtConsultaCodigo;
    QToolButton *btnLocalizar;
    QLineEdit *edtConsultaDescricao;
    QLineEdit *edtCodigo;
    QLineEdit *edtDescricao;
    QSpinBox *edtPrazo;      // days for an answer, 0: none
    QComboBox *cbTipoPrazo;  // working days or calendar days

    RegistryController *registry;
    ChildListController *documentList;
    std::unique_ptr<DeadlineStore> deadlines;

    void showDeadline(int subject);
};

}  // namespace kalvero
