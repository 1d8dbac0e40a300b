// Sequences of ordinary project commands after which the open project, the editor's snapshot and
// the file Save writes must still belong to one project.
#include "MainFormTestSupport.h"

#include "NameProject.h"
#include "SimFileForm.h"
#include "SimFileFormData.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using Kelvo::SimFileForm;
using Kelvo::SimFileFormData;

namespace {

// What example.pro reads as: five strings per simulation, holding name, model, inputs, the Inter
// list and outputs, with a newline after each file name in a list.
const QStringList ExampleSimulations = {"S1", "m.exe", "a.txt\nb.csv\n", "", "out1\n",
                                        "S2", "m.exe", "c.txt\n", "t.txt\n", ""};
// Differs from the example in simulations and comments, so a mix-up of the two projects shows in
// any comparison. The bytes must stay exactly as Save writes them, because a test compares the
// saved file with this constant.
const QByteArray OtherProject = "#####Simulation#####\r\nB1\r\nm.exe\r\nc.txt\r\n#######Inter########\r\n"
                                "#######OutPut#######\r\nob\r\n######Comments######\r\n#####Simulation#####\r\n"
                                "c.txt\r\nnote on b\r\n";

// Wraps a step on the editor as a queued answer. Since f returns void, ASSERT macros can be used
// in it; a failing one leaves f alone and the test function goes on.
std::function<int(QDialog&)> onEditor(std::function<void(SimFileFormData&)> f)
{
    return [f](QDialog& d) {
        EXPECT_EQ(d.objectName(), QString("SimFileFormData"));
        f(static_cast<SimFileFormData&>(d));
        return 0;
    };
}

// The answer for tests that need the project opened but have nothing to do in the editor.
std::function<int(QDialog&)> closeEditor()
{
    return onEditor([](SimFileFormData& editor) { editor.close(); });
}

} // namespace

// Opens projects in a workspace where the files named by both the example and OtherProject exist,
// so messages counted in the tests are not about missing inputs. The model is a one-byte
// placeholder, which is enough because these tests start no run.
class MainFormProjectSafetyTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        for (const char* f : {"m.exe", "a.txt", "b.csv", "c.txt", "t.txt"})
            ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(f), "x"));
    }
    QByteArray example() const { return TestUtil::readBytes(TestUtil::fixture("project/example.pro")); }
    // Queues the editor's answer along with the chosen path, as opening a project goes on to show
    // the editor. By default the editor is closed again at once.
    void open(const QString& path, std::function<int(QDialog&)> editor = closeEditor())
    {
        dialogs->execAnswers.push_back(std::move(editor));
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({path}));
        form->findChild<QAction*>("openProjectToolStripMenuItem")->trigger();
    }
};

TEST_F(MainFormProjectSafetyTest, ANewProjectThatCannotBeMadeChangesNothing)
{
    start();
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("trial.pro"), example()));
    open(ws.filePath("trial.pro"));
    // A plain file where the new project's results folder would go.
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("zz_results"), "a file"));
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<Kelvo::NameProject&>(d);
        dialog.textBox1->setText("zz");
        dialog.nameProjButtonOk_Click();
        return 1;
    });
    // Opening trial.pro has already shown dialogs, so the later check counts from here.
    const qsizetype shown = dialogs->execDialogs.size();
    form->findChild<QAction*>("newProjectToolStripMenuItem")->trigger();

    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("zz_results")) << dialogs->messages[0].text.toStdString();
    EXPECT_EQ(dialogs->execDialogs.size(), shown + 1); // the name dialog only: no editor
    // The failure has to be found before the open project is replaced; otherwise its simulations
    // would already be lost.
    EXPECT_EQ(form->project().simulations(), ExampleSimulations);
    EXPECT_EQ(form->project().comments().size(), 2);
    EXPECT_EQ(form->project().name(), QString("trial.pro"));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QString("trial.pro"));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), QString("Project loaded : trial.pro"));

    // The editor still shows the open project, and its Save writes that project, whole.
    dialogs->execAnswers.push_back(onEditor([](SimFileFormData& editor) {
        EXPECT_EQ(editor.windowTitle(), QString("Project : trial"));
        editor.simdatabtnSAVE_Click();
    }));
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->trigger();
    // Still the one message from the refused new project: the Save added none.
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")), example());
    EXPECT_FALSE(QFile::exists(ws.filePath("zz.pro")));
}

TEST_F(MainFormProjectSafetyTest, CancelAfterAnOpenWhoseResultsFolderFailedKeepsOneProject)
{
    start();
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("a.pro"), example()));
    open(ws.filePath("a.pro"));
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("b.pro"), OtherProject));
    // Opening b.pro meets the same obstacle as a refused new project, but here the project is
    // opened anyway and the problem reported once.
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("b_results"), "a file"));

    open(ws.filePath("b.pro"), onEditor([&](SimFileFormData& editor) {
        // Add a simulation, then Cancel: the project as opened comes back.
        dialogs->execAnswers.push_back([](QDialog& d) {
            auto& dialog = static_cast<SimFileForm&>(d);
            dialog.textBox1->setText("B2");
            dialog.textBox3->setText("m.exe");
            dialog.textBox2->setPlainText("a.txt");
            dialog.simfileBtnAdd_Click();
            return 1;
        });
        editor.simdatatoolstripAdd_Click();
        ASSERT_TRUE(editor.simdatabtnCANCEL->isEnabled());
        // Cancel restores the editor's snapshot. If that were still the one taken for a.pro, S1
        // and S2 would come back under b's name and the Save below would write them into b.pro.
        editor.simdatabtnCANCEL_Click();
        editor.simdatabtnSAVE_Click();
    }));

    ASSERT_EQ(dialogs->messages.size(), 1u); // the results folder
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QString("b.pro"));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), QString("Project loaded : b.pro"));
    // B2 is gone and B1 is intact, so the snapshot was b's own.
    EXPECT_EQ(form->project().simulations(), QStringList({"B1", "m.exe", "c.txt\n", "", "ob\n"}));
    ASSERT_EQ(form->project().comments().size(), 1);
    ASSERT_EQ(form->project().comments()[0].size(), 1);
    EXPECT_EQ(form->project().comments()[0][0]->Text, QString("note on b"));
    // Save wrote b's own project into b.pro, and a.pro is untouched.
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("b.pro")), OtherProject);
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("a.pro")), example());
}

TEST_F(MainFormProjectSafetyTest, SaveAfterAChangeOfWorkspaceWritesWhereTheProjectWasOpened)
{
    start();
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath("trial.pro"), example()));
    open(ws.filePath("trial.pro"));
    QTemporaryDir ws2;
    for (const char* f : {"m.exe", "a.txt", "b.csv", "c.txt", "t.txt"})
        ASSERT_TRUE(TestUtil::writeBytes(ws2.filePath(f), "x"));
    // A different project under the same file name: a Save that followed the workspace would
    // overwrite it, and the comparison at the end would show that.
    ASSERT_TRUE(TestUtil::writeBytes(ws2.filePath("trial.pro"), OtherProject));
    dialogs->folderAnswers.push_back(ws2.path());
    form->findChild<QAction*>("changeWorkspaceToolStripMenuItem")->trigger();
    ASSERT_EQ(form->WorkplacePath(), ws2.path());

    dialogs->execAnswers.push_back(onEditor([&](SimFileFormData& editor) {
        // Its checks follow the workspace; its file stays where it was opened.
        EXPECT_EQ(editor.SelectedDirectory(), ws2.path());
        dialogs->execAnswers.push_back([](QDialog& d) {
            static_cast<SimFileForm&>(d).simfileBtnDelete_Click();
            return 1;
        });
        // Deleting S2 makes the saved bytes differ from the example, so a Save that wrote nothing
        // would be noticed.
        editor.editSimulation(2);
        editor.simdatabtnSAVE_Click();
    }));
    form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->trigger();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(TestUtil::readBytes(ws2.filePath("trial.pro")), OtherProject);
    // The first 60 bytes lie in S1's part of the file, which the deletion of S2 must leave as it
    // was.
    EXPECT_EQ(TestUtil::readBytes(ws.filePath("trial.pro")).left(60), example().left(60));
    EXPECT_NE(TestUtil::readBytes(ws.filePath("trial.pro")), example()); // S2 deleted
    EXPECT_FALSE(TestUtil::readBytes(ws.filePath("trial.pro")).contains("S2"));
}
