#pragma once

#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include <QDateTime>

#include <memory>

namespace kalvero {

class ReportMemo;
class ReportLabel;
class TableReportDataset;
struct RequesterData;
struct SessionState;

// "Dados do Solicitante": everything the register holds about one requester,
// for a citizen who asks for their data. The person's data, then each
// protocol in their name with its documents and movements, and at the end
// who issued it, when and on which workstation. A4, the standard heading.
class RequesterDataLayout : public ReportLayout {
public:
    struct Issue {
        QDateTime at;
        QString workstation;  // the host name
    };

    RequesterDataLayout(const RequesterData &data, const SessionState &session, const Issue &issue);
    ~RequesterDataLayout() override;

    // The rows the detail band prints: the title of a section and of a
    // protocol where one begins, a label and a value.
    static QList<QVariantList> rowsOf(const RequesterData &data);

private:
    void buildDetail(ReportBand &band);

    const SessionState &m_session;
    std::unique_ptr<TableReportDataset> m_rows;
    std::unique_ptr<StandardHeading> m_heading;
    ReportMemo *m_section = nullptr;
    ReportMemo *m_protocol = nullptr;
    ReportMemo *m_label = nullptr;
    ReportMemo *m_value = nullptr;
    ReportMemo *m_issued = nullptr;
    ReportLabel *m_footer = nullptr;
};

}  // namespace kalvero
