#pragma once

#include <QString>

namespace kalvero {

// The statements of the public status page's settings: the unit's secret
// for the verification codes (in each unit database) and the page's address
// (in the access database).
namespace PublicPageStatements {
// TBCONSULTA_CHAVE: one row (ID 1) with the unit's secret in hexadecimal.
QString createSecretTable();
QString secretTableExists();
QString selectSecret();
QString insertSecret();  // the secret
// TBCONSULTA_ENDERECO in the access database: one row (ID 1) with the
// address the receipts' links point at.
QString createAddressTable();
QString addressTableExists();
QString selectAddress();
QString deleteAddress();
QString insertAddress();  // the address
}  // namespace PublicPageStatements

}  // namespace kalvero
