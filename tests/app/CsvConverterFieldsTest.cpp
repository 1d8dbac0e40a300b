#include "CsvConverter.h"
#include "TestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Fields of every length from one byte to well past a machine word, each followed by a one-byte
// field (which the parser hands over from the same buffer, after the longer field's bytes), and
// quoted fields with a line break at every position: all come out byte for byte, every line break
// inside a field as CR LF.
TEST(CsvConverter, FieldsOfEveryLengthAndLineBreaksAtEveryPosition)
{
    QByteArray csv = "header,z\r\n";
    QByteArray expected;
    const auto record = [&](const QByteArray& field, const QByteArray& text) {
        csv += field + ",z\r\n";
        expected += text + " z \r\n";
    };
    const auto letters = [](int length) {
        QByteArray s;
        for (int k = 0; k < length; ++k)
            s += char('a' + k % 26);
        return s;
    };
    for (int length = 1; length <= 40; ++length)
        record(letters(length), letters(length));
    for (int length = 1; length <= 20; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const QByteArray& lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
                QByteArray field = letters(length);
                field.insert(at, lineBreak);
                QByteArray text = field;
                if (lineBreak == "\n")
                    text.replace(at, 1, "\r\n");
                record('"' + field + '"', text);
            }
        }
    }
    expected.chop(3);

    QTemporaryDir dir;
    const QString in = dir.filePath("fields.csv");
    const QString out = dir.filePath("fields.txt");
    ASSERT_TRUE(TestUtil::writeBytes(in, csv));
    Kelvo::convertCSV(QFile::encodeName(in).toStdString(), QFile::encodeName(out).toStdString());
    EXPECT_EQ(TestUtil::readBytes(out), expected);
}
