/*
 * Follows histogram data from reading through selection and averaging to the dialog that narrows
 * it. Text or a fixture file becomes HistogramData with everything selected; the setters then
 * narrow SelectedItems while Items keeps the rows, and ComputeAverage merges rows of the same key.
 * ChooseValues works on an optional, which it empties when the user cancels. Dialogs are answered
 * by queued functions or by a hook, so no test waits for a user.
 */
#include "ChooseValuesForm.h"
#include "DataUtilities.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace Histogram;

namespace {

// Parses from memory; the name serves only to be reported in errors, where the tests look for it.
HistogramData parse(const char* text) { return DataUtilities::ParseDataHist(QByteArray(text), "mem.txt"); }

// ValueOf returns a null pointer for a class without a value. The -1 makes a comparison fail
// cleanly instead of dereferencing null, as long as the test data holds no negative values.
double valueOf(const HistogramData::Item& item, float lower, float upper)
{
    const double* v = item.ValueOf(HistogramInterval(lower, upper));
    return v ? *v : -1.0;
}

// Here 0 is a real answer, as for a single row, so a missing deviation has to read differently.
double deviationOf(const HistogramData::Item& item, float lower, float upper)
{
    const double* v = item.DeviationOf(HistogramInterval(lower, upper));
    return v ? *v : -1.0;
}

ValueSet set(std::initializer_list<const char*> values)
{
    ValueSet s;
    for (const char* v : values)
        s.insert(QString::fromUtf8(v));
    return s;
}

} // namespace

TEST(ReadDataHist, ReadsTheColumnsRowsAndClassesOfAFile)
{
    const HistogramData data = DataUtilities::ReadDataHist(TestUtil::fixture("histogram/valid.txt"));
    EXPECT_EQ(data.TimeVariable(), "Year");
    EXPECT_EQ(data.StratificationVariables(), QStringList{"Plot"});
    EXPECT_EQ(data.CategoryVariable(), "Species");
    EXPECT_EQ(data.HistogramType(), "DBH");
    EXPECT_EQ(data.YUnits(), "Trees/ha");
    // Classes in bound order whatever the header's order.
    ASSERT_EQ(data.Intervals().size(), 3u);
    EXPECT_EQ(data.Intervals()[0], HistogramInterval(0, 10));
    EXPECT_EQ(data.Intervals()[1], HistogramInterval(10, 20));
    EXPECT_EQ(data.Intervals()[2].ToString(), "20-30");

    // Tabs, blanks, CR LF and a blank line; "***" is a class without a value.
    ASSERT_EQ(data.Items().size(), 4u);
    const HistogramData::Item& first = data.Items()[0];
    EXPECT_EQ(first.strata, QStringList{"P1"});
    EXPECT_EQ(first.category, "SAB");
    EXPECT_EQ(first.time, 2000.0f);
    EXPECT_DOUBLE_EQ(valueOf(first, 0, 10), 5.0);
    EXPECT_DOUBLE_EQ(valueOf(first, 10, 20), 0.4);
    EXPECT_EQ(first.ValueOf(HistogramInterval(20, 30)), nullptr);
    // A value that was just read has a deviation of 0, not a missing one.
    EXPECT_DOUBLE_EQ(deviationOf(first, 0, 10), 0.0);
    EXPECT_DOUBLE_EQ(valueOf(data.Items()[1], 10, 20), 3.0);
    EXPECT_EQ(data.Items()[1].category, "EPN");

    // Everything is selected after reading.
    EXPECT_EQ(data.SelectedItems().size(), 4u);
    // Four rows share two times, so the selection lists distinct times and not one per row.
    EXPECT_EQ(data.SelectedTimeValues(), (QList<float>{2000.0f, 2010.0f}));
    EXPECT_EQ(data.SelectedCategoryValues().first, "Species");
    EXPECT_EQ(data.SelectedCategoryValues().second, set({"EPN", "SAB"}));
    EXPECT_EQ(data.SelectedStratificationValues().at("Plot"), set({"P1", "P2"}));
}

TEST(ReadDataHist, RefusesBrokenFilesNamingTheLine)
{
    struct Case {
        const char* text;
        qint64 line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 0, "no header"},
        {"\n  \n", 0, "no header"},
        {"Year Species& 0@10 Units=u\n", 1, "the header needs"},
        {"Year Species& 0@10 Units=u Histogram=DBH\n", 1, "last but one"},
        {"Year Species& 0@10 Histogram=DBH Units=\n", 1, "last name"},
        {"Year Plot$ 0@10 Histogram=DBH Units=u\n", 1, "no category"},
        {"Year Species& Plot$ Histogram=DBH Units=u\n", 1, "no diameter class"},
        {"Year Species& Kind& 0@10 Histogram=DBH Units=u\n", 1, "more than one category"},
        {"Year Species& 10@0 Histogram=DBH Units=u\n", 1, "class 10@0"},
        {"Year Species& 0@1,5 Histogram=DBH Units=u\n", 1, "class 0@1,5"},
        {"Year Species& 0@10 0@10.0 Histogram=DBH Units=u\n", 1, "given twice"},
        {"Year Species& 0@10 0@10 Histogram=DBH Units=u\n", 1, "given twice"},
        {"Year Species& Volume 0@10 Histogram=DBH Units=u\n", 1, "Volume is neither"},
        {"Year& Species& 0@10 Histogram=DBH Units=u\n", 1, "time variable"},
        {"\nYear Species& 0@10 Histogram=DBH Units=u\n2000 SAB 1\n2001 SAB\n", 4, "2 fields where the header asks for 3"},
        {"Year Species& 0@10 Histogram=DBH Units=u\n2000 SAB 1 2\n", 2, "4 fields"},
        {"Year Species& 0@10 Histogram=DBH Units=u\nabc SAB 1\n", 2, "time abc"},
        {"Year Species& 0@10 Histogram=DBH Units=u\n1e300 SAB 1\n", 2, "time 1e300"},
        {"Year Species& 0@10 Histogram=DBH Units=u\n2000 SAB x\n", 2, "value x of class 0@10"},
        {"Year Species& 0@10 Histogram=DBH Units=u\n2000 SAB 1,5\n", 2, "value 1,5"},
        {"Year Species& 0@10 Histogram=DBH Units=u\n2000 SAB nan\n", 2, "value nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << "accepted";
        } catch (const HistogramFileLoadError& e) {
            EXPECT_EQ(e.FileName(), "mem.txt");
            EXPECT_EQ(e.Line(), c.line);
            // Only a fragment of the reason is compared, enough to tell which check refused the
            // text.
            EXPECT_TRUE(e.Reason().contains(QString::fromUtf8(c.reason))) << e.what();
            EXPECT_TRUE(e.Message().contains("mem.txt")) << e.what();
        }
    }
}

TEST(ReadDataHist, MissingAndShortFilesFailWithTheirOwnKinds)
{
    const QString missing = TestUtil::fixture("histogram/none.txt");
    try {
        DataUtilities::ReadDataHist(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const HistogramFileNotFound& e) {
        // A missing file has an error type of its own, apart from HistogramFileLoadError, so a
        // caller can tell a wrong path from broken content.
        EXPECT_EQ(e.Path(), missing);
    }
    // A folder is no file either.
    EXPECT_THROW(DataUtilities::ReadDataHist(TestUtil::fixture("histogram")), HistogramFileNotFound);

    const QString shortLine = TestUtil::fixture("histogram/short-line.txt");
    try {
        DataUtilities::ReadDataHist(shortLine);
        ADD_FAILURE() << "read a broken file";
    } catch (const HistogramFileLoadError& e) {
        EXPECT_EQ(e.FileName(), shortLine);
        EXPECT_EQ(e.Line(), 3);
    }
}

TEST(HistogramData, CopiesNarrowTheirOwnSelection)
{
    const HistogramData data = DataUtilities::ReadDataHist(TestUtil::fixture("histogram/valid.txt"));
    HistogramData copy(data);
    copy.SetSelectedTimeValues({2000.0f});
    copy.SetSelectedCategoryValues({"Species", set({"SAB"})});
    // The second copy starts from the choice already made in the first, the year 2000 and SAB.
    // Adding P2 therefore leaves one row of two, while the source still selects all four.
    HistogramData other(copy);
    other.SetSelectedStratificationValues({{"Plot", set({"P2"})}});

    EXPECT_EQ(data.SelectedItems().size(), 4u);
    ASSERT_EQ(copy.SelectedItems().size(), 2u);
    EXPECT_EQ(copy.SelectedItems()[0]->strata, QStringList{"P1"});
    EXPECT_EQ(copy.SelectedItems()[1]->strata, QStringList{"P2"});
    ASSERT_EQ(other.SelectedItems().size(), 1u);
    EXPECT_DOUBLE_EQ(valueOf(*other.SelectedItems()[0], 0, 10), 4.0);

    // A time no row has, an empty choice, a variable the data lacks.
    copy.SetSelectedTimeValues({1999.0f});
    EXPECT_TRUE(copy.SelectedItems().empty());
    // An empty set selects no rows; it does not mean that the variable is left unrestricted.
    other.SetSelectedCategoryValues({"Species", {}});
    EXPECT_TRUE(other.SelectedItems().empty());
    // Plot and Species both exist in the data but in the other role: Plot is a stratification
    // variable and Species the category. Each setter accepts only names of its own role.
    EXPECT_THROW(other.SetSelectedCategoryValues({"Plot", set({"P1"})}), std::invalid_argument);
    EXPECT_THROW(other.SetSelectedStratificationValues({{"Species", set({"SAB"})}}), std::invalid_argument);
}

TEST(HistogramData, AverageJoinsRowsOfOneKeyWithPopulationDeviations)
{
    HistogramData data = parse("Year Plot$ Species& 0@10 10@20 Histogram=DBH Units=u\n"
                               "2000 P1 SAB 2 10\n"
                               "2000 P1 EPN 7 7\n"
                               "2000 P1 SAB 4 ***\n"
                               "2000 P2 SAB 1 1\n"
                               "2000 P1 SAB 6 20\n"
                               "2005 P1 SAB 1 1\n");
    // The choice made before averaging stays.
    data.SetSelectedCategoryValues({"Species", set({"SAB"})});
    // Six rows fall into four keys of time, strata and category, kept in the order they first
    // appear: P1 SAB, P1 EPN and P2 SAB for 2000, then P1 SAB for 2005.
    data.ComputeAverage();
    ASSERT_EQ(data.Items().size(), 4u);
    const HistogramData::Item& sab = data.Items()[0];
    EXPECT_EQ(sab.category, "SAB");
    EXPECT_EQ(sab.strata, QStringList{"P1"});
    // The mean of 2, 4 and 6 is 4. The squared distances 4, 0 and 4 add up to 8 and are divided by
    // the 3 rows, not by 2, which gives a deviation of about 1.63.
    EXPECT_DOUBLE_EQ(valueOf(sab, 0, 10), 4.0);
    EXPECT_DOUBLE_EQ(deviationOf(sab, 0, 10), std::sqrt(8.0 / 3.0));
    // The row without a value for 10@20 does not count for it.
    EXPECT_DOUBLE_EQ(valueOf(sab, 10, 20), 15.0);
    EXPECT_DOUBLE_EQ(deviationOf(sab, 10, 20), 5.0);
    EXPECT_DOUBLE_EQ(deviationOf(data.Items()[1], 0, 10), 0.0); // EPN, one row
    // EPN was averaged as well although it was not selected, so it is in Items but not among the
    // selected: 4 less 1.
    EXPECT_EQ(data.SelectedItems().size(), 3u);
}

TEST(HistogramData, AverageOfLargeEqualValuesHasNoDeviation)
{
    // A sum of squares would lose these to cancellation.
    HistogramData data = parse("Year Species& 0@10 Histogram=DBH Units=u\n"
                               "1 A 100000000.1\n1 A 100000000.1\n1 A 100000000.1\n");
    data.ComputeAverage();
    ASSERT_EQ(data.Items().size(), 1u);
    // The squares are near 1e16, where neighbouring doubles lie 2 apart, so a difference of such
    // sums could be off by far more than the 1e-6 allowed here. The small tolerance leaves room
    // for rounding in the mean.
    EXPECT_NEAR(deviationOf(data.Items()[0], 0, 10), 0.0, 1e-6);
}

TEST(ChooseValues, TheDialogLeavesTheChoiceInTheData)
{
    ScriptedDialogs dialogs;
    std::optional<HistogramData> data = DataUtilities::ReadDataHist(TestUtil::fixture("histogram/valid.txt"));
    // The answer must be queued before ChooseValues is called, because it stands in for the user
    // while that call is still running.
    dialogs.execAnswers.push_back([](QDialog& d) {
        // A cast to a reference throws std::bad_cast if some other dialog turns up, so the answer
        // cannot run against the wrong form.
        auto& form = dynamic_cast<ChooseValuesForm&>(d);
        EXPECT_EQ(form.TimeList()->count(), 2);
        EXPECT_EQ(form.CategoryList()->item(0)->text(), "EPN");
        EXPECT_TRUE(ChooseValuesForm::SetTicked(form.TimeList(), "2010", false));
        EXPECT_TRUE(ChooseValuesForm::SetTicked(form.StratumList(0), "P2", false));
        // PIG is not among the categories, so there is nothing to untick and the function returns
        // false.
        EXPECT_FALSE(ChooseValuesForm::SetTicked(form.CategoryList(), "PIG", false));
        return int(QDialog::Accepted);
    });
    DataUtilities::ChooseValues(nullptr, data);
    ASSERT_TRUE(data.has_value());
    // Unticking 2010 and P2 leaves 2000 and P1. The category was not touched, so both species stay
    // and two rows remain.
    EXPECT_EQ(data->SelectedTimeValues(), QList<float>{2000.0f});
    EXPECT_EQ(data->SelectedStratificationValues().at("Plot"), set({"P1"}));
    EXPECT_EQ(data->SelectedItems().size(), 2u);
    EXPECT_EQ(dialogs.execDialogs, QStringList{"ChooseValuesForm"});

    dialogs.execAnswers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    // Cancelling empties the optional, so even the choice accepted before is gone. A caller has to
    // check has_value before going on.
    DataUtilities::ChooseValues(nullptr, data);
    EXPECT_FALSE(data.has_value());
}

TEST(ChooseValues, AHookAnswersInsteadOfTheDialog)
{
    ScriptedDialogs dialogs;
    std::optional<HistogramData> data = DataUtilities::ReadDataHist(TestUtil::fixture("histogram/valid.txt"));
    // The hook narrows the data in place. Returning true keeps the result; returning false acts
    // like cancelling and empties the optional.
    DataUtilities::SetChooseValuesHook([](QWidget*, HistogramData& d) {
        d.SetSelectedTimeValues({2010.0f});
        return true;
    });
    DataUtilities::ChooseValues(nullptr, data);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SelectedItems().size(), 1u);
    DataUtilities::SetChooseValuesHook([](QWidget*, HistogramData&) { return false; });
    DataUtilities::ChooseValues(nullptr, data);
    EXPECT_FALSE(data.has_value());
    // The hook is set through a static function and outlives this test, so an empty one is put in
    // its place; later tests would otherwise never reach the dialog.
    DataUtilities::SetChooseValuesHook({});
    EXPECT_TRUE(dialogs.execDialogs.isEmpty());
}
