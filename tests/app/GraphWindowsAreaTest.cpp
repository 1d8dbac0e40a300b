/*
 * Drives the graph menu commands of a main window with scripted answers in place of the user. A
 * command takes a file from the open-dialog queue, then column choices from the variable queue or
 * a scripted form, and the tests look at the resulting window, the Window menu, the log and the
 * files on disk. Answers are used in the order queued, so they must be in place before the command
 * starts. Windows opened by the graph commands are listed by the area and, for averages, own a
 * merged file that goes with them; windows opened from a saved graph file stay unlisted.
 */
#include "../graphs/windows/LineGraphWindowSupport.h"
#include "MainFormTestSupport.h"

#include "GraphData.h"
#include "GraphFile.h"
#include "GraphForm.h"
#include "GraphWindowsArea.h"
#include "DataUtilities.h"
#include "ExtensionsForm.h"
#include "HistogramGraphForm.h"
#include "LineGraphForm.h"
#include "LineInputParmsForm.h"
#include "MultipleFilesSelectionForm.h"
#include "SelectVariableForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;
using Computation = GraphDetails::GraphTypeComputation;

namespace {

// Adds to the main-window fixture a workspace path and helpers that queue answers. The variable
// queue is made on demand, so a test that never calls vars() runs with the area's own dialog.
class GraphWindowsAreaTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The main window has to exist before its workspace path can be set; that path is later
        // expected as the initial directory of the file dialogs.
        start();
        form->setWorkplacePath(ws.path());
    }
    void TearDown() override
    {
        variables.reset();
        MainFormTest::TearDown();
    }

    GraphWindowsArea& area() { return form->graphWindows(); }
    // The line windows the area makes from now on answer their variable dialog from a queue.
    QueuedVariableDialog& vars()
    {
        // The factory is registered once per queue. After the main window is replaced, variables
        // must be reset too, or the new area would keep its default factory and ignore the queue.
        if (!variables) {
            variables = std::make_unique<QueuedVariableDialog>();
            area().RegisterKind(GraphDetails::GraphTypeType::Line,
                                [this](Shape shape, const QStringList& files, Computation computation, QWidget* parent) {
                                    // The parent passed in takes ownership of the window, so the
                                    // raw pointer does not leak. The dialog is set before the
                                    // window is returned to the area.
                                    auto* window = new LineGraphForm(shape, files, computation, parent);
                                    window->SetVariableDialog(variables->dialog());
                                    return window;
                                });
        }
        return *variables;
    }
    QStringList windowMenu() const
    {
        QStringList out;
        // The menu is read afresh at each call, because its entries follow the list of open
        // windows. Separators become "-" so that a whole menu can be compared as one list.
        for (QAction* a : form->findChild<QMenu*>("windowToolStripMenuItem")->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    void chooseFile(const QString& path) { dialogs->openAnswers.push_back(ScriptedDialogs::Files({path})); }
    // The multiple-file dialog: adds the files, then Ok.
    void chooseFiles(const QStringList& files)
    {
        // This runs later, when the dialog is executed, and not when chooseFiles is called.
        dialogs->execAnswers.push_back([this, files](QDialog& d) {
            auto& f = static_cast<MultipleFilesSelectionForm&>(d);
            // Put at the front because the Add click on the next line asks for files at once; an
            // answer queued earlier for another file dialog would otherwise be used up here.
            dialogs->openAnswers.push_front(ScriptedDialogs::Files(files));
            f.btnAdd->click();
            f.btnOk->click();
            // The script hands back the code that the Ok click left in the dialog, so the caller
            // sees the same result as after a real click.
            return d.result();
        });
    }
    // Opens an average simple graph of BA over the files.
    GraphForm* openAverage(const QStringList& files)
    {
        chooseFiles(files);
        vars().ok({{column("BA", 1)}});
        // Comparing the count before and after tells a new window from an old one: with two
        // windows already listed and no third made, the result is null rather than the second
        // window. Callers assert on it.
        const int before = int(area().GraphFormList().size());
        area().simpleGraphAveragePlot();
        const QList<GraphForm*> list = area().GraphFormList();
        return list.size() > before ? list.last() : nullptr;
    }

    QString writeHistogram(const QString& name)
    {
        const QString path = ws.filePath(name);
        // Three data rows over two classes, 0@10 and 10@20. The histogram test later expects 3
        // cells from them.
        EXPECT_TRUE(TestUtil::writeBytes(path, "Year Plot$ Species& 0@10 10@20 Histogram=DBH Units=Trees/ha\n"
                                               "2025 P1 SAB 10 4\n2025 P1 EPN 3 1\n2030 P1 SAB 8 6\n"));
        return path;
    }

    std::unique_ptr<QueuedVariableDialog> variables;
};

} // namespace

TEST_F(GraphWindowsAreaTest, ACancelledFileDialogOpensNothingAndWritesNoDefaults)
{
    // A defaults file left by the start of the program would hide whether the command writes one,
    // so it is removed first. With no answer queued, the scripted file dialog counts as cancelled.
    QFile::remove(defaultsPath());
    area().simpleGraphSinglePlot();
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(dialogs->openRequests[0].title, QString("Select input file"));
    EXPECT_EQ(dialogs->openRequests[0].initialDirectory, ws.path());
    EXPECT_EQ(dialogs->openRequests[0].filter, QString("Input Files (*.txt)|*.txt"));
    EXPECT_TRUE(area().ListPath().isEmpty());
    EXPECT_TRUE(area().GraphFormList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(defaultsPath()));
    EXPECT_FALSE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());
}

TEST_F(GraphWindowsAreaTest, ASingleResultWindowIsListedUntilItCloses)
{
    QFile::remove(defaultsPath());
    const QString file = writeSimple(ws, "run1.txt");
    chooseFile(file);
    vars().ok({{column("BA", 1)}});
    area().simpleGraphSinglePlot();
    EXPECT_TRUE(QFileInfo::exists(defaultsPath())); // written once a file is chosen
    ASSERT_EQ(area().GraphFormList().size(), 1);
    // A guarded pointer, since the window is deleted below and the test needs to see that happen.
    QPointer<GraphForm> w = area().GraphFormList().first();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), form.get());
    // owned by the main window, yet placed as a window of its own: centred on the screen
    const QPoint centre = w->screen()->availableGeometry().center();
    // The centre is a whole pixel, so odd and even sizes round differently; one pixel off in each
    // direction gives a distance of 2, which still passes.
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 2);
    EXPECT_FALSE(w->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    EXPECT_EQ(windowMenu(), (QStringList{"Input file : run1.txt", "-", "Minimize all", "Normalize all", "Maximize all",
                                         "Close all"}));
    EXPECT_TRUE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());

    w->close();
    QCoreApplication::processEvents();
    // Deferred deletions are not reliably delivered by processEvents when no event loop is
    // running, so they are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(area().GraphFormList().isEmpty());
    EXPECT_TRUE(windowMenu().isEmpty());
    EXPECT_FALSE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_TRUE(logLines().contains("Input file : run1.txt closed."));
    EXPECT_TRUE(logLines().contains("Graph Growth created."));
    EXPECT_TRUE(QFileInfo::exists(file)); // a single-result window deletes nothing
}

TEST_F(GraphWindowsAreaTest, BackAsksForTheFileAgainAndCancelEnds)
{
    const QString file = writeSimple(ws, "run1.txt");
    // Two answers for one command: Back in the variable dialog discards the first choice of file
    // and asks again, and the second round ends with Ok. That makes 2 file requests but 1 window.
    chooseFile(file);
    chooseFile(file);
    vars().back();
    vars().ok({{column("VOL", 2)}});
    area().simpleGraphSinglePlot();
    EXPECT_EQ(dialogs->openRequests.size(), 2u);
    EXPECT_EQ(area().GraphFormList().size(), 1);

    chooseFile(file);
    // Cancel ends the command without another file request, so the total rises from 2 to 3 and the
    // window count stays at 1.
    vars().cancel();
    area().simpleGraphSinglePlot();
    EXPECT_EQ(dialogs->openRequests.size(), 3u);
    EXPECT_EQ(area().GraphFormList().size(), 1);
}

TEST_F(GraphWindowsAreaTest, TheRealVariableDialogIsTheReadersDialog)
{
    chooseFile(writeSimple(ws, "run1.txt"));
    // vars() is deliberately absent from this test, since calling it would replace the factory.
    // The form the area opens by default is answered through the general dialog queue instead.
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& f = static_cast<SelectVariableForm&>(d);
        f.graphicTitleBox->setText("Basal area");
        f.StartVarAvToSelectButton->click();
        f.lineBtnOK->click();
        return d.result();
    });
    area().simpleGraphSinglePlot();
    ASSERT_EQ(area().GraphFormList().size(), 1);
    EXPECT_EQ(dialogs->execDialogs, QStringList{"SelectVariableForm"});
    EXPECT_EQ(area().GraphFormList().first()->GraphDetails()->Details().Title(), QString("Basal area"));
}

TEST_F(GraphWindowsAreaTest, TwoAverageWindowsOnTheSameFirstFileKeepTheirDataUntilEachCloses)
{
    const QStringList files{writeSimple(ws, "a.txt"), writeSimple(ws, "b.txt", 2)};
    for (bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "A then B" : "B then A");
        GraphForm* a = openAverage(files);
        GraphForm* b = openAverage(files);
        ASSERT_TRUE(a && b);
        // Both windows average the same files, so the paths must differ even though the menu shows
        // the same text twice. Sharing one file would let the first window to close take the
        // other's data.
        const QString mergedA = a->MergedFilePath(), mergedB = b->MergedFilePath();
        ASSERT_NE(mergedA, mergedB);
        EXPECT_EQ(windowMenu().mid(0, 2), (QStringList{"Input file : a_average.txt", "Input file : a_average.txt"}));
        GraphForm* first = firstClosesFirst ? a : b;
        GraphForm* second = firstClosesFirst ? b : a;
        // The paths are copied while both windows are alive, because a closed window may be
        // deleted and must not be asked again.
        const QString firstMerged = first->MergedFilePath(), secondMerged = second->MergedFilePath();
        first->close();
        EXPECT_FALSE(QFileInfo::exists(firstMerged));
        EXPECT_TRUE(QFileInfo::exists(secondMerged));
        // The first window's file is gone by now. Reading a value and painting the window shows
        // that the second one does not depend on it.
        EXPECT_EQ(second->GraphDetails()->DataItems()(0, 1), 2.0);
        EXPECT_FALSE(second->grab().isNull());
        // a single-result window on the same first file leaves the average's file alone
        chooseFile(files[0]);
        vars().ok({{column("BA", 1)}});
        area().simpleGraphSinglePlot();
        // The newest window is last in the list, so this closes the single-result window and not
        // the average.
        area().GraphFormList().last()->close();
        EXPECT_TRUE(QFileInfo::exists(secondMerged));
        second->close();
        EXPECT_FALSE(QFileInfo::exists(secondMerged));
        EXPECT_FALSE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());
    }
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("a_average_tempfile.txt")));
}

TEST_F(GraphWindowsAreaTest, CloseAllClosesEveryListedWindowAndItsMergedFile)
{
    const QStringList files{writeSimple(ws, "a.txt"), writeSimple(ws, "b.txt")};
    GraphForm* a = openAverage(files);
    GraphForm* b = openAverage(files);
    ASSERT_TRUE(a && b);
    // Copied before the command, after which a and b may no longer be used.
    const QStringList merged{a->MergedFilePath(), b->MergedFilePath()};
    // Close all is the last entry of the menu, whatever the number of windows listed above it.
    form->findChild<QMenu*>("windowToolStripMenuItem")->actions().last()->trigger();
    EXPECT_TRUE(area().GraphFormList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(merged[0]));
    EXPECT_FALSE(QFileInfo::exists(merged[1]));
    EXPECT_FALSE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_EQ(logLines().filter(" closed.").size(), 2);
}

TEST_F(GraphWindowsAreaTest, WindowEntriesActivateAndTheAllCommandsSetTheState)
{
    const QString file = writeSimple(ws, "run1.txt");
    // Both rounds are queued before either command runs; each command then takes one file and one
    // variable answer.
    for (int k = 0; k < 2; ++k) {
        chooseFile(file);
        vars().ok({{column("BA", 1)}}, QString("G%1").arg(k));
    }
    area().simpleGraphSinglePlot();
    area().simpleGraphSinglePlot();
    const QList<GraphForm*> windows = area().GraphFormList();
    ASSERT_EQ(windows.size(), 2);
    // With two windows listed, the entries are 0 and 1 for the windows, 2 for the separator, then
    // 3 Minimize, 4 Normalize, 5 Maximize and 6 Close all. The indices here and below shift if
    // another window is opened.
    form->findChild<QMenu*>("windowToolStripMenuItem")->actions()[3]->trigger(); // Minimize all
    EXPECT_TRUE(windows[0]->isMinimized() && windows[1]->isMinimized());
    form->findChild<QMenu*>("windowToolStripMenuItem")->actions()[1]->trigger(); // the second window
    EXPECT_FALSE(windows[1]->isMinimized());
    EXPECT_TRUE(windows[0]->isMinimized());
    form->findChild<QMenu*>("windowToolStripMenuItem")->actions()[5]->trigger(); // Maximize all
    EXPECT_TRUE(windows[0]->isMaximized() && windows[1]->isMaximized());
    form->findChild<QMenu*>("windowToolStripMenuItem")->actions()[4]->trigger(); // Normalize all
    EXPECT_FALSE(windows[0]->isMaximized() || windows[0]->isMinimized());
}

TEST_F(GraphWindowsAreaTest, TheMultipleFileDialogKeepsOneEntryPerFileAndOnlyOkOpens)
{
    const QString a = writeSimple(ws, "a.txt"), b = writeSimple(ws, "b.txt");
    {
        // This dialog is clicked directly and never executed, so it does not appear in execDialogs
        // at the end of the test.
        MultipleFilesSelectionForm dialog(ws.path());
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({a, b}));
        // The second choice holds known files only, in another order and with one repeated. The
        // list must stay a, b, in order of first addition.
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({b, a, a}));
        dialog.btnAdd->click();
        dialog.btnAdd->click();
        EXPECT_EQ(dialog.Files(), (QStringList{a, b}));
        EXPECT_EQ(dialogs->openRequests.back().initialDirectory, ws.path());
        dialog.btnDelete->click(); // nothing selected
        EXPECT_EQ(dialog.Files().size(), 2);
        dialog.libFiles->setCurrentRow(0);
        dialog.btnDelete->click();
        EXPECT_EQ(dialog.Files(), (QStringList{b}));
        // Files remain in the list, yet hasValues stays false because Ok was never clicked.
        EXPECT_FALSE(dialog.hasValues());
    }
    // Ok on an empty list, and the close box: no window, no variable dialog
    dialogs->execAnswers.push_back([](QDialog& d) {
        static_cast<MultipleFilesSelectionForm&>(d).btnOk->click();
        return d.result();
    });
    // The close box counts as a refusal, so the stratified command, which takes this second
    // answer, must stop as the first one does.
    dialogs->execAnswers.push_back([](QDialog& d) {
        d.close();
        return d.result();
    });
    vars(); // a variable dialog would be answered from the queue
    area().simpleGraphAveragePlot();
    area().stratGraphAveragePlot();
    EXPECT_TRUE(area().GraphFormList().isEmpty());
    // No recorded shape means the variable dialog was never asked for, which is stronger than
    // seeing no window.
    EXPECT_TRUE(vars().shapes.empty());
    EXPECT_EQ(dialogs->execDialogs, (QStringList{"MultipleFilesSelectionForm", "MultipleFilesSelectionForm"}));
}

TEST_F(GraphWindowsAreaTest, ALineGraphSavedFromAWindowOpensAgainFromTheFileMenu)
{
    chooseFile(writeStratified(ws, "strat.txt"));
    // A stratified graph takes three column lists, here plot, species and the value drawn.
    vars().ok({{column("Plot", 1)}, {column("Species", 2)}, {column("BA", 3)}}, "Strata");
    // After the variables, this kind of graph opens a second form; a category has to be clicked
    // before Ok.
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& f = static_cast<LineInputParmsForm&>(d);
        f.categoryClicked(0);
        f.lineBtnOK->click();
        return d.result();
    });
    area().stratGraphSinglePlot();
    ASSERT_EQ(area().GraphFormList().size(), 1);
    GraphForm* w = area().GraphFormList().first();
    // The extension is in capitals here and in small letters in the next test, so opening must not
    // depend on its case.
    const QString saved = ws.filePath("strata.KELVOLINE");
    dialogs->saveAnswers.push_back(ScriptedDialogs::Files({saved}));
    w->graphSaveTsItem_Click();
    ASSERT_TRUE(QFileInfo::exists(saved));

    chooseFile(saved);
    area().openGraphicFile();
    EXPECT_EQ(dialogs->openRequests.back().initialDirectory, ws.path());
    EXPECT_EQ(area().GraphFormList().size(), 1); // not listed
    // Listed or not, graph windows are direct children of the main window. Children keep their
    // order of creation, so the reopened window is the last of the 2.
    const QList<LineGraphForm*> opened = form->findChildren<LineGraphForm*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(opened.size(), 2);
    LineGraphForm* reopened = opened.last();
    EXPECT_TRUE(reopened->isVisible());
    ASSERT_NE(reopened->GraphDetails(), nullptr);
    EXPECT_EQ(reopened->GraphDetails()->Details().Title(), QString("Strata"));
    EXPECT_EQ(reopened->windowTitle(), w->windowTitle());
    reopened->close();
    // The log line on closing belongs to listed windows, so closing this one adds none.
    EXPECT_EQ(logLines().filter(" closed.").size(), 0);
}

TEST_F(GraphWindowsAreaTest, ListedWindowsHaveNoOwnerWhileAGraphFileWindowStaysInFrontOfTheMainWindow)
{
    chooseFile(writeSimple(ws, "run1.txt"));
    vars().ok({{column("BA", 1)}});
    area().simpleGraphSinglePlot();
    ASSERT_EQ(area().GraphFormList().size(), 1);
    GraphForm* listed = area().GraphFormList().first();
    // The native window exists only once the widget has been created on screen, so it is asserted
    // before its transient parent is read.
    ASSERT_TRUE(listed->windowHandle());
    // The widget parent and the transient parent are separate things. The main window still owns
    // this widget and deletes it, but the window system is not told to keep it in front.
    EXPECT_EQ(listed->windowHandle()->transientParent(), nullptr);

    const QString saved = ws.filePath("run1.kelvoline");
    dialogs->saveAnswers.push_back(ScriptedDialogs::Files({saved}));
    listed->graphSaveTsItem_Click();
    chooseFile(saved);
    area().openGraphicFile();
    const QList<LineGraphForm*> opened = form->findChildren<LineGraphForm*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(opened.size(), 2);
    ASSERT_TRUE(opened.last()->windowHandle());
    EXPECT_EQ(opened.last()->windowHandle()->transientParent(), form->windowHandle());
}

TEST_F(GraphWindowsAreaTest, AFileThatIsNotALineGraphIsRefused)
{
    const QString other = ws.filePath("d.kelvohist");
    TestUtil::writeBytes(other, "x");
    chooseFile(other);
    area().openGraphicFile();
    // One message that names the file, and no graph window left behind at any depth below the main
    // window.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("d.kelvohist"));
    EXPECT_TRUE(form->findChildren<GraphForm*>().isEmpty());
}

TEST_F(GraphWindowsAreaTest, ClosingTheMainWindowTakesTheGraphWindowsAndTheirMergedFiles)
{
    GraphForm* a = openAverage({writeSimple(ws, "a.txt"), writeSimple(ws, "b.txt")});
    ASSERT_TRUE(a);
    QPointer<GraphForm> w = a;
    const QString merged = a->MergedFilePath();
    // The main window is destroyed here without being closed, so the merged file has to go through
    // the destruction of its child window and not through a close command.
    form.reset();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(QFileInfo::exists(merged));
}

// Exit, or the main window's close box, ends the program whatever else is open: listed graph
// windows (minimised, so that nothing would be on screen), a graph-file window, the comments window
// and the extension manager; at the end every merged folder is gone with its window.
TEST_F(GraphWindowsAreaTest, TheProgramEndsWhenTheMainWindowClosesWhateverElseIsOpen)
{
    // The first round uses the window made by SetUp. It is destroyed at the end of the round, so
    // the second one has to start again.
    for (const bool byExit : {true, false}) {
        if (!form) { // the second run of the program
            // Resetting the queue makes the next vars() call register its factory with the new
            // window's area.
            variables.reset();
            start();
            form->setWorkplacePath(ws.path());
        }
        form->show();
        GraphForm* average = openAverage({writeSimple(ws, "a.txt"), writeSimple(ws, "b.txt")});
        ASSERT_TRUE(average);
        // The folder is noted and not just the file, because the window must also remove the
        // folder made for its merge.
        const QString mergeFolder = QFileInfo(average->MergedFilePath()).absolutePath();
        ASSERT_TRUE(QFileInfo(mergeFolder).isDir());
        chooseFile(writeSimple(ws, "c.txt"));
        vars().ok({{column("BA", 1)}});
        area().simpleGraphSinglePlot();
        ASSERT_EQ(area().GraphFormList().size(), 2);
        const QString saved = ws.filePath("c.kelvoline");
        dialogs->saveAnswers.push_back(ScriptedDialogs::Files({saved}));
        area().GraphFormList().last()->graphSaveTsItem_Click();
        chooseFile(saved);
        area().openGraphicFile();
        // Average, single result and reopened graph file make 3 children, while the area lists
        // only the first 2.
        ASSERT_EQ(form->findChildren<GraphForm*>(Qt::FindDirectChildrenOnly).size(), 3);
        form->findChild<QAction*>("projectCommentToolStripMenuItem")->trigger();
        auto* extensions = form->findChild<ExtensionsForm*>();
        ASSERT_TRUE(extensions);
        extensions->show();
        area().minimizeAll();
        QCoreApplication::processEvents();
        QPointer<GraphForm> w = average;

        // As the program runs: its event loop ends when the main window closes.
        bool timedOut = false;
        // Posted with a delay of zero so that it runs inside exec(). A quit requested before the
        // loop starts would have no effect.
        QTimer::singleShot(0, form.get(), [this, byExit] {
            if (byExit)
                form->findChild<QAction*>("exitTsItem")->trigger();
            else
                form->close();
        });
        // If the loop does not end by itself, this ends it after 5 seconds with code 1, which
        // turns a hang into a failed check.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(5000);
        const int code = QApplication::exec();
        EXPECT_FALSE(timedOut) << (byExit ? "Exit" : "close box");
        EXPECT_EQ(code, 0);
        // At this point the main window is hidden but still exists; it and its children are
        // destroyed only by the reset below.
        EXPECT_FALSE(form->isVisible());
        // The program's end takes the main window and, with it, every window it opened.
        form.reset();
        EXPECT_TRUE(w.isNull());
        EXPECT_FALSE(QFileInfo::exists(mergeFolder));
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || std::none_of(
            QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
            [](QWidget* t) { return t->isVisible(); }));
    }
}

namespace {

// The histogram choice, answered for the test's lifetime: everything, or first nothing.
struct HistogramChoice {
    // Counts the calls of the hook, so a test can tell how often a choice was asked for.
    int count = 0;
    // Read when the hook is called, not when it is installed, so it may be set after construction.
    bool nothingFirst = false;
    HistogramChoice()
    {
        // The hook is one for the whole program and captures this object. The destructor must
        // therefore clear it, and two of these objects should not be alive together.
        Histogram::DataUtilities::SetChooseValuesHook([this](QWidget*, Histogram::HistogramData& d) {
            // The old value is tested, so only the first call sees 0 and empties the selection.
            // Later calls leave the data as they came.
            if (count++ == 0 && nothingFirst)
                d.SetSelectedTimeValues({});
            // The choice counts as accepted even when it is empty. That leads to the message about
            // missing data and a new file request, not to a cancelled command.
            return true;
        });
    }
    ~HistogramChoice() { Histogram::DataUtilities::SetChooseValuesHook({}); }
};

} // namespace

TEST_F(GraphWindowsAreaTest, ADistributionHistogramOpensFromTheGraphsMenu)
{
    HistogramChoice choice;
    const QString file = writeHistogram("base_hist.txt");
    // The first choice selects nothing: the file dialog comes again, then the window opens.
    choice.nothingFirst = true;
    // One answer for the empty choice and one for the round that succeeds.
    chooseFile(file);
    chooseFile(file);
    form->findChild<QAction*>("distributionHistTsItem")->trigger();
    EXPECT_EQ(dialogs->openRequests.size(), 2u);
    EXPECT_EQ(choice.count, 2);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, "There is no data corresponding to the given variable values.");
    ASSERT_EQ(area().GraphFormList().size(), 1);
    auto* w = qobject_cast<HistogramGraphForm*>(area().GraphFormList().first());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Cells().size(), 3u);
    EXPECT_FALSE(w->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    EXPECT_EQ(form->findChild<QMenu*>("windowToolStripMenuItem")->actions().first()->text(), "Species Histogram");
    EXPECT_TRUE(logLines().contains("Graph Species Histogram created."));
    w->close();
    EXPECT_TRUE(logLines().contains("Species Histogram closed."));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(GraphWindowsAreaTest, AnAverageHistogramHasItsOwnMergedFileUntilItCloses)
{
    HistogramChoice choice;
    const QStringList files{writeHistogram("a_hist.txt"), writeHistogram("b_hist.txt")};
    chooseFiles(files);
    form->findChild<QAction*>("averageHistTsItem")->trigger();
    chooseFiles(files);
    form->findChild<QAction*>("averageHistTsItem")->trigger();
    ASSERT_EQ(area().GraphFormList().size(), 2);
    // Guarded pointers, since each window is closed in turn while the other must keep its merged
    // file.
    QPointer<GraphForm> a = area().GraphFormList()[0], b = area().GraphFormList()[1];
    EXPECT_TRUE(a->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    const QString mergedA = a->MergedFilePath(), mergedB = b->MergedFilePath();
    ASSERT_FALSE(mergedA.isEmpty());
    EXPECT_NE(mergedA, mergedB);
    EXPECT_TRUE(QFileInfo::exists(mergedA) && QFileInfo::exists(mergedB));
    a->close();
    EXPECT_FALSE(QFileInfo::exists(mergedA));
    EXPECT_TRUE(QFileInfo::exists(mergedB));
    b->close();
    EXPECT_FALSE(QFileInfo::exists(mergedB));
    // Nothing may be left beside the input files either, where the name is built from the first
    // file.
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("a_hist_average_tempfile.txt")));
}

TEST_F(GraphWindowsAreaTest, MessagesWhileAWindowLoadsGoOverTheMainWindow)
{
    // The graph window is not shown yet while it loads: what it says goes over the window that
    // opened it, not over a window that has no place on the screen.
    form->show();
    const QString oneRow = ws.filePath("one.txt");
    ASSERT_TRUE(TestUtil::writeBytes(oneRow, "Year BA\n2000 1\n"));
    const QString oneYear = ws.filePath("oneyear.txt");
    ASSERT_TRUE(TestUtil::writeBytes(oneYear, "Year Plot$ Species& BA\n2000 P1 Oak 3\n"));
    const QString noHeader = ws.filePath("empty.txt");
    ASSERT_TRUE(TestUtil::writeBytes(noHeader, ""));
    struct Case {
        const char* name;
        std::function<void()> open;
        QString firstMessage;
        // The number of file requests expected. It is 2 where the command asks again; no second
        // answer is queued, so the repeated request is cancelled and the command ends.
        size_t fileDialogs; // a refused header and a histogram without data ask for files again
    };
    const Case cases[] = {
        {"too few rows",
         [&] {
             chooseFile(oneRow);
             vars().ok({{column("BA", 1)}});
             area().simpleGraphSinglePlot();
         },
         "The graph needs at least two rows of data.", 1},
        {"a header refused",
         [&] {
             chooseFile(writeStratified(ws, "strat.txt"));
             // No variable answer is queued, because the header is refused before the columns are
             // asked for.
             area().simpleGraphSinglePlot();
         },
         "Wrong initialization file for a simple graph \n"
         "(It cant have '&' or '$' in the first line of the file, they are for a stratified graph) ", 2},
        {"a missing file",
         [&] {
             chooseFile(ws.filePath("none.txt"));
             area().simpleGraphSinglePlot();
         },
         "The data file " + ws.filePath("none.txt") + " cannot be found", 1},
        {"a plot of one year",
         [&] {
             chooseFile(oneYear);
             vars().ok({{column("Plot", 1)}, {column("Species", 2)}, {column("BA", 3)}});
             // Back in this form gives the graph up, so no window stays in the list when the case
             // ends.
             dialogs->execAnswers.push_back([](QDialog& d) {
                 static_cast<LineInputParmsForm&>(d).lineBtnBack->click();
                 return d.result();
             });
             area().stratGraphSinglePlot();
         },
         QString::fromUtf8("Attribution de l'intervalle d'ann\u00e9e (yrsIntrvl) -> "
                           "LineInputParmsForm::comboBox1_SelectedIndexChanged...  "),
         1},
        {"a failed merge",
         [&] {
             // The one file request comes from the Add button of the multiple-file dialog, which
             // is answered with both files at once.
             chooseFiles({writeSimple(ws, "a.txt"), noHeader});
             vars().ok({{column("BA", 1)}});
             area().simpleGraphAveragePlot();
         },
         "The file " + noHeader + " has no header line.", 1},
        {"a histogram without data",
         [&] {
             // The hook is needed only while the action runs, and trigger() returns after the
             // command has finished, so a local object is enough.
             HistogramChoice choice;
             choice.nothingFirst = true;
             chooseFile(writeHistogram("h.txt"));
             form->findChild<QAction*>("distributionHistTsItem")->trigger();
         },
         "There is no data corresponding to the given variable values.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so that index 0 and the request count refer to this case
        // alone.
        dialogs->messages.clear();
        dialogs->openRequests.clear();
        c.open();
        EXPECT_EQ(dialogs->openRequests.size(), c.fileDialogs);
        ASSERT_FALSE(dialogs->messages.empty());
        EXPECT_EQ(dialogs->messages[0].text, c.firstMessage);
        // Only the text of the first message is compared, but a case may show several, and each
        // must have the main window as its parent.
        for (const auto& m : dialogs->messages)
            EXPECT_EQ(m.parent, form.get()) << m.text.toStdString();
        // A window that failed to load must not remain listed, or it would carry over into the
        // next case.
        EXPECT_TRUE(area().GraphFormList().isEmpty());
    }
}
