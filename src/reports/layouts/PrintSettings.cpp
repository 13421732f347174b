/*
 * Reads and writes this workstation's label and receipt formats as two keys in an INI file. Each
 * receipt format is stored by its key in receiptFormatNames(), and the label format is converted
 * by labelFormatOfKey and keyOfLabelFormat. load starts from the defaults in PrintSettings and
 * overwrites only what it can match, so an unknown receipt key keeps Letter.
 */
#include "PrintSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kalvero {

namespace {
const QString LabelsKey = QStringLiteral("Impressao/FormatoEtiquetas");
const QString ReceiptKey = QStringLiteral("Impressao/FormatoComprovante");
}  // namespace

const QList<ReceiptFormatName> &receiptFormatNames() {
    // The key is what the INI file stores and the caption is what a user sees; keys must stay
    // distinct, or load takes the last match.
    static const QList<ReceiptFormatName> names = {
        {ReceiptFormat::Letter, QStringLiteral("Carta"), QStringLiteral("Folha Carta (padrão)")},
        {ReceiptFormat::A4, QStringLiteral("A4"), QStringLiteral("Folha A4")},
        {ReceiptFormat::Thermal80, QStringLiteral("Termica80"), QStringLiteral("Bobina térmica de 80 mm")},
    };
    return names;
}

QString PrintSettings::workstationFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kalvero/impressao.ini"));
}

PrintSettings PrintSettings::load(const QString &file) {
    const QSettings ini(file, QSettings::IniFormat);
    PrintSettings s;
    s.labels = labelFormatOfKey(ini.value(LabelsKey).toString());
    const QString receipt = ini.value(ReceiptKey).toString();
    for (const ReceiptFormatName &n : receiptFormatNames())
        if (n.key == receipt)
            s.receipt = n.format;
    return s;
}

bool PrintSettings::save(const QString &file) const {
    // The folder is created first, so QSettings can write a file in a configuration folder that
    // does not exist yet.
    QDir().mkpath(QFileInfo(file).path());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(LabelsKey, keyOfLabelFormat(labels));
    for (const ReceiptFormatName &n : receiptFormatNames())
        if (n.format == receipt)
            ini.setValue(ReceiptKey, n.key);
    // sync writes the file now, so status() reports any write error before this returns.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

}  // namespace kalvero
