/*
 * Compiled in only when an example model is configured, this runs the delivered example project
 * from a temporary copy and follows its results through the readers that use them. The project
 * file is read first, then the runner works while the test pumps events, and only after it has
 * ended are the files in demo_results opened. Those files then pass through the SVS tree reader,
 * the histogram reader and the merge for averages, so writer and readers are checked against each
 * other.
 */
#include "DataUtilities.h"
#include "MergedAverageFile.h"
#include "ProjectFile.h"
#include "Project.h"
#include "SimulationRunner.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "Trace.h"
#include "Trees.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef BRANTIX_EXAMPLE_MODEL

using namespace Kelvo;

TEST(ExampleWorkspace, ItsProjectRunsAndWritesEveryOutputTable)
{
    QTemporaryDir dir;
    const QString ws = dir.filePath("workspace");
    const QString source = QStringLiteral(BRANTIX_SOURCE_DIR "/examples/workspace");
    QDirIterator it(source, QDir::Files);
    // mkpath makes the workspace folder as well as its results folder, so it must precede the
    // copies. The iterator does not descend into subfolders.
    ASSERT_TRUE(QDir().mkpath(ws + "/demo_results"));
    while (it.hasNext()) {
        const QString f = it.next();
        ASSERT_TRUE(QFile::copy(f, ws + "/" + it.fileName()));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANTIX_EXAMPLE_MODEL), ws + "/tivan_demo"));

    QStringList sims;
    CommentListList comments;
    ASSERT_NO_THROW(ProjectFile::Read(ws + "/demo.pro", sims, comments));
    ASSERT_EQ(sims.size(), 15);
    ASSERT_EQ(comments.size(), 3);
    // Each of the three lists holds one comment, and a position of 0 or more is required for its
    // component.
    for (const CommentList& l : comments) {
        ASSERT_EQ(l.size(), 1);
        EXPECT_GE(l[0]->ComponentPos, 0) << l[0]->Component_Text.toStdString();
    }

    ScriptedDialogs dialogs;
    QStringList log;
    QMutex logMutex;
    // The listener writes to locals of this test. The mutex guards the log against lines that
    // arrive from another thread.
    const int listener = Platform::Trace::AddListener([&](const QString& l) {
        QMutexLocker lock(&logMutex);
        log << l;
    });
    Kelvo::Project project;
    project.replace(ws, "demo.pro", sims, comments);
    SimulationRunner runner(project);
    runner.setWorkspace([&] { return ws; });
    runner.run();
    // Waiting this way keeps the event loop turning, for at most 60 seconds, so the runner's
    // signals can be delivered.
    const bool ended = QTest::qWaitFor([&] { return !runner.isRunning(); }, 60000);
    // Removed before the assertion below, which leaves the function on failure and would leave the
    // listener pointing at dead locals.
    Platform::Trace::RemoveListener(listener);
    ASSERT_TRUE(ended);

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(log.filter("Error").size(), 0) << log.join("\n").toStdString();
    EXPECT_EQ(log.filter("Simulation finished").size(), 3);
    EXPECT_TRUE(QFile::exists(ws + "/stand.txt"));
    const char* const histogramHeader = "Year Plot$ Species& 0@4 4@8 8@12 12@16 16@20 20@24 24@28 28@32 32@36 "
                                        "36@40 40@44 44@48 Histogram=DBH Units=Trees/ha";
    const struct {
        const char* file;
        const char* header;
    } outputs[] = {{"base_stand", "Year MeanDbh Trees BasalArea Volume"},
                   {"base_strata", "Year Plot$ Species$ SizeClass& Dbh Trees BasalArea"},
                   {"thin_stand", "Year MeanDbh Trees BasalArea Volume"},
                   {"thin_strata", "Year Plot$ Species$ SizeClass& Dbh Trees BasalArea"},
                   {"thin_plots", "Year Plot$ Dbh Trees BasalArea"},
                   {"fast_stand", "Year MeanDbh Trees BasalArea Volume"},
                   {"fast_strata", "Year Plot$ Species$ SizeClass& Dbh Trees BasalArea"},
                   {"base_hist", histogramHeader},
                   {"thin_hist", histogramHeader},
                   {"fast_hist", histogramHeader}};
    for (const auto& o : outputs) {
        const QByteArray text = TestUtil::readBytes(ws + "/demo_results/" + o.file + ".txt");
        EXPECT_TRUE(text.startsWith(QByteArray(o.header) + "\n")) << o.file << ": " << text.left(200).toStdString();
        EXPECT_GT(text.count('\n'), 40) << o.file;
    }
    // the thinned stand ends with fewer trees than the untouched one
    const auto lastTrees = [&](const char* f) {
        // Trimming drops the final line end; without it the last element would be empty. Index 2
        // is the Trees column of "Year MeanDbh Trees BasalArea Volume".
        const QList<QByteArray> lines = TestUtil::readBytes(ws + "/demo_results/" + f + ".txt").trimmed().split('\n');
        return lines.back().split(' ').value(2).toDouble();
    };
    EXPECT_LT(lastTrees("thin_stand"), lastTrees("base_stand"));

    // Each run leaves the SVS export's two input files, which the SVS tree table reads whole.
    for (const char* stem : {"base_stand", "thin_stand", "fast_stand"}) {
        const QString prefix = ws + "/demo_results/" + stem;
        Trees trees(prefix + "_treedbh.txt", prefix + "_plotsinfo.txt");
        EXPECT_TRUE(trees.ReadFailures().isEmpty()) << stem;
        EXPECT_EQ(trees.getPlotsInfos().keys(), (QStringList{"P1", "P2", "P3"})) << stem;
        const auto* p1 = trees.getPlotsInfos().find(QStringLiteral("P1"));
        ASSERT_TRUE(p1);
        // The plot's map holds the year step under its own key beside the entry for 1. A step of 5
        // up to year 40 gives the nine years 0, 5, ... 40 that the loop below asks for.
        EXPECT_EQ(*p1->find(Trees::YearStepKey), 5);
        EXPECT_EQ(*p1->find(1), 40);
        const qsizetype lines = TestUtil::readBytes(prefix + "_treedbh.txt").count('\n');
        // One line end belongs to the header, hence the subtraction.
        EXPECT_EQ(trees.treeList().size(), lines - 1) << stem; // every tree line is read
        for (int year = 0; year <= 40; year += 5)
            EXPECT_FALSE(trees.GetTreeList(QStringLiteral("P2"), 1, year).isEmpty()) << stem << " " << year;
        const SVSTrees list = trees.GetSVSTrees(QStringLiteral("P1"), 1, 40, QString());
        EXPECT_FLOAT_EQ(list.PLOTSIZEwidth(), 20);
    }
    const auto treesAt40 = [&](const QString& stem) {
        const QString prefix = ws + "/demo_results/" + stem;
        return Trees(prefix + "_treedbh.txt", prefix + "_plotsinfo.txt").GetTreeList("P1", 1, 40).size();
    };
    EXPECT_LT(treesAt40("thin_stand"), treesAt40("base_stand"));

    // The histograms read, alone and averaged: 41 years of 6 cohorts, the trees of a cohort
    // spread over its classes.
    const QString hist = ws + "/demo_results/base_hist.txt";
    const Histogram::HistogramData base = Histogram::DataUtilities::ReadDataHist(hist);
    ASSERT_EQ(base.Items().size(), 41u * 6u);
    // Summing the intervals of the first item gives the cohort's total whatever classes its trees
    // fall in; the tolerance of 5 allows for rounding in the written classes.
    double first = 0;
    for (const auto& [interval, value] : base.Items()[0].intervals)
        first += value;
    EXPECT_NEAR(first, 1450, 5); // P1 SAB in 2025
    const QString merged =
        MergedAverageFile::NeoFileMergerhistGraph({hist, ws + "/demo_results/thin_hist.txt", ws + "/demo_results/fast_hist.txt"});
    Histogram::HistogramData average = Histogram::DataUtilities::ReadDataHist(merged);
    average.ComputeAverage();
    // Three files of 246 items each (41 x 6) must fold into 246 averaged items, not 738.
    EXPECT_EQ(average.Items().size(), 41u * 6u);
}

#endif
