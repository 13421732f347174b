/*
 * Builds the module that serves the access database: one connection, record sets on the operator
 * and work-unit tables, data sources over them, and a free query. All three record sets read
 * through MDatabaseSenha, and the catalogue is set before the tables are declared.
 */
#include "Tdm2.h"

#include "data/ProgramPaths.h"
#include "data/modules/AccessStatements.h"
#include "data/schema/AccessSchema.h"

namespace kalvero {

Tdm2::Tdm2(QObject *parent)
    : QObject(parent),
      tbOperacao(QStringLiteral("tbOperacao")),
      tbAcesso(QStringLiteral("tbAcesso")),
      dsOperacao(QStringLiteral("dsOperacao"), &tbOperacao),
      dsAcesso(QStringLiteral("dsAcesso"), &tbAcesso),
      qrLocaliza(QStringLiteral("qrLocaliza")) {
    setObjectName(QStringLiteral("dm2"));
    MDatabaseSenha.setCatalogue(&AccessSchema::catalogue());
    tbOperacao.setConnection(&MDatabaseSenha);
    tbOperacao.declareTable(AccessSchema::operatorTable());
    tbOperacao.setCommandText(OperatorStatements::standing());
    tbAcesso.setConnection(&MDatabaseSenha);
    tbAcesso.declareTable(AccessSchema::unitTable());
    tbAcesso.setCommandText(WorkUnitStatements::standing());
    qrLocaliza.setConnection(&MDatabaseSenha);
    qrLocaliza.setCommandText(OperatorStatements::freeQuery());
}

// Closes the record sets; the connection itself is not closed here.
Tdm2::~Tdm2() {
    tbOperacao.close();
    tbAcesso.close();
    qrLocaliza.close();
}

// Joins the server address with the access database path under the program folder.
QString Tdm2::databaseNameFor(const QString &serverAddress, const QString &programFolder) {
    return DatabaseTarget::databaseName(serverAddress, ProgramPaths::accessDatabase(programFolder));
}

}  // namespace kalvero
