/*
 * Merges small text tables into one temporary file and checks its bytes, its name and what stays
 * on disk when a merge fails. The merge averages nothing: it puts the rows of the inputs one after
 * another under the union of their headers, tab-separated and with \r\n line ends. Averaging comes
 * later, when InputDataLine groups the rows it has read by year; one test follows that whole path,
 * from merge through ScriptedVariableDialog to the graph data. Tests that write files do so in a
 * QTemporaryDir of their own.
 */
#include "GraphData.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"
#include "OutputFileTestSupport.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;

namespace {

// Copies fixtures into a folder (whose name may hold a dot) and returns their paths.
QStringList copyFixtures(const QString& folder, const QStringList& names)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString& n : names) {
        const QString to = folder + "/" + n;
        // QFile::copy refuses to overwrite, so a copy already at the target would make it fail.
        QFile::remove(to);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. After a failed copy the path is still in the list.
        EXPECT_TRUE(QFile::copy(TestUtil::fixture("output/" + n), to));
        paths << to;
    }
    return paths;
}

} // namespace

TEST(MergedAverageFile, VariantsByteForByte)
{
    struct Case {
        const char* name;
        QStringList files;
        MergedAverageFile::Variant variant;
        const char* expected;
        const char* mergedName;
    };
    const Case cases[] = {
        {"line, a column missing from the second file", {"run1.txt", "run2.txt"}, MergedAverageFile::Variant::Line,
         "run1_run2_line.expected", "run1_average_tempfile.txt"},
        {"histogram", {"hist1.txt", "hist2.txt"}, MergedAverageFile::Variant::Histogram, "hist1_hist2.expected",
         "hist1_average_tempfile.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // a dot in the folder's name must not move the merged file
        const QStringList files = copyFixtures(dir.filePath("my.results"), c.files);
        const QString path = c.variant == MergedAverageFile::Variant::Line
                                 ? MergedAverageFile::NeoFileMergerStratifiedLineGraph(files)
                                 : MergedAverageFile::NeoFileMergerhistGraph(files);
        // The merged file lies beside the first input and takes its name from that one; the second
        // input adds content but no part of the name.
        EXPECT_EQ(path, dir.filePath("my.results/") + c.mergedName);
        EXPECT_EQ(TestUtil::readBytes(path), TestUtil::readBytes(TestUtil::fixture(QString("output/") + c.expected)));
    }
}

TEST(MergedAverageFile, HeadersAndNames)
{
    // The union keeps the order in which names are first met: Year and BA from the first list, VOL
    // from the second, Plot$ from the third. VOL and BA in the third list are already there and
    // are not repeated.
    EXPECT_EQ(MergedAverageFile::CreateNewHeaders({{"Year", "BA"}, {"Year", "BA", "VOL"}, {"VOL", "Plot$", "BA"}}),
              QStringList({"Year", "BA", "VOL", "Plot$"}));
    EXPECT_EQ(MergedAverageFile::CreateNewHeaders({}), QStringList());
    EXPECT_EQ(MergedAverageFile::ReadHeaders({TestUtil::fixture("output/run2.txt")}),
              QList<QStringList>({{"Year", "Species&", "Plot$", "BA"}}));

    struct Case {
        const char* first;
        const char* merged; // "" = fails
    };
    // The suffix goes before the last dot of the file name, so run.1.txt gives
    // run.1_average_tempfile.txt. A leading dot counts too: .run1 has an empty stem and becomes
    // _average_tempfile.run1. A dot in a folder's name doesn't count, which is why /w/a.b/run1
    // fails just like /w/run1.
    const Case cases[] = {
        {"/w/run1.txt", "/w/run1_average_tempfile.txt"},
        {"/w/a.b/run1.txt", "/w/a.b/run1_average_tempfile.txt"},
        {"/w/run.1.txt", "/w/run.1_average_tempfile.txt"},
        {"run1.out", "run1_average_tempfile.out"},
        {"/w/run1.", "/w/run1_average_tempfile."},
        {"/w/.run1", "/w/_average_tempfile.run1"},
        {"/w/a.b/run1", ""},
        {"/w/run1", ""},
    };
    for (const Case& c : cases) {
        if (*c.merged)
            EXPECT_EQ(MergedAverageFile::TemporaryFilePath(c.first), QString(c.merged)) << c.first;
        else
            EXPECT_THROW(MergedAverageFile::TemporaryFilePath(c.first), std::runtime_error) << c.first;
    }
}

TEST(MergedAverageFile, AColumnNamedTwiceInAFileIsTakenWhereItFirstStands)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    ASSERT_TRUE(TestUtil::writeBytes(a, "Year BA VOL\n2000 1 2\n"));
    // The columns stand in another order than in a.txt, and VOL and BA come twice. The row must
    // yield BA 10 and VOL 30, from their first positions; 31 and 11 are dropped.
    ASSERT_TRUE(TestUtil::writeBytes(b, "Year VOL BA VOL BA\n2000 30 10 31 11\n"));
    const QString merged = MergedAverageFile::Merge({a, b}, MergedAverageFile::Variant::Line, dir.path());
    EXPECT_EQ(TestUtil::readBytes(merged), QByteArray("Year\tBA\tVOL\t\r\n2000\t1\t2\t\r\n2000\t10\t30\t\r\n"));
}

TEST(MergedAverageFile, WrittenAgainOnEveryMerge)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    TestUtil::writeBytes(a, "Year BA\n2000 1\n");
    TestUtil::writeBytes(b, "Year BA\n2000 3\n");
    // These 45 bytes are more than the 28 of the merge below, so a write that didn't cut the file
    // short would leave a tail of old text behind.
    TestUtil::writeBytes(dir.filePath("a_average_tempfile.txt"), "old content that is longer than the new one\r\n");
    const QString path = MergedAverageFile::NeoFileMergerSimpleLineGraph({a, b});
    EXPECT_EQ(TestUtil::readBytes(path), QByteArray("Year\tBA\t\r\n2000\t1\t\r\n2000\t3\t\r\n"));
    // The byte order mark must not become part of the name Year, or the union would hold two year
    // columns. The blank line gives no row, and *** fills BA or VOL in the row of the file that
    // lacks it.
    TestUtil::writeBytes(b, "\xEF\xBB\xBFYear VOL\r\n\r\n2001 5\r\n");
    MergedAverageFile::NeoFileMergerSimpleLineGraph({a, b});
    EXPECT_EQ(TestUtil::readBytes(path),
              QByteArray("Year\tBA\tVOL\t\r\n2000\t1\t***\t\r\n2001\t***\t5\t\r\n"));
}

TEST(MergedAverageFile, FailuresLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString old = dir.filePath("a_average_tempfile.txt");
    TestUtil::writeBytes(a, "Year BA VOL\n2000 1 2\n");
    TestUtil::writeBytes(old, "old");
    struct Case {
        const char* name;
        QByteArray second; // null = the file is missing
    };
    const Case cases[] = {
        {"missing file", QByteArray()},
        {"no header", QByteArray("\n\n")},
        {"line shorter than its header", QByteArray("Year BA VOL\n2000 1\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString b = dir.filePath("b.txt");
        QFile::remove(b);
        // isNull, not isEmpty: a null array means that no file is written, while an empty one
        // would still create a file.
        if (!c.second.isNull())
            TestUtil::writeBytes(b, c.second);
        EXPECT_THROW(MergedAverageFile::NeoFileMergerSimpleLineGraph({a, b}), std::exception);
        // The inputs fail at different points, from opening to a short data row, and in each case
        // the earlier merged file must keep its content.
        EXPECT_EQ(TestUtil::readBytes(old), QByteArray("old"));
    }
    EXPECT_THROW(MergedAverageFile::NeoFileMergerSimpleLineGraph({dir.filePath("x.txt")}),
                 Platform::FileNotFoundError);
    EXPECT_THROW(MergedAverageFile::NeoFileMergerSimpleLineGraph({}), std::runtime_error);
}

TEST(MergedAverageFile, ReadBackAndAveragedOverSeveralFiles)
{
    // The inputs below write decimals with a comma, so reading 1,5 as one and a half depends on
    // this default locale. It has to be set before the merged file is read.
    ScopedLocale locale{QLocale(QLocale::French, QLocale::France)};
    QTemporaryDir dir;
    QStringList files;
    // Year 2000 has 1.5, 2.5 and 3.5, so its mean is 2.5. Year 2005 has 2 and 4, which gives 3,
    // and 2010 stands in one file alone and keeps its 1. The second file lists 2005 before 2000,
    // yet the averaged rows must come out by ascending year.
    const char* contents[] = {"Year BA\n2000 1,5\n2005 2\n", "Year BA\n2005 4\n2000 2,5\n2010 1\n",
                              "Year BA\n2000 3,5\n"};
    for (int i = 0; i < 3; ++i) {
        files << dir.filePath(QString("run%1.txt").arg(i + 1));
        TestUtil::writeBytes(files.last(), contents[i]);
    }
    const QString merged = MergedAverageFile::NeoFileMergerSimpleLineGraph(files);
    ScriptedVariableDialog variables;
    variables.accept({{var("BA", 1)}});
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    ASSERT_EQ(variables.read(shape, files, merged, data), 0);
    data.ComputeSimpleAverage();
    const auto& rows = data.Item2List();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].year, 2000);
    EXPECT_DOUBLE_EQ(rows[0].var1, 2.5);
    // The squared deviations 1, 0 and 1 are divided by the number of values, 3; dividing by 2
    // would give 1.
    EXPECT_DOUBLE_EQ(rows[0].stddev1, std::sqrt(2.0 / 3.0));
    EXPECT_EQ(rows[1].year, 2005);
    EXPECT_DOUBLE_EQ(rows[1].var1, 3);
    EXPECT_EQ(rows[2].year, 2010);
    EXPECT_DOUBLE_EQ(rows[2].var1, 1);

    const auto graph = data.GetSimpleGraphData(GraphDetails::GraphTypeComputation::Average);
    // The graph has a row for each year from 2000 to 2010, not just for the three with data, so
    // 2005 is row 5. The interval of 5 is the distance between the years that have data.
    EXPECT_EQ(graph->DataItems().Rows(), 11);
    EXPECT_EQ(graph->DataItems()(5, 1), 3);
    EXPECT_EQ(graph->YrsIntrvls(), 5);
}

TEST(MergedAverageFile, AFullDiskFailsTheMergeAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QStringList files = copyFixtures(dir.path(), {"run1.txt", "run2.txt"});
    const QString old = dir.filePath("run1_average_tempfile.txt");
    TestUtil::writeBytes(old, "old");
    const QStringList before = TestUtil::filesIn(dir.path());
    {
        // The limit starts after the fixtures and the old file are written, so it is the merge
        // that hits it.
        TestUtil::FileSizeLimit full(64);
        EXPECT_THROW(MergedAverageFile::NeoFileMergerStratifiedLineGraph(files), Platform::IOError);
    }
    EXPECT_EQ(TestUtil::readBytes(old), QByteArray("old"));
    // The same list of files as before means that the failed merge left no partial file in the
    // folder.
    EXPECT_EQ(TestUtil::filesIn(dir.path()), before);
}
