/*
 * Checks the choice of stratum and category values for a line graph, first in StratumSelection
 * alone and then through the LineInputParmsForm window. Small tables built in memory stand for an
 * output file. Choosing an entry in one level refills the levels below it, then the category
 * values and the year step, and drops the checks made so far. The window tests click the same
 * choices and read the results from the form's getters, with message boxes caught by
 * ScriptedDialogs.
 */
#include "InputDataLine.h"
#include "LineInputParmsForm.h"
#include "ScriptedDialogs.h"
#include "StratumSelection.h"
#include "TestUtil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// Rows of (first level, second level, third level, year, category value).
InputDataLine rows(const QStringList& strata, const std::optional<QString>& category,
                   std::initializer_list<std::tuple<const char*, const char*, const char*, int, const char*>> lines)
{
    // The fields do not follow the level order by name: the first level goes into ThirdStratVar,
    // the second into Plot_ID and the third into plot. Levels a table does not use are passed as
    // empty strings.
    InputDataLine data;
    data.SetStratVarName(strata);
    data.SetCategVarName(category);
    for (const auto& [a, b, c, year, sp] : lines) {
        InputDataLine::Item item;
        item.ThirdStratVar = a;
        item.Plot_ID = b;
        item.plot = c;
        item.year = year;
        item.species = sp;
        item.var = year;
        data.AddItem(item);
    }
    return data;
}

// Each plot has two different years with its own gap: P1 5, P2 10, P9 3 and P4 1. The year step
// therefore tells which plot is selected.
InputDataLine forest()
{
    return rows({"Region", "Stand", "Plot"}, QStringLiteral("Species"),
                {{"N", "S1", "P1", 2000, "Oak"}, {"N", "S1", "P1", 2000, "Ash"}, {"N", "S1", "P1", 2005, "Oak"},
                 {"N", "S1", "P2", 2000, "Elm"}, {"N", "S1", "P2", 2010, "Elm"}, {"N", "S2", "P9", 2000, "Fir"},
                 {"N", "S2", "P9", 2003, "Fir"}, {"S", "S7", "P4", 2000, "Yew"}, {"S", "S7", "P4", 2001, "Yew"}});
}

// Seven values in one plot, two more than can be checked together. The last row repeats "a" and
// adds a second year, so the list stays at seven and the plot has a year step.
InputDataLine sevenSpecies()
{
    return rows({"Region", "Stand", "Plot"}, QStringLiteral("Species"),
                {{"N", "S1", "P1", 2000, "a"}, {"N", "S1", "P1", 2000, "b"}, {"N", "S1", "P1", 2000, "c"},
                 {"N", "S1", "P1", 2000, "d"}, {"N", "S1", "P1", 2000, "e"}, {"N", "S1", "P1", 2000, "f"},
                 {"N", "S1", "P1", 2000, "g"}, {"N", "S1", "P1", 2010, "a"}});
}

} // namespace

TEST(StratumSelection, CascadeFillsEachLevelFromTheOneAboveAndClearsTheChecks)
{
    InputDataLine data = forest();
    StratumSelection s(data);
    // Load selects the first entry of each level, here N, S1 and P1. The lists hold each value
    // once in order of appearance, so Oak stays before Ash. The step skips the repeated year 2000
    // and gives 2005 - 2000 = 5.
    s.Load();
    EXPECT_EQ(s.Level(0), (QStringList{"N", "S"}));
    EXPECT_EQ(s.Level(1), (QStringList{"S1", "S2"}));
    EXPECT_EQ(s.Level(2), (QStringList{"P1", "P2"}));
    EXPECT_EQ(s.CategoryValues(), (QStringList{"Oak", "Ash"}));
    EXPECT_EQ(s.YearStep(), 5);
    EXPECT_EQ(s.CurrentCategory(), 0);
    EXPECT_FALSE(s.OkEnabled()); // selected, not checked

    s.ClickCategory(1);
    EXPECT_TRUE(s.OkEnabled());
    // Moves the third level to P2. The check on Ash is lost with the old list, so OK goes off
    // again until a value of the new list is checked.
    s.SetCurrent(2, 1);
    EXPECT_EQ(s.CategoryValues(), (QStringList{"Elm"}));
    EXPECT_EQ(s.YearStep(), 10);
    EXPECT_FALSE(s.OkEnabled());

    s.ClickCategory(0);
    // A change at the top runs through all levels: S leads to S7, P4 and the step 2001 - 2000 = 1.
    s.SetCurrent(0, 1);
    EXPECT_EQ(s.Level(1), (QStringList{"S7"}));
    EXPECT_EQ(s.Level(2), (QStringList{"P4"}));
    EXPECT_EQ(s.CheckedCategories(), QStringList());
    EXPECT_FALSE(s.OkEnabled());
    EXPECT_EQ(s.YearStep(), 1);
}

TEST(StratumSelection, ASixthCheckUnchecksTheFirstOrWhenItIsTheFirstTheLast)
{
    {
        InputDataLine data = sevenSpecies();
        StratumSelection s(data);
        s.Load();
        // ClickCategory returns the index of the value it had to uncheck, or -1 when none had to
        // give way.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(s.ClickCategory(k), -1);
        // Checking f makes six, so the first checked value, a at index 0, gives way and b to f
        // remain.
        EXPECT_EQ(s.ClickCategory(5), 0);
        EXPECT_EQ(s.CheckedCategories(), (QStringList{"b", "c", "d", "e", "f"}));
        // the value clicked as sixth lies above every checked one: the last checked one goes
        EXPECT_EQ(s.ClickCategory(0), 5);
        EXPECT_EQ(s.CheckedCategories(), (QStringList{"a", "b", "c", "d", "e"}));
        // unchecking never unchecks another
        EXPECT_EQ(s.ClickCategory(2), -1);
        EXPECT_EQ(s.CheckedCategories(), (QStringList{"a", "b", "d", "e"}));
    }
}

TEST(StratumSelection, APlotWithOneYearGivesStepZeroAndTheFrenchMessageOnce)
{
    // With a single year there is no gap to measure, so the step is 0 and a message is kept for
    // the caller to show.
    InputDataLine data = rows({"Plot"}, std::nullopt, {{"P1", "", "", 2000, ""}});
    StratumSelection s(data);
    s.Load();
    EXPECT_EQ(s.YearStep(), 0);
    const auto message = s.TakeYearStepMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(QString::fromUtf8("Attribution de l'intervalle d'année (yrsIntrvl)")));
    // Taking the message also clears it, so it cannot be shown twice.
    EXPECT_FALSE(s.TakeYearStepMessage().has_value());
    // There are always three names, and unused levels get empty ones.
    EXPECT_EQ(s.LevelNames(), (QStringList{"Plot", "", ""}));
    EXPECT_TRUE(s.OkEnabled());
    EXPECT_FALSE(s.OkRefusal().has_value());
}

TEST(StratumSelection, EmptyLevelsRefuseOk)
{
    InputDataLine data = rows({"Plot", "Zone"}, std::nullopt, {});
    StratumSelection s(data);
    s.Load();
    EXPECT_TRUE(s.Level(0).isEmpty());
    EXPECT_TRUE(s.OkEnabled()); // no category: OK is on from the start
    // An enabled button does not mean OK will go through: the refusal is a separate question, and
    // its text names the empty level.
    ASSERT_TRUE(s.OkRefusal().has_value());
    EXPECT_TRUE(s.OkRefusal()->contains("Plot"));
}

// ---- the window ---------------------------------------------------------------------------

TEST(LineInputParmsForm, OkHandsBackTheThreeLevelsAndTheCheckedValues)
{
    ScriptedDialogs dialogs;
    InputDataLine data = forest();
    LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
    EXPECT_EQ(form.size(), QSize(354, 256));
    EXPECT_EQ(form.lineThirdStratlbl->text(), QString("Region"));
    EXPECT_EQ(form.linePlotNmblbl->text(), QString("Plot"));
    EXPECT_EQ(form.lineCategorylbl->text(), QString("Species"));
    EXPECT_FALSE(form.lineBtnOK->isEnabled());
    // comboBox1 holds the third level, so this picks P2, whose only category value is Elm.
    form.comboBox1->setCurrentIndex(1);
    EXPECT_EQ(form.checkedListBox1->count(), 1);
    form.categoryClicked(0);
    EXPECT_EQ(form.checkedListBox1->item(0)->checkState(), Qt::Checked);
    ASSERT_TRUE(form.lineBtnOK->isEnabled());
    form.lineBtnOK->click();
    ASSERT_TRUE(form.Plot_ID().has_value());
    // Plot_ID gives the second level and PlotNums the third, in line with the fields filled in
    // rows.
    EXPECT_EQ(*form.Plot_ID(), QString("S1"));
    EXPECT_EQ(form.ThirdStrat(), QString("N"));
    EXPECT_EQ(form.PlotNums(), (QStringList{"P2"}));
    EXPECT_EQ(form.SpeciesList(), (QStringList{"Elm"}));
    EXPECT_EQ(form.YrsIntrvl(), 10);
    EXPECT_FALSE(form.Back2Flag());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(LineInputParmsForm, WithoutCategoryItIsNarrowAndReadyAndTwoLevelsStillGiveAPlot)
{
    ScriptedDialogs dialogs;
    InputDataLine data = rows({"Stand", "Plot"}, std::nullopt,
                              {{"S1", "P1", "", 2000, ""}, {"S1", "P1", "", 2010, ""}, {"S1", "P2", "", 2000, ""},
                               {"S1", "P2", "", 2010, ""}});
    LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Average);
    EXPECT_EQ(form.size(), QSize(175, 256));
    // The form is never shown here, so isVisible would be false for any child; isHidden tells that
    // the list itself was hidden.
    EXPECT_TRUE(form.checkedListBox1->isHidden());
    EXPECT_EQ(form.linePlotNmblbl->text(), QString());
    EXPECT_TRUE(form.lineBtnOK->isEnabled());
    form.Plot_idComboBox2->setCurrentIndex(1);
    form.lineBtnOK->click();
    ASSERT_TRUE(form.Plot_ID().has_value());
    EXPECT_EQ(*form.Plot_ID(), QString("P2"));
    // The unused third level still yields one entry, an empty string, while the plot comes from
    // the second level.
    EXPECT_EQ(form.PlotNums(), (QStringList{""}));
    EXPECT_TRUE(form.SpeciesList().isEmpty());
    EXPECT_EQ(form.YrsIntrvl(), 10);
}

// Escape counts as Back and sets Back2Flag, while closing the window does not. Neither leaves a
// Plot_ID, so the flag is what tells going back from giving up.
TEST(LineInputParmsForm, BackEscapeAndTheCloseBox)
{
    ScriptedDialogs dialogs;
    InputDataLine data = forest();
    {
        LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
        form.lineBtnBack->click();
        EXPECT_TRUE(form.Back2Flag());
        EXPECT_FALSE(form.Plot_ID().has_value());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    {
        LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key directly and returns after it is handled, so neither focus
        // nor an event loop is needed.
        QCoreApplication::sendEvent(&form, &escape);
        EXPECT_TRUE(form.Back2Flag());
    }
    {
        LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
        form.show();
        form.close();
        EXPECT_FALSE(form.Back2Flag());
        EXPECT_FALSE(form.Plot_ID().has_value());
    }
}

TEST(LineInputParmsForm, OkOnAFileWithoutDataLinesIsRefusedWithAMessage)
{
    ScriptedDialogs dialogs;
    InputDataLine data = rows({"Plot"}, std::nullopt, {});
    LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
    // Without a category the button is enabled, so the click reaches the check for empty levels,
    // which keeps Plot_ID unset.
    form.lineBtnOK->click();
    EXPECT_FALSE(form.Plot_ID().has_value());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("Plot"));
}

TEST(LineInputParmsForm, APlotOfOneYearShowsTheYearStepMessage)
{
    ScriptedDialogs dialogs;
    InputDataLine data = rows({"Plot"}, QStringLiteral("Sp"), {{"P1", "", "", 2000, "Oak"}});
    LineInputParmsForm form(data, GraphDetails::GraphTypeComputation::Default);
    // The message comes while the form is being built, before any click.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("yrsIntrvl"));
    EXPECT_EQ(form.YrsIntrvl(), 0);
}
