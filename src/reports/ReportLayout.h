#pragma once

#include "ReportBand.h"
#include "ReportDocument.h"
#include "ReportPaper.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kalvero {

class RecordSet;
class ReportDataset;
class ReportRun;

// Labels on a sheet of adhesive labels: each print of the detail band fills
// the next label, across and then down, from the first label given (0-based,
// for a sheet used in part); a full sheet goes on to a new page, from its
// first label. The band is laid out within a label less its margin.
struct LabelGrid {
    int columns = 1;
    int rows = 1;
    QPointF firstLabel;  // the top-left label's corner on the sheet
    QSizeF pitch;        // from one label's corner to the next one's
    QSizeF label;
    double margin = 0;   // kept clear inside each label
    int firstPosition = 0;

    int count() const { return columns * rows; }
    // A label's printable area on the sheet.
    QRectF printable(int position) const {
        const QPointF corner(firstLabel.x() + (position % columns) * pitch.width(),
                             firstLabel.y() + (position / columns) * pitch.height());
        return QRectF(corner, label).adjusted(margin, margin, -margin, -margin);
    }
};

// A banded layout: a paper, a dataset whose records drive the detail band,
// and up to one band of each kind. A screen creates one, hands it to a
// ReportPresenter (the preview or the printer) once, and destroys it.
class ReportLayout {
public:
    ReportLayout();
    virtual ~ReportLayout();

    const ReportPaper &paper() const { return m_paper; }
    void setPaper(const ReportPaper &paper) { m_paper = paper; }

    // Open before the layout runs; an empty one still prints the other bands.
    // Without a dataset the detail band prints once. The engine moves this
    // dataset's cursor, never a record set's own: the layout's events read
    // the record being printed here, not from the record set given, whose
    // current record stays where the screen left it.
    ReportDataset *dataSet() const { return m_dataSet; }
    void setDataSet(ReportDataset *set);
    // A record set, read through an adapter the layout keeps.
    void setDataSet(RecordSet *set);
    void setDataSet(std::nullptr_t) { setDataSet(static_cast<ReportDataset *>(nullptr)); }

    // The band of a kind, made on first request with this height.
    ReportBand *addBand(BandKind kind, double height);
    ReportBand *band(BandKind kind) const;

    // The detail band fills the labels of a sheet instead of running down
    // the page.
    void setLabelGrid(const LabelGrid &grid) { m_labelGrid = grid; }
    const std::optional<LabelGrid> &labelGrid() const { return m_labelGrid; }

    // Fires once, before anything is laid out.
    std::function<void(ReportRun &)> onBeforePrint;

    // The printer by its index in the system's list (QPrinterInfo::
    // availablePrinters()); -1, the default, is the system's default printer.
    void setPrinterIndex(int index) { m_printerIndex = index; }
    int printerIndex() const { return m_printerIndex; }

    // ReportPaginator's two runs, for the callers that have a layout in
    // hand (they live with the paginator, which reads the layout).
    ReportDocument run();
    ReportDocument runOnDemand();

    // Title of the preview window and of the print job.
    void setTitle(const QString &title) { m_title = title; }
    const QString &title() const { return m_title; }

    // The name a saved PDF is offered under: a word (the title when none is
    // set) and either the protocol of the dataset's first record
    // ("Comprovante 00151-2026") or today's date ("Relação de Protocolos
    // 2026-12-11").
    enum class FileNaming { ByDate, ByProtocol };
    void setFileNaming(const QString &word, FileNaming naming) {
        m_fileWord = word;
        m_fileNaming = naming;
    }
    QString suggestedFileName() const;  // without the extension

private:
    ReportPaper m_paper = ReportPaper::a4();
    std::optional<LabelGrid> m_labelGrid;
    ReportDataset *m_dataSet = nullptr;
    std::unique_ptr<ReportDataset> m_recordSetData;  // the adapter of a record set given
    std::map<BandKind, std::unique_ptr<ReportBand>> m_bands;
    int m_printerIndex = -1;
    QString m_title;
    QString m_fileWord;
    FileNaming m_fileNaming = FileNaming::ByDate;
};

}  // namespace kalvero
