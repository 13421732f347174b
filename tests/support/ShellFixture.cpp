/*
 * Builds a complete install in a per-test scratch folder and points the program's folder lookup at
 * it. It then creates the access, unit and registry data modules that a running program holds. The
 * destructor undoes these steps in reverse order: modules first, then the exit handler, then the
 * folder override. The helpers turn paths inside the install into database strings for the suite's
 * engine. They also run one-off SQL on separate connections, so setup rows reach the databases
 * outside the modules under test.
 */
#include "ShellFixture.h"

#include "access/Tdm2.h"
#include "app/install/InstallFolderBuilder.h"
#include "data/ProgramPaths.h"
#include "data/firebird/Connection.h"
#include "data/modules/TDM.h"
#include "data/modules/TUDMCadastro.h"
#include "ui/ProgramExit.h"

namespace kalvero::test {

// The install is built, and its folder gets a trailing slash, before the folder override and the
// modules. So the folder already holds its databases when the program is pointed at it.
ShellFixture::ShellFixture() {
    InstallOptions o;
    o.folder = m_scratch.file(QStringLiteral("k"));
    o.serverAddress = serverAddress();
    o.operatorCode = QStringLiteral("ADM1");
    o.password = QStringLiteral("12345");
    o.operatorName = QStringLiteral("Administrador");
    InstallFolderBuilder(o).build();
    m_folder = o.folder + QLatin1Char('/');
    ProgramPaths::overrideProgramFolder(m_folder);

    // reset clears any end recorded by an earlier test. The empty handler means a requested end
    // runs nothing, so the test only sees it as recorded.
    ProgramExit::reset();
    ProgramExit::setHandler([] {});

    access = std::make_unique<Tdm2>();
    unit = std::make_unique<TDM>();
    // TUDMCadastro is given the unit module by reference. It is therefore made after unit here,
    // and released before unit in the destructor.
    registries = std::make_unique<TUDMCadastro>(*unit);
}

ShellFixture::~ShellFixture() {
    registries.reset();
    unit.reset();
    access.reset();
    ProgramExit::setHandler(nullptr);
    ProgramExit::reset();
    ProgramPaths::overrideProgramFolder(QString());
}

QString ShellFixture::databaseNameOf(const QString &path) const {
    return DatabaseTarget::databaseName(serverAddress(), path);
}

QString ShellFixture::accessDatabaseName() const { return databaseNameOf(ProgramPaths::accessDatabase(m_folder)); }

QString ShellFixture::unitDatabaseName(const QString &unitCode) const {
    return databaseNameOf(ProgramPaths::unitDatabase(ProgramPaths::unitFolder(m_folder, unitCode)));
}

void ShellFixture::execute(const QString &databaseName, const QString &sql, const QVariantList &params) {
    executeOn(databaseName, sql, params);
}

QVariant ShellFixture::scalar(const QString &databaseName, const QString &sql, const QVariantList &params) {
    return scalarOn(databaseName, sql, params);
}

// The operator row goes into the access database's OPERACAO table, with the level stored in column
// ACESSO. No check for an existing code is made here.
void ShellFixture::addOperator(const QString &code, const QString &password, int level, const QString &name) {
    execute(accessDatabaseName(), QStringLiteral("insert into OPERACAO (USUARIO, SENHA, ACESSO, NOME) values (?, ?, ?, ?)"),
            {code, password, level, name});
}

// The folder is stored as given in CAMINHO. MUNICIPIO always gets the same fixed text, whatever
// unit is added.
void ShellFixture::addUnit(const QString &code, const QString &name, const QString &unitFolder) {
    execute(accessDatabaseName(),
            QStringLiteral("insert into ACESSO (CODIGO, PREFEITURA, CAMINHO, MUNICIPIO) values (?, ?, ?, ?)"),
            {code, name, unitFolder, QStringLiteral("EXEMPLO")});
}

// Copies only the text of each recorded message, keeping the order of MessageService::shown(), so
// a test can check for a message with a plain contains.
QStringList ShellFixture::messageTexts() const {
    QStringList texts;
    for (const MessageService::Message &m : MessageService::shown())
        texts << m.text;
    return texts;
}

}  // namespace kalvero::test
