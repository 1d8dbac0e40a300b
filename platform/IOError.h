#pragma once
#include <QString>
#include <stdexcept>

namespace Platform {

// A file could not be read or written; what() is the message for the user.
class IOError : public std::runtime_error {
public:
    explicit IOError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// A file that is to be read does not exist.
class FileNotFoundError : public IOError {
public:
    explicit FileNotFoundError(const QString& path)
        : IOError(QStringLiteral("Could not find file '%1'.").arg(path))
        , m_path(path)
    {
    }
    QString Path() const { return m_path; }

private:
    QString m_path;
};

} // namespace Platform
