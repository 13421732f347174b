#pragma once

#include "LabelFormat.h"

#include <QList>
#include <QString>

namespace kalvero {

// The paper of the delivery receipt.
enum class ReceiptFormat {
    Letter,     // the desk's own Letter page
    A4,
    Thermal80,  // an 80 mm thermal roll, 72 mm printable
};

struct ReceiptFormatName {
    ReceiptFormat format;
    QString key;
    QString caption;
};
const QList<ReceiptFormatName> &receiptFormatNames();

// What this workstation prints on, kept in the user's own configuration:
// each workstation has its own printers. A missing or unreadable file, or
// an unknown value, gives the desk's own formats.
struct PrintSettings {
    LabelFormat labels = LabelFormat::Label55x25;
    ReceiptFormat receipt = ReceiptFormat::Letter;

    // Kalvero/impressao.ini under the user's configuration folder.
    static QString workstationFile();
    static PrintSettings load(const QString &file);
    // Gives false when the file could not be written.
    bool save(const QString &file) const;
};

}  // namespace kalvero
