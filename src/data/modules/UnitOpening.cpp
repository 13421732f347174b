/*
 * Reopens the unit's main database and brings its tables and indexes up to date. It then reads the
 * entity row into the session. The schema steps all run before the entity set opens.
 */
#include "UnitOpening.h"

#include "SchemaUpgrade.h"
#include "../Clock.h"
#include "../firebird/FirebirdError.h"
#include "../audit/AuditTrail.h"
#include "../publicpage/PublicPageSecret.h"
#include "TDM.h"
#include "TUDMCadastro.h"
#include "../records/RecordSet.h"
#include "../session/EntitySession.h"

namespace kalvero {

void OpenUnitDatabase(TUDMCadastro &data, SessionState &session) {
    TDM &dm = data.connectionModule();
    // Closing first makes open start a fresh connection even when one was already open.
    dm.MDatabasePrincipal.close();
    dm.MDatabasePrincipal.open();
    // Any error from these steps propagates and leaves the entity unread. Only the page secret
    // below is allowed to fail.
    EnsureLabelScratchTable(dm);
    EnsureLabelSequenceColumn(dm, data);
    EnsureTemplateIndexes(dm.MDatabasePrincipal);
    EnsureNumberingTable(dm.MDatabasePrincipal);
    EnsureSearchTables(dm.MDatabasePrincipal);
    EnsureDeadlineTables(dm.MDatabasePrincipal);
    EnsureDispatchTables(dm.MDatabasePrincipal, Clock::today());
    AuditTrail::ensureTables(dm.MDatabasePrincipal);
    try {
        // Only DatabaseError is swallowed; any other exception still leaves the function.
        PublicPageSecret::ensure(dm.MDatabasePrincipal);
    } catch (const DatabaseError &) {
        // The status page's codes wait for the next opening; the desk works on.
    }

    RecordSet &entity = data.cdsTBEntidade;
    entity.close();
    entity.open();
    entity.first();
    readEntityIntoSession(entity, session);
    // The set is closed once its row is in the session, so it keeps no open cursor.
    entity.close();
}

}  // namespace kalvero
