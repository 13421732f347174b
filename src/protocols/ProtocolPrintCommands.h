#pragma once

#include "ProtocolPrinting.h"
#include "reports/ReportPresenter.h"
#include "reports/layouts/PrintSettings.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kalvero {

class ReportLayout;
class TUDMCadastro;
class TUDMRelatorio;
struct SessionState;

// The 0-based position of the first free label of a partly used sheet,
// asked of the operator; none when they give up.
std::optional<int> askFirstSheetLabel(QWidget *screen);

// Where the workstation's print settings are read from (at each print: the
// "Impressão" window may have changed them) and how the first free label of
// a sheet is asked for (none: nothing is printed).
struct ProtocolPrintChoices {
    QString settingsFile = PrintSettings::workstationFile();
    std::function<std::optional<int>(QWidget *screen)> firstLabel = askFirstSheetLabel;
};

// The printing commands of the protocol screen: the delivery receipt, the
// folder label and the page labels of the protocol under the list's cursor,
// each shown in the report engine's preview.
class ProtocolPrintCommands {
public:
    // The modal preview, from which they print or save a PDF; tests hand in
    // their own.
    using Presenter = ReportPresenter;

    using Choices = ProtocolPrintChoices;

    ProtocolPrintCommands(TUDMCadastro &data, TUDMRelatorio &reports, const SessionState &session,
                          Presenter present = ReportPresenters::preview, Choices choices = {});

    // "Comprovante de Entrega": refused for a cancelled or archived protocol;
    // the documents list is read again before the receipt.
    void deliveryReceipt(QWidget *screen);
    // The receipt with the protocol's saved documents (without documents
    // when it has none). The screen steps aside while the preview is up and
    // comes back when it closes.
    void receipt(QWidget *screen);
    void protocolLabel(QWidget *screen);
    // Labels per document or grouped by protocol, as the entity's label
    // sequence says. A run of more than LongLabelRun labels is asked first.
    void documentLabels(QWidget *screen);
    static constexpr int LongLabelRun = 200;

    // The four commands bound to one set of these, for the screen.
    static ProtocolPrinting commands(TUDMCadastro &data, TUDMRelatorio &reports, const SessionState &session,
                                     Presenter present = ReportPresenters::preview, Choices choices = {});

private:
    QString number() const;
    QString year() const;
    bool hasProtocol() const;
    // The labels' paper as this workstation prints them; none when the
    // operator gave up choosing the first label of a sheet.
    std::optional<LabelPage> labelPage(QWidget *screen) const;

    TUDMCadastro &m_data;
    TUDMRelatorio &m_reports;
    const SessionState &m_session;
    Presenter m_present;
    Choices m_choices;
};

}  // namespace kalvero
