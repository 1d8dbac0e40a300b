/*
 * Tests a slider that edits an integer held by the caller, the helper that sizes a control around
 * its children, and the dialog that stacks several sliders over OK and Cancel. The slider writes
 * into the caller's holder as it moves, so the dialog must put old values back on every way out
 * except OK. Many checks concern values outside the range, which are shown and kept but never
 * forced into it unless the user moves the slider. The dialog tests act on the widgets directly or
 * through a scripted modal run.
 */
#include "FormsHelper.h"
#include "LanguageHelper.h"
#include "MultipleSliderForm.h"
#include "MultipleValues.h"
#include "SliderSelector.h"

#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Helper;

namespace {
std::shared_ptr<SingleValue<int>> holder(int value) { return std::make_shared<SingleValue<int>>(value); }

// Restores the process-wide language after each test.
class SliderFixture : public ::testing::Test {
protected:
    void TearDown() override { LanguageHelper::setLanguage(QStringLiteral("English")); }
};
} // namespace

TEST_F(SliderFixture, AHolderMovesTheSliderOnlyWithinTheRange)
{
    // Both ends of the range, 500 and 800, count as inside. A value outside leaves the track bar
    // at 700 while the label still shows the value.
    struct Case {
        int value;
        int expectedPosition; // the slider stood at 700 before
    };
    const Case cases[] = {{620, 620}, {500, 500}, {800, 800}, {499, 700}, {900, 700}, {-3, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SliderSelector slider(QStringLiteral("Width"), RangeValues<int>(500, 800));
        EXPECT_EQ(slider.minimumLabel->text(), QStringLiteral("500"));
        EXPECT_EQ(slider.maximumLabel->text(), QStringLiteral("800"));
        // Moves the bar off its starting point, so that "did not move" can be told from "moved to
        // the minimum".
        slider.setSelectedValue(holder(700));
        ASSERT_EQ(slider.trackBar->value(), 700);

        auto mine = holder(c.value);
        slider.setSelectedValue(mine);
        EXPECT_EQ(slider.chosenLabel->text(), QString::number(c.value));
        EXPECT_EQ(slider.trackBar->value(), c.expectedPosition);
        EXPECT_EQ(mine->Value(), c.value); // shown, not clamped
        // The slider keeps the caller's own holder, not a copy; the moves tested further down
        // depend on that.
        EXPECT_EQ(slider.SelectedValue(), mine);
    }
}

TEST_F(SliderFixture, MovingWritesIntoTheCallersHolder)
{
    SliderSelector slider(QStringLiteral("Height"), RangeValues<int>(200, 600));
    auto height = holder(300);
    slider.setSelectedValue(height);
    slider.trackBar->setValue(450);
    EXPECT_EQ(height->Value(), 450);
    EXPECT_EQ(slider.chosenLabel->text(), QStringLiteral("450"));
    ASSERT_NE(slider.SelectedValues(), nullptr);
    EXPECT_EQ(slider.SelectedValues()->Values(), QList<int>{450});

    // Keys move it as well.
    slider.trackBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One single step adds 1 to the 450 set above, and a move made by an action reaches the holder
    // just like a direct one.
    EXPECT_EQ(height->Value(), 451);

    // Without a holder only the label follows.
    SliderSelector bare(QStringLiteral("Height"), RangeValues<int>(200, 600));
    bare.trackBar->setValue(333);
    EXPECT_EQ(bare.chosenLabel->text(), QStringLiteral("333"));
    // Moving a slider that has no holder must not create one.
    EXPECT_EQ(bare.SelectedValue(), nullptr);
}

TEST_F(SliderFixture, ARangeGivenLaterDoesNotWriteIntoTheHolder)
{
    // Without a range the slider shows the holder and cannot move.
    SliderSelector slider;
    EXPECT_EQ(slider.PossibleValues(), nullptr);
    auto value = holder(300);
    slider.setSelectedValue(value);
    EXPECT_EQ(slider.chosenLabel->text(), QStringLiteral("300"));
    slider.trackBar->setValue(5);
    // With no range given the bar has just the position 0, so the 5 is cut back and the holder
    // keeps 300.
    EXPECT_EQ(slider.trackBar->value(), 0);
    EXPECT_EQ(value->Value(), 300);

    // The new range pushes the slider to 500: that is no choice of the user's.
    slider.setPossibleValues(RangeValues<int>(500, 800));
    EXPECT_EQ(slider.trackBar->value(), 500);
    EXPECT_EQ(value->Value(), 300);
    EXPECT_EQ(slider.chosenLabel->text(), QStringLiteral("300"));
}

TEST_F(SliderFixture, TheRangeIsACopyAndMayBeReversed)
{
    RangeValues<int> range(500, 800);
    SliderSelector slider(QStringLiteral("Width"), range);
    // Changing the caller's range afterwards must reach neither the stored values nor the track
    // bar.
    range.setMaximum(2000);
    ASSERT_NE(slider.PossibleValues(), nullptr);
    EXPECT_EQ(slider.PossibleValues()->Values(), (QList<int>{500, 800}));
    EXPECT_EQ(slider.trackBar->maximum(), 800);

    // First and last values of any holder; a reversed range narrows to one position.
    auto values = std::make_shared<QList<int>>(QList<int>{800, 650, 500});
    // The first value, 800, becomes the minimum and the last, 500, the maximum. Qt raises a
    // maximum that is below the minimum, so the bar is left with 800 alone, while the labels show
    // both numbers as given.
    slider.setPossibleValues(MultipleValues<int>(values));
    EXPECT_EQ(slider.minimumLabel->text(), QStringLiteral("800"));
    EXPECT_EQ(slider.maximumLabel->text(), QStringLiteral("500"));
    EXPECT_EQ(slider.trackBar->minimum(), slider.trackBar->maximum());
    auto inside = holder(650);
    slider.setSelectedValue(inside);
    EXPECT_EQ(slider.chosenLabel->text(), QStringLiteral("650"));
    // 650 is not a position the narrowed bar can take, yet it is shown and kept like any other
    // value outside the range.
    EXPECT_EQ(inside->Value(), 650);

    // An empty holder has no first or last value to take a range from, so it is refused with an
    // exception.
    EXPECT_THROW(slider.setPossibleValues(MultipleValues<int>()), std::logic_error);
}

TEST_F(SliderFixture, TitleOfTheGroupBoxAndOfTheContainer)
{
    SliderSelector slider(QStringLiteral("Width"), RangeValues<int>(1, 2));
    EXPECT_EQ(slider.groupBox->title(), QStringLiteral("Width"));
    slider.setTitle(QStringLiteral("Largeur"));
    EXPECT_EQ(slider.Title(), QStringLiteral("Largeur"));
    EXPECT_EQ(slider.groupBox->title(), QStringLiteral("Largeur"));
    // Seen through its base the slider still has the title it was built with: setTitle changes the
    // slider's own title and the group box, not the one kept by the container.
    const PropertyValuesContainer<int>& container = slider;
    EXPECT_EQ(container.Title(), QStringLiteral("Width"));

    EXPECT_EQ(SliderSelector().Title(), QStringLiteral("Name"));
}

TEST_F(SliderFixture, FitChildrenSumsHeightsAndTakesTheWidestChild)
{
    struct Case {
        const char* name;
        QMargins padding;
        QList<QSize> sizes;
        QList<QSize> minimums;
        QSize expectedSize;
        QSize expectedMinimum;
    };
    // Padding is left, top, right, bottom. In the padded stack the width is 3 + 150 + 7 = 160 and
    // the height 5 + 20 + 30 + 40 + 11 = 106; the minimum is 3 + 90 + 7 = 100 by 5 + 10 + 0 + 25 +
    // 11 = 51. Without children the side padding is dropped and only 5 + 11 = 16 of height
    // remains.
    const Case cases[] = {
        {"no children", {3, 5, 7, 11}, {}, {}, {0, 16}, {0, 16}},
        {"one", {0, 0, 0, 0}, {{214, 100}}, {{200, 100}}, {214, 100}, {200, 100}},
        {"padded stack", {3, 5, 7, 11}, {{100, 20}, {150, 30}, {120, 40}}, {{90, 10}, {50, 0}, {0, 25}},
         {160, 106}, {100, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget control;
        control.setContentsMargins(c.padding);
        for (int i = 0; i < c.sizes.size(); ++i) {
            auto* child = new QWidget(&control);
            child->setMinimumSize(c.minimums[i]);
            child->resize(c.sizes[i]);
            // In the padded stack this is the widest child, so leaving hidden children out would
            // give a width of 130 instead of 160.
            if (i == 1)
                child->hide(); // hidden children count
        }
        new QDialog(&control); // a window of its own is no child to stack
        FormsHelper::ResizeVerticalControlFitChildren(&control);
        EXPECT_EQ(control.size(), c.expectedSize);
        // Sets the minimum only. It is no larger than the size already reached, so Qt has no
        // reason to enlarge the control.
        FormsHelper::ResizeVerticalControlMinFitsMinChildren(&control);
        EXPECT_EQ(control.size(), c.expectedSize);
        EXPECT_EQ(control.minimumSize(), c.expectedMinimum);
    }
}

TEST_F(SliderFixture, SizeDialogShowsTheLastSliderOnTop)
{
    auto* width = new SliderSelector(QStringLiteral("Width"), RangeValues<int>(500, 1200));
    auto* height = new SliderSelector(QStringLiteral("Height"), RangeValues<int>(200, 800));
    MultipleSliderForm form({width, height});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MultipleSliderForm"));
    // Two sliders of 100 each and the button panel of 100 make up the height.
    EXPECT_EQ(form.size(), QSize(311, 100 + 100 + 100));
    // The form becomes the parent of the sliders and so deletes them, which is why they are
    // created with new and never deleted here.
    EXPECT_EQ(width->parentWidget(), &form);
    form.setWindowTitle(QStringLiteral("Graph size"));
    form.show();
    // Lets pending layout events run, as the geometry read below is settled only after them.
    QCoreApplication::processEvents();
    EXPECT_LT(height->geometry().bottom(), width->geometry().top());
    EXPECT_LT(width->geometry().bottom(), form.panel1->geometry().top());
    EXPECT_EQ(form.panel1->height(), 100);
    EXPECT_EQ(form.size(), QSize(311, 300));
}

TEST_F(SliderFixture, OkKeepsTheMovesAndEveryOtherWayOutRestoresTheHolders)
{
    struct Case {
        const char* name;
        std::function<void(MultipleSliderForm&)> close;
        int expectedResult;
        bool keepsMoves;
    };
    const Case cases[] = {
        {"OK", [](MultipleSliderForm& f) { f.button1->click(); }, QDialog::Accepted, true},
        {"Cancel", [](MultipleSliderForm& f) { f.button2->click(); }, QDialog::Rejected, false},
        {"Escape", [](MultipleSliderForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, QDialog::Rejected, false},
        {"closed", [](MultipleSliderForm& f) { f.close(); }, QDialog::Rejected, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto width = holder(620);
        // Cancelling must bring back this 900 itself, not the nearest value that the range would
        // allow.
        auto height = holder(900); // outside its range
        auto* widthSlider = new SliderSelector(QStringLiteral("Width"), RangeValues<int>(500, 800));
        auto* heightSlider = new SliderSelector(QStringLiteral("Height"), RangeValues<int>(200, 600));
        widthSlider->setSelectedValue(width);
        heightSlider->setSelectedValue(height);
        MultipleSliderForm form({widthSlider, heightSlider});
        form.show();
        widthSlider->trackBar->setValue(650);
        heightSlider->trackBar->setValue(400);
        // Shows that the move really reached the holder; without this, an unchanged 620 after
        // Cancel would prove nothing.
        ASSERT_EQ(width->Value(), 650);
        c.close(form);
        EXPECT_EQ(form.result(), c.expectedResult);
        EXPECT_EQ(width->Value(), c.keepsMoves ? 650 : 620);
        EXPECT_EQ(height->Value(), c.keepsMoves ? 400 : 900);
    }
}

TEST_F(SliderFixture, OkWithoutMovingGivesBackAValueOutsideTheRange)
{
    auto width = holder(900);
    auto* slider = new SliderSelector(QStringLiteral("Width"), RangeValues<int>(500, 800));
    slider->setSelectedValue(width);
    MultipleSliderForm form({slider});
    EXPECT_EQ(slider->parentWidget(), &form); // one slider is a slider, not a parent
    EXPECT_TRUE(form.isWindow());

    // As the caller runs it: through the dialog seam.
    ScriptedDialogs dialogs;
    dialogs.execAnswers.push_back([](QDialog& d) {
        static_cast<MultipleSliderForm&>(d).button1->click();
        return d.result();
    });
    EXPECT_EQ(Platform::Dialogs::Instance().Exec(form), QDialog::Accepted);
    // OK writes nothing of its own: the bar never stood at 900, and copying its position into the
    // holder would lose the value.
    EXPECT_EQ(width->Value(), 900);
    EXPECT_EQ(dialogs.execDialogs, QStringList{QStringLiteral("MultipleSliderForm")});
}

TEST_F(SliderFixture, CancelThroughTheSeamRestoresAHolderMovedBeforeShowing)
{
    auto width = holder(620);
    auto* slider = new SliderSelector(QStringLiteral("Width"), RangeValues<int>(500, 800));
    slider->setSelectedValue(width);
    MultipleSliderForm form({slider});

    ScriptedDialogs dialogs;
    // The move and the rejection both happen inside the scripted run, and this test never calls
    // show itself; the holder must go back to 620 all the same.
    dialogs.execAnswers.push_back([slider](QDialog& d) {
        slider->trackBar->setValue(650);
        d.reject();
        return d.result();
    });
    EXPECT_EQ(Platform::Dialogs::Instance().Exec(form), QDialog::Rejected);
    EXPECT_EQ(width->Value(), 620);
}

TEST_F(SliderFixture, ButtonTexts)
{
    struct Case {
        QString language;
        QString ok;
        QString cancel;
    };
    const Case cases[] = {
        {QStringLiteral("English"), QStringLiteral("OK"), QStringLiteral("Cancel")},
        {QStringLiteral("Fran\u00E7ais"), QStringLiteral("OK"), QStringLiteral("Annuler")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        LanguageHelper::setLanguage(c.language);
        // Built after the language is set, since the button texts are chosen at construction. The
        // French row is the one that separates the two constructors: "Annuler" without sliders,
        // "Cancel" with one.
        MultipleSliderForm empty;
        EXPECT_EQ(empty.button1->text(), c.ok);
        EXPECT_EQ(empty.button2->text(), c.cancel);
        // With sliders the buttons keep their English texts.
        MultipleSliderForm withSliders({new SliderSelector});
        EXPECT_EQ(withSliders.button1->text(), QStringLiteral("OK"));
        EXPECT_EQ(withSliders.button2->text(), QStringLiteral("Cancel"));
    }
}
