/*
 * Splits a layout's bands into pages. run moves through the dataset once: it prints the page and
 * column headers on each new page, a detail band per record (or per label of a sheet), then the
 * summary, and places the footer as each page closes. In Keep mode every page is stored.
 * PagesOnDemand instead runs once in Count mode, recording a PageStart per page (cursor, page and
 * record numbers, counters, label). It then lays any single page out again from that start in
 * Again mode, where closing the page stops the run.
 */
#include "ReportPaginator.h"

#include "ReportContext.h"
#include "ReportLayout.h"
#include "ReportDataset.h"
#include "data/Clock.h"

#include <algorithm>

namespace kalvero {

class ReportPaginator::PagesOnDemand : public ReportPageSource {
public:
    explicit PagesOnDemand(ReportLayout &layout) : m_paginator(layout) {
        // Count mode records where each page starts and builds pages only in the scratch page, so
        // the count pass holds one page at a time.
        m_paginator.m_mode = Mode::Count;
        // The paper comes from the count run because a roll's length is only known after it.
        m_paper = m_paginator.run().paper;
    }
    const ReportPaper &paper() const { return m_paper; }
    int pageCount() const override { return int(m_paginator.m_starts.size()); }
    const ReportPage &page(int index) override {
        if (index != m_index) {
            m_index = -1;  // should the layout throw, no half page stays
            // Only the last page asked for is kept. Asking for another lays it out again from its
            // recorded start; asking for the same index again returns the kept page.
            m_page = m_paginator.layOutAgain(m_paginator.m_starts.at(size_t(index)));
            m_index = index;
        }
        return m_page;
    }

private:
    ReportPaginator m_paginator;
    ReportPaper m_paper;
    ReportPage m_page;
    int m_index = -1;
};

ReportDocument ReportLayout::run() { return ReportPaginator(*this).run(); }

ReportDocument ReportLayout::runOnDemand() { return ReportPaginator::runOnDemand(*this); }

ReportPaginator::ReportPaginator(ReportLayout &layout) : m_layout(layout), m_run(layout) {}

ReportDocument ReportPaginator::runOnDemand(ReportLayout &layout) {
    ReportDocument document;
    auto source = std::make_shared<PagesOnDemand>(layout);
    document.paper = source->paper();  // a roll as long as it came out
    document.source = std::move(source);
    return document;
}

ReportDocument ReportPaginator::run() {
    m_today = Clock::today();
    m_document.paper = m_layout.paper();
    if (m_layout.onBeforePrint)
        m_layout.onBeforePrint(m_run);

    if (ReportDataset *set = m_layout.dataSet())
        set->first();
    if (const auto &grid = m_layout.labelGrid())
        m_label = std::clamp(grid->firstPosition, 0, grid->count() - 1);

    // The first page's start is taken before openPage, because in Count mode openPage records
    // m_step.
    m_step = stepStart();
    openPage();
    proceed();

    if (m_document.paper.roll)
        m_document.paper.size.setHeight(m_rollLength);
    return std::move(m_document);
}

ReportPage ReportPaginator::layOutAgain(const PageStart &start) {
    ReportDataset *set = m_layout.dataSet();
    // Record number 0 means no record was current, so the cursor is left alone. moveTo followed by
    // next restores the end flag.
    if (set && start.recNo > 0) {
        set->moveTo(start.recNo);
        if (start.eof)
            set->next();
    }
    // Restoring the summary flag, numbers and counters lets the page's bands and events see what
    // they saw when the page first ran.
    m_summary = start.summary;
    m_run.m_pageNumber = start.pageNumber;
    m_run.m_recordNumber = start.recordNumber;
    m_run.m_counters = start.counters;
    // A page that began when the sheet before it was full begins at its
    // first label.
    const auto &grid = m_layout.labelGrid();
    m_label = grid && start.label >= grid->count() ? 0 : start.label;
    // In this mode closePage sets m_stopped, so proceed ends with this one page.
    m_mode = Mode::Again;
    m_stopped = false;
    m_step = start;
    openPage();
    proceed();
    // The scratch page is moved out and reset so the next call starts from an empty one.
    ReportPage page = std::move(m_scratch);
    m_scratch = ReportPage();
    return page;
}

ReportPaginator::PageStart ReportPaginator::stepStart() const {
    // Records everything layOutAgain needs to resume at this point. It is taken before each detail
    // and before the summary, so a page opened there starts from it.
    PageStart start;
    if (const ReportDataset *set = m_layout.dataSet(); set && set->isOpen()) {
        start.recNo = set->recordNumber();
        start.eof = set->atEnd();
    }
    start.summary = m_summary;
    start.pageNumber = m_run.m_pageNumber;
    start.recordNumber = m_run.m_recordNumber;
    start.counters = m_run.m_counters;
    start.label = m_label;
    return start;
}

void ReportPaginator::proceed() {
    ReportBand *detail = m_layout.band(BandKind::Detail);
    if (!m_summary && detail) {
        if (ReportDataset *set = m_layout.dataSet()) {
            // next() on the last record sets the end and leaves that record current, so the
            // summary still reads it.
            for (; !set->atEnd(); set->next()) {
                printDetail(detail);
                // A stop means Again mode has closed its page; the remaining records belong to
                // later pages.
                if (m_stopped)
                    return;
            }
        } else {
            printDetail(detail);  // a layout without a dataset prints its detail once
            if (m_stopped)
                return;
        }
    }
    if (!m_summary) {
        // The flag keeps a page that began in the summary from printing the details again; the
        // summary then sees record number 0.
        m_summary = true;
        m_run.m_recordNumber = 0;
    }
    // Taken again so that a page break inside the summary resumes at the summary.
    m_step = stepStart();
    printBand(m_layout.band(BandKind::Summary));
    if (m_stopped)
        return;
    closePage();
}

void ReportPaginator::printDetail(ReportBand *detail) {
    m_step = stepStart();
    // This is incremented after the snapshot, so a page resumed here counts the same record again.
    ++m_run.m_recordNumber;
    if (const auto &grid = m_layout.labelGrid()) {
        printLabel(*detail, *grid);
        return;
    }
    // No new page opens while only headers are on the current one, so the first record does not
    // leave an empty page behind.
    if (detail->newPageBeforeEach() && m_pageHasBody) {
        closePage();
        if (m_stopped)
            return;
        openPage();
    }
    printBand(detail);
}

void ReportPaginator::printLabel(ReportBand &detail, const LabelGrid &grid) {
    // A full sheet closes the page, and the next page starts at label 0.
    if (m_label >= grid.count()) {
        closePage();
        if (m_stopped)
            return;
        m_label = 0;
        openPage();
    }
    if (detail.onBeforePrint)
        detail.onBeforePrint(m_run);
    // Labels ignore m_y: each is laid out to the label's width and moved down to its top. On 3
    // columns, position 4 is row 1, column 1 (both 0-based), and the increment moves on to the
    // next label.
    const QRectF area = grid.printable(m_label++);
    const ReportContext context{m_metrics, m_layout.dataSet(), m_run.m_pageNumber, m_today};
    std::vector<PageItem> &items = m_bandItems;
    items.clear();
    detail.layOut(context, area.left(), area.width(), items);
    for (PageItem &item : items) {
        moveItem(item, area.top());
        m_page->items.push_back(std::move(item));
    }
    items.clear();
    m_pageHasBody = true;
}

void ReportPaginator::openPage() {
    if (m_mode == Mode::Keep) {
        m_document.pages.emplace_back();
        m_page = &m_document.pages.back();
    } else {
        if (m_mode == Mode::Count)
            m_starts.push_back(m_step);
        m_scratch.items.clear();
        m_page = &m_scratch;
    }
    // Numbering continues from the restored value, so a page laid out again keeps its number.
    m_page->number = ++m_run.m_pageNumber;
    m_y = m_document.paper.margins.top();
    m_pageHasBody = false;
    // Headers pass false: they never move to a new page and never count as body, so
    // newPageBeforeEach and the full-page test ignore them.
    printBand(m_layout.band(BandKind::PageHeader), false);
    printBand(m_layout.band(BandKind::ColumnHeader), false);
}

void ReportPaginator::closePage() {
    if (ReportBand *footer = m_layout.band(BandKind::PageFooter)) {
        if (footer->onBeforePrint)
            footer->onBeforePrint(m_run);
        std::vector<PageItem> items;
        const double height = layOutBand(*footer, items);
        // At the bottom of the printable area, however tall it grew; on a
        // roll, right after the last band.
        const double top = m_document.paper.roll
                               ? m_y
                               : m_document.paper.size.height() - m_document.paper.margins.bottom() - height;
        for (PageItem &item : items) {
            moveItem(item, top);
            m_page->items.push_back(std::move(item));
        }
        if (m_document.paper.roll)
            m_y += height;
    }
    if (m_document.paper.roll)
        m_rollLength = std::max(m_rollLength, m_y + m_document.paper.margins.bottom());
    // A kept page is whole once closed: it keeps no room to grow (a long
    // list holds thousands of pages).
    if (m_mode == Mode::Keep)
        m_page->items.shrink_to_fit();
    else if (m_mode == Mode::Again)
        m_stopped = true;
}

double ReportPaginator::footerTop() const {
    const ReportBand *footer = m_layout.band(BandKind::PageFooter);
    // The room for body bands uses the footer's set height, while closePage places the footer by
    // its laid-out height.
    return m_document.paper.size.height() - m_document.paper.margins.bottom() - (footer ? footer->height() : 0);
}

double ReportPaginator::layOutBand(const ReportBand &band, std::vector<PageItem> &items) {
    // Counting pages needs only the heights; the first layout of each band
    // still runs whole, so that a fault in it shows before any page does.
    if (m_mode == Mode::Count && !band.mayGrow() && !m_measured.insert(&band).second)
        return band.height();
    const ReportContext context{m_metrics, m_layout.dataSet(), m_run.m_pageNumber, m_today};
    const QRectF printable = m_document.paper.printableRect();
    return band.layOut(context, printable.left(), printable.width(), items);
}

void ReportPaginator::printBand(ReportBand *band, bool moveWhenFull) {
    if (!band)
        return;
    if (band->onBeforePrint)
        band->onBeforePrint(m_run);
    std::vector<PageItem> &items = m_bandItems;
    items.clear();
    double height = layOutBand(*band, items);
    // A band that would cross the footer goes to a new page, but only once the page has body. A
    // band taller than the page therefore prints anyway rather than opening pages without end, and
    // the 1e-6 lets a band ending exactly at the footer stay.
    if (moveWhenFull && m_pageHasBody && m_y + height > footerTop() + 1e-6) {
        closePage();
        // In Again mode closing ends the run, and the band is left to the next page.
        if (m_stopped)
            return;
        openPage();
        // Laid out again: what it shows may depend on the page (its number).
        items.clear();
        height = layOutBand(*band, items);
    }
    for (PageItem &item : items) {
        // Items were laid out from y 0; moving them by m_y places the band under the previous one.
        moveItem(item, m_y);
        m_page->items.push_back(std::move(item));
    }
    items.clear();
    m_y += height;
    if (moveWhenFull)
        m_pageHasBody = true;
}

}  // namespace kalvero
