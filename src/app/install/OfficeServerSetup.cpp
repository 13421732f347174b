/*
 * Prepares this machine as the office's database server and makes the install folder on it,
 * talking to the user through the say and ask callbacks. run() goes in a fixed order. It checks
 * that the server package is installed and running, then edits firebird.conf to listen on every
 * interface and require wire encryption, restarting once if either changed. It gives SYSDBA a new
 * office key, shortens TCP keepalive so dead workstations release their rows, builds the install
 * against localhost, and prints what each workstation needs. Most steps read the current state and
 * leave it alone when it already fits. Failures throw InstallError.
 */
#include "OfficeServerSetup.h"

#include "FirebirdConf.h"
#include "InstallFolderBuilder.h"
#include "ServerKeyFile.h"
#include "data/ProgramPaths.h"
#include "data/firebird/Connection.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

namespace kalvero {

namespace {

// Probed on the loopback address only to tell whether the server accepts TCP connections.
constexpr quint16 FirebirdPort = 3050;
constexpr long WireCryptIncompatible = 335545064;  // incompatible wire encryption levels
constexpr long WireCryptMissing = 335545065;       // the encryption the client requires is not offered

// A bare TCP connect with a 500 ms limit; no database login is tried.
bool serverAnswers() {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), FirebirdPort);
    return socket.waitForConnected(500);
}

}  // namespace

OfficeServerSetup::OfficeServerSetup(OfficeServerOptions options, Say say, Ask ask)
    : m_options(std::move(options)), m_say(std::move(say)), m_ask(std::move(ask)) {}

// Runs a program with stdout and stderr merged, writes input to its stdin and then waits up to two
// minutes. Returns -1 when the program cannot start or does not exit normally, otherwise its exit
// code. When output is given, it receives the trimmed combined text.
int OfficeServerSetup::command(const QString &program, const QStringList &arguments, const QByteArray &input,
                               QString *output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    // Closing stdin lets a program that reads its input to the end, such as isql-fb fed with SQL,
    // finish instead of waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void OfficeServerSetup::systemctl(const QString &action) {
    QString output;
    // The exit code decides; any non-zero result, including -1, throws with the tool's own output
    // in the message.
    if (command(QStringLiteral("systemctl"), {action, m_options.service}, {}, &output) != 0)
        throw InstallError(QStringLiteral("systemctl %1 %2 failed: %3").arg(action, m_options.service, output));
}

void OfficeServerSetup::checkServerPackage() {
    QString status;
    command(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("firebird3.0-server")},
            {}, &status);
    // The trimmed status of an installed package ends in "installed", e.g. "install ok installed".
    // The second test rejects the "not-installed" state. A failing dpkg-query gives output that
    // fails these tests.
    if (!status.endsWith(QStringLiteral("installed")) || status.contains(QStringLiteral("not-installed")))
        throw InstallError(QStringLiteral("Debian's firebird3.0-server is not installed; install it first: "
                                          "sudo apt install firebird3.0-server"));
    m_say(QStringLiteral("firebird3.0-server is installed."));
}

void OfficeServerSetup::ensureRunning() {
    // "is-active --quiet" exits with 0 only while the service is active, so any failure falls
    // through to a start.
    if (command(QStringLiteral("systemctl"), {QStringLiteral("is-active"), QStringLiteral("--quiet"), m_options.service}) == 0) {
        m_say(QStringLiteral("The %1 service is running.").arg(m_options.service));
        return;
    }
    systemctl(QStringLiteral("start"));
    m_say(QStringLiteral("Started the %1 service.").arg(m_options.service));
}

bool OfficeServerSetup::bindToEveryInterface() {
    QFile file(m_options.firebirdConf);
    if (!file.open(QIODevice::ReadOnly))
        throw InstallError(QStringLiteral("Could not read %1: %2").arg(m_options.firebirdConf, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString bound = FirebirdConf::boundAddress(text);
    // An empty result means no active line binds the listener, so the file is left alone and no
    // restart is asked for.
    if (bound.isEmpty()) {
        m_say(QStringLiteral("%1 lets the server listen on every interface; unchanged.").arg(m_options.firebirdConf));
        return false;
    }
    const QString question = QStringLiteral("The server listens on %1 only (RemoteBindAddress in %2), so workstations "
                                            "cannot reach it. Comment that line out so that it listens on every interface?")
                                 .arg(bound, m_options.firebirdConf);
    // The yes option skips the question. Declining keeps the file and returns false, so this step
    // alone causes no restart.
    if (!m_options.yes && !m_ask(question)) {
        m_say(QStringLiteral("Left %1 as it was: only this machine reaches the server.").arg(m_options.firebirdConf));
        return false;
    }
    // The file is rewritten from the text read above, only after the answer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(FirebirdConf::listenOnEveryInterface(text).toUtf8()) < 0)
        throw InstallError(QStringLiteral("Could not write %1: %2").arg(m_options.firebirdConf, file.errorString()));
    m_say(QStringLiteral("Commented out RemoteBindAddress = %1 in %2: the server listens on every interface.")
              .arg(bound, m_options.firebirdConf));
    return true;
}

bool OfficeServerSetup::requireWireCrypt() {
    QFile file(m_options.firebirdConf);
    if (!file.open(QIODevice::ReadOnly))
        throw InstallError(QStringLiteral("Could not read %1: %2").arg(m_options.firebirdConf, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (FirebirdConf::wireCryptRequired(text)) {
        m_say(QStringLiteral("%1 lets the server talk to workstations only encrypted (WireCrypt = Required); unchanged.")
                  .arg(m_options.firebirdConf));
        return false;
    }
    const QString question = QStringLiteral("%1 lets workstations talk to the server unencrypted (WireCrypt), so the "
                                            "key and the citizens' data could be read on the network. Set "
                                            "WireCrypt = Required?")
                                 .arg(m_options.firebirdConf);
    // Declining here is not optional: unlike the bind address, it stops the whole setup with an
    // exception before anything else changes.
    if (!m_options.yes && !m_ask(question))
        throw InstallError(QStringLiteral("The office server needs WireCrypt = Required in %1; nothing more was done.")
                               .arg(m_options.firebirdConf));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(FirebirdConf::requireWireCrypt(text).toUtf8()) < 0)
        throw InstallError(QStringLiteral("Could not write %1: %2").arg(m_options.firebirdConf, file.errorString()));
    m_say(QStringLiteral("Set WireCrypt = Required in %1: the server talks to workstations only encrypted.")
              .arg(m_options.firebirdConf));
    return true;
}

// Opens and closes a connection to the security database on host with the given key. A rejected
// login means the key is wrong. An encryption mismatch or a lost connection throws, since neither
// says anything about the key. Any other database error comes after the login was accepted and
// counts as acceptance.
bool OfficeServerSetup::serverAcceptsKey(const QString &host, const QString &securityDatabase, const QByteArray &key) {
    try {
        Connection probe;
        probe.setServerKey(key);
        probe.setDatabaseName(DatabaseTarget::databaseName(host, securityDatabase));
        probe.open();
        probe.close();
        return true;
    } catch (const DatabaseError &e) {
        if (e.hasCode(FbCode::LoginRejected))
            return false;
        if (e.hasCode(WireCryptIncompatible) || e.hasCode(WireCryptMissing))
            throw InstallError(QStringLiteral("The server on %1 does not encrypt the connection: %2").arg(host, e.text()));
        if (e.isConnectionLost())
            throw InstallError(QStringLiteral("The server on %1 does not answer: %2").arg(host, e.text()));
        // Refused after the login: "no permission for remote access".
        return true;
    }
}

void OfficeServerSetup::waitUntilAnswering(const QString &after) {
    // Polls up to 50 times, 200 ms apart: about 10 s plus up to 500 ms per probe. A final probe
    // then decides.
    for (int i = 0; i < 50 && !serverAnswers(); ++i)
        QThread::msleep(200);
    if (!serverAnswers())
        throw InstallError(QStringLiteral("The server does not answer on port %1 after %2.").arg(FirebirdPort).arg(after));
}

bool OfficeServerSetup::setOfficeKey() {
    QByteArray current;
    try {
        current = ServerKey::read(m_options.keyFile);
    } catch (const ServerKeyError &) {
        // None yet, or not one: a new key is made.
    }
    // A legacy key file is always replaced, even if the server accepts it. Otherwise a readable
    // key is kept when no new key is asked for and the local server accepts it.
    if (ServerKey::isLegacy(m_options.keyFile)) {
        m_say(QStringLiteral("%1 holds the legacy password of earlier versions: this office gets a key of its own.")
                  .arg(m_options.keyFile));
    } else if (!current.isEmpty() && !m_options.newKey &&
               serverAcceptsKey(QStringLiteral("localhost"), m_options.securityDatabase, current)) {
        m_say(QStringLiteral("SYSDBA's password is already this office's own key, kept in %1; unchanged.")
                  .arg(m_options.keyFile));
        return false;
    }
    // Reached with no key, a legacy key, a key the server refuses, or newKey set.
    const QByteArray key = ServerKey::generate();
    // The key is kept before the server takes it, so that it is never lost.
    m_say(ServerKeyFile::write(m_options.keyFile, key, m_options.keyGroup));
    // The security database is changed with the server stopped.
    systemctl(QStringLiteral("stop"));
    // The statement goes to isql-fb on stdin, so the key appears in no program argument.
    const QByteArray sql = "create or alter user sysdba password '" + key + "'; commit;\n";
    QString output;
    const int code = command(QStringLiteral("isql-fb"),
                             {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("sysdba"), m_options.securityDatabase},
                             sql, &output);
    // Started again before the outcome is checked, so a failed change does not leave the service
    // stopped.
    systemctl(QStringLiteral("start"));
    // Success is a zero exit with no output at all; any message from isql-fb counts as failure.
    if (code != 0 || !output.isEmpty())
        throw InstallError(QStringLiteral("Could not set SYSDBA's password in %1: %2\nThe server does not take the key "
                                          "in %3 yet: run kalvero-setup --office-server again.")
                               .arg(m_options.securityDatabase, output, m_options.keyFile));
    waitUntilAnswering(QStringLiteral("its password was set"));
    // tellWorkstations shows the key only when it was made here; m_newKey stays empty when the old
    // key is kept.
    m_newKey = key;
    m_say(QStringLiteral("Made this office's own key and set it as SYSDBA's password in %1 (the server was stopped and "
                         "started again). Any earlier password, also the one of earlier versions, is refused from now on.")
              .arg(m_options.securityDatabase));
    return true;
}

void OfficeServerSetup::restart() {
    systemctl(QStringLiteral("restart"));
    waitUntilAnswering(QStringLiteral("its restart"));
    m_say(QStringLiteral("Restarted the %1 service to read firebird.conf.").arg(m_options.service));
}

QString OfficeServerSetup::keepaliveSettings() {
    // 30 s idle plus 4 probes 5 s apart is 50 s before a dead connection is dropped.
    return QStringLiteral(
        "# Kalvero: a workstation whose network dies in the middle of a save holds\n"
        "# rows that the other desks wait for. The server asks a silent connection\n"
        "# after 30 s and drops it after 4 unanswered probes 5 s apart, so its rows\n"
        "# are free again within a minute (the default would be two hours).\n"
        "net.ipv4.tcp_keepalive_time = 30\n"
        "net.ipv4.tcp_keepalive_intvl = 5\n"
        "net.ipv4.tcp_keepalive_probes = 4\n");
}

bool OfficeServerSetup::releaseDeadWorkstationsSoon() {
    const QString wanted = keepaliveSettings();
    QFile file(m_options.sysctlFile);
    // The whole file must equal these settings exactly. Any other content, or a file that cannot
    // be opened, leads to a rewrite.
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == wanted) {
        m_say(QStringLiteral("%1 already lets the server drop a dead workstation within a minute; unchanged.")
                  .arg(m_options.sysctlFile));
        return false;
    }
    // Closing lets the same QFile be reopened for writing after a read-only open.
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wanted.toUtf8()) < 0)
        throw InstallError(QStringLiteral("Could not write %1: %2").arg(m_options.sysctlFile, file.errorString()));
    file.close();
    QString output;
    // "-p file" loads the written settings at once rather than waiting for the next boot.
    if (command(m_options.sysctlProgram, {QStringLiteral("-p"), m_options.sysctlFile}, {}, &output) != 0)
        throw InstallError(QStringLiteral("%1 -p %2 failed: %3").arg(m_options.sysctlProgram, m_options.sysctlFile, output));
    m_say(QStringLiteral("Wrote %1 and applied it: the server drops a workstation whose network died within a minute, "
                         "and the rows it held are free again.")
              .arg(m_options.sysctlFile));
    return true;
}

void OfficeServerSetup::makeInstall() {
    InstallOptions install = m_options.install;
    // Normalised with one trailing slash, like the builder's folder, so the access database path
    // matches the one the builder makes.
    const QString folder = QDir::cleanPath(install.folder) + QLatin1Char('/');
    // Only the access database is checked here. If it exists, the folder counts as installed and
    // is left alone.
    if (QFile::exists(ProgramPaths::accessDatabase(folder))) {
        m_say(QStringLiteral("%1 already holds an install (%2); unchanged.").arg(folder, ProgramPaths::accessDatabase(folder)));
        return;
    }
    if (install.operatorCode.isEmpty() || install.password.isEmpty() || install.operatorName.isEmpty())
        throw InstallError(QStringLiteral("%1 holds no install yet: give the first operator with --operator, --password "
                                          "and --name.").arg(folder));
    // The databases are made through the server on this machine. replace is off, so a folder
    // holding other install files makes build() fail instead of dropping them.
    install.serverAddress = QStringLiteral("localhost");
    install.replace = false;
    for (const QString &line : InstallFolderBuilder(install).build())
        m_say(QStringLiteral("Made %1").arg(line));
}

void OfficeServerSetup::tellWorkstations() {
    QStringList addresses;
    // The first non-loopback IPv4 address goes into the workstation command. When there are
    // several, all are listed at the end.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            addresses << a.toString();
    const QString server = addresses.isEmpty() ? QStringLiteral("<this server's address>") : addresses.first();
    // The plain key appears only when it was made in this run; otherwise the text points at the
    // key file.
    const QString key = m_newKey.isEmpty() ? QStringLiteral("<the key in %1 on this server>").arg(m_options.keyFile)
                                           : QString::fromLatin1(m_newKey);
    m_say(QStringLiteral("Each workstation needs the kalvero package, this server's address as the line of "
                         "%1Config/ipServidor.ini and the server's key; on each workstation run:\n"
                         "    sudo %1kalvero-setup --workstation %2 --key %3")
              .arg(ProgramPaths::InstallFolder, server, key));
    if (!m_newKey.isEmpty())
        m_say(QStringLiteral("The key is shown this once; it stays in %1, readable by root and the group %2 only.")
                  .arg(m_options.keyFile, m_options.keyGroup));
    m_say(QStringLiteral("Each person who uses the program, here and on the workstations, must be in the group %1: "
                         "sudo adduser <user> %1 (it takes effect at their next login).")
              .arg(m_options.keyGroup));
    if (addresses.size() > 1)
        m_say(QStringLiteral("(This machine's addresses: %1.)").arg(addresses.join(QStringLiteral(", "))));
}

void OfficeServerSetup::run() {
    checkServerPackage();
    ensureRunning();
    // Both edits are made before a single restart, so the server reads firebird.conf once.
    const bool boundChanged = bindToEveryInterface();
    const bool cryptChanged = requireWireCrypt();
    if (boundChanged || cryptChanged)
        restart();
    // By now the server runs with the edited settings, which the key probe and the password change
    // depend on.
    setOfficeKey();
    releaseDeadWorkstationsSoon();
    // The install comes after the key is set and the keepalive settings are applied.
    makeInstall();
    tellWorkstations();
}

}  // namespace kalvero
