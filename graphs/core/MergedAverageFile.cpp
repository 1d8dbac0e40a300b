#include "MergedAverageFile.h"

#include "IOError.h"
#include "Paths.h"
#include "TextFile.h"
#include "Utf8Lines.h"
#include "Workers.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <stdexcept>

namespace Kelvo {
namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A missing file gets its own exception type, carrying the path, before the reader is used.
void open(Platform::Utf8LineReader& reader, const QString& path)
{
    if (!Platform::Path::FileExists(path))
        throw Platform::FileNotFoundError(path);
    reader.Open(path);
}

// Skips to the header, the first line that is not blank; false when there is none.
bool readHeader(Platform::Utf8LineReader& reader, std::vector<std::string_view>& names, qint64* lineNumber = nullptr)
{
    std::string_view line;
    while (reader.ReadLine(line)) {
        // Blank lines are counted too, so that numbers in later messages match the position in the
        // file.
        if (lineNumber)
            ++*lineNumber;
        Platform::Utf8::SplitWhiteSpace(line, names);
        if (!names.empty())
            return true;
    }
    // False can also mean that reading failed, so callers run checkRead before they report a
    // missing header.
    return false;
}

// ReadLine returns false both at the end of the file and on a failure; this tells them apart and
// belongs after each loop that ran out of lines.
void checkRead(const Platform::Utf8LineReader& reader)
{
    if (reader.Failed())
        throw Platform::IOError(reader.ErrorString());
}

// The merged header: every name followed by a tab.
std::string headerLine(const QStringList& names)
{
    QString line;
    for (const QString& name : names)
        line += name + QLatin1Char('\t');
    return line.toStdString();
}

// Where the merged file of the chosen files goes.
QString mergedPath(const QStringList& files, const QString& folder)
{
    if (files.isEmpty())
        fail(QStringLiteral("No file was chosen for the average."));
    return MergedAverageFile::TemporaryFilePath(files.first(), folder);
}

} // namespace

QString MergedAverageFile::NeoFileMergerSimpleLineGraph(const QStringList& files, const QString& folder)
{
    return Merge(files, Variant::Line, folder);
}

QString MergedAverageFile::NeoFileMergerStratifiedLineGraph(const QStringList& files, const QString& folder)
{
    return Merge(files, Variant::Line, folder);
}

QString MergedAverageFile::NeoFileMergerhistGraph(const QStringList& inputFiles, const QString& folder)
{
    return Merge(inputFiles, Variant::Histogram, folder);
}

QString MergedAverageFile::Merge(const QStringList& files, Variant variant, const QString& folder)
{
    // The headers serve twice: to build the merged header, and to find each merged column in its
    // own file.
    const QList<QStringList> headers = ReadHeaders(files);
    return CreateTemporaryFile(files, CreateNewHeaders(headers), headers, variant, folder);
}

std::unique_ptr<MergedAverageFile::Written> MergedAverageFile::MergeKept(const QStringList& files, Variant variant,
                                                                         const QString& folder)
{
    const QList<QStringList> headers = ReadHeaders(files);
    const QStringList merged = CreateNewHeaders(headers);
    auto written = std::make_unique<Written>();
    written->path = mergedPath(files, folder);
    written->header = headerLine(merged);
    written->columns = variant == Variant::Line ? size_t(merged.size()) : 0;
    mergeLines(files, merged, headers, variant, variant == Variant::Line,
               [&](std::string&& piece, std::vector<std::uint8_t>&& lengths) {
                   written->pieces.push_back(std::move(piece));
                   written->fieldLengths.push_back(std::move(lengths));
               });
    Written* w = written.get();
    // async | deferred: where no thread can be had, the file is written in Finish()
    w->m_writing = std::async(std::launch::async | std::launch::deferred, [w] {
        Platform::TextWriter writer(w->path);
        writer.WriteUtf8(w->header);
        writer.WriteUtf8("\r\n");
        for (const std::string& piece : w->pieces)
            writer.WriteUtf8(piece);
        writer.Commit();
    });
    return written;
}

void MergedAverageFile::Written::Finish()
{
    if (m_writing.valid())
        m_writing.get();
}

MergedAverageFile::Written::~Written()
{
    try {
        Finish();
    } catch (...) {
        // the reader reports what it finds; a file not written is no longer needed here
    }
}

QList<QStringList> MergedAverageFile::ReadHeaders(const QStringList& files)
{
    QList<QStringList> headers;
    std::vector<std::string_view> names;
    for (const QString& path : files) {
        Platform::Utf8LineReader reader;
        open(reader, path);
        if (!readHeader(reader, names)) {
            checkRead(reader);
            fail(QStringLiteral("The file %1 has no header line.").arg(path));
        }
        QStringList header;
        // The names are views that own no text, so they are copied while the reader is still
        // alive.
        for (std::string_view n : names)
            header << Platform::Utf8::ToQString(n);
        headers << header;
    }
    return headers;
}

QStringList MergedAverageFile::CreateNewHeaders(const QList<QStringList>& allHeaders)
{
    // The set answers whether a name was seen, the list keeps the order: headers "a b" and "b c"
    // give a, b, c. A name repeated within one header is also kept once.
    QStringList merged;
    QSet<QString> seen;
    for (const QStringList& header : allHeaders)
        for (const QString& name : header)
            if (!seen.contains(name)) {
                seen.insert(name);
                merged << name;
            }
    return merged;
}

QString MergedAverageFile::TemporaryFilePath(const QString& firstFile, const QString& folder)
{
    // The inner call gets a bare file name and no folder, so the recursion ends after one step.
    if (!folder.isEmpty())
        return Platform::Path::Combine(folder, TemporaryFilePath(Platform::Path::GetFileName(firstFile)));
    // before the last dot of the file name, never before a dot of a folder
    const QString name = Platform::Path::GetFileName(firstFile);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        fail(QStringLiteral("The file name %1 has no extension.").arg(firstFile));
    // For "data.v2/run1.txt" the sizes are 16 and 8 and the dot is at 4, so the suffix goes in at
    // 16 - 8 + 4 = 12, right after "run1".
    const qsizetype at = firstFile.size() - name.size() + dot;
    return firstFile.left(at) + Suffix + firstFile.mid(at);
}

QString MergedAverageFile::CreateTemporaryFile(const QStringList& inputFiles, const QStringList& newHeader,
                                               const QList<QStringList>& oldHeaders, Variant variant,
                                               const QString& folder)
{
    const QString path = mergedPath(inputFiles, folder);
    Platform::TextWriter writer(path);
    writer.WriteUtf8(headerLine(newHeader));
    writer.WriteUtf8("\r\n");
    mergeLines(inputFiles, newHeader, oldHeaders, variant, false,
               [&](std::string&& piece, std::vector<std::uint8_t>&&) { writer.WriteUtf8(piece); });
    writer.Commit();
    return path;
}

void MergedAverageFile::mergeLines(const QStringList& inputFiles, const QStringList& newHeader,
                                   const QList<QStringList>& oldHeaders, Variant variant, bool lengths,
                                   const std::function<void(std::string&&, std::vector<std::uint8_t>&&)>& take)
{
    // The written columns, and whether an empty field goes before each.
    const qsizetype columns = variant == Variant::Line ? newHeader.size() : std::max<qsizetype>(newHeader.size() - 2, 0);
    std::vector<unsigned char> extraTab(size_t(columns), 0); // bytes, not bits: read for every field
    if (variant == Variant::Histogram)
        for (qsizetype k = 0; k < columns; ++k)
            extraTab[size_t(k)] = newHeader[k].contains(QLatin1Char('@'));

    // Each file's lines are merged on a thread of their own, a few files at a time; the text
    // is handed over in the order of the files, and the first failure in that order is the one reported.
    auto mergeFile = [&](qsizetype f) {
        const QString& file = inputFiles[f];
        const QStringList own = f < oldHeaders.size() ? oldHeaders[f] : QStringList();
        // where each name first stands in the file's own header: one look-up per column
        QHash<QString, int> firstAt;
        firstAt.reserve(own.size());
        for (qsizetype i = 0; i < own.size(); ++i)
            if (!firstAt.contains(own[i]))
                firstAt.insert(own[i], int(i));
        std::vector<int> source(size_t(columns), -1);
        qsizetype needed = 0;
        for (qsizetype k = 0; k < columns; ++k) {
            source[size_t(k)] = firstAt.value(newHeader[k], -1);
            needed = std::max<qsizetype>(needed, source[size_t(k)] + 1);
        }

        std::string chunk;
        std::vector<std::uint8_t> fieldLengths;
        bool measured = lengths && columns > 0;
        std::vector<std::string_view> fields;
        std::vector<std::string_view> merged(static_cast<size_t>(columns)); // a line's fields in the merged order
        Platform::Utf8LineReader reader;
        open(reader, file);
        qint64 lineNumber = 0;
        if (!readHeader(reader, fields, &lineNumber)) {
            checkRead(reader);
            fail(QStringLiteral("The file %1 has no header line.").arg(file));
        }
        // room for the whole text once the first line tells how long the lines are
        const qint64 fileSize = QFileInfo(file).size();
        bool reserved = false;
        std::string_view line;
        while (reader.ReadLine(line)) {
            ++lineNumber;
            Platform::Utf8::SplitWhiteSpace(line, fields);
            if (fields.empty())
                continue; // blank lines carry no data
            if (qsizetype(fields.size()) < needed)
                fail(QStringLiteral("Line %1 of the file %2 has fewer fields than its header has names.")
                         .arg(lineNumber)
                         .arg(file));
            // the line's length first, then its bytes in one go
            size_t length = 2;
            for (qsizetype k = 0; k < columns; ++k) {
                const int s = source[size_t(k)];
                merged[size_t(k)] = s >= 0 ? fields[size_t(s)] : std::string_view("***");
                length += merged[size_t(k)].size() + 1 + (extraTab[size_t(k)] ? 1 : 0);
                if (measured && merged[size_t(k)].size() > 255) {
                    measured = false;
                    std::vector<std::uint8_t>().swap(fieldLengths);
                }
            }
            const size_t at = chunk.size();
            if (at + length > chunk.capacity())
                chunk.reserve(std::max(chunk.capacity() * 2, at + length));
            chunk.resize(at + length);
            char* out = chunk.data() + at;
            for (qsizetype k = 0; k < columns; ++k) {
                if (extraTab[size_t(k)])
                    *out++ = '\t';
                const std::string_view field = merged[size_t(k)];
                std::memcpy(out, field.data(), field.size());
                out += field.size();
                *out++ = '\t';
            }
            *out++ = '\r';
            *out++ = '\n';
            if (measured)
                for (qsizetype k = 0; k < columns; ++k)
                    fieldLengths.push_back(std::uint8_t(merged[size_t(k)].size()));
            if (!reserved) {
                reserved = true;
                const double lines = std::min(double(fileSize), double(fileSize) / double(line.size() + 1) * 1.2 + 16);
                chunk.reserve(size_t(std::min(lines * double(chunk.size()), 4.0 * double(fileSize) + 4096)));
                if (measured)
                    fieldLengths.reserve(size_t(lines) * size_t(columns));
            }
        }
        checkRead(reader);
        return std::pair{std::move(chunk), std::move(fieldLengths)};
    };
    const qsizetype inFlight = std::clamp<qsizetype>(Workers::Available(), 1, Workers::Most);
    std::deque<std::future<std::pair<std::string, std::vector<std::uint8_t>>>> pending;
    qsizetype next = 0;
    while (next < inputFiles.size() || !pending.empty()) {
        while (next < inputFiles.size() && qsizetype(pending.size()) < inFlight) {
            const qsizetype f = next++;
            // async | deferred: where no thread can be had, the file is read on this one; on one
            // CPU, or for one file, it is read on this one anyway
            pending.push_back(std::async(inputFiles.size() > 1 && inFlight > 1 ? std::launch::async | std::launch::deferred
                                                                                : std::launch::deferred,
                                         [&mergeFile, f] { return mergeFile(f); }));
        }
        auto [text, fieldLengths] = pending.front().get();
        pending.pop_front();
        take(std::move(text), std::move(fieldLengths));
    }
}

} // namespace Kelvo
