/*
 * Checks how an output file becomes the rows of an InputDataLine. The tests write a file or take a
 * fixture, script the answer of the variable dialog and call read, which goes through the header
 * first, then the question, then the rows. The return value tells where it ended: 0 for a loaded
 * table, -1 for Back, -2 for a cancelled dialog and -3 for a header that does not fit the shape.
 * The shape is passed by reference and may come back changed. Numbers depend on the locale and
 * messages on the language, so tests that need a certain one set it first.
 */
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "Languages.h"
#include "OutputFileTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "Trace.h"
#include "MergedAverageFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;
using Lists = GraphDataFile::VariableLists;
constexpr double NoValue = InputDataLine::NoValue;

namespace {

const QString simpleMessage = QStringLiteral(
    "Wrong initialization file for a simple graph \n"
    "(It cant have '&' or '$' in the first line of the file, they are for a stratified graph) ");
const QString stratMessage = QStringLiteral("No stratification variable found");

// The default name is the one the header test expects the dialog to be given. A second call with
// the same folder and name replaces the file.
QString write(QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("out.txt"))
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(TestUtil::writeBytes(path, bytes));
    return path;
}

} // namespace

TEST(ReadDataFile, HeaderChecksForEachShape)
{
    struct Case {
        const char* name;
        QByteArray header;
        Shape shape;
        int result;
        // A stratified graph whose header has strata but no category name comes back as
        // stratGraphNOcateg.
        Shape shapeAfter;
        QString message; // "" = none
        // Column indexes count from 0 and the time column is not offered, so in "Year Plot$
        // Species& BA" Plot is 1 and BA is 3. The marks $ and & sort a name into its list and are
        // cut off.
        Lists lists;     // what the dialog gets
    };
    const Case cases[] = {
        {"strata in a simple graph", "Year Plot$ Species& BA\n", Shape::simpleGraph, -3, Shape::simpleGraph,
         simpleMessage, {}},
        {"category alone in a simple graph", "Year Species& BA\n", Shape::simpleGraph, -3, Shape::simpleGraph,
         simpleMessage, {}},
        {"stratified with category", "Year Plot$ Species& BA\n", Shape::stratifiedGraph, 0, Shape::stratifiedGraph, "",
         {{var("Plot", 1)}, {var("Species", 2)}, {var("BA", 3)}}},
        {"no stratification variable", "Year BA VOL\n", Shape::stratifiedGraph, -3, Shape::stratifiedGraph,
         stratMessage, {}},
        {"category but no stratification", "Year Species& BA\n", Shape::stratifiedGraph, -3, Shape::stratifiedGraph,
         stratMessage, {}},
        {"stratified without category", "Year Plot$ BA VOL\n", Shape::stratifiedGraph, 0, Shape::stratGraphNOcateg, "",
         {{var("Plot", 1)}, {}, {var("BA", 2), var("VOL", 3)}}},
        {"marker on the last name", "Year BA Plot$\n", Shape::stratifiedGraph, 0, Shape::stratGraphNOcateg, "",
         {{var("Plot", 2)}, {}, {var("BA", 1)}}},
        {"one-character last name", "Year BA X\n", Shape::simpleGraph, 0, Shape::simpleGraph, "",
         {{var("BA", 1), var("X", 2)}}},
        {"runs of blanks and tabs", "  Year \t\t BA\t VOL  \r\n", Shape::simpleGraph, 0, Shape::simpleGraph, "",
         {{var("BA", 1), var("VOL", 2)}}},
        {"blank lines before the header", "\n  \nYear BA\n", Shape::simpleGraph, 0, Shape::simpleGraph, "",
         {{var("BA", 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = write(dir, c.header + "2000 1 2 3\n");
        ScriptedDialogs dialogs;
        ScriptedVariableDialog variables;
        variables.accept({});
        InputDataLine data;
        Shape shape = c.shape;
        EXPECT_EQ(variables.read(shape, path, data), c.result);
        EXPECT_EQ(shape, c.shapeAfter);
        EXPECT_EQ(data.DataLoadStatus(), c.result == 0);
        // Set from the first header name even when the header is refused.
        EXPECT_EQ(data.TimeVariable(), QString("Year"));
        // Either the message or the question, not both: a refused header must end the reading
        // before the dialog opens and before a row is stored.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty());
            ASSERT_EQ(variables.calls.size(), 1u);
            EXPECT_EQ(variables.calls[0].lists, c.lists);
            EXPECT_EQ(variables.calls[0].shape, c.shapeAfter);
            EXPECT_EQ(variables.calls[0].fileName, QString("out.txt"));
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.message);
            EXPECT_EQ(dialogs.messages[0].caption, QString());
            EXPECT_EQ(dialogs.messages[0].buttons, Platform::Dialogs::Buttons::OK);
            EXPECT_TRUE(variables.calls.empty());
            EXPECT_TRUE(data.ItemList().empty());
            EXPECT_TRUE(data.Item2List().empty());
        }
    }
}

TEST(ReadDataFile, HeaderMessagesInFrench)
{
    struct Case {
        QString language;
        Shape shape;
        QString message;
    };
    const QString frenchSimple = QString::fromUtf8(
        "Mauvais fichier d'initialisation pour un graphe simple\n"
        " il ne doit pas contenir de variable de stratification ou de cat\xC3\xA9gorie\n"
        " (Pas les symboles '&' ou '$' dans la premi\xC3\xA8re ligne du fichier) ");
    // The literal is split before the last e because a hex escape takes every hex digit that
    // follows it, and e is one.
    const QString frenchStrat = QString::fromUtf8("Aucune variable de stratification trouv\xC3\xA9" "e");
    const Case cases[] = {
        {QString::fromUtf8("Fran\xC3\xA7" "ais"), Shape::simpleGraph, frenchSimple},
        {QString::fromUtf8("Fran\xC3\xA7" "ais"), Shape::stratifiedGraph, frenchStrat},
        {"Deutsch", Shape::simpleGraph, simpleMessage}, // English for any other language
        {"English", Shape::stratifiedGraph, stratMessage},
    };
    // The language is a setting of the whole program, so it is put back at the end for the tests
    // that follow.
    const QString saved = Languages::getInitLng();
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // A $ name spoils the header for a simple graph, and the lack of one spoils it for a
        // stratified graph.
        const QString path = write(dir, c.shape == Shape::simpleGraph ? "Year Plot$ BA\n" : "Year BA\n");
        Languages::setInitLng(c.language);
        ScriptedDialogs dialogs;
        ScriptedVariableDialog variables;
        InputDataLine data;
        Shape shape = c.shape;
        EXPECT_EQ(variables.read(shape, path, data), -3);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message) << c.language.toStdString();
    }
    Languages::setInitLng(saved);
}

TEST(ReadDataFile, DialogOutcomes)
{
    QTemporaryDir dir;
    const QString path = write(dir, "Year BA\n2000 1\n2001 2\n");
    struct Case {
        bool accepted, back;
        int result;
    };
    // Back and Cancel both leave accepted false; the back flag alone tells -1 from -2.
    for (const Case& c : {Case{false, true, -1}, Case{false, false, -2}, Case{true, false, 0}}) {
        ScriptedVariableDialog variables;
        // The answer names BA even when it is not accepted, so the test also shows that such lists
        // are ignored and no row is read.
        variables.answer = {c.accepted, c.back, {{var("BA", 1)}}, "t"};
        InputDataLine data;
        Shape shape = Shape::simpleGraph;
        EXPECT_EQ(variables.read(shape, path, data), c.result);
        EXPECT_EQ(data.DataLoadStatus(), c.result == 0);
        EXPECT_EQ(data.Item2List().size(), c.result == 0 ? 2u : 0u);
    }
}

TEST(ReadDataFile, EmptyAndMissingFiles)
{
    QTemporaryDir dir;
    ScriptedVariableDialog variables;
    // No bytes at all, or nothing but blank lines, means no header. That is not an error: the
    // result is 0, the table counts as loaded with no rows, and the dialog is not opened, for
    // either shape.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n \n")}) {
        const QString path = write(dir, bytes);
        for (Shape start : {Shape::simpleGraph, Shape::stratifiedGraph}) {
            InputDataLine data;
            Shape shape = start;
            EXPECT_EQ(variables.read(shape, path, data), 0);
            EXPECT_TRUE(data.DataLoadStatus());
            EXPECT_TRUE(data.ItemList().empty() && data.Item2List().empty());
        }
    }
    EXPECT_TRUE(variables.calls.empty());

    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    // Both forms of read are tried: a file on its own, and a list of chosen files with the merged
    // file.
    EXPECT_THROW(variables.read(shape, dir.filePath("none.txt"), data), Platform::FileNotFoundError);
    EXPECT_THROW(variables.read(shape, {}, dir.filePath("none.txt"), data), Platform::FileNotFoundError);
    EXPECT_FALSE(data.DataLoadStatus());
}

TEST(ReadDataFile, SimpleRows)
{
    ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    ScriptedVariableDialog variables;
    // VOL chosen before BA: the order of the choice gives the slots
    variables.accept({{var("VOL", 2), var("BA", 1)}}, "  My title ");
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    ASSERT_EQ(variables.read(shape, TestUtil::fixture("output/simple.txt"), data), 0);
    // VOL was chosen first and goes to slot 1, so var1 below holds VOL and var2 holds BA.
    EXPECT_EQ(data.VarNameList(), QStringList({"VOL", "BA"}));
    EXPECT_EQ(data.GraphicTitleChosenByUser(), QString("  My title "));
    EXPECT_FALSE(data.HasStdDev());
    struct Want {
        int year;
        double var1, var2;
    };
    // the blank line gives no row; a short line leaves the slot without value; a year with a
    // decimal point reads 0, a field that is no number 0
    const Want want[] = {{2000, 10, 1.5}, {2005, 20, 2.5}, {2010, NoValue, 3.5}, {0, 10, 0}};
    const auto& rows = data.Item2List();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].year, want[i].year) << i;
        EXPECT_EQ(rows[i].var1, want[i].var1) << i;
        EXPECT_EQ(rows[i].var2, want[i].var2) << i;
        // Only two variables were chosen; slot 3 keeps NoValue, not 0.
        EXPECT_EQ(rows[i].var3, NoValue) << i;
    }
}

TEST(ReadDataFile, NumbersInTheUsersLocale)
{
    struct Case {
        QLocale locale;
        const char* field;
        double want;
    };
    // The same text can give different numbers. "1.234" is 1.234 in French, which falls back to
    // the plain decimal point, but 1234 in German, where the point groups digits. "1,5" is 1.5 in
    // French and 15 in American English, where the comma groups. A field that cannot be read
    // becomes 0.
    const Case cases[] = {
        {QLocale(QLocale::French, QLocale::France), "1,5", 1.5},
        // a plain number with a decimal point, which the locale cannot read, is that number
        {QLocale(QLocale::French, QLocale::France), "1.5", 1.5},
        {QLocale(QLocale::French, QLocale::France), "-2,5E2", -250},
        {QLocale(QLocale::French, QLocale::France), "12.5", 12.5},
        {QLocale(QLocale::French, QLocale::France), "1.234", 1.234},
        {QLocale(QLocale::French, QLocale::France), "1\u00A0234,5", 1234.5},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,5", 15},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1.5", 1.5},
        {QLocale(QLocale::German, QLocale::Germany), "1.000,25", 1000.25},
        {QLocale(QLocale::German, QLocale::Germany), "12,5", 12.5},
        {QLocale(QLocale::German, QLocale::Germany), "12.5", 12.5},
        {QLocale(QLocale::German, QLocale::Germany), "1.234", 1234},
        {QLocale(QLocale::German, QLocale::Germany), "1\u00A0234,5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ScopedLocale locale(c.locale);
        QTemporaryDir dir;
        const QString path = write(dir, QByteArray("Year BA\n-7 ") + c.field + "\n");
        ScriptedVariableDialog variables;
        variables.accept({{var("BA", 1)}});
        InputDataLine data;
        Shape shape = Shape::simpleGraph;
        ASSERT_EQ(variables.read(shape, path, data), 0);
        ASSERT_EQ(data.Item2List().size(), 1u);
        EXPECT_EQ(data.Item2List()[0].year, -7);
        EXPECT_DOUBLE_EQ(data.Item2List()[0].var1, c.want);
    }
}

TEST(ReadDataFile, AFileWhoseNumbersReadAsZeroIsNamedInOneLogLine)
{
    // The listener holds a reference to log, so it has to be removed before log is destroyed at
    // the end of the test.
    QStringList log;
    const int listener = Platform::Trace::AddListener([&log](const QString& line) { log << line; });
    ScopedLocale french(QLocale(QLocale::French, QLocale::France));
    struct Case {
        const char* name;
        QByteArray text;
        Shape shape;
        Lists chosen;
        QString line; // "" = no log line
    };
    const Lists simple{{var("BA", 1), var("VOL", 2)}};
    const Lists withCategory{{var("Plot", 1)}, {var("Species", 2)}, {var("BA", 3)}};
    const Case cases[] = {
        {"decimal points and commas", "Year BA VOL\n2000 12.5 1,5\n2005 13.25 2\n", Shape::simpleGraph, simple, ""},
        {"the first of several", "\nYear BA VOL\n2000 1,5 2\n\n2005 1,5 n/a\n2010 x 1\n", Shape::simpleGraph, simple,
         "the first is \"n/a\" on line 5, column 3 (VOL)."},
        {"a column not chosen is not read", "Year BA Note\n2000 1,5 n/a\n", Shape::simpleGraph, {{var("BA", 1)}}, ""},
        {"the year is read by its own rule", "Year BA\n2000.5 1,5\n", Shape::simpleGraph, {{var("BA", 1)}}, ""},
        {"a name twice in the header", "Year BA BA\n2000 1,5 x\n", Shape::simpleGraph, {{var("BA", 2)}},
         "the first is \"x\" on line 2, column 3 (BA)."},
        {"stratified", "Year Plot$ Species& BA\n2000 P1 Oak 1 234,5\n2005 P1 Oak 3,5.1\n", Shape::stratifiedGraph,
         withCategory, "the first is \"3,5.1\" on line 3, column 4 (BA)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        QTemporaryDir dir;
        const QString path = write(dir, c.text);
        ScriptedVariableDialog variables;
        variables.accept(c.chosen);
        InputDataLine data;
        Shape shape = c.shape;
        ASSERT_EQ(variables.read(shape, path, data), 0);
        if (c.line.isEmpty()) {
            EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
        } else {
            ASSERT_EQ(log.size(), 1) << log.join("\n").toStdString();
            EXPECT_TRUE(log[0].startsWith("The file " + path + " holds fields that are no number and are read as 0; "))
                << log[0].toStdString();
            EXPECT_TRUE(log[0].endsWith(c.line)) << log[0].toStdString();
        }
    }

    // An average names the chosen file that holds the field, not the merged file; "***" is no fault.
    log.clear();
    QTemporaryDir dir;
    const QString a = write(dir, "Year BA\n2000 1.5\n", "a.txt");
    const QString b = write(dir, "Year BA VOL\n2000 2,5 7\n2005 ? 8\n", "b.txt");
    const QString merged = MergedAverageFile::Merge({a, b}, MergedAverageFile::Variant::Line, dir.path());
    ScriptedVariableDialog variables;
    variables.accept({{var("BA", 1), var("VOL", 2)}});
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    ASSERT_EQ(variables.read(shape, {a, b}, merged, data), 0);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("The file " + b + " holds")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith("the first is \"?\" on line 3, column 2 (BA).")) << log[0].toStdString();
    Platform::Trace::RemoveListener(listener);
}

TEST(ReadDataFile, StratifiedRowsWithCategory)
{
    ScriptedVariableDialog variables;
    variables.accept({{var("Plot", 1)}, {var("Species", 2)}, {var("BA", 3)}}, "G");
    InputDataLine data;
    Shape shape = Shape::stratifiedGraph;
    ASSERT_EQ(variables.read(shape, TestUtil::fixture("output/run1.txt"), data), 0);
    EXPECT_EQ(shape, Shape::stratifiedGraph);
    EXPECT_EQ(data.StratVarName(), QStringList({"Plot"}));
    EXPECT_EQ(data.CategVarName(), std::optional<QString>("Species"));
    EXPECT_EQ(data.VarName(), QString("BA"));
    const auto& rows = data.ItemList();
    ASSERT_EQ(rows.size(), 3u);
    // A single stratum goes into ThirdStratVar, and the other two texts stay empty.
    EXPECT_EQ(rows[1].ThirdStratVar, QString("1"));
    EXPECT_EQ(rows[1].Plot_ID, QString(""));
    EXPECT_EQ(rows[1].plot, QString(""));
    EXPECT_EQ(rows[1].species, QString::fromUtf8("Pin\xC3\xA9"));
    EXPECT_EQ(rows[1].year, 2000);
    // With a category the one plotted variable goes into var and the slots stay without value;
    // without one the values go to the slots, as the next test shows.
    EXPECT_EQ(rows[1].var, 5);
    EXPECT_EQ(rows[1].var1, NoValue);
    EXPECT_FALSE(data.SortFlag());
}

TEST(ReadDataFile, ShortStratifiedLinesAndTheDeviationColumn)
{
    // 102 columns: Year, A$, B$, C$, Cat& at 4 or 101, V at 5, plain columns up to 101
    auto header = [](int catAt) {
        // Year, three strata and the columns 4 to 101 make 102 columns. With catAt -1 no column
        // gets the & mark.
        QByteArray h = "Year A$ B$ C$";
        for (int i = 4; i <= 101; ++i)
            h += i == catAt ? " Cat&" : (i == 5 ? " V" : " P" + QByteArray::number(i));
        return h + "\n";
    };
    auto line = [](int catAt) {
        QByteArray l = "2000 a b c";
        // Index 100 is the deviation column: it holds 0.25 and the plain columns hold 7, so a
        // value taken from the wrong place shows.
        for (int i = 4; i <= 101; ++i)
            l += i == catAt ? " oak" : (i == 100 ? " 0.25" : " 7");
        return l + "\n";
    };
    struct Case {
        const char* name;
        int catAt;
        bool withCategory;
        bool hasStdDev;
    };
    const Case cases[] = {
        {"category before index 100: the scan stops before it", 4, true, false},
        {"category after index 100", 101, true, true},
        {"without category every field is looked at", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // a second line ending after the first stratification column
        const QString path = write(dir, header(c.catAt) + line(c.catAt) + "2005 a\n");
        ScriptedVariableDialog variables;
        if (c.withCategory)
            variables.accept({{var("A", 1), var("B", 2), var("C", 3)}, {var("Cat", c.catAt)}, {var("V", 5)}});
        else
            variables.accept({{var("A", 1), var("B", 2), var("C", 3)}, {}, {var("V", 5), var("P6", 6)}});
        InputDataLine data;
        Shape shape = Shape::stratifiedGraph;
        ASSERT_EQ(variables.read(shape, path, data), 0);
        // Whether a deviation is found depends on where the scan of a line ends. A scan that stops
        // before index 100 leaves the table without deviations, and its rows hold 0.
        EXPECT_EQ(data.HasStdDev(), c.hasStdDev);
        const auto& rows = data.ItemList();
        ASSERT_EQ(rows.size(), 2u);
        // The strata fill ThirdStratVar, Plot_ID and plot in the order they were chosen: a, b, c.
        EXPECT_EQ(rows[0].ThirdStratVar + rows[0].Plot_ID + rows[0].plot, QString("abc"));
        EXPECT_EQ(rows[0].stddev, c.hasStdDev ? 0.25 : 0);
        if (c.withCategory) {
            EXPECT_EQ(rows[0].species, QString("oak"));
            EXPECT_EQ(rows[0].var, 7);
        } else {
            EXPECT_EQ(rows[0].species, QString(""));
            // NotRead marks a value that no field was read into; without a category the chosen
            // variables go to the slots instead.
            EXPECT_EQ(rows[0].var, InputDataLine::NotRead);
            EXPECT_EQ(rows[0].var1, 7);
            EXPECT_EQ(rows[0].var2, 7);
            EXPECT_EQ(rows[0].var3, NoValue);
            EXPECT_EQ(data.VarNameList(), QStringList({"V", "P6"}));
        }
        // The line "2005 a" still gives a row: what it holds is kept, the missing texts are empty
        // and var stays NotRead.
        EXPECT_EQ(rows[1].year, 2005);
        EXPECT_EQ(rows[1].ThirdStratVar, QString("a"));
        EXPECT_EQ(rows[1].Plot_ID, QString(""));
        EXPECT_EQ(rows[1].plot, QString(""));
        EXPECT_EQ(rows[1].species, QString(""));
        EXPECT_EQ(rows[1].var, InputDataLine::NotRead);
    }
}

TEST(ReadDataFile, MergedFileMarksOfMissingColumns)
{
    QTemporaryDir dir;
    // tabs, and a no-break space as one more kind of white space
    const QString path = write(dir, "Year\tPlot$\tSpecies&\tBA\tVOL\t\r\n"
                                    "2000\t1\tOak\t2\t***\t\r\n"
                                    "2000\t***\tOak\t***\t5\t\r\n"
                                    "2005\xC2\xA0" "1\tOak\t4\t6\t\r\n");
    {
        // with category: a line without the plotted variable gives no row
        ScriptedVariableDialog variables;
        variables.accept({{var("Plot", 1)}, {var("Species", 2)}, {var("BA", 3)}});
        InputDataLine data;
        Shape shape = Shape::stratifiedGraph;
        ASSERT_EQ(variables.read(shape, {"a.txt", "b.txt"}, path, data), 0);
        // The names of the chosen files reach the dialog as given, while the rows come from the
        // merged file at path.
        EXPECT_EQ(variables.calls[0].dataList, QStringList({"a.txt", "b.txt"}));
        // The second data line has "***" under BA and is dropped, which leaves 2 of 3.
        ASSERT_EQ(data.ItemList().size(), 2u);
        EXPECT_EQ(data.ItemList()[1].year, 2005);
        EXPECT_EQ(data.ItemList()[1].var, 4);
    }
    {
        // without category: "***" is a stratum text and no value in a slot
        ScriptedVariableDialog variables;
        variables.accept({{var("Plot", 1)}, {}, {var("BA", 3), var("VOL", 4)}});
        InputDataLine data;
        Shape shape = Shape::stratifiedGraph;
        ASSERT_EQ(variables.read(shape, {}, path, data), 0);
        const auto& rows = data.ItemList();
        // No line is dropped here: each slot can lack its value on its own.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].var2, NoValue);
        EXPECT_EQ(rows[1].ThirdStratVar, QString("***"));
        EXPECT_EQ(rows[1].var1, NoValue);
        EXPECT_EQ(rows[1].var2, 5);
    }
    {
        // simple: an average leaves the missing value out
        const QString simplePath = write(dir, "Year\tBA\t\r\n2000\t2\t\r\n2000\t***\t\r\n2000\t4\t\r\n", "s.txt");
        ScriptedVariableDialog variables;
        variables.accept({{var("BA", 1)}});
        InputDataLine data;
        Shape shape = Shape::simpleGraph;
        ASSERT_EQ(variables.read(shape, {}, simplePath, data), 0);
        data.ComputeSimpleAverage();
        ASSERT_EQ(data.Item2List().size(), 1u);
        // (2 + 4) / 2 = 3; counting the missing value as 0 would give 2.
        EXPECT_EQ(data.Item2List()[0].var1, 3);
    }
}

TEST(ReadDataFile, TheRowsReservedStayWithinTheFilesSize)
{
    // Short lines first, from which the table's size is guessed, then long ones.
    QByteArray bytes = "Year BA\n";
    // These 1000 lines take 4 bytes each and the 2000 after them 495, about 994000 bytes in all. A
    // guess from the short lines alone would be near 248500 rows where there are 3000.
    for (int k = 0; k < 1000; ++k)
        bytes += "1 2\n";
    const QByteArray filler(490, 'x');
    for (int k = 0; k < 2000; ++k)
        bytes += "3 4 " + filler + "\n";
    QTemporaryDir dir;
    const QString path = write(dir, bytes);
    ScriptedVariableDialog variables;
    variables.answer = {true, false, {{var("BA", 1)}}, "t"};
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    ASSERT_EQ(variables.read(shape, path, data), 0);
    const auto& rows = data.Item2List();
    ASSERT_EQ(rows.size(), 3000u);
    // The reserved memory may reach the file's size or twice what the rows need, whichever is
    // larger. The factor 2 leaves room for a vector that grows by doubling.
    EXPECT_LE(rows.capacity() * sizeof(InputDataLine::Item2), std::max<size_t>(bytes.size(), 2 * rows.size() * sizeof(InputDataLine::Item2)));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// In a child process whose memory is limited: a file whose rows need more than is left.
[[noreturn]] void readTooBigAFile(const QString& path)
{
    // The limit is set from the present address space, read in kB from the VmSize line, because
    // what the process already takes is not known beforehand.
    long vmKb = 0;
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& l : status.readAll().split('\n'))
            if (l.startsWith("VmSize:"))
                vmKb = l.mid(7).trimmed().split(' ').value(0).toLong();
    // 200 MB above the present size, turned from kB into bytes. The file's rows would need more
    // than 550 MB.
    struct rlimit limit = {rlim_t(vmKb + 200 * 1024) * 1024, rlim_t(vmKb + 200 * 1024) * 1024};
    setrlimit(RLIMIT_AS, &limit);
    ScriptedVariableDialog variables;
    variables.answer = {true, false, {{var("BA", 1)}}, "t"};
    InputDataLine data;
    Shape shape = Shape::simpleGraph;
    // The exit code carries the outcome to the parent: 0 for the expected message, 3 for an
    // IOError with another text, 2 for another exception and 1 when the reading succeeds. _Exit
    // ends the process at once, without destructors or exit handlers.
    try {
        variables.read(shape, path, data);
    } catch (const Platform::IOError& e) {
        std::_Exit(e.Message().contains("too big") ? 0 : 3);
    } catch (...) {
        std::_Exit(2);
    }
    std::_Exit(1);
}

} // namespace

TEST(ReadDataFileDeathTest, AFileTooBigForMemoryFailsWithAMessage)
{
    // 10 million rows of about 56 bytes each from 40 MB of text.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    {
        // The inner block closes the file, so its last bytes are written before anything reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Year BA\n");
        // 2^18 lines of 4 bytes are 1 MB; 40 such blocks give 10485760 rows.
        const QByteArray block = QByteArray("1 2\n").repeated(1 << 18);
        for (int k = 0; k < 40; ++k)
            f.write(block);
    }
    // The child then starts the test program afresh and runs this test up to the exit check,
    // instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readTooBigAFile(path), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(ReadDataFile, LargeMergedFileKeepsTheOrderOfItsLines)
{
    // Large enough to be read on several threads: every row must come back in file order, blank
    // lines skipped and rows without the plotted value left out.
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const int lines = 260000;
    QByteArray text = "Year\tPlot$\tSpecies&\tBA\t\r\n";
    text.reserve(lines * 32);
    // Year and plot come from r % 90 and r / 90, so each line has its own pair and two lines that
    // changed places would show.
    for (int r = 0; r < lines; ++r) {
        if (r % 1000 == 7)
            text += "\r\n";
        text += QByteArray::number(2000 + r % 90) + '\t' + QByteArray::number(r / 90) + '\t'
            + (r % 3 ? "oak" : "pine") + '\t'
            + (r % 5000 == 11 ? QByteArray("***") : QByteArray::number(r * 0.5, 'f', 1)) + "\t\r\n";
    }
    QTemporaryDir dir;
    const QString path = write(dir, text, QStringLiteral("run1_average_tempfile.txt"));
    // Guards the size of the test itself: with a smaller text the reading might stay on one
    // thread, and joining the threads' rows in order would not be tested.
    ASSERT_GT(text.size(), 4 << 20);
    ScriptedVariableDialog variables;
    variables.accept({{var("Plot", 1)}, {var("Species", 2)}, {var("BA", 3)}});
    InputDataLine data;
    Shape shape = Shape::stratifiedGraph;
    ASSERT_EQ(variables.read(shape, {"run1.txt"}, path, data), 0);
    const auto& rows = data.ItemList();
    ASSERT_EQ(rows.size(), size_t(lines - lines / 5000 - (lines % 5000 > 11 ? 1 : 0)));
    // i counts the rows that came back and r the lines written, so i moves on only for lines that
    // have a value.
    size_t i = 0;
    for (int r = 0; r < lines; ++r) {
        if (r % 5000 == 11)
            continue;
        const InputDataLine::Item& row = rows[i++];
        ASSERT_EQ(row.year, 2000 + r % 90) << r;
        ASSERT_EQ(row.ThirdStratVar, QString::number(r / 90)) << r;
        ASSERT_EQ(row.species, r % 3 ? "oak" : "pine") << r;
        // Multiples of 0.5 are exact both in a double and with one decimal, so plain equality
        // holds.
        ASSERT_EQ(row.var, r * 0.5) << r;
    }
}
