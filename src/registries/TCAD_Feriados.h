#pragma once

#include "RegistryForm.h"

#include "data/records/RecordSet.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace kalvero {

class Connection;
class RegistryController;
struct SessionState;

// The municipality's own holidays, which deadlines counted in working days
// skip beside the national ones: a date, a description, and whether it falls
// on that day and month every year or on that date only.
class TCAD_Feriados : public QDialog {
    Q_OBJECT
public:
    TCAD_Feriados(Connection &unit, RecordSet &freeQuery, SessionState &session, QWidget *parent = nullptr);
    ~TCAD_Feriados() override;

private:
    bool dateIsFree();

    RecordSet m_holidays;
    RegistryForm form;
    QLineEdit *edtConsultaDescricao;
    QLineEdit *edtCodigo;
    QDateEdit *dtData;
    QLineEdit *edtDescricao;
    QCheckBox *chkAnual;
    RegistryController *registry;
};

}  // namespace kalvero
