// Draws the README's and the operator guide's pictures from the program's own
// windows on a demo install: the login, the main window, the requester
// registry, the protocol and movement registers and the report screen, and a
// delivery receipt, a label, a movement history and a two-page list of
// protocols from the program's own PDF output (pdftoppm). scripts/pictures.sh
// runs it under Xvfb.
//   kalvero_pictures <output folder>
#include "LoginWidgets.h"
#include "ShellFixture.h"

#include "access/TFrmSenha.h"
#include "access/Tdm2.h"
#include "app/install/DemoDataSeeder.h"
#include "app/shell/ScreenCatalog.h"
#include "app/shell/TFrmPrincipal.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/records/RecordSet.h"
#include "movements/MovementHistoryPrint.h"
#include "movements/TCAD_Movimentacao.h"
#include "movements/TFRM_Recebimento.h"
#include "movements/TFRM_Remessa.h"
#include "data/DispatchBarcodeText.h"
#include "consultation/StatusSlipPrint.h"
#include "consultation/TCON_Protocolos.h"
#include "privacy/RequesterDataScreen.h"
#include "audit/AuditTrailScreen.h"
#include "backup/BackupLog.h"
#include "backup/BackupPlace.h"
#include "backup/ScheduledBackup.h"
#include "backup/TFrmBakcup.h"
#include "desk/WorkUnitList.h"
#include "ui/MessageService.h"
#include "deadlines/DueProtocolsScreen.h"
#include "figures/FiguresScreen.h"
#include "registries/TCAD_Assuntos.h"
#include "registries/TCAD_Feriados.h"
#include "data/records/RecordSet.h"
#include "data/ProgramPaths.h"
#include "protocols/ProtocolPrintCommands.h"
#include "reports/screen/TFrmImpressao.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPreviewWindow.h"
#include "data/session/SessionState.h"
#include "protocols/TCAD_Protocolo.h"
#include "protocols/TFRM_CancelandoProtocolo.h"
#include "registries/TCAD_Solicitantes.h"
#include "reports/screen/TRelatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPainter>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

using namespace kalvero;

namespace {

QString outputFolder;
bool allSaved = true;

void save(QWidget *window, const QString &name) {
    // The pause runs the event loop, so a window that was just shown, resized or filled has
    // handled its pending layout and paint events before grab() reads it.
    QTest::qWait(300);  // laid out and painted
    const QString path = QDir(outputFolder).filePath(name);
    // grab() renders the widget itself into a pixmap, not the screen area, so other windows lying
    // over it do not appear in the picture.
    const bool saved = window->grab().save(path, "PNG");
    // Each writer ANDs its own result into allSaved, so one failed picture makes main return 1
    // while the remaining pictures are still attempted.
    allSaved = allSaved && saved;
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
}

// A printed page as the PNG that pdftoppm makes of the program's PDF.
void savePrinted(ReportLayout &layout, const QString &name, int dpi) {
    // The PDF goes beside the picture under the picture's name plus ".pdf". For example,
    // "comprovante" gives comprovante.pdf, and the conversion below gives comprovante.png.
    const QString pdf = QDir(outputFolder).filePath(name + QStringLiteral(".pdf"));
    ReportOutput::writePdf(layout.run(), pdf);
    const QString png = QDir(outputFolder).filePath(name);
    // With -singlefile, pdftoppm converts only the first page and appends ".png" itself to the
    // root it is given, so png carries no extension. QProcess::execute returns a negative value
    // when pdftoppm cannot be started, and that also counts as a failure here.
    const int exitCode = QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                                       QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                                       pdf, png});
    // The PDF is removed whatever pdftoppm returned, so only the PNG stays in the output folder.
    QFile::remove(pdf);
    allSaved = allSaved && exitCode == 0;
    // ".png" is added to the printed name by hand because png is the extensionless root handed to
    // pdftoppm.
    std::printf("%s %s.png\n", exitCode == 0 ? "wrote" : "could not write", qPrintable(png));
}

// The pages of a printed list side by side, as pdftoppm makes them of the
// program's PDF.
void savePrintedPages(ReportLayout &layout, const QString &name, int dpi) {
    const QString pdf = QDir(outputFolder).filePath(name + QStringLiteral(".pdf"));
    ReportOutput::writePdf(layout.run(), pdf);
    // Without -singlefile, pdftoppm writes one file per page by adding "-" and the page number to
    // this root, such as lista-protocolos-pagina-1.png, which the pattern below matches.
    const QString root = QDir(outputFolder).filePath(name + QStringLiteral("-pagina"));
    const int exitCode = QProcess::execute(QStringLiteral("pdftoppm"),
                                           {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, root});
    QFile::remove(pdf);
    QList<QImage> pages;
    // QDir::Name sorts the page files by name, and that order is page order as long as the numbers
    // share one width.
    for (const QString &file : QDir(outputFolder).entryList({name + QStringLiteral("-pagina-*.png")}, QDir::Files, QDir::Name)) {
        pages << QImage(QDir(outputFolder).filePath(file));
        // Each page file is deleted as soon as it is loaded, so only the combined sheet stays in
        // the folder.
        QFile::remove(QDir(outputFolder).filePath(file));
    }
    // Pixels of grey border around the sheet and between neighbouring pages.
    constexpr int gap = 16;
    // A failed conversion or zero page files means no sheet is drawn. pages.first() below would be
    // invalid on an empty list.
    bool saved = exitCode == 0 && !pages.isEmpty();
    if (saved) {
        // Every page is laid out at the first page's size. For example, two 500×700 pages give a
        // 2·(500+16)+16 = 1048 by 700+32 = 732 sheet.
        QImage sheet(pages.size() * (pages.first().width() + gap) + gap, pages.first().height() + 2 * gap,
                     QImage::Format_RGB32);
        // The grey fill shows as the frame and the gaps between the white pages.
        sheet.fill(QColor(128, 128, 128));
        QPainter p(&sheet);
        for (int i = 0; i < pages.size(); ++i)
            p.drawImage(gap + i * (pages.first().width() + gap), gap, pages.at(i));
        // The painter is ended before save() so that it is no longer drawing on the image while
        // the image is written.
        p.end();
        saved = sheet.save(QDir(outputFolder).filePath(name + QStringLiteral(".png")), "PNG");
    }
    allSaved = allSaved && saved;
    std::printf("%s %s.png\n", saved ? "wrote" : "could not write", qPrintable(QDir(outputFolder).filePath(name)));
}

}  // namespace

// A demo install is set up, then each screen is shown and saved in turn. The program returns 0
// only when every picture was written, 1 when one was not or the main window did not start, and 2
// on a wrong argument count.
int main(int argc, char *argv[]) {
    // QApplication is built before argc is checked because it takes argc by reference and removes
    // the Qt options it recognises, such as -platform. Only the output folder should be left after
    // that.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kalvero_pictures <output folder>\n");
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    // Its result is not checked, so a folder that cannot be made shows up later as pictures that
    // could not be written.
    QDir().mkpath(outputFolder);

    // The fixture supplies the program folder, the unit database, the session, the access and the
    // registries that every screen below is built on.
    test::ShellFixture f;
    // The first unit's database gets the demo records. The later scenes choose their protocols,
    // requesters and sectors from these records.
    DemoDataSeeder(f.unitDatabaseName(), QStringLiteral("ADM1")).fill();
    // A second unit, so that the consultation shows protocols of both.
    {
        const QString folder02 = ProgramPaths::unitFolder(f.folder(), QStringLiteral("02"));
        QDir().mkpath(folder02);
        // Unit 02 gets its own folder and a newly created database before it is filled with the
        // same demo data and registered with the fixture.
        test::createUnitDatabaseAt(ProgramPaths::unitDatabase(folder02));
        DemoDataSeeder(f.unitDatabaseName(QStringLiteral("02")), QStringLiteral("ADM1")).fill();
        f.addUnit(QStringLiteral("02"), QStringLiteral("SECRETARIA MUNICIPAL DE SAUDE"), folder02);
    }

    // Last night's scheduled backup of unit 01, proven by its drill.
    {
        ScheduledBackup::Settings settings;
        settings.programFolder = f.folder();
        settings.drill = true;
        // Only the first unit read from the list is backed up. constFirst needs the list to hold
        // at least one unit.
        const QVector<WorkUnit> units = WorkUnitList::read(f.session.ServerAddress, f.folder());
        // A failed backup is only reported and does not change allSaved. The backup pictures
        // further down are still taken.
        if (!ScheduledBackup(settings, {}).run({units.constFirst()}))
            std::fprintf(stderr, "the scheduled backup failed: the backup pictures show it\n");
    }

    TFrmPrincipal window(*f.access, *f.registries, f.session);
    installScreens(window, *f.registries, f.access->MDatabaseSenha, f.session);
    window.loginUpdateCheck = nullptr;
    // A fixed size keeps the main window's pictures at the same dimensions on every run.
    window.resize(1024, 700);
    // The login as the operator sees it with the code typed, then the unit chosen.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // Using poll as the connection's context ties the connection's life to the timer's life.
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto *login = qobject_cast<TFrmSenha *>(QApplication::activeModalWidget());
        if (!login)
            return;
        // The timer is stopped and scheduled for deletion before anything else, so the lambda
        // drives the login only once even if the calls below run events.
        poll->stop();
        poll->deleteLater();
        const test::LoginWidgets ui(login);
        ui.edtUsuario->setText(QStringLiteral("ADM1"));
        ui.edtSenha->setText(QStringLiteral("12345"));
        // login() checks the typed code and password before a unit can be chosen. The picture is
        // taken after unitPicked() and before defineUnit(), so it shows both the typed code and
        // the chosen unit.
        login->login();
        ui.cbUnidade->setCurrentIndex(0);
        login->unitPicked();
        save(login, QStringLiteral("login.png"));
        login->defineUnit();
    });
    poll->start();
    window.show();
    // qWaitFor keeps processing events while it waits, which is what lets the polling timer run
    // the login. After 30 s without a finished startup, main gives up and returns 1.
    if (!QTest::qWaitFor([&] { return window.startupDone(); }, 30000)) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    // The deadlines' notice, counted off the window's thread.
    if (!QTest::qWaitFor([&] { return window.findChild<QToolButton *>(QStringLiteral("btnAvisoPrazos"))->isVisible(); },
                         10000))
        std::fprintf(stderr, "the deadlines' notice did not come: the picture shows none\n");
    save(&window, QStringLiteral("principal.png"));

    // The requester registry is parented to the main window and saved just as it opens.
    TCAD_Solicitantes requesters(*f.registries, f.session, &window);
    requesters.show();
    save(&requesters, QStringLiteral("solicitantes.png"));
    requesters.close();

    // The protocol list, a new protocol being entered, a protocol's documents
    // with one being added, and the reason asked for a cancellation.
    {
        // This first protocol screen gets an empty ProtocolPrinting, because printing is driven in
        // the next block with commands of its own.
        TCAD_Protocolo protocols(*f.registries, f.session, ProtocolPrinting{}, &window);
        protocols.show();
        save(&protocols, QStringLiteral("protocolos.png"));

        auto *alterar = protocols.findChild<QPushButton *>(QStringLiteral("btnAlterar"));
        // btnAlterar opens the current protocol for editing, and btnIncluirDocumento then starts a
        // new document row in it.
        alterar->click();
        protocols.findChild<QPushButton *>(QStringLiteral("btnIncluirDocumento"))->click();
        // Typed: the boxes write what the operator types into the new row.
        auto type = [&](const char *box, const QString &text) {
            auto *edit = protocols.findChild<QLineEdit *>(QLatin1String(box));
            edit->setText(text);
            // setText does not emit textEdited, which Qt sends only for user edits. The signal is
            // emitted by hand so the screen's handlers copy the text into the new row as if it had
            // been typed.
            emit edit->textEdited(text);
        };
        type("edtNomeDocumento", QStringLiteral("PROCURAÇÃO"));
        type("edtPaginas", QStringLiteral("2"));
        save(&protocols, QStringLiteral("protocolo-documentos.png"));
        // Leaving the document view and then maintenance brings the screen back to its list, so
        // that btnNovo starts from there.
        protocols.findChild<QPushButton *>(QStringLiteral("btnVoltarDocumento"))->click();
        protocols.findChild<QPushButton *>(QStringLiteral("btnSairManutencao"))->click();

        protocols.findChild<QPushButton *>(QStringLiteral("btnNovo"))->click();
        // keyClicks sends real key events, so the field handlers for the requester and the subject
        // react to the typed code "1" as they would to the keyboard.
        QTest::keyClicks(protocols.findChild<QLineEdit *>(QStringLiteral("edtSolicitante")), QStringLiteral("1"));
        QTest::keyClicks(protocols.findChild<QLineEdit *>(QStringLiteral("edtAssunto")), QStringLiteral("1"));
        auto *description = protocols.findChild<QPlainTextEdit *>(QStringLiteral("mmDescricao"));
        // Focus goes to the description before the text is inserted, so the picture shows that box
        // as the one being typed into.
        description->setFocus();
        description->insertPlainText(QStringLiteral("SOLICITA ALVARÁ DE FUNCIONAMENTO PARA MERCEARIA NA RUA DAS FLORES, 120"));
        save(&protocols, QStringLiteral("protocolo-novo.png"));
        protocols.findChild<QPushButton *>(QStringLiteral("btnSairManutencao"))->click();

        QString reason;
        // The dialog is shown with show() rather than exec(), so this code keeps running to fill
        // it and save it without a nested modal loop.
        TFRM_CancelandoProtocolo cancelling(reason, &protocols);
        cancelling.show();
        cancelling.findChild<QPlainTextEdit *>(QStringLiteral("mmMotivo"))
            ->setPlainText(QStringLiteral("DESISTÊNCIA DO REQUERENTE, CONFORME PEDIDO ASSINADO NO BALCÃO"));
        save(&cancelling, QStringLiteral("cancelamento.png"));
        // reject() closes the dialog as refused rather than accepted.
        cancelling.reject();
        protocols.close();
    }

    // The receipt of a protocol with documents and its folder label.
    {
        TUDMRelatorio reports(*f.unit);
        QString picture;
        int dpi = 0;
        bool previewShown = false;
        // Every print command of this block hands its layout to this callback. The callback reads
        // picture and dpi by reference, so setting them before each click chooses the file name
        // and resolution of that print.
        auto present = [&](ReportLayout &layout, QWidget *) {
            savePrinted(layout, picture, dpi);
            // Only the first call also saves the preview. Here that call is the receipt at 80 dpi,
            // so previa.png shows the receipt.
            if (previewShown)
                return;
            // The preview as the desk sees it, maximized at 100 %.
            previewShown = true;
            // The preview gets a fresh run of the same layout, so it shows the same pages that
            // were just written to the PDF.
            ReportPreviewWindow preview(layout.run(), layout.title(), &window);
            preview.resize(1100, 780);  // Xvfb has no window manager to maximize it
            preview.show();
            save(&preview, QStringLiteral("previa.png"));
            preview.close();
        };
        TCAD_Protocolo protocols(*f.registries, f.session,
                                 ProtocolPrintCommands::commands(*f.registries, reports, f.session, present), &window);
        protocols.show();
        RecordSet &list = f.registries->cdsTBProtocolo;
        // The list is walked until a protocol opened with btnAlterar has a non-empty document set.
        // Maintenance is left for each protocol, and the list's cursor stays on the protocol that
        // was found. When no protocol has documents, the loop runs to the end of the list.
        for (list.first(); !list.eof(); list.next()) {
            protocols.findChild<QPushButton *>(QStringLiteral("btnAlterar"))->click();
            const bool withDocuments = !f.registries->cdsTBDocumentos.isEmpty();
            protocols.findChild<QPushButton *>(QStringLiteral("btnSairManutencao"))->click();
            if (withDocuments)
                break;
        }
        // The comma operator sets both variables before the click, so the receipt is saved as
        // comprovante.png at 80 dpi.
        picture = QStringLiteral("comprovante"), dpi = 80;
        protocols.findChild<QPushButton *>(QStringLiteral("btnComprovante"))->click();
        // The label is printed while the protocol is open in maintenance, between btnAlterar and
        // btnSairManutencao.
        protocols.findChild<QPushButton *>(QStringLiteral("btnAlterar"))->click();
        picture = QStringLiteral("etiqueta"), dpi = 300;
        protocols.findChild<QToolButton *>(QStringLiteral("btnEtiqueta"))->click();
        protocols.findChild<QPushButton *>(QStringLiteral("btnSairManutencao"))->click();

        // The same protocol on every label and receipt format.
        QTemporaryDir settingsFolder;
        const QString settingsFile = settingsFolder.filePath(QStringLiteral("impressao.ini"));
        // The choices point the commands at the temporary settings file and give a callback that
        // returns 4 at once, so no choice dialog opens.
        ProtocolPrintCommands::Choices choices{settingsFile, [](QWidget *) { return std::optional<int>(4); }};
        ProtocolPrintCommands formats(*f.registries, reports, f.session, present, choices);
        // Each resolution is chosen for the size of its format. A 55 mm label at 300 dpi is about
        // 55/25.4·300 ≈ 650 px wide, and an A4 sheet at 60 dpi is about 210/25.4·60 ≈ 496 px wide.
        const QList<std::tuple<LabelFormat, QString, int>> labelPictures = {
            {LabelFormat::Label55x25, QStringLiteral("etiqueta-55x25"), 300},
            {LabelFormat::Roll62x29, QStringLiteral("etiqueta-62x29"), 300},
            {LabelFormat::Roll100x50, QStringLiteral("etiqueta-100x50"), 200},
            {LabelFormat::SheetA4, QStringLiteral("etiqueta-folha-a4"), 60}};
        for (const auto &[format, name, resolution] : labelPictures) {
            // A new PrintSettings is used on each pass with only the label format set. It is saved
            // to the file before formats prints, so the format just written is the one the print
            // is asked to use.
            PrintSettings settings;
            settings.labels = format;
            settings.save(settingsFile);
            picture = name, dpi = resolution;
            formats.protocolLabel(nullptr);
        }
        // An A4 receipt at 80 dpi is about 661 px wide, and an 80 mm thermal roll at 150 dpi is
        // about 472 px wide.
        for (const auto &[format, name, resolution] :
             QList<std::tuple<ReceiptFormat, QString, int>>{{ReceiptFormat::A4, QStringLiteral("comprovante-a4"), 80},
                                                           {ReceiptFormat::Thermal80, QStringLiteral("comprovante-bobina"), 150}}) {
            PrintSettings settings;
            settings.receipt = format;
            settings.save(settingsFile);
            picture = name, dpi = resolution;
            formats.receipt(nullptr);
        }
        // The print settings screen opens on the same temporary file, which the thermal receipt
        // pass was the last to write.
        TFrmImpressao printing(*f.unit, f.session, settingsFile, &window);
        printing.show();
        save(&printing, QStringLiteral("impressao.png"));
        printing.close();
        protocols.close();
    }

    // The movement register: the list, the path of the protocol with the most
    // movements (a cancelled one among them when there is one), a delivery
    // being entered, and the printed history.
    {
        // The history print is built for each call, and its output callback writes historico.png
        // at 80 dpi instead of showing a preview.
        auto print = [&](const QString &number, const QString &year, QWidget *screen) {
            MovementHistoryPrint(*f.unit, f.session, [](ReportLayout &layout, QWidget *) {
                savePrinted(layout, QStringLiteral("historico"), 80);
            }).print(number, year, screen);
        };
        TCAD_Movimentacao movements(*f.registries, f.session, print, &window);
        movements.show();
        save(&movements, QStringLiteral("movimentacao.png"));

        RecordSet &list = f.registries->cdsTBProtocolo;
        auto *open = movements.findChild<QPushButton *>(QStringLiteral("btnMovimentar"));
        auto *leave = movements.findChild<QPushButton *>(QStringLiteral("btnSairManutencao"));
        // bestRow starts at 1. That is the value setRecNo receives when no protocol has any
        // movement, because (false, 0) never beats (false, 0).
        int best = 0, bestRow = 1;
        bool bestHasCancelled = false;
        for (list.first(); !list.eof(); list.next()) {
            open->click();
            RecordSet &path = f.registries->cdsTBMovimentacao;
            bool cancelled = false;
            for (int row = 0; row < path.recordCount(); ++row)
                cancelled = cancelled || path.valueAt(row, path.fieldIndex(QStringLiteral("SITUACAO"))).toString() == "1";
            // The pairs compare the cancelled flag first and then the count. So (true, 2) beats
            // (false, 9), and between two protocols that are both cancelled or both not, the
            // longer path wins. A strict > keeps the earlier protocol on a tie.
            if (std::make_pair(cancelled, path.recordCount()) > std::make_pair(bestHasCancelled, best)) {
                bestHasCancelled = cancelled;
                best = path.recordCount();
                bestRow = list.recNo();
            }
            leave->click();
        }
        // Moving back to the chosen record and pressing btnMovimentar again reloads that
        // protocol's path for the picture.
        list.setRecNo(bestRow);
        open->click();
        save(&movements, QStringLiteral("movimentacao-historico.png"));
        // btnImprimir runs the print lambda for the open protocol, which writes historico.png.
        movements.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();

        movements.findChild<QPushButton *>(QStringLiteral("btnIncluir"))->click();
        auto *sector = movements.findChild<QLineEdit *>(QStringLiteral("edtSetor"));
        QTest::keyClicks(sector, QStringLiteral("1"));
        // Tab leaves the sector field after its code is typed. The second Tab goes from whichever
        // widget took the focus.
        QTest::keyClick(sector, Qt::Key_Tab);
        QTest::keyClick(movements.focusWidget(), Qt::Key_Tab);
        auto *person = movements.findChild<QComboBox *>(QStringLiteral("cbResponsavel"));
        person->setCurrentIndex(0);
        // setCurrentIndex emits only currentIndexChanged, not activated, so activated is emitted
        // by hand for the screen's handler to take the chosen person.
        emit person->activated(0);
        auto *time = movements.findChild<QLineEdit *>(QStringLiteral("edtHora"));
        time->setFocus();
        QTest::keyClicks(time, QStringLiteral("1430"));
        auto *remarks = movements.findChild<QPlainTextEdit *>(QStringLiteral("mmObservacao"));
        remarks->setFocus();
        remarks->insertPlainText(QStringLiteral("PROCESSO ENCAMINHADO PARA PARECER DO ENGENHEIRO"));
        save(&movements, QStringLiteral("movimentacao-entrega.png"));
        // The entry is cancelled after its picture, so the delivery shown is never saved.
        movements.findChild<QPushButton *>(QStringLiteral("btnCancelarEntrada"))->click();
        leave->click();
        movements.close();
    }

    // "Consulta de Protocolos": a part of a name typed without its accents,
    // found in both units, the chosen protocol's path, and its status slip.
    {
        TCON_Protocolos::Commands commands;
        // The status slip goes through StatusSlipPrint, whose output callback saves
        // consulta-situacao.png at 80 dpi.
        commands.printSlip = [&](const WorkUnit &unit, const ProtocolFound &protocol, QWidget *screen) {
            StatusSlipPrint(f.session, [](ReportLayout &layout, QWidget *) {
                savePrinted(layout, QStringLiteral("consulta-situacao"), 80);
            }).print(unit, protocol, screen);
        };
        TCON_Protocolos consultation(f.session, commands, &window);
        consultation.show();
        auto *box = consultation.findChild<QLineEdit *>(QStringLiteral("edtConsulta"));
        QTest::keyClicks(box, QStringLiteral("araujo"));
        QTest::keyClick(box, Qt::Key_Return);
        // The search finishes while events are processed, so the code waits up to 10 s for it to
        // stop and to count at least one protocol. Without results, the picture is still taken
        // with an empty list.
        if (!QTest::qWaitFor([&] { return !consultation.searching() && consultation.answer().protocolCount() > 0; },
                             10000))
            qWarning("The consultation found nothing for \"araujo\": its picture shows an empty list");
        // The line with the longest path, a cancelled movement in it when there is one.
        auto *list = consultation.findChild<QTableWidget *>(QStringLiteral("grdProtocolos"));
        auto *path = consultation.findChild<QTableWidget *>(QStringLiteral("grdCaminho"));
        int bestRow = 0;
        // The best pair starts at (false, -1), so the first row wins even if its path is empty.
        // Ties keep the earlier row.
        std::pair<bool, int> best{false, -1};
        for (int row = 0; row < list->rowCount(); ++row) {
            // Selecting a row with setCurrentCell is what fills grdCaminho with that protocol's
            // path before the path is read below.
            list->setCurrentCell(row, 1);
            bool cancelled = false;
            for (int step = 0; step < path->rowCount(); ++step)
                cancelled = cancelled || path->item(step, 5)->text() == QStringLiteral("CANCELADO");
            if (std::make_pair(cancelled, path->rowCount()) > best) {
                best = {cancelled, path->rowCount()};
                bestRow = row;
            }
        }
        list->setCurrentCell(bestRow, 1);
        // Focus goes back to the search box, so the picture shows the typed search as active.
        box->setFocus();
        save(&consultation, QStringLiteral("consulta.png"));
        consultation.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
        consultation.close();
    }

    // The report screen set for the protocols of a recent period, long
    // enough for a list of two pages, and that list.
    {
        TUDMRelatorio reports(*f.unit);
        // Sorting newest first and skipping 79 rows gives the 80th most recent entry date. The
        // period from there to the latest date covers at least 80 protocols, and more when dates
        // repeat.
        const QDate from = f.scalar(f.unitDatabaseName(), QStringLiteral("select first 1 skip 79 DATADEENTRADA "
                                                                        "from TBPROTOCOLO order by DATADEENTRADA desc"))
                               .toDate();
        const QDate until = f.scalar(f.unitDatabaseName(), QStringLiteral("select max(DATADEENTRADA) from TBPROTOCOLO"))
                                .toDate();
        // The list is saved through savePrintedPages at 60 dpi, so its pages sit side by side in
        // lista-protocolos.png.
        TRelatorios screen(*f.registries, reports, f.session, &window, [](ReportLayout &layout, QWidget *) {
            savePrintedPages(layout, QStringLiteral("lista-protocolos"), 60);
        });
        screen.show();
        // The two boxes and the two dates are set before relatorios.png is taken. BitBtn1 then
        // produces the list through the callback above.
        screen.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        screen.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->setChecked(true);
        screen.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(from);
        screen.findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(until);
        save(&screen, QStringLiteral("relatorios.png"));
        screen.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        screen.close();
    }
    // "Dados do Solicitante": a name part found, and the first page issued
    // for the requester with the most protocols among them.
    {
        RequesterDataScreen screen(f.unit->MDatabasePrincipal, f.session, [](ReportLayout &layout, QWidget *) {
            savePrinted(layout, QStringLiteral("dados-solicitante-pagina"), 80);
        });
        screen.show();
        auto *box = screen.findChild<QLineEdit *>(QStringLiteral("edtBusca"));
        QTest::keyClicks(box, QStringLiteral("araujo"));
        QTest::keyClick(box, Qt::Key_Return);
        auto *list = screen.findChild<QTableWidget *>(QStringLiteral("grdSolicitantes"));
        // An empty result is only warned about, and the picture and the print are still made.
        if (list->rowCount() == 0)
            qWarning("No requester found for \"araujo\": the picture shows an empty list");
        int bestRow = 0;
        qint64 most = -1;
        for (int row = 0; row < list->rowCount(); ++row) {
            // Column 0 of the requester table is used as the SOLICITANTE key for the count. most
            // starts at -1, so the first row wins even with no protocols, and ties keep the
            // earlier row.
            const qint64 count = f.scalar(f.unitDatabaseName(),
                                          QStringLiteral("select count(*) from TBPROTOCOLO where SOLICITANTE = ?"),
                                          {list->item(row, 0)->text().toInt()})
                                     .toLongLong();
            if (count > most) {
                most = count;
                bestRow = row;
            }
        }
        list->selectRow(bestRow);
        save(&screen, QStringLiteral("dados-solicitante.png"));
        screen.findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        screen.close();
    }
    // The trail after a few of the desk's writes, as the administrator lists it.
    {
        Connection &unit = f.unit->MDatabasePrincipal;
        // The trail operator is set before the writes below, so each write is recorded under ADM1.
        unit.setTrailOperator(QStringLiteral("ADM1"));
        RecordSet sectors(QStringLiteral("cdsTBSetor"));
        sectors.setConnection(&unit);
        // Only the row with the highest IDSETOR is opened, so next is that id plus one. For
        // example, a highest id of 12 makes the new sector 13.
        sectors.openWith(QStringLiteral("select * from TBSETOR where IDSETOR = (select max(IDSETOR) from TBSETOR)"));
        const int next = sectors.field(QStringLiteral("IDSETOR")).asInteger() + 1;
        sectors.append();
        sectors.field(QStringLiteral("IDSETOR")).setValue(next);
        sectors.field(QStringLiteral("NOME")).setValue(QStringLiteral("OUVIDORIA"));
        // Each change is posted and applied on its own, so the database receives an insert and
        // then an update of the same sector as two separate writes.
        sectors.post();
        sectors.applyUpdates();
        sectors.edit();
        sectors.field(QStringLiteral("NOME")).setValue(QStringLiteral("OUVIDORIA MUNICIPAL"));
        sectors.post();
        sectors.applyUpdates();
        RecordSet protocol(QStringLiteral("cdsTBProtocolo"));
        protocol.setConnection(&unit);
        // The newest protocol with STATUS '0' gets " (ENDERECO CORRIGIDO)" appended to its
        // description, as a third write for the trail.
        protocol.openWith(QStringLiteral("select first 1 * from TBPROTOCOLO where STATUS = '0' order by ANO desc, IDPROTOCOLO desc"));
        protocol.edit();
        protocol.field(QStringLiteral("DESCRICAO")).setValue(protocol.field(QStringLiteral("DESCRICAO")).asString() +
                                                             QStringLiteral(" (ENDERECO CORRIGIDO)"));
        protocol.post();
        protocol.applyUpdates();
        AuditTrailScreen screen(unit, f.access->MDatabaseSenha, f.session, [](ReportLayout &layout, QWidget *) {
            savePrinted(layout, QStringLiteral("trilha-auditoria-pagina"), 80);
        });
        screen.show();
        // btnConsultar fills the trail list before the picture is taken and before the list is
        // printed.
        screen.findChild<QPushButton *>(QStringLiteral("btnConsultar"))->click();
        save(&screen, QStringLiteral("trilha-auditoria.png"));
        screen.findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        screen.close();
    }
    // A dispatch of folders to a sector with its slip, and its receipt
    // there with one folder that did not come.
    {
        RecordSet active(QStringLiteral("SQLFotosRemessa"));
        active.setConnection(&f.unit->MDatabasePrincipal);
        // Up to seven protocols with STATUS '0' are read, newest first. Each one becomes a key of
        // IDPROTOCOLO and ANO joined by "/", and each key is fed to the dispatch screen as a
        // scanned reading.
        active.openWith(QStringLiteral("select first 7 IDPROTOCOLO, ANO from TBPROTOCOLO where STATUS = '0' "
                                       "order by ANO desc, IDPROTOCOLO desc"));
        QStringList keys;
        for (int row = 0; row < active.recordCount(); ++row)
            keys << active.valueAt(row, 0).toString() + QLatin1Char('/') + active.valueAt(row, 1).toString();
        active.close();
        // Every message is answered Ok without a box being shown, so no dialog stops the dispatch
        // or the receipt. The responder is cleared when the block ends.
        MessageService::setResponder([](const MessageService::Message &) { return MessageService::Answer::Ok; });
        int dispatchNumber = 0;
        QString dispatchYear;
        {
            TFRM_Remessa screen(f.unit->MDatabasePrincipal, f.session, [&](ReportLayout &layout, QWidget *) {
                savePrinted(layout, QStringLiteral("guia-remessa"), 80);
            }, &window);
            screen.show();
            auto *sector = screen.findChild<QComboBox *>(QStringLiteral("cbSetor"));
            // The third sector is taken, or the last one when there are fewer than three. With two
            // sectors, the index is 1.
            sector->setCurrentIndex(std::min(2, sector->count() - 1));
            auto *person = screen.findChild<QComboBox *>(QStringLiteral("cbResponsavel"));
            // The last responsible person is chosen only when the screen has enabled that box.
            if (person->isEnabled())
                person->setCurrentIndex(person->count() - 1);
            screen.findChild<QLineEdit *>(QStringLiteral("edtObservacao"))
                ->setText(QStringLiteral("PROCESSOS PARA PARECER TÉCNICO"));
            QStringList scans = keys;
            if (!keys.isEmpty())
                scans << keys.first();  // read twice: the reading line says so
            for (const QString &key : scans)
                screen.read(key);
            save(&screen, QStringLiteral("remessa.png"));
            // After save(), the new dispatch is read back as the largest IDREMESSA and the largest
            // ANO in TBREMESSA. The receipt below uses those two values.
            screen.save();
            dispatchNumber = int(RecordSet::firstValue(f.unit->MDatabasePrincipal,
                                                       QStringLiteral("select max(IDREMESSA) from TBREMESSA")).toInt());
            dispatchYear = RecordSet::firstValue(f.unit->MDatabasePrincipal,
                                                 QStringLiteral("select max(ANO) from TBREMESSA")).toString();
            screen.close();
        }
        {
            // The receipt's output callback does nothing, so this screen prints nothing.
            TFRM_Recebimento screen(f.unit->MDatabasePrincipal, f.session, [](ReportLayout &, QWidget *) {}, &window);
            // The question that asks for a reason is answered with fixed text instead of a dialog.
            screen.setReasonQuestion([](const QString &, QWidget *) {
                return std::optional<QString>(QStringLiteral("PASTA NÃO CHEGOU COM A REMESSA"));
            });
            screen.show();
            // The dispatch is read from the same barcode text a scanner would give for that number
            // and year.
            screen.read(DispatchBarcodeText::make(dispatchNumber, dispatchYear));
            auto *list = screen.findChild<QTableWidget *>(QStringLiteral("grdRecebimento"));
            // The third row is marked as missing only when the list has more than two rows.
            // Otherwise the picture shows no missing folder.
            if (list->rowCount() > 2) {
                list->setCurrentCell(2, 0);
                screen.markMissing();
            }
            save(&screen, QStringLiteral("recebimento.png"));
            screen.close();
        }
        MessageService::clearResponder();
    }
    // Deadlines: what is late, the holidays, a subject's expected time.
    {
        // The deadlines' print is saved as prazos-pagina.png at 80 dpi, after the screen itself
        // has been saved.
        DueProtocolsScreen screen(f.unit->MDatabasePrincipal, f.session, [](ReportLayout &layout, QWidget *) {
            savePrinted(layout, QStringLiteral("prazos-pagina"), 80);
        });
        screen.show();
        save(&screen, QStringLiteral("prazos.png"));
        screen.findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        screen.close();
    }
    {
        TCAD_Feriados screen(f.unit->MDatabasePrincipal, f.unit->SQLConsulta, f.session, &window);
        screen.show();
        save(&screen, QStringLiteral("feriados.png"));
        screen.close();
    }
    {
        TCAD_Assuntos screen(*f.registries, f.session, &window);
        screen.show();
        // The cursor moves to the first subject so that btnAlterar opens that subject. btnCancelar
        // after the picture leaves it unchanged.
        f.registries->cdsTBAssunto.first();
        screen.findChild<QPushButton *>(QStringLiteral("btnAlterar"))->click();
        save(&screen, QStringLiteral("assunto-prazo.png"));
        screen.findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
        screen.close();
    }
    // The office's figures for the last twelve months.
    {
        FiguresScreen screen(f.unit->MDatabasePrincipal, f.session, [](ReportLayout &layout, QWidget *) {
            savePrinted(layout, QStringLiteral("estatisticas-pagina"), 80);
        });
        screen.show();
        // The figures are calculated before the picture is taken and before they are printed.
        screen.findChild<QPushButton *>(QStringLiteral("btnCalcular"))->click();
        save(&screen, QStringLiteral("estatisticas.png"));
        screen.findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        screen.close();
    }
    // The backup screen after a backup of its own, beside the scheduled one.
    {
        TFrmBakcup screen(*f.registries, f.session, &window);
        // The Ok responder is installed before the backup is started, so any message the backup
        // raises is answered without a dialog.
        MessageService::setResponder([](const MessageService::Message &) { return MessageService::Answer::Ok; });
        screen.show();
        screen.findChild<QPushButton *>(QStringLiteral("btnCriarBackup"))->click();
        save(&screen, QStringLiteral("backup.png"));
        MessageService::clearResponder();
        screen.close();
    }
    // A drill that failed: what a level-1 operator sees on the main window.
    {
        BackupLogLine failed;
        // The failed drill is dated one hour before now and named the way BackupPlace names unit
        // 01's archive at that moment.
        failed.when = QDateTime::currentDateTime().addSecs(-3600);
        failed.unit = QStringLiteral("01");
        failed.archive = BackupPlace::archiveName(failed.unit, failed.when);
        failed.drill = BackupLogLine::Drill::Failed;
        failed.result = QStringLiteral("o ensaio de restauração falhou: a validação do banco restaurado encontrou problemas");
        // The line is appended to the log under the program folder's Backup folder, where the main
        // window is then asked to show its backup notice.
        BackupLog::append(f.folder() + QStringLiteral("Backup/") + BackupLog::FileName, failed);
        window.showBackupNotice();
        if (!QTest::qWaitFor([&] { return window.findChild<QToolButton *>(QStringLiteral("btnAvisoCopias"))->isVisible(); },
                             10000))
            std::fprintf(stderr, "the backups' notice did not come\n");
        save(&window, QStringLiteral("principal-aviso-copias.png"));
    }
    // The exit status reports whether every picture, PNG and printed page alike, was written.
    return allSaved ? 0 : 1;
}
