#include "DataUtilities.h"
#include "MergedAverageFile.h"
#include "TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kelvo;
using Histogram::DataUtilities;
using Histogram::HistogramInterval;

// A histogram data file goes through the histogram variant of the merged average file and is
// read back to the same rows; the average then joins the two files.
TEST(HistogramAverageFile, FilesSurviveTheMergeAndAverage)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("run.a.txt"), b = dir.filePath("run_b.txt");
    ASSERT_TRUE(TestUtil::writeBytes(a, "Year Plot$ Species& 0@2.5 2.5@5 Histogram=DBH Units=Trees/ha\r\n"
                                        "2025 P1 SAB 10 ***\r\n"
                                        "2025 P1 EPN 1 2\r\n"));
    ASSERT_TRUE(TestUtil::writeBytes(b, "Year\tPlot$\tSpecies&\t0@2.5\t2.5@5\tHistogram=DBH\tUnits=Trees/ha\n"
                                        "2025\tP1\tSAB\t20\t4\n"));
    const QString merged = MergedAverageFile::NeoFileMergerhistGraph({a, b});
    EXPECT_EQ(merged, dir.filePath("run.a_average_tempfile.txt"));
    // An empty field before each class: the reader takes runs of white space as one.
    EXPECT_TRUE(TestUtil::readBytes(merged).contains("2025\tP1\tSAB\t\t10\t\t***\t\r\n"));

    Histogram::HistogramData data = DataUtilities::ReadDataHist(merged);
    EXPECT_EQ(data.HistogramType(), "DBH");
    EXPECT_EQ(data.YUnits(), "Trees/ha");
    ASSERT_EQ(data.Items().size(), 3u);
    const Histogram::HistogramData single = DataUtilities::ReadDataHist(a);
    for (size_t k = 0; k < single.Items().size(); ++k) {
        EXPECT_EQ(data.Items()[k].intervals, single.Items()[k].intervals);
        EXPECT_EQ(data.Items()[k].strata, single.Items()[k].strata);
    }

    data.ComputeAverage();
    ASSERT_EQ(data.Items().size(), 2u);
    const auto& sab = data.Items()[0];
    EXPECT_DOUBLE_EQ(*sab.ValueOf(HistogramInterval(0, 2.5)), 15.0);
    EXPECT_DOUBLE_EQ(*sab.DeviationOf(HistogramInterval(0, 2.5)), 5.0);
    EXPECT_DOUBLE_EQ(*sab.ValueOf(HistogramInterval(2.5, 5)), 4.0);
    EXPECT_DOUBLE_EQ(*sab.DeviationOf(HistogramInterval(2.5, 5)), 0.0);
}
