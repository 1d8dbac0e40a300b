/*
 * Turns the bytes of a text file into a QString and back. On the way in, the whole file is read
 * and decoded once, and ReadLine and ReadToEnd then move one shared position through the decoded
 * text. On the way out, text gathers as UTF-8 in a buffer that spills into a SafeFile past a
 * threshold, and Commit must come last, since only it passes on the rest and completes the file.
 * The Windows-1252 functions stand apart and keep no state.
 */
#include "TextFile.h"

#include "IOError.h"
#include "SafeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Platform {

QString DecodeUtf8(QByteArrayView bytes)
{
    // Stateless: an incomplete character at the end becomes U+FFFD instead of vanishing.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString DecodeText(const QByteArray& bytes)
{
    // Exactly one byte-order mark is the mark; a second one is text (U+FEFF), as anywhere else.
    const auto enc = QStringConverter::encodingForData(bytes);
    // Bytes without a mark give no encoding and share the UTF-8 path; only a real mark is cut off,
    // so plain text loses nothing.
    if (!enc || *enc == QStringConverter::Utf8) {
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        return DecodeUtf8(QByteArrayView(bytes).sliced(bom ? 3 : 0));
    }
    // The mark is cut by hand, so its length must fit the encoding: FF FE 41 00 is UTF-16LE, loses
    // two bytes and decodes to "A".
    const qsizetype bomSize = (*enc == QStringConverter::Utf32LE || *enc == QStringConverter::Utf32BE) ? 4 : 2;
    QStringDecoder decoder(*enc, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(bomSize));
    // A surrogate without its partner is no character: U+FFFD, as a malformed UTF-8 sequence.
    QChar* c = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A proper pair is stepped over as a whole, so its low half is not taken for a lone one:
        // D83D DE00 stays, D83D 0041 becomes FFFD 0041.
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate())
            ++i;
        else if (c[i].isSurrogate())
            c[i] = QChar::ReplacementCharacter;
    }
    return text;
}

TextReader::TextReader(const QByteArray& bytes)
    : m_text(DecodeText(bytes))
{
}

TextReader TextReader::Open(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw IOError(QStringLiteral("Could not find or open file '%1': %2").arg(path, f.errorString()));
    QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading broke off, so only the error state tells a
    // short result from a whole file.
    if (f.error() != QFileDevice::NoError)
        throw IOError(QStringLiteral("Could not read file '%1': %2").arg(path, f.errorString()));
    return TextReader(bytes);
}

std::optional<QString> TextReader::ReadLine()
{
    // A line end at the very end starts no further line: "a\n" gives "a", then nullopt.
    if (m_pos >= m_text.size())
        return std::nullopt;
    const qsizetype start = m_pos;
    const qsizetype n = m_text.size();
    const QChar* data = m_text.constData();
    qsizetype i = start;
    while (i < n && data[i] != QLatin1Char('\n') && data[i] != QLatin1Char('\r'))
        ++i;
    QString line = m_text.mid(start, i - start);
    if (i < n) {
        if (data[i] == QLatin1Char('\r') && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            i += 2;
        else
            i += 1;
    }
    m_pos = i;
    return line;
}

QString TextReader::ReadToEnd()
{
    QString rest = m_text.mid(m_pos);
    m_pos = m_text.size();
    return rest;
}

QStringList ReadAllLines(const QString& path)
{
    TextReader reader = TextReader::Open(path);
    QStringList lines;
    // The loop tests the optional, not the string, so an empty line does not end it.
    while (auto line = reader.ReadLine())
        lines << *line;
    return lines;
}

struct TextWriter::Impl {
    explicit Impl(const QString& path)
        : file(path)
    {
    }
    SafeFile file;
    QByteArray buffer;

    void flush()
    {
        if (!buffer.isEmpty())
            file.write(buffer);
        buffer.clear();
    }
};

TextWriter::TextWriter(const QString& path)
    : d(new Impl(path))
{
}

// Nothing is flushed here: text still buffered without a Commit is dropped.
TextWriter::~TextWriter() { delete d; }

void TextWriter::Write(const QString& text)
{
    d->buffer += text.toUtf8();
    if (d->buffer.size() > FlushThreshold)
        d->flush();
}

void TextWriter::WriteUtf8(std::string_view text)
{
    d->buffer.append(text.data(), qsizetype(text.size()));
    if (d->buffer.size() > FlushThreshold)
        d->flush();
}

void TextWriter::WriteLine(const QString& text)
{
    Write(text);
    // No threshold check here; the next Write or Commit deals with the excess.
    d->buffer += "\r\n";
}

void TextWriter::WriteLine() { d->buffer += "\r\n"; }

void TextWriter::Commit()
{
    d->flush();
    d->file.Commit();
}

void WriteAllLines(const QString& path, const QStringList& lines)
{
    TextWriter w(path);
    for (const QString& l : lines)
        w.WriteLine(l);
    w.Commit();
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid()) {
        // Qt built without ICU: decode the code page by hand (0x80-0x9F differ from Latin-1).
        static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                          0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
        QString s;
        s.reserve(bytes.size());
        for (char ch : bytes) {
            const unsigned char b = static_cast<unsigned char>(ch);
            // 0x80 is the table's base: byte 0x85 reads high[5], 0x2026, while 0x41 and 0xE9 pass
            // through as their own code.
            s += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
        }
        return s;
    }
    return decoder.decode(bytes);
}

QByteArray EncodeWindows1252(const QString& text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

} // namespace Platform
