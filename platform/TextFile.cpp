#include "TextFile.h"

#include "IOError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Platform {

QString DecodeText(const QByteArray& bytes)
{
    auto enc = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(enc.value_or(QStringConverter::Utf8), QStringConverter::Flag::Default);
    QString text = decoder.decode(bytes);
    // the decoder keeps a UTF-8 BOM as U+FEFF only when it is told not to skip it; make sure
    if (!text.isEmpty() && text[0] == QChar(0xFEFF))
        text.remove(0, 1);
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
    if (f.error() != QFileDevice::NoError)
        throw IOError(QStringLiteral("Could not read file '%1': %2").arg(path, f.errorString()));
    return TextReader(bytes);
}

std::optional<QString> TextReader::ReadLine()
{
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
    while (auto line = reader.ReadLine())
        lines << *line;
    return lines;
}

struct TextWriter::Impl {
    QSaveFile file;
    QByteArray buffer;
    QString error;
    bool failed = false;
    bool done = false;

    explicit Impl(const QString& path)
        : file(path)
    {
        if (!file.open(QIODevice::WriteOnly)) {
            failed = true;
            error = QStringLiteral("Could not write file '%1': %2").arg(path, file.errorString());
        }
    }
    void flush()
    {
        if (failed || buffer.isEmpty())
            return;
        // QSaveFile::commit() does not notice a failed flush of its own buffer (a short write on
        // a full disk), so flush here and check.
        if (file.write(buffer) != buffer.size() || !file.flush()) {
            failed = true;
            error = QStringLiteral("Could not write file '%1': %2").arg(file.fileName(), file.errorString());
        }
        buffer.clear();
    }
};

TextWriter::TextWriter(const QString& path)
    : d(new Impl(path))
{
}

TextWriter::~TextWriter()
{
    if (!d->done)
        d->file.cancelWriting();
    delete d;
}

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
    d->buffer += "\r\n";
}

void TextWriter::WriteLine() { d->buffer += "\r\n"; }

void TextWriter::Commit()
{
    d->flush();
    d->done = true;
    if (!d->failed && !d->file.commit()) {
        d->failed = true;
        d->error = QStringLiteral("Could not write file '%1': %2").arg(d->file.fileName(), d->file.errorString());
    }
    if (d->failed) {
        d->file.cancelWriting();
        throw IOError(d->error);
    }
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
