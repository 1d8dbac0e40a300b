/*
 * Exercises two selector controls, a drop-down and a list with check boxes, through their real
 * widgets and the value holders behind them. A test changes a widget as a user would and then
 * reads the selected values, or replaces a holder and looks at what the widget does. The points at
 * stake are who shares a sequence with whom, in what order ticked values are kept, and which texts
 * are fixed when the control is made. The fixture resets the language because the frequency texts
 * depend on it.
 */
#include "CheckedListBoxMultipleSelector.h"
#include "ComboBoxSelector.h"
#include "LanguageHelper.h"

#include "TestUtil.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <vector>
#include <memory>

using namespace Helper;

namespace {
// Copies the list into a sequence of its own, so holders made here share nothing with each other
// or with the caller.
template <typename T>
MultipleValues<T> valuesOf(const QList<T>& list)
{
    return MultipleValues<T>(std::make_shared<QList<T>>(list));
}

// Restores the process-wide language after each test.
class SelectorFixture : public ::testing::Test {
protected:
    void TearDown() override { LanguageHelper::setLanguage(QStringLiteral("English")); }
};

QList<float> selected(const CheckedListBoxMultipleSelector& selector) { return selector.SelectedValues()->Values(); }

// Sets the state on the item itself, so the selector learns of it from the list's own change
// signal just as it does with a click.
void tick(CheckedListBoxMultipleSelector& selector, int row, bool on)
{
    selector.ItemsListBox->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
} // namespace

TEST_F(SelectorFixture, ComboBoxStartsOnTheFirstValueAndFollowsTheChoice)
{
    ComboBoxSelector combo(QStringLiteral("Species"), valuesOf<QString>({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(combo.groupBox1->title(), QStringLiteral("Species"));
    EXPECT_EQ(combo.Title(), QStringLiteral("Species"));
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(combo.SelectedValue(), nullptr);
    EXPECT_EQ(combo.SelectedValue()->Value(), QStringLiteral("a"));
    combo.ItemsValue->setCurrentIndex(1);
    EXPECT_EQ(combo.SelectedValue()->Value(), QStringLiteral("b"));
    EXPECT_EQ(combo.SelectedValues()->ToString(), QStringLiteral("b"));

    // An empty selection leaves the holder as it was.
    combo.ItemsValue->setCurrentIndex(-1);
    EXPECT_EQ(combo.SelectedValue()->Value(), QStringLiteral("b"));

    // A holder given later takes the next choice; the drop-down stays where it is.
    auto mine = std::make_shared<SingleValue<QString>>(QStringLiteral("x"));
    combo.setSelectedValue(mine);
    // The index is still -1, so choosing 0 next is a real change. A drop-down set to the index it
    // already has sends no signal, and the new holder would stay at "x".
    EXPECT_EQ(combo.ItemsValue->currentIndex(), -1);
    combo.ItemsValue->setCurrentIndex(0);
    EXPECT_EQ(mine->Value(), QStringLiteral("a"));

    ComboBoxSelector empty(QStringLiteral("Species"), MultipleValues<QString>());
    // With nothing to choose from there is still a holder, so callers can read it; its string is
    // null and it lists no values.
    EXPECT_TRUE(empty.SelectedValue()->Value().isNull());
    EXPECT_TRUE(empty.SelectedValues()->Values().isEmpty());
    EXPECT_TRUE(ComboBoxSelector().SelectedValue()->Values().isEmpty());
}

TEST_F(SelectorFixture, ComboBoxPossibleValuesShareTheCallersSequence)
{
    auto sequence = std::make_shared<QList<QString>>(QList<QString>{QStringLiteral("a")});
    ComboBoxSelector combo(QStringLiteral("T"), MultipleValues<QString>(sequence));
    // The append goes through the shared pointer, so the holder sees two values at once, while the
    // drop-down was filled earlier and keeps its single entry.
    sequence->append(QStringLiteral("b"));
    EXPECT_EQ(combo.PossibleValues()->Values().size(), 2);
    EXPECT_EQ(combo.ItemsValue->count(), 1); // entries as they were given

    combo.setPossibleValues(SingleValue<QString>(QStringLiteral("z")));
    EXPECT_EQ(combo.PossibleValues()->Values(), QList<QString>{QStringLiteral("z")});
    // Replacing the possible values does not refill the drop-down either; a count of 1 fits both
    // the old and the new list, so this checks the number of entries only.
    EXPECT_EQ(combo.ItemsValue->count(), 1);
}

TEST_F(SelectorFixture, FrequencyTicksTheFirstOfEveryBlock)
{
    struct Case {
        int index;
        QString text;
        QList<float> expected;
    };
    // With "1 out of n" the rows at 0, n, 2n and so on are ticked, and a last block that is not
    // full still gets its first row: for n = 3 the seven values give 1, 4 and 7.
    const Case cases[] = {
        {0, QStringLiteral("None"), {}},
        {1, QStringLiteral("All"), {1, 2, 3, 4, 5, 6, 7}},
        {2, QStringLiteral("1 out of 2"), {1, 3, 5, 7}},
        {3, QStringLiteral("1 out of 3"), {1, 4, 7}},
        {4, QStringLiteral("1 out of 4"), {1, 5}},
        {5, QStringLiteral("1 out of 5"), {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CheckedListBoxMultipleSelector list(QStringLiteral("Years"),
                                            std::make_shared<MultipleValues<float>>(valuesOf<float>({1, 2, 3, 4, 5, 6, 7})));
        ASSERT_EQ(list.FrequencyComboBox->count(), 6);
        EXPECT_EQ(list.FrequencyComboBox->itemText(c.index), c.text);
        // The control starts on index 0, and setting the same index again would send no signal and
        // test nothing.
        if (c.index == 0)
            list.FrequencyComboBox->setCurrentIndex(1); // so that None has something to untick
        list.FrequencyComboBox->setCurrentIndex(c.index);
        // as std::vector: Qt's QList<float> == hands a null pointer to memcmp when both are empty
        const auto got = selected(list);
        EXPECT_EQ(std::vector<float>(got.begin(), got.end()), std::vector<float>(c.expected.begin(), c.expected.end()));
        // The check marks are compared as well as the values, because the list and the selection
        // are separate records that must agree.
        for (int i = 0; i < list.ItemsListBox->count(); ++i)
            EXPECT_EQ(list.ItemsListBox->item(i)->checkState() == Qt::Checked,
                      c.expected.contains(list.ItemsListBox->item(i)->text().toFloat()));
    }
}

TEST_F(SelectorFixture, TickedValuesInTheOrderOfTicking)
{
    auto possible = std::make_shared<MultipleValues<float>>(valuesOf<float>({1, 2, 3, 4, 5}));
    CheckedListBoxMultipleSelector list(QStringLiteral("Years"), possible);
    // Compares the pointers, not the contents.
    EXPECT_EQ(list.PossibleValues(), possible); // that very holder
    EXPECT_EQ(list.groupBox1->title(), QStringLiteral("Years"));
    EXPECT_EQ(list.FrequencyComboBox->currentIndex(), 0);
    EXPECT_TRUE(selected(list).isEmpty());

    list.FrequencyComboBox->setCurrentIndex(2); // 1 out of 2
    // Values 1, 3 and 5 stay in front when All is chosen next, because rows that are already
    // ticked are not ticked a second time.
    EXPECT_EQ(selected(list), (QList<float>{1, 3, 5}));
    list.FrequencyComboBox->setCurrentIndex(1); // All: the rest come after, in list order
    EXPECT_EQ(selected(list), (QList<float>{1, 3, 5, 2, 4}));
    list.FrequencyComboBox->setCurrentIndex(0); // None
    EXPECT_TRUE(selected(list).isEmpty());

    // Row 3 holds the value 4 and row 1 the value 2, so ticking them in this order must give 4
    // before 2 although the list shows them the other way round.
    tick(list, 3, true);
    tick(list, 1, true);
    EXPECT_EQ(selected(list), (QList<float>{4, 2}));
    tick(list, 1, true); // already ticked: no second 2
    EXPECT_EQ(selected(list), (QList<float>{4, 2}));
    tick(list, 0, false); // already unticked: nothing to remove
    tick(list, 3, false);
    // Unticking row 3 removes the value 4 and leaves the rest in place.
    EXPECT_EQ(selected(list), QList<float>{2});
}

TEST_F(SelectorFixture, AValueListedTwiceIsSelectedTwice)
{
    CheckedListBoxMultipleSelector list(QStringLiteral("D"),
                                        std::make_shared<MultipleValues<float>>(valuesOf<float>({0.1f, 2.5f, 0.1f})));
    // The text is the short form of the float; widened to double and printed in full, 0.1f would
    // show extra digits.
    EXPECT_EQ(list.ItemsListBox->item(0)->text(), QStringLiteral("0.1"));
    const auto before = list.SelectedValues();
    // Takes hold of the sequence itself while it is still empty, so that the last check can tell a
    // replaced list from one changed in place.
    const auto earlier = std::static_pointer_cast<const MultipleValues<float>>(before)->SharedValues();
    tick(list, 2, true);
    tick(list, 0, true);
    tick(list, 1, true);
    EXPECT_EQ(selected(list), (QList<float>{0.1f, 0.1f, 2.5f}));
    // Both entries are equal, so the selection cannot know which row each came from; removing the
    // first match leaves one 0.1 ahead of 2.5, which is right for either row.
    tick(list, 2, false); // the first equal value goes
    EXPECT_EQ(selected(list), (QList<float>{0.1f, 2.5f}));
    // Each change makes a new list; a sequence taken earlier keeps what it held.
    EXPECT_TRUE(earlier->isEmpty());
}

TEST_F(SelectorFixture, FrequencyTextsTakenWhenTheControlIsMade)
{
    LanguageHelper::setLanguage(QStringLiteral("Fran\u00E7ais"));
    CheckedListBoxMultipleSelector list;
    const QStringList expected{QStringLiteral("Aucun"), QStringLiteral("Tous"), QStringLiteral("1 sur 2"),
                               QStringLiteral("1 sur 3"), QStringLiteral("1 sur 4"), QStringLiteral("1 sur 5")};
    QStringList texts;
    for (int i = 0; i < list.FrequencyComboBox->count(); ++i)
        texts << list.FrequencyComboBox->itemText(i);
    EXPECT_EQ(texts, expected);
    // The entry's data is the hash code of its frequency: 1 out of 2 gives 31 * 1 + 2 = 33.
    EXPECT_EQ(list.FrequencyComboBox->itemData(2).toInt(), 33);
    LanguageHelper::setLanguage(QStringLiteral("English"));
    // Switching the language does not touch a control that exists already; its texts stay French.
    EXPECT_EQ(list.FrequencyComboBox->itemText(0), QStringLiteral("Aucun"));
    list.FrequencyComboBox->setCurrentIndex(1); // no entries: nothing to tick
    EXPECT_TRUE(list.SelectedValues()->Values().isEmpty());
}
