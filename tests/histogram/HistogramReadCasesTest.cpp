// The reader and the average on a table of awkward inputs, checked against a dump kept in
// tests/fixtures/histogram/read-cases.txt: every field, value and deviation as read and averaged,
// or the refusal with its line and reason. A change to how the bytes are read or how rows are
// grouped must leave every case as it is.
#include "DataUtilities.h"
#include "TextFile.h"
#include "TestUtil.h"

#include <QStringConverter>
#include <gtest/gtest.h>

#include <cstdio>

using namespace Histogram;

namespace {

// Texts with their code points spelled out, so that the dump shows what was read.
QString show(const QString& s)
{
    QString out;
    for (const char32_t c : s.toUcs4()) {
        if (c >= 0x21 && c < 0x7F && c != '\\')
            out += QChar(c);
        else
            out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
    }
    return out;
}

QString number(double v)
{
    // Seventeen significant digits tell any two doubles apart, so a change in the last bit shows
    // up: 0.1 is written 0.10000000000000001. The longest result has 24 characters and fits the
    // buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return QString::fromLatin1(text);
}

QString dumpItems(const HistogramData& data)
{
    QString out;
    for (const HistogramData::Item& item : data.Items()) {
        // Both texts go into one arg call, which fills the markers in a single pass. With chained
        // calls, a category that contains "%2" would itself be taken for a marker.
        out += QStringLiteral("  row time=%1 category=%2 strata=").arg(number(double(item.time)), show(item.category));
        for (const QString& s : item.strata)
            out += show(s) + QLatin1Char('|');
        out += QLatin1Char('\n');
        // Values and deviations are paired by index, so stdvalues needs an entry for each
        // interval, before averaging as well as after.
        for (size_t k = 0; k < item.intervals.size(); ++k)
            out += QStringLiteral("    %1@%2 %3 sd %4\n")
                       .arg(number(double(item.intervals[k].first.LowerBound())),
                            number(double(item.intervals[k].first.UpperBound())), number(item.intervals[k].second),
                            number(item.stdvalues[k].second));
    }
    return out;
}

QString dump(const QByteArray& bytes)
{
    // A load error drops whatever was gathered in `out`, so a case gives either a full dump or one
    // refusal line, never a mix. Other exceptions are not caught here.
    try {
        HistogramData data = DataUtilities::ParseDataHist(bytes, QStringLiteral("case.txt"));
        QString out = QStringLiteral("time=%1 category=%2 type=%3 units=%4 strata=")
                          .arg(show(data.TimeVariable()), show(data.CategoryVariable()), show(data.HistogramType()),
                               show(data.YUnits()));
        for (const QString& s : data.StratificationVariables())
            out += show(s) + QLatin1Char('|');
        out += QStringLiteral("\nclasses");
        for (const HistogramInterval& c : data.Intervals())
            out += QLatin1Char(' ') + show(c.ToString());
        out += QStringLiteral("\nread %1 rows\n").arg(data.Items().size());
        out += dumpItems(data);
        // Averaging changes the data in place, so the rows as read have to be dumped before this
        // call.
        data.ComputeAverage();
        out += QStringLiteral("averaged %1 rows\n").arg(data.Items().size());
        out += dumpItems(data);
        return out;
    } catch (const HistogramFileLoadError& e) {
        // The line number goes in first: it is digits only and cannot bring in a marker, whereas
        // the reason is free text.
        return QStringLiteral("refused line %1: %2\n").arg(e.Line()).arg(show(e.Reason()));
    }
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    // The mark at the front is what announces the encoding, since ParseDataHist is given nothing
    // but bytes and a name.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

struct Case {
    const char* name;
    QByteArray bytes;
};

// Names and order are part of the kept dump: dumpAll writes each name as a heading and walks the
// list as it stands, so adding, moving or renaming a case shifts the lines that are compared.
QList<Case> cases()
{
    // A row under this header has five fields: time, plot, species and one value for each of the
    // two classes. Histogram= and Units= have no column of their own.
    const QByteArray header = "Year Plot$ Species& 0@10 10@20 Histogram=DBH Units=Trees/ha\n";
    QList<Case> list;
    list << Case{"the valid fixture", TestUtil::readBytes(TestUtil::fixture("histogram/valid.txt"))};
    // The header has single tabs, but the rows put two before each value, so the case depends on
    // how a run of tabs is split.
    list << Case{"a merged average file", "Year\tPlot$\tSpecies&\t0@10\t10@20\tHistogram=DBH\tUnits=u\r\n"
                                          "2000\tP1\tSAB\t\t1.5\t\t2\r\n2000\tP1\tSAB\t\t2.5\t\t***\r\n"
                                          "2000\tP1\tEPN\t\t4\t\t5\r\n2000\tP2\tSAB\t\t1\t\t1\r\n"};
    // Between the rows of 2000 and 2001 stand CR LF, CR and CR LF, which leaves two empty lines if
    // a lone CR ends a line.
    list << Case{"line ends CR, LF, CR LF, none at the end",
                 "Year Species& 0@10 Histogram=DBH Units=u\r2000 A 1\n2000 A 3\r\n\r\r\n2001 B 2"};
    list << Case{"blank and white-space lines, leading and trailing blanks",
                 "\n \t \n  Year   Species&\t0@10 Histogram=DBH Units=u  \n\n  2000  A  1 \t\n\v\f\n2000\vA\f2\n"};
    // 1e-400 is below the smallest double, and the thirty-digit number is beyond any 64-bit
    // integer but not beyond a double. The times -0 and 0 compare equal, and 1.00000001 rounds to
    // 1 as a float but not as a double, so the grouping shows how times are kept and compared.
    list << Case{"numbers in every form a C reader takes",
                 header + "2000 P1 A +5 -0\n2000 P1 A .5 5.\n2000 P1 A 1e3 1E-3\n2000 P1 A 1e-400 007\n"
                          "2000 P1 A 0.1 123456789012345678901234567890\n-0 P1 A 1 2\n0 P1 A 3 4\n"
                          "1.00000001 P1 A 1 1\n1 P1 A 2 2\n2000.5 P1 A 1 ***\n"};
    list << Case{"a value too large", header + "2000 P1 A 1e309 1\n"};
    list << Case{"a hexadecimal value", header + "2000 P1 A 0x10 1\n"};
    list << Case{"an infinite value", header + "2000 P1 A inf 1\n"};
    list << Case{"a value with a group separator", header + "2000 P1 A 1,000 1\n"};
    list << Case{"a time with a decimal comma", header + "2000,5 P1 A 1 1\n"};
    // The largest float is about 3.4e38, so 1e39 still fits a double but not a float.
    list << Case{"a time too large for single precision", header + "1e39 P1 A 1 1\n"};
    list << Case{"a value that is a sign only", header + "2000 P1 A - 1\n"};
    list << Case{"a field too many", header + "2000 P1 A 1 2 3\n"};
    list << Case{"a field too few after good lines", header + "2000 P1 A 1 2\n\n2000 P1 A 1\n"};
    list << Case{"no-value marks and near misses", header + "2000 P1 A *** ***\n2000 P1 A ** 1\n"};
    list << Case{"non-ASCII values and names",
                 QString::fromUtf8("Année Parcelle$ Espèce& 0@10 Histogram=DHP Units=tiges/ha\n"
                                   "2000 Pé1 Épinette 1\n2000 Pé1 Épinette 3\n2000 P1 Bouleau\u00A02\n")
                     .toUtf8()};
    list << Case{"Unicode white space between fields",
                 QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\n2000\u00A0A\u30001\n"
                                   "2000\u2028B\u20292\n2000\u0085C\u16803\n2000\u2000D\u200A4\n"
                                   "2000\u202FE\u205F5\n2000\u000BF\u000C6\n")
                     .toUtf8()};
    list << Case{"characters that look blank and are not separators",
                 QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\n2000 A\u200BB 1\n2000 C\uFEFF 2\n"
                                   "2000 D\u001C\u001F 3\n2000 \u00ADE 4\n2000 F\u200B 5\n")
                     .toUtf8()};
    list << Case{"a zero-width space between fields", QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\n2000 A\u200B1\n").toUtf8()};
    // The literal is split before "A 1" because a hex escape takes in all hex digits that follow,
    // and A is one.
    list << Case{"a byte-order mark, and a second one inside",
                 "\xEF\xBB\xBFYear Species& 0@10 Histogram=DBH Units=u\n2000 \xEF\xBB\xBF" "A 1\n"};
    list << Case{"a second mark starting the header, white space of all kinds in it",
                 QString::fromUtf8("\uFEFF\uFEFFYear\u3000Species&\u00A00@10\tHistogram=DBH\u2003Units=u\n2000 A 1\n")
                     .toUtf8()};
    list << Case{"UTF-16 little-endian", encoded(QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\r\n"
                                                                   "2000 Épinette 1\r\n2000 Épinette 2\r\n"),
                                                 QStringConverter::Utf16LE)};
    list << Case{"UTF-16 big-endian", encoded(QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\n"
                                                                "2000 A\u00A01\n"),
                                              QStringConverter::Utf16BE)};
    list << Case{"UTF-32", encoded(QString::fromUtf8("Year Species& 0@10 Histogram=DBH Units=u\n2000 A 1\n"),
                                   QStringConverter::Utf32LE)};
    // Rows 6 and 8 are well formed and stand among the broken ones to show that decoding recovers
    // after an error.
    list << Case{"malformed UTF-8 in values",
                 QByteArray("Year Species& 0@10 Histogram=DBH Units=u\n2000 \xFF" "A 1\n2000 \xE2\x80 2\n"
                            "2000 \xC3\xA9\xC3 3\n2000 \xED\xA0\x80 4\n2000 \xC0\xAF 5\n2000 \xE2\x80\xA0 6\n"
                            "2000 \xF4\x90\x80\x80 7\n2000 \xF0\x9F\x8C\xB2 8\n2000 B\xE2\x80 9")};
    // The cut-off sequence is followed directly by a tab, a blank or the end. A decoder that
    // swallowed the next byte would lose the separator and join two fields.
    list << Case{"a malformed sequence just before a separator and a line end",
                 QByteArray("Year Species& 0@10 Histogram=DBH Units=u\n2000 A\xE2\x80\t1\n2000 A\xC3 3\r\n2000 A 2\xC3")};
    // The species column comes last here, so that the text can end inside a name and not in a
    // number.
    list << Case{"a malformed sequence at the end of the text", QByteArray("Year 0@10 Species& Histogram=DBH Units=u\n2000 2 A\n2000 1 A\xE2")};
    list << Case{"a number with a malformed sequence", QByteArray(header + "2000 P1 A 1\xC3 2\n")};
    static const char zero[] = "Year Species& 0@10 Histogram=DBH Units=u\n2000 A\0B 1\n2000 A 2\n";
    // The length is given because the text holds a zero byte, where a plain char pointer would
    // stop. The 1 taken off is the literal's own closing zero.
    list << Case{"a zero byte in a value", QByteArray(zero, sizeof zero - 1)};
    list << Case{"a no-value mark for the time", header + "*** P1 A 1 2\n"};
    // "10" and "1e1" are the same number, so the two classes are equal in value though not in
    // spelling.
    list << Case{"the same class written twice", "Year Species& 0@10 0@1e1 Histogram=DBH Units=u\n"};
    list << Case{"the same class with a negative zero", "Year Species& -0@10 0@10 Histogram=DBH Units=u\n"};
    // 5@15 stands first in the header, but 0@10 is the first to be repeated, so the refusal shows
    // which of the two is reported.
    list << Case{"the first class given twice is the one named",
                 "Year Species& 5@15 0@10 1@2 0@10.0 5@15.0 Histogram=DBH Units=u\n"};
    QByteArray many = "Year Species&", manyRow = "2000 A";
    // Lower bounds run down from 300 to 1 and widths go 1, 2, 3 in turn: 300@301, 299@301,
    // 298@301, 297@298. No class occurs twice, but many overlap.
    for (int k = 0; k < 300; ++k) {
        many += ' ' + QByteArray::number(300 - k) + '@' + QByteArray::number(301 - k + k % 3);
        manyRow += ' ' + QByteArray::number(k % 5);
    }
    list << Case{"three hundred classes", many + " Histogram=DBH Units=u\n" + manyRow + '\n'};
    // The repeat is of the very first class, so comparing neighbours in header order would not
    // find it.
    list << Case{"three hundred classes and the first again at the end", many + " 300@301.0 Histogram=DBH Units=u\n"};
    list << Case{"classes in no order, one overlapping",
                 "Year Species& 20@30 0@10 5@15 10@20 Histogram=DBH Units=u\n2000 A 1 2 3 4\n2000 A *** 1 *** 3\n"};
    // The two upper bounds differ as doubles but round to the same float, so the outcome depends
    // on the precision in which bounds are compared.
    list << Case{"classes only a float tells apart",
                 "Year Species& 0@0.1 0@0.10000000149 Histogram=DBH Units=u\n"};
    // The values are powers of two, so a sum can be traced to its rows. S1, A, P1 occurs twice,
    // with 1 and 4, whose mean is 2.5.
    list << Case{"strata on both sides of the category",
                 "Year Stand$ Species& Plot$ 0@10 Histogram=DBH Units=u\n2000 S1 A P1 1\n2000 S1 A P2 2\n"
                 "2000 S1 A P1 4\n2000 S2 A P1 8\n2000 S1 B P1 16\n"};
    list << Case{"a category and strata that differ only in case", header + "2000 p1 a 1 2\n2000 P1 A 3 4\n2000 P1 a 5 6\n"};
    // 1e308 + 1e308 is too large for a double although the mean of the first class, 2.5e307, is
    // not, so the order and manner of summing matter here.
    list << Case{"large values and their average",
                 header + "1 P1 A 1e308 -1e308\n1 P1 A 1e308 -1e308\n1 P1 A -1e308 1e308\n1 P1 A 1e-300 4e-320\n"};
    list << Case{"a header name given twice", "Year Species& Species& 0@10 Histogram=DBH Units=u\n"};
    list << Case{"Histogram= and Units= in the middle", "Year Histogram=DBH Species& 0@10 Units=u Histogram=DBH\n"};
    return list;
}

QString dumpAll()
{
    QString out;
    for (const Case& c : cases())
        out += QStringLiteral("== %1\n").arg(QString::fromUtf8(c.name)) + dump(c.bytes);
    return out;
}

} // namespace

TEST(ReadDataHistCases, EveryCaseReadsAndAveragesAsKept)
{
    const QString kept = QString::fromUtf8(TestUtil::readBytes(TestUtil::fixture("histogram/read-cases.txt")));
    ASSERT_FALSE(kept.isEmpty());
    const QString now = dumpAll();
    const QStringList keptLines = kept.split(QLatin1Char('\n')), nowLines = now.split(QLatin1Char('\n'));
    // Stops at the first line that differs, as one inserted line would make nearly all later ones
    // differ too. The loop covers the common length, and the size check after it catches a dump
    // that merely ends sooner or later.
    for (qsizetype k = 0; k < std::min(keptLines.size(), nowLines.size()); ++k)
        ASSERT_EQ(nowLines[k], keptLines[k]) << "line " << k + 1 << " of the dump";
    EXPECT_EQ(nowLines.size(), keptLines.size());
}

TEST(ReadDataHistCases, TheSameTextReadsAlikeInEveryEncoding)
{
    for (const Case& c : cases()) {
        const QString text = Platform::DecodeText(c.bytes);
        // Only texts that survive the round trip: malformed bytes become U+FFFD in both.
        SCOPED_TRACE(c.name);
        // The reference is encoded without an added mark, while both comparisons carry one, so the
        // mark itself must leave the dump unchanged.
        const QString utf8 = dump(text.toUtf8());
        // Big-endian: a little-endian mark before a zero character would read as UTF-32's.
        EXPECT_EQ(dump(encoded(text, QStringConverter::Utf16BE)), utf8);
        EXPECT_EQ(dump(encoded(text, QStringConverter::Utf8)), utf8);
    }
}
