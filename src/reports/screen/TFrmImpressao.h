#pragma once

#include "reports/layouts/PrintSettings.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;

namespace kalvero {

class TDM;
struct SessionState;

// "Impressão": the paper this workstation prints its labels and receipts
// on, with a sample label and receipt drawn as they will print. Kept in the
// workstation's own settings file on "Gravar".
class TFrmImpressao : public QDialog {
    Q_OBJECT
public:
    TFrmImpressao(TDM &unit, const SessionState &session, const QString &settingsFile = PrintSettings::workstationFile(),
                  QWidget *parent = nullptr);

    PrintSettings chosen() const;
    // The sample pages as last drawn (tests look at them).
    const QImage &sampleLabel() const { return m_labelImage; }
    const QImage &sampleReceipt() const { return m_receiptImage; }

private:
    void showSamples();
    void save();

    TDM &m_unit;
    const SessionState &m_session;
    QString m_file;
    QComboBox *cbFormatoEtiquetas;
    QComboBox *cbFormatoComprovante;
    QLabel *lblAmostraEtiqueta;
    QLabel *lblAmostraComprovante;
    QImage m_labelImage;
    QImage m_receiptImage;
};

}  // namespace kalvero
