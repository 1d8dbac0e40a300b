#include "CsvConverter.h"

#include <csv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Kelvo {
namespace {

// Output of one conversion: the text built since the last write and the count of non-empty
// fields of the record being parsed.
struct CsvLine {
    std::string text;
    int i = 0;
};

constexpr size_t BlockSize = 1024;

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

// Reads a block the way a text-mode stream does on Windows: CR LF reads as LF. Returns the
// number of bytes delivered; `raw` receives the number of bytes taken from the file, which is 0
// only at the end of the file.
size_t readTextBlock(FILE* in, char* buf, size_t cap, size_t& raw)
{
    raw = std::fread(buf, 1, cap, in);
    size_t w = 0;
    for (size_t r = 0; r < raw; ++r) {
        const char c = buf[r];
        if (c == '\r') {
            if (r + 1 < raw) {
                if (buf[r + 1] == '\n')
                    continue;
            } else {
                const int next = std::getc(in);
                if (next != EOF)
                    std::ungetc(next, in);
                if (next == '\n')
                    continue;
            }
        }
        buf[w++] = c;
    }
    return w;
}

// Writes text the way a text-mode stream does on Windows: every LF becomes CR LF.
void writeText(FILE* out, const char* s, size_t n)
{
    const char* end = s + n;
    while (s < end) {
        const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
        if (!nl) {
            std::fwrite(s, 1, static_cast<size_t>(end - s), out);
            return;
        }
        std::fwrite(s, 1, static_cast<size_t>(nl - s), out);
        std::fwrite("\r\n", 1, 2, out);
        s = nl + 1;
    }
}

// Writes the text built so far. Every finished line ends with a blank and a line feed; the last
// one must not, so a trailing " \n" is held back until more text follows it.
void flushOutput(FILE* out, CsvLine& line, bool& heldBack)
{
    std::string& t = line.text;
    if (t.empty())
        return;
    if (heldBack) {
        writeText(out, " \n", 2);
        heldBack = false;
    }
    size_t n = t.size();
    if (n >= 2 && t[n - 2] == ' ' && t[n - 1] == '\n') {
        n -= 2;
        heldBack = true;
    }
    writeText(out, t.data(), n);
    t.clear();
}

} // namespace

void concatstr(void* _parsed, size_t bytes_read, void* _line)
{
    auto* line = static_cast<CsvLine*>(_line);
    line->text.append(static_cast<const char*>(_parsed), bytes_read);
    if (bytes_read > 0) {
        line->text.push_back(' ');
        ++line->i;
    }
}

void appendline(int /*end*/, void* _line)
{
    auto* line = static_cast<CsvLine*>(_line);
    if (line->i != 0) {
        line->text.push_back('\n');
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

    File in(std::fopen(originalfilename.c_str(), "rb"));
    if (!in)
        throw CsvConversionError(describe("Could not open the CSV file", originalfilename, errno));
    File out(std::fopen(outputfilename.c_str(), "wb"));
    if (!out)
        throw CsvConversionError(describe("Could not create the text file", outputfilename, errno));
    std::setvbuf(in.get(), nullptr, _IOFBF, 1 << 16);
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);

    // The header line is dropped whole, however long it is.
    for (int c = std::getc(in.get()); c != EOF && c != '\n'; c = std::getc(in.get())) {
    }

    CsvLine line;
    bool heldBack = false;
    char buf[BlockSize];
    for (;;) {
        size_t raw = 0;
        const size_t n = readTextBlock(in.get(), buf, sizeof buf, raw);
        if (raw == 0)
            break;
        if (csv_parse(&parser, buf, n, concatstr, appendline, &line) != n)
            throw CsvConversionError("Could not parse the CSV file '" + originalfilename +
                                     "': " + csv_strerror(csv_error(&parser)));
        flushOutput(out.get(), line, heldBack);
    }
    if (std::ferror(in.get()))
        throw CsvConversionError(describe("Could not read the CSV file", originalfilename, errno));
    // A last record without a line end is delivered here.
    csv_fini(&parser, concatstr, appendline, &line);
    flushOutput(out.get(), line, heldBack);

    if (std::ferror(out.get()) || std::fclose(out.release()) != 0)
        throw CsvConversionError(describe("Could not write the text file", outputfilename, errno));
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
