/*
 * Checks how a printed graph is placed on the page and how the dialog edits that placement. The
 * first two tests pass rectangles to GraphForm's static functions and compare the whole QRect. The
 * others build a PrintForm on a PrintProperties variable, drive its widgets in code and read the
 * variable back. The form writes into the caller's variable, and only an accepted OK does so,
 * which is why the tests look at both the widgets and the variable.
 */
#include "GraphForm.h"
#include "PrintForm.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// Full size in the top-left corner. Height and Width are fractions of the margin box, so 1.0 is
// shown as 100 in the percentage boxes.
PrintProperties defaults()
{
    PrintProperties p;
    p.Height = 1.0;
    p.Width = 1.0;
    p.Position = 3;
    return p;
}

class PrintFormTest : public ::testing::Test {
protected:
    // Offsets are shown and read as text such as 12.5, so the decimal sign must not depend on the
    // machine that runs the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale holds for the whole process, so it is put back for the tests that follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PrintFormTest, PlacementInTheMarginBox)
{
    // The right edge of this box lies at 100 + 650 = 750 and the lower one at 100 + 900 = 1000;
    // the expected corners follow from these.
    const QRect M(100, 100, 650, 900);
    struct Case {
        double height, width;
        bool automatic;
        double x, y;
        int position;
        QRect want;
    };
    // Size comes first, then the corner. At 0.3 by 0.5 the graph is 325 x 270, so position 6
    // (bottom right) starts at 750 - 325 = 425 and 1000 - 270 = 730. Position 2 centres: 100 +
    // (650 - 325) / 2 = 262.5 comes out as 263. Position 1 adds X and Y with the fraction dropped,
    // 40.9 giving 140. Positions 0 and 7 name no placement and fall back to the top-left corner.
    const Case cases[] = {
        {1.0, 1.0, false, 0, 0, 3, QRect(100, 100, 650, 900)},
        {0.5, 0.5, false, 0, 0, 2, QRect(263, 325, 325, 450)},
        {1.0, 0.70, false, 0, 0, 3, QRect(100, 100, 454, 900)}, // 650 x 0.70 is just below 455
        {0.3, 0.5, false, 0, 0, 6, QRect(425, 730, 325, 270)},
        {0.3, 0.5, false, 0, 0, 5, QRect(100, 730, 325, 270)},
        {0.3, 0.5, false, 0, 0, 4, QRect(425, 100, 325, 270)},
        {1.0, 1.0, false, 12.7, 0, 1, QRect(112, 100, 650, 900)},
        {1.0, 1.0, false, 12.7, 40.9, 1, QRect(112, 140, 650, 900)},
        {1.0, 1.0, true, 0, 0, 3, QRect(100, 100, 539, 307)},
        {0.5, 0.5, false, 0, 0, 7, QRect(100, 100, 325, 450)},
        {0.5, 0.5, false, 0, 0, 0, QRect(100, 100, 325, 450)},
    };
    for (const Case& c : cases) {
        PrintProperties p;
        p.Height = c.height;
        p.Width = c.width;
        p.Automatic = c.automatic;
        p.X = c.x;
        p.Y = c.y;
        p.Position = c.position;
        // The graph's own size goes in every time but shows only in the automatic case, which
        // gives 539 x 307 in spite of the fractions of 1.0.
        EXPECT_EQ(GraphForm::AdjustRectangleForPrinting(M, p, QSize(539, 307)), c.want)
            << "position " << c.position << " height " << c.height << " width " << c.width;
    }
}

TEST_F(PrintFormTest, HardMarginsShiftEveryPrintButNoPreview)
{
    const QRect M(100, 100, 650, 900);
    // 100 - 25 = 75 and 100 - 30 = 70. Repeating the call shows that the shift does not add up
    // from one print to the next.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GraphForm::QueryPrintSettings(M, true, QPoint(25, 30)), QRect(75, 70, 650, 900));
    EXPECT_EQ(GraphForm::QueryPrintSettings(M, false, QPoint(25, 30)), M);
}

TEST_F(PrintFormTest, OpensFromThePlacement)
{
    PrintProperties p = defaults();
    p.Position = 4;
    p.X = 12.5;
    p.Y = 3;
    // In binary floating point 0.57 * 100 and 0.58 * 100 both fall just below the whole number, so
    // cutting off the fraction would show 56 and 57.
    p.Height = 0.57;
    p.Width = 0.58;
    PrintForm form(p);
    EXPECT_TRUE(form.printformTopRrdb->isChecked());
    EXPECT_FALSE(form.textBox1->isEnabled());
    EXPECT_FALSE(form.textBox2->isEnabled());
    EXPECT_EQ(form.textBox1->text(), QString("12.5"));
    EXPECT_EQ(form.textBox2->text(), QString("3"));
    EXPECT_EQ(form.numericUpDown1->value(), 57);
    EXPECT_EQ(form.numericUpDown2->value(), 58);
    EXPECT_TRUE(form.numericUpDown1->isEnabled());
    // The offset boxes follow the radio buttons at once: manual placement opens them and any other
    // choice tested here closes them, while their texts stay filled in from the start.
    form.printformManualrdb->setChecked(true);
    EXPECT_TRUE(form.textBox1->isEnabled());
    EXPECT_EQ(form.textBox1->palette().color(QPalette::Base), QColor(Qt::white));
    form.printformCenteredrdb->setChecked(true);
    EXPECT_FALSE(form.textBox2->isEnabled());

    // a position outside 1..6 checks no radio button
    PrintProperties odd = defaults();
    odd.Position = 9;
    PrintForm other(odd);
    for (QRadioButton* r : {other.printformManualrdb, other.printformCenteredrdb, other.printformTopLrdb,
                            other.printformTopRrdb, other.printformBotLrdb, other.printformBotRrdb})
        EXPECT_FALSE(r->isChecked());
    // With no button checked, OK has no new position to store and must leave the old number alone.
    other.printformBtnOK_Click();
    EXPECT_EQ(odd.Position, 9);
}

TEST_F(PrintFormTest, AutomaticDisablesThePercentages)
{
    PrintProperties p = defaults();
    p.Automatic = true;
    PrintForm form(p);
    EXPECT_FALSE(form.numericUpDown1->isEnabled());
    EXPECT_FALSE(form.numericUpDown2->isEnabled());
    // The check box works in both directions after opening, not only through the value the form
    // started with.
    form.printformAutochkbx->setChecked(false);
    EXPECT_TRUE(form.numericUpDown1->isEnabled());
    EXPECT_TRUE(form.numericUpDown2->isEnabled());
    form.printformAutochkbx->setChecked(true);
    EXPECT_FALSE(form.numericUpDown2->isEnabled());
}

TEST_F(PrintFormTest, OffsetBoxesTakeDigitsAndFullStopsOnly)
{
    PrintProperties p = defaults();
    p.Position = 1;
    PrintForm form(p);
    form.textBox1->clear();
    // Keys are filtered one by one, so the refused characters drop out and the rest join up to
    // 12.5.
    QTest::keyClicks(form.textBox1, "1a-,2.5x");
    EXPECT_EQ(form.textBox1->text(), QString("12.5"));
    QTest::keyClick(form.textBox1, Qt::Key_Backspace);
    EXPECT_EQ(form.textBox1->text(), QString("12."));
    EXPECT_EQ(form.textBox1->maxLength(), 5);
    EXPECT_TRUE(PrintForm::AcceptsKey('7'));
    EXPECT_TRUE(PrintForm::AcceptsKey('.'));
    // Character 8 is the backspace; a filter that refused it would leave the user unable to
    // delete.
    EXPECT_TRUE(PrintForm::AcceptsKey(QChar(8)));
    EXPECT_FALSE(PrintForm::AcceptsKey(','));
    EXPECT_FALSE(PrintForm::AcceptsKey('-'));
    EXPECT_FALSE(PrintForm::AcceptsKey('e'));
}

TEST_F(PrintFormTest, ARefusedOkStoresNothing)
{
    PrintProperties p = defaults();
    p.Position = 1;
    p.X = 4;
    p.Y = 5;
    // Each character of these texts passes the key filter, yet none of the texts is a number, so
    // OK has to check the whole text again.
    for (const char* badY : {"", ".", "1.2.3"}) {
        PrintForm form(p);
        form.numericUpDown1->setValue(40);
        form.numericUpDown2->setValue(60);
        // X is valid while Y is not, so a form that stored X before reading Y would be caught
        // below.
        form.textBox1->setText("7");
        form.textBox2->setText(badY);
        form.printformAutochkbx->setChecked(true);
        form.printformBotRrdb->setChecked(true);
        form.printformBtnOK_Click();
        EXPECT_NE(form.result(), QDialog::Accepted) << badY;
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, QString("Please put only numbers"));
        EXPECT_TRUE(dialogs.messages.back().caption.isEmpty());
        EXPECT_EQ(p.Height, 1.0);
        EXPECT_EQ(p.Width, 1.0);
        EXPECT_EQ(p.X, 4.0);
        EXPECT_EQ(p.Y, 5.0);
        EXPECT_FALSE(p.Automatic);
        EXPECT_EQ(p.Position, 1);
    }
}

TEST_F(PrintFormTest, OkStoresEverythingAndPercentagesComeBackUnchanged)
{
    PrintProperties p = defaults();
    {
        PrintForm form(p);
        form.numericUpDown1->setValue(30);
        form.numericUpDown2->setValue(57);
        form.printformManualrdb->setChecked(true);
        form.textBox1->setText("12.7");
        form.textBox2->setText("0");
        form.printformBtnOK_Click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Exact comparison works because 30 / 100.0 gives the same double as the literal 0.30.
    EXPECT_EQ(p.Height, 0.30);
    EXPECT_EQ(p.Width, 0.57);
    EXPECT_EQ(p.X, 12.7);
    EXPECT_EQ(p.Y, 0.0);
    EXPECT_EQ(p.Position, 1);
    // every percentage shown again as stored, so confirming again keeps it
    for (int w = 50; w <= 100; ++w) {
        // The fixed heights include the two awkward values from above, and w itself takes the
        // height through the same range as the width.
        for (int h : {30, 57, 58, w}) {
            PrintProperties q = defaults();
            q.Width = w / 100.0;
            q.Height = h / 100.0;
            PrintForm form(q);
            EXPECT_EQ(form.numericUpDown2->value(), w);
            EXPECT_EQ(form.numericUpDown1->value(), h);
            form.printformBtnOK_Click();
            EXPECT_EQ(q.Width, w / 100.0);
            EXPECT_EQ(q.Height, h / 100.0);
        }
    }
}

TEST_F(PrintFormTest, CancelStoresNothing)
{
    PrintProperties p = defaults();
    PrintForm form(p);
    form.numericUpDown1->setValue(50);
    form.printformCenteredrdb->setChecked(true);
    form.printformBtnCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(p.Height, 1.0);
    EXPECT_EQ(p.Position, 3);
}
