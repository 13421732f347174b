#pragma once

#include "StandardHeading.h"
#include "reports/ReportLayout.h"

#include "desk/ReceiptStore.h"

#include <memory>
#include <vector>

namespace kalvero {

class ReportLabel;
class ReportMemo;
class TableReportDataset;
class TLumQRBarCode;
struct SessionState;

// "Guia de Remessa": the slip that goes with the folders of a dispatch. Under
// the standard heading, on every page: the dispatch's number with its
// Code 128 (what the receiving sector reads), where it goes, when, who sent
// it and the remarks; then the folders in the order they were read, a row
// each, and at the end their count and the lines where the sender and the
// receiver sign and date. A4 upright.
class DispatchSlipLayout : public ReportLayout {
public:
    static constexpr double ModuleMm = 0.33;  // of the Code 128, read at 300 dpi and by hand readers
    static constexpr double BarsHeight = 11.0;

    DispatchSlipLayout(const DispatchSummary &dispatch, const SessionState &session);
    ~DispatchSlipLayout() override;

    // "Total: 1 protocolo", "Total: 30 protocolos".
    static QString totalText(int folders);
    // "GUIA DE REMESSA Nº 3/2014".
    static QString titleText(int number, const QString &year);

private:
    void buildPageHeader(ReportBand &band, const DispatchSummary &dispatch);
    void buildDetail(ReportBand &band);
    void buildSummary(ReportBand &band, int folders);

    const SessionState &m_session;
    std::unique_ptr<TableReportDataset> m_rows;
    std::unique_ptr<StandardHeading> m_heading;
    std::vector<std::pair<ReportMemo *, QString>> m_cells;
    ReportLabel *m_footer = nullptr;
};

}  // namespace kalvero
