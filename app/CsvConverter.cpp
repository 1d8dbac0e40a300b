#include "CsvConverter.h"

#include "IOError.h"
#include "SafeFile.h"

#include <QFile>

#include <csv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kelvo {
namespace {

// Output of one conversion: the text built since the last write, already with the CR LF line
// ends a text-mode stream writes on Windows, and the count of non-empty fields of the record
// being parsed.
struct CsvLine {
    std::vector<char> text;
    size_t size = 0;
    int i = 0;
    // The parser hands over fields from buffers with Spare bytes after them (paddedRealloc).
    bool spare = false;

    char* reserve(size_t more)
    {
        if (size + more > text.size())
            text.resize(std::max(text.size() * 2, size + more));
        return text.data() + size;
    }
};

// Input is read in blocks of this size, straight into one buffer: through the stream's own
// buffer (4 KB, whatever setvbuf is asked) it cost a system call and a copy per 4 KB.
constexpr size_t BlockSize = 1 << 16;

// The parser's field buffer is allocated with this many bytes to spare, so that a short field
// can be read a word at a time without reading past the allocation.
constexpr size_t Spare = 16;

void* paddedRealloc(void* p, size_t size)
{
    return size > SIZE_MAX - Spare ? nullptr : std::realloc(p, size + Spare);
}

#if !defined(__SSE2__)
// The high bit of every byte of `w` that may be a line feed: exact up to the first line feed,
// which is all a test for "any line feed among these bytes" needs.
constexpr std::uint64_t lineFeeds(std::uint64_t w)
{
    const std::uint64_t v = w ^ 0x0A0A0A0A0A0A0A0AULL;
    return (v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL;
}

// The low `bytes` bytes of a little-endian word (0 to 8).
constexpr std::uint64_t lowBytes(size_t bytes)
{
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
}
#endif

// Copies a field shorter than Spare bytes followed by a blank, in one or two moves and without a
// loop, unless it holds a line feed or the text has no room left; returns false then, having
// written nothing that counts. (Growing the text is left to appendField, so that this path needs
// no call of its own.)
inline bool appendShortField(CsvLine& line, const char* field, size_t bytes)
{
    if (line.text.size() - line.size < Spare + 1)
        return false;
    char* to = line.text.data() + line.size;
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
    const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    if (feeds & ((1u << bytes) - 1))
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
#else
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::uint64_t lo, hi;
    std::memcpy(&lo, field, 8);
    std::memcpy(&hi, field + 8, 8);
    if ((lineFeeds(lo) & lowBytes(bytes)) | (lineFeeds(hi) & lowBytes(bytes > 8 ? bytes - 8 : 0)))
        return false;
    std::memcpy(to, &lo, 8);
    std::memcpy(to + 8, &hi, 8);
#endif
    to[bytes] = ' ';
    line.size += bytes + 1;
    ++line.i;
    return true;
}

// Any field: one pass copies it and looks for line breaks at once. Kept out of line, so that the
// short fields' path stays free of its register saves.
[[gnu::noinline]] void appendField(CsvLine& line, const char* field, size_t bytes)
{
    char* to = line.reserve(2 * bytes + 1);
    size_t k = 0;
    for (; k < bytes && field[k] != '\n'; ++k)
        to[k] = field[k];
    to += k;
    // Line breaks inside a quoted field come out as a text-mode copy writes them: CR LF.
    char previous = k > 0 ? field[k - 1] : 0;
    for (; k < bytes; ++k) {
        const char c = field[k];
        if (c == '\n' && previous != '\r')
            *to++ = '\r';
        *to++ = c;
        previous = c;
    }
    *to++ = ' ';
    line.size = static_cast<size_t>(to - line.text.data());
    ++line.i;
}

std::string describe(const std::string& what, const std::string& path, int err)
{
    return what + " '" + path + "': " + std::strerror(err);
}

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Output is written in pieces of about this size (in place of the stream's own buffer); fewer,
// larger writes cost the system less per byte, and the piece stays small beside the file.
// A piece of SafeFile's buffer size or more goes to the disk without a copy into that buffer.
constexpr size_t WriteSize = Platform::SafeFile::BufferSize;

// Writes the text built so far once there is enough of it, or all of it at the end. Every
// finished line ends with a blank and a line end; the last one must not. So the tail that may
// still turn out to be the end of the last line stays in the buffer until more text follows it:
// a trailing " \r\n", or the blank after a field of a record not ended yet (its remaining
// fields may all be empty). At the end a trailing " \r\n" is dropped.
void flushOutput(Platform::SafeFile& out, CsvLine& line, bool atEnd)
{
    // The tail kept back is at most 3 bytes: what is written is still WriteSize or more.
    if (line.size < WriteSize + 3 && !atEnd)
        return;
    const char* t = line.text.data();
    size_t n = line.size;
    const bool lineEnd = n >= 3 && t[n - 3] == ' ' && t[n - 2] == '\r' && t[n - 1] == '\n';
    const size_t kept = lineEnd ? 3 : (!atEnd && n >= 1 && t[n - 1] == ' ') ? 1 : 0;
    n -= kept;
    // Nothing built yet means no buffer at all.
    if (n > 0)
        out.write(t, qint64(n));
    line.size = 0;
    if (kept > 0 && !atEnd) {
        std::memmove(line.text.data(), t + n, kept);
        line.size = kept;
    }
}

} // namespace

void concatstr(void* _parsed, size_t bytes_read, void* _line)
{
    auto* line = static_cast<CsvLine*>(_line);
    if (bytes_read == 0)
        return;
    const char* field = static_cast<const char*>(_parsed);
    if (line->spare && bytes_read < Spare && appendShortField(*line, field, bytes_read))
        return;
    appendField(*line, field, bytes_read);
}

void appendline(int /*end*/, void* _line)
{
    auto* line = static_cast<CsvLine*>(_line);
    if (line->i != 0) {
        std::memcpy(line->reserve(2), "\r\n", 2);
        line->size += 2;
        line->i = 0;
    }
}

void convertCSV(const std::string& originalfilename, const std::string& outputfilename)
{
    struct csv_parser parser;
    if (csv_init(&parser, CSV_APPEND_NULL) != 0)
        throw CsvConversionError("Could not start the CSV parser for '" + originalfilename + "'");
    struct ParserGuard {
        struct csv_parser* p;
        ~ParserGuard() { csv_free(p); }
    } guard{&parser};
    csv_set_realloc_func(&parser, paddedRealloc);

    File in(std::fopen(originalfilename.c_str(), "rb"));
    if (!in)
        throw CsvConversionError(describe("Could not open the CSV file", originalfilename, errno));
    // A conversion that fails half-way leaves the old text file (or none), never a part of one.
    Platform::SafeFile out(QFile::decodeName(outputfilename.c_str()));
    if (out.Failed())
        throw CsvConversionError("Could not create the text file '" + outputfilename + "': " + out.Reason().toStdString());
    // Unbuffered: fread reads a whole block at once into the block buffer.
    std::setvbuf(in.get(), nullptr, _IONBF, 0);

    CsvLine line;
    line.spare = true;
    // Room for a piece and for what one block adds to it (at most three bytes a byte), so that in
    // the usual case the text never grows (each growth copied it into fresh pages).
    line.text.resize(WriteSize + 3 + 3 * BlockSize);
    const std::unique_ptr<char[]> buf(new char[BlockSize]);
    // The header line is dropped whole, however long it is.
    bool header = true;
    // CR LF needs no translation on input: outside quotes the parser ends a record at either
    // character, and inside quotes concatstr writes every line break as CR LF.
    for (;;) {
        size_t n = std::fread(buf.get(), 1, BlockSize, in.get());
        if (n == 0)
            break;
        const char* from = buf.get();
        if (header) {
            const char* end = static_cast<const char*>(std::memchr(from, '\n', n));
            if (!end)
                continue;
            header = false;
            n -= static_cast<size_t>(end + 1 - from);
            from = end + 1;
        }
        if (csv_parse(&parser, from, n, concatstr, appendline, &line) != n)
            throw CsvConversionError("Could not parse the CSV file '" + originalfilename +
                                     "': " + csv_strerror(csv_error(&parser)));
        flushOutput(out, line, false);
    }
    if (std::ferror(in.get()))
        throw CsvConversionError(describe("Could not read the CSV file", originalfilename, errno));
    // A last record without a line end is delivered here.
    csv_fini(&parser, concatstr, appendline, &line);
    flushOutput(out, line, true);

    try {
        out.Commit();
    } catch (const Platform::IOError&) {
        throw CsvConversionError("Could not write the text file '" + outputfilename + "': " + out.Reason().toStdString());
    }
}

std::string toText(const std::string& originalfilename)
{
    size_t nameStart = originalfilename.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const size_t dot = originalfilename.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    std::string result = hasExtension ? originalfilename.substr(0, dot) : originalfilename;
    result += ".txt";

    if (hasExtension) {
        std::string ext = originalfilename.substr(dot);
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (ext == ".csv")
            convertCSV(originalfilename, result);
    }
    return result;
}

} // namespace Kelvo
