#pragma once
#include "IOError.h"

#include <QString>
#include <stdexcept>

namespace Histogram {

// The histogram data file does not exist.
class HistogramFileNotFound : public Platform::FileNotFoundError {
public:
    using Platform::FileNotFoundError::FileNotFoundError;
};

// The file is not a histogram data file. FileName() is the path as given, Line() the 1-based
// line at fault (0 when the fault is not on one line).
class HistogramFileLoadError : public std::runtime_error {
public:
    HistogramFileLoadError(const QString& fileName, qint64 line, const QString& reason)
        : std::runtime_error(QStringLiteral("The file %1 is not a valid histogram data file (line %2: %3).")
                                 .arg(fileName)
                                 .arg(line)
                                 .arg(reason)
                                 .toStdString())
        , m_fileName(fileName), m_line(line), m_reason(reason)
    {
    }
    QString FileName() const { return m_fileName; }
    qint64 Line() const { return m_line; }
    QString Reason() const { return m_reason; }
    QString Message() const { return QString::fromStdString(what()); }

private:
    QString m_fileName;
    qint64 m_line;
    QString m_reason;
};

} // namespace Histogram
