/*
 * Checks the rules for picking graph variables twice over: on VariableSelection alone, then
 * through SelectVariableForm, whose widgets drive such a selection. Lists are given in the order
 * stratification, category, output, and a simple graph needs only the first. The window tests keep
 * a ScriptedDialogs alive for their whole body, since its queued functions play the user whenever
 * Ask runs a form. One test hands Ask to GraphDataFile::ReadDataFile, so that the choice is
 * followed into the data that was read.
 */
#include "InputDataLine.h"
#include "Languages.h"
#include "ScriptedDialogs.h"
#include "SelectVariableForm.h"
#include "TestUtil.h"
#include "VariableSelection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;
using MV = GraphDataFile::ModelVariable;
using Lists = GraphDataFile::VariableLists;

namespace {

// Positions count up from `first`: vars({"BA", "VOL"}, 3) gives BA at 3 and VOL at 4. Callers with
// several lists pass rising starts, so that a position names one column of the file.
QList<MV> vars(std::initializer_list<const char*> names, int first = 1)
{
    QList<MV> out;
    for (const char* n : names)
        out << MV{QString::fromUtf8(n), first++};
    return out;
}

// Sets the interface language for one test and puts English back.
struct ScopedLanguage {
    // The language is shared state, so it is put back by the destructor, which also runs when an
    // assertion leaves the test early. It goes back to English whatever was set before.
    explicit ScopedLanguage(const QString& name) { Languages::setInitLng(name); }
    ~ScopedLanguage() { Languages::setInitLng(QStringLiteral("English")); }
};

// The answers of Add are dropped, so a caller can ask for more adds than are accepted and then
// look at the state.
void addAll(VariableSelection& s, int times)
{
    for (int k = 0; k < times; ++k)
        s.Add();
}

} // namespace

TEST(VariableSelection, SelectedListHoldsFiveForASimpleGraphAndThreeForAStratifiedOne)
{
    struct Case {
        Shape shape;
        int limit;
    } cases[] = {{Shape::simpleGraph, 5}, {Shape::stratifiedGraph, 3}, {Shape::stratGraphNOcateg, 3}};
    // Each first list is longer than its limit (seven names against five, five against three), so
    // it is the limit that stops the adds and not the end of the list.
    for (const Case& c : cases) {
        const Lists lists = c.shape == Shape::simpleGraph
                                ? Lists{vars({"a", "b", "c", "d", "e", "f", "g"})}
                                : Lists{vars({"a", "b", "c", "d", "e"}), vars({"sp"}, 6), vars({"x"}, 7)};
        VariableSelection s(lists, c.shape);
        addAll(s, 7);
        EXPECT_EQ(s.Selected().size(), c.limit) << int(c.shape);
        // the Available selection moved down once per accepted add, and stops there
        EXPECT_EQ(s.AvailableCurrent(), c.limit);
        // The current entry is one that has not been selected yet, index 5 or 3, so this refusal
        // comes from the limit and not from the rule against duplicates.
        EXPECT_FALSE(s.Add());
    }
}

TEST(VariableSelection, AddingTwiceOrPastTheLastEntryKeepsTheListAndTheSelection)
{
    VariableSelection s({vars({"a", "b"})}, Shape::simpleGraph);
    EXPECT_TRUE(s.Add());
    EXPECT_EQ(s.AvailableCurrent(), 1);
    EXPECT_TRUE(s.Add());
    EXPECT_EQ(s.AvailableCurrent(), 1); // on the last entry: stays
    EXPECT_FALSE(s.Add());              // "b" is already selected
    s.SetAvailableCurrent(0);
    EXPECT_FALSE(s.Add());
    EXPECT_EQ(s.SelectedNames(), (QStringList{"a", "b"}));
}

TEST(VariableSelection, RemoveSelectsTheFirstEntryAndTheOkRuleFollows)
{
    VariableSelection s({vars({"a", "b", "c"})}, Shape::simpleGraph);
    s.SetTitle("T");
    addAll(s, 3);
    EXPECT_TRUE(s.OkEnabled());
    // Adding leaves the Selected list without a current entry, so Remove has nothing to act on
    // until one is set.
    EXPECT_FALSE(s.Remove()); // nothing selected in the Selected list
    s.SetSelectedCurrent(2);
    EXPECT_TRUE(s.Remove());
    EXPECT_EQ(s.SelectedNames(), (QStringList{"a", "b"}));
    // After index 2 goes, the current entry is 0 and not the neighbour of the gap. That is why the
    // two calls below can empty the list without setting it again; with nothing left it becomes
    // -1.
    EXPECT_EQ(s.SelectedCurrent(), 0);
    s.Remove();
    s.Remove();
    EXPECT_EQ(s.SelectedCurrent(), -1);
    EXPECT_FALSE(s.OkEnabled());
}

TEST(VariableSelection, OkNeedsATitleAVariableAndForStratifiedGraphsAnOutput)
{
    // A title of one blank is enough, because only an empty title blocks OK. The simple rows never
    // check an output, which shows that OK does not wait for one there.
    struct Case {
        Shape shape;
        QString title;
        int added;
        bool output;
        bool ok;
    } cases[] = {
        {Shape::simpleGraph, "T", 1, false, true},       {Shape::simpleGraph, "", 1, false, false},
        {Shape::simpleGraph, " ", 1, false, true},       {Shape::simpleGraph, "T", 0, false, false},
        {Shape::stratifiedGraph, "T", 1, false, false},  {Shape::stratifiedGraph, "T", 1, true, true},
        {Shape::stratGraphNOcateg, "T", 1, false, false}, {Shape::stratGraphNOcateg, "T", 1, true, true},
        {Shape::stratGraphNOcateg, "", 1, true, false},
    };
    for (const Case& c : cases) {
        VariableSelection s({vars({"a"}), vars({"sp"}, 2), vars({"x"}, 3)}, c.shape);
        s.SetTitle(c.title);
        addAll(s, c.added);
        s.SetOutputChecked(0, c.output);
        EXPECT_EQ(s.OkEnabled(), c.ok) << int(c.shape) << " '" << c.title.toStdString() << "' " << c.added;
    }
    // With no lists at all, index 0 names nothing: both calls must answer false, and the title
    // alone must not enable OK.
    VariableSelection none({}, Shape::stratifiedGraph);
    none.SetTitle("T");
    EXPECT_FALSE(none.Add());
    EXPECT_FALSE(none.SetOutputChecked(0, true));
    EXPECT_FALSE(none.OkEnabled());
}

TEST(VariableSelection, OutputChecksStopAtOneWithCategoryAndAtFiveWithout)
{
    const Lists lists{vars({"a"}), vars({"sp"}, 2), vars({"o1", "o2", "o3", "o4", "o5", "o6"}, 3)};
    VariableSelection withCategory(lists, Shape::stratifiedGraph);
    EXPECT_TRUE(withCategory.SetOutputChecked(2, true));
    // A check past the limit is refused, it does not replace the one held by index 2. Index 0
    // becomes possible only once index 2 is unchecked.
    EXPECT_FALSE(withCategory.SetOutputChecked(0, true));
    EXPECT_TRUE(withCategory.SetOutputChecked(2, false));
    EXPECT_TRUE(withCategory.SetOutputChecked(0, true));
    EXPECT_EQ(withCategory.CheckedOutputCount(), 1);

    VariableSelection without(lists, Shape::stratGraphNOcateg);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(without.SetOutputChecked(k, true));
    // Indexes 0 to 4 use up the limit of five, so the sixth output, though it exists, is refused.
    EXPECT_FALSE(without.SetOutputChecked(5, true));
    EXPECT_EQ(without.CheckedOutputCount(), 5);

    VariableSelection simple({vars({"a"})}, Shape::simpleGraph);
    EXPECT_FALSE(simple.SetOutputChecked(0, true));
}

TEST(VariableSelection, ChosenColumnsComeBackByPositionEvenWhenTheirNamesShareTwentyCharacters)
{
    // Two stratification columns and two outputs whose first 20 characters agree, and a column
    // name given twice: each choice is the column the user picked, and only that one.
    const Lists lists{{MV{"PlotIdentifierNumberA", 1}, MV{"PlotIdentifierNumberB", 2}, MV{"Zone", 3}},
                      {MV{"SpeciesCategoryOfTheTree", 4}},
                      {MV{"BasalAreaPerHectareAA", 5}, MV{"BasalAreaPerHectareAB", 6}, MV{"Vol", 7}, MV{"Vol", 8}}};
    VariableSelection s(lists, Shape::stratGraphNOcateg);
    s.SetAvailableCurrent(1);
    s.Add();
    s.SetOutputChecked(1, true);
    // Index 3 is the second "Vol", at position 8. Looking the choice up by name would find
    // position 7 first.
    s.SetOutputChecked(3, true);
    const Lists result = s.Result();
    // Asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[0], (QList<MV>{MV{"PlotIdentifierNumberB", 2}}));
    EXPECT_TRUE(result[1].isEmpty()); // no category drop-down in this kind
    EXPECT_EQ(result[2], (QList<MV>{MV{"BasalAreaPerHectareAB", 6}, MV{"Vol", 8}}));

    VariableSelection categ(lists, Shape::stratifiedGraph);
    // No call picks a category in this block, yet the result holds one: the first entry of that
    // list is chosen from the start.
    categ.Add();
    categ.SetOutputChecked(0, true);
    const Lists r2 = categ.Result();
    EXPECT_EQ(r2[0], (QList<MV>{MV{"PlotIdentifierNumberA", 1}}));
    EXPECT_EQ(r2[1], (QList<MV>{MV{"SpeciesCategoryOfTheTree", 4}}));
    EXPECT_EQ(r2[2], (QList<MV>{MV{"BasalAreaPerHectareAA", 5}}));

    VariableSelection simple({{MV{"a", 3}, MV{"a", 5}}}, Shape::simpleGraph);
    simple.SetAvailableCurrent(1);
    simple.Add();
    EXPECT_EQ(simple.Result(), (Lists{{MV{"a", 5}}}));
}

TEST(VariableSelection, NamesLongerThanTwentyCharactersAreNotedInTheLanguageOfTheInterface)
{
    // The three long names have 23 characters each and "short" has 5. Both stratification
    // variables get added below, but just the long one earns a message, so three are expected:
    // stratification, category, output. The texts are compared letter for letter, and the last
    // English one says "it" where the others say "she".
    const Lists lists{{MV{"A2345678901234567890123", 1}, MV{"short", 2}},
                      {MV{"Category678901234567890", 3}},
                      {MV{"Output78901234567890123", 4}}};
    struct Case {
        QString language;
        QStringList expected;
    } cases[] = {
        {"English",
         {"Oops the variable : A2345678901234567890123\nhas reached the limit of 20 character, she will be shortcut",
          "Oops the variable : Category678901234567890\nhas reached the limit of 20 character, she will be shortcut",
          "Oops the variable : Output78901234567890123\nhas reached the limit of 20 character, it will be shortcut"}},
        {"Fran\u00e7ais",
         {QString::fromUtf8("Attention la variable : A2345678901234567890123\nà atteint la limite de 20 caratère, elle sera racourci."),
          QString::fromUtf8("Attention la variable : Category678901234567890\nà atteint la limite de 20 caratère, elle sera racourci."),
          QString::fromUtf8("Attention la variable : Output78901234567890123\nà atteint la limite de 20 caratère, elle sera racourci.")}},
        {"Deutsch", {}},
    };
    for (const Case& c : cases) {
        ScopedLanguage language(c.language);
        VariableSelection s(lists, Shape::stratifiedGraph);
        s.Add();
        s.Add();
        s.SetOutputChecked(0, true);
        EXPECT_EQ(s.LongNameMessages(), c.expected) << c.language.toStdString();
    }
}

// ---- the window ---------------------------------------------------------------------------

TEST(SelectVariableForm, BackAndTheCloseBoxBothCancelButOnlyBackSaysSo)
{
    ScriptedDialogs dialogs;
    const Lists lists{vars({"BA", "VOL"})};
    // The queued functions are used in order, one for each run of a dialog: the first Ask meets
    // the Back button, the second the close. Each returns the dialog's result as the run's own.
    // The casts rely on the dialog being a SelectVariableForm, which the list of names at the end
    // confirms.
    dialogs.execAnswers.push_back([](QDialog& d) {
        static_cast<SelectVariableForm&>(d).lineBtnBack->click();
        return d.result();
    });
    dialogs.execAnswers.push_back([](QDialog& d) {
        d.close();
        return d.result();
    });
    const auto back = SelectVariableForm::Ask(lists, Shape::simpleGraph, "f.txt", {});
    EXPECT_FALSE(back.accepted);
    EXPECT_TRUE(back.back);
    const auto closed = SelectVariableForm::Ask(lists, Shape::simpleGraph, "f.txt", {});
    EXPECT_FALSE(closed.accepted);
    EXPECT_FALSE(closed.back);
    EXPECT_EQ(dialogs.execDialogs, (QStringList{"SelectVariableForm", "SelectVariableForm"}));
}

TEST(SelectVariableForm, OkButtonFollowsTheTitleAndTheChoiceAndHandsBackTheColumns)
{
    ScriptedDialogs dialogs;
    SelectVariableForm form({vars({"BA", "VOL", "N"})}, Shape::simpleGraph, "f.txt");
    EXPECT_FALSE(form.lineBtnOK->isEnabled());
    form.graphicTitleBox->setText("Growth");
    // A title without a variable is not enough; both conditions have to hold before the button is
    // enabled.
    EXPECT_FALSE(form.lineBtnOK->isEnabled());
    form.stratVarListBox->setCurrentRow(2);
    form.StartVarAvToSelectButton->click();
    EXPECT_TRUE(form.lineBtnOK->isEnabled());
    EXPECT_EQ(form.stratVarSelectListBox->count(), 1);
    form.graphicTitleBox->clear();
    EXPECT_FALSE(form.lineBtnOK->isEnabled());
    form.graphicTitleBox->setText(" Growth ");
    // A disabled button ignores click(), so the Accepted result also proves that OK was enabled
    // again by the new title.
    form.lineBtnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The title comes back with its outer blanks, untrimmed.
    EXPECT_EQ(form.GetGraphicTitle(), QString(" Growth "));
    EXPECT_EQ(form.GetComboBoxSelected(), (Lists{{MV{"N", 3}}}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(SelectVariableForm, CheckedOutputListRefusesACheckPastTheLimit)
{
    ScriptedDialogs dialogs;
    SelectVariableForm form({vars({"Plot"}), vars({"Sp"}, 2), vars({"BA", "VOL"}, 3)}, Shape::stratifiedGraph, "f.txt");
    form.outputVarCheckListBox->item(0)->setCheckState(Qt::Checked);
    // With a category the limit is one output. The form has to take the second tick back in the
    // widget itself, or the list would show two checks while the selection counts one.
    form.outputVarCheckListBox->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.outputVarCheckListBox->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.Selection().CheckedOutputCount(), 1);
}

TEST(SelectVariableForm, AnAverageStratifiedGraphWithCategoryListsItsFilesInAWiderDialog)
{
    ScriptedDialogs dialogs;
    const QStringList files{"/w/run1.txt", "/w/run2.txt", "/w/run3.txt"};
    SelectVariableForm withCategory({vars({"Plot"}), vars({"Sp"}, 2), vars({"BA"}, 3)}, Shape::stratifiedGraph,
                                    "run1_average_tempfile.txt", files);
    EXPECT_EQ(withCategory.size(), QSize(624, 262));
    // isHidden tells whether a widget was hidden explicitly. isVisible would be no use, as it is
    // false for all children of a form that has not been shown.
    EXPECT_FALSE(withCategory.lblSelectedFiles->isHidden());
    // Folders are cut off and each name ends with a line break, the last one too.
    EXPECT_EQ(withCategory.lblSelectedFiles->text(), QString("run1.txt\nrun2.txt\nrun3.txt\n"));
    EXPECT_EQ(withCategory.lineBtnOK->pos(), QPoint(526, 224));

    SelectVariableForm without({vars({"Plot"}), {}, vars({"BA"}, 3)}, Shape::stratGraphNOcateg,
                               "run1_average_tempfile.txt", files);
    EXPECT_EQ(without.size(), QSize(484, 242));
    EXPECT_TRUE(without.lblSelectedFiles->isHidden());
    EXPECT_TRUE(without.categVarComboBox->isHidden());
}

TEST(SelectVariableForm, AnswersTheReaderAsItsVariableDialog)
{
    ScriptedDialogs dialogs;
    dialogs.execAnswers.push_back([](QDialog& d) {
        auto& f = static_cast<SelectVariableForm&>(d);
        f.graphicTitleBox->setText("Growth");
        // No row is set first, so this takes the entry that is current when the form opens, and BA
        // is expected from the reader below.
        f.StartVarAvToSelectButton->click();
        f.lineBtnOK->click();
        return d.result();
    });
    InputDataLine rows;
    Shape shape = Shape::simpleGraph;
    EXPECT_EQ(GraphDataFile::ReadDataFile(shape, TestUtil::fixture("output/simple.txt"), rows, &SelectVariableForm::Ask),
              LoadOutcome::Read);
    EXPECT_EQ(rows.VarNameList(), (QStringList{"BA"}));
    EXPECT_EQ(rows.GraphicTitleChosenByUser(), QString("Growth"));
}

TEST(SelectVariableForm, OneClickOnAnOutputChecksItWhereverItLands)
{
    ScriptedDialogs dialogs;
    SelectVariableForm form({vars({"Plot"}), {}, vars({"BA", "VOL"}, 2)}, Shape::stratGraphNOcateg, "f.txt");
    // Shown so that the list is laid out before the row's rectangle is asked for and clicked.
    form.show();
    QListWidget* list = form.outputVarCheckListBox;
    const QRect row = list->visualItemRect(list->item(0));
    // One point lies 8 pixels in from the row's left edge, the other 40, at the same height. Each
    // click must flip the check exactly once: if both the view and a click handler toggled it, the
    // state would end where it began. The clicks go to the viewport, which receives an item view's
    // mouse events.
    for (const QPoint& at : {QPoint(row.left() + 8, row.center().y()), QPoint(row.left() + 40, row.center().y())}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << at.x();
        EXPECT_TRUE(form.Selection().OutputChecked(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked) << at.x();
    }
}
