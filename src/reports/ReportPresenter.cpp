#include "ReportPresenter.h"

#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportPaginator.h"
#include "ReportPreviewWindow.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kalvero::ReportPresenters {

namespace {

void printPages(ReportLayout &layout, QPrinter &printer, const ReportDocument &document, QWidget *screen) {
    printer.setDocName(layout.title().isEmpty() ? QStringLiteral("Kalvero") : layout.title());
    ReportOutput::preparePrinter(printer, document);
    ReportOutput::printPages(printer, document, 0, 0, true, screen);
}

}  // namespace

// The preview and the printer take the pages as they show or send them: a
// list of thousands of pages opens on its first page at once and holds
// no more than the page in hand.
void preview(ReportLayout &layout, QWidget *screen) {
    ReportPreviewWindow window(ReportPaginator::runOnDemand(layout), layout.title(), screen);
    window.setPdfName(layout.suggestedFileName());
    window.exec();
}

void print(ReportLayout &layout, QWidget *screen) {
    const ReportDocument document = ReportPaginator::runOnDemand(layout);
    // Chosen after the run: the report's event may have named the printer.
    QPrinter printer(ReportOutput::printerAt(layout.printerIndex()), QPrinter::HighResolution);
    printPages(layout, printer, document, screen);
}

void printOn(ReportLayout &layout, QPrinter &printer, QWidget *screen) {
    printPages(layout, printer, ReportPaginator::runOnDemand(layout), screen);
}

}  // namespace kalvero::ReportPresenters
