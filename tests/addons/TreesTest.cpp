/*
 * Follows tree data from text to exported SVS files: parsing single lines, reading whole tree and
 * plots files, grouping trees by identifier, building an SVSTrees list and writing it with an
 * index. Most inputs are built in memory, while fixture files supply the expected bytes of a
 * finished tree list. Queries on Trees may reorder its stored list, so some checks depend on the
 * order of calls. The export tests insist that a failed export changes nothing on disk, so they
 * compare the folder before and after.
 */
#include "IOError.h"
#include "LanguageScope.h"
#include "SVSTrees.h"
#include "ScriptedDialogs.h"
#include "SvsExport.h"
#include "TestUtil.h"
#include "Trees.h"

#include <QBuffer>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using Kelvo::SVSTrees;
using Kelvo::Trees;

namespace {

// The tree file comes first and the plots file second; both are QString paths, so swapping them
// would still compile.
Trees fixtureTrees()
{
    return Trees(TestUtil::fixture(QStringLiteral("svs/trees.txt")), TestUtil::fixture(QStringLiteral("svs/plots.txt")));
}

// Reads both inputs from memory. Without a second argument the plots table is parsed from nothing
// and stays empty, which is enough for tests about trees alone.
Trees fromBytes(const QByteArray& dbh, const QByteArray& plots = QByteArray())
{
    Trees t;
    // The buffers below point into these copies, so the copies must be declared first and live
    // longer.
    QByteArray a = dbh, b = plots;
    QBuffer d1(&a), d2(&b);
    d1.open(QIODevice::ReadOnly);
    d2.open(QIODevice::ReadOnly);
    t.ReadTreeDBH(d1);
    t.ReadPlotsInfos(d2);
    return t;
}

QList<int> treeIds(const QList<Trees::Tree>& trees)
{
    QList<int> ids;
    for (const auto& t : trees)
        ids << t.TreeID;
    return ids;
}

// Names sixteen columns, though readers skip the first line whatever it says. Every in-memory tree
// file has to start with it, or its first tree would be lost.
const char* const Header = "Year Plot_ID Plot PlotArea TreeID Species SpecCode DBH Height a b c d e f g\n";

} // namespace

// A record needs sixteen leading values that each convert as a whole. "12abc" is refused and not
// cut to 12, "0x10" is not hexadecimal, and "010" is 10 and not octal 8. Exponents are fine in a
// real number such as the area 4e2, but 1e999 does not fit a float.
TEST(TreesTest, TreeLinesTakeSixteenWholeValuesOrNothing)
{
    struct Case {
        const char* line;
        bool taken;
        int year;
    } cases[] = {
        {"0 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", true, 0},
        {"010 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", true, 10},   // years are decimal
        {"+5 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", true, 5},
        {"5 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10 extra 99", true, 5}, // columns beyond are the model's
        {"  5\tP1  1 4e2 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10\r\n", true, 5},
        {"5 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5", false, 0},       // 15 values
        {"5 P1 1 400 7 12 SMX 25.5 18 6 12 4 0.67 2 3.5 10", false, 0},   // species code of 3
        {"5 P1 one 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", false, 0},  // a word for a number
        {"0x10 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", false, 0},
        {"12abc P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", false, 0},
        {"2147483648 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10", false, 0}, // beyond 32 bits
        {"5 P1 1 400 7 12 SM 25,5 18 6 12 4 0.67 2 3.5 10", false, 0},    // a decimal comma
        {"5 P1 1 400 7 12 SM 1e999 18 6 12 4 0.67 2 3.5 10", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        const auto t = Trees::ParseTreeLine(c.line);
        EXPECT_EQ(t.has_value(), c.taken) << c.line;
        // Checking t first avoids reading an empty optional when a line is wrongly refused. The
        // year in refused rows is just a filler.
        if (t && c.taken) {
            EXPECT_EQ(t->Year, c.year) << c.line;
            EXPECT_EQ(t->Plot_ID, QStringLiteral("P1"));
        }
    }
    // Checks the column each value lands in. Height 18.25 and crown length 12.25 show that
    // fractions survive, and -10 that a position may be negative.
    const auto t = Trees::ParseTreeLine("3 P9 2 400 7 12 SM 25.5 18.25 6 12.25 4 0.67 2 3.5 -10");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Plot, 2);
    EXPECT_FLOAT_EQ(t->PlotArea, 400);
    EXPECT_EQ(t->TreeID, 7);
    EXPECT_EQ(t->Species, 12);
    EXPECT_EQ(t->SpecCode, QStringLiteral("SM"));
    EXPECT_FLOAT_EQ(t->DBH, 25.5f);
    EXPECT_FLOAT_EQ(t->Height, 18.25f);
    EXPECT_FLOAT_EQ(t->CrownBase, 6);
    EXPECT_FLOAT_EQ(t->CrownLength, 12.25f);
    EXPECT_FLOAT_EQ(t->CrownWidth, 4);
    // 0.67 has no exact binary form, so the reals are compared with a tolerance of a few float
    // steps.
    EXPECT_FLOAT_EQ(t->CrRatio, 0.67f);
    EXPECT_FLOAT_EQ(t->CrRadius, 2);
    EXPECT_FLOAT_EQ(t->X_Pos, 3.5f);
    EXPECT_FLOAT_EQ(t->Y_Pos, -10);
}

// The longest accepted identifier has 79 characters, for tree lines and plots lines alike. The
// rest of each line is valid, so length alone decides.
TEST(TreesTest, IdentifiersLongerThanTheLimitAreRefused)
{
    const QByteArray rest = " 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10";
    EXPECT_TRUE(Trees::ParseTreeLine(("0 " + QByteArray(79, 'x') + rest).toStdString()));
    EXPECT_FALSE(Trees::ParseTreeLine(("0 " + QByteArray(80, 'x') + rest).toStdString()));
    EXPECT_TRUE(Trees::ParsePlotsInfoLine((QByteArray(79, 'x') + " 1 100 5").toStdString()));
    EXPECT_FALSE(Trees::ParsePlotsInfoLine((QByteArray(80, 'x') + " 1 100 5").toStdString()));
}

// Counts records to catch a line read twice or a header taken for a tree, with and without a final
// line end.
TEST(TreesTest, TreeFileSkipsItsHeaderAndReadsEachLineOnce)
{
    const QByteArray tree = "0 P1 1 400 7 12 SM 25.5 18 6 12 4 0.67 2 3.5 10";
    // Line 2 is a tree; the final line end adds nothing.
    EXPECT_EQ(fromBytes(Header + tree + "\n").treeList().size(), 1);
    EXPECT_EQ(fromBytes(Header + tree).treeList().size(), 1);
    EXPECT_EQ(fromBytes(Header).treeList().size(), 0);
    EXPECT_EQ(fromBytes(tree + "\n").treeList().size(), 0); // the first line is the header
    // A bad line in between: the following lines are still read.
    EXPECT_EQ(fromBytes(Header + tree + "\nbad line\n\n" + tree + "\n").treeList().size(), 2);
    // A line far longer than 999 characters is one line: its tail is not read as a record.
    const QByteArray longLine = tree + QByteArray(1500, ' ') + " " + tree + "\n";
    // Reading in pieces of 999 characters would find the second record in a later piece and count
    // 2. As one line, its first sixteen values make a tree and everything behind them is ignored.
    EXPECT_EQ(fromBytes(Header + longLine).treeList().size(), 1);
}

// The first record wins twice over: P1 keeps step 5 although its second record says 10, and plot 1
// keeps 100 although a later record says 60. New plots of a known identifier are still added, and
// identifiers stay in order of appearance.
TEST(TreesTest, PlotsInformationKeepsTheFirstStepAndLastYear)
{
    // "broken" has a word for its last year and "D" stops one value short. Both are dropped, and E
    // after them must still be read whole.
    Trees t = fromBytes(Header, "P1 1 100 5\nP1 2 80 10\nP1 1 60 5\nB 1 10 1\nA 4 30 2\nB 2 20 3\n"
                                "C -999 40 7\nbroken 1 x 2\nD 1 2\nE 1 50 5");
    const auto& table = t.getPlotsInfos();
    EXPECT_EQ(table.keys(), (QStringList{"P1", "B", "A", "C", "E"}));
    const auto* p1 = table.find(QStringLiteral("P1"));
    ASSERT_TRUE(p1);
    // The step sits in the same map as the plots, under YearStepKey and ahead of them. Code that
    // walks the keys has to skip it or it would offer the step as a plot.
    EXPECT_EQ(p1->keys(), (QList<int>{Trees::YearStepKey, 1, 2}));
    EXPECT_EQ(*p1->find(Trees::YearStepKey), 5);
    EXPECT_EQ(*p1->find(1), 100);
    EXPECT_EQ(*p1->find(2), 80);
    EXPECT_EQ(*table.find(QStringLiteral("B"))->find(Trees::YearStepKey), 1);
    EXPECT_EQ(*table.find(QStringLiteral("B"))->find(2), 20);
    // Plot number -999 adds the identifier with its step but stores no plot.
    const auto* c = table.find(QStringLiteral("C"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->keys(), (QList<int>{Trees::YearStepKey}));
    EXPECT_EQ(*c->find(Trees::YearStepKey), 7);
    // A last record without a line end is taken.
    EXPECT_EQ(*table.find(QStringLiteral("E"))->find(1), 50);
}

// Line ends count as ordinary white space between values, so "P1 1" followed by "100 5" on the
// next line is one record. A record cut off at the end of the input is not stored.
TEST(TreesTest, PlotsInformationRecordsAreFourValuesWhateverTheLineBreaks)
{
    struct Case {
        const char* file;
        QStringList ids;
        int lastOfFirst; // the last year of plot 1 of the first identifier
    } cases[] = {
        {"P1 1 100 5 P2 1 80 10\n", {"P1", "P2"}, 100},      // two records on one line
        {"P1 1\n100 5\nP2 1 80 10\n", {"P1", "P2"}, 100},   // a record over two lines
        {"P1 1 100 5\rP2 1 80 10\r", {"P1", "P2"}, 100},     // old Mac line ends
        {"P1 1 100 5\nP2 1 80\n", {"P1"}, 100},             // a truncated last record
        // A word where a number belongs: that record is dropped, the next one still read.
        {"P1 1 x 5\nP2 1 80 10\n", {"P2"}, 80},
    };
    for (const Case& c : cases) {
        const Trees t = fromBytes(Header, c.file);
        EXPECT_EQ(t.getPlotsInfos().keys(), c.ids) << c.file;
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(*t.getPlotsInfos().find(c.ids.front())->find(1), c.lastOfFirst) << c.file;
        }
    }
}

// Constructing Trees from unreadable paths neither throws nor opens a dialog. The caller finds one
// text per failed file in ReadFailures, the tree file first, and decides what to show.
TEST(TreesTest, MissingFilesGiveAnEmptyTableAndAreNamedButNotShown)
{
    ScriptedDialogs dialogs;
    Trees t(QStringLiteral("/nonexistent/trees.txt"), QStringLiteral("/nonexistent/plots.txt"));
    EXPECT_TRUE(t.treeList().isEmpty());
    EXPECT_TRUE(t.getPlotsInfos().isEmpty());
    ASSERT_EQ(t.ReadFailures().size(), 2);
    EXPECT_TRUE(t.ReadFailures()[0].startsWith(QStringLiteral("/nonexistent/trees.txt")));
    EXPECT_TRUE(dialogs.messages.empty());
    // An empty Trees can still be queried and answers with an empty list.
    EXPECT_TRUE(t.GetTreeList(QStringLiteral("P1"), 1, 0).isEmpty());

    const Trees ok = fixtureTrees();
    EXPECT_TRUE(ok.ReadFailures().isEmpty());
    EXPECT_EQ(ok.treeList().size(), 5);
}

// Identifiers first appear as A, B, C, so the groups come out as C, B, A. Tree 4 is the only C,
// then follow 2 and 5 of B, then 1, 3 and 6 of A, each group in file order.
TEST(TreesTest, GroupingPutsIdentifiersInReverseFirstAppearanceKeepingFileOrder)
{
    const QByteArray rec = " 1 400 %1 1 AB 5 4 1 3 1 0.75 0.5 4 4\n";
    QByteArray file = Header;
    const char* ids[] = {"A", "B", "A", "C", "B", "A"};
    // The loop puts i + 1 into the TreeID column, so an id in a result tells the position of its
    // line in the file.
    for (int i = 0; i < 6; ++i)
        file += "0 " + QByteArray(ids[i]) + QString::fromLatin1(rec).arg(i + 1).toLatin1();
    Trees t = fromBytes(file);
    // Reading leaves the list ungrouped. The first GetTreeList call groups it and sets the flag,
    // and treeList() then returns the new order too.
    EXPECT_FALSE(t.SortFlag());
    EXPECT_EQ(treeIds(t.GetTreeList(QStringLiteral("A"), 1, 0)), (QList<int>{1, 3, 6}));
    EXPECT_TRUE(t.SortFlag());
    EXPECT_EQ(treeIds(t.treeList()), (QList<int>{4, 2, 5, 1, 3, 6}));
    // A second query runs on the grouped list and must find B's trees as completely as before
    // grouping.
    EXPECT_EQ(treeIds(t.GetTreeList(QStringLiteral("B"), 1, 0)), (QList<int>{2, 5}));
    EXPECT_TRUE(t.GetTreeList(QStringLiteral("a"), 1, 0).isEmpty()); // case-sensitive
    EXPECT_TRUE(t.GetTreeList(QStringLiteral("A"), 2, 0).isEmpty());
    EXPECT_TRUE(t.GetTreeList(QStringLiteral("A"), 1, 5).isEmpty());
    Trees empty;
    EXPECT_TRUE(empty.GetTreeList(QStringLiteral("A"), 1, 0).isEmpty());
}

// GetSVSTrees narrows the trees to one identifier, plot and year and wraps them with the plot
// settings of the SVS format.
TEST(TreesTest, SvsTreeListOfAPlotAndYear)
{
    Trees t = fixtureTrees();
    const SVSTrees list = t.GetSVSTrees(QStringLiteral("P1"), 1, 0, QStringLiteral("C:/ws/form.trf"));
    EXPECT_FLOAT_EQ(list.PLOTSIZEwidth(), 20);
    EXPECT_FLOAT_EQ(list.PLOTSIZEheight(), 20);
    EXPECT_EQ(list.UNITS(), QStringLiteral("METRIC"));
    EXPECT_EQ(list.FORMAT(), 2);
    ASSERT_EQ(list.treeList().size(), 2);
    // The record written "010" is year 10.
    EXPECT_EQ(t.GetSVSTrees(QStringLiteral("P1"), 1, 10, QString()).treeList().size(), 2);
    // Where GetTreeList returns an empty list, GetSVSTrees throws. Year 20 has no match, and
    // neither has "p1", because identifiers are compared with their case.
    EXPECT_THROW(t.GetSVSTrees(QStringLiteral("P1"), 1, 20, QString()), Kelvo::NoTreesError);
    EXPECT_THROW(t.GetSVSTrees(QStringLiteral("p1"), 1, 0, QString()), Kelvo::NoTreesError);
}

// French and German write a decimal comma, which would alter the numbers in the file. Writing
// under each default locale and comparing bytes proves that the output does not depend on it.
TEST(TreesTest, TreeListFileByteForByteWithADecimalPointInEveryLocale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Year0.SVS"));
    ASSERT_TRUE(TestUtil::writeBytes(path, QByteArray(5000, 'x'))); // replaced whole
    // A default-constructed QLocale takes the current default. It is put back at the end because
    // setDefault acts on the whole process and would leak into later tests.
    const QLocale saved;
    Trees t = fixtureTrees();
    for (QLocale::Language language : {QLocale::English, QLocale::French, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        t.GetSVSTrees(QStringLiteral("P1"), 1, 0, QStringLiteral("C:/ws/form.trf")).CreateFile(path);
        EXPECT_EQ(TestUtil::readBytes(path), TestUtil::readBytes(TestUtil::fixture(QStringLiteral("svs/P1_1_Year0.SVS"))))
            << QLocale::languageToString(language).toStdString();
    }
    QLocale::setDefault(saved);
}

// CreateFile does not make missing folders. It throws instead, and the path must not exist
// afterwards.
TEST(TreesTest, CreateFileFailsWithoutItsFolderAndLeavesNothing)
{
    QTemporaryDir dir;
    SVSTrees list;
    const QString path = dir.filePath(QStringLiteral("missing/Year0.SVS"));
    EXPECT_THROW(list.CreateFile(path), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// An index line holds two quoted fields, the title and a path relative to the folder above SVS.
// The file name carries the year alone, so exporting another plot to the same folder replaces
// files of the same years.
TEST(TreesTest, IndexLines)
{
    EXPECT_EQ(SVSTrees::IndexLine(QStringLiteral("P1"), 3, 20), QStringLiteral("\"Plot_ID P1, Plot 3, Year 20.\" \"SVS/Year20.SVS\""));
    // A quote in the identifier does not end the title early.
    EXPECT_EQ(SVSTrees::IndexLine(QStringLiteral("a\"b"), -1, 0), QStringLiteral("\"Plot_ID a'b, Plot -1, Year 0.\" \"SVS/Year0.SVS\""));
}

// Runs several exports into one folder, each building on what the last one left there. The return
// value is true when years were exported and false when the selection has none; a year without
// trees raises an exception.
TEST(TreesTest, ExportWritesEveryChosenYearThenTheIndex)
{
    QTemporaryDir dir;
    Trees t = fixtureTrees();
    Kelvo::SVSSetup::InfoTrees sel{QStringLiteral("P1"), 1, {0, 10}};
    ASSERT_TRUE(Kelvo::ExportSvsTreeLists(t, sel, QStringLiteral("C:/ws/form.trf"), dir.path()));
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/Year0.SVS"))),
              TestUtil::readBytes(TestUtil::fixture(QStringLiteral("svs/P1_1_Year0.SVS"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("SVS/Year10.SVS"))));
    // The index starts with a marker line and then has one line per chosen year in the order of
    // the selection. Lines end in CR LF on every platform, so the bytes are spelled out.
    const QByteArray index = "#TREELISTINDEX\r\n"
                             "\"Plot_ID P1, Plot 1, Year 0.\" \"SVS/Year0.SVS\"\r\n"
                             "\"Plot_ID P1, Plot 1, Year 10.\" \"SVS/Year10.SVS\"\r\n";
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/TreeListIndex.SVS"))), index);

    // A year chosen twice, apart: its file is written once and listed twice.
    sel.YearList = {0, 10, 0};
    ASSERT_TRUE(Kelvo::ExportSvsTreeLists(t, sel, QStringLiteral("C:/ws/form.trf"), dir.path()));
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/Year0.SVS"))),
              TestUtil::readBytes(TestUtil::fixture(QStringLiteral("svs/P1_1_Year0.SVS"))));
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/TreeListIndex.SVS"))),
              index + "\"Plot_ID P1, Plot 1, Year 0.\" \"SVS/Year0.SVS\"\r\n");
    // Puts the index back to its two lines, which the failed export below is compared against.
    sel.YearList = {0, 10};
    ASSERT_TRUE(Kelvo::ExportSvsTreeLists(t, sel, QStringLiteral("C:/ws/form.trf"), dir.path()));

    // A year without a tree: nothing is written, the earlier export stays whole.
    QFile::remove(dir.filePath(QStringLiteral("SVS/Year10.SVS")));
    // Year 10 has trees and year 15 has none. Year10.SVS was deleted just before, so finding it
    // absent afterwards shows that every year is checked before the first file is written.
    sel.YearList = {10, 15};
    EXPECT_THROW(Kelvo::ExportSvsTreeLists(t, sel, QString(), dir.path()), Kelvo::NoTreesError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("SVS/Year10.SVS"))));
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/TreeListIndex.SVS"))), index);
    // No year: the index is rewritten with its first line only (the folder made when missing),
    // so the viewer no longer lists an earlier export.
    sel.YearList.clear();
    EXPECT_FALSE(Kelvo::ExportSvsTreeLists(t, sel, QString(), dir.path()));
    EXPECT_EQ(TestUtil::readBytes(dir.filePath(QStringLiteral("SVS/TreeListIndex.SVS"))), "#TREELISTINDEX\r\n");
    // An empty selection clears the index but does not delete year files from earlier exports.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("SVS/Year0.SVS"))));
    QTemporaryDir fresh;
    EXPECT_FALSE(Kelvo::ExportSvsTreeLists(t, sel, QString(), fresh.path()));
    EXPECT_EQ(TestUtil::readBytes(fresh.filePath(QStringLiteral("SVS/TreeListIndex.SVS"))), "#TREELISTINDEX\r\n");
}

namespace {

// Plot P2 in years 0, 5 and 10; plot P1 in the same years, with `bigYear10` trees in year 10.
Trees twoPlots(int bigYear10 = 1)
{
    // P2 and P1 alternate within each year, so the trees of one plot are not adjacent until they
    // are grouped. The species differ, which makes the files of the two plots differ as well.
    QByteArray dbh = Header;
    for (int year : {0, 5, 10}) {
        dbh += QByteArray::number(year) + " P2 1 400 1 12 SM 20 15 6 12 4 0.67 2 3.5 10\n";
        const int count = year == 10 ? bigYear10 : 1;
        for (int i = 0; i < count; ++i)
            dbh += QByteArray::number(year) + " P1 1 400 " + QByteArray::number(i + 1) + " 5 EP 30 20 6 12 4 0.5 2 1 1\n";
    }
    return fromBytes(dbh, "P1 1 10 5\nP2 1 10 5\n");
}

// Every file of the SVS folder with its bytes (a folder shows as "<folder>").
QMap<QString, QByteArray> svsFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir svs(folder + QStringLiteral("/SVS"));
    // Hidden entries and folders are included, so a leftover temporary file under a dotted name
    // would also be noticed.
    for (const QFileInfo& f : svs.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(f.fileName(), f.isDir() ? QByteArray("<folder>") : TestUtil::readBytes(f.filePath()));
    return files;
}

} // namespace

// Exports P2 successfully, damages the folder or limits file size, then tries to export P1 over
// it. The failure comes after earlier years could be written, so the export must not have put
// those in place yet.
TEST(TreesTest, AYearThatCannotBeWrittenLeavesTheLastExportWhole)
{
    struct Case {
        const char* what;
        std::function<void(const QString& svs)> breakIt;
        const char* named; // the file the message names
    } cases[] = {
        {"a folder in place of a year's file",
         [](const QString& svs) {
             // The file has to go first, since mkpath cannot make a folder where a file of that
             // name exists.
             QFile::remove(svs + "/Year10.SVS");
             QDir().mkpath(svs + "/Year10.SVS");
         },
         "SVS/Year10.SVS"},
        {"a folder in place of the index", [](const QString& svs) {
             QFile::remove(svs + "/TreeListIndex.SVS");
             // The inner folder x keeps it from being empty, so a plain directory removal cannot
             // clear the way for the index.
             QDir().mkpath(svs + "/TreeListIndex.SVS/x");
         },
         "SVS/TreeListIndex.SVS"},
        {"a full disk at the third year", [](const QString&) {}, "SVS/Year10.SVS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // The full-disk case is recognised by the words in its label. Rewording that label would
        // silently turn off both the large year and the size limit.
        const bool fullDisk = std::string(c.what).find("full disk") != std::string::npos;
        // The 40 trees belong to P1 in year 10 only, so the first export, of P2, stays small in
        // each case.
        Trees t = twoPlots(fullDisk ? 40 : 1);
        Kelvo::SVSSetup::InfoTrees sel{QStringLiteral("P2"), 1, {0, 5, 10}};
        ASSERT_TRUE(Kelvo::ExportSvsTreeLists(t, sel, QStringLiteral("/ws/form.trf"), dir.path()));
        c.breakIt(dir.filePath(QStringLiteral("SVS")));
        // Taken after the damage, so the comparison expects the blocking folder to be there still.
        const QMap<QString, QByteArray> before = svsFiles(dir.path());

        // Uses the same years but another plot. Any file replaced by mistake would then differ
        // from the snapshot instead of matching it by chance.
        sel.Plot_ID = QStringLiteral("P1");
        try {
            // The optional is empty unless this case needs the limit. Being local to the try
            // block, it is destroyed before the handler runs and before the files are read back.
            std::optional<TestUtil::FileSizeLimit> disk;
            if (fullDisk)
                disk.emplace(2000); // years 0 and 5 fit, year 10 does not
            Kelvo::ExportSvsTreeLists(t, sel, QStringLiteral("/ws/form.trf"), dir.path());
            ADD_FAILURE() << "no failure";
        } catch (const Platform::IOError& e) {
            const QString message = QString::fromUtf8(e.what());
            // The closing quote directly after the path makes sure that the message names the real
            // target and not a draft whose name merely begins the same.
            EXPECT_TRUE(message.contains(dir.filePath(QString::fromLatin1(c.named)) + QLatin1Char('\''))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral("Nothing was exported: the SVS files are as they were.")))
                << message.toStdString();
        }
        // Byte for byte as before, and no draft left behind.
        EXPECT_EQ(svsFiles(dir.path()), before);
        // Confirms that the snapshot holds a real tree list; two empty maps would compare equal as
        // well.
        EXPECT_TRUE(before.value(QStringLiteral("Year0.SVS")).startsWith("#PLOTORIGIN"));
    }
}

// Year 0 has trees and year 45 has none, so each attempt fails with a text in the active language
// that names plot and year. Deutsch gets the English text.
TEST(TreesTest, ExportMessagesFollowTheLanguage)
{
    QTemporaryDir dir;
    Trees t = fixtureTrees();
    const Kelvo::SVSSetup::InfoTrees sel{QStringLiteral("P1"), 1, {0, 45}};
    struct Case {
        // Written as UTF-8 bytes. The French name is split into two literals because the a after
        // \xA7 is a hexadecimal digit and would be read as part of the escape.
        const char* language;
        QString text;
    } cases[] = {
        {"English", QStringLiteral("Plot P1 1 has no tree in year 45: nothing was exported.")},
        {"Deutsch", QStringLiteral("Plot P1 1 has no tree in year 45: nothing was exported.")},
        {"Fran\xC3\xA7" "ais", QStringLiteral("La placette P1 1 n'a aucun arbre en l'ann\u00E9e 45 : rien n'a \u00E9t\u00E9 export\u00E9.")},
    };
    for (const Case& c : cases) {
        LanguageScope lng(QString::fromUtf8(c.language));
        try {
            Kelvo::ExportSvsTreeLists(t, sel, QString(), dir.path());
            ADD_FAILURE() << "no failure";
        } catch (const Kelvo::NoTreesError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.text) << c.language;
        }
    }
    // After three failed attempts not even the SVS folder exists, so the check for trees comes
    // before the folder is made.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("SVS"))));
}
