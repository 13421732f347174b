#pragma once

#include <QString>

namespace kalvero {

class Connection;

// The address at which citizens reach the status page (behind the
// municipality's web server, "https://protocolo.exemplo.gov.br"): one for the
// office, kept in the access database by the office-server setup and read by
// the workstations for the links their receipts carry.
namespace PublicPageAddress {
// Empty when the office has no status page.
QString read(Connection &access);
// Replaces the address (making the table where missing); empty removes it.
void write(Connection &access, const QString &address);
// An absolute http or https address without query, fragment or user; what
// the link of a receipt may start with.
bool isWellFormed(const QString &address);
// The link of one protocol: the address, "/consulta", the protocol as
// "00012/2026" and its code.
QString linkOf(const QString &address, const QString &number, const QString &year, const QString &code);
}  // namespace PublicPageAddress

}  // namespace kalvero
