/*
 * Builds and tears down the single report data module. The constructor connects all eight record
 * sets to the connection module's main database, then gives the label scratch set its table
 * declaration and standing statement; the destructor closes the same eight. A file-level flag
 * records whether a module is live: a second construction throws, and exists() reports the flag.
 */
#include "TUDMRelatorio.h"

#include "TDM.h"
#include "UnitStatements.h"
#include "../firebird/FirebirdError.h"
#include "../schema/UnitSchema.h"

namespace kalvero {

namespace {

// Two modules would keep two caches of the same scratch rows.
bool moduleExists = false;

}  // namespace

TUDMRelatorio::TUDMRelatorio(TDM &dm, QObject *parent)
    : QObject(parent),
      cdsComprovante(QStringLiteral("cdsComprovante")),
      cdsComprovanteSemDocumento(QStringLiteral("cdsComprovanteSemDocumento")),
      cdsEtiquetaProtocolo(QStringLiteral("cdsEtiquetaProtocolo")),
      cdsEtiquetaDocumentos(QStringLiteral("cdsEtiquetaDocumentos")),
      cdsEtiquetaSeqAgrupada(QStringLiteral("cdsEtiquetaSeqAgrupada")),
      cdsTBRel_AUX(QStringLiteral("cdsTBRel_AUX")),
      cdsMovimentacao(QStringLiteral("cdsMovimentacao")),
      cdsRelProtocolo(QStringLiteral("cdsRelProtocolo")),
      dsTBRel_AUX(QStringLiteral("dsTBRel_AUX"), &cdsTBRel_AUX) {
    // The record sets are already built by the initializer list, but nothing is connected yet when
    // a second module is refused.
    if (moduleExists)
        throw DatabaseError(QStringLiteral("O módulo de relatórios já existe."));
    setObjectName(QStringLiteral("UDMRelatorio"));
    for (RecordSet *s : {&cdsComprovante, &cdsComprovanteSemDocumento, &cdsEtiquetaProtocolo, &cdsEtiquetaDocumentos,
                         &cdsEtiquetaSeqAgrupada, &cdsTBRel_AUX, &cdsMovimentacao, &cdsRelProtocolo})
        s->setConnection(&dm.MDatabasePrincipal);
    cdsTBRel_AUX.declareTable(UnitSchema::labelScratchTable());
    cdsTBRel_AUX.setCommandText(LabelScratchStatements::standing());
    // Set last, so a throw while connecting or declaring leaves no module counted as existing.
    moduleExists = true;
}

TUDMRelatorio::~TUDMRelatorio() {
    for (RecordSet *s : {&cdsComprovante, &cdsComprovanteSemDocumento, &cdsEtiquetaProtocolo, &cdsEtiquetaDocumentos,
                         &cdsEtiquetaSeqAgrupada, &cdsTBRel_AUX, &cdsMovimentacao, &cdsRelProtocolo})
        s->close();
    // Cleared so a later command can build a new module once this one is gone.
    moduleExists = false;
}

bool TUDMRelatorio::exists() { return moduleExists; }

}  // namespace kalvero
