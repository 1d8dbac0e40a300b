/*
 * Drives three set-up dialogs without a user: the SVS year selection, the SVS paths and the QGIS
 * project. Tests fill widgets, mostly call the click handlers directly, then read back the dialog
 * result, the stored values and the message texts. ScriptedDialogs stands in for message boxes and
 * pickers: answers are queued before a browse handler runs, and requests and messages are
 * inspected afterwards. The path fixtures build a temporary workspace and hand paths to a dialog
 * before calling its load method, because that method turns them into box texts. A recurring check
 * is that a refused or cancelled dialog leaves earlier values untouched.
 */
#include "LanguageScope.h"
#include "LanguageHelper.h"
#include "QGISSetup.h"
#include "SVSSetup.h"
#include "ScriptedDialogs.h"
#include "SvsSetupForm_1.h"
#include "TestUtil.h"
#include "Trees.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using Kelvo::QGISSetup;
using Kelvo::SVSSetup;
using Kelvo::SvsSetupForm_1;
using Kelvo::Trees;

namespace {

// Parses the given text with ReadPlotsInfos from memory, so a test can state its table inline. One
// record is identifier, plot number, last year and year step.
Trees plotsTable(const QByteArray& plots)
{
    Trees t;
    // QBuffer works on a non-const QByteArray through a pointer, so the argument is copied. The
    // copy is declared before the buffer and therefore outlives it.
    QByteArray bytes = plots;
    QBuffer d(&bytes);
    d.open(QIODevice::ReadOnly);
    t.ReadPlotsInfos(d);
    return t;
}

QStringList comboTexts(const QComboBox* c)
{
    QStringList texts;
    for (int i = 0; i < c->count(); ++i)
        texts << c->itemText(i);
    return texts;
}

// Reads the years back from the row texts. toInt gives 0 for text that is not a number, so a badly
// labelled row would show up as an extra year 0.
QList<int> listedYears(const SVSSetup& d)
{
    QList<int> years;
    for (int r = 0; r < d.checkedListBox1->count(); ++r)
        years << d.checkedListBox1->item(r)->text().toInt();
    return years;
}

// Picks a quick selection and runs its handler by hand. Qt emits currentIndexChanged only when the
// index really changes, so the direct call applies the choice even if that entry was already
// current.
void quick(SVSSetup& d, int index)
{
    d.comboBox2->setCurrentIndex(index);
    d.comboBox2_SelectedIndexChanged();
}


} // namespace

// Years run from 0 to the last year in steps: 100 with step 5 gives 0, 5, ... 100, which is 21
// entries. The expected intervals are multiples of the step, from twice the step up to a tenth of
// the last year: 100 / 10 = 10 leaves just 10 for step 5, while 50 with step 1 gives 2 to 5. A
// last year of 9 has a tenth of 0 and so no interval; a last year of -1 gives no years.
TEST(SvsSelectionTest, YearsAndQuickSelectionFollowLastYearAndStep)
{
    struct Case {
        int last, step;
        qsizetype years;
        QList<int> intervals;
    } cases[] = {
        {100, 5, 21, {10}},
        {50, 1, 51, {2, 3, 4, 5}},
        {9, 1, 10, {}},
        {0, 5, 1, {}},
        {-1, 5, 0, {}},
        // A step below 1 still gives a finite list.
        {100, 0, 1, {}},
        {100, -3, 1, {}},
        // No overflow near the largest year, and never more years than a list can show.
        {2147483647, 1073741824, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SVSSetup::YearsOf(c.last, c.step).size(), c.years) << c.last << " " << c.step;
        EXPECT_EQ(SVSSetup::IntervalsOf(c.last, c.step), c.intervals) << c.last << " " << c.step;
    }
    // With step 1 the list is cut at MaxYears entries. It starts at 0, so its last entry is
    // MaxYears - 1, and the largest interval follows from that listed year, not from the huge last
    // year passed in.
    const QList<int> wild = SVSSetup::YearsOf(2147483647, 1);
    EXPECT_EQ(wild.size(), SVSSetup::MaxYears);
    EXPECT_EQ(wild.back(), SVSSetup::MaxYears - 1);
    const QList<int> wildIntervals = SVSSetup::IntervalsOf(2147483647, 1);
    EXPECT_EQ(wildIntervals.front(), 2);
    EXPECT_EQ(wildIntervals.back(), (SVSSetup::MaxYears - 1) / 10);
}

// Choosing an identifier refills the plot numbers, the years and the quick selections. The
// identifiers keep the order of the file, B before A, unlike the plot numbers.
TEST(SvsSelectionTest, CascadeFromIdentifierToYearsAndQuickSelection)
{
    ScriptedDialogs dialogs;
    // B has records with steps 5 and 10. The step of its first record holds for the identifier,
    // which is why plot 1 lists 21 years.
    Trees t = plotsTable("B 1 100 5\nA 2 50 1\nB 10 30 10\nB 2 100 5\n");
    SVSSetup::InfoTrees info;
    SVSSetup d(t, info);
    EXPECT_EQ(comboTexts(d.comboBox3), (QStringList{"B", "A"}));
    EXPECT_EQ(d.comboBox3->currentText(), QStringLiteral("B"));
    // Plot numbers sorted as text.
    EXPECT_EQ(comboTexts(d.comboBox1), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(d.comboBox1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(listedYears(d).size(), 21);
    EXPECT_EQ(listedYears(d).back(), 100);
    EXPECT_TRUE(d.TickedYears().isEmpty());
    EXPECT_EQ(comboTexts(d.comboBox2), (QStringList{"All", "None", "every 10-year interval"}));
    // Index -1 means that no quick selection is shown as chosen, which matches a list without
    // ticks.
    EXPECT_EQ(d.comboBox2->currentIndex(), -1);
    // Entries 0 and 1 are the fixed All and None, so intervals begin at index 2. Here 10 years at
    // step 5 means every second row.
    quick(d, 2);
    EXPECT_EQ(d.TickedYears(), (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    quick(d, 0);
    EXPECT_EQ(d.TickedYears().size(), 21);
    quick(d, 1);
    EXPECT_TRUE(d.TickedYears().isEmpty());

    // No handler is called here: the dialog itself has to react to the change of index.
    d.comboBox3->setCurrentIndex(1); // A: step 1, last 50
    EXPECT_EQ(comboTexts(d.comboBox1), (QStringList{"2"}));
    EXPECT_EQ(comboTexts(d.comboBox2),
              (QStringList{"All", "None", "every 2-year interval", "every 3-year interval", "every 4-year interval",
                           "every 5-year interval"}));
    // Index 3 is the second interval, 3 years, because the 2-year one comes first at index 2.
    quick(d, 3);
    EXPECT_EQ(d.TickedYears().mid(0, 3), (QList<int>{0, 3, 6}));
}

// The remembered identifier is preselected, but the plot box still starts at its first entry, plot
// 1. The remembered years belong to plot 10, so no tick may appear until that plot is chosen.
TEST(SvsSelectionTest, RememberedSelectionIsTickedAgainOnlyForItsPlot)
{
    ScriptedDialogs dialogs;
    Trees t = plotsTable("Q 1 40 10\nP1 1 100 10\nP1 10 100 10\n");
    SVSSetup::InfoTrees info{QStringLiteral("P1"), 10, {0, 20, 25, 200}};
    SVSSetup d(t, info);
    EXPECT_EQ(d.comboBox3->currentText(), QStringLiteral("P1"));
    EXPECT_EQ(d.comboBox1->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(d.TickedYears().isEmpty());
    d.comboBox1->setCurrentIndex(1);
    // 25 is not in the list, 200 beyond the last year.
    EXPECT_EQ(d.TickedYears(), (QList<int>{0, 20}));
}

// The dialog holds a reference to info and writes to it on an accepted OK. Both dialogs below
// share one info, so the second also starts from whatever the first left there.
TEST(SvsSelectionTest, OkStoresTheTickedYearsOnlyWhenThereAreSome)
{
    ScriptedDialogs dialogs;
    Trees t = plotsTable("P1 1 20 10\nP2 3 20 5\n");
    SVSSetup::InfoTrees info{QStringLiteral("P1"), 1, {10}};
    {
        SVSSetup d(t, info);
        // Moving to P2 leaves the remembered tick of P1 behind, so OK finds no ticked year and
        // must refuse.
        d.comboBox3->setCurrentIndex(1);
        d.svsBtnOk_Click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Please select one or more year."));
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.svsBtnCancel_Click();
    }
    // The refused OK left the earlier selection as it was.
    EXPECT_EQ(info.Plot_ID, QStringLiteral("P1"));
    EXPECT_EQ(info.Plot, 1);
    EXPECT_EQ(info.YearList, (QList<int>{10}));

    SVSSetup d(t, info);
    d.comboBox3->setCurrentIndex(1);
    // Rows of P2 are 0, 5, 10, 15 and 20. Row 4 is ticked before row 1, yet the stored years come
    // out in list order, 5 then 20.
    d.checkedListBox1->item(4)->setCheckState(Qt::Checked);
    d.checkedListBox1->item(1)->setCheckState(Qt::Checked);
    d.svsBtnOk_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(info.Plot_ID, QStringLiteral("P2"));
    EXPECT_EQ(info.Plot, 3);
    EXPECT_EQ(info.YearList, (QList<int>{5, 20}));

    // An empty table: nothing to choose.
    Trees empty;
    // With no identifier, plot or year in the boxes, OK must take the same refusal path instead of
    // reading a missing entry, and info keeps the P2 selection.
    SVSSetup none(empty, info);
    none.svsBtnOk_Click();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Please select one or more year."));
    EXPECT_EQ(info.Plot_ID, QStringLiteral("P2"));
}

// Gives each test its own folder tree with a workspace, a neighbouring folder and an SVS
// directory. QTemporaryDir removes the tree when the fixture is destroyed.
class SvsPathsTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString ws, outside;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        ws = root.filePath(QStringLiteral("ws"));
        // The path of ws2 begins with all the characters of the path of ws. A bare string prefix
        // comparison without a folder separator would take its files for workspace files.
        outside = root.filePath(QStringLiteral("ws2"));
        QDir().mkpath(ws + QStringLiteral("/forms"));
        QDir().mkpath(outside);
        QDir().mkpath(root.filePath(QStringLiteral("svs")));
        // The files need to exist, since OK also rejects paths that are not on disk; their content
        // plays no part in these tests.
        for (const QString& f : {ws + "/plots.txt", ws + "/trees.txt", ws + "/forms/a.trf", ws + "/b.trf",
                                 outside + "/plots.txt", outside + "/c.trf"})
            TestUtil::writeBytes(f, "x\n");
    }
    // All setters run before the load method, which fills the boxes from them. A treeForm of
    // nullopt leaves the tree form unset. The dialog is returned by pointer because a QDialog can
    // be neither copied nor moved.
    std::unique_ptr<SvsSetupForm_1> open(const std::optional<QString>& treeForm, const QString& plots,
                                         const QString& dbh)
    {
        auto d = std::make_unique<SvsSetupForm_1>();
        d->setWorkspace(ws);
        d->setSelectedSVSDirectory(root.filePath(QStringLiteral("svs")));
        d->setSelectedSVSFilePath(treeForm);
        d->setSelectedPlotsInfoFile(plots);
        d->setSelectedSVStreeDBHFile(dbh);
        d->SvsSetupForm_1_Load();
        return d;
    }
};

TEST_F(SvsPathsTest, ValidPathsAreStoredWithTheTreeFormBelowTheWorkspace)
{
    auto d = open(ws + "/forms/a.trf", ws + "/plots.txt", ws + "/trees.txt");
    // A tree form in a sub-folder keeps its path below the workspace.
    EXPECT_EQ(d->textBoxTrfFile->text(), QStringLiteral("forms/a.trf"));
    d->buttonOK_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->SelectedSVSFilePath(), ws + "/forms/a.trf");
    EXPECT_EQ(d->SelectedSVSDirectory(), root.filePath(QStringLiteral("svs")));
    EXPECT_EQ(d->PlotsInfoFile(), ws + "/plots.txt");
    EXPECT_EQ(d->TreeDBHfile(), ws + "/trees.txt");
}

// The load method blanks the box for a tree form outside the workspace. On OK the blank name
// resolves to the workspace folder itself, which is no file, so the message names that folder.
TEST_F(SvsPathsTest, TreeFormOutsideTheWorkspaceIsNotShownAndNotTaken)
{
    auto d = open(outside + "/c.trf", ws + "/plots.txt", ws + "/trees.txt");
    EXPECT_EQ(d->textBoxTrfFile->text(), QString());
    d->buttonOK_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Oops, those path is invalid/non-existent : \n\n") + ws + "\n");
    EXPECT_NE(d->result(), QDialog::Accepted);
    // A plots path was handed in and is valid, but this getter has no value until an OK is
    // accepted.
    EXPECT_FALSE(d->PlotsInfoFile());

    // Picked outside: refused, the box keeps its text; picked in a sub-folder: its path below.
    d->textBoxTrfFile->setText(QStringLiteral("b.trf"));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({outside + "/c.trf"}));
    d->buttonBrwseTrfFile_Click();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Please select a file in the workspace : \n") + ws);
    EXPECT_EQ(d->textBoxTrfFile->text(), QStringLiteral("b.trf"));
    EXPECT_EQ(dialogs.openRequests.back().filter, QStringLiteral("TRF input files (*.trf)|*.trf"));
    EXPECT_EQ(dialogs.openRequests.back().initialDirectory, ws);
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({ws + "/forms/a.trf"}));
    d->buttonBrwseTrfFile_Click();
    EXPECT_EQ(d->textBoxTrfFile->text(), QStringLiteral("forms/a.trf"));
}

// Judges a typed path by where it ends up, not by its spelling. "forms/../b.trf" passes through a
// sub-folder and ends in the workspace, while "../ws2/c.trf" leaves it.
TEST_F(SvsPathsTest, ATypedTreeFormOutsideTheWorkspaceIsRefusedAsThePickerRefusesIt)
{
    struct Case {
        QString typed;
        bool taken;
    } cases[] = {
        {QStringLiteral("../ws2/c.trf"), false},
        {outside + "/c.trf", false}, // a full path elsewhere
        {QStringLiteral("forms/../b.trf"), true},
        {ws + "/forms/a.trf", true}, // a full path in the workspace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The recorder is shared by all rounds of the loop, so old messages must go before the
        // count of one is checked.
        dialogs.messages.clear();
        auto d = open(std::nullopt, ws + "/plots.txt", ws + "/trees.txt");
        d->textBoxTrfFile->setText(c.typed);
        d->buttonOK_Click();
        if (c.taken) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(d->result(), QDialog::Accepted);
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The relative and the full spelling are both reported as the same resolved path, without
        // the "..".
        EXPECT_EQ(dialogs.messages[0].text,
                  QStringLiteral("These files are not in the workspace(") + ws + ")\n\n" + outside + "/c.trf\n");
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_FALSE(d->PlotsInfoFile());
        EXPECT_FALSE(d->SelectedSVSFilePath());
    }
}

// Two faults at once: a directory that does not exist and a plots file outside the workspace. Each
// gets its own message, the missing path first.
TEST_F(SvsPathsTest, InvalidThenOutsideMessagesAndNothingStored)
{
    // A sibling folder whose name starts like the workspace's is outside it.
    auto d = open(ws + "/b.trf", outside + "/plots.txt", ws + "/trees.txt");
    d->textBoxDirectory->setText(root.filePath(QStringLiteral("nosuch")));
    d->buttonOK_Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Oops, those path is invalid/non-existent : \n\n") + root.filePath(QStringLiteral("nosuch")) + "\n");
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("These files are not in the workspace(") + ws + ")\n\n" + outside + "/plots.txt\n");
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->PlotsInfoFile());
    EXPECT_FALSE(d->TreeDBHfile());
    // The tree form getter still returns the value handed in before loading, whereas the two
    // getters above stay empty after a refusal.
    EXPECT_EQ(d->SelectedSVSFilePath(), ws + "/b.trf");
}

TEST_F(SvsPathsTest, CancelledPickerKeepsTheFile)
{
    auto d = open(ws + "/b.trf", ws + "/plots.txt", ws + "/trees.txt");
    // No answer is queued, so the picker behaves as cancelled and the box text must survive.
    d->buttonBrwsePlotsInfos_Click();
    EXPECT_EQ(d->textBoxPlotsInfos->text(), ws + "/plots.txt");
    // Unlike the tree form picker, this one takes a file outside the workspace into its box; for
    // the plots file such a location is reported at OK.
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({outside + "/plots.txt"}));
    d->buttonBrwseTreeDBH_Click();
    EXPECT_EQ(d->textBoxTreeDBH->text(), outside + "/plots.txt");
    EXPECT_EQ(dialogs.openRequests.back().filter, QStringLiteral("Text input files (*.txt)|*.txt"));
    dialogs.folderAnswers.push_back(root.filePath(QStringLiteral("svs")));
    d->buttonBrwseDirectory_Click();
    EXPECT_EQ(dialogs.folderRequests.back(), QStringLiteral("Select SVS directory"));
}

class QgisSetupTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString ws;
    ScriptedDialogs dialogs;
    void SetUp() override
    {
        ws = root.filePath(QStringLiteral("ws"));
        QDir().mkpath(ws);
    }
    // Sets the workspace and both optional values before loading. Nullopt stands for a value never
    // chosen, which the tests tell apart from an empty string.
    std::unique_ptr<QGISSetup> open(const std::optional<QString>& folder, const std::optional<QString>& project)
    {
        auto d = std::make_unique<QGISSetup>();
        d->setCurrentWorkspace(ws);
        d->setSelectedDirPathQGISProg(folder);
        d->setSelectedFilePathQGISProject(project);
        d->QGISSetup_Load();
        return d;
    }
};

// An outside path and an empty one are refused with the same text. Deutsch expects the English
// wording, so a language other than French falls back to English.
TEST_F(QgisSetupTest, ProjectOutsideTheWorkspaceIsRefusedInTheLanguageOfTheUser)
{
    struct Case {
        QString language;
        QString message;
    } cases[] = {
        {QStringLiteral("Fran\u00E7ais"), QStringLiteral("S'il vous pla\u00EEt rester dans l'espace de travail\n")},
        {QStringLiteral("English"), QStringLiteral("Please stay in the workspace\n")},
        {QStringLiteral("Deutsch"), QStringLiteral("Please stay in the workspace\n")},
    };
    for (const Case& c : cases) {
        LanguageScope lng(c.language);
        for (const QString& project : {root.filePath(QStringLiteral("ws2/p.qgs")), QString()}) {
            auto d = open(QStringLiteral("/opt/qgis"), QStringLiteral("/old.qgs"));
            d->QGISProjectTb->setText(project);
            d->QGISDirTb->setText(QStringLiteral("/other"));
            d->QGISOkBtn_Click();
            EXPECT_EQ(dialogs.messages.back().text, c.message + ws) << c.language.toStdString();
            EXPECT_NE(d->result(), QDialog::Accepted);
            // Both boxes were edited, but neither edit is stored, not even the directory, which
            // the message does not object to.
            EXPECT_EQ(d->SelectedDirPathQGISProg(), QStringLiteral("/opt/qgis"));
            EXPECT_EQ(d->SelectedFilePathQGISProject(), QStringLiteral("/old.qgs"));
        }
    }
}

// After Cancel both getters must still be nullopt, not an empty string and not the typed text.
TEST_F(QgisSetupTest, OkStoresBothAndCancelHandsBackWhatWasGiven)
{
    auto d = open(std::nullopt, std::nullopt);
    EXPECT_EQ(d->QGISDirTb->text(), QString());
    d->QGISDirTb->setText(QStringLiteral("/opt/qgis"));
    d->QGISCancelBtn_Click();
    EXPECT_FALSE(d->SelectedDirPathQGISProg());
    EXPECT_FALSE(d->SelectedFilePathQGISProject());

    d = open(QStringLiteral("/opt/qgis"), QString());
    // The maps folder is not created on disk: this dialog accepts a project path for lying below
    // the workspace, without needing the file.
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({ws + "/maps/p.qgs"}));
    d->QGISSelectProjectBtn_Click();
    EXPECT_EQ(dialogs.openRequests.back().title, QStringLiteral("Select a QGIS project file"));
    EXPECT_EQ(dialogs.openRequests.back().filter, QStringLiteral("Quantum GIS Project (*.qgs)|*.qgs"));
    EXPECT_EQ(dialogs.openRequests.back().initialDirectory, ws);
    dialogs.folderAnswers.push_back(QStringLiteral("/usr/lib/qgis"));
    d->QGISSelectDirBtn_Click();
    EXPECT_EQ(dialogs.folderRequests.back(), QStringLiteral("Select QGIS application directory"));
    d->QGISOkBtn_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->SelectedDirPathQGISProg(), QStringLiteral("/usr/lib/qgis"));
    EXPECT_EQ(d->SelectedFilePathQGISProject(), ws + "/maps/p.qgs");
}

// A click must toggle a row exactly once wherever it lands. Qt toggles a checkable item by itself
// for a click on its box but not on its text, so handling both risks toggling twice, which would
// look like no change.
TEST(SvsSelectionTest, OneClickOnItsBoxOrItsTextOrSpaceTicksAYear)
{
    ScriptedDialogs dialogs;
    Trees t = plotsTable("P1 1 20 10\n");
    SVSSetup::InfoTrees info;
    SVSSetup d(t, info);
    // The list has to be shown and laid out before its row rectangles are useful. They are in
    // viewport coordinates, so the clicks go to the viewport and not to the list.
    d.show();
    QListWidget* list = d.checkedListBox1;
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    // 8 pixels from the left lands on the check box of year 0; 40 pixels in the next click lands
    // on the text of year 10.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 8, first.center().y()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.left() + 40, second.center().y()));
    EXPECT_EQ(d.TickedYears(), (QList<int>{0, 10}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 8, first.center().y()));
    EXPECT_EQ(d.TickedYears(), (QList<int>{10}));
    // The keyboard ticks and unticks the current year.
    list->setCurrentRow(2);
    // Row 2 is year 20. Keys go to the list widget itself, which acts on its current row.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(d.TickedYears(), (QList<int>{10, 20}));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(d.TickedYears(), (QList<int>{10}));
}
