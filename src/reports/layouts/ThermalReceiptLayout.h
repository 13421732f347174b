#pragma once

#include <QDate>

#include "reports/ReportLayout.h"

namespace kalvero {

class RecordSet;
class ReportLabel;
class ReportMemo;
class ReportBand;
class ReportQrCode;
struct SessionState;

// The delivery receipt on an 80 mm thermal roll (72 mm printable): the
// receipt's content in one column, the documents as lines, the two
// signature lines one under the other; the paper is cut after the last line.
class ThermalReceiptLayout : public ReportLayout {
public:
    static constexpr double RollWidth = 80.0;
    static constexpr double RollMargin = 4.0;

    ThermalReceiptLayout(RecordSet &dataSet, const SessionState &session, bool withDocuments);

    // The protocol's due date, a line under the entry date; none when null.
    void setDueDate(const QDate &due) { m_due = due; }
    // The verification code and the QR code of the status page's link, at
    // the roll's end under the last line; nothing when the code is empty.
    void setVerification(const QString &code, const QString &link);

private:
    void fill();
    QString text(const QString &field) const;

    const SessionState &m_session;
    ReportMemo *m_heading = nullptr;
    ReportMemo *m_protocol = nullptr;
    ReportMemo *m_city = nullptr;
    ReportMemo *m_operatorName = nullptr;
    ReportMemo *m_requesterName = nullptr;
    ReportMemo *m_footer = nullptr;
    QDate m_due;
    ReportLabel *m_documentCode = nullptr;
    ReportLabel *m_totals = nullptr;
    ReportBand *m_footerBand = nullptr;
    ReportQrCode *m_qr = nullptr;
    ReportMemo *m_code = nullptr;
};

}  // namespace kalvero
