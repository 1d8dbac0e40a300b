// Feeds arbitrary bytes to both text readers: the whole-file reader of settings and project
// files and the output-file line reader. They decode by one rule, so they must give the same
// lines; the line reader's lines must be valid UTF-8.
#include "FuzzSupport.h"
#include "TextFile.h"
#include "TextLines.h"
#include "Utf8Lines.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Platform::TextReader text(bytes);
    QStringList expected;
    while (auto line = text.ReadLine())
        expected << *line;
    if (Platform::SplitLines(Platform::DecodeText(bytes)) != expected)
        std::abort();

    Platform::Utf8LineReader reader;
    reader.Open(Fuzz::writeFile(QStringLiteral("text.txt"), data, size)); // a file that exists opens
    QStringList got;
    std::string_view line;
    std::vector<std::string_view> fields;
    while (reader.ReadLine(line)) {
        if (!Platform::Utf8::IsValid(line))
            std::abort();
        Platform::Utf8::SplitWhiteSpace(line, fields);
        Platform::Utf8::SplitBlanks(line, fields);
        got << Platform::Utf8::ToQString(line);
    }
    if (reader.Failed() || got != expected)
        std::abort();
    return 0;
}
