/*
 * Decides which of a unit's archives a rotation deletes, reading each archive's creation moment
 * from its file name. Names that do not match the backup naming, or that belong to another unit,
 * never enter the list, so other files are left alone. The newest `keep` archives and the earliest
 * archive of each month in the window are kept; every other recognised archive is returned for
 * removal.
 */
#include "BackupRotation.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace kalvero::BackupRotation {

std::optional<QDateTime> madeAt(const QString &unitCode, const QString &fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^UN(\\w+)-Gerado_no_Dia_(\\d\\d\\.\\d\\d\\.\\d{4})_as_(\\d\\d\\.\\d\\d\\.\\d\\d)\\.rar$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    // The captured code must equal the unit code exactly, so "UN01" does not match unit "1".
    if (!match.hasMatch() || match.captured(1) != unitCode)
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(match.captured(2) + QLatin1Char(' ') + match.captured(3),
                                                 QStringLiteral("dd.MM.yyyy HH.mm.ss"));
    // A date the pattern accepts but the calendar does not, such as 31.02.2014, is rejected here.
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QStringList toRemove(const QStringList &fileNames, const QString &unitCode, const QDateTime &now,
                     const Policy &policy) {
    std::vector<std::pair<QDateTime, QString>> archives;
    for (const QString &name : fileNames)
        if (const auto when = madeAt(unitCode, name))
            archives.emplace_back(*when, name);
    // Newest first; equal moments by name, so that the choice never depends
    // on the order the folder lists them in.
    std::sort(archives.begin(), archives.end(),
              [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });

    QSet<QString> kept;
    // A keep of zero or less still keeps the newest archive.
    const int keep = std::max(1, policy.keep);
    for (int i = 0; i < int(archives.size()) && i < keep; ++i)
        kept.insert(archives[std::size_t(i)].second);
    // Each month becomes one counter, year*12 + month-1, so March 2014 is 24170. With months = 12,
    // the window runs from April 2013 (24159) to March 2014, and an archive dated in a month later
    // than now is not kept by this rule.
    const int thisMonth = now.date().year() * 12 + now.date().month() - 1;
    const auto monthOf = [](const QDateTime &when) { return when.date().year() * 12 + when.date().month() - 1; };
    // Walking from the oldest, the first archive met in a month is its first.
    QSet<int> monthsSeen;
    for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
        const int month = monthOf(it->first);
        if (month > thisMonth - std::max(0, policy.months) && month <= thisMonth && !monthsSeen.contains(month)) {
            monthsSeen.insert(month);
            kept.insert(it->second);
        }
    }
    QStringList removed;
    // Names are returned newest first, in the order of the sorted list.
    for (const auto &[when, name] : archives)
        if (!kept.contains(name))
            removed << name;
    return removed;
}

}  // namespace kalvero::BackupRotation
