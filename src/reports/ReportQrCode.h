#pragma once

#include "ReportControl.h"

#include <QString>
#include <QVector>

namespace kalvero {

// A QR code (libqrencode, error correction M) printed as dark squares at an
// exact module size: the largest that fits the frame with the symbol's quiet
// zone of four modules, from the frame's top-left corner. The same page items
// as the linear symbols of TLumQRBarCode, so the preview, the printer and the
// PDF draw it alike. An empty text prints nothing.
class ReportQrCode : public ReportControl {
public:
    using ReportControl::ReportControl;

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    // The symbol's modules, row by row (true: dark); empty for no text.
    const QVector<QVector<bool>> &modules() const { return m_modules; }
    // Printed size of one module for the frame.
    double moduleMm() const;

    double layOut(const ReportContext &context, QPointF origin, std::vector<PageItem> &items) override;

    static constexpr int QuietModules = 4;
    // The symbol of a text; empty when libqrencode cannot encode it.
    static QVector<QVector<bool>> encode(const QString &text);

private:
    QString m_text;
    QVector<QVector<bool>> m_modules;
};

}  // namespace kalvero
