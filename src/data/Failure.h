#pragma once

#include <QString>
#include <stdexcept>

namespace kalvero {

// A failure whose text is shown to the person at the desk as it stands; the
// details, when there are any, wait under "Detalhes" for the support line.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &text, const QString &details = QString())
        : std::runtime_error(text.toStdString()), m_text(text), m_details(details) {}
    const QString &text() const { return m_text; }
    const QString &details() const { return m_details; }

private:
    QString m_text;
    QString m_details;
};

// A file that cannot be read or written, with the system's own words.
class FileError : public Failure {
public:
    using Failure::Failure;
};

// The words of a failure for a log or a message: a Failure's own text, else
// what the library that threw it said.
inline QString reasonOf(const std::exception &failure) {
    if (const auto *known = dynamic_cast<const Failure *>(&failure))
        return known->text();
    return QString::fromLocal8Bit(failure.what());
}

}  // namespace kalvero
