#pragma once
#include <string_view>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

// Reads text the way the program's files are read: a byte-order mark decides the encoding,
// else UTF-8; a line ends at CR LF, LF or a lone CR. A file that cannot be read or written
// throws Platform::IOError (IOError.h) with the message for the user.
class TextReader {
public:
    explicit TextReader(const QByteArray& bytes);
    // Reads a whole file; throws IOError when it cannot be read.
    static TextReader Open(const QString& path);

    // The next line without its line end, or nullopt at the end of the text.
    std::optional<QString> ReadLine();
    // The rest of the text.
    QString ReadToEnd();
    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// Decodes bytes as both text readers do: a byte-order mark (UTF-8, UTF-16, UTF-32) decides the
// encoding and is dropped, else UTF-8. Only the first mark is dropped: a second one, like a
// U+FEFF anywhere else, is text. A malformed or incomplete sequence, also at the very end, and a
// lone UTF-16 surrogate each become U+FFFD.
QString DecodeText(const QByteArray& bytes);
// UTF-8 bytes without a mark, by the same rule.
QString DecodeUtf8(QByteArrayView bytes);

// All lines of a file; throws IOError when it cannot be read.
QStringList ReadAllLines(const QString& path);

// Writes text files as the program keeps them: UTF-8 without byte-order mark, every line ended
// by CR LF, and the old file replaced only once the new one is complete.
class TextWriter {
public:
    explicit TextWriter(const QString& path);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void Write(const QString& text);
    // Text that is UTF-8 already, written as it is.
    void WriteUtf8(std::string_view text);
    void WriteLine(const QString& text);
    void WriteLine();
    // Writes everything and replaces the file; throws IOError when that failed, in which case
    // the old file is untouched.
    void Commit();
    // Flushes buffered text once it is larger than this (keeps memory flat on big files).
    static constexpr qsizetype FlushThreshold = 1 << 20;

private:
    struct Impl;
    Impl* d;
};

// Writes lines (each ended by CR LF) in one go; throws IOError when it failed.
void WriteAllLines(const QString& path, const QStringList& lines);

// Windows-1252, the code page of the label files on every platform.
QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text);

} // namespace Platform
