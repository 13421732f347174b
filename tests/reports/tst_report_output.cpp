/*
 * Exercises report output end to end. A 150-row Firebird table is built once, laid out by
 * ThreePages as a three-page Letter list, and then written to PDF, shown in the modal preview
 * window, printed to a file or sent to a printer that refuses it. Modal windows block their
 * caller, so each test queues its clicks with whenModal before making the call that opens the
 * window, and nests more whenModal calls for dialogs opened from inside. The record set in Lines
 * is shared by all tests, so a test that moves it puts it back. RefusingPrintSystem behind
 * RefusingPrinter makes a print fail at one chosen step.
 */
#include "ExternalTools.h"
#include "MachinePrinters.h"
#include "TestDatabase.h"

#include "data/firebird/Connection.h"
#include "data/records/RecordSet.h"
#include "reports/ReportDataText.h"

#include "reports/LumQRBarCode.h"
#include "reports/ReportError.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLabel.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPresenter.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportRun.h"
#include "reports/ReportSystemData.h"
#include "ui/ErrorBox.h"
#include "data/Clock.h"
#include "ui/MessageService.h"
#include "ui/QtPortuguese.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStatusBar>
#include <QtTest>

using namespace kalvero;

namespace {

// Whatever printers this machine has, these tests see none.
const bool MachinePrintersHidden = test::hideMachinePrinters();

// The print system of a printer whose queue refuses the pages: at the start,
// at a new page or when the print ends, as CUPS does with a queue that
// rejects jobs. It keeps what the printer sets and draws nothing.
class RefusingPrintSystem : public QPaintEngine, public QPrintEngine {
public:
    // The one step at which the queue refuses; every other step succeeds.
    enum class Step { Begin, NewPage, End };
    // AllFeatures claims every paint feature, so the painter hands its drawing straight to the
    // do-nothing overrides below.
    explicit RefusingPrintSystem(Step step) : QPaintEngine(AllFeatures), m_step(step) {
        // Preset so that printerName() on the printer reads this queue name and the page layout is
        // Letter with no margins, before anything else is set.
        m_properties[PPK_PrinterName] = QStringLiteral("FILA-RECUSANDO");
        m_properties[PPK_QPageLayout] = QVariant::fromValue(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    }

    // On success the comma expression records Active and yields true; on refusal refuses() has
    // already recorded Error and false is returned.
    bool begin(QPaintDevice *) override { return refuses(Step::Begin) ? false : (m_state = QPrinter::Active, true); }
    bool end() override { return refuses(Step::End) ? false : (m_state = QPrinter::Idle, true); }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return User; }

    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { m_properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override { return m_properties.value(key); }
    // Returns false only when NewPage is the chosen step, so with three pages the refusal comes at
    // the first page break.
    bool newPage() override { return !refuses(Step::NewPage); }
    // Aborting always succeeds, so a print stopped after a refusal does not fail a second time.
    bool abort() override { return true; }
    // Letter at 300 dpi: 8.5 in × 300 = 2550 and 11 in × 300 = 3300 device pixels, and 215.9 ×
    // 279.4 mm rounded to 216 × 279.
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        switch (metric) {
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY: return 300;
        case QPaintDevice::PdmWidth: return 2550;
        case QPaintDevice::PdmHeight: return 3300;
        case QPaintDevice::PdmWidthMM: return 216;
        case QPaintDevice::PdmHeightMM: return 279;
        // Reports a full-colour, 32-bit device so colour drawing is not reduced.
        case QPaintDevice::PdmNumColors: return INT_MAX;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        // A device pixel ratio of 1, expressed in the scaled unit the paint device expects.
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not listed reads as zero.
        return 0;
    }
    // Reads Error after a refusal; the error details are expected to quote this state.
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    // Fails only for the chosen step, and leaves the printer in Error so the state can be read
    // back after the refusal.
    bool refuses(Step step) {
        if (step != m_step)
            return false;
        m_state = QPrinter::Error;
        return true;
    }
    Step m_step;
    QPrinter::PrinterState m_state = QPrinter::Idle;
    // Holds whatever the printer stores through setProperty, keyed by the print-engine property
    // key.
    QHash<int, QVariant> m_properties;
};

// Exists because QPrinter::setEngines is protected, so only a subclass can put the refusing engine
// in place.
class RefusingPrinter : public QPrinter {
public:
    // Does not take ownership of the system, which must outlive the printer.
    explicit RefusingPrinter(RefusingPrintSystem &system) : QPrinter(QPrinter::HighResolution) {
        setEngines(&system, &system);
    }
};

// The progress window left up after a print, with its last line.
QString lastProgressLine() {
    // Looks only at visible progress windows, so a hidden one that is still alive counts as gone.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible())
            return progress->labelText();
    // Empty when no progress window is up, which is what the tests check after the last line has
    // timed out or after a refused print.
    return QString();
}

// 150 lines of text in a fresh database.
struct Lines {
    // Members are built in declaration order: folder, connection, set, protocol. They are
    // destroyed in reverse, so both record sets close before the connection, and the connection
    // closes before the folder goes.
    test::ScratchFolder folder;
    Connection connection;
    RecordSet set{QStringLiteral("cdsLinhas")};
    Lines() {
        // The database lives in the scratch folder and is created empty, so every run starts from
        // the same 150 rows.
        connection.setDatabaseName(test::createEmptyDatabase(folder, QStringLiteral("LINHAS.FDB")));
        connection.execute(QStringLiteral("create table LINHAS (N integer, TEXTO varchar(40))"));
        // One Firebird block fills rows 1 to 150, with TEXTO running from "PROTOCOLO 1/2014" to
        // "PROTOCOLO 150/2014", the first and last lines the PDF checks look for.
        connection.execute(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 150) do begin "
                                          "insert into LINHAS values (:i, 'PROTOCOLO ' || :i || '/2014'); "
                                          "i = i + 1; end end"));
        set.setConnection(&connection);
        set.setCommandText(QStringLiteral("select * from LINHAS order by N"));
        // Opened only after the insert, so the set sees all 150 rows in N order.
        set.open();
        // A one-row table whose fields give the file-naming tests their protocol number and year,
        // "00151-2026".
        connection.execute(QStringLiteral("create table PROTOCOLOS (IDPROTOCOLO varchar(5), ANO varchar(4))"));
        connection.execute(QStringLiteral("insert into PROTOCOLOS values ('00151', '2026')"));
        // Declared after the constructor, but still built before the body runs, so it is ready to
        // use here.
        protocol.setConnection(&connection);
        protocol.setCommandText(QStringLiteral("select * from PROTOCOLOS"));
        protocol.open();
    }
    RecordSet protocol{QStringLiteral("cdsProtocolo")};
};

// A list of the 150 lines on three Letter pages, numbered in the footer.
struct ThreePages {
    ReportLayout layout;
    explicit ThreePages(RecordSet *lines) {
        // Letter is what the PDF checks expect: 612 × 792 pts, which is 8.5 × 72 by 11 × 72.
        layout.setPaper(ReportPaper::letter());
        layout.setTitle(QStringLiteral("Relação de Protocolos"));
        layout.setDataSet(lines);
        ReportBand *header = layout.addBand(BandKind::PageHeader, 15);
        header->add<ReportLabel>(0, 0, 195, 12, QStringLiteral("RELAÇÃO DE PROTOCOLOS"))
            ->setFont(ReportFonts::arial(26, true));
        // 279.4 - 20 - 15 - 6 leaves 238.4 mm: 59 lines of 4 mm a page.
        ReportBand *detail = layout.addBand(BandKind::Detail, 4);
        // With 59 lines a page, 150 rows fill 59 + 59 + 32, which is why every test expects
        // exactly three pages.
        detail->add<ReportDataText>(QStringLiteral("TEXTO"), 0, 0, 100, 4);
        // The summary prints once, after the last detail line, on page 3.
        ReportBand *summary = layout.addBand(BandKind::Summary, 5);
        summary->add<ReportLabel>(0, 0, 100, 5, QStringLiteral("FIM DA RELAÇÃO"));
        ReportBand *footer = layout.addBand(BandKind::PageFooter, 6);
        // The page number shows in the PDF text as "Página : n", which the printing tests use to
        // tell which pages were printed.
        footer->add<ReportSystemData>(ReportSystemData::Kind::PageNumber, 0, 0, 50, 5);
    }
};

// Runs f on the modal window of type W once it is up.
template <class W>
void whenModal(std::function<void(W *)> f) {
    QTimer::singleShot(0, [f] {
        W *w = nullptr;
        // Polls up to five seconds for the modal window; if it never comes the check fails and f
        // is not called.
        QTRY_VERIFY_WITH_TIMEOUT((w = qobject_cast<W *>(QApplication::activeModalWidget())), 5000);
        f(w);
    });
}

}  // namespace

// All slots run in one process and share m_dir and m_lines, so a file or cursor left by one test
// is seen by the next.
class ReportOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once in initTestCase, so the database is built a single time for the whole run.
    Lines *m_lines = nullptr;

private slots:
    void initTestCase() { m_lines = new Lines; }
    void cleanupTestCase() { delete m_lines; }

    void pdfHoldsThePagesAndTheirText() {
        ThreePages three(&m_lines->set);
        const ReportDocument doc = three.layout.run();
        // Three pages, as the 59-lines-a-page arithmetic gives.
        QCOMPARE(doc.pages.size(), size_t(3));
        const QString path = m_dir.filePath("lista.pdf");
        ReportOutput::writePdf(doc, path, three.layout.title());
        const QString info = test::pdfInfo(path);
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(info));
        QVERIFY2(info.contains("612 x 792 pts (letter)"), qPrintable(info));
        const QString text = test::pdfText(path);
        // The page header repeats on each of the three pages, while the summary below appears
        // once.
        QCOMPARE(text.count("RELAÇÃO DE PROTOCOLOS"), 3);
        QVERIFY(text.contains("Página : 1") && text.contains("Página : 3"));
        QVERIFY(text.contains("PROTOCOLO 1/2014") && text.contains("PROTOCOLO 150/2014"));
        QCOMPARE(text.count("FIM DA RELAÇÃO"), 1);

        // A folder that does not exist must raise ReportError rather than fail silently.
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportOutput::writePdf(doc, "/nao/existe/lista.pdf"));
    }

    // The PDF save offers the report's own name, in the documents folder
    // first and then in the folder last saved to; Qt's dialog speaks
    // Portuguese. The first save of this run: it comes before the tests that
    // save elsewhere.
    void pdfSaveOffersANameAndAFolder() {
        // The Portuguese Qt translation is what makes the file dialog's button read "Cancelar".
        QVERIFY(installQtPortuguese());
        const QByteArray home = qgetenv("HOME");
        // HOME points at the temporary folder, so the Documents folder offered on the first save
        // is the one made below.
        qputenv("HOME", m_dir.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
        QDir(m_dir.path()).mkpath(QStringLiteral("outra"));
        // A fixed clock makes the suggested name end in 2026-12-11.
        Clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
        ThreePages three(&m_lines->set);
        QStringList seen;
        whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *w) {
            auto save = [&](const QString &folder) {
                whenModal<QFileDialog>([&, folder](QFileDialog *d) {
                    // Records the folder and the name the dialog offers before anything is
                    // changed.
                    seen << d->directory().absolutePath() << d->findChild<QLineEdit *>("fileNameEdit")->text();
                    QStringList buttons;
                    for (QPushButton *b : d->findChildren<QPushButton *>())
                        buttons << b->text();
                    // Joining only the buttons whose text contains "Cancelar" gives that word if
                    // the translation took effect, and an empty string if not.
                    seen << buttons.filter(QStringLiteral("Cancelar")).join(QString());
                    // seen holds 3 entries on the first save and 6 on the second, so the files are
                    // relacao3.pdf and relacao6.pdf, two names that never clash.
                    d->selectFile(folder + QStringLiteral("/relacao%1.pdf").arg(seen.size()));  // never asks to replace
                    static_cast<QDialog *>(d)->accept();
                });
                w->findChild<QAction *>(QStringLiteral("actionSavePdf"))->trigger();
            };
            save(m_dir.filePath(QStringLiteral("outra")));
            // The second save checks that the dialog now opens in the folder of the first save,
            // not in Documents.
            save(m_dir.filePath(QStringLiteral("outra")));
            // Closing the preview is what lets preview() return.
            w->accept();
        });
        ReportPresenters::preview(three.layout);
        // An empty date time gives the clock back its real time for later tests.
        Clock::setNow({});
        qputenv("HOME", home);
        QCOMPARE(seen, (QStringList{m_dir.filePath("Documents"), "Relação de Protocolos 2026-12-11.pdf", "Cancelar",
                                    m_dir.filePath("outra"), "Relação de Protocolos 2026-12-11.pdf", "Cancelar"}));
        // Both accepted saves really wrote their files where they were chosen.
        QVERIFY(QFile::exists(m_dir.filePath("outra/relacao3.pdf")) && QFile::exists(m_dir.filePath("outra/relacao6.pdf")));
    }

    void previewIsModalPagesSavesPrintsAndCloses() {
        ThreePages three(&m_lines->set);
        const QString saved = m_dir.filePath("salvo");  // ".pdf" is added
        const QString printed = m_dir.filePath("impresso.pdf");
        QStringList seen;
        whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *w) {
            // The bool formats as 1 or 0, as the expected list shows.
            seen << QStringLiteral("maximized %1").arg(bool(w->windowState() & Qt::WindowMaximized));
            seen << QStringLiteral("zoom %1").arg(w->zoom());
            auto trigger = [w](const char *name) { w->findChild<QAction *>(QLatin1String(name))->trigger(); };
            auto label = [w] { return w->findChild<QLabel *>(QStringLiteral("pageLabel"))->text(); };
            seen << label();
            trigger("actionNext");
            seen << label();
            trigger("actionLast");
            seen << label();
            // On the last page, Next must be disabled.
            seen << QStringLiteral("next enabled %1").arg(w->findChild<QAction *>("actionNext")->isEnabled());

            auto saveAs = [&](const QString &path) {
                whenModal<QFileDialog>([path](QFileDialog *d) {
                    d->selectFile(path);
                    static_cast<QDialog *>(d)->accept();  // QFileDialog::accept, through the public one
                });
                trigger("actionSavePdf");
            };
            saveAs(saved);
            // A file that cannot be written is told, and the window stays.
            MessageService::clearShown();
            MessageService::setResponder([](const MessageService::Message &) { return MessageService::Answer::Ok; });
            // The window is expected to stay open after a failed save, so the print steps below
            // still run on it.
            saveAs(QStringLiteral("/nao/existe/lista.pdf"));
            MessageService::clearResponder();
            for (const MessageService::Message &m : MessageService::shown())
                seen << m.caption + ": " + m.text.section('/', 0, 0) + "... " + m.text.section('/', -3);

            // The user picks printing to a file in the print dialog; the
            // window's status line says where the pages went.
            w->printer().setOutputFileName(printed);
            whenModal<QPrintDialog>([](QPrintDialog *d) { d->accept(); });
            trigger("actionPrint");
            // Keeps the status text before the first slash and the file name after the last,
            // dropping the temporary path in between.
            seen << w->findChild<QStatusBar *>(QStringLiteral("statusBar"))->currentMessage().section('/', 0, 0) +
                        "... " + w->findChild<QStatusBar *>(QStringLiteral("statusBar"))->currentMessage().section('/', -1);

            trigger("actionClose");
        });
        ReportPresenters::preview(three.layout);
        // preview() returned only after all of that.
        QCOMPARE(seen, QStringList({"maximized 1", "zoom 1", "Página 1 de 3", "Página 2 de 3", "Página 3 de 3",
                                    "next enabled 0",
                                    "Atenção: Não foi possível gravar o arquivo ... nao/existe/lista.pdf.",
                                    "Impressão gravada no arquivo ... impresso.pdf."}));
        // The save was given no extension, and the file is looked up with ".pdf" added.
        QCOMPARE(test::pdfText(saved + ".pdf").count("RELAÇÃO DE PROTOCOLOS"), 3);
        QCOMPARE(test::pdfText(printed).count("RELAÇÃO DE PROTOCOLOS"), 3);
    }

    // Paging through the preview and saving its PDF lay pages out again from
    // the screen's record set: its current record stays, and it never moves
    // on the way (a grid bound to it would follow each move).
    void previewAndPdfLeaveTheRecordSetWhereItWas() {
        RecordSet &set = m_lines->set;
        // A middle record, so a move in either direction would show in recNo.
        set.setRecNo(40);
        int moves = 0;
        // Counts every move of the current record while the preview runs and the PDF is saved.
        const auto watch = connect(&set, &RecordSet::currentChanged, this, [&moves] { ++moves; });
        ThreePages three(&set);
        const QString saved = m_dir.filePath("cursor.pdf");
        whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *w) {
            w->findChild<QAction *>(QStringLiteral("actionLast"))->trigger();
            w->findChild<QAction *>(QStringLiteral("actionPrevious"))->trigger();
            whenModal<QFileDialog>([saved](QFileDialog *d) {
                d->selectFile(saved);
                static_cast<QDialog *>(d)->accept();
            });
            w->findChild<QAction *>(QStringLiteral("actionSavePdf"))->trigger();
            w->accept();
        });
        ReportPresenters::preview(three.layout);
        // The lambda writes to a local variable, and the set outlives this test, so the connection
        // must go before the function returns.
        disconnect(watch);
        QCOMPARE(set.recNo(), 40);
        QVERIFY(!set.eof());
        QCOMPARE(moves, 0);
        const QString text = test::pdfText(saved);
        QVERIFY(text.contains("PROTOCOLO 1/2014") && text.contains("PROTOCOLO 150/2014"));
        // Left at its end by a loop of the screen, it is still at its end.
        set.last();
        // Moving past the last record leaves the set at eof.
        set.next();
        ReportOutput::writePdf(three.layout.runOnDemand(), m_dir.filePath("cursor-fim.pdf"));
        QVERIFY(set.eof());
        QCOMPARE(set.recNo(), 150);
        // Other tests share this set, so it is put back on the first record.
        set.first();
    }

    // Zoom by button, key and Ctrl+wheel; the sheet fitted to the width or
    // whole; pages by PgUp/PgDn and Home/End; the window over the work area.
    void previewZoomsAndPagesByKeyAndWheel() {
        ThreePages three(&m_lines->set);
        QStringList seen;
        QRect geometry;
        whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *w) {
            geometry = w->geometry();
            auto trigger = [w](const char *name) { w->findChild<QAction *>(QLatin1String(name))->trigger(); };
            auto state = [&] {
                seen << QStringLiteral("%1 %2").arg(w->findChild<QLabel *>(QStringLiteral("zoomLabel"))->text(),
                                                    w->findChild<QLabel *>(QStringLiteral("pageLabel"))->text());
            };
            QScrollArea *scroll = w->findChild<QScrollArea *>();
            QWidget *sheet = scroll->widget();
            // Key clicks go to the active window, so the preview must be active before the
            // shortcuts below.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            trigger("actionZoomIn");
            state();  // 125 %
            // Two steps down from 125 % give 100 % and then 80 %.
            QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
            state();  // 80 %
            QTest::keyClick(w, Qt::Key_Equal, Qt::ControlModifier);
            state();  // 100 %
            auto wheel = [scroll](int delta) {
                // One wheel notch of 120 with Ctrl held is sent straight to the viewport, as if
                // the mouse were over the sheet.
                QWheelEvent e(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(scroll->viewport(), &e);
            };
            wheel(120);
            state();  // 125 %
            wheel(-120);
            state();  // 100 %
            // Twenty steps are more than enough to reach the top zoom of 4, where Zoom In is
            // expected to turn itself off.
            for (int i = 0; i < 20; ++i)
                trigger("actionZoomIn");
            seen << QStringLiteral("max %1, in enabled %2")
                        .arg(w->zoom())
                        .arg(w->findChild<QAction *>("actionZoomIn")->isEnabled());
            trigger("actionFitWidth");
            // Fit to width leaves room for the vertical scrollbar; a gap of up to 2 pixels is
            // accepted for rounding.
            const int room = scroll->viewport()->width() - scroll->verticalScrollBar()->sizeHint().width();
            seen << QStringLiteral("fits width %1").arg(qAbs(sheet->width() - room) <= 2);
            trigger("actionWholePage");
            seen << QStringLiteral("whole %1")
                        .arg(sheet->height() <= scroll->viewport()->height() &&
                             sheet->width() <= scroll->viewport()->width());
            // From page 1, PgDn then End ends on page 3, and PgUp and Home then step back to pages
            // 2 and 1.
            QTest::keyClick(w, Qt::Key_PageDown);
            QTest::keyClick(w, Qt::Key_End);
            seen << w->findChild<QLabel *>(QStringLiteral("pageLabel"))->text();
            QTest::keyClick(w, Qt::Key_PageUp);
            seen << w->findChild<QLabel *>(QStringLiteral("pageLabel"))->text();
            QTest::keyClick(w, Qt::Key_Home);
            seen << w->findChild<QLabel *>(QStringLiteral("pageLabel"))->text();
            w->accept();
        });
        ReportPresenters::preview(three.layout);
        QCOMPARE(seen, (QStringList{"125 % Página 1 de 3", "80 % Página 1 de 3", "100 % Página 1 de 3",
                                    "125 % Página 1 de 3", "100 % Página 1 de 3", "max 4, in enabled 0",
                                    "fits width 1", "whole 1", "Página 3 de 3", "Página 2 de 3", "Página 1 de 3"}));
        // The window must open over the whole work area of the primary screen.
        QCOMPARE(geometry.size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    }

    // Receipts and labels are named after their protocol; reports over
    // many, after the day; nothing a disk refuses in a name.
    void suggestedNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("byProtocol");
        QTest::addColumn<bool>("withProtocol");
        QTest::addColumn<QString>("name");
        QTest::newRow("receipt") << "Comprovante de Entrega" << "Comprovante" << true << true
                                 << "Comprovante 00151-2026";
        QTest::newRow("labels") << "Etiquetas" << "Etiquetas" << true << true << "Etiquetas 00151-2026";
        QTest::newRow("list") << "Relação de Protocolos" << "" << false << true << "Relação de Protocolos 2026-12-11";
        QTest::newRow("no protocol in the data") << "Etiquetas" << "Etiquetas" << true << false
                                                 << "Etiquetas 2026-12-11";
        // A slash cannot be in a file name, so it is expected as a dash.
        QTest::newRow("a slash in the title") << "Entradas/Saídas" << "" << false << false << "Entradas-Saídas 2026-12-11";
    }
    void suggestedNames() {
        QFETCH(QString, title);
        QFETCH(QString, word);
        QFETCH(bool, byProtocol);
        QFETCH(bool, withProtocol);
        QFETCH(QString, name);
        Clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
        ReportLayout layout;
        layout.setTitle(title);
        // The protocol set carries IDPROTOCOLO and ANO and the lines set does not, so the "no
        // protocol in the data" row must fall back to the date.
        layout.setDataSet(withProtocol ? &m_lines->protocol : &m_lines->set);
        layout.setFileNaming(word, byProtocol ? ReportLayout::FileNaming::ByProtocol : ReportLayout::FileNaming::ByDate);
        QCOMPARE(layout.suggestedFileName(), name);
        Clock::setNow({});
    }

    // The print dialog's paper is the report's own, in millimetres.
    void printDialogShowsTheReportsPaper_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("Letter: receipt, list") << 215.9 << 279.4;
        QTest::newRow("A4: history") << 210.0 << 297.0;
    }
    void printDialogShowsTheReportsPaper() {
        QFETCH(double, width);
        QFETCH(double, height);
        QVERIFY(installQtPortuguese());
        ThreePages three(&m_lines->set);
        three.layout.setPaper(ReportPaper::custom(width, height, 10));
        double shownWidth = 0, shownHeight = 0;
        whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *w) {
            whenModal<QPrintDialog>([&](QPrintDialog *d) {
                // Three modal levels in turn: the preview, then the print dialog, then its
                // properties window, each waited for by its own whenModal.
                whenModal<QDialog>([&, d](QDialog *properties) {
                    shownWidth = properties->findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"))->value();
                    shownHeight = properties->findChild<QDoubleSpinBox *>(QStringLiteral("pageHeight"))->value();
                    properties->reject();
                    // Both dialogs are rejected, so nothing is printed and the preview can close.
                    d->reject();
                });
                d->findChild<QPushButton *>(QStringLiteral("properties"))->click();
            });
            w->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
            w->accept();
        });
        ReportPresenters::preview(three.layout);
        QCOMPARE(shownWidth, width);
        QCOMPARE(shownHeight, height);
    }

    void printingPagesWithProgress() {
        ThreePages three(&m_lines->set);
        const ReportDocument doc = three.layout.run();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("paginas.pdf"));
        // Prepares the printer for the document's paper, so the output is expected to be Letter.
        ReportOutput::preparePrinter(printer, doc);
        bool progressShown = false;
        QTimer watch;
        // A zero-interval timer fires whenever printPages lets the event loop run, and notes
        // whether a progress window is the modal one at that time.
        connect(&watch, &QTimer::timeout, [&] {
            progressShown |= QApplication::activeModalWidget() &&
                             QApplication::activeModalWidget()->inherits("QProgressDialog");
        });
        watch.start(0);
        // Prints only pages 2 to 3, so the output must lack "Página : 1".
        QVERIFY(ReportOutput::printPages(printer, doc, 2, 3, true));
        watch.stop();
        QVERIFY(progressShown);
        // Its last line stays up a while, saying where the pages went.
        QCOMPARE(lastProgressLine(), QStringLiteral("Impressão gravada no arquivo %1.").arg(printer.outputFileName()));
        // Waits for the last line's own time plus two seconds of margin for the window to go.
        QTRY_VERIFY_WITH_TIMEOUT(lastProgressLine().isEmpty(), ReportOutput::LastLineMs + 2000);
        const QString text = test::pdfText(printer.outputFileName());
        QVERIFY(!text.contains("Página : 1") && text.contains("Página : 2") && text.contains("Página : 3"));
        QVERIFY(test::pdfInfo(printer.outputFileName()).contains("612 x 792 pts (letter)"));
    }

    // The machine's printers are hidden from these tests (with or without
    // a print service here): without a printer the report's own choice is
    // refused in words that also fit a print service that is stopped.
    void printerByItsIndexInTheSystemList() {
        // The printers are hidden by the static set up at the top of this file, before any test
        // runs.
        QVERIFY2(QPrinterInfo::availablePrinters().isEmpty(), "the machine's printers reach the test");
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
        // The report's own event chooses the printer before the pages go.
        ThreePages three(&m_lines->set);
        // Printer 0 is picked from an empty list, so print() must throw instead of printing.
        three.layout.onBeforePrint = [](ReportRun &run) { run.layout().setPrinterIndex(0); };
        try {
            ReportPresenters::print(three.layout);
            QFAIL("printed on a printer that is not there");
        } catch (const ReportError &e) {
            QCOMPARE(e.text(), QStringLiteral("Nenhuma impressora está disponível. Verifique se há uma impressora "
                                              "instalada e se o serviço de impressão do computador está funcionando."));
            // The text is for the user; the details must still carry something for support.
            QVERIFY(!e.details().isEmpty());
        }
    }

    // Pages the print system refuses (at the start, at a new page or when
    // the print ends) are never taken for printed: the desk is told which
    // printer they did not reach, with the details for the support line.
    void aRefusedPrintSaysSo_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("no início") << int(RefusingPrintSystem::Step::Begin);
        QTest::newRow("numa página nova") << int(RefusingPrintSystem::Step::NewPage);
        QTest::newRow("no fim") << int(RefusingPrintSystem::Step::End);
    }
    void aRefusedPrintSaysSo() {
        QFETCH(int, step);
        ThreePages three(&m_lines->set);
        // The system is declared before the printer so it outlives it, since the printer holds a
        // pointer to it.
        RefusingPrintSystem system{RefusingPrintSystem::Step(step)};
        RefusingPrinter printer(system);
        // Confirms the printer reads its name from the refusing system.
        QCOMPARE(printer.printerName(), QStringLiteral("FILA-RECUSANDO"));
        try {
            ReportPresenters::printOn(three.layout, printer);
            QFAIL("a refused print passed for printed");
        } catch (const ReportError &e) {
            QCOMPARE(e.text(), QStringLiteral("A impressão não chegou à impressora FILA-RECUSANDO. Verifique se ela "
                                              "está ligada e aceitando impressões e imprima de novo."));
            // The details must quote the Error state the refusing system left behind.
            QVERIFY2(e.details().contains(QStringLiteral("Situação informada pelo sistema: erro")), qPrintable(e.details()));
            // The error box shows both.
            MessageService::clearShown();
            MessageService::setResponder([](const MessageService::Message &) { return MessageService::Answer::Ok; });
            ErrorBox::show(nullptr, e);
            MessageService::clearResponder();
            QCOMPARE(MessageService::shown().size(), 1);
            QCOMPARE(MessageService::shown().first().text, e.text());
            QCOMPARE(MessageService::shown().first().details, e.details());
        }
        // A refused print must not leave a progress window up.
        QVERIFY(lastProgressLine().isEmpty());
    }
};

// Builds the test application and runs every private slot in order; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(ReportOutputTest)
#include "tst_report_output.moc"
