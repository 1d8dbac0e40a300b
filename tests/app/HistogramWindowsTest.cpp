/*
 * Drives the two histogram entries of the main window and checks the graph windows they open. The
 * fixture starts the form on the ws folder and puts a hook in place of the value chooser; a test
 * queues scripted dialog answers, triggers a menu action that uses them up, then inspects the
 * forms held by the graph area. Answers have to be queued before the trigger, because the dialogs
 * run inside it.
 */
#include "MainFormTestSupport.h"

#include "DataUtilities.h"
#include "GraphForm.h"
#include "GraphWindowsArea.h"
#include "HistogramGraphForm.h"
#include "MultipleFilesSelectionForm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace Kelvo;

namespace {

// The three rows differ in year or species, and the distribution test expects three cells from
// them.
const QByteArray histogramFile = "Year Plot$ Species& 0@10 10@20 Histogram=DBH Units=Trees/ha\n"
                                 "2025 P1 SAB 10 4\n2025 P1 EPN 3 1\n2030 P1 SAB 8 6\n";

class HistogramWindowsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        start();
        form->setWorkplacePath(ws.path());
        // Returning true accepts the choice in both branches. The flag clears itself, so a retry
        // within the same trigger keeps the values it was given.
        Histogram::DataUtilities::SetChooseValuesHook([this](QWidget*, Histogram::HistogramData& d) {
            ++choices;
            if (!chooseNothing)
                return true;
            d.SetSelectedTimeValues({});
            chooseNothing = false;
            return true;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture and is set through a static call, so it has to be emptied
        // before the fixture is destroyed.
        Histogram::DataUtilities::SetChooseValuesHook({});
        MainFormTest::TearDown();
    }
    GraphWindowsArea& area() { return *form->m_graphWindows; }
    QString write(const QString& name)
    {
        const QString path = ws.filePath(name);
        EXPECT_TRUE(TestUtil::writeBytes(path, histogramFile));
        return path;
    }
    void chooseFile(const QString& path) { dialogs->openAnswers.push_back(ScriptedDialogs::Files({path})); }
    void chooseFiles(const QStringList& files)
    {
        // This runs while the dialog executes. The files go to the front of the open answers so
        // that btnAdd receives them before any answer queued earlier.
        dialogs->execAnswers.push_back([this, files](QDialog& d) {
            auto& f = static_cast<MultipleFilesSelectionForm&>(d);
            dialogs->openAnswers.push_front(ScriptedDialogs::Files(files));
            f.btnAdd->click();
            f.btnOk->click();
            return d.result();
        });
    }
    int choices = 0;
    bool chooseNothing = false;
};

} // namespace

TEST_F(HistogramWindowsTest, ADistributionHistogramOpensFromTheGraphsMenu)
{
    const QString file = write("base_hist.txt");
    // The first choice selects nothing: the file dialog comes again, then the window opens.
    chooseNothing = true;
    chooseFile(file);
    chooseFile(file);
    form->distributionHistTsItem->trigger();
    // Both rounds ask for a file and for values, hence two and two; the empty first round alone
    // gives a message.
    EXPECT_EQ(dialogs->openRequests.size(), 2u);
    EXPECT_EQ(choices, 2);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, "There is no data corresponding to the given variable values.");
    ASSERT_EQ(area().GraphFormList().size(), 1);
    auto* w = qobject_cast<HistogramGraphForm*>(area().GraphFormList().first());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Cells().size(), 3u);
    EXPECT_FALSE(w->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    EXPECT_EQ(form->windowToolStripMenuItem->actions().first()->text(), "Species Histogram");
    EXPECT_TRUE(logLines().contains("Graph Species Histogram created."));
    w->close();
    EXPECT_TRUE(logLines().contains("Species Histogram closed."));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(HistogramWindowsTest, AnAverageHistogramHasItsOwnMergedFileUntilItCloses)
{
    const QStringList files{write("a_hist.txt"), write("b_hist.txt")};
    chooseFiles(files);
    form->averageHistTsItem->trigger();
    // The same files are chosen again, so the merged path cannot depend on the input names alone.
    chooseFiles(files);
    form->averageHistTsItem->trigger();
    ASSERT_EQ(area().GraphFormList().size(), 2);
    QPointer<GraphForm> a = area().GraphFormList()[0], b = area().GraphFormList()[1];
    EXPECT_TRUE(a->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    // The paths are copied while both forms are open, since they are still needed after the forms
    // close.
    const QString mergedA = a->MergedFilePath(), mergedB = b->MergedFilePath();
    ASSERT_FALSE(mergedA.isEmpty());
    EXPECT_NE(mergedA, mergedB);
    EXPECT_TRUE(QFileInfo::exists(mergedA) && QFileInfo::exists(mergedB));
    a->close();
    EXPECT_FALSE(QFileInfo::exists(mergedA));
    EXPECT_TRUE(QFileInfo::exists(mergedB));
    b->close();
    EXPECT_FALSE(QFileInfo::exists(mergedB));
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("a_hist_average_tempfile.txt")));
}
