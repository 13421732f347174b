#pragma once

#include <QDate>

#include "PrintSettings.h"
#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include <memory>

namespace kalvero {

class RecordSet;
class ReportMemo;
class ReportQrCode;
struct SessionState;

// The delivery receipt ("R E Q U E R I M E N T O") the requester takes home:
// the protocol's data, the documents handed in with their page counts, and
// the two signature lines. Letter, 10 mm margins. The layouts with and
// without documents are built here; the page header and the summary are
// filled from the dataset's current row and the session.
class ReceiptLayout : public ReportLayout {
public:
    // The CPF as the receipt prints it: 123.456.789-01.
    static QString formattedCpf(const QString &cpf);

protected:
    // On A4 the sheet's side margins are narrower, so that every item keeps
    // its place on the same printable width as on Letter.
    ReceiptLayout(RecordSet &dataSet, const SessionState &session, bool withDocuments, const QString &headingTitle,
                  ReceiptFormat format = ReceiptFormat::Letter);

public:
    static ReportPaper paperOf(ReceiptFormat format);

    // The protocol's due date, printed after the entry date ("Previsão de
    // resposta: dd/mm/aaaa") where the line has room; nothing when null.
    void setDueDate(const QDate &due) { m_due = due; }
    // The protocol's verification code, printed between the two signature
    // lines under the QR code of the status page's link (none without a
    // link); nothing when the code is empty.
    void setVerification(const QString &code, const QString &link);

private:
    void buildPageHeader(ReportBand &band);
    void buildDocumentBands();
    void buildSummary(ReportBand &band);
    void fillPageHeader();
    QString text(const QString &field) const;

    const SessionState &m_session;
    const bool m_withDocuments;
    const QString m_headingTitle;
    std::unique_ptr<StandardHeading> m_heading;

    ReportLabel *m_subject = nullptr;
    ReportLabel *m_status = nullptr;
    ReportLabel *m_idCaption = nullptr;
    ReportLabel *m_id = nullptr;
    ReportMemo *m_description = nullptr;
    ReportLabel *m_city = nullptr;
    ReportLabel *m_operatorName = nullptr;
    ReportLabel *m_requesterName = nullptr;
    ReportLabel *m_footer = nullptr;
    ReportLabel *m_documentCode = nullptr;
    ReportLabel *m_totals = nullptr;
    ReportLabel *m_dueDate = nullptr;
    QDate m_due;
    ReportQrCode *m_qr = nullptr;
    ReportLabel *m_codeCaption = nullptr;
    ReportLabel *m_code = nullptr;
};

}  // namespace kalvero
