#pragma once

#include <QString>

#include <functional>

namespace kalvero {

// What the office server's public status page is to be.
struct PublicPageOptions {
    QString listen = QStringLiteral("127.0.0.1");  // behind the municipality's web server
    int port = 8080;
    // The address citizens reach it at, printed in the receipts' QR codes;
    // empty: http:// + this machine's name + the port.
    QString publicAddress;
    QString programFolder;  // the install whose units are shown
    QString serverAddress = QStringLiteral("localhost");  // the database server, as the service reaches it
    QString pageProgram;    // kalvero-consulta
    QString keyFile;        // the office's key to the database server
    QString unitFolder = QStringLiteral("/etc/systemd/system");
    QString systemctlProgram = QStringLiteral("systemctl");
};

// The systemd service that runs kalvero-consulta on the office server: a
// user of its own made by systemd for it alone (DynamicUser), which owns no
// file and reads the server's key only as a credential systemd hands it;
// the file system read-only, no capabilities (but the one to bind a port
// below 1024 when asked for one), sockets of the network only. It also keeps
// the page's address in the access database, for the receipts' links.
// Writing the same unit again changes nothing.
class PublicPageService {
public:
    using Say = std::function<void(const QString &)>;

    static inline const QString ServiceName = QStringLiteral("kalvero-consulta.service");

    explicit PublicPageService(PublicPageOptions options);
    // The address the receipts' links start with.
    QString publicAddress() const;
    QString serviceUnit() const;

    // Refuses options that cannot make a working page; the setup calls it
    // before it changes anything. Throws InstallError.
    void check() const;
    // Checks the options, writes the unit, reloads systemd, (re)starts the
    // service and writes the page's address into the access database.
    // Throws InstallError.
    void install(const Say &say) const;

private:
    PublicPageOptions m_options;
};

}  // namespace kalvero
