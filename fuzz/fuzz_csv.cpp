// Feeds arbitrary bytes to the CSV-to-text converter. A conversion either succeeds or throws
// CsvConversionError; the text it writes holds no more bytes than the input could give.
#include "CsvConverter.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString in = Fuzz::writeFile(QStringLiteral("in.csv"), data, size);
    const QString out = Fuzz::scratch() + QStringLiteral("/in.txt");
    QFile::remove(out);
    try {
        if (Kelvo::toText(QFile::encodeName(in).toStdString()) != QFile::encodeName(out).toStdString())
            std::abort();
    } catch (const Kelvo::CsvConversionError&) {
        return 0;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray text = f.readAll();
    // each input byte gives at most itself, a CR before it and a blank after it
    if (text.size() > 3 * qsizetype(size))
        std::abort();
    return 0;
}
