/*
 * Checks the dialog that picks which plotted years carry error bars and the dialog that picks a
 * line pattern. The first group calls the helpers OfferedYears and PresetChecks directly, then
 * opens the form on a small GraphData and reads back what OK, Cancel and mouse clicks leave there.
 * The second group maps style numbers to combo box entries and compares the sample lines with the
 * pattern cells of LineGraph. Tests that build a form create a ScriptedDialogs first, so it
 * outlives the form.
 */
#include "ErrorBarsForm.h"
#include "GraphData.h"
#include "Languages.h"
#include "LineGraph.h"
#include "LineStyleForm.h"
#include "ScriptedDialogs.h"
#include "Trace.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

GraphData yearsGraph(int yearMin, int yearMax, int step)
{
    GraphData g;
    g.SetYearMin(yearMin);
    g.SetYearMax(yearMax);
    g.SetYrsIntrvls(step);
    return g;
}

// The destructor sets English, not the language that was active before, so an object nested inside
// another would not bring the outer language back.
struct ScopedLanguage {
    explicit ScopedLanguage(const QString& name) { Languages::setInitLng(name); }
    ~ScopedLanguage() { Languages::setInitLng(QStringLiteral("English")); }
};

} // namespace

// The walk must end where adding the step would overflow int: from INT_MAX - 3 by 2 it gives
// INT_MAX - 3 and INT_MAX - 1, and the next year no longer fits. A zero or negative step gives
// just the first year, a reversed span gives none, and the full int range by 1 stops at
// MaxOfferedYears.
TEST(ErrorBarsForm, OfferedYearsAreFiniteAndAscendingForAnyStepAndSpan)
{
    struct Case {
        int min, max, step;
        QList<int> expected;
        int count;
    } cases[] = {
        {2000, 2050, 10, {2000, 2010, 2020, 2030, 2040, 2050}, 6},
        {2000, 2045, 10, {2000, 2010, 2020, 2030, 2040}, 5},
        {2000, 2000, 5, {2000}, 1},
        {2000, 2050, 0, {2000}, 1},  // a plot of one year
        {2000, 2050, -5, {2000}, 1}, // a graph file made elsewhere
        {2050, 2000, 10, {}, 0},
        {INT_MAX - 3, INT_MAX, 2, {INT_MAX - 3, INT_MAX - 1}, 2},
        {INT_MIN, INT_MAX, INT_MAX, {INT_MIN, -1, INT_MAX - 1}, 3},
        {INT_MIN, INT_MAX, 1, {}, ErrorBarsForm::MaxOfferedYears},
    };
    for (const Case& c : cases) {
        const QList<int> years = ErrorBarsForm::OfferedYears(c.min, c.max, c.step);
        EXPECT_EQ(years.size(), c.count) << c.min << ".." << c.max << " by " << c.step;
        // An empty expected list leaves the years unspelled, so the count decides; for the
        // reversed span a count of 0 already says everything.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(years, c.expected);
        }
        EXPECT_TRUE(std::is_sorted(years.begin(), years.end()));
    }
}

// A preset works on list positions counted from 0, whatever years stand there. Preset 3 over four
// entries checks positions 0 and 3, and preset 6 over twelve checks 0 and 10, which is its "1 out
// of 10".
TEST(ErrorBarsForm, PresetsCheckPositionsNotYears)
{
    EXPECT_EQ(ErrorBarsForm::PresetChecks(0, 4), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(ErrorBarsForm::PresetChecks(1, 3), (QList<bool>{true, true, true}));
    EXPECT_EQ(ErrorBarsForm::PresetChecks(2, 6), (QList<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(ErrorBarsForm::PresetChecks(3, 4), (QList<bool>{true, false, false, true}));
    EXPECT_EQ(ErrorBarsForm::PresetChecks(6, 12).count(true), 2);
    EXPECT_EQ(ErrorBarsForm::PresetChecks(6, 12)[10], true);
}

TEST(ErrorBarsForm, OkStoresTheCheckedYearsAndNoneSwitchesTheBarsOff)
{
    ScriptedDialogs dialogs;
    GraphData g = yearsGraph(2000, 2050, 10);
    g.SetErrorBarsYear({2010, 2070});
    {
        ErrorBarsForm form(g);
        EXPECT_EQ(form.CheckedYears(), QList<int>{2010}); // 2070 is not offered
        EXPECT_EQ(form.comboBox1->currentIndex(), -1);
        form.ChoosePreset(2);
        form.btnOK->click();
    }
    // Preset 2 checks positions 0, 2 and 4 of the six offered years. OK replaces the stored list
    // as a whole, so 2070, which had no row in the dialog, is gone as well.
    EXPECT_EQ(g.ErrorBarsYear(), (QList<int>{2000, 2020, 2040}));
    EXPECT_TRUE(g.ShowErrorBars());
    {
        ErrorBarsForm form(g);
        form.ChoosePreset(1);
        form.btnCancel->click();
    }
    EXPECT_EQ(g.ErrorBarsYear(), (QList<int>{2000, 2020, 2040}));
    {
        ErrorBarsForm form(g);
        form.ChoosePreset(0);
        form.btnOK->click();
    }
    EXPECT_TRUE(g.ErrorBarsYear().isEmpty());
    EXPECT_FALSE(g.ShowErrorBars());
}

TEST(ErrorBarsForm, OneClickOnAYearTogglesItsCheckOnTheBoxAndOnTheText)
{
    ScriptedDialogs dialogs;
    GraphData g = yearsGraph(2000, 2010, 5);
    ErrorBarsForm form(g);
    form.show();
    const QRect row = form.clbEB->visualItemRect(form.clbEB->item(1));
    // Row 1 is the year 2005. An offset of 8 pixels lands on the check box and 40 on the text; a
    // second click at the same point must undo the first, so one click may not be counted twice.
    for (const QPoint& at : {QPoint(row.left() + 8, row.center().y()), QPoint(row.left() + 40, row.center().y())}) {
        QTest::mouseClick(form.clbEB->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form.CheckedYears(), QList<int>{2005}) << at.x();
        QTest::mouseClick(form.clbEB->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(form.CheckedYears().isEmpty()) << at.x();
    }
}

TEST(ErrorBarsForm, TextsAreEnglishOnlyForEnglish)
{
    ScriptedDialogs dialogs;
    QStringList trace;
    const int handle = Platform::Trace::AddListener([&](const QString& l) { trace << l; });
    GraphData g = yearsGraph(2000, 2010, 5);
    {
        ErrorBarsForm english(g);
        EXPECT_EQ(english.windowTitle(), QString("Error Bars"));
        EXPECT_EQ(english.comboBox1->itemText(6), QString("1 out of 10"));
    }
    {
        // Any name but "English" should select the French texts, which is why a third language is
        // used here.
        ScopedLanguage other(QStringLiteral("Deutsch"));
        ErrorBarsForm french(g);
        EXPECT_EQ(french.windowTitle(), QString("Barres d'erreur"));
        EXPECT_EQ(french.lblYear->text(), QString("Cycle de temps"));
        EXPECT_EQ(french.btnCancel->text(), QString("Annuler"));
        EXPECT_EQ(french.comboBox1->itemText(2), QString("1 sur 2"));
        EXPECT_EQ(french.btnOK->text(), QString("Ok"));
    }
    Platform::Trace::RemoveListener(handle);
    EXPECT_EQ(trace, (QStringList{"Action:Manage error bars called",
                                  QString::fromUtf8("Action:Gérer les barres d'erreur est appelé")}));
}

TEST(LineStyleForm, StylesAndEntriesMapOneToOneAndOddStylesShowAsAutomatic)
{
    ScriptedDialogs dialogs;
    struct Case {
        int style, entry;
        const char* text;
    } cases[] = {{-1, 0, "[Auto]"}, {0, 1, "1: "}, {2, 3, "3: "}, {4, 5, "5: "},
                 {5, 0, "[Auto]"},  {7, 0, "[Auto]"}, {-7, 0, "[Auto]"}, {INT_MIN, 0, "[Auto]"}};
    // Styles 0 to 4 sit one entry lower in the box, so style 2 shows as entry 3. Anything outside
    // that range falls to entry 0, and OK then returns the style of that entry: 7 does not survive
    // the dialog.
    for (const Case& c : cases) {
        LineStyleForm form;
        form.SetLineStyle(c.style);
        EXPECT_EQ(form.cbLineStyle->currentIndex(), c.entry) << c.style;
        EXPECT_EQ(form.cbLineStyle->currentText(), QString(c.text));
        form.linestyleBtnOK->click();
        EXPECT_EQ(form.LineStyle(), LineStyleForm::StyleOfEntry(c.entry));
    }
    LineStyleForm form;
    EXPECT_EQ(form.cbLineStyle->count(), 6);
    EXPECT_EQ(form.size(), QSize(238, 111));
}

TEST(LineStyleForm, SamplesFollowThePatternCellsAcrossTheEntry)
{
    const QRect entry(0, 30, 133, 15);
    for (int pattern = 0; pattern < LineStyleForm::PatternCount; ++pattern) {
        const std::vector<QLineF> lines = LineStyleForm::SampleSegments(pattern, entry);
        // Without this stop an empty sample would pass for the patterns with gaps, since a drawn
        // length of 0 is below their limit.
        ASSERT_FALSE(lines.empty()) << pattern;
        double drawn = 0;
        for (const QLineF& l : lines) {
            EXPECT_EQ(l.y1(), 37.0);
            EXPECT_EQ(l.y2(), 37.0);
            EXPECT_GE(l.x1(), 20.0);
            EXPECT_LE(l.x2(), 20.0 + (133 - 30));
            EXPECT_DOUBLE_EQ(l.x2() - l.x1(), 0.5);
            // the step that drew the segment: cells advance one per half unit, cell 0 a gap
            const int step = int((l.x2() - 20) * 2);
            // A segment from 20.5 to 21 was drawn by step (21 - 20) * 2 = 2, and the remainder by
            // Cells wraps longer samples back to the start of the pattern.
            const int cell = step % LineStyleForm::Cells;
            EXPECT_TRUE(LineGraph::PatternCellOn(pattern, cell)) << pattern << " cell " << cell;
            drawn += l.length();
        }
        if (pattern == 0) { // solid: every step but those on cell 0
            EXPECT_GT(drawn, (133 - 30) * 0.95);
        } else {
            EXPECT_LT(drawn, (133 - 30) * 0.95);
        }
    }
}
