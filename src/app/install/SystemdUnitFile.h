#pragma once

#include <QString>
#include <QStringList>

namespace kalvero::SystemdUnitFile {

// An argument of ExecStart: "%" would start a specifier, and a blank or a
// quote would split or end the word.
QString word(QString word);
// The words of a command line, each made safe.
QString command(const QStringList &words);
// Writes the file only when its text differs (0644); true when written.
// Throws InstallError.
bool writeIfChanged(const QString &path, const QString &text);
// Runs systemctl (or the program that stands for it in the tests); throws
// InstallError with its output when it fails.
void systemctl(const QString &program, const QStringList &arguments);

}  // namespace kalvero::SystemdUnitFile
