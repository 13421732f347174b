/*
 * The dialog builds its widgets in code, closes the unit's database connection, and works out once
 * where archives go and what the next one is called. A backup or a restore runs on a worker thread
 * through runBeside, which disables the controls, spins a local event loop and hands the worker's
 * percentages to the bar by queued calls, then rethrows whatever the work threw so each button
 * handler can show it. A backup made here is written to the install's backup log, and the list of
 * copies is rebuilt from the folder and that log. While work runs, m_busy makes closing and done
 * do nothing; done reopens the unit database the way the login does.
 */
#include "TFrmBakcup.h"

#include "BackupLog.h"
#include "BackupRotation.h"
#include "UnitBackup.h"
#include "UnitRestore.h"

#include "data/Clock.h"
#include "data/Failure.h"
#include "data/ProgramPaths.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/UnitOpening.h"
#include "data/session/ServerAddress.h"
#include "data/session/SessionState.h"
#include "ui/ErrorBox.h"
#include "ui/MessageService.h"
#include "ui/ScreenCentre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kalvero {

namespace {

// Title of every message box this screen shows.
const QString Caption = QStringLiteral("Kalvero");
// The trailing space is there because the failure's reason is appended directly after it.
const QString BackupFailed = QStringLiteral("Ocorreu um erro na Operação de Backup, tente novamente. ");
const QString RestoreFailed = QStringLiteral("Ocorreu um erro na restauração do Backup.");

}  // namespace

// Delegates with default Settings, so the other constructor falls back to the program clock and
// the default network root.
TFrmBakcup::TFrmBakcup(TUDMCadastro &data, SessionState &session, QWidget *parent)
    : TFrmBakcup(data, session, Settings{}, parent) {}

TFrmBakcup::TFrmBakcup(TUDMCadastro &data, SessionState &session, Settings settings, QWidget *parent)
    : QDialog(parent), m_data(data), m_unit(data.connectionModule()), m_session(session),
      m_settings(std::move(settings)) {
    // An empty function means no clock was given; a caller can pass its own instead, and every
    // moment the screen uses comes from it.
    if (!m_settings.now)
        m_settings.now = [] { return Clock::now(); };
    setObjectName(QStringLiteral("FrmBakcup"));
    buildWindow();

    // This workstation lets go of the unit database while the window is open.
    m_unit.MDatabasePrincipal.close();
    // The server address read from the program folder decides where the backup folder is, and
    // later whether a missing folder may be created.
    m_serverAddress = ReadServerAddress(m_session.ProgramFolder);
    m_backupFolder = BackupPlace::folder(m_session.ProgramFolder, m_serverAddress, m_session.UnitCode,
                                         m_settings.networkRoot);
    // One name for the whole opening: a second backup replaces the first.
    m_archiveName = BackupPlace::archiveName(m_session.UnitCode, m_settings.now());
    lblCaminho->setText(m_backupFolder);
    // The list is filled before chooseMode, so chooseMode's reset leaves nothing picked and the
    // controls match the checked option.
    fillArchiveList();
    chooseMode();
    centreOnScreen(this);
}

TFrmBakcup::~TFrmBakcup() = default;

// Each widget gets the dialog as its parent, so Qt deletes it with the dialog and the header can
// hold plain pointers.
void TFrmBakcup::buildWindow() {
    setWindowTitle(QStringLiteral("Backup ou Restauração"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    // The window cannot be resized; it keeps the layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);

    RadioGroup1 = new QGroupBox(QStringLiteral("Selecione a opção desejada "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *options = new QVBoxLayout(RadioGroup1);
    rbCriarBackup = new QRadioButton(QStringLiteral("Criar Backup (Cópia de Segurança)"), RadioGroup1);
    rbCriarBackup->setObjectName(QStringLiteral("rbCriarBackup"));
    rbRestaurarBackup = new QRadioButton(QStringLiteral("Restaurar Backup (Cópia de Segurança)"), RadioGroup1);
    rbRestaurarBackup->setObjectName(QStringLiteral("rbRestaurarBackup"));
    // Backup is the mode on opening, and the constructor's chooseMode call then enables only its
    // button.
    rbCriarBackup->setChecked(true);
    options->addWidget(rbCriarBackup);
    options->addWidget(rbRestaurarBackup);
    layout->addWidget(RadioGroup1);
    // Only one radio's signal is connected: exclusive radio buttons in one group switch each
    // other, so checking either one fires this toggled.
    connect(rbCriarBackup, &QRadioButton::toggled, this, [this] { chooseMode(); });

    auto *pathLabel = new QLabel(QStringLiteral("Caminho do Arquivo de Backup"), this);
    pathLabel->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(pathLabel);
    lblCaminho = new QLabel(this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    // Selectable, so the folder path can be copied out of the window.
    lblCaminho->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblCaminho);

    btnCriarBackup = new QPushButton(QStringLiteral("&Criar Backup"), this);
    btnCriarBackup->setObjectName(QStringLiteral("btnCriarBackup"));
    // With auto-default off, a focused button does not become the dialog's default, so Enter alone
    // does not press it.
    btnCriarBackup->setAutoDefault(false);
    layout->addWidget(btnCriarBackup);
    connect(btnCriarBackup, &QPushButton::clicked, this, [this] { criarBackup(); });

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *listLabel = new QLabel(QStringLiteral("Informe o Backup que será restaurado:"), this);
    listLabel->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(listLabel);
    cbArquivos = new QComboBox(this);
    cbArquivos->setObjectName(QStringLiteral("cbArquivos"));
    cbArquivos->setMinimumWidth(460);
    cbArquivos->installEventFilter(this);  // typed characters are ignored
    layout->addWidget(cbArquivos);

    auto *copiesLabel = new QLabel(QStringLiteral("Cópias da unidade e o ensaio de restauração de cada uma:"), this);
    copiesLabel->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(copiesLabel);
    lstCopias = new QTreeWidget(this);
    lstCopias->setObjectName(QStringLiteral("lstCopias"));
    lstCopias->setRootIsDecorated(false);
    // The list only displays: it takes no selection and no focus.
    lstCopias->setSelectionMode(QAbstractItemView::NoSelection);
    lstCopias->setFocusPolicy(Qt::NoFocus);
    lstCopias->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Ensaio")});
    lstCopias->setMinimumSize(940, 130);
    lstCopias->setMaximumHeight(160);
    lstCopias->header()->setStretchLastSection(true);
    layout->addWidget(lstCopias);

    btnRestaurarBackup = new QPushButton(QStringLiteral("&Restaurar Backup"), this);
    btnRestaurarBackup->setObjectName(QStringLiteral("btnRestaurarBackup"));
    btnRestaurarBackup->setAutoDefault(false);
    layout->addWidget(btnRestaurarBackup);
    connect(btnRestaurarBackup, &QPushButton::clicked, this, [this] { restaurarBackup(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The same 0 to 100 range the worker reports through runBeside.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // A plain bar: a percentage drawn over it came out black on blue.
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    layout->addWidget(ProgressBar1);

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    layout->addWidget(btnFechar);
    connect(btnFechar, &QPushButton::clicked, this, [this] { fechar(); });
}

// Enables the button of the checked mode and the archive picker only for restore; the pick is
// cleared on every switch, so a restore needs an archive chosen in restore mode.
void TFrmBakcup::chooseMode() {
    const bool backup = rbCriarBackup->isChecked();
    btnCriarBackup->setEnabled(backup);
    btnRestaurarBackup->setEnabled(!backup);
    cbArquivos->setEnabled(!backup);
    cbArquivos->setCurrentIndex(-1);
}

// Rebuilds the picker and the copies list from the folder as it is now; it runs on opening and
// after each successful backup, so a new archive shows up at once.
void TFrmBakcup::fillArchiveList() {
    cbArquivos->clear();
    const QStringList archives = BackupPlace::archives(m_backupFolder);
    cbArquivos->addItems(archives);
    cbArquivos->setCurrentIndex(-1);

    // The log's last word on each archive; the newest archives first.
    QHash<QString, BackupLogLine> logged;
    for (const BackupLogLine &line :
         BackupLog::linesOf(BackupLog::pathBesideUnitFolder(m_backupFolder), m_session.UnitCode))
        logged.insert(line.archive, line);
    // Each name read once; those that are not the backup's (safety copies) have no moment.
    QList<std::pair<std::optional<QDateTime>, QString>> newestFirst;
    for (const QString &name : archives)
        newestFirst.append({BackupRotation::madeAt(m_session.UnitCode, name), name});
    // Newest moment first, then names in descending order: archives with the same moment, or two
    // without one, fall back to comparing names.
    std::sort(newestFirst.begin(), newestFirst.end(), [](const auto &a, const auto &b) {
        const QDateTime ma = a.first.value_or(QDateTime()), mb = b.first.value_or(QDateTime());
        return ma != mb ? ma > mb : a.second > b.second;
    });
    lstCopias->clear();
    for (const auto &[made, name] : newestFirst) {
        // Text of the drill column: a logged archive shows verified or failed with the logged
        // result, or not verified; an unlogged archive without a moment is a restore's safety
        // copy, and an unlogged one with a moment is simply not verified.
        QString drill;
        if (const auto line = logged.constFind(name); line != logged.constEnd())
            drill = line->verified()  ? QStringLiteral("Verificada: ") + line->result
                    : line->drill == BackupLogLine::Drill::Failed ? QStringLiteral("FALHOU: ") + line->result
                                                                  : QStringLiteral("Não verificada");
        else if (!made)
            drill = QStringLiteral("Cópia de segurança de uma restauração");
        else
            drill = QStringLiteral("Não verificada");
        // Size read from the disk while listing; QFileInfo gives 0 for a file that is no longer
        // there.
        const qint64 bytes = QFileInfo(QDir(m_backupFolder).filePath(name)).size();
        // Sizes are formatted in Brazilian Portuguese, the language of the rest of the screen.
        auto *item = new QTreeWidgetItem(lstCopias, {name, QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(bytes), drill});
        item->setToolTip(2, drill);
        // Only failed drills are drawn in red; the prefix test matches the text built just above.
        if (drill.startsWith(QStringLiteral("FALHOU")))
            item->setForeground(2, QColor(0xB0, 0x00, 0x20));
    }
    lstCopias->resizeColumnToContents(0);
    lstCopias->resizeColumnToContents(1);
}

// An empty failure means success: the line then carries the archive name, its size on disk and
// drill NotRun. A failure logs "-" with 0 bytes and drill Failed, so the line names no archive in
// the copies list.
void TFrmBakcup::logBackup(const QString &archive, const QDateTime &when, qint64 milliseconds, const QString &failure) {
    BackupLogLine line;
    line.when = when;
    line.unit = m_session.UnitCode;
    line.archive = failure.isEmpty() ? archive : QStringLiteral("-");
    line.bytes = failure.isEmpty() ? QFileInfo(QDir(m_backupFolder).filePath(archive)).size() : 0;
    // Milliseconds to seconds: 2500 ms is logged as 2.5.
    line.seconds = double(milliseconds) / 1000.0;
    line.drill = failure.isEmpty() ? BackupLogLine::Drill::NotRun : BackupLogLine::Drill::Failed;
    line.result = failure.isEmpty()
                      ? QStringLiteral("backup gravado e conferido pela tela de backup (operador %1), sem ensaio de restauração")
                            .arg(m_session.OperatorCode)
                      : QStringLiteral("o backup pela tela de backup falhou: ") + failure;
    try {
        BackupLog::append(BackupLog::pathBesideUnitFolder(m_backupFolder), line);
    } catch (const Failure &) {
        // The archive is what counts; a log out of reach leaves it unmentioned.
    }
}

// Returns true when the folder exists after the attempt; otherwise it tells the user, and the
// caller stops before any work.
bool TFrmBakcup::reachBackupFolder() {
    // A local folder is made when missing; a server's is there or unreachable.
    if (BackupPlace::isLocalServer(m_serverAddress))
        QDir().mkpath(m_backupFolder);
    if (QDir(m_backupFolder).exists())
        return true;
    MessageService::inform(this, Caption,
                           QStringLiteral("A pasta de backup não pode ser acessada: ") + m_backupFolder,
                           MessageService::Icon::Error);
    return false;
}

// work receives a progress function it may call from its own thread; each call is posted to the
// GUI thread, since widgets may only be changed there.
void TFrmBakcup::runBeside(const std::function<void(const std::function<void(int)> &)> &work) {
    m_busy = true;
    // The mode is read before the radio group is disabled, and the buttons are restored to it
    // afterwards.
    const bool backupMode = rbCriarBackup->isChecked();
    RadioGroup1->setEnabled(false);
    btnCriarBackup->setEnabled(false);
    btnRestaurarBackup->setEnabled(false);
    cbArquivos->setEnabled(false);
    // Closing is disabled as well; closeEvent and done also refuse while m_busy is set, which
    // covers the title-bar button and Esc.
    btnFechar->setEnabled(false);

    // The worker stores any exception here instead of letting it leave the thread, where it would
    // end the program; capturing by reference works because this function waits for the thread.
    std::exception_ptr failure;
    QThread *thread = QThread::create([&] {
        try {
            work([this](int percent) {
                // Queued, so setValue runs in the bar's own thread rather than in the worker.
                QMetaObject::invokeMethod(ProgressBar1, [bar = ProgressBar1, percent] { bar->setValue(percent); },
                                          Qt::QueuedConnection);
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The local event loop keeps the window painting and answering input until the thread's
    // finished signal quits it.
    QEventLoop waiting;
    connect(thread, &QThread::finished, &waiting, &QEventLoop::quit);
    thread->start();
    waiting.exec();
    // finished is emitted just before the thread ends, so wait makes sure it has fully ended
    // before it is deleted.
    thread->wait();
    delete thread;
    QCoreApplication::processEvents();  // the last progress steps

    m_busy = false;
    RadioGroup1->setEnabled(true);
    btnFechar->setEnabled(true);
    btnCriarBackup->setEnabled(backupMode);
    btnRestaurarBackup->setEnabled(!backupMode);
    cbArquivos->setEnabled(!backupMode);
    // Rethrown only after the controls are enabled again, so the caller's catch works with a
    // usable window.
    if (failure)
        std::rethrow_exception(failure);
}

// Backs up the unit's database under this opening's archive name; both success and failure are
// logged, and a failure message carries the reason.
void TFrmBakcup::criarBackup() {
    ProgressBar1->setValue(0);
    if (!reachBackupFolder())
        return;
    const QString databaseName = m_unit.MDatabasePrincipal.databaseName();
    // Plain concatenation: the path is right only when m_backupFolder ends with its separator.
    const QString archive = m_backupFolder + m_archiveName;
    // One moment serves both the archive entry and the log line.
    const QDateTime when = m_settings.now();
    QElapsedTimer took;
    // Timing starts before runBeside, so the logged seconds include the worker's whole run and the
    // waiting around it.
    took.start();
    try {
        runBeside([&](const std::function<void(int)> &progress) {
            UnitBackup backup(databaseName);
            backup.setTrailOperator(m_session.OperatorCode);
            backup.writeTo(archive, when, progress);
        });
        // Logged only after runBeside returned without throwing; fillArchiveList then shows the
        // new archive with its size.
        logBackup(m_archiveName, when, took.elapsed(), {});
        fillArchiveList();
        MessageService::inform(this, Caption, QStringLiteral("Backup realizado com sucesso!"),
                               MessageService::Icon::Information);
    } catch (const std::exception &failure) {
        // A failure still reaches the log, with the time spent until it happened.
        logBackup(m_archiveName, when, took.elapsed(), reasonOf(failure));
        MessageService::inform(this, Caption, BackupFailed + reasonOf(failure), MessageService::Icon::Error);
    }
    ProgressBar1->setValue(0);
}

// The warning is shown before anything is checked; then an archive must be picked and the user
// must confirm, and only after that is the folder checked and the restore run.
void TFrmBakcup::restaurarBackup() {
    QApplication::beep();
    MessageService::inform(this, QStringLiteral("A T E N Ç Ã O ! ! !"),
                           QStringLiteral("Ao realizar a Restauração do Backup será substituido todos os dados "
                                          "existentes no Banco de Dados atual."),
                           MessageService::Icon::Warning);
    if (cbArquivos->currentIndex() < 0) {
        MessageService::inform(this, Caption, QStringLiteral("Escolha um arquivo para Restauração do Backup!"),
                               MessageService::Icon::Warning);
        return;
    }
    if (!MessageService::confirm(this, QStringLiteral("A T E N Ç Ã O "),
                                 QStringLiteral("Deseja realizar a Restauração do Backup?"),
                                 MessageService::Icon::Warning))
        return;
    if (!reachBackupFolder())
        return;
    const QString databaseName = m_unit.MDatabasePrincipal.databaseName();
    // currentText is a name from the folder listing, joined to the folder the same way as the
    // backup's path.
    const QString chosen = m_backupFolder + cbArquivos->currentText();
    // Each restore keeps the database it replaces under a name of its own.
    const QDateTime when = m_settings.now();
    // The name is picked here, but UnitRestore still refuses to run if a file with that name
    // exists by the time it starts.
    const QString safetyCopy = m_backupFolder + BackupPlace::freeSafetyCopyName(m_backupFolder, m_session.UnitCode, when);
    ProgressBar1->setValue(0);
    try {
        // Filled in by the worker and read here only after runBeside has waited for it.
        RestoredTrail trail;
        runBeside([&](const std::function<void(int)> &progress) {
            UnitRestore restore(databaseName);
            restore.setTrailOperator(m_session.OperatorCode);
            trail = restore.restoreFrom(chosen, safetyCopy, when, progress);
        });
        MessageService::inform(this, Caption, QStringLiteral("Restauração realizada com sucesso!"),
                               MessageService::Icon::Information);
        // A warning icon when the archive recorded a trail head and the restored trail does not
        // continue it; otherwise an information icon.
        MessageService::inform(this, QStringLiteral("Trilha de Auditoria"), trail.text(),
                               trail.recorded && !trail.continues ? MessageService::Icon::Warning
                                                                  : MessageService::Icon::Information);
    } catch (const AttachedElsewhere &refused) {
        // Other workstations still attached: shown as a warning with the count message rather than
        // as a failed restore. This catch has to stay above the general one, which would otherwise
        // take it.
        MessageService::inform(this, Caption, refused.text(), MessageService::Icon::Warning);
    } catch (const std::exception &failure) {
        MessageService::inform(this, Caption, RestoreFailed + QLatin1Char(' ') + reasonOf(failure),
                               MessageService::Icon::Error);
    }
    ProgressBar1->setValue(0);
}

// close goes through closeEvent, which is refused while work runs.
void TFrmBakcup::fechar() {
    QApplication::beep();
    close();
}

void TFrmBakcup::closeEvent(QCloseEvent *event) {
    if (m_busy) {
        event->ignore();  // the work finishes first
        return;
    }
    QDialog::closeEvent(event);
}

// Every way the dialog ends (accept, reject, Esc) comes here; while busy it returns without ending
// the dialog, and otherwise it reopens the unit database before closing.
void TFrmBakcup::done(int result) {
    if (m_busy)
        return;
    // Opened as the login opens it: a restored database may come from an
    // older version of the program.
    ErrorBox::guard(this, [this] { OpenUnitDatabase(m_data, m_session); });
    cbArquivos->clear();
    ProgressBar1->setValue(0);
    QDialog::done(result);
}

// Swallows key presses on the picker whose text begins with a printable character, so typing never
// selects an archive by name; arrows, Enter and other keys without printable text pass through.
bool TFrmBakcup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cbArquivos && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty() &&
        static_cast<QKeyEvent *>(event)->text().at(0).isPrint())
        return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace kalvero
