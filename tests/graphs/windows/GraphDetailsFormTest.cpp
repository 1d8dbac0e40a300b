/*
 * Checks the dialog that edits a graph's title, tick counts and, per axis row, label, scale bounds
 * and decimals. Each test builds its GraphData with twoSeries, adjusts it, and then constructs the
 * form, because the widgets are filled from the document at construction. OK copies the widgets
 * back after checking the bounds, while Cancel or a refused bound leaves the document as it was.
 * Row 0 is the X axis, and the rows after it take the selected items in order, so row numbers and
 * item numbers differ.
 */
#include "GraphData.h"
#include "GraphDetailsForm.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cmath>

using namespace Kelvo;

namespace {

// Item 0 is left unselected although it fills the X row. NumberTypeLine is indexed by row, not by
// item: "Volume" is item 3 but sits in row 2, so its decimals are the 3 at index 2.
GraphData twoSeries()
{
    GraphData d;
    d.AllocateDataLabels(4);
    const char* names[] = {"Year", "Height", "Unused", "Volume"};
    for (int k = 0; k < 4; ++k) {
        d.DataLabels()[k] = names[k];
        d.Details().Items[k].LabelName = names[k];
    }
    d.Details().Items[1].Selected = true;
    d.Details().Items[3].Selected = true; // item 2 is not selected: row Y2 edits item 3
    d.AllocateDataItems(3, 4);
    d.Details().SetTitle("Growth");
    d.Details().TicksX = 7;
    d.Details().TicksY = 12;
    d.NumberTypeLine() = {0, 2, 3, 1, 1, 1};
    return d;
}

class GraphDetailsFormTest : public ::testing::Test {
protected:
    // Bounds pass through text in both directions, and the tests compare strings such as "1.5" and
    // "-2.5". The fixed locale keeps the decimal point independent of the machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(GraphDetailsFormTest, RowsFollowTheSelectedItems)
{
    GraphData d = twoSeries();
    d.Details().Items[3].AutoScaling = false;
    d.Details().Items[3].ScaleMin = 1.5;
    GraphDetailsForm form(d);
    const auto& rows = form.Rows();
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(rows[r].labelAxisName->isEnabled()) << r;
        EXPECT_TRUE(rows[r].chkScaleAuto->isEnabled()) << r;
        EXPECT_TRUE(rows[r].tbItemDesc->isEnabled()) << r;
        EXPECT_TRUE(rows[r].numUD->isEnabled()) << r;
    }
    EXPECT_EQ(rows[0].tbItemDesc->text(), QString("Year"));
    EXPECT_EQ(rows[1].tbItemDesc->text(), QString("Height"));
    EXPECT_EQ(rows[2].tbItemDesc->text(), QString("Volume"));
    // row Y2: fixed scale, its minimum shown, no maximum set
    EXPECT_FALSE(rows[2].chkScaleAuto->isChecked());
    EXPECT_TRUE(rows[2].tbScaleMin->isEnabled());
    EXPECT_EQ(rows[2].tbScaleMin->text(), QString("1.5"));
    EXPECT_EQ(rows[2].tbScaleMax->text(), QString());
    EXPECT_FALSE(rows[1].tbScaleMin->isEnabled());
    for (int r = 3; r < 6; ++r) {
        EXPECT_FALSE(rows[r].labelAxisName->isEnabled()) << r;
        // Rows without an item still show a checked auto box, so the disabled state has to be
        // tested apart from the check mark.
        EXPECT_FALSE(rows[r].chkScaleAuto->isEnabled()) << r;
        EXPECT_TRUE(rows[r].chkScaleAuto->isChecked()) << r;
        EXPECT_TRUE(rows[r].tbItemDesc->text().isEmpty()) << r;
        EXPECT_FALSE(rows[r].tbScaleMin->isEnabled()) << r;
    }
    EXPECT_EQ(rows[1].numUD->value(), 2);
    EXPECT_EQ(rows[2].numUD->value(), 3);
    // isHidden reports an explicit hide. The form is never shown here, so isVisible would be false
    // for every child and prove nothing.
    EXPECT_FALSE(rows[0].numUD->isHidden());
    EXPECT_EQ(form.tbTitle->text(), QString("Growth"));
    EXPECT_EQ(form.udIntervalsX->value(), 7);
    EXPECT_EQ(form.udIntervalsY->value(), 12);
}

// With the histogram kind the X scale and the X tick count are locked, while their Y counterparts
// stay open to editing.
TEST_F(GraphDetailsFormTest, HistogramKindHidesDecimalsAndLocksTheXRow)
{
    GraphData d = twoSeries();
    d.Details().GraphType = GraphDetails::GraphTypeType::Histogram;
    GraphDetailsForm form(d);
    EXPECT_FALSE(form.Rows()[0].chkScaleAuto->isEnabled());
    EXPECT_TRUE(form.Rows()[1].chkScaleAuto->isEnabled());
    EXPECT_TRUE(form.Rows()[1].numUD->isHidden());
    EXPECT_TRUE(form.graphdetSignDiglbl->isHidden());
    EXPECT_FALSE(form.udIntervalsX->isEnabled());
    EXPECT_TRUE(form.udIntervalsY->isEnabled());
}

TEST_F(GraphDetailsFormTest, AutoBoxesEnableTheBoundsOfTheirRows)
{
    GraphData d = twoSeries();
    GraphDetailsForm form(d);
    // setChecked emits the toggle signal just as a click does, so the connection from box to
    // bounds is exercised without showing the form.
    form.Rows()[1].chkScaleAuto->setChecked(false);
    EXPECT_TRUE(form.Rows()[1].tbScaleMin->isEnabled());
    EXPECT_TRUE(form.Rows()[1].tbScaleMax->isEnabled());
    EXPECT_FALSE(form.Rows()[2].tbScaleMin->isEnabled());
    // rows without an item stay as they are
    EXPECT_FALSE(form.Rows()[4].tbScaleMin->isEnabled());
    form.Rows()[1].chkScaleAuto->setChecked(true);
    EXPECT_FALSE(form.Rows()[1].tbScaleMin->isEnabled());
}

TEST_F(GraphDetailsFormTest, OkWritesTheShownRowsIntoTheDocument)
{
    GraphData d = twoSeries();
    {
        // unchanged: unset bounds of shown rows become 0, nothing else changes
        GraphDetailsForm form(d);
        form.graphdetBtnOK_Click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // These are the items behind rows 0, 1 and 2. Their bounds go from null to 0, yet AutoScaling
    // stays set.
    for (int k : {0, 1, 3}) {
        EXPECT_EQ(d.Details().Items[k].ScaleMin, 0.0) << k;
        EXPECT_EQ(d.Details().Items[k].ScaleMax, 0.0) << k;
        EXPECT_TRUE(d.Details().Items[k].AutoScaling) << k;
    }
    EXPECT_TRUE(d.Details().Items[2].IsNullScaleMin()); // not shown, not written
    EXPECT_EQ(d.Details().Items[2].LabelName, QString("Unused"));

    // The second form starts from the document the first one changed, so the bounds of the shown
    // rows now read 0 instead of null.
    GraphDetailsForm form(d);
    const auto& rows = form.Rows();
    rows[2].chkScaleAuto->setChecked(false);
    rows[2].tbScaleMin->setText("-2.5");
    // A blank bound is accepted and stored as 0, unlike a text that is no number.
    rows[2].tbScaleMax->setText("  ");
    rows[2].tbItemDesc->setText(" Volume (m3) ");
    rows[2].numUD->setValue(0);
    rows[0].numUD->setValue(3);
    rows[4].numUD->setValue(3); // a row without an item is not written
    form.tbTitle->setText("  Stand growth  ");
    form.udIntervalsX->setValue(25);
    form.udIntervalsY->setValue(3);
    form.graphdetBtnOK_Click();
    const GraphItemDetails& v = d.Details().Items[3];
    EXPECT_FALSE(v.AutoScaling);
    EXPECT_EQ(v.ScaleMin, -2.5);
    EXPECT_EQ(v.ScaleMax, 0.0);
    // The label keeps its surrounding spaces, whereas the title below is trimmed.
    EXPECT_EQ(v.LabelName, QString(" Volume (m3) "));
    EXPECT_TRUE(v.Selected);
    // Row 0 went from 0 to 3 and row 2 from 3 to 0. Row 4 was set to 3 in the dialog but keeps its
    // 1, as no item stands behind it.
    EXPECT_EQ(d.NumberTypeLine(), (std::array<int, 6>{3, 2, 0, 1, 1, 1}));
    EXPECT_EQ(d.Details().Title(), QString("Stand growth"));
    EXPECT_EQ(d.Details().TicksX, 25);
    EXPECT_EQ(d.Details().TicksY, 3);
}

// The bounds of all shown rows must be checked before the first write. Row 0 holds a valid 5 and
// the title was changed, yet the bad text in row 2 keeps both out of the document; storing row by
// row would leave it half edited.
TEST_F(GraphDetailsFormTest, ABoundThatIsNoNumberStoresNothing)
{
    GraphData d = twoSeries();
    const GraphData before = d;
    GraphDetailsForm form(d);
    form.tbTitle->setText("Changed");
    form.Rows()[0].tbScaleMin->setText("5");
    form.Rows()[2].chkScaleAuto->setChecked(false);
    form.Rows()[2].tbScaleMax->setText("12abc");
    form.graphdetBtnOK_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("12abc")) << dialogs.messages[0].text.toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(d.Details().Title(), QString("Growth"));
    EXPECT_TRUE(d.Details().Items[0].IsNullScaleMin());
    EXPECT_TRUE(d.Details().Items[3].AutoScaling);
    EXPECT_EQ(d.NumberTypeLine(), before.NumberTypeLine());
}

// Values out of range are clamped, both when the document is loaded (40 becomes 25, 0 becomes 3,
// and 9 decimals become 3) and when they are set later.
TEST_F(GraphDetailsFormTest, IntervalsStayWithinThreeToTwentyFive)
{
    GraphData d = twoSeries();
    d.Details().TicksX = 40;
    d.Details().TicksY = 0;
    d.NumberTypeLine()[1] = 9;
    GraphDetailsForm form(d);
    EXPECT_EQ(form.udIntervalsX->value(), 25);
    EXPECT_EQ(form.udIntervalsY->value(), 3);
    EXPECT_EQ(form.Rows()[1].numUD->value(), 3);
    form.udIntervalsX->setValue(2);
    EXPECT_EQ(form.udIntervalsX->value(), 3);
    form.udIntervalsY->setValue(26);
    EXPECT_EQ(form.udIntervalsY->value(), 25);
}

TEST_F(GraphDetailsFormTest, CancelChangesNothing)
{
    GraphData d = twoSeries();
    GraphDetailsForm form(d);
    form.tbTitle->setText("Other");
    form.Rows()[1].tbItemDesc->setText("Other");
    form.graphdetBtnCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(d.Details().Title(), QString("Growth"));
    EXPECT_EQ(d.Details().Items[1].LabelName, QString("Height"));
    // A null bound proves that nothing was written, since OK would have turned it into 0.
    EXPECT_TRUE(d.Details().Items[1].IsNullScaleMin());
}

TEST_F(GraphDetailsFormTest, NonFiniteBoundsOfAFileComeBackOnOk)
{
    // A graph file may carry a NaN or an infinite bound; the dialog shows it, and confirming the
    // dialog unchanged must not be refused for a text that the dialog itself wrote.
    GraphData d = twoSeries();
    d.Details().Items[1].ScaleMin = std::nan("");
    d.Details().Items[1].ScaleMax = -INFINITY;
    d.Details().Items[3].ScaleMin = INFINITY;
    GraphDetailsForm form(d);
    EXPECT_EQ(form.Rows()[1].tbScaleMin->text(), QString("NaN"));
    EXPECT_EQ(form.Rows()[1].tbScaleMax->text(), QString("-Infinity"));
    EXPECT_EQ(form.Rows()[2].tbScaleMin->text(), QString("Infinity"));
    form.graphdetBtnOK_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // NaN compares unequal to itself, so equality could not show that the value came back.
    EXPECT_TRUE(std::isnan(d.Details().Items[1].ScaleMin));
    EXPECT_EQ(d.Details().Items[1].ScaleMax, -INFINITY);
    EXPECT_EQ(d.Details().Items[3].ScaleMin, INFINITY);
    // other words stay refused
    GraphDetailsForm again(d);
    // The words are matched with their exact case: "NaN" passes and "Nan" does not.
    again.Rows()[1].tbScaleMin->setText("Nan");
    again.graphdetBtnOK_Click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
}
