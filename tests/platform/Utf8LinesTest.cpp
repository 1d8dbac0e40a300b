/*
 * Checks that Utf8LineReader, which reads from disk in blocks and hands out UTF-8 views, yields
 * the same lines as TextReader, which takes the bytes from memory. readAll drives the file reader
 * and turns each view into a QString for comparison. The first test uses TextReader as the
 * reference, and the second holds both readers to the same written-out lines, so a mistake they
 * share would show. The last tests cover block boundaries and field splitting.
 */
#include "TestUtil.h"
#include "TextFile.h"
#include "Utf8Lines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Each line is converted before the next ReadLine call, as the view owns no text. ReadLine returns
// false to end the loop, so Failed is asked afterwards to tell a read error from the end of the
// file.
QStringList readAll(const QString& path)
{
    Utf8LineReader reader;
    EXPECT_NO_THROW(reader.Open(path));
    QStringList lines;
    std::string_view line;
    while (reader.ReadLine(line))
        lines << Utf8::ToQString(line);
    EXPECT_FALSE(reader.Failed());
    return lines;
}

} // namespace

TEST(Utf8LineReader, ReadsLikeTheTextReader)
{
    QTemporaryDir dir;
    const QByteArray eacute = "\xC3\xA9";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The UTF-16 entry passes its size, 8, because of its zero bytes. Literals are split where the
    // next letter would be read as part of a hex escape.
    const Case cases[] = {
        {"line ends", "a\r\nb\nc\rd"},
        {"trailing end", "a\nb\n"},
        {"CR LF then empty line", "a\r\n\r\nb"},
        {"lone CRs", "\r\r"},
        {"empty", ""},
        {"utf8 bom", "\xEF\xBB\xBFx y\n" + eacute},
        {"utf16 bom", QByteArray("\xFF\xFE" "a\0\n\0b\0", 8)},
        {"malformed", "ok\n\xC3(\xFF\n"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("f.txt");
        ASSERT_TRUE(TestUtil::writeBytes(path, c.bytes));
        TextReader expected(c.bytes);
        QStringList want;
        while (auto l = expected.ReadLine())
            want << *l;
        EXPECT_EQ(readAll(path), want) << c.name;
    }
}

TEST(TextDecoding, BothReadersFollowOneRuleAtTheEdges)
{
    const QString bad(QChar::ReplacementCharacter);
    const QString feff(QChar(0xFEFF));
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // E2 82 are two bytes of a three-byte character, hence two replacement characters. In UTF-16 a
    // lone surrogate or an odd last byte gives one, while 3D D8 00 DE is a valid pair, U+1F600.
    const Case cases[] = {
        // (one U+FFFD for each byte of an incomplete character, as the platform's decoder has it)
        {"incomplete character at the end of the file", "ab\n\xE2\x82", {"ab", bad + bad}},
        {"incomplete character at the end of a line", "a\xE2\x82\nb", {"a" + bad + bad, "b"}},
        {"two byte-order marks: the second one is text", "\xEF\xBB\xBF" "\xEF\xBB\xBF" "ab", {feff + "ab"}},
        {"U+FEFF at the start of a later line", "ab\n\xEF\xBB\xBF" "cd", {"ab", feff + "cd"}},
        {"U+FEFF at the start of a later UTF-16 line", QByteArray("\xFF\xFE" "a\0\n\0\xFF\xFE" "c\0", 10), {"a", feff + "c"}},
        {"lone high surrogate in UTF-16", QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), {"a" + bad + "b"}},
        {"lone low surrogate in UTF-16", QByteArray("\xFF\xFE" "a\0\x00\xDC", 6), {"a" + bad}},
        {"a surrogate pair in UTF-16", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), {QString::fromUtf8("\xF0\x9F\x98\x80")}},
        {"odd byte at the end of UTF-16", QByteArray("\xFF\xFE" "a\0b", 5), {"a" + bad}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader text(c.bytes);
        QStringList got;
        while (auto l = text.ReadLine())
            got << *l;
        EXPECT_EQ(got, c.lines) << "text reader";
        const QString path = dir.filePath("f.txt");
        ASSERT_TRUE(TestUtil::writeBytes(path, c.bytes));
        EXPECT_EQ(readAll(path), c.lines) << "UTF-8 line reader";
    }
}

TEST(Utf8LineReader, LinesAcrossBlocks)
{
    // a CR LF split by the block boundary is one line end, and a line longer than a block stays whole
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    // The x's fill all but one byte of the first block, so the CR is its last byte and the LF
    // opens the second.
    QByteArray bytes(Utf8LineReader::BlockSize - 1, 'x');
    bytes += "\r\nshort\r\n";
    bytes += QByteArray(3 * Utf8LineReader::BlockSize, 'y');
    bytes += "\nend";
    ASSERT_TRUE(TestUtil::writeBytes(path, bytes));
    const QStringList lines = readAll(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), Utf8LineReader::BlockSize - 1);
    EXPECT_EQ(lines[1], QString("short"));
    EXPECT_EQ(lines[2].size(), 3 * Utf8LineReader::BlockSize);
    EXPECT_EQ(lines[3], QString("end"));
}

TEST(Utf8Split, WhiteSpaceAndBlanks)
{
    std::vector<std::string_view> f;
    // Holds a no-break space, an ideographic space (E3 80 80) and a vertical tab. All of them
    // separate for SplitWhiteSpace, giving six fields, and the runs of spaces add no empty ones.
    const std::string line = " a\tb\xC2\xA0" "c\xE3\x80\x80" "d\x0B" "e  \xC3\xA9 ";
    Utf8::SplitWhiteSpace(line, f);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[2], "c");
    EXPECT_EQ(f[5], "\xC3\xA9");
    // The same vector is passed again and must be refilled, not appended to: the count below is 3,
    // not 9.
    Utf8::SplitBlanks(line, f);
    ASSERT_EQ(f.size(), 3u); // only blank and tab separate
    EXPECT_EQ(f[1], "b\xC2\xA0" "c\xE3\x80\x80" "d\x0B" "e");
}
