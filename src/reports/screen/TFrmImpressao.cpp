/*
 * Lets the operator pick the label and receipt paper formats and shows both as pictures drawn from
 * a sample protocol. The constructor fills the two boxes from the format name lists and restores
 * the saved choice from the settings file. Only after that does it connect the boxes to
 * showSamples, so the samples are drawn once when the dialog opens and again on each change.
 * chosen turns the boxes back into PrintSettings, which showSamples uses to pick the layouts and
 * save writes to the same file before the dialog closes.
 */
#include "TFrmImpressao.h"

#include "data/Clock.h"
#include "data/modules/TDM.h"
#include "data/modules/UnitStatements.h"
#include "data/records/RecordSet.h"
#include "reports/ReportPagePainter.h"
#include "reports/layouts/TRelatorio_Comprovante.h"
#include "reports/layouts/TRelatorio_Etiqueta.h"
#include "reports/layouts/ThermalReceiptLayout.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace kalvero {

namespace {

// A page drawn at the screen's resolution, as the preview shows it.
QImage pictureOf(const ReportDocument &doc, double dpi) {
    // An empty document gives a null image, which leaves the label with no picture.
    if (doc.pageCount() == 0)
        return QImage();
    // The paper size is in millimetres and only the first page is drawn; at 60 dpi a 210 mm width
    // gives 210 / 25.4 × 60 ≈ 496 pixels.
    const QSizeF mm = doc.paper.size;
    QImage image(QSize(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre is the dpi over 0.0254 m, so 60 dpi gives 2362 and the image carries its
    // resolution with its pixels.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPagePainter::paint(painter, doc.page(0));
    return image;
}

}  // namespace

TFrmImpressao::TFrmImpressao(TDM &unit, const SessionState &session, const QString &settingsFile, QWidget *parent)
    : QDialog(parent), m_unit(unit), m_session(session), m_file(settingsFile) {
    setObjectName(QStringLiteral("FrmImpressao"));
    setWindowTitle(QStringLiteral("Impressão"));
    resize(760, 560);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbFormatoEtiquetas = new QComboBox(this);
    cbFormatoEtiquetas->setObjectName(QStringLiteral("cbFormatoEtiquetas"));
    // Each item keeps the format's key as its data, which the constructor and chosen look up
    // again.
    for (const LabelFormatName &n : labelFormatNames())
        cbFormatoEtiquetas->addItem(n.caption, n.key);
    cbFormatoComprovante = new QComboBox(this);
    cbFormatoComprovante->setObjectName(QStringLiteral("cbFormatoComprovante"));
    for (const ReceiptFormatName &n : receiptFormatNames())
        cbFormatoComprovante->addItem(n.caption, n.key);
    form->addRow(QStringLiteral("Formato das etiquetas:"), cbFormatoEtiquetas);
    form->addRow(QStringLiteral("Formato do comprovante:"), cbFormatoComprovante);
    layout->addLayout(form);

    auto *samples = new QGroupBox(QStringLiteral(" Página de amostra "), this);
    auto *row = new QHBoxLayout(samples);
    lblAmostraEtiqueta = new QLabel(samples);
    lblAmostraEtiqueta->setObjectName(QStringLiteral("lblAmostraEtiqueta"));
    lblAmostraEtiqueta->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Created without a parent; the scroll area takes it over in setWidget below.
    lblAmostraComprovante = new QLabel;
    lblAmostraComprovante->setObjectName(QStringLiteral("lblAmostraComprovante"));
    lblAmostraComprovante->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *scroll = new QScrollArea(samples);
    scroll->setWidget(lblAmostraComprovante);
    scroll->setWidgetResizable(true);
    row->addWidget(lblAmostraEtiqueta, 1);
    row->addWidget(scroll, 2);
    layout->addWidget(samples, 1);

    auto *buttons = new QDialogButtonBox(this);
    auto *save = buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("btnGravar"));
    auto *close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnFechar"));
    connect(save, &QPushButton::clicked, this, &TFrmImpressao::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    const PrintSettings kept = PrintSettings::load(m_file);
    // The label box is matched by key and the receipt box by position, since its items were added
    // in the order of receiptFormatNames; a saved receipt format found in no entry leaves the
    // first item selected.
    cbFormatoEtiquetas->setCurrentIndex(cbFormatoEtiquetas->findData(keyOfLabelFormat(kept.labels)));
    for (int i = 0; i < receiptFormatNames().size(); ++i)
        if (receiptFormatNames()[i].format == kept.receipt)
            cbFormatoComprovante->setCurrentIndex(i);
    // Connected only after the saved choice is set, so restoring it draws nothing; the explicit
    // call below draws the samples once.
    connect(cbFormatoEtiquetas, &QComboBox::currentIndexChanged, this, &TFrmImpressao::showSamples);
    connect(cbFormatoComprovante, &QComboBox::currentIndexChanged, this, &TFrmImpressao::showSamples);
    showSamples();
}

PrintSettings TFrmImpressao::chosen() const {
    PrintSettings s;
    s.labels = labelFormatOfKey(cbFormatoEtiquetas->currentData().toString());
    // Found by index, which relies on the box holding receiptFormatNames in order; QList::value
    // gives a default entry for an index out of range, such as -1 when nothing is selected.
    s.receipt = receiptFormatNames().value(cbFormatoComprovante->currentIndex()).format;
    return s;
}

void TFrmImpressao::showSamples() {
    const PrintSettings s = chosen();
    // A throwaway record set on the main database, filled by the sample statement with fixed texts
    // and today's date, so the samples need no real protocol.
    RecordSet sample(QStringLiteral("cdsAmostra"));
    sample.setConnection(&m_unit.MDatabasePrincipal);
    const QDate today = Clock::today();
    sample.openWith(PrintStatements::sampleProtocol(),
                    {QStringLiteral("00001"), today.toString(QStringLiteral("yyyy")), today, today,
                     QStringLiteral("PEDIDO DE ALVARÁ PARA REFORMA DE IMÓVEL RESIDENCIAL"),
                     QStringLiteral("MARIA DA SILVA"), QStringLiteral("12345678901"), QStringLiteral("(86) 3222-1000"),
                     QStringLiteral("ALVARÁ DE CONSTRUÇÃO"), QStringLiteral("REQUERIMENTO")});

    TRelatorio_Etiqueta label(sample, LabelPage::of(s.labels));
    // Sheet labels are drawn at 60 dpi and every other label format at 200 dpi.
    m_labelImage = pictureOf(label.run(), s.labels == LabelFormat::SheetA4 ? 60 : 200);
    lblAmostraEtiqueta->setPixmap(QPixmap::fromImage(m_labelImage));

    std::unique_ptr<ReportLayout> receipt;
    // The 80 mm thermal format has its own layout class; every other receipt format goes to
    // TRelatorio_Comprovante with the format passed along.
    if (s.receipt == ReceiptFormat::Thermal80)
        receipt = std::make_unique<ThermalReceiptLayout>(sample, m_session, true);
    else
        receipt = std::make_unique<TRelatorio_Comprovante>(sample, m_session, s.receipt);
    m_receiptImage = pictureOf(receipt->run(), s.receipt == ReceiptFormat::Thermal80 ? 75 : 55);
    lblAmostraComprovante->setPixmap(QPixmap::fromImage(m_receiptImage));
}

void TFrmImpressao::save() {
    // A failed write shows an error and keeps the dialog open with the choice intact; only a
    // successful write accepts it.
    if (!chosen().save(m_file)) {
        MessageService::inform(this, QStringLiteral("Atenção"),
                               QStringLiteral("Não foi possível gravar as configurações de impressão em %1.").arg(m_file),
                               MessageService::Icon::Error);
        return;
    }
    accept();
}

}  // namespace kalvero
