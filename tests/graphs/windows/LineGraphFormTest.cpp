/*
 * Drives LineGraphForm through loading, reselecting variables, its menus, saved graph files and
 * painting, with scripted answers in place of a user. Answers are queued before the action that
 * opens a dialog and are used up in order, so a test has to queue them in the order in which the
 * window will ask. The variable dialog is answered through QueuedVariableDialog, the stratum and
 * line style dialogs through ScriptedDialogs, which also records the messages shown. Results are
 * read from the window's load status, its graph document, its menus and the trace lines that the
 * fixture collects.
 */
#include "GraphData.h"
#include "GraphFile.h"
#include "InputDataLine.h"
#include "Languages.h"
#include "LineGraphForm.h"
#include "LineGraphWindowSupport.h"
#include "LineInputParmsForm.h"
#include "LineStyleForm.h"
#include "ScriptedDialogs.h"
#include "TestGraphWindow.h"
#include "Trace.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;
using Computation = GraphDetails::GraphTypeComputation;

namespace {

// Holds what the tests share: the scripted dialogs, a temporary folder for input files and the
// trace lines written while a test runs. Language and trace listeners are global to the process,
// so both are put back in TearDown, which runs even when an ASSERT ends a test early.
class LineGraphFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The listener writes into this fixture, so it must be removed before the fixture goes
        // away; the handle is kept for that.
        traceHandle = Platform::Trace::AddListener([this](const QString& line) { trace << line; });
    }
    void TearDown() override
    {
        Platform::Trace::RemoveListener(traceHandle);
        Languages::setInitLng(QStringLiteral("English"));
    }

    // A loaded window and the status its signal reported.
    std::unique_ptr<LineGraphForm> load(Shape shape, const QStringList& files, Computation computation,
                                        int* reported = nullptr)
    {
        auto w = std::make_unique<LineGraphForm>(shape, files, computation);
        // The dialog must be in place before Load, which asks for the variables while it runs.
        w->SetVariableDialog(variables.dialog());
        // 99 is none of the statuses from -2 to 1, so if the signal never came, the comparison
        // after Load would fail.
        int status = 99;
        QObject::connect(w.get(), &GraphForm::loadFinished,
                         [&status](LoadOutcome outcome) { status = DataLoadStatusOf(outcome); });
        w->Load();
        EXPECT_EQ(status, w->DataLoadStatus());
        if (reported)
            *reported = status;
        return w;
    }

    // The trace line with this text is how the tests tell a graph that was really built from a
    // document that merely exists.
    QStringList created() const { return trace.filter(QStringLiteral(" created.")); }

    // The stratum dialog: OK on its first values (checking the first category value), or Back.
    void stratumOk()
    {
        dialogs.execAnswers.push_back([](QDialog& d) {
            auto& f = static_cast<LineInputParmsForm&>(d);
            // Without a category variable the list is empty and there is nothing to check.
            if (f.checkedListBox1->count() > 0)
                f.categoryClicked(0);
            f.lineBtnOK->click();
            return d.result();
        });
    }
    void stratumBack()
    {
        dialogs.execAnswers.push_back([](QDialog& d) {
            static_cast<LineInputParmsForm&>(d).lineBtnBack->click();
            return d.result();
        });
    }

    ScriptedDialogs dialogs;
    QueuedVariableDialog variables;
    QTemporaryDir dir;
    QStringList trace;
    int traceHandle = 0;
};

QStringList texts(QMenu* menu)
{
    // Hidden entries are left out, so the lists compared are what a user would see.
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

} // namespace

TEST_F(LineGraphFormTest, LoadOutcomesOfAOneFileWindow)
{
    const QString simple = writeSimple(dir, "run1.txt");
    const QString strat = writeStratified(dir, "strat.txt");
    // The columns don't follow from one another. After Cancel, Back or a refused header the window
    // still has a document, but no graph was created. With the stratum dialog cancelled the status
    // is 1, since the data were read, and yet there is no document.
    struct Case {
        const char* name;
        Shape shape;
        QString file;
        std::function<void()> answer;
        int status;
        bool graph;
        bool graphCreated;
        size_t messages;
    } cases[] = {
        {"cancelled", Shape::simpleGraph, simple, [&] { variables.cancel(); }, -2, true, false, 0},
        {"back", Shape::simpleGraph, simple, [&] { variables.back(); }, -1, true, false, 0},
        {"header of another shape", Shape::simpleGraph, strat, [] {}, -1, true, false, 1},
        {"missing file", Shape::simpleGraph, dir.filePath("none.txt"), [] {}, 0, false, false, 2},
        {"built", Shape::simpleGraph, simple, [&] { variables.ok({{column("VOL", 2)}}); }, 1, true, true, 0},
        {"stratum cancelled", Shape::stratifiedGraph, strat,
         [&] { variables.ok({{column("Plot", 1)}, {column("Species", 2)}, {column("BA", 3)}}); }, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so trace lines and messages of the case before would be
        // counted again.
        trace.clear();
        dialogs.messages.clear();
        c.answer();
        int reported = 99;
        auto w = load(c.shape, {c.file}, Computation::Default, &reported);
        EXPECT_EQ(reported, c.status);
        EXPECT_EQ(w->GraphDetails() != nullptr, c.graph);
        EXPECT_EQ(created().size(), c.graphCreated ? 1 : 0);
        EXPECT_EQ(dialogs.messages.size(), c.messages);
    }
}

TEST_F(LineGraphFormTest, TitlesAndTheCreatedLine)
{
    const QString simple = writeSimple(dir, "run1.txt");
    // The blanks around the title are there on purpose: the document and the trace line must both
    // hold the trimmed text.
    variables.ok({{column("BA", 1), column("VOL", 2)}}, " Growth ");
    auto w = load(Shape::simpleGraph, {simple}, Computation::Default);
    EXPECT_EQ(w->windowTitle(), QString("Input file : run1.txt"));
    EXPECT_EQ(created(), (QStringList{"Graph Growth created."}));
    EXPECT_EQ(w->GraphDetails()->Details().Title(), QString("Growth"));

    // The language applies to windows created from here on and stays set until TearDown.
    Languages::setInitLng(QStringLiteral("Fran\u00e7ais"));
    variables.ok({{column("BA", 1)}});
    auto french = load(Shape::simpleGraph, {simple}, Computation::Default);
    EXPECT_EQ(french->windowTitle(), QString("Fichier d'initialisation : run1.txt"));

    auto missing = load(Shape::simpleGraph, {dir.filePath("gone.txt")}, Computation::Default);
    EXPECT_EQ(missing->windowTitle(), QString("No graph"));
    // ASSERT, because the lines below index into the messages.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "The data file " + QDir::cleanPath(dir.filePath("gone.txt")) + " cannot be found");
    EXPECT_EQ(dialogs.messages[0].caption, QString("Error"));
}

TEST_F(LineGraphFormTest, AverageWindowsEachKeepTheirOwnMergedFile)
{
    const QStringList files{writeSimple(dir, "run1.txt"), writeSimple(dir, "run2.txt", 2)};
    // The first answer goes to window a and the second to window b, so the two show different
    // columns of the same inputs.
    variables.ok({{column("BA", 1)}});
    variables.ok({{column("VOL", 2)}});
    auto a = load(Shape::simpleGraph, files, Computation::Average);
    auto b = load(Shape::simpleGraph, files, Computation::Average);
    ASSERT_EQ(a->DataLoadStatus(), 1);
    ASSERT_EQ(b->DataLoadStatus(), 1);
    // The title leaves out the _tempfile part of the real file name.
    EXPECT_EQ(a->windowTitle(), QString("Input file : run1_average.txt"));
    EXPECT_EQ(b->windowTitle(), QString("Input file : run1_average.txt"));
    const QString pathA = a->MergedFilePath(), pathB = b->MergedFilePath();
    EXPECT_EQ(QFileInfo(pathA).fileName(), QString("run1_average_tempfile.txt"));
    // Both windows merge the same inputs and so arrive at the same file name; separate folders
    // keep one from overwriting the other's data.
    EXPECT_NE(pathA, pathB);
    // Nothing is written beside the inputs, unlike a direct call of the merger, which puts its
    // file next to the first one.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("run1_average_tempfile.txt")));
    EXPECT_EQ(a->DataFilePath(), pathA);
    // averaged over the two files: BA 2, 3, 4, 5
    EXPECT_DOUBLE_EQ(a->GraphDetails()->DataItems()(0, 1), 2.0);
    EXPECT_EQ(variables.fileNames.last(), QString("run1_average_tempfile.txt"));

    // Releasing a window deletes its own merged file alone; the other window keeps both its file
    // and its graph.
    a.reset();
    EXPECT_FALSE(QFileInfo::exists(pathA));
    EXPECT_TRUE(QFileInfo::exists(pathB));
    EXPECT_EQ(b->GraphDetails()->DataLabels().value(1), QString("VOL"));
}

TEST_F(LineGraphFormTest, AWindowReleasedWithoutAGraphTakesItsMergedFileWithIt)
{
    const QStringList files{writeSimple(dir, "run1.txt"), writeSimple(dir, "run2.txt")};
    // The files are merged before the variable dialog opens, so the merged file exists even though
    // the user cancels.
    variables.cancel();
    auto w = load(Shape::simpleGraph, files, Computation::Average);
    EXPECT_EQ(w->DataLoadStatus(), -2);
    const QString merged = w->MergedFilePath();
    ASSERT_TRUE(QFileInfo::exists(merged));
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(merged));
    // The folder was made for this one file and has to go with it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(merged).path()));
}

TEST_F(LineGraphFormTest, BackInTheStratumDialogShowsTheVariableDialogAgainWithoutMergingAgain)
{
    const QStringList files{writeStratified(dir, "s1.txt", false), writeStratified(dir, "s2.txt", false)};
    // The empty list in the middle means no category variable. These files lack the Species
    // column, so BA is at position 2 instead of 3.
    const GraphDataFile::VariableLists chosen{{column("Plot", 1)}, {}, {column("BA", 2)}};
    variables.ok(chosen);
    // The second answer has a title of its own, which shows below that the graph was built from it
    // and not from the first.
    variables.ok(chosen, "Second");
    // While the user goes back, a chosen file changes: the window reads its own merged file
    // again instead of merging over it.
    dialogs.execAnswers.push_back([&](QDialog& d) {
        // The new header has an extra column. Had the files been merged again, the second dialog
        // would have been offered Extra and its lists would differ from the first ones.
        TestUtil::writeBytes(files[1], "Year Plot$ BA VOL Extra\n2000 P1 1 2 3\n");
        static_cast<LineInputParmsForm&>(d).lineBtnBack->click();
        return d.result();
    });
    stratumOk();
    auto w = std::make_unique<LineGraphForm>(Shape::stratifiedGraph, files, Computation::Average);
    w->SetVariableDialog(variables.dialog());
    w->Load();
    ASSERT_EQ(w->DataLoadStatus(), 1);
    ASSERT_NE(w->GraphDetails(), nullptr);
    ASSERT_EQ(variables.shapes.size(), 2u);
    EXPECT_EQ(variables.lists[1], variables.lists[0]);
    // The shape asked for was stratifiedGraph; with no category chosen the window changes it to
    // the variant without one.
    EXPECT_EQ(w->Shape(), Shape::stratGraphNOcateg);
    EXPECT_EQ(w->GraphDetails()->Details().Title(), QString("Second"));
    EXPECT_EQ(w->GraphDetails()->YrsIntrvls(), 10);
    EXPECT_EQ(dialogs.execDialogs, (QStringList{"LineInputParmsForm", "LineInputParmsForm"}));
}

TEST_F(LineGraphFormTest, TheStratumDialogOfAWindowStillLoadingIsCentredOnTheWindowThatOpenedIt)
{
    // The graph window is not shown before its graph is built: the dialog goes over the main
    // window, not over the corner where the hidden window lies.
    QWidget opener;
    opener.setGeometry(400, 300, 600, 400);
    opener.show();
    variables.ok({{column("Plot", 1)}, {column("Species", 2)}, {column("BA", 3)}});
    QPoint centre;
    dialogs.execAnswers.push_back([&](QDialog& d) {
        // A dialog gets its place over its parent when it is shown, so its centre can be read only
        // after this call.
        d.show();
        centre = d.frameGeometry().center();
        auto& f = static_cast<LineInputParmsForm&>(d);
        f.categoryClicked(0);
        f.lineBtnOK->click();
        return d.result();
    });
    auto* w = new LineGraphForm(Shape::stratifiedGraph, {writeStratified(dir, "strat.txt")}, Computation::Default,
                                &opener);
    w->SetVariableDialog(variables.dialog());
    w->Load();
    // If the dialog never ran, centre would still be the default point (0, 0) and the distance
    // below would mean nothing.
    ASSERT_EQ(dialogs.execDialogs, QStringList{"LineInputParmsForm"});
    EXPECT_FALSE(w->isVisible());
    // The distance is the horizontal plus the vertical offset; a few pixels are allowed for
    // rounding and window frames.
    EXPECT_LE((centre - opener.frameGeometry().center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y();
}

TEST_F(LineGraphFormTest, BackOrCancelInAReselectionChangesNothing)
{
    struct Case {
        const char* name;
        bool category;
    } cases[] = {{"with category", true}, {"without category", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeStratified(dir, c.category ? "c.txt" : "n.txt", c.category);
        variables.ok(c.category ? GraphDataFile::VariableLists{{column("Plot", 1)}, {column("Species", 2)}, {column("BA", 3)}}
                                : GraphDataFile::VariableLists{{column("Plot", 1)}, {}, {column("BA", 2)}});
        stratumOk();
        auto w = load(Shape::stratifiedGraph, {file}, Computation::Default);
        ASSERT_NE(w->GraphDetails(), nullptr);
        // The address identifies the document: the same pointer after a reselection means that
        // nothing was rebuilt.
        GraphData* before = w->GraphDetails();
        // Error bars act as a mark here. A rebuilt document starts without them, so their survival
        // shows that the old one was left alone.
        before->SetShowErrorBars(true);
        before->SetErrorBarsYear({2000});
        const QString title = w->windowTitle();

        stratumBack();
        // A stratified window takes its answer here from the stratum dialog, whereas a simple
        // graph asks for the variables again. Back is tried first, then closing the dialog, and
        // each click uses up one queued answer.
        w->selectvariablesTsItem_Click();
        dialogs.execAnswers.push_back([](QDialog& d) {
            d.close();
            return d.result();
        });
        w->selectvariablesTsItem_Click();
        EXPECT_EQ(w->GraphDetails(), before);
        EXPECT_TRUE(before->ShowErrorBars());
        EXPECT_EQ(before->ErrorBarsYear(), QList<int>{2000});
        EXPECT_EQ(w->windowTitle(), title);

        // a new choice is a new document, without error bars
        stratumOk();
        w->selectvariablesTsItem_Click();
        // The document is fetched from the window again, because the new choice has replaced the
        // one that before points to.
        ASSERT_NE(w->GraphDetails(), nullptr);
        EXPECT_FALSE(w->GraphDetails()->ShowErrorBars());
        EXPECT_TRUE(w->GraphDetails()->ErrorBarsYear().isEmpty());
        EXPECT_EQ(w->windowTitle(), title);
    }
}

TEST_F(LineGraphFormTest, ReselectionOfASimpleGraphKeepsTheTitleAndStartsAFreshDocument)
{
    const QStringList files{writeSimple(dir, "run1.txt"), writeSimple(dir, "run2.txt", 2)};
    variables.ok({{column("BA", 1)}});
    auto w = load(Shape::simpleGraph, files, Computation::Average);
    // A style set by hand on the first series. The reselection must not carry it over, so the item
    // is back at -1 afterwards.
    w->GraphDetails()->Details().Items[1].LineStyle = 3;
    // VOL is chosen first this time, which moves BA to the second series; that is why its average
    // is read from column 2 below.
    variables.ok({{column("VOL", 2), column("BA", 1)}}, "Again");
    w->selectvariablesTsItem_Click();
    EXPECT_EQ(w->windowTitle(), QString("Input file : run1_average.txt"));
    const GraphData& g = *w->GraphDetails();
    EXPECT_EQ(g.Details().Title(), QString("Again"));
    EXPECT_EQ(g.Details().Items[1].LineStyle, -1);
    EXPECT_DOUBLE_EQ(g.DataItems()(0, 2), 2.0); // BA averaged again: (1 + 3) / 2
    EXPECT_EQ(texts(w->graphLinePatternsTsItem), (QStringList{"VOL", "BA"}));

    // Back or Cancel in the variable dialog: the graph stays
    const GraphData* kept = w->GraphDetails();
    // Just one answer is queued for the two clicks: the first gets Back, the second finds the
    // queue empty, and neither may touch the graph.
    variables.back();
    w->selectvariablesTsItem_Click();
    w->selectvariablesTsItem_Click();
    EXPECT_EQ(w->GraphDetails(), kept);
}

TEST_F(LineGraphFormTest, LinePatternsAndColorsMenusListTheSameSeriesAndSetTheStyle)
{
    variables.ok({{column("BA", 1), column("VOL", 2)}});
    auto w = load(Shape::simpleGraph, {writeSimple(dir, "run1.txt")}, Computation::Default);
    EXPECT_EQ(texts(w->graphLinePatternsTsItem), (QStringList{"BA", "VOL"}));
    EXPECT_EQ(texts(w->graphLinePatternsTsItem), texts(w->graphColorsTsItem));

    dialogs.execAnswers.push_back([](QDialog& d) {
        auto& f = static_cast<LineStyleForm&>(d);
        EXPECT_EQ(f.cbLineStyle->currentText(), QString("[Auto]"));
        // Entry 0 of the box is [Auto], so a pattern's index is one more than the stored style:
        // entry 3 is stored as 2, and automatic as -1.
        f.cbLineStyle->setCurrentIndex(3);
        f.linestyleBtnOK->click();
        return d.result();
    });
    // Menu entries count from 0, but the series start at item 1 of the document, so the second
    // entry changes Items[2].
    w->graphLinePatternsTsItem->actions()[1]->trigger();
    EXPECT_EQ(w->GraphDetails()->Details().Items[2].LineStyle, 2);
    dialogs.execAnswers.push_back([](QDialog& d) {
        auto& f = static_cast<LineStyleForm&>(d);
        // The stored style 2 comes back as the entry labelled 3, which shows that the dialog opens
        // on the current style.
        EXPECT_EQ(f.cbLineStyle->currentText(), QString("3: "));
        f.cbLineStyle->setCurrentIndex(0);
        // Cancel after the selection has moved to [Auto]: the style must still be 2 and not become
        // -1.
        f.linestyleBtnCancel->click();
        return d.result();
    });
    w->graphLinePatternsTsItem->actions()[1]->trigger();
    EXPECT_EQ(w->GraphDetails()->Details().Items[2].LineStyle, 2);

    // File > Open... of another graph file refreshes both menus
    auto other = twoSeriesGraph();
    const QString saved = dir.filePath("other.kelvoline");
    GraphFile::SaveGraphData(*other, saved);
    // The menus are built from the series of the document, so opening a file with other series has
    // to fill both of them anew.
    w->OpenGraphData(saved);
    EXPECT_EQ(texts(w->graphLinePatternsTsItem), (QStringList{"Height", "Diameter"}));
    EXPECT_EQ(texts(w->graphColorsTsItem), (QStringList{"Height", "Diameter"}));
}

TEST_F(LineGraphFormTest, EachEndOfLoadingIsAnOutcomeOfItsOwn)
{
    // Back and a refused header both send the user back to the file dialog (status -1), yet they
    // stay two outcomes.
    const QString simple = writeSimple(dir, "run1.txt");
    const QString strat = writeStratified(dir, "strat.txt");
    struct Case {
        const char* name;
        QString file;
        std::function<void()> answer;
        LoadOutcome outcome;
        int status;
    } cases[] = {
        {"built", simple, [&] { variables.ok({{column("VOL", 2)}}); }, LoadOutcome::Read, 1},
        {"back", simple, [&] { variables.back(); }, LoadOutcome::Back, -1},
        {"cancelled", simple, [&] { variables.cancel(); }, LoadOutcome::Cancelled, -2},
        {"header of another shape", strat, [] {}, LoadOutcome::HeaderRefused, -1},
        {"missing file", dir.filePath("none.txt"), [] {}, LoadOutcome::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        auto w = std::make_unique<LineGraphForm>(Shape::simpleGraph, QStringList{c.file}, Computation::Default);
        w->SetVariableDialog(variables.dialog());
        // NotLoaded is not among the expected outcomes, so a signal that never came would show as
        // a failure.
        LoadOutcome reported = LoadOutcome::NotLoaded;
        QObject::connect(w.get(), &GraphForm::loadFinished, [&reported](LoadOutcome o) { reported = o; });
        EXPECT_EQ(w->Outcome(), LoadOutcome::NotLoaded);
        w->Load();
        EXPECT_EQ(reported, c.outcome);
        EXPECT_EQ(w->Outcome(), c.outcome);
        // The status is coarser than the outcome: Back and HeaderRefused both map to -1, so code
        // that must tell them apart has to use Outcome.
        EXPECT_EQ(w->DataLoadStatus(), c.status);
    }
}

TEST_F(LineGraphFormTest, ShowErrorBarsIsTheWindowsOwnItem)
{
    // Load is not called: the menus and their entries must be complete once the constructor has
    // run.
    auto w = std::make_unique<LineGraphForm>(Shape::simpleGraph, QStringList{}, Computation::Average);
    EXPECT_EQ(texts(w->manageErrorBarsToolStripMenuItem), (QStringList{"Show error bars"}));
    EXPECT_TRUE(Languages::IsRegistered(w->showErrorBarsToolStripMenuItem));
    EXPECT_TRUE(w->showErrorBarsToolStripMenuItem->isVisible());
    EXPECT_EQ(w->showErrorBarsToolStripMenuItem->objectName(), QString("showErrorBarsToolStripMenuItem"));
    QStringList bar;
    for (QAction* a : w->menuStrip1->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Colors", "&Action", "&Refresh", "&Line patterns"}));
    EXPECT_EQ(w->graphActionTsItem->actions().last(), w->graphSelectvariablesTsItem);
}

TEST_F(LineGraphFormTest, SavedFileWindowInFrenchAndReopened)
{
    auto graph = twoSeriesGraph();
    graph->Details().Items[1].LineStyle = -7; // made elsewhere: neither automatic nor a pattern
    const QString saved = dir.filePath("g.kelvoline");
    GraphFile::SaveGraphData(*graph, saved);
    Languages::setInitLng(QStringLiteral("Fran\u00e7ais"));
    LineGraphForm w(saved);
    // Status 0 goes with a failed load elsewhere, but here no data file was loaded at all. A
    // window opened from a saved graph is judged by its document, not by this status.
    EXPECT_EQ(w.DataLoadStatus(), 0);
    ASSERT_NE(w.GraphDetails(), nullptr);
    // A saved graph doesn't come with the output file that the variables were chosen from, so the
    // entry is hidden.
    EXPECT_FALSE(w.graphSelectvariablesTsItem->isVisible());
    EXPECT_EQ(w.manageErrorBarsToolStripMenuItem->title(), QString::fromUtf8("Gérer les barres d'erreur..."));
    EXPECT_EQ(w.showErrorBarsToolStripMenuItem->text(), QString::fromUtf8("Afficher les barres d'erreur"));
    EXPECT_EQ(texts(w.graphLinePatternsTsItem), (QStringList{"Height", "Diameter"}));
    dialogs.execAnswers.push_back([](QDialog& d) {
        // A style that the box has no entry for is shown as [Auto], entry 0, rather than leaving
        // the box without a selection.
        EXPECT_EQ(static_cast<LineStyleForm&>(d).cbLineStyle->currentIndex(), 0);
        return int(QDialog::Rejected);
    });
    w.OnSelectLineStyle(1);
    EXPECT_EQ(dialogs.execDialogs, QStringList{"LineStyleForm"});
    // grab paints the whole window, so the unknown style also has to get through drawing.
    EXPECT_FALSE(w.grab().isNull());
}

namespace {
// A window whose drawing fails at each paint, to test what the base class does with the exception.
class FailingWindow : public LineGraphForm {
public:
    using LineGraphForm::LineGraphForm;

protected:
    // Qt doesn't support exceptions that leave an event handler, so the caller of this method has
    // to catch this one.
    void GraphForm_Paint(QPainter&) override { throw std::runtime_error("drawing failed"); }
};
} // namespace

TEST_F(LineGraphFormTest, ADrawingFailureIsReportedOnceAndTheWindowStaysUsable)
{
    FailingWindow w(Shape::simpleGraph, QStringList{}, Computation::Default);
    w.resize(600, 400);
    // Each grab forces one paint, which makes two failures.
    w.grab();
    w.grab();
    // Lets pending events run before the messages are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.PaintFailures(), 2);
    // Both failures are counted, but the user sees a single message. One box per paint could go on
    // without end, as closing a box may cause the next paint.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString("drawing failed"));
    EXPECT_TRUE(trace.contains(QString("drawing failed")));
}
