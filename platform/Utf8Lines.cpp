/*
 * Serves a file's lines as views into one block buffer, and offers helpers to check and split such
 * UTF-8 bytes. ReadLine looks for the next line end between m_pos and m_end; when there is none,
 * or a CR is the last byte held, fill moves the unread rest to the front and reads on. Each line
 * passes through checked, which returns the buffer's bytes themselves or a repaired copy. The
 * split functions return views into the line they are given, so their fields last no longer than
 * that line's bytes.
 */
#include "Utf8Lines.h"

#include "IOError.h"
#include "TextFile.h"

#include <QFile>
#include <QStringConverter>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Platform {

Utf8LineReader::Utf8LineReader() = default;
Utf8LineReader::~Utf8LineReader() = default;

void Utf8LineReader::Open(const QString& path)
{
    Close();
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Could not find or open file '%1': %2").arg(path, m_file->errorString());
        m_file.reset();
        m_failed = true;
        throw IOError(m_error);
    }
    m_failed = false;
    m_eof = false;
    m_first = true;
    m_pos = m_end = 0;
    m_buffer.resize(BlockSize);
    // fill also returns false for an empty file, which is no error; only m_failed tells the two
    // apart.
    if (!fill() && m_failed)
        throw IOError(m_error);
}

void Utf8LineReader::Close()
{
    if (m_file)
        m_file->close();
    m_file.reset();
    m_buffer.clear();
    m_pos = m_end = 0;
    // With this set and nothing buffered, ReadLine returns false after Close.
    m_eof = true;
}

// Moves the unread rest to the front and reads the next block; false when nothing was added.
bool Utf8LineReader::fill()
{
    if (m_eof || !m_file)
        return false;
    const qsizetype rest = m_end - m_pos;
    if (m_pos > 0 && rest > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, static_cast<size_t>(rest));
    m_pos = 0;
    m_end = rest;
    // The remembered places are offsets into the old layout; after the move they would point at
    // the wrong bytes.
    m_nextLf = m_nextCr = -1;
    // Room for at least half a block is kept, so a long unread rest makes the buffer grow: with
    // 600000 of 1048576 bytes unread, 448576 are free, under 524288, and the size doubles.
    if (m_buffer.size() - m_end < BlockSize / 2)
        m_buffer.resize(m_buffer.size() * 2);
    const qint64 got = m_file->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (got < 0) {
        m_failed = true;
        m_eof = true;
        m_error = QStringLiteral("Could not read file '%1': %2").arg(m_file->fileName(), m_file->errorString());
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    if (m_first) {
        m_first = false;
        // need the first bytes for the byte-order mark
        while (m_end < 4 && !m_eof) {
            const qint64 more = m_file->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
            if (more <= 0)
                break;
            m_end += more;
        }
        const auto enc = QStringConverter::encodingForData(QByteArrayView(m_buffer.constData(), m_end));
        if (enc && *enc != QStringConverter::Utf8) {
            // UTF-16 or UTF-32: decode the whole file the ordinary way and serve it as UTF-8.
            QByteArray all(m_buffer.constData(), m_end);
            all += m_file->readAll();
            m_buffer = DecodeText(all).toUtf8();
            m_pos = 0;
            m_end = m_buffer.size();
            // The whole text is now in the buffer, so no further block may be read behind it.
            m_eof = true;
            return true;
        }
        if (m_end >= 3 && std::memcmp(m_buffer.constData(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }
    return true;
}

std::string_view Utf8LineReader::checked(const char* begin, size_t size)
{
    std::string_view line(begin, size);
    // eight bytes at a time: most lines are plain ASCII
    bool ascii = true;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin + i, 8);
        // The mask picks the top bit of each of the eight bytes; it is set exactly in non-ASCII
        // bytes.
        if (word & 0x8080808080808080ULL) {
            ascii = false;
            break;
        }
    }
    for (; ascii && i < size; ++i)
        if (static_cast<unsigned char>(begin[i]) >= 0x80)
            ascii = false;
    if (ascii || Utf8::IsValid(line))
        return line;
    // The copy lives in m_repaired, which the next repair overwrites, so the view is good only
    // until then.
    m_repaired = DecodeUtf8(QByteArrayView(begin, static_cast<qsizetype>(size))).toUtf8();
    return std::string_view(m_repaired.constData(), static_cast<size_t>(m_repaired.size()));
}

// Where the next `c` lies at or after m_pos: the place found by the last search while it lies
// ahead, else a new search. Lines ended by one kind of line end so never rescan the block for
// the other kind, which makes CR and LF files cost the same.
qsizetype Utf8LineReader::next(char c, qsizetype& cache)
{
    // A value of m_end means none was found and still counts as ahead, so the block is not
    // searched again until fill resets it to -1.
    if (cache < m_pos) {
        const char* base = m_buffer.constData();
        const void* at = std::memchr(base + m_pos, c, static_cast<size_t>(m_end - m_pos));
        cache = at ? static_cast<const char*>(at) - base : m_end;
    }
    return cache;
}

bool Utf8LineReader::ReadLine(std::string_view& line)
{
    for (;;) {
        const qsizetype lf = next('\n', m_nextLf);
        const qsizetype cr = next('\r', m_nextCr);
        const qsizetype stop = std::min(lf, cr);
        // Taken anew on each round, since fill may have moved or replaced the buffer.
        const char* base = m_buffer.constData();
        if (stop < m_end) {
            if (stop == cr && stop + 1 == m_end && !m_eof) {
                // a CR at the end of the block: the next block may begin with its LF
                fill();
                // Search again: if fill got nothing, m_eof is now set and the CR ends the line
                // alone.
                continue;
            }
            // For "ab\r\ncd" stop is 2 and skip 2, so the line is "ab" and m_pos becomes 4.
            const qsizetype skip = (stop == cr && stop + 1 < m_end && base[stop + 1] == '\n') ? 2 : 1;
            line = checked(base + m_pos, static_cast<size_t>(stop - m_pos));
            m_pos = stop + skip;
            return true;
        }
        if (!m_eof) {
            fill();
            continue;
        }
        // After a read error the bytes still held come out as a last line first; only then comes
        // false, and Failed tells it from a normal end.
        if (m_pos >= m_end)
            return false;
        line = checked(base + m_pos, static_cast<size_t>(m_end - m_pos));
        m_pos = m_end;
        return true;
    }
}

namespace Utf8 {

QString ToQString(std::string_view s)
{
    if (s.size() >= 3 && std::memcmp(s.data(), "\xEF\xBB\xBF", 3) == 0)
        return DecodeUtf8(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// p must lie before end, as the first byte is read unchecked. A character cut off by end counts as
// no white space.
size_t WhiteSpaceAt(const char* p, const char* end)
{
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80)
        return (c == ' ' || (c >= '\t' && c <= '\r')) ? 1 : 0;
    const size_t left = static_cast<size_t>(end - p);
    if (c == 0xC2 && left >= 2) {
        const unsigned char d = static_cast<unsigned char>(p[1]);
        return (d == 0x85 || d == 0xA0) ? 2 : 0;
    }
    if (left < 3)
        return 0;
    const unsigned char d = static_cast<unsigned char>(p[1]);
    const unsigned char e = static_cast<unsigned char>(p[2]);
    if (c == 0xE1)
        return (d == 0x9A && e == 0x80) ? 3 : 0; // U+1680
    if (c == 0xE2) {
        if (d == 0x80)
            return (e <= 0x8A || e == 0xA8 || e == 0xA9 || e == 0xAF) ? 3 : 0; // U+2000-200A, 2028, 2029, 202F
        if (d == 0x81)
            return e == 0x9F ? 3 : 0; // U+205F
        return 0;
    }
    if (c == 0xE3)
        return (d == 0x80 && e == 0x80) ? 3 : 0; // U+3000
    return 0;
}

bool IsValid(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        size_t n;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // n counts the bytes after the first, so n + 1 must be left.
        if (static_cast<size_t>(end - p) <= n)
            return false;
        for (size_t i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Rejects forms longer than needed, surrogates and values past U+10FFFF: E0 80 AF adds up
        // to 0x2F, below 0x800, and ED A0 80 to 0xD800.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

namespace {

// 0 an ordinary byte, 1 ASCII white space, 2 a byte of a multi-byte character
struct ByteClasses {
    unsigned char of[256];
    constexpr ByteClasses()
        : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = c >= 0x80 ? 2 : (c == ' ' || (c >= '\t' && c <= '\r')) ? 1 : 0;
    }
};
constexpr ByteClasses byteClasses;

} // namespace

void SplitWhiteSpace(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    const char* p = line.data();
    const char* end = p + line.size();
    const unsigned char* cls = byteClasses.of;
    while (p < end) {
        // white space
        while (p < end) {
            const unsigned char k = cls[static_cast<unsigned char>(*p)];
            if (k == 1) {
                ++p;
            } else if (k == 2) {
                const size_t w = WhiteSpaceAt(p, end);
                // No white space but the first byte of a multi-byte character: a field begins
                // here.
                if (!w)
                    break;
                p += w;
            } else {
                break;
            }
        }
        if (p >= end)
            break;
        // a field
        const char* start = p;
        while (p < end) {
            const unsigned char k = cls[static_cast<unsigned char>(*p)];
            if (k == 0)
                ++p;
            else if (k == 1 || WhiteSpaceAt(p, end))
                break;
            else
                ++p;
        }
        fields.emplace_back(start, static_cast<size_t>(p - start));
    }
}

void SplitBlanks(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const char* start = p;
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        // Empty only when blanks end the line, so " a  b " gives just "a" and "b".
        if (p > start)
            fields.emplace_back(start, static_cast<size_t>(p - start));
    }
}

} // namespace Utf8
} // namespace Platform
