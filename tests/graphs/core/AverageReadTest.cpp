// Reading a merged file straight into its averages, from the text the merger kept or from the
// file, must give the table that reading the rows and then averaging them gives.
#include "CpuAffinity.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"
#include "OutputFileTestSupport.h"
#include "ScriptedDialogs.h"
#include "StratumAverage.h"
#include "TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <memory>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;
using Lists = GraphDataFile::VariableLists;

namespace {

// Output files of `rows` lines each: strata that repeat within and across files, values with
// many decimals so that the order of the sums shows, a column the last file lacks ("***" in the
// merged file), and blank lines.
QStringList makeFiles(QTemporaryDir& dir, int files, int rows, const QByteArray& firstStart = {})
{
    QStringList paths;
    for (int f = 0; f < files; ++f) {
        // A single file keeps all its columns: with files == 1 index 0 is also the last one, and
        // the first condition stops it from losing VOL.
        const bool last = files > 1 && f == files - 1;
        QByteArray text = f == 0 ? firstStart : QByteArray();
        text += last ? "Year Plot$ Stand$ Species& BA N\n" : "Year Plot$ Stand$ Species& BA VOL N\n";
        for (int r = 0; r < rows; ++r) {
            if (r % 997 == 5)
                text += "\n";
            // Year and plot together repeat after 7 * 40 = 280 rows and the stand after 3, so a
            // whole key comes back after 840: row 840 joins the group of row 0. In a file of 60
            // rows no key repeats, but the next file holds the same keys.
            text += QByteArray::number(2000 + r % 7) + ' ' + QByteArray::number(r / 7 % 40) + ' '
                + char('A' + r % 3) + ' ' + (r % 4 ? "Oak" : "Pin\xC3\xA8") + ' '
                + QByteArray::number(0.1 * (r % 13) + f / 3.0, 'g', 17) + ' ';
            // Seventeen significant digits carry a double through text unchanged, so rounding in
            // the file cannot hide another order of summing. The last file writes no field here,
            // which matches its shorter header.
            if (!last)
                text += QByteArray::number(r * 1.7 / 3.0, 'g', 17) + ' ';
            text += QByteArray::number(r % 50) + '\n';
        }
        paths << dir.filePath(QString("run%1.txt").arg(f + 1));
        EXPECT_TRUE(TestUtil::writeBytes(paths.last(), text));
    }
    return paths;
}

// The doubles must be equal, with no tolerance, since a sum taken in another order may differ only
// in its last bits. A failed ASSERT leaves this helper but not the test that called it.
void expectSameItems(const InputDataLine& got, const InputDataLine& want)
{
    ASSERT_EQ(got.ItemList().size(), want.ItemList().size());
    for (size_t i = 0; i < got.ItemList().size(); ++i) {
        const InputDataLine::Item& a = got.ItemList()[i];
        const InputDataLine::Item& b = want.ItemList()[i];
        ASSERT_EQ(a.ThirdStratVar, b.ThirdStratVar) << i;
        ASSERT_EQ(a.Plot_ID, b.Plot_ID) << i;
        ASSERT_EQ(a.plot, b.plot) << i;
        ASSERT_EQ(a.species, b.species) << i;
        ASSERT_EQ(a.year, b.year) << i;
        ASSERT_EQ(a.var, b.var) << i;
        ASSERT_EQ(a.stddev, b.stddev) << i;
        for (int s = 1; s <= InputDataLine::SlotCount; ++s) {
            ASSERT_EQ(a.Var(s), b.Var(s)) << i << " slot " << s;
            ASSERT_EQ(a.StdDev(s), b.StdDev(s)) << i << " slot " << s;
        }
    }
    // Rows of a simple graph land in this list, with a year and slots but no strata.
    ASSERT_EQ(got.Item2List().size(), want.Item2List().size());
    for (size_t i = 0; i < got.Item2List().size(); ++i) {
        const InputDataLine::Item2& a = got.Item2List()[i];
        const InputDataLine::Item2& b = want.Item2List()[i];
        ASSERT_EQ(a.year, b.year) << i;
        for (int s = 1; s <= InputDataLine::SlotCount; ++s) {
            ASSERT_EQ(a.Var(s), b.Var(s)) << i << " slot " << s;
            ASSERT_EQ(a.StdDev(s), b.StdDev(s)) << i << " slot " << s;
        }
    }
    EXPECT_EQ(got.HasStdDev(), want.HasStdDev());
    EXPECT_EQ(got.StratVarName(), want.StratVarName());
    EXPECT_EQ(got.CategVarName(), want.CategVarName());
    EXPECT_EQ(got.VarName(), want.VarName());
    EXPECT_EQ(got.VarNameList(), want.VarNameList());
    EXPECT_EQ(got.TimeVariable(), want.TimeVariable());
    EXPECT_EQ(got.DataLoadStatus(), want.DataLoadStatus());
}

// A folder of the window's own for the merged file.
QString folder(QTemporaryDir& dir)
{
    const QString path = dir.filePath("merged");
    QDir().mkpath(path);
    return path;
}

} // namespace

// The expected table takes the long way, a reading and then the average for its shape; the other
// comes from readAverage. Both use the same merged file and the same scripted choice.
TEST(ReadAverageFile, GivesTheTableOfReadingThenAveraging)
{
    // The files are written with decimal points whatever the locale, while the reader goes by the
    // user's locale, so the test fixes one that reads them the same way on every machine.
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // merged columns: 0 Year, 1 Plot$, 2 Stand$, 3 Species&, 4 BA, 5 VOL, 6 N
    struct Case {
        const char* name;
        Shape shape;
        Lists chosen;
        int files;
        int rows;
        QByteArray firstStart;
    };
    // VOL is the column the last file lacks, so with this choice that file's lines have no plotted
    // value and give no rows.
    const Lists withCategory = {{var("Plot", 1), var("Stand", 2)}, {var("Species", 3)}, {var("VOL", 5)}};
    // Stand is chosen before Plot although it comes after it in the file: the order of the choice
    // must be kept, not that of the columns. BA, VOL and N fill slots 1 to 3.
    const Lists withoutCategory = {{var("Stand", 2), var("Plot", 1)}, {}, {var("BA", 4), var("VOL", 5), var("N", 6)}};
    const Case cases[] = {
        {"with category, a few rows", Shape::stratifiedGraph, withCategory, 3, 60, {}},
        {"with category, read by several workers", Shape::stratifiedGraph, withCategory, 4, 30000, {}},
        {"without category", Shape::stratifiedGraph, withoutCategory, 3, 500, {}},
        {"without category, several workers", Shape::stratifiedGraph, withoutCategory, 4, 30000, {}},
        {"one stratum, the plotted variable in every file", Shape::stratifiedGraph,
         {{var("Stand", 2)}, {var("Species", 3)}, {var("BA", 4)}}, 2, 800, {}},
        {"simple", Shape::simpleGraph, {{var("N", 6), var("BA", 4)}}, 3, 400, {}},
        // the merged file starts with the U+FEFF kept in the first name: reading the file back
        // takes it for a byte-order mark
        {"a second byte-order mark in the first file", Shape::stratifiedGraph, withCategory, 2, 50,
         "\xEF\xBB\xBF\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QStringList files = c.shape == Shape::simpleGraph
                                      ? [&] {
                                            // a simple graph's files have no strata
                                            QStringList paths;
                                            for (int f = 0; f < c.files; ++f) {
                                                // The X columns keep BA at index 4 and N at index 6,
                                                // so the column numbers listed above hold for these
                                                // files too.
                                                QByteArray text = "Year X1 X2 X3 BA X5 N\n";
                                                // The same nine years come round again and again, so
                                                // 3 files of 400 rows shrink to nine averaged rows.
                                                for (int r = 0; r < c.rows; ++r)
                                                    text += QByteArray::number(2000 + r % 9) + " 0 0 0 "
                                                        + QByteArray::number(0.1 * r + f, 'g', 17) + " 0 "
                                                        + QByteArray::number(r % 11) + "\n";
                                                paths << dir.filePath(QString("s%1.txt").arg(f));
                                                EXPECT_TRUE(TestUtil::writeBytes(paths.last(), text));
                                            }
                                            return paths;
                                        }()
                                      : makeFiles(dir, c.files, c.rows, c.firstStart);
        ScriptedVariableDialog variables;
        variables.accept(c.chosen, "G");

        const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, folder(dir));
        // Finish waits until the merged file is written. The expected table and the second pass
        // below read that file, so they must not start earlier.
        written->Finish();
        InputDataLine want;
        // The shape is passed by reference and a reading may change it, so each reading gets its
        // own copy and the outcomes are compared below.
        Shape wantShape = c.shape;
        ASSERT_EQ(variables.read(wantShape, files, written->path, want), 0);
        if (c.shape == Shape::simpleGraph)
            want.ComputeSimpleAverage();
        else
            want.ComputeStratifiedAverage();
        // Two empty tables, or two of a single row, would agree too easily.
        ASSERT_GT(want.ItemList().size() + want.Item2List().size(), 1u);

        // A null pointer in place of the merged text sends readAverage to the file at
        // written->path.
        for (const bool fromKeptText : {true, false}) {
            SCOPED_TRACE(fromKeptText ? "from the kept text" : "from the file");
            InputDataLine got;
            Shape shape = c.shape;
            ASSERT_EQ(variables.readAverage(shape, files, written->path, got, fromKeptText ? written.get() : nullptr),
                      0);
            EXPECT_EQ(shape, wantShape);
            expectSameItems(got, want);
            // The dialog is shown the merged file's name, built from the first file's base name:
            // run1.txt gives run1_average_tempfile.txt, and s0.txt of the simple case gives
            // s0_average_tempfile.txt.
            EXPECT_EQ(variables.calls.back().fileName, QString("run1_average_tempfile.txt").replace(
                                                           "run1", QFileInfo(files[0]).completeBaseName()));
        }
    }
}

namespace {

// The stratified average done plainly from the rows as read: one group per strata, category value
// and year in the order of its first row, each summed row after row.
std::vector<InputDataLine::Item> plainAverage(const std::vector<InputDataLine::Item>& rows)
{
    // Running totals of one column of one group. Values 1 and 3 give sum 4, squares 10 and count
    // 2, so the mean is 2 and the deviation is sqrt(10 / 2 - 2 * 2) = 1.
    struct Sums {
        double sum = 0, squares = 0;
        long count = 0;
        void add(double v)
        {
            // A missing value changes neither the totals nor the count, so the mean is taken over
            // the values present.
            if (v == InputDataLine::NoValue)
                return;
            sum += v;
            squares += v * v;
            ++count;
        }
        // A column without a single value stays NoValue, which also avoids dividing 0 by 0.
        double mean() const { return count ? sum / double(count) : InputDataLine::NoValue; }
        double deviation() const
        {
            if (!count)
                return 0;
            // The divisor is the count itself, not count - 1. Rounding can leave equal values with
            // a variance slightly below zero, whose root would be NaN; that counts as 0. The
            // results are compared exactly, so another formula for the same variance could differ
            // in the last bits.
            const double m = sum / double(count), variance = squares / double(count) - m * m;
            return variance > 0 ? std::sqrt(variance) : 0.0;
        }
    };
    struct Group {
        InputDataLine::Item first;
        Sums var, vars[InputDataLine::SlotCount];
    };
    std::vector<Group> groups;
    // The map only finds a group's place in the vector. Its sorted order is not used, because the
    // groups must come out in the order of their first rows.
    std::map<std::tuple<QString, QString, QString, QString, int>, size_t> index;
    for (const InputDataLine::Item& row : rows) {
        const auto key = std::make_tuple(row.ThirdStratVar, row.Plot_ID, row.plot, row.species, row.year);
        auto it = index.find(key);
        // The place is taken from groups.size() before the push, so it is the index the new group
        // is about to get; the first row stores 0.
        if (it == index.end())
            it = index.emplace(key, groups.size()).first, groups.push_back({row, {}, {}});
        // Taken after the push, which may move the vector's elements and would leave an earlier
        // reference dangling.
        Group& g = groups[it->second];
        g.var.add(row.var);
        for (int s = 0; s < InputDataLine::SlotCount; ++s)
            g.vars[s].add(row.Var(s + 1));
    }
    std::vector<InputDataLine::Item> averaged;
    for (const Group& g : groups) {
        InputDataLine::Item row;
        row.ThirdStratVar = g.first.ThirdStratVar;
        row.Plot_ID = g.first.Plot_ID;
        row.plot = g.first.plot;
        row.species = g.first.species;
        row.year = g.first.year;
        row.var = g.var.mean();
        row.stddev = g.var.deviation();
        for (int s = 0; s < InputDataLine::SlotCount; ++s) {
            row.Var(s + 1) = g.vars[s].mean();
            row.StdDev(s + 1) = g.vars[s].deviation();
        }
        averaged.push_back(row);
    }
    return averaged;
}

} // namespace

// The reference is plainAverage, written out in this file, so a mistake shared by both ways of
// reading would still show. Two choices, two CPU settings and two sources make eight comparisons.
TEST(ReadAverageFile, GivesThePlainAveragesBitForBitOnOneCpuAndOnMany)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // 5 MB of merged text, enough for several workers where there are CPUs for them; the third
    // file has a stratum value of 300 bytes, too long for the merger's field lengths
    QTemporaryDir dir;
    QStringList files;
    // Plots run to 400 here, so a key returns after 7 * 400 * 3 = 8400 rows: groups gather rows
    // from distant places of one file as well as from several files.
    for (int f = 0; f < 4; ++f) {
        QByteArray text = "Year Plot$ Stand$ Species& BA VOL N\n";
        for (int r = 0; r < 30000; ++r) {
            const QByteArray stand = f == 2 && r % 5000 == 17 ? QByteArray(300, 'S') : QByteArray(1, char('A' + r % 3));
            text += QByteArray::number(2000 + r % 7) + ' ' + QByteArray::number(r / 7 % 400) + ' ' + stand + ' '
                + (r % 4 ? "Oak" : "Pin\xC3\xA8") + ' ' + QByteArray::number(0.1 * (r % 13) + f / 3.0, 'g', 17) + ' '
                + QByteArray::number(r * 1.7 / 3.0, 'g', 17) + ' ' + QByteArray::number(r % 50) + '\n';
        }
        files << dir.filePath(QString("run%1.txt").arg(f + 1));
        ASSERT_TRUE(TestUtil::writeBytes(files.last(), text));
    }
    const Lists withCategory = {{var("Plot", 1), var("Stand", 2)}, {var("Species", 3)}, {var("VOL", 5)}};
    const Lists withoutCategory = {{var("Stand", 2), var("Plot", 1)}, {}, {var("BA", 4), var("N", 6)}};
    const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, folder(dir));
    written->Finish();
    ASSERT_EQ(written->fieldLengths.size(), 4u);
    // The lengths are kept as std::uint8_t, which ends at 255. Fields of 300 bytes leave the list
    // empty for the whole file, while the first file keeps its own.
    EXPECT_TRUE(written->fieldLengths[2].empty()); // read by splitting its lines
    // One length for each field of each data line, the header left out: 30000 lines of 7 columns
    // make 210000 entries.
    EXPECT_EQ(written->fieldLengths[0].size(), 30000u * written->columns);
    for (const Lists& chosen : {withCategory, withoutCategory}) {
        SCOPED_TRACE(chosen[1].isEmpty() ? "without category" : "with category");
        ScriptedVariableDialog variables;
        variables.accept(chosen, "G");
        InputDataLine rows;
        Shape rowsShape = Shape::stratifiedGraph;
        ASSERT_EQ(variables.read(rowsShape, files, written->path, rows), 0);
        InputDataLine want;
        for (const InputDataLine::Item& item : plainAverage(rows.ItemList()))
            want.AddItem(item);
        want.SetHasStdDev(rows.HasStdDev());
        want.SetStratVarName(rows.StratVarName());
        want.SetCategVarName(rows.CategVarName());
        want.SetVarName(rows.VarName());
        want.SetVarNameList(rows.VarNameList());
        want.SetTimeVariable(rows.TimeVariable());
        // Nothing was read into this table, so the mark that a successful reading leaves is set by
        // hand.
        want.SetDataLoadStatus(true);
        ASSERT_GT(want.ItemList().size(), 1000u);
        for (const bool oneCpu : {true, false}) {
            // Holds the CPU limit only in the one-CPU pass. It is built in place, as the
            // destructor of a temporary would give the CPUs back at once, and it is destroyed at
            // the end of the pass, after both readings.
            std::optional<ScopedCpus> cpus;
            if (oneCpu)
                cpus.emplace(1);
            for (const bool fromKeptText : {true, false}) {
                SCOPED_TRACE(std::string(oneCpu ? "one CPU, " : "every CPU, ") + (fromKeptText ? "kept text" : "file"));
                InputDataLine got;
                Shape shape = Shape::stratifiedGraph;
                ASSERT_EQ(variables.readAverage(shape, files, written->path, got, fromKeptText ? written.get() : nullptr),
                          0);
                expectSameItems(got, want);
            }
        }
    }
}

// The outcomes are -1 for Back, -2 for Cancel and -3 for a header that does not fit the shape. The
// first two must leave the table marked as not loaded.
TEST(ReadAverageFile, BackCancelAndAWrongHeaderGiveTheirOutcomes)
{
    QTemporaryDir dir;
    const QStringList files = makeFiles(dir, 2, 20);
    const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, folder(dir));
    ScriptedVariableDialog variables;
    for (const auto& [back, outcome] : {std::pair{true, -1}, {false, -2}}) {
        variables.answer = {false, back, {}, {}};
        InputDataLine data;
        Shape shape = Shape::stratifiedGraph;
        EXPECT_EQ(variables.readAverage(shape, files, written->path, data, written.get()), outcome);
        EXPECT_FALSE(data.DataLoadStatus());
    }
    // a simple graph from stratified files: the message, and no question
    ScriptedDialogs dialogs;
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    // Counted before the call, since the two readings above have already asked the dialog; the
    // same count afterwards shows that the header was refused without a question.
    const size_t asked = variables.calls.size();
    EXPECT_EQ(variables.readAverage(shape, files, written->path, data, written.get()), -3);
    EXPECT_EQ(variables.calls.size(), asked);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The readings above were given the kept text, so the wait for the file can come last. Finish
    // throws if the write failed.
    written->Finish();
}

TEST(MergeKept, WritesTheMergedFileByteForByteAndKeepsItsText)
{
    QTemporaryDir dir;
    QStringList files;
    // The fixtures are copied because, without a folder argument, the merged file is written
    // beside the first input, as the path below shows.
    for (const char* name : {"run1.txt", "run2.txt"}) {
        files << dir.filePath(name);
        ASSERT_TRUE(TestUtil::writeBytes(files.last(), TestUtil::readBytes(TestUtil::fixture(QString("output/") + name))));
    }
    const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line);
    EXPECT_EQ(written->path, dir.filePath("run1_average_tempfile.txt"));
    written->Finish();
    written->Finish(); // a second wait is no fault
    const QByteArray expected = TestUtil::readBytes(TestUtil::fixture("output/run1_run2_line.expected"));
    EXPECT_EQ(TestUtil::readBytes(written->path), expected);
    // The header is kept without its line end and the pieces with theirs, so joining them takes
    // just this one added line end.
    QByteArray kept = QByteArray::fromStdString(written->header) + "\r\n";
    for (const std::string& piece : written->pieces)
        kept += QByteArray::fromStdString(piece);
    EXPECT_EQ(kept, expected);
    ASSERT_EQ(written->pieces.size(), 2u);
}

TEST(MergeKept, AFileThatCannotBeWrittenFailsInFinishAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QStringList files = makeFiles(dir, 2, 200);
    const QString old = dir.filePath("run1_average_tempfile.txt");
    TestUtil::writeBytes(old, "old");
    // Listed after the old file is written and before the first merge, so a partly written file
    // left behind would show up as an extra name.
    const QStringList before = TestUtil::filesIn(dir.path());
    {
        // The limit lasts to the end of the block and must be lifted before the test writes
        // files[1] again below.
        TestUtil::FileSizeLimit full(64);
        // The merge itself succeeds under the limit; the failed write comes to light only in
        // Finish.
        const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line);
        EXPECT_THROW(written->Finish(), Platform::IOError);
    }
    {
        // left without Finish: the file is still waited for, and nothing is thrown
        TestUtil::FileSizeLimit full(64);
        EXPECT_NO_THROW(MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line));
    }
    EXPECT_EQ(TestUtil::readBytes(old), QByteArray("old"));
    EXPECT_EQ(TestUtil::filesIn(dir.path()), before);
    // a merge that fails writes nothing
    TestUtil::writeBytes(files[1], "Year Plot$ Stand$ Species& BA N\n2000 1\n");
    // The second line of files[1] now has 2 fields under a header of 6. That is found while
    // merging, so MergeKept throws by itself and the old file stays as it was.
    EXPECT_THROW(MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line), std::runtime_error);
    EXPECT_EQ(TestUtil::readBytes(old), QByteArray("old"));
}

// Groups, their order and their sums must equal those of one worker with one part. The comparison
// is exact: adding up partial sums of the parts could come close without being equal.
TEST(StratumAverage, TheSumsDoNotDependOnPartsOrWorkers)
{
    // values whose sum depends on its order; keys that differ only in where one text ends
    const char* keys[][2] = {{"ab", "c"}, {"a", "bc"}, {"", "abc"}, {"abc", ""}};
    std::vector<StratumAverage::Row> rows;
    for (int r = 0; r < 5000; ++r) {
        StratumAverage::Row row;
        row.key[0] = keys[r % 4][0];
        row.key[1] = keys[r % 4][1];
        row.year = r % 3;
        // Near 1e16 neighbouring doubles lie 2 apart, so a small value added to such a sum is
        // rounded away, while small values added together first survive.
        row.var = 1e16 / (r + 1) + 0.1 * r;
        row.vars[0] = r % 7 ? 0.3 * r : InputDataLine::NoValue;
        rows.push_back(row);
    }
    // The vector holds pointers so that its growth does not move a StratumAverage; the results of
    // the first run are still read while later runs are added.
    std::vector<std::unique_ptr<StratumAverage>> kept; // the results point at their rows
    auto compute = [&](int workers, size_t partSize) {
        StratumAverage& average = *kept.emplace_back(std::make_unique<StratumAverage>(workers));
        // The last part takes what is left: with parts of 7, 714 full parts cover 4998 rows and
        // one more holds the last 2.
        for (size_t start = 0; start < rows.size(); start += partSize) {
            StratumAverage::Part& part = average.NewPart();
            for (size_t r = start; r < std::min(rows.size(), start + partSize); ++r)
                part.Add(rows[r]);
        }
        return average.Compute();
    };
    const auto one = compute(1, rows.size());
    // r % 4 and r % 3 together repeat after 12 rows, hence 12 groups.
    ASSERT_EQ(one.size(), 12u);
    for (size_t g = 0; g < one.size(); ++g) {
        EXPECT_EQ(one[g].index, g); // the first 12 rows open the 12 groups, in order
        // the reference: one pass over the rows of the group
        Moments var;
        for (const auto& row : rows)
            if (row.year == one[g].first->year && row.key[0] == one[g].first->key[0]
                && row.key[1] == one[g].first->key[1])
                var.add(row.var);
        EXPECT_EQ(one[g].var.sum, var.sum);
        EXPECT_EQ(one[g].var.squares, var.squares);
        EXPECT_EQ(one[g].var.count, var.count);
    }
    // These make 715, 5 and 5000 parts: runs with far more parts than workers, and one with 8
    // workers for 5 parts.
    for (const auto& [workers, partSize] : {std::pair{3, size_t(7)}, {8, size_t(1000)}, {5, size_t(1)}}) {
        SCOPED_TRACE(workers);
        const auto other = compute(workers, partSize);
        ASSERT_EQ(other.size(), one.size());
        for (size_t g = 0; g < one.size(); ++g) {
            EXPECT_EQ(other[g].first->year, one[g].first->year);
            EXPECT_EQ(other[g].first->key[0], one[g].first->key[0]);
            EXPECT_EQ(other[g].var.sum, one[g].var.sum);
            EXPECT_EQ(other[g].var.squares, one[g].var.squares);
            // This column lacks every seventh value, so equal counts show that NoValue was left
            // out however the rows were cut.
            EXPECT_EQ(other[g].vars[0].sum, one[g].vars[0].sum);
            EXPECT_EQ(other[g].vars[0].count, one[g].vars[0].count);
        }
    }
}

TEST(StratumAverage, EveryYearFindsItsGroupHoweverTheYearsAreSpread)
{
    // years that run on, run back, jump far, and the ends of the range
    const int years[] = {2000, 2001, 2003, 1999, 1990, -5, 0, 2000 + 5000, 100000, -2147483647 - 1, 2147483647, 1995};
    std::vector<StratumAverage::Row> rows;
    for (int r = 0; r < 3000; ++r) {
        StratumAverage::Row row;
        row.key[0] = r % 5 ? "plot" : "other";
        row.key[3] = r % 2 ? "Oak" : "";
        // 7 and 12 have no common factor, so the index visits the years in a scattered order, and
        // r / 13 shifts that order every 13 rows. Rows 0, 1 and 2 take indexes 0, 7 and 2: the
        // years 2000, 7000 and 2003.
        row.year = years[(r * 7 + r / 13) % std::size(years)];
        row.var = 0.1 * r + 1.0 / (r + 3);
        row.vars[0] = r;
        rows.push_back(row);
    }
    // the reference: groups in the order of their first rows, each summed row after row
    std::vector<std::pair<std::tuple<std::string_view, std::string_view, int>, Moments>> want;
    for (const auto& row : rows) {
        const auto key = std::make_tuple(row.key[0], row.key[3], row.year);
        // A plain search by equality is enough for at most 2 * 2 * 12 = 48 groups, and it keeps
        // the reference independent of any hashing or sorting of the years.
        auto it = std::find_if(want.begin(), want.end(), [&](const auto& g) { return g.first == key; });
        if (it == want.end())
            it = want.insert(want.end(), {key, Moments{}});
        it->second.add(row.var);
    }
    for (const auto& [workers, partSize] : {std::pair{1, rows.size()}, {4, size_t(100)}, {3, size_t(1)}}) {
        SCOPED_TRACE(workers);
        StratumAverage average(workers);
        for (size_t start = 0; start < rows.size(); start += partSize) {
            StratumAverage::Part& part = average.NewPart();
            for (size_t r = start; r < std::min(rows.size(), start + partSize); ++r)
                part.Add(rows[r]);
        }
        const auto got = average.Compute();
        ASSERT_EQ(got.size(), want.size());
        for (size_t g = 0; g < got.size(); ++g) {
            EXPECT_EQ(std::make_tuple(got[g].first->key[0], got[g].first->key[3], got[g].first->year), want[g].first);
            EXPECT_EQ(got[g].var.sum, want[g].second.sum);
            EXPECT_EQ(got[g].var.squares, want[g].second.squares);
            EXPECT_EQ(got[g].var.count, want[g].second.count);
        }
    }
}

TEST(MergeKept, TheFieldLengthsDescribeEveryLineOfTheKeptText)
{
    QTemporaryDir dir;
    const QStringList files = makeFiles(dir, 3, 300); // the last file lacks a column: "***"
    const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, folder(dir));
    written->Finish();
    ASSERT_EQ(written->columns, 7u);
    ASSERT_EQ(written->fieldLengths.size(), written->pieces.size());
    for (size_t p = 0; p < written->pieces.size(); ++p) {
        SCOPED_TRACE(p);
        const std::string& piece = written->pieces[p];
        // A flat list, line after line: the length of field k on line n is at n * 7 + k.
        const std::vector<std::uint8_t>& lengths = written->fieldLengths[p];
        // the lines, split at their tabs
        std::vector<size_t> fields;
        size_t at = 0;
        while (at < piece.size()) {
            const size_t end = piece.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            const QList<QByteArray> parts = QByteArray::fromStdString(piece.substr(at, end - at)).split('\t');
            // Seven tabs cut the line into 8 parts, the last one empty. A blank line carried over
            // from the input would give 1 part and fail here.
            ASSERT_EQ(parts.size(), 8); // each field followed by a tab
            // The lengths count bytes, not characters: Pin and the two bytes of its accented
            // letter make 5.
            for (int k = 0; k < 7; ++k)
                fields.push_back(size_t(parts[k].size()));
            at = end + 2;
        }
        EXPECT_EQ(std::vector<size_t>(lengths.begin(), lengths.end()), fields);
    }
    // the histogram variant's lines have more tabs: no lengths
    const auto histogram = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Histogram, folder(dir));
    histogram->Finish();
    // Zero columns marks a merge without lengths; any list that is there must then be empty.
    EXPECT_EQ(histogram->columns, 0u);
    for (const auto& lengths : histogram->fieldLengths)
        EXPECT_TRUE(lengths.empty());
}
