#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

class QFile;

namespace Platform {

// Reads a text file line by line as UTF-8 bytes, by the rules of TextReader (a byte-order mark
// decides the encoding, else UTF-8; a malformed sequence becomes U+FFFD; a line ends at CR LF,
// LF or a lone CR), without building a QString for every line. Big files are read in blocks.
class Utf8LineReader {
public:
    Utf8LineReader();
    ~Utf8LineReader();
    Utf8LineReader(const Utf8LineReader&) = delete;
    Utf8LineReader& operator=(const Utf8LineReader&) = delete;

    // Throws IOError (IOError.h) when the file cannot be opened or read.
    void Open(const QString& path);
    // The next line, valid UTF-8 without its line end, good until the next call; false at the
    // end of the file (or on a read error, see Failed).
    bool ReadLine(std::string_view& line);
    bool Failed() const { return m_failed; }
    QString ErrorString() const { return m_error; }
    void Close();

    static constexpr qsizetype BlockSize = 1 << 20;

private:
    bool fill();
    std::string_view checked(const char* begin, size_t size);
    qsizetype next(char c, qsizetype& cache);

    std::unique_ptr<QFile> m_file;
    QByteArray m_buffer; // m_buffer[m_pos, m_end) not yet returned
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_nextLf = -1; // last place found of the next LF / CR (m_end: none before it)
    qsizetype m_nextCr = -1;
    bool m_eof = false;
    bool m_failed = false;
    bool m_first = true;
    QString m_error;
    QByteArray m_repaired;
};

namespace Utf8 {

// Length in bytes of the white-space character at p (Unicode white space, as the platform's
// character test has it), or 0.
size_t WhiteSpaceAt(const char* p, const char* end);
// True when the bytes are well-formed UTF-8.
bool IsValid(std::string_view bytes);

// The maximal runs of characters that are not white space.
void SplitWhiteSpace(std::string_view line, std::vector<std::string_view>& fields);
// The maximal runs of characters other than blank and tab.
void SplitBlanks(std::string_view line, std::vector<std::string_view>& fields);

// The text of valid UTF-8 bytes; a U+FEFF at the start is kept (QString::fromUtf8 drops it).
QString ToQString(std::string_view s);

} // namespace Utf8
} // namespace Platform
