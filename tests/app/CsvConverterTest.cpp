#include "CsvConverter.h"
#include "TestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns a value. The
// result is read before dir goes out of scope and removes both files.
QByteArray convertBytes(const QByteArray& csv)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    const QString out = dir.filePath("out.txt");
    EXPECT_TRUE(TestUtil::writeBytes(in, csv));
    convertCSV(QFile::encodeName(in).toStdString(), QFile::encodeName(out).toStdString());
    return TestUtil::readBytes(out);
}

struct CsvCase {
    const char* what;
    QByteArray csv;
    QByteArray text;
};

} // namespace

TEST(CsvConverter, ConvertsByteExactly)
{
    const QByteArray longHeader = QByteArray(3000, 'H') + ",x\r\n";
    const QByteArray longField(5000, 'f');
    // In the first case "1,,3" becomes "1 3 " plus CR LF, ",," adds nothing, and "4,5,6" ends as
    // "4 5 6" because the last three bytes are cut.
    const std::vector<CsvCase> cases = {
        {"empty fields close up, comma-only line leaves nothing", "a,b,c\r\n1,,3\r\n,,\r\n4,5,6\r\n", "1 3 \r\n4 5 6"},
        {"last record without line end", "h\r\n1,2\r\n3,4", "1 2 \r\n3 4"},
        {"header only", "a,b,c\r\n", ""},
        {"header only without line end", "a,b,c", ""},
        {"empty file", "", ""},
        {"quoted commas", "h\r\n\"x,y\",z\r\n", "x,y z"},
        {"doubled quotes", "h\n\"say \"\"hi\"\"\",2\n", "say \"hi\" 2"},
        {"LF-only input", "h\n1,2\n3,4\n", "1 2 \r\n3 4"},
        {"leading, inner and trailing empty fields", "h\n,a,,b,\n", "a b"},
        {"blank lines at the end", "h\n1,2\n\n\r\n\n", "1 2"},
        {"line break inside a quoted field", "h\r\n\"a\r\nb\",c\r\n", "a\r\nb c"},
        {"header longer than a block is dropped whole", longHeader + "1,2\r\n", "1 2"},
        {"record longer than a block", "h\n" + longField + ",2\n3\n", longField + " 2 \r\n3"},
        {"single field records", "h\n1\n2\n", "1 \r\n2"},
    };
    for (const CsvCase& c : cases)
        EXPECT_EQ(convertBytes(c.csv), c.text) << c.what;
}

TEST(CsvConverter, LineEndsSplitAcrossBlocks)
{
    // 6-byte records put CR and LF on either side of many block boundaries.
    QByteArray csv = "h\r\n";
    QByteArray expected;
    for (int k = 0; k < 2000; ++k) {
        csv += "1,22\r\n";
        expected += "1 22 \r\n";
    }
    // Cuts the blank, CR and LF of the last record, which leaves 2000 * 7 - 3 = 13997 bytes.
    expected.chop(3);
    EXPECT_EQ(convertBytes(csv), expected);
}

TEST(CsvConverter, LastLineLosesItsBlankAndLineEndAfterALargeOutput)
{
    // The blank after a record's last non-empty field may be written out before its line end
    // is known: the record's remaining fields are empty and the file, or a block, ends there.
    struct Case {
        const char* what;
        QByteArray csv;
        QByteArray text;
    };
    const QByteArray big(70000, 'x');
    // Data starts after the header, so this comma is the last byte of a block.
    const QByteArray atBoundary(69 * 1024 - 1, 'z');
    // In the third case 70655 letters and the comma make 70656 = 69 * 1024 bytes, so the LF is the
    // first byte of the next block.
    const std::vector<Case> cases = {
        {"file ends after a comma", "h\n" + big + ",", big},
        {"file ends after two commas", "h\n1\n" + big + ",,", "1 \r\n" + big},
        {"block ends after the comma", "h\n" + atBoundary + ",\n", atBoundary},
    };
    for (const Case& c : cases) {
        const QByteArray got = convertBytes(c.csv);
        // Size and last 12 bytes cover the end of the text, which matters here, without printing
        // 70000 bytes on a failure.
        EXPECT_EQ(got.size(), c.text.size()) << c.what;
        EXPECT_EQ(got.right(12), c.text.right(12)) << c.what;
    }
}

TEST(CsvConverter, RecordsAndHeadersAcrossReadBlocks)
{
    // The file is read in 64 KB blocks. Over these shifts every byte of the record (the quoted
    // line break, the quotes, the commas, CR and LF) is the first byte of a block once.
    const QByteArray record = "1,\"a\nb\",\r\n";
    for (int shift = 0; shift < record.size(); ++shift) {
        SCOPED_TRACE(shift);
        const QByteArray csv = "h" + QByteArray(shift, 'x') + "\n" + record.repeated(6500);
        QByteArray expected = QByteArray("1 a\r\nb \r\n").repeated(6500);
        expected.chop(3);
        EXPECT_EQ(convertBytes(csv), expected);
    }
    // Headers that end on a block's last byte, on the next block's first byte, and blocks later.
    for (const int headerBytes : {65535, 65536, 200000}) {
        SCOPED_TRACE(headerBytes);
        EXPECT_EQ(convertBytes(QByteArray(headerBytes, 'H') + "\n1,2\r\n3\r\n"), QByteArray("1 2 \r\n3"));
    }
}

TEST(CsvConverter, ToTextNamesAndConverts)
{
    QTemporaryDir dir;
    // The dot in the folder's name matters for "f": its missing extension must not be looked for
    // in ".v2".
    const QString sub = dir.filePath("run.v2");
    ASSERT_TRUE(QDir().mkpath(sub));
    auto path = [&](const QString& n) { return QFile::encodeName(sub + "/" + n).toStdString(); };
    for (const char* n : {"b.TXT", "c.csv", "d.CSV", "e.dat", "f"})
        ASSERT_TRUE(TestUtil::writeBytes(sub + "/" + n, "h\n1,2\n"));

    // The returned name ends in lower-case .txt, yet the file b.TXT keeps its name and bytes.
    EXPECT_EQ(toText(path("b.TXT")), path("b.txt"));
    EXPECT_EQ(toText(path("c.csv")), path("c.txt"));
    EXPECT_EQ(toText(path("d.CSV")), path("d.txt"));
    EXPECT_EQ(toText(path("e.dat")), path("e.txt"));
    EXPECT_EQ(toText(path("f")), path("f.txt"));

    // only the CSV files were converted
    EXPECT_EQ(TestUtil::readBytes(sub + "/c.txt"), QByteArray("1 2"));
    EXPECT_EQ(TestUtil::readBytes(sub + "/d.txt"), QByteArray("1 2"));
    EXPECT_FALSE(QFile::exists(sub + "/e.txt"));
    EXPECT_FALSE(QFile::exists(sub + "/f.txt"));
    EXPECT_EQ(TestUtil::readBytes(sub + "/b.TXT"), QByteArray("h\n1,2\n"));
}

TEST(CsvConverter, FailuresAreReportedNotFatal)
{
    QTemporaryDir dir;
    const std::string missing = QFile::encodeName(dir.filePath("missing.csv")).toStdString();
    EXPECT_THROW(toText(missing), CsvConversionError);

    const QString in = dir.filePath("in.csv");
    ASSERT_TRUE(TestUtil::writeBytes(in, "h\n1\n"));
    // The input is valid here, so the exception comes from the output folder that does not exist.
    EXPECT_THROW(convertCSV(QFile::encodeName(in).toStdString(),
                            QFile::encodeName(dir.filePath("no/such/folder/out.txt")).toStdString()),
                 CsvConversionError);
}

TEST(CsvConverter, AFullDiskLeavesNoPartOfATextFile)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QByteArray csv = "h1,h2\n";
    for (int k = 0; k < 20000; ++k)
        csv += QByteArray::number(k) + ",x\n";
    // The input has 148896 bytes, more than the limit set below, so it has to be written first.
    ASSERT_TRUE(TestUtil::writeBytes(in, csv));
    const QString out = dir.filePath("in.txt");
    for (const bool oldFile : {false, true}) {
        SCOPED_TRACE(oldFile);
        QFile::remove(out);
        if (oldFile) {
            ASSERT_TRUE(TestUtil::writeBytes(out, "old text"));
        }
        // The whole text would take 188887 bytes, so writing fails part way through.
        TestUtil::FileSizeLimit full(100000);
        EXPECT_THROW(toText(QFile::encodeName(in).toStdString()), CsvConversionError);
        if (oldFile) {
            EXPECT_EQ(TestUtil::readBytes(out), QByteArray("old text"));
        } else {
            EXPECT_FALSE(QFile::exists(out));
        }
    }
    // No temporary file is left beside these two after either pass.
    EXPECT_EQ(TestUtil::filesIn(dir.path()).size(), 2); // in.csv, in.txt
}
