#pragma once
#include <QList>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>
#include <QString>
#include <QStringList>

namespace Kelvo {

// The merged average file: the chosen output files of an average graph joined into one
// tab-separated file, named after the first file with "_average_tempfile" before its extension.
// The line-graph window reads it back; the histogram window hands its variant to the histogram
// library. A window that must not share its merged file with another window passes a folder of
// its own (`folder`); "" writes beside the first file. Failures throw (Platform::FileNotFoundError, Platform::IOError, std::runtime_error)
// and leave any earlier merged file as it was.
class MergedAverageFile {
public:
    MergedAverageFile() = delete;

    enum class Variant {
        Line,     // every merged column, "***" where a file lacks it
        Histogram // all but the last two columns, an empty field before each name with '@'
    };

    static inline const QString Suffix = QStringLiteral("_average_tempfile");
    static inline const QString Missing = QStringLiteral("***");

    // Reads the headers, builds the merged header and writes the line variant; returns its path.
    static QString NeoFileMergerSimpleLineGraph(const QStringList& files, const QString& folder = QString());
    static QString NeoFileMergerStratifiedLineGraph(const QStringList& files, const QString& folder = QString());
    // The same for the histogram variant.
    static QString NeoFileMergerhistGraph(const QStringList& inputFiles, const QString& folder = QString());

    // The header names of each file (its first line that is not blank), markers included.
    static QList<QStringList> ReadHeaders(const QStringList& files);
    // Every name of the headers, once, in order of first appearance.
    static QStringList CreateNewHeaders(const QList<QStringList>& allHeaders);
    // Writes the merged file and returns its path.
    static QString CreateTemporaryFile(const QStringList& inputFiles, const QStringList& newHeader,
                                       const QList<QStringList>& oldHeaders, Variant variant = Variant::Line,
                                       const QString& folder = QString());
    // The merged file's path for a first chosen file ("run1.txt" gives "run1_average_tempfile.txt"),
    // in `folder` when one is given.
    static QString TemporaryFilePath(const QString& firstFile, const QString& folder = QString());

    static QString Merge(const QStringList& files, Variant variant, const QString& folder = QString());

    // A merged file as it is being written, its text kept for the reader, so that the file need
    // not be read back at once. The file is complete once Finish() has returned.
    class Written {
    public:
        QString path;
        std::string header;              // the header line, without its line end
        std::vector<std::string> pieces; // the data lines of each chosen file, each ended by CR LF
        // The length of every field of the pieces' lines, a line after the other, so that the
        // reader need not split the lines again: each line holds `columns` fields, each followed
        // by a tab, then CR LF. Empty for a piece with a field of more than 255 bytes, and for
        // the histogram variant (columns 0).
        std::size_t columns = 0;
        std::vector<std::vector<std::uint8_t>> fieldLengths; // by piece

        // Waits for the file; throws what writing it threw (Platform::IOError).
        void Finish();
        // Waits for the file too, unless Finish() did.
        ~Written();

    private:
        friend class MergedAverageFile;
        std::future<void> m_writing;
    };
    // Merge, with the file written on a thread of its own.
    static std::unique_ptr<Written> MergeKept(const QStringList& files, Variant variant,
                                              const QString& folder = QString());

private:
    // Each file's data lines in the merged form, handed to `take` file by file, in order, with
    // the length of each field when `lengths` is set (Written::fieldLengths).
    static void mergeLines(const QStringList& inputFiles, const QStringList& newHeader,
                           const QList<QStringList>& oldHeaders, Variant variant, bool lengths,
                           const std::function<void(std::string&&, std::vector<std::uint8_t>&&)>& take);
};

} // namespace Kelvo
