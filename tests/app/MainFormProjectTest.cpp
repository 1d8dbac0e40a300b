/*
 * Runs the project commands of the main form's menu from start to finish: naming a new project,
 * opening one through the dialog or the command line, saving, running and stopping. File and name
 * dialogs are answered from queues, and the outcome is read from the form's project, its labels
 * and actions, the log and the folders on disk. Runs continue after the trigger returns, so those
 * tests wait for startToolStripMenuItem to be enabled again. A recurring rule is that a refused or
 * cancelled command leaves the open project as it was.
 */
#include <QCoreApplication>
#include "MainFormTestSupport.h"

#include "NameProject.h"
#include "ProjectFile.h"
#include "SimulationRunner.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Kelvo::NameProject;

namespace {

// The contents of the example.pro fixture in memory, five strings per simulation. Index 5 is
// therefore S2's name, and an empty string is an empty list.
const QStringList ExampleSimulations = {"S1", "m.exe", "a.txt\nb.csv\n", "", "out1\n",
                                        "S2", "m.exe", "c.txt\n", "t.txt\n", ""};

// Drives one showing of the name dialog: types each name in turn and presses Ok, noting the
// refusal text shown when the dialog came up.
std::function<int(QDialog&)> typeNames(QStringList names, QStringList* shown)
{
    // The pointer is copied into the answer, so the caller's list must outlive the showing. The
    // label is read before typing, so it holds the refusal of the previous showing, or nothing at
    // the first.
    return [names, shown](QDialog& d) {
        auto& dialog = static_cast<NameProject&>(d);
        *shown << dialog.label3->text();
        for (const QString& n : names) {
            dialog.textBox1->setText(n);
            dialog.nameProjButtonOk_Click();
        }
        return 0;
    };
}

} // namespace

// Keeps projects in a folder apart from ws, so that opening one has to move the workspace.
class MainFormProjectTest : public MainFormTest {
protected:
    QTemporaryDir other;

    // Returns the path so that the call can be passed on directly. It uses EXPECT because ASSERT
    // does not compile in a function that returns a value. QFile::copy does not overwrite, so a
    // name can be used once per folder.
    QString copyExample(const QString& folder, const QString& name)
    {
        const QString path = folder + "/" + name;
        EXPECT_TRUE(QFile::copy(TestUtil::fixture("project/example.pro"), path));
        return path;
    }
    // Answers only the file dialog; triggering the same action with no path queued counts as a
    // cancelled dialog.
    void openThroughTheDialog(const QString& path)
    {
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({path}));
        form->findChild<QAction*>("openProjectToolStripMenuItem")->trigger();
    }
};

TEST_F(MainFormProjectTest, NewProjectAsksAgainUntilTheNameIsUsable)
{
    start();
    form->setWorkplacePath(ws.path());
    // Takes the name "trial" in advance; its contents show at the end that the refused name did
    // not touch the file.
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("trial.pro"), "keep"));
    QStringList shown, refused;
    // Three showings are queued. The blank name and the taken name are refused after the dialog
    // closes, so the command shows it again with the reason; the invalid name is refused while it
    // stays open.
    dialogs->execAnswers.push_back(typeNames({"  "}, &shown));
    dialogs->execAnswers.push_back(typeNames({"trial"}, &shown));
    dialogs->execAnswers.push_back([&](QDialog& d) {
        auto& dialog = static_cast<NameProject&>(d);
        shown << dialog.label3->text();
        dialog.textBox1->setText("../escape");
        dialog.nameProjButtonOk_Click(); // refused inside the dialog, which stays open
        refused << dialog.label3->text();
        EXPECT_TRUE(dialog.isVisible() || !dialog.OK());
        dialog.textBox1->setText("north.v2");
        dialog.nameProjButtonOk_Click();
        return 1;
    });
    // Gives the old project some contents, so the empty list checked below proves that the new
    // project replaced them.
    form->project().setSimulations(ExampleSimulations);
    form->findChild<QAction*>("newProjectToolStripMenuItem")->trigger();

    // Each text belongs to the name before it: nothing at first, then the answer to the blank
    // name, then the one to "trial".
    EXPECT_EQ(shown, QStringList({"", "Oops, veillez selectionner un dossier qui existe et un nom de projet",
                                  QString::fromUtf8("Oops, ce projet existe déjà")}));
    EXPECT_EQ(refused, QStringList({"This is not a valid file name"}));
    // The project keeps the full name as typed, while its file and results folder use the part
    // before the dot.
    EXPECT_EQ(form->project().name(), QString("north.v2"));
    // The results folder of the file the editor saves (north.pro), which reopening uses again.
    EXPECT_EQ(form->project().resultsFolderName(), QString("north_results"));
    EXPECT_TRUE(QFileInfo(ws.filePath("north_results")).isDir());
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("north.v2_results")));
    EXPECT_FALSE(QFile::exists(ws.filePath("north.pro")));      // written only by the editor's Save
    // The refused "../escape" must leave no folder outside the workspace.
    EXPECT_FALSE(QFileInfo::exists(QDir(ws.path()).absoluteFilePath("../escape_results")));
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")), QByteArray("keep"));
    EXPECT_TRUE(form->project().simulations().isEmpty());
    // A new project can be started and edited at once, although it has no simulations yet.
    EXPECT_TRUE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QString("north.v2"));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), QString("Project loaded : north.v2"));
}

TEST_F(MainFormProjectTest, CancelledNewProjectChangesNothing)
{
    start();
    form->setWorkplacePath(ws.path());
    form->project().setSimulations(ExampleSimulations);
    // Puts a named project in place without the open command, so the start action keeps its
    // disabled state and can be checked further down.
    form->project().replace(ws.path(), "kept.pro", form->project().simulations(), {});
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<NameProject&>(d);
        // The name is a usable one, so only the Cancel can be the reason that nothing is created.
        dialog.textBox1->setText("fresh");
        dialog.nameProjButtonCancel_Click();
        return 0;
    });
    form->findChild<QAction*>("newProjectToolStripMenuItem")->trigger();
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    EXPECT_EQ(form->project().name(), QString("kept.pro"));
    EXPECT_FALSE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("fresh_results")));
}

TEST_F(MainFormProjectTest, OpenProjectMovesTheWorkspaceAndReadsTheFile)
{
    start();
    form->setWorkplacePath(ws.path());
    // Settings belong to the workspace folder. This file exists only in the folder of the project,
    // so finding "tool" in the list shows that the settings were read again after the move.
    ASSERT_TRUE(TestUtil::writeBytes(other.filePath("$Extensions_BRANTIX.txt"), "tool\r\n"));
    openThroughTheDialog(copyExample(other.path(), "trial.pro"));

    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    const auto& request = dialogs->openRequests[0];
    EXPECT_EQ(request.title, QString("Select a project file (*.pro)"));
    // The dialog starts in the workspace that was current before the open.
    EXPECT_EQ(request.initialDirectory, ws.path());
    EXPECT_EQ(request.filter, QString("(*.pro)|*.pro"));
    EXPECT_EQ(request.defaultExtension, QString("pro"));

    EXPECT_EQ(form->WorkplacePath(), other.path());
    EXPECT_EQ(form->workspaceSettings().kelvoExtensions_List, QStringList({"tool"}));
    EXPECT_EQ(form->project().name(), QString("trial.pro"));
    EXPECT_EQ(form->project().resultsFolderName(), QString("trial_results"));
    EXPECT_TRUE(QFileInfo(other.filePath("trial_results")).isDir());
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    // One comment list per simulation, even where a simulation has no comments.
    ASSERT_EQ(form->project().comments().size(), 2);
    EXPECT_EQ(form->project().comments()[0].size(), 1);
    EXPECT_TRUE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QString("trial.pro"));
    // The workspace path is the first line of the defaults, so the move is stored as well.
    EXPECT_TRUE(defaults().startsWith(utf8(other.path()) + "\r\n"));
    EXPECT_TRUE(dialogs->messages.empty());

    openThroughTheDialog(copyExample(other.path(), "b.pro"));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), QString("Project loaded : b.pro"));
    EXPECT_TRUE(QFileInfo(other.filePath("b_results")).isDir());
    // The caption label holds the name too, but shows only its caption: the name appears once,
    // in the value label beside it.
    form->resize(form->size());
    // Delivers the posted events, layout requests among them, before the geometry is read.
    QCoreApplication::sendPostedEvents();
    const QRect caption = form->findChild<QLabel*>("projectNameLbl")->geometry();
    // The label's text is "Project loaded : b.pro", but its width must not exceed that of the
    // caption, so the name is cut off.
    EXPECT_LE(caption.width(), form->findChild<QLabel*>("projectNameLbl")->fontMetrics().horizontalAdvance("Project loaded : "));
    EXPECT_GT(form->findChild<QLabel*>("projectNameLbl2")->geometry().left(), caption.right());

    // a cancelled dialog does nothing
    form->findChild<QAction*>("openProjectToolStripMenuItem")->trigger();
    EXPECT_EQ(form->project().name(), QString("b.pro"));
}

TEST_F(MainFormProjectTest, MissingOrUnreadableProjectChangesNothing)
{
    start();
    openThroughTheDialog(copyExample(other.path(), "trial.pro"));
    // A failed open must not store a new workspace, so the whole defaults text is compared
    // afterwards.
    const QByteArray defaultsBefore = defaults();
    const QString label = form->findChild<QLabel*>("projectNameLbl")->text();

    openThroughTheDialog(other.filePath("missing.pro"));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("does not exist")) << dialogs->messages[0].text.toStdString();

    // a file that opens but fails while it is read
    if (QFileInfo("/proc/self/mem").isFile()) {
        // On Linux this file can be opened, but reading from its start fails because nothing is
        // mapped at address 0. The check around it skips the step where there is no such file.
        openThroughTheDialog("/proc/self/mem");
        // Messages add up over the test: the missing file gave the first, this one the second.
        EXPECT_EQ(dialogs->messages.size(), 2u);
    }
    EXPECT_EQ(form->WorkplacePath(), other.path());
    EXPECT_EQ(form->project().name(), QString("trial.pro"));
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    EXPECT_EQ(form->project().comments().size(), 2);
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), label);
    EXPECT_EQ(defaults(), defaultsBefore);
}

TEST_F(MainFormProjectTest, AFileThatIsNoProjectIsRefusedAndMakesNoResultsFolder)
{
    start();
    openThroughTheDialog(copyExample(other.path(), "trial.pro"));
    const QString label = form->findChild<QLabel*>("projectNameLbl")->text();
    const QString notAProject = other.filePath("table.pro");
    // Plain table text with the right extension but without a simulation header, so it is the
    // contents that get it refused.
    ASSERT_TRUE(TestUtil::writeBytes(notAProject, "Year BA VOL\n2000 1 2\n"));

    openThroughTheDialog(notAProject);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("not a project file")) << dialogs->messages[0].text.toStdString();
    // The contents have to be checked before the folder is made, or each wrong choice would leave
    // an empty table_results behind.
    EXPECT_FALSE(QFileInfo::exists(other.filePath("table_results")));
    EXPECT_EQ(form->project().name(), QString("trial.pro"));
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), label);
}

TEST_F(MainFormProjectTest, RelativeCommandLinePathIsMadeAbsolute)
{
    ASSERT_TRUE(QDir().mkpath(cwd.filePath("sub")));
    copyExample(cwd.filePath("sub"), "trial.pro");
    // The path is relative to the current folder, yet the workspace and the stored defaults below
    // must hold the full path.
    start(QString("sub/trial.pro"));
    EXPECT_EQ(form->WorkplacePath(), cwd.filePath("sub"));
    EXPECT_EQ(form->project().name(), QString("trial.pro"));
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    EXPECT_TRUE(defaults().startsWith(utf8(cwd.filePath("sub")) + "\r\n"));
}

TEST_F(MainFormProjectTest, SaveWritesTheProjectFileAndReportsAFailure)
{
    start();
    form->project().setSimulations(ExampleSimulations);
    // The outer list follows the order of the simulations: S1 has one comment on b.csv, S2 an
    // empty list that still has to be there.
    form->project().setComments({{std::make_shared<Kelvo::Comment>(Kelvo::Comment{-1, 0, "S1", "b.csv", "check"})}, {}});
    // The path is given without an extension; ".pro" is added when the file is written. The result
    // must match the fixture byte for byte, so reading and writing agree on the format.
    EXPECT_TRUE(form->update_proFile(ws.filePath("trial")));
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")), TestUtil::readBytes(TestUtil::fixture("project/example.pro")));
    EXPECT_TRUE(dialogs->messages.empty());

    // Saving does not create missing folders. The failure is both returned and shown as a message.
    EXPECT_FALSE(form->update_proFile(ws.filePath("no/such/folder/trial")));
    EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(MainFormProjectTest, RunWithoutAWorkspaceIsReported)
{
    start();
    form->setWorkplacePath(QString());
    // No project was opened, so the actions are enabled by hand. The checks at the end can then
    // tell whether the refused run left the menu usable.
    form->findChild<QAction*>("startToolStripMenuItem")->setEnabled(true);
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->setEnabled(true);
    form->project().setSimulations({"S1", "model", "", "", ""});
    form->findChild<QAction*>("startToolStripMenuItem")->trigger();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("workspace"));
    EXPECT_TRUE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("newProjectToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
}

TEST_F(MainFormProjectTest, StopFromTheMenuEndsTheRun)
{
    start();
    const QString model = other.filePath("slow");
    ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram("fake_model"), model));
    // The fake model takes its settings from a .cfg file beside it. Two simulations of 30 seconds
    // would need 60, longer than the 30-second wait below, so the test can pass only if the stop
    // cuts the run short.
    ASSERT_TRUE(TestUtil::writeBytes(model + ".cfg", "FAKE_MODEL_SLEEP_MS=30000\n"));
    ASSERT_TRUE(TestUtil::writeBytes(other.filePath("trial.pro"),
                                     "#####Simulation#####\r\nA\r\nslow\r\n#######Inter########\r\n#######OutPut#######\r\n"
                                     "#####Simulation#####\r\nB\r\nslow\r\n#######Inter########\r\n#######OutPut#######\r\n"));
    openThroughTheDialog(other.filePath("trial.pro"));
    form->findChild<QAction*>("startToolStripMenuItem")->trigger();
    // The trigger returns while the run goes on, with the commands that would disturb it disabled.
    EXPECT_FALSE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("openProjectToolStripMenuItem")->isEnabled());
    ASSERT_TRUE(form->findChild<QAction*>("StopToolStripMenuItem")->isEnabled());
    form->findChild<QAction*>("StopToolStripMenuItem")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->findChild<QAction*>("startToolStripMenuItem")->isEnabled(); }, 30000));
    const QStringList lines = logLines();
    // A single start line means that the stop ended the whole run and not just A: B was never
    // started.
    EXPECT_EQ(lines.filter("---->Start on").size(), 1);
    // The closing line is logged for a stopped run too.
    EXPECT_EQ(lines.back(), QString("-All simulations are completed\n"));
    EXPECT_FALSE(form->findChild<QAction*>("StopToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
}

TEST_F(MainFormProjectTest, RunFromTheMenuLogsEachSimulationInOrder)
{
    start();
    const QString model = other.filePath("chatty");
    ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram("fake_model"), model));
    // Makes the model print 3000 numbered lines, enough to show lost or reordered output.
    ASSERT_TRUE(TestUtil::writeBytes(model + ".cfg", "FAKE_MODEL_SPAM=3000\n"));
    ASSERT_TRUE(TestUtil::writeBytes(other.filePath("trial.pro"),
                                     "#####Simulation#####\r\nA\r\nchatty\r\n#######Inter########\r\n#######OutPut#######\r\n"
                                     "#####Simulation#####\r\nB\r\nchatty\r\n#######Inter########\r\n#######OutPut#######\r\n"));
    openThroughTheDialog(other.filePath("trial.pro"));
    const int before = form->findChild<QListWidget*>("lbLog")->count();
    form->findChild<QAction*>("startToolStripMenuItem")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->findChild<QAction*>("startToolStripMenuItem")->isEnabled(); }, 30000));
    // Appends lines that may still be waiting when the run is reported as finished.
    QCoreApplication::processEvents();

    const QStringList lines = logLines().mid(before);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QString(""));
    // Walks through the log with one index. After the leading empty line each simulation takes
    // 3007 lines: two at the start, 3002 of standard output, one of standard error and two at the
    // end.
    qsizetype i = 1;
    for (int sim = 0; sim < 2; ++sim) {
        ASSERT_LT(i + 1, lines.size());
        EXPECT_TRUE(lines[i].startsWith("chatty ---->Start on ")) << lines[i].toStdString();
        EXPECT_EQ(lines[i + 1], QString("-Waiting for initialization or outputs files ..."));
        i += 2;
        // standard output in its own order; the standard-error line anywhere among it
        QStringList out;
        int errors = 0;
        while (i < lines.size() && !lines[i].startsWith("chatty ---->finished on ")) {
            // Standard output and standard error are separate streams whose relative order is not
            // fixed, so this line is counted aside and the rest is checked in sequence.
            if (lines[i] == "fake: done")
                ++errors;
            else
                out << lines[i];
            ++i;
        }
        EXPECT_EQ(errors, 1);
        // 3002 is the two opening lines and the 3000 numbered ones, which is why line k is
        // expected at out[k + 2].
        ASSERT_EQ(out.size(), 3002);
        EXPECT_EQ(out[0], QString("fake: started"));
        EXPECT_EQ(out[1], QString("fake: got ######"));
        for (int k = 0; k < 3000; ++k)
            ASSERT_EQ(out[k + 2], QString("line %1").arg(k));
        // The inner loop also ends when the log runs out, so make sure that the finishing line and
        // the one after it exist before reading them.
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i + 1], QString(""));
        i += 2;
    }
    // One line is left after both simulations, so nothing was logged in between or afterwards.
    ASSERT_EQ(i + 1, lines.size());
    EXPECT_EQ(lines[i], QString("-All simulations are completed\n"));
}

#ifdef BRANTIX_EXAMPLE_MODEL
// Built only when an example model is configured. It runs the example workspace on a copy, so the
// results do not end up in the source folder.
TEST_F(MainFormProjectTest, ExampleWorkspaceRunsFromTheMenu)
{
    start();
    // Without the Subdirectories flag the iterator stays at the top level, so folders inside the
    // example are not copied.
    QDirIterator it(QStringLiteral(BRANTIX_SOURCE_DIR "/examples/workspace"), QDir::Files);
    while (it.hasNext()) {
        const QString f = it.next();
        ASSERT_TRUE(QFile::copy(f, other.filePath(it.fileName())));
    }
    // The copy gets the model name that demo.pro uses, the same one that appears in the log lines.
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANTIX_EXAMPLE_MODEL), other.filePath("tivan_demo")));
    openThroughTheDialog(other.filePath("demo.pro"));
    ASSERT_TRUE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    form->findChild<QAction*>("startToolStripMenuItem")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->findChild<QAction*>("startToolStripMenuItem")->isEnabled(); }, 60000));

    const QStringList lines = logLines();
    EXPECT_EQ(lines.back(), QString("-All simulations are completed\n"));
    // One finishing line for each of the project's three simulations.
    EXPECT_EQ(lines.filter("tivan_demo ---->finished on").size(), 3);
    EXPECT_TRUE(dialogs->messages.empty());
    // The output files are looked for under demo_results, named after demo.pro, with ".txt" added
    // to each name.
    for (const char* f : {"base_stand", "base_strata", "thin_stand", "thin_strata", "thin_plots", "fast_stand", "fast_strata"})
        EXPECT_TRUE(QFile::exists(other.filePath(QString("demo_results/%1.txt").arg(f)))) << f;
}
#endif
