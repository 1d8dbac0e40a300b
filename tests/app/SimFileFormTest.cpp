/*
 * Exercises the simulation dialog: the checks on its boxes, adding, updating and deleting, the
 * comments kept beside the entries, the file pickers and the keyboard focus. The fixture hands
 * sims and comments to the project, then builds the dialog for a new simulation or for one at a
 * given position. Tests fill the boxes and call the button handlers directly; nested windows and
 * file pickers take their answers from queues filled beforehand. Results are read from the
 * dialog's flags, from the recorded messages and from sims and comments, where five strings and
 * one comment list belong to each simulation.
 */
#include "SimulationDialogTestSupport.h"

#include "CommentsForm.h"
#include "SimFileForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

using Kelvo::CommentsForm;
using Kelvo::SimFileForm;

namespace {

// The fields stand in the order in which a simulation is stored, so a case in a table reads like
// an entry of sims.
struct Boxes {
    QString name, model, init, inter, output;
};

// The box numbers do not follow the stored order: model is textBox3, initialization files
// textBox2, interventions textBox5 and outputs textBox4.
void fill(SimFileForm& d, const Boxes& b)
{
    d.textBox1->setText(b.name);
    d.textBox3->setText(b.model);
    d.textBox2->setPlainText(b.init);
    d.textBox5->setPlainText(b.inter);
    d.textBox4->setPlainText(b.output);
}

// Answers the comments window: types each text into the box beside its line and presses Save.
std::function<int(QDialog&)> typeComments(QList<std::pair<QString, QString>> texts)
{
    return [texts](QDialog& d) {
        auto& window = static_cast<CommentsForm&>(d);
        // A box is found by its place: the line's label stands at x = 12 and its box 3 pixels
        // higher than the label. A change of that layout makes the search find nothing, and the
        // texts are then silently not typed. Equal lines in different fields would each get the
        // text.
        for (const auto& [line, text] : texts)
            for (QLabel* l : window.rows->findChildren<QLabel*>())
                if (l->x() == 12 && l->text() == line)
                    for (QLineEdit* box : window.rows->findChildren<QLineEdit*>())
                        if (box->y() == l->y() - 3)
                            box->setText(text);
        window.button1_Click();
        return 1;
    };
}

} // namespace

class SimFileFormTest : public ProjectEditingTest {
protected:
    // Replaced by each addDialog() or editDialog(). A reference returned by an earlier call is
    // then no longer valid, so a test must finish with one dialog before asking for the next.
    std::unique_ptr<SimFileForm> dialog;

    SimFileForm& addDialog()
    {
        // The project must hold the test's lists before the dialog works on it; a test therefore
        // fills sims and comments first.
        handOver();
        dialog = std::make_unique<SimFileForm>();
        dialog->setProject(project);
        dialog->setSelectedDirectory(folder);
        dialog->SimFileForm_Load();
        return *dialog;
    }
    // As the project editor opens simulation `pos` for editing.
    SimFileForm& editDialog(int pos)
    {
        handOver();
        dialog = std::make_unique<SimFileForm>();
        // Positions count from 0: simulation 1 starts at index 5 and its five strings are 5 to 9.
        const qsizetype f = pos * 5;
        dialog->setSelectedDirectory(folder);
        dialog->setSelectedSimName(sims[f]);
        dialog->setSelectedPathModel(sims[f + 1]);
        // The lists store plain line feeds, but the dialog is given its multi-line fields with
        // carriage returns as well. Update has to write them back with line feeds only.
        dialog->setSelectedFilePathInitFile(QString(sims[f + 2]).replace("\n", "\r\n"));
        dialog->setSelectedInterFile(QString(sims[f + 3]).replace("\n", "\r\n"));
        dialog->setSelectedOutputRenamed(QString(sims[f + 4]).replace("\n", "\r\n"));
        dialog->setProject(project);
        dialog->updateFormSelected();
        dialog->setSimulation_Pos(pos);
        dialog->SimFileForm_Load();
        return *dialog;
    }
    void threeSimulations()
    {
        sims = QStringList{"S1", "m.exe", "a.txt\n", "", "o1\n",
                           "S2", "m.exe", "b.csv\n", "t.txt\n", "o2\n",
                           "S3", "S2", "c.txt\n", "", ""};
        // S3 uses S2 as its model, so a file of that name must exist for S3's entries to be valid.
        touch("S2");
        // The arguments are the simulation's name, the field, the line within it, that line's text
        // and the comment. Field 2 is the initialization files, the same index as in the five
        // strings, and lines count from 0.
        comments = {{comment("S1", 2, 0, "a.txt", "one")},
                    {comment("S2", 2, 0, "b.csv", "two")},
                    {comment("S3", 2, 0, "c.txt", "three")}};
    }
};

TEST_F(SimFileFormTest, EntriesAreCheckedInOrderWithOneEnglishMessage)
{
    struct Case {
        const char* what;
        Boxes boxes;
        QString message; // "" = accepted
    };
    // Several cases hold more than one error to pin the order of the checks. In the third, both
    // typed.exe and nope.txt are absent and only the model is named; in the fifth, the missing
    // gone.txt comes before the repeated output; in the eighth, the repeated intervention file
    // comes before the repeated output.
    const Case cases[] = {
        {"blank name", {" ", "m.exe", "a.txt", "", ""}, "Please enter a simulation name, a model and one or more initialization file(s)"},
        {"no initialization file", {"S", "m.exe", "\n  \n", "", ""}, "Please enter a simulation name, a model and one or more initialization file(s)"},
        {"typed model not in the folder", {"S", "typed.exe", "nope.txt", "", ""}, "This model : typed.exe does not exist"},
        {"first missing initialization file", {"S", "m.exe", "a.txt\nx1.txt\nx2.txt", "", ""}, "This file : x1.txt does not exist"},
        {"missing intervention file", {"S", "m.exe", "a.txt\nb.csv", "t.txt\ngone.txt", "a.txt\na.txt"}, "This file : gone.txt does not exist"},
        {"initialization file twice", {"S", "m.exe", "a.txt\nb.csv\na.txt", "", ""}, "This one : a.txt is already present"},
        {"output twice", {"S", "m.exe", "a.txt", "t.txt", "out1\nout2\nout1"}, "This one : out1 is already present"},
        {"repeats: initialization first", {"S", "m.exe", "a.txt", "t.txt\nt.txt", "o\no"}, "This one : t.txt is already present"},
        {"marker line", {"S", "m.exe", "a.txt", "", "#######OutPut#######"}, "This line : #######OutPut####### is reserved by the project file"},
        {"marker as name", {"#####Simulation#####", "m.exe", "a.txt", "", ""}, "This line : #####Simulation##### is reserved by the project file"},
        {"line break in the name", {"S\nT", "m.exe", "a.txt", "", ""}, "The name of the simulation and the model must each be a single line"},
        {"file outside the folder", {"S", "m.exe", "../outside.txt", "", ""}, "This file : ../outside.txt must be in the project folder"},
        {"output outside the results folder", {"S", "m.exe", "a.txt", "", "../../x"}, "This output : ../../x must stay in the results folder"},
        {"model and file in a sub-folder", {"S", "sub/d.txt", "sub/d.txt", "", "out"}, ""},
        {"blank lines ignored", {"S", "m.exe", "\na.txt\n \nb.csv\n", "", "o1\n\n"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are emptied and a new dialog is built for each case, so no case can pass or
        // fail because of the one before it.
        dialogs.messages.clear();
        SimFileForm& d = addDialog();
        fill(d, c.boxes);
        // The return value and the message must agree: true goes with exactly one message, false
        // with none.
        EXPECT_EQ(d.simDataError(), !c.message.isEmpty());
        EXPECT_EQ(messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // French interface: the same English messages.
    Languages::setInitLng(QString::fromUtf8("Français"));
    dialogs.messages.clear();
    // Case 2, counted from 0, is the typed model that is not in the folder.
    fill(addDialog(), cases[2].boxes);
    EXPECT_TRUE(dialog->simDataError());
    EXPECT_EQ(messageTexts(), QStringList{cases[2].message});
}

TEST_F(SimFileFormTest, AddAppendsTheSimulationWithTheCommentsEnteredBefore)
{
    sims = {"S1", "m.exe", "a.txt\n", "", ""};
    comments = {{}};
    SimFileForm& d = addDialog();
    fill(d, {"S2", "m.exe", "\nb.csv\n\nc.txt", "", ""});
    // The file's comment is typed before the model's, yet the stored list comes out in field
    // order, with the model (field 1) before the files (field 2).
    dialogs.execAnswers.push_back(typeComments({{"c.txt", "second file"}, {"m.exe", "the model"}}));
    // The simulation is not in the project yet, so the comments window works from what the boxes
    // hold now, and the dialog keeps the result until Add.
    d.simfileBtnComments_Click();
    ASSERT_EQ(dialogs.execDialogs, QStringList{"CommentsForm"});
    EXPECT_TRUE(comments.size() == 1 && comments[0].isEmpty()); // nothing reaches the project before Add

    d.simfileBtnAdd_Click();
    EXPECT_TRUE(d.ADD());
    EXPECT_FALSE(d.CANCEL());
    EXPECT_EQ(sims, QStringList({"S1", "m.exe", "a.txt\n", "", "", "S2", "m.exe", "b.csv\nc.txt\n", "", ""}));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(describe(comments[1]), QStringList({"S2 1 0 m.exe the model", "S2 2 1 c.txt second file"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SimFileFormTest, ATakenNameClosesWithWrongNameAndKeepsTheBoxes)
{
    threeSimulations();
    SimFileForm& d = addDialog();
    fill(d, {"S2", "m.exe", "a.txt", "", ""});
    // A taken name is no entry error with a message. The dialog only raises a flag, and the
    // project keeps its 3 * 5 = 15 strings.
    d.simfileBtnAdd_Click();
    EXPECT_TRUE(d.WrongName());
    EXPECT_FALSE(d.ADD());
    EXPECT_EQ(sims.size(), 15);
    // Called here in place of the editor, which shows the dialog again. It clears the flag, so
    // that the next attempt starts afresh, and writes the text in the current language.
    d.SetWrongNameMessage();
    EXPECT_FALSE(d.WrongName());
    EXPECT_EQ(d.label3->text(), QString("Oops that name already exists, please select a different"));
    EXPECT_EQ(d.textBox1->text(), QString("S2"));
    Languages::setInitLng(QString::fromUtf8("Français"));
    d.SetWrongNameMessage();
    EXPECT_EQ(d.label3->text(), QString::fromUtf8("Oops ce nom existe déjà, veuillez en sélectionner un différent"));

    // Renaming S1 to another simulation's name is refused; keeping its own name is not.
    SimFileForm& e = editDialog(0);
    e.textBox1->setText("S3");
    e.simfileBtnUpdate_Click();
    EXPECT_TRUE(e.WrongName());
    EXPECT_FALSE(e.HasBeenUpdated());
    EXPECT_EQ(sims[0], QString("S1"));
    SimFileForm& f = editDialog(0);
    // The name is unchanged and already in the project, but the simulation's own position does not
    // count as a clash.
    f.simfileBtnUpdate_Click();
    EXPECT_TRUE(f.HasBeenUpdated());
    EXPECT_FALSE(f.WrongName());
}

TEST_F(SimFileFormTest, UpdateAndDeleteActOnTheEditedPosition)
{
    // S3's model entry "S2" has the text of S2's name.
    threeSimulations();
    SimFileForm& u = editDialog(1);
    u.textBox4->setPlainText("o2\no3");
    u.simfileBtnUpdate_Click();
    EXPECT_TRUE(u.HasBeenUpdated());
    EXPECT_EQ(sims.mid(5, 5), QStringList({"S2", "m.exe", "b.csv\n", "t.txt\n", "o2\no3\n"}));
    // Index 11 is 2 * 5 + 1, S3's model. A search for the text S2, in place of the position, could
    // have hit this entry.
    EXPECT_EQ(sims[11], QString("S2"));

    SimFileForm& d = editDialog(1);
    d.simfileBtnDelete_Click();
    EXPECT_TRUE(d.HasBeenUpdated());
    // The five strings and the comment list at position 1 leave together. S3's comments thereby
    // move from 2 to 1 and still belong to S3; removing only one of the two would shift them to
    // another simulation.
    EXPECT_EQ(sims, QStringList({"S1", "m.exe", "a.txt\n", "", "o1\n", "S3", "S2", "c.txt\n", "", ""}));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(describe(comments[0]), QStringList{"S1 2 0 a.txt one"});
    EXPECT_EQ(describe(comments[1]), QStringList{"S3 2 0 c.txt three"});
}

TEST_F(SimFileFormTest, UpdateKeepsEachCommentOnItsLine)
{
    sims = {"S1", "m.exe", "a.txt\nb.csv\nc.txt\n", "t.txt\n", "o1\no2\n"};
    // Five comments for five fates: the line of the first is removed, c.txt moves, the
    // intervention file goes, o2 moves, and the last belongs to no line at all.
    const Kelvo::CommentList before = {comment("S1", 2, 0, "a.txt", "on a"), comment("S1", 2, 2, "c.txt", "on c"),
                                       comment("S1", 3, 0, "t.txt", "on t"), comment("S1", 4, 1, "o2", "on o2"),
                                       comment("S1", 0, -1, "gone", "orphan")};
    comments = {before};
    SimFileForm& d = editDialog(0);
    // a.txt removed, c.txt moved to the top, a blank line, the intervention file gone; renamed.
    d.textBox1->setText("R1");
    d.textBox2->setPlainText("c.txt\n\nb.csv\n");
    d.textBox5->setPlainText("");
    d.textBox4->setPlainText("o2\no1");
    d.simfileBtnUpdate_Click();
    ASSERT_TRUE(d.HasBeenUpdated());
    EXPECT_EQ(sims, QStringList({"R1", "m.exe", "c.txt\nb.csv\n", "", "o2\no1\n"}));
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(describe(comments[0]), QStringList({"R1 2 0 c.txt on c", "R1 4 0 o2 on o2"}));
    // The comments that were in the project are left as they were (snapshots share them).
    EXPECT_EQ(describe(before)[1], QString("S1 2 2 c.txt on c"));
}

TEST_F(SimFileFormTest, CommentsChangedInTheDialogAreKeptOnlyByUpdate)
{
    sims = {"S1", "m.exe", "a.txt\nb.csv\n", "", ""};
    comments = {{comment("S1", 2, 1, "b.csv", "old")}};
    const Kelvo::CommentList original = comments[0];

    SimFileForm& c = editDialog(0);
    // Captures by reference, which holds because the answer runs inside the click below, while the
    // test's variables still exist.
    dialogs.execAnswers.push_back([&](QDialog& w) {
        auto& window = static_cast<CommentsForm&>(w);
        EXPECT_TRUE(window.Editable());
        EXPECT_EQ(window.windowTitle(), QString("Edits comments"));
        QStringList keys, texts;
        for (QLineEdit* box : window.rows->findChildren<QLineEdit*>()) {
            keys << box->objectName();
            texts << box->text();
            // A box is named after the simulation, the field and the line, each followed by a line
            // break; this one is S1's first initialization file.
            if (box->objectName() == "S1\n2\n0\n")
                box->setText("new on a");
        }
        // No box for the name; one per line of the model and the files.
        EXPECT_EQ(keys, QStringList({"S1\n1\n0\n", "S1\n2\n0\n", "S1\n2\n1\n"}));
        EXPECT_EQ(texts, QStringList({"", "", "old"}));
        window.button1_Click();
        return 1;
    });
    c.simfileBtnComments_Click();
    // The dialog's own list has both comments after the window was saved, while the project's list
    // is unchanged until Update.
    EXPECT_EQ(describe(c.LocalComments()), QStringList({"S1 2 0 a.txt new on a", "S1 2 1 b.csv old"}));
    EXPECT_EQ(comments[0], original); // not yet in the project
    c.simfileBtnCancel_Click();
    EXPECT_TRUE(c.CANCEL());
    EXPECT_EQ(comments[0], original);

    SimFileForm& u = editDialog(0);
    // Blank texts everywhere, left by the close box (nothing typed is applied), then saved.
    for (const bool save : {false, true}) {
        dialogs.execAnswers.push_back([save](QDialog& w) {
            auto& window = static_cast<CommentsForm&>(w);
            // One box gets spaces and the others nothing, so text made of spaces alone has to
            // count as blank too.
            for (QLineEdit* box : window.rows->findChildren<QLineEdit*>())
                box->setText(box->objectName() == "S1\n2\n1\n" ? "   " : "");
            if (save)
                window.button1_Click();
            else
                window.close();
            return int(save);
        });
        u.simfileBtnComments_Click();
        if (!save) {
            EXPECT_EQ(describe(u.LocalComments()), QStringList({"S1 2 1 b.csv old"}));
        }
    }
    EXPECT_TRUE(u.LocalComments().isEmpty()); // blank texts are dropped
    u.simfileBtnUpdate_Click();
    EXPECT_TRUE(u.HasBeenUpdated());
    EXPECT_TRUE(comments[0].isEmpty());
}

TEST_F(SimFileFormTest, PickedFilesMustComeFromTheProjectFolder)
{
    SimFileForm& d = addDialog();
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({folder + "/a.txt"}));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({root.filePath("outside.txt")}));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({folder + "/sub/d.txt"}));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({folder + "/t.txt"}));
    // The picker must end this line before it appends, or the two names would run together as
    // c.txta.txt.
    d.textBox2->setPlainText("c.txt"); // typed without a final line break
    d.simfileBtnSelectInputInitFile_Click();
    d.simfileBtnSelectInputInitFile_Click();
    Languages::setInitLng(QStringLiteral("Deutsch"));
    // The third answer lies in a sub-folder and is refused like the file outside, although such a
    // path is accepted when typed. Hence two messages for four picks.
    d.simfileBtnSelectInputInitFile_Click();
    d.simfileBtnSelectInputThinFile_Click();
    EXPECT_EQ(d.textBox2->toPlainText(), QString("c.txt\na.txt\n"));
    EXPECT_EQ(d.textBox5->toPlainText(), QString("t.txt\n"));
    // Refused picks always say why: English for a language other than English and French.
    EXPECT_EQ(messageTexts(), QStringList({"You need to stay in the current directory", "You need to stay in the current directory"}));
    // One request for each click: a refused pick is not followed by a second picker.
    ASSERT_EQ(dialogs.openRequests.size(), 4u);
    EXPECT_EQ(dialogs.openRequests[0].title, QString("Select an initialization file"));
    EXPECT_EQ(dialogs.openRequests[3].title, QString("Select an intervention file"));
    EXPECT_EQ(dialogs.openRequests[0].initialDirectory, folder);
    EXPECT_EQ(dialogs.openRequests[0].filter, QString("Text input files (*.txt)|*.txt|CSV input files (*.csv)|*.csv"));

    // The folder given with a final separator is the same folder.
    Languages::setInitLng(QString::fromUtf8("Français"));
    dialogs.messages.clear();
    dialog = std::make_unique<SimFileForm>();
    // Compared as plain text, the doubled separator would make b.csv look like a file from
    // elsewhere.
    dialog->setSelectedDirectory(folder + "/");
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({folder + "/b.csv"}));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({root.filePath("outside.txt")}));
    dialog->simfileBtnSelectInputInitFile_Click();
    dialog->simfileBtnSelectInputInitFile_Click();
    EXPECT_EQ(dialog->textBox2->toPlainText(), QString("b.csv\n"));
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8("Veillez demeurer dans le dossier précédemment sélectionné")});
}

TEST_F(SimFileFormTest, ThePickedModelIsCheckedAsStored)
{
    SimFileForm& d = addDialog();
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({folder + "/m.exe"}));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({root.filePath("outside.txt")}));
    d.simfileBtnSelectInputModel_Click();
    EXPECT_EQ(d.textBox3->text(), QString("m.exe"));
    d.textBox1->setText("S");
    d.textBox2->setPlainText("a.txt");
    EXPECT_FALSE(d.simDataError());
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].title, QString("Select the model"));
    // A model picked outside the folder is stored by its name, which the folder lacks.
    d.simfileBtnSelectInputModel_Click();
    // Nothing is said at the pick itself, unlike for the other files. The error appears when the
    // entries are checked, because the bare name is looked up in the project folder.
    EXPECT_EQ(d.textBox3->text(), QString("outside.txt"));
    EXPECT_TRUE(d.simDataError());
    EXPECT_EQ(messageTexts(), QStringList{"This model : outside.txt does not exist"});
}

// A keyboard user reaches every box and button: in a multi-line box Tab and Ctrl+Tab move the
// focus on, Shift+Tab and Ctrl+Shift+Tab back, and none of them types a tab; the boxes still take
// new lines.
TEST_F(SimFileFormTest, TabMovesTheFocusOutOfTheMultiLineBoxes)
{
    SimFileForm& d = addDialog();
    d.show();
    d.activateWindow();
    // Focus moves only in an active window, so the test stops here if the window does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, and both forms have to
    // move the focus back.
    const Case cases[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, true},
                          {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
                          {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
                          {"Shift+Tab as Tab", Qt::Key_Tab, Qt::ShiftModifier, false},
                          {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false}};
    struct Box {
        QPlainTextEdit* box;
        QWidget* before;
        QWidget* after;
    };
    // Each box with its neighbours in the focus order: the button before it and the button after
    // it. Inserting a control between them means changing this table.
    const Box boxes[] = {{d.textBox2, d.simfileBtnSelectInputModel, d.simfileBtnSelectInputInitFile},
                         {d.textBox5, d.simfileBtnSelectInputInitFile, d.simfileBtnSelectInputThinFile},
                         {d.textBox4, d.simfileBtnSelectInputThinFile, d.simfileBtnComments}};
    for (const Box& b : boxes)
        for (const Case& c : cases) {
            // The text is set again for each key, so a tab character typed by one case cannot be
            // blamed on the next.
            b.box->setPlainText("a.txt");
            b.box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(b.box->hasFocus());
            QTest::keyClick(b.box, c.key, c.modifiers);
            QWidget* expected = c.forward ? b.after : b.before;
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << b.box->objectName().toStdString() << " " << c.what << ": "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            EXPECT_EQ(b.box->toPlainText(), QString("a.txt")) << c.what;
        }
    // Enter still starts a new line.
    d.textBox2->setPlainText("a.txt");
    d.textBox2->setFocus(Qt::TabFocusReason);
    // Setting the text leaves the cursor at the start; without this move the new line would go in
    // front of a.txt.
    d.textBox2->moveCursor(QTextCursor::End);
    QTest::keyClick(d.textBox2, Qt::Key_Return);
    QTest::keyClicks(d.textBox2, "b.csv");
    EXPECT_EQ(d.textBox2->toPlainText(), QString("a.txt\nb.csv"));
    EXPECT_TRUE(dialogs.messages.empty());
}
