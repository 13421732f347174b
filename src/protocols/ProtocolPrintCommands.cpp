/*
 * Turns the protocol window's print commands into four closures over one shared
 * ProtocolPrintCommands: the delivery receipt, the receipt as saved, the protocol label and the
 * document labels. Each reads the current protocol's number and year from the registry module and
 * does nothing when there is no protocol. Each then loads report rows through ProtocolPrintStore
 * and hands a layout to the presenter. The label and receipt formats come from the settings file
 * named in the choices. An A4 label sheet also asks where the first free label is.
 */
#include "ProtocolPrintCommands.h"

#include "ProtocolMessages.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "data/modules/TUDMRelatorio.h"
#include "data/records/RecordSet.h"
#include "data/session/SessionState.h"
#include "desk/DeadlineStore.h"
#include "desk/ProtocolPrintStore.h"
#include "desk/ProtocolStore.h"
#include "reports/layouts/TRelatorio_Comprovante.h"
#include "reports/layouts/TRelatorio_ComprovanteSemDocumento.h"
#include "reports/layouts/TRelatorio_Etiqueta.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentos.h"
#include "reports/layouts/TRelatorio_EtiquetaDocumentosAgrupado.h"
#include "reports/layouts/ThermalReceiptLayout.h"
#include "desk/ReceiptVerification.h"

#include <QInputDialog>

#include <QScopeGuard>
#include <QWidget>

#include <memory>

namespace kalvero {

namespace {

// Takes a window off the screen for a while without closing it: a dialog
// hidden the ordinary way would also end its modal loop.
class SteppedAside {
public:
    // Only a window that is visible at construction is hidden, and only that one is shown again,
    // so a null or already hidden window is left alone.
    explicit SteppedAside(QWidget *window) : m_window(window && window->isVisible() ? window : nullptr) {
        if (m_window)
            m_window->QWidget::setVisible(false);
    }
    ~SteppedAside() {
        if (m_window)
            m_window->QWidget::setVisible(true);
    }
    // Copies are deleted so the window is shown again exactly once, by the one guard that hid it.
    SteppedAside(const SteppedAside &) = delete;
    SteppedAside &operator=(const SteppedAside &) = delete;

private:
    QWidget *m_window;
};

}  // namespace


ProtocolPrintCommands::ProtocolPrintCommands(TUDMCadastro &data, TUDMRelatorio &reports, const SessionState &session,
                                             Presenter present, Choices choices)
    : m_data(data), m_reports(reports), m_session(session), m_present(std::move(present)),
      m_choices(std::move(choices)) {}

ProtocolPrinting ProtocolPrintCommands::commands(TUDMCadastro &data, TUDMRelatorio &reports,
                                                 const SessionState &session, Presenter present, Choices choices) {
    // The object is owned jointly by the four closures, so it lives as long as any of them is
    // kept.
    auto shared =
        std::make_shared<ProtocolPrintCommands>(data, reports, session, std::move(present), std::move(choices));
    ProtocolPrinting printing;
    printing.deliveryReceipt = [shared](QWidget *screen) { shared->deliveryReceipt(screen); };
    printing.savedReceipt = [shared](QWidget *screen) { shared->receipt(screen); };
    printing.protocolLabel = [shared](QWidget *screen) { shared->protocolLabel(screen); };
    printing.documentLabels = [shared](QWidget *screen) { shared->documentLabels(screen); };
    return printing;
}

std::optional<int> askFirstSheetLabel(QWidget *screen) {
    bool ok = false;
    const int first = QInputDialog::getInt(
        screen, QStringLiteral("Etiquetas em folha A4"),
        QStringLiteral("Primeira etiqueta livre da folha\n(contando da esquerda para a direita, de cima para baixo):"),
        1, 1, 21, 1, &ok);
    // The dialog counts from 1 and the sheet from 0, so an answer of 5 comes back as 4; Cancel
    // gives no value.
    return ok ? std::optional<int>(first - 1) : std::nullopt;
}

std::optional<LabelPage> ProtocolPrintCommands::labelPage(QWidget *screen) const {
    const LabelFormat format = PrintSettings::load(m_choices.settingsFile).labels;
    // Other formats need no starting position and skip the question.
    if (format != LabelFormat::SheetA4)
        return LabelPage::of(format);
    // Without a firstLabel choice, the sheet starts at position 0. An empty answer means the user
    // cancelled, and nothing is printed.
    const std::optional<int> first = m_choices.firstLabel ? m_choices.firstLabel(screen) : std::optional<int>(0);
    if (!first)
        return std::nullopt;
    return LabelPage::of(format, *first);
}

bool ProtocolPrintCommands::hasProtocol() const {
    const RecordSet &p = m_data.cdsTBProtocolo;
    // A closed set and an open but empty one both count as no protocol, and each print command
    // then returns at once.
    return p.isActive() && !p.isEmpty();
}

QString ProtocolPrintCommands::number() const { return m_data.cdsTBProtocolo.field(QStringLiteral("IDPROTOCOLO")).asString(); }

QString ProtocolPrintCommands::year() const { return m_data.cdsTBProtocolo.field(QStringLiteral("ANO")).asString(); }

void ProtocolPrintCommands::deliveryReceipt(QWidget *screen) {
    if (!hasProtocol())
        return;
    // Any non-zero status blocks the receipt; a status that is not a number reads as 0 and passes.
    const int status = m_data.cdsTBProtocolo.field(QStringLiteral("STATUS")).asString().trimmed().toInt();
    if (status != 0) {
        ProtocolMessages::show(screen,
                               QStringLiteral("Não será possível imprimir o comprovante de entrega do protocolo de Nº") +
                                   number() + year() + QStringLiteral(" porque este protocolo esta cancelado!"),
                               MessageService::Icon::Warning);
        return;
    }
    // The protocol's documents are read again into the registry module before the receipt is
    // printed.
    ProtocolStore(m_data).loadDocuments();
    receipt(screen);
}

void ProtocolPrintCommands::receipt(QWidget *screen) {
    if (!hasProtocol())
        return;
    // Held for the whole method, so the screen is off while the layout is presented and comes back
    // when receipt returns, even on an exception.
    const SteppedAside aside(screen);
    ProtocolPrintStore store(m_reports);
    // The saved documents choose the layout: one being entered is not on it.
    store.loadReceiptWithDocuments(number(), year());
    const ReceiptFormat format = PrintSettings::load(m_choices.settingsFile).receipt;
    const bool withDocuments = !m_reports.cdsComprovante.isEmpty();
    if (!withDocuments)
        store.loadReceiptWithoutDocuments(number(), year());
    RecordSet &rows = withDocuments ? m_reports.cdsComprovante : m_reports.cdsComprovanteSemDocumento;
    const QDate due = DeadlineStore(m_data.connectionModule().MDatabasePrincipal).ofProtocol(number(), year()).due;
    const ReceiptVerification verification =
        ReceiptVerification::of(m_data.connectionModule().MDatabasePrincipal, m_session.UnitCode,
                                m_session.ServerAddress, m_session.ProgramFolder, number(), year());
    // The thermal layout serves both cases and is told which by withDocuments; the other formats
    // split into two layouts, each given the format.
    if (format == ReceiptFormat::Thermal80) {
        ThermalReceiptLayout layout(rows, m_session, withDocuments);
        layout.setDueDate(due);
        layout.setVerification(verification.code, verification.link);
        m_present(layout, screen);
    } else if (withDocuments) {
        TRelatorio_Comprovante layout(rows, m_session, format);
        layout.setDueDate(due);
        layout.setVerification(verification.code, verification.link);
        m_present(layout, screen);
    } else {
        TRelatorio_ComprovanteSemDocumento layout(rows, m_session, format);
        layout.setDueDate(due);
        layout.setVerification(verification.code, verification.link);
        m_present(layout, screen);
    }
}

void ProtocolPrintCommands::protocolLabel(QWidget *screen) {
    if (!hasProtocol())
        return;
    // The page is settled before any rows are loaded, so cancelling the sheet question touches no
    // report data.
    const std::optional<LabelPage> page = labelPage(screen);
    if (!page)
        return;
    ProtocolPrintStore(m_reports).loadProtocolLabel(number(), year());
    TRelatorio_Etiqueta layout(m_reports.cdsEtiquetaProtocolo, *page);
    m_present(layout, screen);
}

void ProtocolPrintCommands::documentLabels(QWidget *screen) {
    if (!hasProtocol())
        return;
    ProtocolPrintStore store(m_reports);
    // A long run is confirmed first: a page count typed wrong would waste a
    // roll of labels.
    const ProtocolPrintStore::RunCheck mayPrint = [screen](int labels) {
        // Runs of at most LongLabelRun labels pass without a question; a longer run passes only
        // when the user confirms it.
        return labels <= LongLabelRun ||
               ProtocolMessages::ask(screen, QStringLiteral("Serão impressas %1 etiquetas. Confirma a impressão?")
                                                 .arg(labels));
    };
    // Sequence 0 prints labels for the document on the current row of the list, sequence 1 prints
    // the protocol's labels grouped, and any other value prints nothing.
    switch (m_session.LabelSequence) {
    case 0: {
        RecordSet &documents = m_data.cdsTBDocumentos;
        // Only sequence 0 needs a document row; sequence 1 works from the protocol alone.
        if (!documents.isActive() || documents.isEmpty())
            return;
        const std::optional<LabelPage> page = labelPage(screen);
        if (!page)
            return;
        if (store.prepareDocumentLabels(number(), year(),
                                        int(documents.field(QStringLiteral("IDDOCUMENTO")).asInteger()),
                                        m_session.OperatorCode, mayPrint) == ProtocolPrintStore::Declined)
            return;
        // Both label layouts read cdsTBRel_AUX after the prepare call.
        TRelatorio_EtiquetaDocumentos layout(m_reports.cdsTBRel_AUX, *page);
        m_present(layout, screen);
        return;
    }
    case 1: {
        const std::optional<LabelPage> page = labelPage(screen);
        if (!page)
            return;
        if (store.prepareGroupedLabels(number(), year(), m_session.OperatorCode, mayPrint) ==
            ProtocolPrintStore::Declined)
            return;
        TRelatorio_EtiquetaDocumentosAgrupado layout(m_reports.cdsTBRel_AUX, *page);
        m_present(layout, screen);
        return;
    }
    default:
        return;
    }
}

}  // namespace kalvero
