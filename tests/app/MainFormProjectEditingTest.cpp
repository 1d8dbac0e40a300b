/*
 * Drives the project editor, the simulation dialog and the comments window from the main form's
 * menu, with scripted answers in place of a user. An answer queued in execAnswers receives the
 * dialog being shown and acts on it through its own handlers; if such an action shows a further
 * dialog, the answer for that one is queued just before it. The tests then compare the form's
 * project, the file on disk, the log and the reported messages. Together they pin down that the
 * editor works on the form's live project, while the .pro file changes only through Save.
 */
#include "MainFormTestSupport.h"

#include "CommentsForm.h"
#include "NameProject.h"
#include "ProjectEditingArea.h"
#include "SimFileForm.h"
#include "SimFileFormData.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Kelvo::CommentsForm;
using Kelvo::SimFileForm;
using Kelvo::SimFileFormData;

namespace {

// Turns a step on the project editor into an answer for execAnswers. The closure keeps its own
// copy of f, so it can wait in the queue after the caller's temporary is gone, but whatever f
// captures by reference must still exist when the dialog is shown. As f returns void it may use
// ASSERT macros, which do not compile in an answer that returns int.
std::function<int(QDialog&)> onEditor(std::function<void(SimFileFormData&)> f)
{
    return [f](QDialog& d) {
        EXPECT_EQ(d.objectName(), QString("SimFileFormData"));
        f(static_cast<SimFileFormData&>(d));
        return 0;
    };
}

// The counterpart of onEditor for the simulation dialog. Queue it right before the call that shows
// that dialog, since answers are used in the order they were queued.
std::function<int(QDialog&)> onSimulation(std::function<void(SimFileForm&)> f)
{
    return [f](QDialog& d) {
        f(static_cast<SimFileForm&>(d));
        return 0;
    };
}

// The texts of the view-mode window's comment boxes.
QStringList shownComments(const CommentsForm& w)
{
    QStringList out;
    // Rows mix several labels, told apart by their x position: the comment boxes sit at 200, the
    // simulation titles at 205. Moving either column in the window means changing these numbers
    // too.
    for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->x() == 200 && !l->text().isEmpty())
            out << l->text();
    return out;
}

} // namespace

// Prepares a workspace in which both simulations of the project can be edited and run: the fake
// model under the name "fake", the two input files and trial.pro.
class MainFormProjectEditingTest : public MainFormTest {
protected:
    // Simulation A has an input, an output and one comment on a.txt; B has an input and nothing
    // else. The comment section holds one block per simulation in the same order, so B's block is
    // an empty header. In memory a simulation takes five strings, giving ten for this project.
    // Save is expected to reproduce these bytes exactly, so keep the \r\n endings.
    const QByteArray project = "#####Simulation#####\r\nA\r\nfake\r\na.txt\r\n#######Inter########\r\n#######OutPut#######\r\no1\r\n"
                               "#####Simulation#####\r\nB\r\nfake\r\nb.txt\r\n#######Inter########\r\n#######OutPut#######\r\n"
                               "######Comments######\r\n#####Simulation#####\r\na.txt\r\nnote on a\r\n#####Simulation#####\r\n";

    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram("fake_model"), ws.filePath("fake")));
        for (const char* f : {"a.txt", "b.txt"})
            ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(f), "x"));
        ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("trial.pro"), project));
    }
    // Both answers are queued before the trigger because the command shows the file dialog and the
    // editor before it returns. The caller can therefore check the project as soon as open() is
    // done.
    void open(std::function<int(QDialog&)> editor)
    {
        dialogs->execAnswers.push_back(std::move(editor));
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({ws.filePath("trial.pro")}));
        form->findChild<QAction*>("openProjectToolStripMenuItem")->trigger();
    }
    // Dereferences the window pointer, so the window must exist by then; the tests call this after
    // triggering the comment menu item.
    CommentsForm& comments() { return *form->projectEditing().commentsWindow(); }
};

TEST_F(MainFormProjectEditingTest, TheEditorChangesTheProjectThatRuns)
{
    start();
    form->setWorkplacePath(ws.path());
    open(onEditor([&](SimFileFormData& editor) {
        EXPECT_EQ(editor.windowTitle(), QString("Project : trial"));
        // Comparing addresses shows that the editor holds the form's own project and not a copy,
        // so its edits apply without a Save.
        EXPECT_EQ(&editor.project(), &form->project());
        dialogs->execAnswers.push_back(onSimulation([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
        // Simulations are numbered from 1, so this is B. Deleting the last one first leaves A's
        // number unchanged for the next call.
        editor.editSimulation(2);
        dialogs->execAnswers.push_back(onSimulation([](SimFileForm& d) {
            d.textBox4->setPlainText("edited");
            d.simfileBtnUpdate_Click();
        }));
        editor.editSimulation(1);
        editor.close();
    }));
    // B's five strings are gone, and "edited" has replaced o1 in A's fifth string, with the
    // newline that ends each name in a list.
    EXPECT_EQ(form->project().simulations(), QStringList({"A", "fake", "a.txt\n", "", "edited\n"}));
    ASSERT_EQ(form->project().comments().size(), 1);
    EXPECT_EQ(form->project().comments()[0].size(), 1);
    EXPECT_TRUE(dialogs->messages.empty());

    // Taken before the run so that mid(before) keeps only the lines logged from here on.
    const int before = form->findChild<QListWidget*>("lbLog")->count();
    form->findChild<QAction*>("startToolStripMenuItem")->trigger();
    // The start action is disabled during a run, so its return to enabled marks the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->findChild<QAction*>("startToolStripMenuItem")->isEnabled(); }, 30000));
    QCoreApplication::processEvents();
    const QStringList lines = logLines().mid(before);
    // The model was given the output name typed in the editor, not the o1 that the file still
    // contains.
    EXPECT_TRUE(lines.contains("fake: got edited.txt")) << lines.join("|").toStdString();
    EXPECT_EQ(lines.filter("---->Start on").size(), 1);
    // The file keeps its content until a Save.
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")), project);
}

TEST_F(MainFormProjectEditingTest, EditCurrentProjectLooksInTheCurrentWorkspace)
{
    start();
    form->setWorkplacePath(ws.path());
    open(onEditor([](SimFileFormData& editor) { editor.close(); }));
    QTemporaryDir moved;
    // The new workspace gets the files the project names but not trial.pro itself, so a project
    // file found there later could only come from the Save.
    for (const char* f : {"fake", "a.txt", "b.txt"})
        ASSERT_TRUE(QFile::copy(ws.filePath(f), moved.filePath(f)));
    form->setWorkplacePath(moved.path());
    dialogs->execAnswers.push_back(onEditor([&](SimFileFormData& editor) {
        EXPECT_EQ(editor.SelectedDirectory(), moved.path());
        // No value means that no file is missing, which holds only if the editor looks in the
        // workspace set a moment ago.
        EXPECT_FALSE(editor.FilesWhoDontExist().has_value());
        editor.simdatabtnSAVE_Click();
    }));
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->trigger();
    EXPECT_TRUE(dialogs->messages.empty());
    // Saved where it was opened: the other workspace gets no project file of it.
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")), project);
    EXPECT_FALSE(QFile::exists(moved.filePath("trial.pro")));
}

TEST_F(MainFormProjectEditingTest, AFailedSaveIsReportedAndTheEditorStaysOpen)
{
    start();
    form->setWorkplacePath(ws.path());
    open(onEditor([](SimFileFormData& editor) { editor.close(); }));
    // A folder has taken the project file's name: the file cannot be written.
    ASSERT_TRUE(QFile::remove(ws.filePath("trial.pro")));
    // A folder of that name makes the write fail whatever the user's permissions are.
    ASSERT_TRUE(QDir(ws.path()).mkdir("trial.pro"));
    int result = -1;
    dialogs->execAnswers.push_back(onEditor([&](SimFileFormData& editor) {
        dialogs->execAnswers.push_back(onSimulation([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
        editor.editSimulation(2);
        // Clears the result first, so an Accepted read after the Save could only have been set by
        // it.
        editor.setResult(0);
        editor.simdatabtnSAVE_Click();
        result = editor.result();
        // A failed Save leaves the deletion unsaved, so there is still something to cancel.
        EXPECT_TRUE(editor.simdatabtnCANCEL->isEnabled());
        editor.simdatabtnCANCEL_Click(); // the project as opened comes back
    }));
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->trigger();
    EXPECT_NE(result, int(QDialog::Accepted));
    EXPECT_EQ(dialogs->messages.size(), 1u);
    // Two simulations of five strings: Cancel brought B back although the Save was tried in
    // between.
    EXPECT_EQ(form->project().simulations().size(), 10);
    EXPECT_TRUE(QFileInfo(ws.filePath("trial.pro")).isDir());
}

TEST_F(MainFormProjectEditingTest, ProjectCommentsWindowShowsTheProjectAndFollowsItsChanges)
{
    start();
    form->setWorkplacePath(ws.path());
    open(onEditor([](SimFileFormData& editor) { editor.close(); }));
    form->findChild<QAction*>("projectCommentToolStripMenuItem")->trigger();
    CommentsForm& window = comments();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_FALSE(window.Editable());
    EXPECT_EQ(shownComments(window), QStringList{"note on a"});
    // Asking for the window again must refill it, not add the same rows a second time.
    form->findChild<QAction*>("projectCommentToolStripMenuItem")->trigger();
    EXPECT_EQ(shownComments(window), QStringList{"note on a"});
    EXPECT_EQ(form->projectEditing().commentsWindow(), &window); // one window for the program's life

    // Edit current project: A's comment changed in the simulation dialog, then B deleted.
    dialogs->execAnswers.push_back(onEditor([&](SimFileFormData& editor) {
        dialogs->execAnswers.push_back(onSimulation([&](SimFileForm& d) {
            // Third level of nesting: the editor shows the simulation dialog, which shows the
            // comments window in edit mode. This answer is used up by simfileBtnComments_Click
            // below.
            dialogs->execAnswers.push_back([](QDialog& w) {
                for (QLineEdit* box : static_cast<CommentsForm&>(w).rows->findChildren<QLineEdit*>())
                    if (box->objectName() == "A\n2\n0\n")
                        box->setText("rewritten");
                static_cast<CommentsForm&>(w).button1_Click();
                return 1;
            });
            d.simfileBtnComments_Click();
            d.simfileBtnUpdate_Click();
        }));
        editor.editSimulation(1);
        dialogs->execAnswers.push_back(onSimulation([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
        editor.editSimulation(2);
        EXPECT_TRUE(editor.simdatabtnCANCEL->isEnabled());
        editor.close();
    }));
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->trigger();
    // The menu item was not triggered again, so the open window followed the edit by itself.
    EXPECT_EQ(shownComments(window), QStringList{"rewritten"});
    QStringList titles;
    for (QLabel* l : window.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->x() == 205)
            titles << l->text();
    EXPECT_EQ(titles, QStringList{"A"});

    // Closed, it is only hidden; the menu shows it again.
    window.close();
    EXPECT_FALSE(window.isVisible());
    form->findChild<QAction*>("projectCommentToolStripMenuItem")->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MainFormProjectEditingTest, ASimulationWithoutCommentListIsReportedAndTheOthersShown)
{
    start();
    form->setWorkplacePath(ws.path());
    open(onEditor([](SimFileFormData& editor) { editor.close(); }));
    Kelvo::CommentListList lists = form->project().comments();
    // The copy loses its last list and is set back, leaving two simulations with one list. B is
    // then the one without.
    lists.removeLast();
    form->project().setComments(lists);
    form->findChild<QAction*>("projectCommentToolStripMenuItem")->trigger();
    EXPECT_EQ(dialogs->messages.size(), 1u);
    const Kelvo::CommentListList& rows = form->projectEditing().viewRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first()->SimulationName, QString("A"));
    EXPECT_EQ(shownComments(comments()), QStringList{"note on a"});
}

TEST_F(MainFormProjectEditingTest, NewProjectWithoutAWorkspaceSaysSo)
{
    start();
    form->setWorkplacePath(QString());
    form->findChild<QAction*>("newProjectToolStripMenuItem")->trigger();
    // The refusal comes before the name dialog, so no dialog was shown at all.
    EXPECT_TRUE(dialogs->execDialogs.isEmpty());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, QString("No workspace is set: create or choose a workspace first."));
    EXPECT_FALSE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
}

TEST_F(MainFormProjectEditingTest, ANameWithADotKeepsOneResultsFolder)
{
    start();
    form->setWorkplacePath(ws.path());
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<Kelvo::NameProject&>(d);
        dialog.textBox1->setText("stand.north");
        dialog.nameProjButtonOk_Click();
        return 1;
    });
    dialogs->execAnswers.push_back(onEditor([&](SimFileFormData& editor) {
        // A new project starts with nothing to return to on Cancel.
        EXPECT_TRUE(editor.SimulationSnapshot().isEmpty());
        dialogs->execAnswers.push_back(onSimulation([](SimFileForm& d) {
            d.textBox1->setText("N");
            d.textBox3->setText("fake");
            d.textBox2->setPlainText("a.txt");
            d.simfileBtnAdd_Click();
        }));
        editor.simdatatoolstripAdd_Click();
        editor.simdatabtnSAVE_Click();
    }));
    form->findChild<QAction*>("newProjectToolStripMenuItem")->trigger();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(QFile::exists(ws.filePath("stand.pro")));
    // The name is cut at the dot, so "stand.north" gives stand.pro and stand_results. Reopening
    // derives the folder from the file name and must arrive at the same one, or earlier results
    // would be left behind in another folder.
    EXPECT_EQ(form->project().resultsFolderName(), QString("stand_results"));

    dialogs->execAnswers.push_back(onEditor([](SimFileFormData& editor) { editor.close(); }));
    dialogs->openAnswers.push_back(ScriptedDialogs::Files({ws.filePath("stand.pro")}));
    form->findChild<QAction*>("openProjectToolStripMenuItem")->trigger();
    EXPECT_EQ(form->project().simulations(), QStringList({"N", "fake", "a.txt\n", "", ""}));
    EXPECT_EQ(form->project().resultsFolderName(), QString("stand_results"));
    EXPECT_FALSE(QFileInfo::exists(ws.filePath("stand.north_results")));
}
