/*
 * Records the status page's address in the access database, then installs the systemd unit that
 * runs the page. check refuses a bad port, listen address, page address or a missing page program.
 * install runs check first and writes the address through a Connection. It then writes the unit
 * with SystemdUnitFile::writeIfChanged, reloads systemd only when the text changed, enables the
 * service, and restarts it when changed or merely starts it otherwise. publicAddress supplies the
 * address to check, install and their messages, falling back to one built from the host name and
 * port.
 */
#include "PublicPageService.h"

#include "InstallFolderBuilder.h"
#include "SystemdUnitFile.h"

#include "data/firebird/Connection.h"
#include "data/publicpage/PublicPageAddress.h"
#include "desk/WorkUnitList.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>

namespace kalvero {

PublicPageService::PublicPageService(PublicPageOptions options) : m_options(std::move(options)) {}

QString PublicPageService::publicAddress() const {
    if (!m_options.publicAddress.isEmpty())
        return m_options.publicAddress;
    return QStringLiteral("http://%1:%2").arg(QHostInfo::localHostName()).arg(m_options.port);
}

QString PublicPageService::serviceUnit() const {
    // Every argument goes through SystemdUnitFile::command below, so a folder with a blank or a %
    // in it stays one word of ExecStart.
    QStringList command{m_options.pageProgram,         QStringLiteral("--folder"), m_options.programFolder,
                        QStringLiteral("--server"),    m_options.serverAddress,    QStringLiteral("--listen"),
                        m_options.listen,              QStringLiteral("--port"),   QString::number(m_options.port)};
    // Listening on this machine only, its clients come through the web server.
    if (QHostAddress(m_options.listen).isLoopback())
        command << QStringLiteral("--behind-proxy");
    // A port below 1024 needs CAP_NET_BIND_SERVICE: port 80 puts it in both capability lines and
    // sets PrivateUsers=no, while port 8080 leaves both capability lines empty and sets
    // PrivateUsers=yes.
    const bool lowPort = m_options.port < 1024;
    // QString::arg fills %1 to %4 in one pass and leaves %d alone, since d is not a digit; systemd
    // turns %d into the credentials folder where LoadCredential puts its copy of the key, so the
    // dynamic user reads the key there.
    return QStringLiteral(
               "# Made by kalvero-setup --office-server --public-page; run it again to change.\n"
               "[Unit]\n"
               "Description=Kalvero: the public status page of the protocols\n"
               "Wants=network-online.target\n"
               "After=network-online.target firebird3.0.service\n"
               "\n"
               "[Service]\n"
               "Type=simple\n"
               "ExecStart=%1\n"
               "Restart=on-failure\n"
               "RestartSec=2s\n"
               // A user of its own, made by systemd for this service alone.
               "DynamicUser=yes\n"
               "LoadCredential=server.key:%2\n"
               "Environment=KALVERO_SERVER_KEY_FILE=%d/server.key\n"
               "UMask=0077\n"
               "NoNewPrivileges=yes\n"
               "CapabilityBoundingSet=%3\n"
               "AmbientCapabilities=%3\n"
               "ProtectSystem=strict\n"
               "ProtectHome=yes\n"
               "PrivateTmp=yes\n"
               "PrivateDevices=yes\n"
               "PrivateUsers=%4\n"
               "ProtectHostname=yes\n"
               "ProtectClock=yes\n"
               "ProtectKernelTunables=yes\n"
               "ProtectKernelModules=yes\n"
               "ProtectKernelLogs=yes\n"
               "ProtectControlGroups=yes\n"
               "ProtectProc=invisible\n"
               "ProcSubset=pid\n"
               "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX\n"
               "RestrictNamespaces=yes\n"
               "RestrictRealtime=yes\n"
               "RestrictSUIDSGID=yes\n"
               "LockPersonality=yes\n"
               "SystemCallArchitectures=native\n"
               "SystemCallFilter=@system-service\n"
               "SystemCallErrorNumber=EPERM\n"
               "MemoryMax=512M\n"
               "TasksMax=128\n"
               "\n"
               "[Install]\n"
               "WantedBy=multi-user.target\n")
        .arg(SystemdUnitFile::command(command), SystemdUnitFile::word(m_options.keyFile),
             lowPort ? QStringLiteral("CAP_NET_BIND_SERVICE") : QString(),
             lowPort ? QStringLiteral("no") : QStringLiteral("yes"));
}

// The tests run in this order, so a port of 0, which main sets when --page-port is not a number,
// is refused first with the port's message.
void PublicPageService::check() const {
    if (m_options.port < 1 || m_options.port > 65535)
        throw InstallError(QStringLiteral("--page-port takes a number from 1 to 65535."));
    // QHostAddress parses only literal IP addresses, so a host name such as localhost gives a null
    // address and is refused.
    if (QHostAddress(m_options.listen).isNull())
        throw InstallError(QStringLiteral("--page-listen takes an IP address, as 127.0.0.1 or 0.0.0.0."));
    // The fallback address is built from the host name and checked here too, so a host name that
    // makes a malformed address is refused until --page-address is given.
    if (!PublicPageAddress::isWellFormed(publicAddress()))
        throw InstallError(QStringLiteral("\"%1\" is not an http:// or https:// address without a query; give the "
                                          "page's address with --page-address.")
                               .arg(publicAddress()));
    // Only the file's existence is tested, not whether it can be run.
    if (!QFile::exists(m_options.pageProgram))
        throw InstallError(QStringLiteral("%1 is missing; install the kalvero package again.").arg(m_options.pageProgram));
}

void PublicPageService::install(const Say &say) const {
    check();
    // The receipts' links first: a page nobody is sent to is no use.
    Connection access;
    // The access database is located from the same server address and program folder the service
    // is started with.
    access.setDatabaseName(WorkUnitList::accessDatabaseName(m_options.serverAddress, m_options.programFolder));
    try {
        PublicPageAddress::write(access, publicAddress());
        // close is inside the try, so a Failure while closing is also reported as an InstallError.
        access.close();
    } catch (const Failure &e) {
        // A failure here throws before the unit is touched, so nothing is written or started
        // without the address in place.
        throw InstallError(QStringLiteral("Could not keep the page's address in the access database: ") + e.text());
    }
    say(QStringLiteral("The receipts' QR codes lead to %1.").arg(publicAddress()));

    // changed decides the rest: a reload and a restart follow only when the unit's text differed
    // from the file on disk.
    const bool changed = SystemdUnitFile::writeIfChanged(QDir(m_options.unitFolder).filePath(ServiceName), serviceUnit());
    if (changed) {
        SystemdUnitFile::systemctl(m_options.systemctlProgram, {QStringLiteral("daemon-reload")});
        say(QStringLiteral("Wrote %1: the status page on %2:%3.").arg(ServiceName, m_options.listen).arg(m_options.port));
    } else {
        say(QStringLiteral("%1 is as asked; unchanged.").arg(ServiceName));
    }
    // enable runs on every call and makes the service start at boot.
    SystemdUnitFile::systemctl(m_options.systemctlProgram, {QStringLiteral("enable"), ServiceName});
    // A rewritten unit needs a restart to take effect in a running service; start leaves an
    // already running, unchanged service alone, so a second run does not interrupt it.
    SystemdUnitFile::systemctl(m_options.systemctlProgram,
                               {changed ? QStringLiteral("restart") : QStringLiteral("start"), ServiceName});
    say(QStringLiteral("%1 is enabled and running; its log: journalctl -u %1.").arg(ServiceName));
}

}  // namespace kalvero
