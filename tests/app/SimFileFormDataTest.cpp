#include "SimulationDialogTestSupport.h"

#include "SimFileForm.h"
#include "SimFileFormData.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using Kelvo::SimFileForm;
using Kelvo::SimFileFormData;

namespace {

// Drives one showing of a simulation dialog.
std::function<int(QDialog&)> onDialog(std::function<void(SimFileForm&)> f)
{
    // The cast is unchecked, so such an answer may only be queued where the next dialog is a
    // SimFileForm. It returns 0 whichever button f pressed; an Add still reaches the project,
    // because the button handler does that work and not the returned number.
    return [f](QDialog& d) {
        f(static_cast<SimFileForm&>(d));
        return 0;
    };
}

// Name and text are captured by value because the answer runs later, when the editor shows the
// dialog. The entries go through the dialog's usual checks, so init must name files present in the
// project folder and the name must still be free.
std::function<int(QDialog&)> addSimulation(QString name, QString init)
{
    return onDialog([name, init](SimFileForm& d) {
        d.textBox1->setText(name);
        d.textBox3->setText("m.exe");
        d.textBox2->setPlainText(init);
        d.simfileBtnAdd_Click();
    });
}

} // namespace

// Holds one editor per test. open() may be called again on it, which is how the tests replace the
// project under an editor that has already been used.
class SimFileFormDataTest : public ProjectEditingTest {
protected:
    std::unique_ptr<SimFileFormData> editor;
    QStringList written; // paths given to the writer
    // The writer reads this through the captured this pointer at each Save, so a test can still
    // change it after open().
    bool writeSucceeds = true;

    // As the main window hands a project over and shows the editor.
    void open(bool fresh = true)
    {
        // Made on the first call only; a later open() keeps the same editor with its menu and
        // writer, so anything left over from the former project would show.
        if (!editor) {
            editor = std::make_unique<SimFileFormData>();
            editor->setProject(project);
            editor->setProjectWriter([this](const QString& path) {
                written << path;
                return writeSucceeds;
            });
        }
        // A project opened (or new): the editor takes its snapshots of it.
        if (fresh)
            handOver();
        editor->setSelectedDirectory(folder);
        editor->setSelectedProjName("trial");
        editor->SimFileFormData_Load();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < editor->listBox1->count(); ++i)
            out << editor->listBox1->item(i)->text();
        return out;
    }
    // Looks the menu up anew on each call, since the editor can replace the menu object and a kept
    // pointer would then be out of date.
    QStringList editItems() const
    {
        QStringList out;
        for (QAction* a : editor->simdatatoolstripEdit->actions())
            out << a->text();
        return out;
    }
    void twoSimulations()
    {
        sims = {"S1", "m.exe", "a.txt\n\nb.csv\n", "", "out1\n", "S2", "m.exe", "c.txt\n", "t.txt\n", ""};
        comments = {{comment("S1", 2, 1, "b.csv", "check")}, {}};
    }
    // The delivered label table: every dialog applies it to every registered window when it is
    // made. The test's end loads the labels of an empty folder again (none).
    void loadDeliveredLabels()
    {
        TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
        Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        labelsLoaded = true;
    }
    // The labels are shared by the whole process, so a test that loaded them has to empty the
    // table again or later tests would see other captions.
    void TearDown() override
    {
        if (labelsLoaded) {
            // Declared before the directory switch and therefore destroyed after it, so the folder
            // is no longer in use by that switch when it is removed.
            QTemporaryDir noLabels;
            TestUtil::ScopedCurrentDir empty(noLabels.path());
            Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        }
        ProjectEditingTest::TearDown();
    }

private:
    bool labelsLoaded = false;
};

TEST_F(SimFileFormDataTest, ListsEverySimulationWithNumberedLinesAndTheEditItems)
{
    twoSimulations();
    open();
    // An empty field gives no row: S1 has no intervention row and S2 no output row. An empty row
    // closes each simulation, which makes 6 + 5 = 11 rows.
    EXPECT_EQ(rows(), QStringList({"Simulation : S1", "\tModel : m.exe", "\tInitialization file1 : a.txt",
                                   "\tInitialization file2 : b.csv", "\tOutput file1 : out1", "",
                                   "Simulation : S2", "\tModel : m.exe", "\tInitialization file1 : c.txt",
                                   "\tIntervention file1 : t.txt", ""}));
    EXPECT_EQ(editItems(), QStringList({"S1", "S2"}));
    EXPECT_EQ(editor->windowTitle(), QString("Project : trial"));
    EXPECT_FALSE(editor->simdatabtnCANCEL->isEnabled());
    // out1 is listed as an output but is not reported: only the model and the input files have to
    // exist.
    EXPECT_FALSE(editor->FilesWhoDontExist().has_value());

    Languages::setInitLng(QString::fromUtf8("Français"));
    // Loading again is enough to take up the new language; the project is not handed over a second
    // time.
    editor->SimFileFormData_Load();
    EXPECT_EQ(editor->windowTitle(), QString("Projet : trial"));
    EXPECT_EQ(rows().mid(1, 2), QStringList({QString::fromUtf8("\tModèle : m.exe"), "\tFichier d'initialisation1 : a.txt"}));
    // Another language: the label table's caption and the English rows.
    Languages::setInitLng(QStringLiteral("Deutsch"));
    editor->SimFileFormData_Load();
    EXPECT_EQ(editor->windowTitle(), Languages::Text("SimFileFormData").value_or("SimFileFormData"));
    EXPECT_EQ(rows()[1], QString("\tModel : m.exe"));
}

TEST_F(SimFileFormDataTest, SaveRefusesWhileFilesAreMissing)
{
    twoSimulations();
    // Index 1 is S1's model, 2 its initialization files, 8 S2's intervention files and 9 its
    // outputs. The first three each get one absent file, and the message must name them in that
    // order; the absent output must not appear.
    sims[1] = "gone.exe";
    sims[2] = "a.txt\nlost.txt\n";
    sims[8] = "t.txt\nnoway.txt\n";
    sims[9] = "never_looked_for\n";
    open();
    editor->simdatabtnSAVE_Click();
    EXPECT_EQ(messageTexts(), QStringList{"Oops these files no longer appear to exist in the workspace :\n\n"
                                          "gone.exe\nlost.txt\nnoway.txt\n"});
    EXPECT_TRUE(written.isEmpty());

    // Once the files are there the same Save writes the project into the folder.
    for (const char* name : {"gone.exe", "lost.txt", "noway.txt"})
        touch(name);
    // Emptied so that the check below sees only what the second Save reports.
    dialogs.messages.clear();
    editor->simdatabtnSAVE_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(written, QStringList{folder + "/trial"});
    EXPECT_EQ(editor->result(), int(QDialog::Accepted));
}

TEST_F(SimFileFormDataTest, CancelBringsBackTheProjectAsOpenedOrLastSaved)
{
    twoSimulations();
    const QStringList opened = sims;
    const Kelvo::CommentListList openedComments = comments;
    open();
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    dialogs.execAnswers.push_back(addSimulation("S4", "b.csv"));
    editor->simdatatoolstripAdd_Click();
    EXPECT_TRUE(editor->simdatabtnCANCEL->isEnabled());
    editor->simdatatoolstripAdd_Click();
    // Two simulations opened and two added make 4 * 5 = 20 strings, with one comment list for each
    // simulation, even for those added without comments.
    EXPECT_EQ(sims.size(), 20);
    EXPECT_EQ(comments.size(), 4);
    EXPECT_EQ(editItems(), QStringList({"S1", "S2", "S3", "S4"}));

    // One Cancel undoes both additions, since it goes back to the snapshot and not by single
    // steps.
    editor->simdatabtnCANCEL_Click();
    EXPECT_EQ(sims, opened);
    EXPECT_EQ(comments, openedComments);
    EXPECT_FALSE(editor->simdatabtnCANCEL->isEnabled());
    EXPECT_EQ(editItems(), QStringList({"S1", "S2"}));

    // Save, change, Cancel: the saved project comes back.
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    editor->simdatabtnSAVE_Click();
    // Copied after Save, when three simulations are stored. The deletion below leaves 2 * 5 = 10
    // strings, and Cancel must return to these 15, not to the 10 the project was opened with.
    const QStringList saved = sims;
    const Kelvo::CommentListList savedComments = comments;
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
    editor->editSimulation(1);
    EXPECT_EQ(sims.size(), 10);
    EXPECT_TRUE(editor->simdatabtnCANCEL->isEnabled());
    editor->simdatabtnCANCEL_Click();
    EXPECT_EQ(sims, saved);
    EXPECT_EQ(comments, savedComments);
}

TEST_F(SimFileFormDataTest, AFailedSaveKeepsTheEditorOpenAndTheLastSnapshot)
{
    twoSimulations();
    const QStringList opened = sims;
    open();
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    writeSucceeds = false;
    // Clears the result first, so that the check after Save can only find Accepted if this Save
    // set it.
    editor->setResult(0);
    editor->simdatabtnSAVE_Click();
    // The writer was reached and returned false, so the refusal comes from the write and not from
    // the check for missing files.
    EXPECT_EQ(written.size(), 1);
    EXPECT_NE(editor->result(), int(QDialog::Accepted));
    EXPECT_EQ(sims.size(), 15); // the user's changes are still there
    EXPECT_TRUE(editor->simdatabtnCANCEL->isEnabled());
    EXPECT_EQ(editor->SimulationSnapshot(), opened);
    editor->simdatabtnCANCEL_Click();
    EXPECT_EQ(sims, opened);
}

TEST_F(SimFileFormDataTest, AfterNewProjectCancelEmptiesTheProjectAgain)
{
    twoSimulations();
    open();
    // New project: the lists emptied, the snapshot too.
    sims.clear();
    comments.clear();
    // Handing over the emptied lists makes the empty project the new snapshot. Without that, the
    // Cancel below would bring S1 and S2 back.
    open(true);
    EXPECT_TRUE(rows().isEmpty());
    dialogs.execAnswers.push_back(addSimulation("N1", "a.txt"));
    dialogs.execAnswers.push_back(addSimulation("N2", "b.csv"));
    editor->simdatatoolstripAdd_Click();
    editor->simdatatoolstripAdd_Click();
    EXPECT_EQ(sims.size(), 10);
    editor->simdatabtnCANCEL_Click();
    EXPECT_TRUE(sims.isEmpty());
    EXPECT_TRUE(comments.isEmpty());
}

TEST_F(SimFileFormDataTest, EditingShowsTheEntriesAsStoredAndATakenNameAgain)
{
    sims = {"S1", "m.exe", "a.txt\nsub/d.txt\n", "t.txt\n", "o1\n", "S2", "m.exe", "c.txt\n", "", ""};
    comments = {{}, {}};
    open();
    QStringList labels;
    int shown = 0;
    // Answers both showings. The counter and the labels are captured by reference, so the two
    // queued copies share them: the first showing renames S1 to the taken name S2 and presses
    // Update, the second finds S2 still in the box, with the message, and cancels.
    auto rename = [&](SimFileForm& d) {
        ++shown;
        labels << d.label3->text();
        EXPECT_EQ(d.textBox1->text(), shown == 1 ? QString("S1") : QString("S2"));
        EXPECT_EQ(d.textBox3->text(), QString("m.exe"));
        EXPECT_EQ(d.textBox2->toPlainText(), QString("a.txt\nsub/d.txt\n"));
        EXPECT_EQ(d.textBox5->toPlainText(), QString("t.txt\n"));
        EXPECT_EQ(d.textBox4->toPlainText(), QString("o1\n"));
        EXPECT_TRUE(d.simfileBtnUpdate->isEnabled());
        EXPECT_FALSE(d.simfileBtnAdd->isEnabled());
        if (shown == 1)
            d.textBox1->setText("S2");
        else
            d.simfileBtnCancel_Click();
        if (shown == 1)
            d.simfileBtnUpdate_Click();
    };
    dialogs.execAnswers.push_back(onDialog(rename));
    dialogs.execAnswers.push_back(onDialog(rename));
    // A single trigger leads to both showings, because the editor shows the dialog again after a
    // taken name.
    editor->simdatatoolstripEdit->actions().at(0)->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(labels, QStringList({"", "Oops that name already exists, please select a different"}));
    EXPECT_FALSE(editor->simdatabtnCANCEL->isEnabled());
    EXPECT_EQ(sims[0], QString("S1"));

    // Updated as it was shown: each line keeps its sub-folder.
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnUpdate_Click(); }));
    editor->editSimulation(1);
    EXPECT_EQ(sims.mid(0, 5), QStringList({"S1", "m.exe", "a.txt\nsub/d.txt\n", "t.txt\n", "o1\n"}));
    // Nothing differs from the snapshot, yet Cancel is enabled: it follows the Update, not a
    // comparison of the contents.
    EXPECT_TRUE(editor->simdatabtnCANCEL->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

// With the labels loaded, making a simulation dialog also relabels the editor behind it. The
// project caption must therefore be back after an addition as well as after an edit that was
// cancelled.
TEST_F(SimFileFormDataTest, TheCaptionStaysOnTheProjectWhileSimulationsAreEdited)
{
    loadDeliveredLabels();
    twoSimulations();
    open();
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    EXPECT_EQ(editor->windowTitle(), QString("Project : trial"));
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnCancel_Click(); }));
    editor->editSimulation(1);
    EXPECT_EQ(editor->windowTitle(), QString("Project : trial"));
}

// The drop-down names every simulation in order after each change of the project: growing,
// renamed, shrinking by one, emptied by a new project and filled again; each item still opens its
// own simulation, and the drop-down keeps its place, its name and its language entry.
TEST_F(SimFileFormDataTest, TheEditDropDownFollowsEveryChangeOfTheProject)
{
    loadDeliveredLabels();
    twoSimulations();
    open();
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    EXPECT_EQ(editItems(), QStringList({"S1", "S2", "S3"}));

    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) {
        d.textBox1->setText("Renamed");
        d.simfileBtnUpdate_Click();
    }));
    editor->simdatatoolstripEdit->actions().at(1)->trigger();
    EXPECT_EQ(editItems(), QStringList({"S1", "Renamed", "S3"}));
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
    editor->simdatatoolstripEdit->actions().at(0)->trigger();
    EXPECT_EQ(editItems(), QStringList({"Renamed", "S3"}));
    // The chosen item itself leaves: the last simulation deleted through its own item.
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
    editor->simdatatoolstripEdit->actions().at(1)->trigger();
    EXPECT_EQ(editItems(), QStringList({"Renamed"}));
    dialogs.execAnswers.push_back(addSimulation("S3", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    EXPECT_EQ(editItems(), QStringList({"Renamed", "S3"}));

    // New project after a larger one.
    QStringList more = sims;
    // Adds S4 to S12, nine simulations, to the two present, which gives the 11 items expected
    // below. The menu has to shrink from there to none.
    for (int i = 4; i <= 12; ++i)
        more << QString("S%1").arg(i) << "m.exe" << "a.txt\n" << "" << "";
    project.setSimulations(more);
    // The project was changed directly and not through the editor, so the display is refreshed by
    // hand.
    editor->displayData();
    EXPECT_EQ(editItems().size(), 11);
    sims.clear();
    comments.clear();
    open(true);
    EXPECT_TRUE(editItems().isEmpty());
    QMenu* menu = editor->simdatatoolstripEdit;
    EXPECT_EQ(menu->objectName(), QString("simdatatoolstripEdit"));
    EXPECT_EQ(menu->title(), QString("Edit simulation"));
    ASSERT_EQ(editor->menuStrip1->actions().size(), 2);
    EXPECT_EQ(editor->menuStrip1->actions().at(1), menu->menuAction());
    // Objects given to deleteLater() stay children until this event is handled, and no event loop
    // runs here. Without it, a replaced menu would still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->findChildren<QMenu*>().size(), 1);
    EXPECT_TRUE(Languages::IsRegistered(menu));

    // The only simulation deleted through its own item: the drop-down is made anew meanwhile.
    dialogs.execAnswers.push_back(addSimulation("Only", "a.txt"));
    editor->simdatatoolstripAdd_Click();
    dialogs.execAnswers.push_back(onDialog([](SimFileForm& d) { d.simfileBtnDelete_Click(); }));
    editor->simdatatoolstripEdit->actions().at(0)->trigger();
    EXPECT_TRUE(editItems().isEmpty());
    // Compared before the deferred deletions run, as a menu already freed could leave its address
    // to the new one.
    EXPECT_NE(editor->simdatatoolstripEdit, menu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->findChildren<QMenu*>().size(), 1);
    EXPECT_EQ(editor->menuStrip1->actions().size(), 2);

    dialogs.execAnswers.push_back(addSimulation("N1", "a.txt"));
    dialogs.execAnswers.push_back(addSimulation("N2", "b.csv"));
    editor->simdatatoolstripAdd_Click();
    editor->simdatatoolstripAdd_Click();
    EXPECT_EQ(editItems(), QStringList({"N1", "N2"}));
    QString opened;
    dialogs.execAnswers.push_back(onDialog([&](SimFileForm& d) {
        opened = d.textBox1->text();
        d.simfileBtnCancel_Click();
    }));
    // The second item must open N2, so the rebuilt items carry the right positions and not just
    // the right texts.
    editor->simdatatoolstripEdit->actions().at(1)->trigger();
    EXPECT_EQ(opened, QString("N2"));
    EXPECT_TRUE(dialogs.messages.empty());
}
